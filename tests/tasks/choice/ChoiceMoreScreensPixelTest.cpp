#include "app/PelluviaController.h"
#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/choice/JigsawPieces.h"
#include "tasks/choice/TaskChooseAnswersCarouselScript.h"
#include "tasks/choice/TaskChooseAnswersPositionedButtonsScript.h"
#include "tasks/choice/TaskClassifyScript.h"
#include "tasks/choice/TaskImageScript.h"
#include "tasks/choice/TaskMatchStickersScript.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/InputS.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "content/tasks/TaskClassify.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tests/support/SourceDir.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The choice screens of sample lessons 130 and 101 as a child first sees them.
class ChoiceMoreScreensPixelTest : public SampleTaskPixelTest
{
protected:
    // The screen (a component of its own object under the task object) built and run.
    template <class Screen>
    Screen& StartScreen(::test::PixelShot& shot, engine::Object& obj)
    {
        auto* screen = obj.GetComponent<Screen>();
        if (!screen) screen = &obj.AddComponent<Screen>();
        shot.Steps(60);
        screen->RunTaskSafe();
        shot.Steps(90);
        return *screen;
    }

    template <class Screen>
    Screen& Start(::test::PixelShot& shot)
    {
        return StartScreen<Screen>(shot, driver.world.CreateObject("TaskScreen", taskObject));
    }
};

TEST_F(ChoiceMoreScreensPixelTest, TheCarousels)
{
    for (const int id : {1, 2})
    {
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
        OpenSampleTask(id, 130);
        auto& screen = Start<TaskChooseAnswersCarouselScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.answerObjects.size(), id == 1 ? 5u : 6u);
        EXPECT_FALSE(shot.Save(id == 1 ? "choice-carousel" : "choice-carousel-3d").empty());
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

TEST_F(ChoiceMoreScreensPixelTest, ThePositionedButtonsOneOut)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(3, 130);
    engine::Object& obj = ChoiceTemplates::PositionedButtonsScreen(driver.world, taskObject);
    auto& screen = StartScreen<TaskChooseAnswersPositionedButtonsScript>(shot, obj);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 4u);
    shot.Steps(120);
    ItemAnim* first = screen.answerObjects[0]->GetComponent<ItemAnim>();
    first->animToTargetLine(true);
    shot.Steps(60);
    EXPECT_NEAR(screen.answerObjects[0]->LocalPosition().x, first->targetPosition.x, 0.5f);
    EXPECT_FALSE(shot.Save("choice-positioned-buttons").empty());
}

TEST_F(ChoiceMoreScreensPixelTest, TheClassifyGroupsAndCard)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(4, 130);
    auto& screen = Start<TaskClassifyScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.Card(), nullptr);
    EXPECT_EQ(screen.Cells().size(), 2u);
    EXPECT_FALSE(shot.Save("choice-classify").empty());
}

TEST_F(ChoiceMoreScreensPixelTest, TheClassifyStripsWithCardsPlaced)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(4, 130);
    // The sample's groups one above the other, each in a strip across the screen.
    auto* classify = dynamic_cast<TaskClassify*>(task);
    ASSERT_NE(classify, nullptr);
    classify->isHScroll = true;
    classify->rows = 2;
    classify->cols = 1;
    classify->questionAlignment = engine::Anchor::LowerCenter;
    // Cards that fit the default work area's two rows.
    task->areas = TaskAreasLayout::WithDefaults(*task, PelluviaController::safeAspect);
    for (Task::Area& area : task->areas)
        if (area.name == "work") area.itemsSize = {17.0f, 11.0f};
    auto& screen = Start<TaskClassifyScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.ScrollHelpers().size(), 2u);
    // Three items placed as the drops place them, all but the one on the card.
    int placed = 0;
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 2; ++k)
            if (placed < 3 && !(g == screen.answGroupIdx && k == screen.answItemIdx))
            {
                screen.answerGroups[g].answerDoneIdxs[k] = k;
                screen.AddCardToScroller(g, k);
                shot.Steps(40);
                ++placed;
            }
    for (ScrollingHelper* strip : screen.ScrollHelpers())
        EXPECT_EQ(strip->ContentObject()->FindChild("cardPlaceholder"), nullptr);
    EXPECT_FALSE(shot.Save("choice-classify-strips").empty());
}

TEST_F(ChoiceMoreScreensPixelTest, TheMatchViews)
{
    struct Case
    {
        int lesson;
        int id;
        const char* name;
    };
    for (const Case c : {Case{130, 5, "choice-match-stickers"},
                         {130, 6, "choice-match-puzzle"},
                         {102, 2, "choice-match-images"}})
    {
        SCOPED_TRACE(c.name);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
        OpenSampleTask(c.id, c.lesson);
        auto& screen = Start<TaskMatchStickersScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        EXPECT_FALSE(screen.Stickers().empty());
        EXPECT_FALSE(shot.Save(c.name).empty());
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

// The sailing jigsaw's pictures are cut for the grid its frame lays out on a wide and on a tall
// screen alike, so its pieces put together give the whole picture on either.
TEST_F(ChoiceMoreScreensPixelTest, TheSailingJigsawFrameHasTheGridItsPicturesAreCutFor)
{
    const auto pictures = nlohmann::json::parse(
        *engine::FileSystem::ReadText(::test::SourceDir() / "sample-content/pictures.json"))["pictures"];
    std::string cut;
    for (int k = 1; k <= 4; ++k)
    {
        const std::string source =
            pictures.at("sailing_piece" + std::to_string(k) + ".png").get<std::string>();
        const std::string grid = source.substr(source.rfind(':') + 1);
        if (cut.empty()) cut = grid;
        EXPECT_EQ(grid, cut) << "every piece cut from one grid";
    }
    for (const engine::Vec2 size : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(size.x);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot, static_cast<int>(size.x), static_cast<int>(size.y)))
            GTEST_SKIP() << shot.SkipReason();
        OpenSampleTask(6, 130);
        auto& screen = Start<TaskMatchStickersScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        std::vector<float> xs, ys;
        const auto add = [](std::vector<float>& values, float v)
        {
            if (std::none_of(values.begin(), values.end(), [v](float u) { return std::abs(u - v) < 1.0f; }))
                values.push_back(v);
        };
        for (const StickerPhScript* place : screen.Placeholders())
        {
            ASSERT_NE(place, nullptr);
            add(xs, place->GetObject().Position().x);
            add(ys, place->GetObject().Position().y);
        }
        EXPECT_EQ(std::to_string(xs.size()) + "x" + std::to_string(ys.size()), cut);
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

// A sticker of another pair dropped beside a picture stays there, and the frame behind it shows
// red round it, so the child sees it does not belong.
TEST_F(ChoiceMoreScreensPixelTest, TheImagesViewShowsAWrongDrop)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    driver.world.CreateObject("Input").AddComponent<InputS>();
    OpenSampleTask(2, 102);
    auto& screen = Start<TaskMatchStickersScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    StickerPhScript* place = screen.Placeholders().front();
    engine::Object* wrong = nullptr;
    for (engine::Object* sticker : screen.Stickers())
        if (sticker->GetComponent<ItemAnim>()->text != place->stickerName) wrong = sticker;
    ASSERT_NE(wrong, nullptr);
    const engine::Object* frameObject = place->GetObject().FindChild("StickerFrame");
    ASSERT_NE(frameObject, nullptr);
    auto& input = driver.world.GetInput();
    const engine::Vec3 from = wrong->Position();
    const engine::Vec3 to = frameObject->Position();
    for (int k = 0; k <= 10; ++k)
    {
        const engine::Vec3 at = from + (to - from) * (static_cast<float>(k) / 10.0f);
        input.InjectMouseMove(::test::TestScreen::Pixel({at.x, at.y}));
        if (k == 0) input.InjectMouseButton(0, true);
        shot.Steps(1);
    }
    input.InjectMouseButton(0, false);
    shot.Steps(60);
    EXPECT_EQ(wrong->GetComponent<ItemAnim>()->selItem(), place->id);
    // The frame's rim beside the sticker, which stands no wider than the frame: at its left
    // edge, where a picture as tall as the frame (the camel's ear) does not reach.
    const engine::Vec3 frameAt = frameObject->Position();
    const float side = engine::BoxCollider::SizeXY(frameObject).y * frameObject->LossyScale().y;
    const engine::Color32 rim = shot.At({frameAt.x - 0.46f * side, frameAt.y});
    EXPECT_GT(rim.r, rim.g + 40) << "red, not the frame's tan";
    EXPECT_FALSE(shot.Save("choice-match-images-wrong").empty());
}

// Where two pieces of the jigsaw frame meet, the notch of one shows the other's tab, not the
// screen behind both.
TEST_F(ChoiceMoreScreensPixelTest, TheJigsawFramesTabsFillTheirNotches)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(6, 130);
    auto& screen = Start<TaskMatchStickersScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    const engine::Color32 screenBehind = shot.At({-PelluviaController::ScreenWidth / 2.0f + 4.0f, 0.0f});
    const auto differs = [](engine::Color32 a, engine::Color32 b)
    { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) > 30; };
    int edges = 0;
    const std::vector<StickerPhScript*>& pieces = screen.Placeholders();
    for (std::size_t i = 0; i + 1 < pieces.size(); ++i)
    {
        const engine::Vec3 a = pieces[i]->GetObject().Position();
        const engine::Vec3 b = pieces[i + 1]->GetObject().Position();
        if (std::abs(a.y - b.y) > 1.0f) continue;
        ++edges;
        EXPECT_TRUE(differs(shot.At({(a.x + b.x) / 2.0f, a.y}), screenBehind)) << "edge " << i;
    }
    EXPECT_GT(edges, 0);
}

// Each loose piece of the sailing jigsaw reads as a whole piece on a wide, a tall and a phone's
// screen: its face shows its own part of the picture, a dark rim runs round its whole shape,
// its tabs show their picture to the tip, and the card under it shows beyond its tabs and in
// its notches.
TEST_F(ChoiceMoreScreensPixelTest, EachLoosePieceLiesWholeWithinItsRimOnItsCard)
{
    for (const engine::Vec2 size :
         {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}, engine::Vec2{640.0f, 360.0f}})
    {
        SCOPED_TRACE(size.x);
        ::test::PixelShot shot(driver);
        if (!OpenShot(shot, static_cast<int>(size.x), static_cast<int>(size.y)))
            GTEST_SKIP() << shot.SkipReason();
        OpenSampleTask(6, 130);
        auto& screen = Start<TaskMatchStickersScript>(shot);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.Stickers().size(), 4u);
        const auto sum = [](engine::Color32 a, engine::Color32 b)
        { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
        const auto light = [](engine::Color32 c) { return (c.r + c.g + c.b) / 3; };
        const engine::Vec2 piece = screen.puzzleSize;
        for (const engine::Object* sticker : screen.Stickers())
        {
            SCOPED_TRACE(sticker->Name());
            const float s = sticker->LossyScale().x;
            const engine::Vec2 at{sticker->Position().x, sticker->Position().y};
            const auto* renderer = sticker->GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
            const engine::Texture& own = *renderer->material->mainTexture;
            // The card where no piece reaches: inside its upper left corner.
            const engine::Object* card = nullptr;
            for (const auto& child : sticker->Parent()->Children())
                if (child->Name() == "PieceHome" && std::abs(child->Position().x - at.x) < 1.0f &&
                    std::abs(child->Position().y - at.y) < 0.5f * piece.y * s)
                    card = child.get();
            ASSERT_NE(card, nullptr);
            const engine::Vec2 cardSize = card->GetComponent<engine::SlicedSprite>()->dimensions;
            const engine::Color32 cardColour = shot.At(engine::Vec2(card->Position().x, card->Position().y) +
                                                       engine::Vec2(-0.4f, 0.4f) * cardSize);
            // The face: its own part of the picture, nothing of a neighbour's, clear of the
            // notches at the middle of its sides.
            for (const float u : {-0.3f, 0.0f, 0.3f})
                for (const float v : {-0.2f, 0.0f, 0.2f})
                {
                    // The nearest of the picture's texels round that point, or of their blends
                    // two by two, which a drawing's line drawn smaller leaves.
                    const engine::Color32 drawn = shot.At(at + engine::Vec2(u, v) * piece * s);
                    const int x = static_cast<int>((u + 0.5f) * static_cast<float>(own.Width() - 1));
                    const int y = static_cast<int>((v + 0.5f) * static_cast<float>(own.Height() - 1));
                    int nearest = 765;
                    for (int dy = -4; dy <= 4; ++dy)
                        for (int dx = -4; dx <= 4; ++dx)
                        {
                            nearest = std::min(nearest, sum(drawn, own.GetPixel32(x + dx, y + dy)));
                            int r = 0, g = 0, b = 0;
                            for (int k = 0; k < 4; ++k)
                            {
                                const engine::Color32 c = own.GetPixel32(x + dx + k % 2, y + dy + k / 2);
                                r += c.r;
                                g += c.g;
                                b += c.b;
                            }
                            const engine::Color32 mean{static_cast<std::uint8_t>(r / 4),
                                                       static_cast<std::uint8_t>(g / 4),
                                                       static_cast<std::uint8_t>(b / 4), 255};
                            nearest = std::min(nearest, sum(drawn, mean));
                        }
                    EXPECT_LT(nearest, 40) << "the face at " << u << "," << v;
                }
            // The rim: the darkest pixel across each straight stretch of the outline, near the
            // corners, where no tab or notch lies.
            int rimmed = 0;
            for (const engine::Vec2 edge :
                 {engine::Vec2{-0.42f, 0.5f}, engine::Vec2{0.42f, 0.5f}, engine::Vec2{-0.42f, -0.5f},
                  engine::Vec2{0.42f, -0.5f}, engine::Vec2{-0.5f, 0.3f}, engine::Vec2{-0.5f, -0.3f},
                  engine::Vec2{0.5f, 0.3f}, engine::Vec2{0.5f, -0.3f}})
            {
                const engine::Vec2 normal = std::abs(edge.x) > 0.45f
                                                ? engine::Vec2(edge.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                                : engine::Vec2(0.0f, edge.y > 0.0f ? 1.0f : -1.0f);
                int darkest = 255;
                for (float d = -2.0f; d <= 2.0f; d += 0.5f)
                    darkest = std::min(darkest, light(shot.At(at + edge * piece * s + normal * d * s)));
                if (darkest < 120) ++rimmed;
            }
            EXPECT_GE(rimmed, 7) << "a dark rim round the piece";
            for (const auto& child : sticker->Children())
            {
                const engine::Vec3 local = child->LocalPosition();
                const engine::Vec2 out = std::abs(local.x) > std::abs(local.y)
                                             ? engine::Vec2(local.x < 0.0f ? -1.0f : 1.0f, 0.0f)
                                             : engine::Vec2(0.0f, local.y > 0.0f ? 1.0f : -1.0f);
                const engine::Vec2 middle{child->Position().x, child->Position().y};
                const float half = 0.5f * JigsawPieces::lipShare * piece.x * s;
                if (child->Name() == "lip")
                {
                    // Its picture to the tip, the card beyond it (above and to the left, where
                    // the piece casts no shadow).
                    const auto* lip = child->GetComponent<engine::MeshRenderer>();
                    ASSERT_TRUE(lip && lip->material && lip->material->mainTexture);
                    const engine::Texture& shown = *lip->material->mainTexture;
                    const engine::Vec2 uv = engine::Vec2(0.5f) + 0.35f * out;
                    const engine::Color32 tip =
                        shown.GetPixel32(static_cast<int>(uv.x * static_cast<float>(shown.Width() - 1)),
                                         static_cast<int>(uv.y * static_cast<float>(shown.Height() - 1)));
                    EXPECT_LT(sum(shot.At(middle + 0.7f * half * out), tip), 60) << "the tab's tip";
                    if (out.x < 0.0f || out.y > 0.0f)
                    {
                        EXPECT_LT(sum(shot.At(middle + out * (half + 3.0f * s)), cardColour), 40)
                            << "the card beyond the tab";
                    }
                }
                else if (child->Name() == "socket")
                {
                    EXPECT_LT(sum(shot.At(middle - 0.5f * half * out), cardColour), 40)
                        << "the card in the notch";
                }
            }
        }
        driver.world.Destroy(screen.GetObject());
        shot.Steps(2);
    }
}

TEST_F(ChoiceMoreScreensPixelTest, TheImageTask)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(7, 101);
    auto& screen = Start<TaskImageScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_NE(screen.PictureArea(), nullptr);
    EXPECT_FALSE(shot.Save("choice-image").empty());
}

} // namespace
} // namespace pelluvia::test
