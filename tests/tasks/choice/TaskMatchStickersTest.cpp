#include "tasks/choice/TaskMatchStickersScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/choice/JigsawPieces.h"
#include "tasks/framework/TaskAreasLayout.h"
#include "tasks/toolkit/CustomMaskShape.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/choice/ChoiceViewFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace pelluvia::test
{
namespace
{

// Three pairs (ids 1..3) in `view` (four in the puzzle); pair 3 has no prompt when `promptless`.
std::string MatchTask(const std::string& view, bool promptless = false)
{
    std::string items;
    const char* words[] = {"sun", "rainbow", "dove", "tree"};
    const int count = view == "puzzle" ? 4 : 3;
    for (int i = 0; i < count; ++i)
        items += std::string(i ? "," : "") + R"({"id": )" + std::to_string(i + 1) +
                 R"(, "part1": {"text": ")" + (promptless && i == 2 ? "" : std::string("The ") + words[i]) +
                 R"(", "image": "p.png"},
                 "part2": {"text": ")" +
                 words[i] + R"(", "image": "p.png"}})";
    return R"({"id": 1, "type": "match", "points": 3, "data": {"title": "Match", "view": ")" + view +
           R"(", "items": [)" + items + "]}}";
}

class TaskMatchStickersTest : public ChoiceTaskTest
{
protected:
    void SetUp() override
    {
        ChoiceTaskTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
    }

    void TearDown() override
    {
        Settings::SetAutoTest(false);
        ChoiceTaskTest::TearDown();
    }

    TaskMatchStickersScript& StartMatch(const std::string& view, bool promptless = false)
    {
        return StartMatchTask(MatchTask(view, promptless));
    }

    // The match task of `json` (id 1), its pictures the test picture.
    TaskMatchStickersScript& StartMatchTask(const std::string& json)
    {
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(json)});
        EXPECT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        PlayTask(1);
        match = dynamic_cast<TaskMatch*>(task);
        std::ifstream in(::test::SourceDir() / "resources/Textures/emojiIcon.png", std::ios::binary);
        WriteData("/pictures/p.png", std::string(std::istreambuf_iterator<char>(in), {}));
        for (MatchItem& item : match->matchItems)
            item.part1ImagePath = item.part2ImagePath = "/pictures/p.png";
        return Restart();
    }

    TaskMatchStickersScript& Restart()
    {
        engine::Object& obj = driver.world.CreateObject("TaskMatch", taskObject);
        auto& screen = obj.AddComponent<TaskMatchStickersScript>();
        Run(1.0);
        screen.RunTaskSafe();
        Run(0.5);
        return screen;
    }

    void Drag(const engine::Object& from, const engine::Object& to)
    {
        const engine::Vec3 a = from.Position();
        const engine::Vec3 b = to.Position();
        driver.world.GetInput().InjectMouseMove({a.x + 640.0f, a.y + 360.0f});
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
        for (int k = 1; k <= 10; ++k)
        {
            const engine::Vec3 p = a + (b - a) * (static_cast<float>(k) / 10.0f);
            driver.world.GetInput().InjectMouseMove({p.x + 640.0f, p.y + 360.0f});
            driver.Step(frame);
        }
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
        Run(0.5);
    }

    engine::Object* StickerOf(TaskMatchStickersScript& screen, const std::u16string& text)
    {
        for (engine::Object* sticker : screen.Stickers())
            if (sticker->GetComponent<ItemAnim>()->text == text) return sticker;
        return nullptr;
    }

    void Leave(TaskScript& screen)
    {
        screen.SaveResult();
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }

    // The next screen starts without a stored result.
    void Forget()
    {
        auto empty = std::make_unique<TaskMatchResult>(task->taskId);
        empty->lesson = lesson;
        LessonResult::AddTaskResult(task, std::move(empty), true);
    }

    TaskMatch* match = nullptr;
};

TEST_F(TaskMatchStickersTest, EveryViewBuildsPlaceholdersAndShuffledStickers)
{
    struct Case
    {
        const char* view;
        bool promptless;
        std::size_t placeholders;
        std::size_t stickers;
    };
    for (const Case c : {Case{"stickers", false, 3, 3},
                         {"stickers", true, 2, 3},
                         {"images", false, 3, 3},
                         {"images", true, 3, 3},
                         {"puzzle", false, 4, 4}})
    {
        SCOPED_TRACE(std::string(c.view) + (c.promptless ? " without a prompt" : ""));
        TaskMatchStickersScript& screen = StartMatch(c.view, c.promptless);
        ASSERT_TRUE(screen.IsTaskSet());
        EXPECT_EQ(screen.Placeholders().size(), c.placeholders);
        EXPECT_EQ(screen.Stickers().size(), c.stickers);
        bool moved = false;
        for (std::size_t i = 0; i < screen.Stickers().size(); ++i)
            moved =
                moved || screen.Stickers()[i]->GetComponent<ItemAnim>()->idMark != static_cast<int>(i + 1);
        EXPECT_TRUE(moved) << "the stickers are never in item order";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Short prompts in a wide work area: the rows (each frame and its drawn words) stand together in
// the middle of their cells, the frames in one column, instead of at the cells' left edge with
// the rest empty.
TEST_F(TaskMatchStickersTest, StickerRowsStandTogetherInTheMiddleOfTheirCells)
{
    TaskMatchStickersScript& screen = StartMatch("stickers");
    ASSERT_EQ(screen.Placeholders().size(), 3u);
    float frameX = 0.0f;
    float widestRight = -1e9f;
    float cellLeft = 0.0f;
    float cellRight = 0.0f;
    for (std::size_t k = 0; k < screen.Placeholders().size(); ++k)
    {
        SCOPED_TRACE(k);
        const engine::Object& place = screen.Placeholders()[k]->GetObject();
        const engine::Object* cell = place.Parent();
        ASSERT_NE(cell, nullptr);
        const engine::Object* bubble = cell->FindChild("BubblePlaceholder_" + std::to_string(k));
        ASSERT_NE(bubble, nullptr);
        const float cellWidth = engine::BoxCollider::SizeXY(cell).x;
        cellLeft = cell->Position().x - cellWidth / 2.0f;
        cellRight = cell->Position().x + cellWidth / 2.0f;
        if (k == 0) frameX = place.Position().x;
        EXPECT_NEAR(place.Position().x, frameX, 0.5f) << "the frames stand in one column";
        EXPECT_GT(bubble->Position().x, place.Position().x) << "each prompt right of its frame";
        const auto* taps = bubble->GetComponent<engine::BoxCollider>();
        ASSERT_NE(taps, nullptr);
        EXPECT_LE(bubble->Position().x + taps->center.x + taps->size.x / 2.0f, cellRight + 0.5f)
            << "the prompt's box stays in its cell";
        // The drawn words, not the bubble's box, which runs on past them.
        const BubbleUI_Script* script = bubble->GetComponentInChildren<BubbleUI_Script>();
        ASSERT_NE(script, nullptr);
        IPelText* words = script->TitleTextMesh();
        ASSERT_NE(words, nullptr);
        const TextBox drawn = words->GetPhraseBounds(0, static_cast<int>(words->Text().size()) - 1);
        ASSERT_FALSE(drawn.IsEmpty());
        const engine::Object* holder = words->Object().Parent();
        ASSERT_NE(holder, nullptr);
        const float scale = holder->LossyScale().x;
        const float wordsLeft = holder->Position().x + (drawn.center.x - drawn.size.x / 2.0f) * scale;
        const float frameRight = place.Position().x + engine::BoxCollider::SizeXY(&place).x / 2.0f;
        EXPECT_GT(wordsLeft, frameRight) << "the words clear of their frame";
        // The words stand on a light plate of their own, a finger high, clear of the frame.
        const engine::Object* plate = bubble->FindChild("PromptPlate");
        ASSERT_NE(plate, nullptr);
        const engine::Vec2 plateSize = plate->GetComponent<engine::SlicedSprite>()->dimensions;
        EXPECT_GE(plateSize.y, 40.0f);
        EXPECT_GT(plate->Position().x - plateSize.x / 2.0f, frameRight);
        EXPECT_LT(plate->Position().x - plateSize.x / 2.0f, wordsLeft);
        EXPECT_GT(plate->Position().x + plateSize.x / 2.0f,
                  holder->Position().x + (drawn.center.x + drawn.size.x / 2.0f) * scale);
        EXPECT_LT(wordsLeft, frameRight + 3.0f * PelluviaController::padding)
            << "the words beside their frame";
        widestRight =
            std::max(widestRight, holder->Position().x + (drawn.center.x + drawn.size.x / 2.0f) * scale);
    }
    const float frameLeft =
        frameX - engine::BoxCollider::SizeXY(&screen.Placeholders()[0]->GetObject()).x / 2.0f;
    const float leftGap = frameLeft - cellLeft;
    const float rightGap = cellRight - widestRight;
    EXPECT_GT(leftGap, 4.0f * PelluviaController::padding) << "not at the cell's left edge";
    EXPECT_NEAR(leftGap, rightGap, 2.0f * PelluviaController::padding) << "the widest row is centred";
}

TEST_F(TaskMatchStickersTest, RightPlacementsFinishAndAreRestored)
{
    for (const char* view : {"stickers", "images", "puzzle"})
    {
        SCOPED_TRACE(view);
        {
            TaskMatchStickersScript& screen = StartMatch(view);
            for (StickerPhScript* place : screen.Placeholders())
            {
                engine::Object* sticker = StickerOf(screen, place->stickerName);
                ASSERT_NE(sticker, nullptr);
                Drag(*sticker, place->GetObject());
                EXPECT_EQ(sticker->GetComponent<ItemAnim>()->selItem(), place->id);
                EXPECT_TRUE(sticker->GetComponent<ItemAnim>()->isMarked);
            }
            EXPECT_TRUE(screen.isCorrectAllAnswers);
            Leave(screen);
        }
        auto* stored = dynamic_cast<TaskMatchResult*>(LessonResult::GetTaskResult(task));
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->matches.size(), match->matchItems.size());
        TaskMatchStickersScript& again = Restart();
        EXPECT_TRUE(again.isCorrectAllAnswers);
        for (StickerPhScript* place : again.Placeholders())
            EXPECT_EQ(place->stickerSticked.stickerName, place->stickerName);
        driver.world.Destroy(again.GetObject());
        driver.Step(frame);
        Forget();
    }
}

// In the images view an empty frame stands beside each pair's picture, as tall as the picture and
// one padding to its right, where the pair's sticker goes; a sticker dropped on it is placed.
TEST_F(TaskMatchStickersTest, TheImagesViewShowsWhereEachStickerGoes)
{
    TaskMatchStickersScript& screen = StartMatch("images");
    ASSERT_FALSE(screen.Placeholders().empty());
    for (const StickerPhScript* place : screen.Placeholders())
    {
        const engine::Object& picture = place->GetObject();
        const engine::Object* frameObject = picture.FindChild("StickerFrame");
        ASSERT_NE(frameObject, nullptr);
        const engine::Vec2 pictureSize = engine::BoxCollider::SizeXY(&picture);
        const engine::Vec2 frameSize = engine::BoxCollider::SizeXY(frameObject);
        EXPECT_NEAR(frameSize.y, pictureSize.y, 0.5f);
        EXPECT_NEAR(frameObject->LocalPosition().x - frameSize.x / 2.0f,
                    pictureSize.x / 2.0f + PelluviaController::padding, 0.5f)
            << "one padding right of the picture";
    }
    StickerPhScript* place = screen.Placeholders()[0];
    engine::Object* sticker = StickerOf(screen, place->stickerName);
    ASSERT_NE(sticker, nullptr);
    Drag(*sticker, *place->GetObject().FindChild("StickerFrame"));
    EXPECT_EQ(sticker->GetComponent<ItemAnim>()->selItem(), place->id);
    EXPECT_EQ(place->itemId, sticker->GetComponent<ItemAnim>()->itemId);
}

// The images view's pairs take the grid that shows them largest: a row across a wide, low area,
// a column down a tall one; each pair (picture and frame) stands in the middle of its cell.
TEST_F(TaskMatchStickersTest, ImagesPairsTakeTheGridThatShowsThemLargest)
{
    TaskMatchStickersScript& screen = StartMatch("images");
    EXPECT_EQ(screen.ImagesGridDim({1200.0f, 300.0f}, 1.0f), engine::Vec2(1.0f, 3.0f));
    EXPECT_EQ(screen.ImagesGridDim({700.0f, 900.0f}, 1.0f), engine::Vec2(3.0f, 1.0f));
    const float column = TaskMatchStickersScript::ImagesPairHeight({700.0f, 100.0f}, 1.0f);
    EXPECT_GT(TaskMatchStickersScript::ImagesPairHeight({400.0f, 300.0f}, 1.0f), 1.5f * column);
    for (const StickerPhScript* place : screen.Placeholders())
    {
        const engine::Object& picture = place->GetObject();
        const engine::Object* frameObject = picture.FindChild("StickerFrame");
        ASSERT_NE(frameObject, nullptr);
        const engine::Object* cell = picture.Parent();
        ASSERT_NE(cell, nullptr);
        const float cellWidth = engine::BoxCollider::SizeXY(cell).x;
        const float left = picture.Position().x - engine::BoxCollider::SizeXY(&picture).x / 2.0f;
        const float right = frameObject->Position().x + engine::BoxCollider::SizeXY(frameObject).x / 2.0f;
        EXPECT_GE(left, cell->Position().x - cellWidth / 2.0f) << "whole in its cell";
        EXPECT_LE(right, cell->Position().x + cellWidth / 2.0f) << "whole in its cell";
        EXPECT_NEAR(left - (cell->Position().x - cellWidth / 2.0f),
                    cell->Position().x + cellWidth / 2.0f - right, 1.0f)
            << "in the middle";
    }
}

// A placed sticker of a flat view stands in its frame's middle inside the frame's rim, and the
// images view's outer pairs keep a margin from the window's sides.
TEST_F(TaskMatchStickersTest, APlacedStickerStandsInsideItsFrameAndPairsKeepOffTheSides)
{
    for (const char* view : {"images", "stickers"})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view);
        ASSERT_FALSE(screen.Placeholders().empty());
        const bool images = std::string(view) == "images";
        if (images)
            for (const StickerPhScript* place : screen.Placeholders())
            {
                const engine::Object& picture = place->GetObject();
                const engine::Object& frameObject = *picture.FindChild("StickerFrame");
                const float left = picture.Position().x - engine::BoxCollider::SizeXY(&picture).x / 2.0f;
                const float right =
                    frameObject.Position().x + engine::BoxCollider::SizeXY(&frameObject).x / 2.0f;
                EXPECT_GE(left, -PelluviaController::ScreenWidth / 2.0f + 4.0f * PelluviaController::padding);
                EXPECT_LE(right, PelluviaController::ScreenWidth / 2.0f - 4.0f * PelluviaController::padding);
            }
        StickerPhScript* place = screen.Placeholders()[0];
        engine::Object* sticker = StickerOf(screen, place->stickerName);
        ASSERT_NE(sticker, nullptr);
        engine::Object& frameObject =
            images ? *place->GetObject().FindChild("StickerFrame") : place->GetObject();
        Drag(*sticker, frameObject);
        ASSERT_EQ(sticker->GetComponent<ItemAnim>()->selItem(), place->id);
        const engine::Vec2 frameSize = engine::BoxCollider::SizeXY(&frameObject);
        const engine::Vec2 drawn =
            sticker->GetComponent<engine::SlicedSprite>()->dimensions * sticker->LocalScale().x;
        EXPECT_LE(drawn.x, 0.9f * frameSize.x);
        EXPECT_LE(drawn.y, 0.9f * frameSize.y);
        EXPECT_GE(std::max(drawn.x, drawn.y), 0.75f * frameSize.y) << "still about as large as its frame";
        EXPECT_NEAR(sticker->Position().x, frameObject.Position().x, 1.0f) << "in the frame's middle";
        EXPECT_NEAR(sticker->Position().y, frameObject.Position().y, 1.0f) << "in the frame's middle";
        Leave(screen);
        Forget();
    }
}

// The loose stickers of both flat views stand a padding apart on a tray of their own, each on a
// light card, so that they read as separate stickers and not as part of the task's picture
// behind them, which shows through the frosted tray between them.
TEST_F(TaskMatchStickersTest, FlatStickersStandApartOnATray)
{
    for (const char* view : {"images", "stickers"})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view);
        ASSERT_EQ(screen.Stickers().size(), 3u);
        const engine::Object& area = *screen.Stickers().front()->Parent();
        const engine::Vec2 areaSize = engine::BoxCollider::SizeXY(&area);
        const auto drawn = [](const engine::Object& object)
        {
            const engine::Vec2 size = object.GetComponent<engine::SlicedSprite>()->dimensions;
            const engine::Vec3 at = object.LocalPosition();
            return engine::Rect{at.x - size.x / 2.0f, at.y - size.y / 2.0f, size.x, size.y};
        };
        const engine::Object* tray = area.FindChild("StickerTray");
        ASSERT_NE(tray, nullptr);
        const engine::Rect under = drawn(*tray);
        EXPECT_GE(under.x, -areaSize.x / 2.0f - 0.5f);
        EXPECT_LE(under.XMax(), areaSize.x / 2.0f + 0.5f);
        EXPECT_GE(under.y, -areaSize.y / 2.0f - 0.5f);
        EXPECT_LE(under.YMax(), areaSize.y / 2.0f + 0.5f);
        EXPECT_GE(under.width, areaSize.x - 1.5f * PelluviaController::padding)
            << "a shelf across the area, not a patch over part of the picture behind it";
        // Frosted: the subject of the lesson's picture under the shelf (a boat at sea) shows
        // through it, while the stickers still stand apart on it.
        const float alpha = tray->GetComponent<engine::SlicedSprite>()->color.a;
        EXPECT_GE(alpha, 0.4f);
        EXPECT_LE(alpha, 0.7f);
        const float gap = PelluviaController::padding - 0.5f;
        const std::vector<engine::Object*>& stickers = screen.Stickers();
        // Over the frosted tray each sticker stands on a light card of its own at its home.
        std::vector<engine::Rect> cards;
        for (std::size_t k = 0; k < area.ChildCount(); ++k)
            if (const engine::Object* card = area.GetChild(k); card->Name() == "StickerHome")
            {
                EXPECT_GE(card->GetComponent<engine::SlicedSprite>()->color.a, 0.8f);
                EXPECT_LT(card->LocalPosition().z, tray->LocalPosition().z) << "in front of the tray";
                // Its rim parts the white card from the pale tray.
                const engine::Object* rim = card->FindChild("StickerHomeRim");
                ASSERT_NE(rim, nullptr);
                const auto* edge = rim->GetComponent<engine::SlicedSprite>();
                EXPECT_GT(edge->dimensions.x,
                          card->GetComponent<engine::SlicedSprite>()->dimensions.x + 4.0f);
                EXPECT_GT(rim->LocalPosition().z, 0.0f) << "behind its card";
                EXPECT_LT(card->LocalPosition().z + rim->LocalPosition().z, tray->LocalPosition().z);
                const engine::Color trayColor = tray->GetComponent<engine::SlicedSprite>()->color;
                const engine::Color white{1.0f, 1.0f, 1.0f, 1.0f};
                EXPECT_GE(ColorUtils::ContrastRatio(edge->color, ColorUtils::Over(trayColor, white)), 2.5f)
                    << "the rim shows on the tray";
                cards.push_back(drawn(*card));
            }
        ASSERT_EQ(cards.size(), stickers.size());
        for (const engine::Object* sticker : stickers)
        {
            const engine::Rect one = drawn(*sticker);
            EXPECT_TRUE(std::any_of(
                cards.begin(), cards.end(),
                [&](const engine::Rect& card) {
                    return card.Contains({one.x, one.y}) && card.Contains({one.XMax(), one.YMax()});
                }))
                << "a card under each sticker";
            EXPECT_LT(sticker->LocalPosition().z, -0.7f) << "the sticker in front of its card";
        }
        for (std::size_t a = 0; a < stickers.size(); ++a)
        {
            const engine::Rect one = drawn(*stickers[a]);
            EXPECT_TRUE(under.Contains(one.Center()) && under.Contains({one.x, one.y}) &&
                        under.Contains({one.XMax(), one.YMax()}))
                << a;
            EXPECT_GT(tray->LocalPosition().z, stickers[a]->LocalPosition().z) << "behind the stickers";
            for (std::size_t b = a + 1; b < stickers.size(); ++b)
            {
                const engine::Rect two = drawn(*stickers[b]);
                const bool apart = two.x >= one.XMax() + gap || one.x >= two.XMax() + gap ||
                                   two.y >= one.YMax() + gap || one.y >= two.YMax() + gap;
                EXPECT_TRUE(apart) << a << " and " << b;
            }
        }
        Leave(screen);
        Forget();
    }
}

// Pictures of other proportions (a square, a wide one, a tall drawing on a wider transparent
// canvas) all take one common square: the same card under each, each picture's longer drawn side
// filling it, the cards in one row spaced evenly round the middle of the sticker area.
TEST_F(TaskMatchStickersTest, FlatStickersOfAnyShapeTakeOneCommonSquareInAnEvenRow)
{
    const auto wide = engine::Texture::Solid(200, 100, {0.9f, 0.3f, 0.2f, 1.0f});
    // A drawing 60 x 120 in the middle of a clear canvas of 200 x 140.
    const auto tall = engine::Texture::Solid(200, 140, {0.0f, 0.0f, 0.0f, 0.0f});
    for (int y = 10; y < 130; ++y)
        for (int x = 70; x < 130; ++x)
            tall->SetPixel(x, y, {0.2f, 0.3f, 0.9f, 1.0f});
    const auto square = engine::Texture::Solid(120, 120, {0.2f, 0.8f, 0.3f, 1.0f});
    for (const char* view : {"stickers", "images"})
    {
        SCOPED_TRACE(view);
        engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
        document["tasks"] = engine::Json::array({engine::Json::parse(MatchTask(view))});
        ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
        PlayTask(1);
        match = dynamic_cast<TaskMatch*>(task);
        ASSERT_NE(match, nullptr);
        const std::pair<const char*, const engine::Texture*> pictures[] = {
            {"/pictures/wide.png", wide.get()},
            {"/pictures/tall.png", tall.get()},
            {"/pictures/square.png", square.get()}};
        for (std::size_t i = 0; i < match->matchItems.size(); ++i)
        {
            const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*pictures[i].second);
            WriteData(pictures[i].first, std::string(png.begin(), png.end()));
            match->matchItems[i].part1ImagePath = match->matchItems[i].part2ImagePath = pictures[i].first;
        }
        TaskMatchStickersScript& screen = Restart();
        ASSERT_EQ(screen.Stickers().size(), 3u);
        const engine::Object& area = *screen.Stickers().front()->Parent();
        std::vector<engine::Vec2> cards;
        for (std::size_t k = 0; k < area.ChildCount(); ++k)
            if (const engine::Object* card = area.GetChild(k); card->Name() == "StickerHome")
                cards.push_back(card->GetComponent<engine::SlicedSprite>()->dimensions);
        ASSERT_EQ(cards.size(), 3u);
        for (const engine::Vec2& card : cards)
        {
            EXPECT_NEAR(card.x, cards.front().x, 0.5f) << "one card size for all";
            EXPECT_NEAR(card.y, card.x, 0.5f) << "a square";
        }
        std::vector<float> xs;
        float side = 0.0f;
        for (const engine::Object* sticker : screen.Stickers())
        {
            const engine::Vec2 drawn = sticker->GetComponent<engine::SlicedSprite>()->dimensions;
            if (side == 0.0f) side = std::max(drawn.x, drawn.y);
            EXPECT_NEAR(std::max(drawn.x, drawn.y), side, 0.5f) << sticker->Name() << ": fills the square";
            EXPECT_NEAR(sticker->LocalPosition().y, screen.Stickers().front()->LocalPosition().y, 0.5f);
            xs.push_back(sticker->LocalPosition().x);
        }
        std::sort(xs.begin(), xs.end());
        EXPECT_NEAR(xs[1] - xs[0], xs[2] - xs[1], 0.5f) << "evenly spaced";
        const float middle = area.GetComponent<engine::BoxCollider>()->center.x;
        EXPECT_NEAR(xs[1], middle, 0.5f) << "round the area's middle";
        EXPECT_LT(xs[2] - xs[0], 4.0f * side) << "together, not scattered over the tray";
        // The tall drawing is sized by what it draws: 1 : 2, not its canvas's 10 : 7.
        const engine::Object* drawing = StickerOf(screen, u"rainbow");
        ASSERT_NE(drawing, nullptr);
        const engine::Vec2 drawn = drawing->GetComponent<engine::SlicedSprite>()->dimensions;
        EXPECT_NEAR(drawn.x / drawn.y, 0.5f, 0.05f);
        Leave(screen);
        Forget();
    }
}

// Strip-shaped pictures (a hundred times wider than tall, or taller than wide) in the images view:
// each pair stays inside its cell with a frame a finger can find, the picture fitted whole into
// its box on a card of the box's size, and the pictures on the tray are strips, not hairlines.
TEST_F(TaskMatchStickersTest, StripShapedPicturesFitTheirCellsAndStayVisible)
{
    const auto wide = engine::Texture::Solid(600, 6, {0.9f, 0.3f, 0.2f, 1.0f});
    const auto tall = engine::Texture::Solid(6, 600, {0.2f, 0.3f, 0.9f, 1.0f});
    engine::Json document = engine::Json::parse(Fixture("lesson-core.json"));
    document["tasks"] = engine::Json::array({engine::Json::parse(MatchTask("images"))});
    ASSERT_TRUE(lesson->UpdateFromJson(document.dump(), Lesson::TaskParsing::FullTaskParsing));
    PlayTask(1);
    match = dynamic_cast<TaskMatch*>(task);
    ASSERT_NE(match, nullptr);
    const std::pair<const char*, const engine::Texture*> pictures[] = {{"/pictures/wide.png", wide.get()},
                                                                       {"/pictures/tall.png", tall.get()},
                                                                       {"/pictures/wide.png", wide.get()}};
    for (std::size_t i = 0; i < match->matchItems.size(); ++i)
    {
        const std::vector<std::uint8_t> png = engine::ImageCodec::EncodePng(*pictures[i].second);
        WriteData(pictures[i].first, std::string(png.begin(), png.end()));
        match->matchItems[i].part1ImagePath = match->matchItems[i].part2ImagePath = pictures[i].first;
    }
    TaskMatchStickersScript& screen = Restart();
    ASSERT_EQ(screen.Placeholders().size(), 3u);
    for (const StickerPhScript* place : screen.Placeholders())
    {
        const engine::Object& picture = place->GetObject();
        const engine::Object* frameObject = picture.FindChild("StickerFrame");
        ASSERT_NE(frameObject, nullptr);
        const engine::Object* cell = picture.Parent();
        const engine::Vec2 box = engine::BoxCollider::SizeXY(&picture);
        const engine::Vec2 frameSize = engine::BoxCollider::SizeXY(frameObject);
        EXPECT_GE(frameSize.y, 40.0f) << "a frame a finger can find";
        EXPECT_LE(box.x, 2.0f * box.y + 0.5f) << "the picture's box is no strip";
        const float cellWidth = engine::BoxCollider::SizeXY(cell).x;
        const float left = picture.Position().x - box.x / 2.0f;
        const float right = frameObject->Position().x + frameSize.x / 2.0f;
        EXPECT_GE(left, cell->Position().x - cellWidth / 2.0f) << "whole in its cell";
        EXPECT_LE(right, cell->Position().x + cellWidth / 2.0f) << "whole in its cell";
        const engine::Vec3 drawn = picture.GetComponent<engine::MeshRenderer>()->mesh->GetBounds().Size();
        EXPECT_LE(drawn.x, box.x + 0.5f);
        EXPECT_LE(drawn.y, box.y + 0.5f);
        EXPECT_GE(std::min(drawn.x, drawn.y), 0.1f * box.y) << "a strip, not a hairline";
        EXPECT_NE(picture.FindChild("PictureCard"), nullptr) << "on a card of its box";
    }
    for (const engine::Object* sticker : screen.Stickers())
    {
        const engine::Vec2 drawn = sticker->GetComponent<engine::SlicedSprite>()->dimensions;
        EXPECT_GE(std::min(drawn.x, drawn.y), 0.1f * std::max(drawn.x, drawn.y)) << sticker->Name();
    }
}

// A lesson's own areas reaching down to the navigation bar or past it, or a sticker area wholly
// under the bar: the sticker area ends a padding above the bar, and the tray and the stickers on
// it stand clear of the bar's edge.
TEST_F(TaskMatchStickersTest, WithTheLessonsAreasTheStickersTrayStandsClearOfTheBar)
{
    ASSERT_TRUE(PelluviaController::IsNewNavi);
    // The work area's height and the lowest area's, in hundredths of the screen.
    const std::pair<int, int> cases[] = {{52, 24}, {52, 34}, {92, 14}};
    for (const auto& [middle, lowest] : cases)
    {
        SCOPED_TRACE(lowest);
        std::string json = MatchTask("images");
        json.insert(json.find(R"("title")"), R"("areas": [{"name": "bubble", "height": 14}, )"
                                             R"({"name": "work", "height": )" +
                                                 std::to_string(middle) +
                                                 R"(}, {"name": "work", "height": )" +
                                                 std::to_string(lowest) + "}], ");
        TaskMatchStickersScript& screen = StartMatchTask(json);
        ASSERT_EQ(screen.Stickers().size(), 3u);
        const engine::Object& area = *screen.Stickers().front()->Parent();
        const engine::Object* tray = area.FindChild("StickerTray");
        ASSERT_NE(tray, nullptr);
        const float barTop = PelluviaController::NaviBarTopYPos();
        const float p = PelluviaController::padding;
        const float foot = area.Position().y - engine::BoxCollider::SizeXY(&area).y / 2.0f;
        EXPECT_GE(foot, barTop + p - 0.5f) << "the sticker area ends above the bar";
        const float trayFoot =
            tray->Position().y - tray->GetComponent<engine::SlicedSprite>()->dimensions.y / 2.0f;
        EXPECT_GE(trayFoot, barTop + p - 0.5f);
        for (const engine::Object* sticker : screen.Stickers())
            EXPECT_GE(sticker->Position().y -
                          sticker->GetComponent<engine::SlicedSprite>()->dimensions.y / 2.0f,
                      trayFoot + p - 0.5f)
                << "on the tray, not on its edge";
        Leave(screen);
        Forget();
    }
}

// A sticker at home is drawn no larger than the frame it goes into (the images view's square
// frame beside its picture, the stickers view's frame) and not much smaller, and the two areas
// reach down to the navigation bar rather than ending a fifth of the screen above it.
TEST_F(TaskMatchStickersTest, FlatStickersAreNoLargerThanTheirFramesAndTheAreasReachTheBar)
{
    for (const char* view : {"images", "stickers"})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view);
        ASSERT_EQ(screen.Stickers().size(), 3u);
        ASSERT_FALSE(screen.Placeholders().empty());
        const engine::Object& place = screen.Placeholders().front()->GetObject();
        const engine::Object* square = place.FindChild("StickerFrame");
        const engine::Vec2 frameSize = engine::BoxCollider::SizeXY(square ? square : &place);
        for (const engine::Object* sticker : screen.Stickers())
        {
            const engine::Vec2 drawn =
                sticker->GetComponent<engine::SlicedSprite>()->dimensions * sticker->LocalScale().x;
            EXPECT_LE(drawn.x, frameSize.x + 0.5f);
            EXPECT_LE(drawn.y, frameSize.y + 0.5f);
            EXPECT_GE(std::max(drawn.x, drawn.y), 0.75f * std::min(frameSize.x, frameSize.y))
                << "about as large as its frame, the room shared between them";
        }
        const engine::Object& area = *screen.Stickers().front()->Parent();
        const float foot = area.Position().y - engine::BoxCollider::SizeXY(&area).y / 2.0f;
        ASSERT_TRUE(PelluviaController::IsNewNavi);
        EXPECT_NEAR(foot, TaskAreasLayout::StretchFloorY(), 1.0f) << "the sticker area ends at the bar";
        Leave(screen);
        Forget();
    }
}

TEST_F(TaskMatchStickersTest, AWrongPieceFliesHomeAndAStickerOnAFullPlaceSwaps)
{
    {
        TaskMatchStickersScript& screen = StartMatch("puzzle");
        StickerPhScript* place = screen.Placeholders()[0];
        engine::Object* wrong = StickerOf(screen, u"rainbow");
        Drag(*wrong, place->GetObject());
        EXPECT_EQ(wrong->GetComponent<ItemAnim>()->selItem(), -1);
        EXPECT_EQ(place->itemId, -1);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
    TaskMatchStickersScript& screen = StartMatch("stickers");
    StickerPhScript* place = screen.Placeholders()[0];
    engine::Object* first = StickerOf(screen, u"rainbow");
    engine::Object* second = StickerOf(screen, u"sun");
    Drag(*first, place->GetObject());
    EXPECT_EQ(first->GetComponent<ItemAnim>()->selItem(), place->id);
    EXPECT_FALSE(first->GetComponent<ItemAnim>()->isMarked);
    Drag(*second, place->GetObject());
    EXPECT_EQ(second->GetComponent<ItemAnim>()->selItem(), place->id);
    EXPECT_EQ(first->GetComponent<ItemAnim>()->selItem(), -1);
    Run(0.5);
    EXPECT_NEAR(first->LocalPosition().x, first->GetComponent<ItemAnim>()->startPosition.x, 0.5f);
}

// Each loose jigsaw piece lies on a light card of its own that holds the piece with its tabs and
// its word, behind them; a piece locked into the frame leaves no empty card behind.
TEST_F(TaskMatchStickersTest, LoosePiecesLieOnCardsThatGoWhenPlaced)
{
    TaskMatchStickersScript& screen = StartMatch("puzzle");
    ASSERT_EQ(screen.Stickers().size(), 4u);
    const engine::Object& area = *screen.Stickers().front()->Parent();
    std::vector<const engine::Object*> cards;
    for (std::size_t k = 0; k < area.ChildCount(); ++k)
        if (const engine::Object* card = area.GetChild(k); card->Name() == "PieceHome") cards.push_back(card);
    ASSERT_EQ(cards.size(), 4u);
    const auto rect = [](const engine::Object& object, engine::Vec2 size)
    {
        const engine::Vec3 at = object.Position();
        return engine::Rect{at.x - size.x / 2.0f, at.y - size.y / 2.0f, size.x, size.y};
    };
    const engine::Vec2 piece = screen.puzzleSize;
    for (std::size_t g = 0; g < screen.Stickers().size(); ++g)
    {
        SCOPED_TRACE(g);
        const engine::Object& sticker = *screen.Stickers()[g];
        const float scale = sticker.LossyScale().x;
        // The piece with a tab on every side.
        const engine::Rect outline =
            rect(sticker, (piece + engine::Vec2(2.0f * JigsawPieces::tabReach * piece.x)) * scale);
        const engine::Object* plate = sticker.FindChild("TextPlate");
        ASSERT_NE(plate, nullptr);
        const engine::Rect word =
            rect(*plate, plate->GetComponent<engine::SlicedSprite>()->dimensions * scale);
        const auto holds = [](const engine::Rect& outer, const engine::Rect& inner)
        {
            return outer.Contains({inner.x + 0.5f, inner.y + 0.5f}) &&
                   outer.Contains({inner.XMax() - 0.5f, inner.YMax() - 0.5f});
        };
        const auto under =
            std::find_if(cards.begin(), cards.end(),
                         [&](const engine::Object* card)
                         {
                             const engine::Rect r =
                                 rect(*card, card->GetComponent<engine::SlicedSprite>()->dimensions);
                             return holds(r, outline) && holds(r, word);
                         });
        ASSERT_NE(under, cards.end()) << "a card holds the piece, its tabs and its word";
        EXPECT_GT((*under)->Position().z, sticker.Position().z) << "behind the piece";
    }
    // The right piece locks into its place; its card goes with it.
    StickerPhScript* place = screen.Placeholders()[0];
    engine::Object* right = StickerOf(screen, u"sun");
    ASSERT_NE(right, nullptr);
    const engine::Vec3 home = right->Position();
    Drag(*right, place->GetObject());
    ASSERT_EQ(right->GetComponent<ItemAnim>()->selItem(), place->id);
    int shown = 0;
    for (const engine::Object* card : cards)
    {
        if (card->ActiveInHierarchy()) ++shown;
        if (std::abs(card->Position().x - home.x) < 0.5f && card->Position().y < home.y + 0.5f &&
            card->Position().y > home.y - piece.y * right->LossyScale().x)
        {
            EXPECT_FALSE(card->ActiveInHierarchy()) << "no empty card where the placed piece lay";
        }
    }
    EXPECT_EQ(shown, 3);
}

// In the flat views a sticker of another pair stays where it is dropped, as a placement does,
// but its frame turns red while it holds it; the pair's own sticker dropped there instead (a
// swap), or the wrong one picked up again, gives the frame back its own colour.
TEST_F(TaskMatchStickersTest, AFrameShowsItHoldsAStickerOfAnotherPair)
{
    for (const char* view : {"images", "stickers"})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view);
        StickerPhScript* place = screen.Placeholders()[0];
        engine::Object& picture = place->GetObject();
        engine::Object* frameObject =
            std::string(view) == "images" ? picture.FindChild("StickerFrame") : &picture;
        ASSERT_NE(frameObject, nullptr);
        const auto tint = [&] { return frameObject->GetComponent<engine::MeshRenderer>()->GetColor(); };
        const engine::Color own{1.0f, 1.0f, 1.0f, 1.0f};
        EXPECT_EQ(tint(), own);
        engine::Object* wrong = StickerOf(screen, u"rainbow");
        engine::Object* right = StickerOf(screen, place->stickerName);
        ASSERT_NE(wrong, nullptr);
        ASSERT_NE(right, nullptr);
        ASSERT_NE(wrong, right);
        Drag(*wrong, place->GetObject());
        EXPECT_EQ(wrong->GetComponent<ItemAnim>()->selItem(), place->id) << "the sticker stays";
        EXPECT_EQ(tint(), TaskMatchStickersScript::wrongFrameTint);
        Run(0.5);
        EXPECT_NEAR(engine::EulerFromQuat(wrong->LocalRotation()).z, 0.0f, 0.5f) << "upright after its shake";
        // Taken back home: the frame is free.
        Drag(*wrong, *screen.Blanks()[static_cast<std::size_t>(wrong->GetComponent<ItemAnim>()->itemId)]);
        EXPECT_EQ(wrong->GetComponent<ItemAnim>()->selItem(), -1);
        EXPECT_EQ(tint(), own);
        Drag(*wrong, place->GetObject());
        EXPECT_EQ(tint(), TaskMatchStickersScript::wrongFrameTint);
        Drag(*right, place->GetObject());
        EXPECT_EQ(right->GetComponent<ItemAnim>()->selItem(), place->id);
        EXPECT_EQ(wrong->GetComponent<ItemAnim>()->selItem(), -1) << "swapped";
        for (const StickerPhScript* other : screen.Placeholders())
        {
            engine::Object* shown = std::string(view) == "images"
                                        ? other->GetObject().FindChild("StickerFrame")
                                        : &other->GetObject();
            EXPECT_EQ(shown->GetComponent<engine::MeshRenderer>()->GetColor(), own) << other->id;
        }
        Leave(screen);
        Forget();
    }
}

TEST_F(TaskMatchStickersTest, TheHandSolvesEveryView)
{
    for (const char* view : {"stickers", "images", "puzzle"})
    {
        SCOPED_TRACE(view);
        Settings::SetAutoTest(true);
        TaskMatchStickersScript& screen = StartMatch(view);
        task->isShowHandHelper = true;
        screen.StartAutoTestByHelper();
        Run(40.0);
        EXPECT_TRUE(screen.isCorrectAllAnswers);
        Leave(screen);
        Forget();
    }
}

TEST_F(TaskMatchStickersTest, PicturePairsWithoutWordsMatchByTheirIds)
{
    engine::Json document = engine::Json::parse(MatchTask("images"));
    for (auto& item : document["data"]["items"])
    {
        item["part1"].erase("text");
        item["part2"].erase("text");
    }
    TaskMatchStickersScript& first = StartMatch("images");
    driver.world.Destroy(first.GetObject());
    driver.Step(frame);
    engine::Json lessonJson = engine::Json::parse(Fixture("lesson-core.json"));
    lessonJson["tasks"] = engine::Json::array({document});
    ASSERT_TRUE(lesson->UpdateFromJson(lessonJson.dump(), Lesson::TaskParsing::FullTaskParsing));
    PlayTask(1);
    match = dynamic_cast<TaskMatch*>(task);
    for (MatchItem& item : match->matchItems)
        item.part1ImagePath = item.part2ImagePath = "/pictures/p.png";
    TaskMatchStickersScript& screen = Restart();
    for (StickerPhScript* place : screen.Placeholders())
    {
        engine::Object* sticker = nullptr;
        for (engine::Object* candidate : screen.Stickers())
            if (candidate->GetComponent<ItemAnim>()->idMark == place->stickerId) sticker = candidate;
        ASSERT_NE(sticker, nullptr);
        Drag(*sticker, place->GetObject());
    }
    EXPECT_TRUE(screen.isCorrectAllAnswers);
}

// A placed sticker's home card goes with it when the pair has no word for its blank, so the tray
// shows no empty white card; a card that holds the blank's word stays to mark the home.
TEST_F(TaskMatchStickersTest, AnEmptyHomeCardGoesWithItsSticker)
{
    for (const bool words : {false, true})
    {
        SCOPED_TRACE(words ? "with words" : "pictures only");
        engine::Json document = engine::Json::parse(MatchTask("images"));
        if (!words)
            for (auto& item : document["data"]["items"])
                item["part2"].erase("text");
        TaskMatchStickersScript& screen = StartMatchTask(document.dump());
        const std::vector<engine::Object*>& stickers = screen.Stickers();
        ASSERT_FALSE(stickers.empty());
        engine::Object& sticker = *stickers.front();
        const engine::Vec3 home = sticker.GetComponent<ItemAnim>()->startPosition;
        const engine::Object* card = nullptr;
        const engine::Object& area = *sticker.Parent();
        for (std::size_t k = 0; k < area.ChildCount(); ++k)
            if (const engine::Object* child = area.GetChild(k);
                child->Name() == "StickerHome" && std::abs(child->LocalPosition().x - home.x) < 0.5f &&
                std::abs(child->LocalPosition().y - home.y) < 0.5f)
                card = child;
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->ActiveSelf());
        StickerPhScript* place = nullptr;
        for (StickerPhScript* candidate : screen.Placeholders())
            if (candidate->stickerId == sticker.GetComponent<ItemAnim>()->idMark) place = candidate;
        ASSERT_NE(place, nullptr);
        Drag(sticker, place->GetObject());
        ASSERT_EQ(sticker.GetComponent<ItemAnim>()->selItem(), place->id);
        EXPECT_EQ(card->ActiveSelf(), words);
        Drag(sticker, *screen.Blanks()[static_cast<std::size_t>(sticker.GetComponent<ItemAnim>()->itemId)]);
        EXPECT_TRUE(card->ActiveSelf()) << "back with its sticker at home";
        Leave(screen);
        Forget();
    }
}

TEST_F(TaskMatchStickersTest, PuzzleSocketsAreLongerAlongTheirEdges)
{
    TaskMatchStickersScript& screen = StartMatch("puzzle");
    ASSERT_TRUE(screen.IsTaskSet());
    std::vector<const engine::Object*> pieces(screen.Stickers().begin(), screen.Stickers().end());
    for (const StickerPhScript* place : screen.Placeholders())
        pieces.push_back(&place->GetObject());
    int sockets = 0;
    for (const engine::Object* piece : pieces)
        for (const CustomMaskShape* mask : piece->GetComponentsInChildren<CustomMaskShape>(true))
        {
            ++sockets;
            const engine::Object& socket = mask->GetObject();
            const engine::Vec3 at = socket.LocalPosition();
            // A socket on the left or right edge lies off the centre in x.
            EXPECT_EQ(mask->isVertical, std::abs(at.x) > std::abs(at.y));
            const engine::Vec3 scale = socket.LocalScale();
            EXPECT_FLOAT_EQ(mask->isVertical ? scale.y : scale.x, 1.08f);
            EXPECT_FLOAT_EQ(mask->isVertical ? scale.x : scale.y, 1.0f);
        }
    EXPECT_GT(sockets, 0);
}

// A piece's word stands on a light plate under the piece, below its lower tabs, so that it hides
// none of the picture; the plate is wider than the word and no wider than the piece with its
// tabs. Once the piece locks into the frame its word goes, covering nothing of the row below.
TEST_F(TaskMatchStickersTest, PuzzleWordsStandOnAPlateUnderThePiece)
{
    TaskMatchStickersScript& screen = StartMatch("puzzle");
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_FALSE(screen.Stickers().empty());
    for (const engine::Object* piece : screen.Stickers())
    {
        SCOPED_TRACE(piece->Name());
        const engine::Object* word = piece->FindChild("Text");
        const engine::Object* plate = piece->FindChild("TextPlate");
        ASSERT_NE(word, nullptr);
        ASSERT_NE(plate, nullptr);
        const auto* face = plate->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(face, nullptr);
        const IPelText* text = word->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        const engine::Vec2 size = engine::BoxCollider::SizeXY(piece);
        EXPECT_GT(face->dimensions.y, text->GetFontSize());
        EXPECT_LE(face->dimensions.x, size.x * (1.0f + 2.0f * JigsawPieces::tabReach));
        EXPECT_GT(face->GetColor().a, 0.8f);
        EXPECT_LT(word->LocalPosition().z, plate->LocalPosition().z) << "the word in front of its plate";
        const float y = plate->LocalPosition().y;
        EXPECT_LE(y + face->dimensions.y / 2.0f, -size.y / 2.0f - JigsawPieces::tabReach * size.x)
            << "under the piece and its lower tab";
        EXPECT_NEAR(word->LocalPosition().y, y, 1e-4f) << "the word on its plate";
    }
    // The right piece dropped on its place: its word goes.
    engine::Object& piece = *screen.Stickers().front();
    const ItemAnim& anim = *piece.GetComponent<ItemAnim>();
    for (StickerPhScript* place : screen.Placeholders())
        if (place->stickerName == anim.text)
        {
            Drag(piece, place->GetObject());
            EXPECT_TRUE(anim.isSelected) << "placed";
            EXPECT_FALSE(piece.FindChild("Text")->ActiveSelf());
            EXPECT_FALSE(piece.FindChild("TextPlate")->ActiveSelf());
        }
}

// A jigsaw of pictures without words (pieces of a picture to put together) shows no empty plate
// under its pieces, and their cards leave no empty band for one.
TEST_F(TaskMatchStickersTest, PiecesWithoutWordsHaveNoPlateNorABandForIt)
{
    engine::Json document = engine::Json::parse(MatchTask("puzzle"));
    for (auto& item : document["data"]["items"])
    {
        item["part1"].erase("text");
        item["part2"].erase("text");
    }
    TaskMatchStickersScript& screen = StartMatchTask(document.dump());
    ASSERT_EQ(screen.Stickers().size(), 4u);
    const engine::Vec2 piece = screen.puzzleSize;
    for (const engine::Object* sticker : screen.Stickers())
    {
        EXPECT_EQ(sticker->FindChild("TextPlate"), nullptr);
        const float s = sticker->LossyScale().x;
        int cards = 0;
        for (const auto& child : sticker->Parent()->Children())
            if (child->Name() == "PieceHome" &&
                std::abs(child->Position().x - sticker->Position().x) < 0.5f &&
                std::abs(child->Position().y - sticker->Position().y) < 0.5f * piece.y * s)
            {
                ++cards;
                const engine::Vec2 card = child->GetComponent<engine::SlicedSprite>()->dimensions;
                const engine::Vec2 whole =
                    (piece + engine::Vec2(2.0f * JigsawPieces::tabReach * piece.x)) * s;
                EXPECT_LT(card.y - whole.y, card.x - whole.x + 0.5f)
                    << "as much card above and below as beside";
                EXPECT_NEAR(child->Position().y, sticker->Position().y, 0.5f)
                    << "the card centred on its piece";
            }
        EXPECT_EQ(cards, 1);
    }
}

// The world rectangle a puzzle piece covers: its face, its tabs and its word's plate.
engine::Rect PieceOutline(const engine::Object& piece)
{
    engine::Vec2 low{std::numeric_limits<float>::max()};
    engine::Vec2 high{-std::numeric_limits<float>::max()};
    const auto take = [&](const engine::Object& part, engine::Vec2 size)
    {
        const engine::Vec2 half = 0.5f * size * std::abs(part.LossyScale().x);
        const engine::Vec2 at{part.Position().x, part.Position().y};
        low = glm::min(low, at - half);
        high = glm::max(high, at + half);
    };
    take(piece, engine::BoxCollider::SizeXY(&piece));
    for (const auto& child : piece.Children())
    {
        if (!child->ActiveSelf()) continue;
        if (child->Name() == "lip")
            take(*child, child->GetComponent<engine::MeshRenderer>()->mesh->GetBounds().Size());
        if (child->Name() == "TextPlate")
            take(*child, child->GetComponent<engine::SlicedSprite>()->dimensions);
    }
    return {low.x, low.y, high.x - low.x, high.y - low.y};
}

// The sailing jigsaw's areas (a title band, the frame's area and the loose pieces' area below
// it) in a wide and a tall window: the frame fills its area, every loose piece stands whole
// on the screen above the navigation bar, none touches another, and each is large enough for a
// child's fingers; each empty frame piece shows faintly the picture that goes there.
TEST_F(TaskMatchStickersTest, TheJigsawFillsItsAreasWithPiecesApart)
{
    std::string items;
    for (int i = 1; i <= 4; ++i)
        items += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) +
                 R"(, "part1": {"text": "Piece"}, "part2": {"text": "Piece )" + std::to_string(i) +
                 R"(", "image": "p.png"}})";
    const std::string json =
        R"({"id": 1, "type": "match", "points": 4, "data": {"title": "Put it together",
        "view": "puzzle", "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 51},
        {"name": "work2", "height": 27}], "items": [)" +
        items + "]}}";
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + " wide");
        ::test::TestScreen::UseMetrics(window);
        TaskMatchStickersScript& screen = StartMatchTask(json);
        ASSERT_TRUE(screen.IsTaskSet());
        ASSERT_EQ(screen.Stickers().size(), 4u);
        const float p = PelluviaController::padding;
        const float barTop = PelluviaController::NaviBarTopYPos();
        // The frame's pieces first: no loose piece lies over the frame. The frame keeps two
        // paddings from the window's sides.
        std::vector<engine::Rect> outlines;
        for (const StickerPhScript* place : screen.Placeholders())
        {
            const engine::Rect r = PieceOutline(place->GetObject());
            EXPECT_GE(r.x, -window.x / 2.0f + 2.0f * p - 0.01f) << "the frame clear of the left side";
            EXPECT_LE(r.x + r.width, window.x / 2.0f - 2.0f * p + 0.01f)
                << "the frame clear of the right side";
            outlines.push_back(r);
        }
        for (const engine::Object* piece : screen.Stickers())
        {
            const engine::Rect r = PieceOutline(*piece);
            EXPECT_GE(r.y, barTop + 0.5f * p) << piece->Name() << " above the bar";
            EXPECT_GE(r.x, -window.x / 2.0f) << piece->Name();
            EXPECT_LE(r.x + r.width, window.x / 2.0f) << piece->Name();
            const float shown = engine::BoxCollider::SizeXY(piece).x * std::abs(piece->LossyScale().x);
            EXPECT_GE(shown, 0.19f * std::min(window.x, window.y)) << piece->Name() << " large enough";
            for (const engine::Rect& other : outlines)
                EXPECT_TRUE(r.x >= other.x + other.width || other.x >= r.x + r.width ||
                            r.y >= other.y + other.height || other.y >= r.y + r.height)
                    << piece->Name() << " clear of the frame and the pieces before it";
            outlines.push_back(r);
        }
        // The loose pieces' cards stand a padding inside the window, below the frame's area's
        // top (the title's plate) and above the bar, and a padding apart; the frame a padding
        // below that top too. The words under the pieces read at a child's size as drawn.
        const engine::Object& work = *screen.Placeholders().front()->GetObject().Parent();
        const float areaTop = work.Position().y + engine::BoxCollider::SizeXY(&work).y / 2.0f;
        for (const StickerPhScript* place : screen.Placeholders())
        {
            const engine::Rect r = PieceOutline(place->GetObject());
            EXPECT_LE(r.y + r.height, areaTop - p + 0.01f) << "the frame clear of the title";
        }
        std::vector<engine::Rect> cards;
        for (const auto& child : screen.Stickers().front()->Parent()->Children())
            if (child->Name() == "PieceHome")
            {
                const engine::Vec2 size = child->GetComponent<engine::SlicedSprite>()->dimensions;
                const engine::Rect r{child->Position().x - size.x / 2.0f, child->Position().y - size.y / 2.0f,
                                     size.x, size.y};
                EXPECT_GE(r.x, -window.x / 2.0f + p - 0.01f) << "a card clear of the left side";
                EXPECT_LE(r.x + r.width, window.x / 2.0f - p + 0.01f) << "a card clear of the right side";
                EXPECT_GE(r.y, barTop + p - 0.01f) << "a card clear of the bar";
                EXPECT_LE(r.y + r.height, areaTop - p + 0.01f) << "a card clear of the title";
                for (const engine::Rect& other : cards)
                    EXPECT_TRUE(
                        r.x >= other.x + other.width + p - 0.01f || other.x >= r.x + r.width + p - 0.01f ||
                        r.y >= other.y + other.height + p - 0.01f || other.y >= r.y + r.height + p - 0.01f)
                        << "cards a padding apart";
                cards.push_back(r);
            }
        EXPECT_EQ(cards.size(), 4u);
        for (const engine::Object* piece : screen.Stickers())
        {
            const engine::Object* word = piece->FindChild("Text");
            ASSERT_NE(word, nullptr);
            EXPECT_GE(word->GetComponent<IPelText>()->GetFontSize() * std::abs(piece->LossyScale().y), 32.0f)
                << piece->Name() << " its word large enough";
        }
        // The frame: as wide as its area (less the sides' paddings) or as tall, whichever it
        // meets first.
        const engine::Vec2 area =
            glm::min(engine::BoxCollider::SizeXY(&work), engine::Vec2(window.x - 4.0f * p, window.y));
        const float slot = screen.placeholderWidth / screen.puzzleSize.x;
        EXPECT_GE(std::max(2.0f * screen.placeholderWidth / area.x, 2.0f * screen.placeholderHeight / area.y),
                  0.9f)
            << "the frame fills its area (piece scale " << slot << ")";
        // A socket's surface stands half its depth in front of its piece: it must not reach the
        // next piece in front, or it cuts a hole through that piece.
        std::vector<float> depths;
        float reach = 0.0f;
        for (const StickerPhScript* place : screen.Placeholders())
        {
            depths.push_back(place->GetObject().Position().z);
            for (const CustomMaskShape* mask :
                 place->GetObject().GetComponentsInChildren<CustomMaskShape>(true))
                reach = std::max(reach, 0.5f * mask->depth * std::abs(mask->GetObject().LossyScale().z));
        }
        std::sort(depths.begin(), depths.end());
        for (std::size_t i = 1; i < depths.size(); ++i)
            EXPECT_GT(depths[i] - depths[i - 1], reach) << "frame pieces far enough apart in depth";
        for (const StickerPhScript* place : screen.Placeholders())
        {
            const engine::Object* ghost = place->GetObject().FindChild("ghost");
            ASSERT_NE(ghost, nullptr) << "the empty place shows its picture";
            const float alpha = ghost->GetComponent<engine::MeshRenderer>()->GetColor().a;
            EXPECT_GT(alpha, 0.2f);
            EXPECT_LT(alpha, 0.6f) << "faintly";
            EXPECT_EQ(ghost->GetComponent<engine::BoxCollider>(), nullptr) << "it takes no drops of its own";
            std::size_t lips = 0, ghosts = 0;
            for (const auto& child : place->GetObject().Children())
            {
                lips += child->Name() == "lip";
                ghosts += child->Name() == "ghost";
            }
            EXPECT_EQ(ghosts, lips + 1) << "its tabs show the picture too";
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskMatchStickersTest, StickerWordsShareOneSizeAndBlanksShowOnlyTheirWord)
{
    for (const char* view : {"puzzle", "stickers"})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view);
        ASSERT_TRUE(screen.IsTaskSet());
        const bool puzzle = std::string(view) == "puzzle";
        std::vector<float> sizes;
        for (std::size_t i = 0; i < screen.Stickers().size(); ++i)
        {
            const engine::Object* holder = puzzle ? screen.Stickers()[i] : screen.Blanks()[i];
            const engine::Object* word = holder->FindChild("Text");
            ASSERT_NE(word, nullptr);
            sizes.push_back(word->GetComponent<IPelText>()->GetFontSize());
            EXPECT_FALSE(screen.Blanks()[i]->GetComponent<engine::SlicedSprite>()->Enabled())
                << "a blank draws no picture of its own";
        }
        EXPECT_EQ(std::count(sizes.begin(), sizes.end(), sizes.front()), static_cast<long>(sizes.size()))
            << "the longest word sets the size of all";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// A piece's shape read back from its tabs ("lip") and sockets (depth masks), West East North South.
std::string ShapeOf(const engine::Object& piece)
{
    std::string shape = "----";
    for (const auto& child : piece.Children())
    {
        const engine::Vec3 at = child->LocalPosition();
        const int side = std::abs(at.x) > std::abs(at.y) ? (at.x < 0.0f ? 0 : 1) : (at.y > 0.0f ? 2 : 3);
        if (child->Name() == "lip") shape[side] = '1';
        if (child->GetComponent<CustomMaskShape>()) shape[side] = '0';
    }
    return shape;
}

TEST_F(TaskMatchStickersTest, GivenEdgeCodesGiveTheSameShapesWhateverTheSecondGrid)
{
    const engine::Vec2 size{100.0f, 70.0f};
    std::vector<std::string> codes;
    engine::LogCapture capture;
    const std::vector<engine::Object*> pieces =
        JigsawPieces::CreatePuzzles({}, size, 3, 2, 6, codes, nullptr);
    ASSERT_EQ(codes.size(), 6u);
    for (std::size_t i = 0; i < pieces.size(); ++i)
        EXPECT_EQ(ShapeOf(*pieces[i]), codes[i]) << i;
    // Each piece's number, then its four sides.
    const std::vector<std::string> lines = capture.Containing(" = ");
    ASSERT_GE(lines.size(), 3u);
    EXPECT_NE(lines[0].find("puzzleIdx = 0"), std::string::npos);
    EXPECT_NE(lines[1].find("dir = East"), std::string::npos);
    EXPECT_NE(lines[2].find("dir = South"), std::string::npos);

    std::vector<std::string> given = codes;
    const std::vector<engine::Object*> loose = JigsawPieces::CreatePuzzles({}, size, 3, 3, 6, given, nullptr);
    ASSERT_EQ(loose.size(), 9u);
    for (std::size_t i = 0; i < codes.size(); ++i)
        EXPECT_EQ(ShapeOf(*loose[i]), codes[i]) << i;
    EXPECT_EQ(given, std::vector<std::string>(9));

    std::vector<std::string> stale = codes;
    JigsawPieces::CreatePuzzles({}, size, 3, 2, 4, stale, nullptr);
    ASSERT_EQ(stale.size(), 6u);
    for (const std::string& code : stale)
        EXPECT_EQ(code.size(), 4u) << "codes of another count are drawn anew";
}

// A square picture on a 100 x 70 piece shows its centred block of those proportions, and the
// pieces of one picture share that block.
TEST_F(TaskMatchStickersTest, APieceShowsItsPictureUnstretched)
{
    const auto square = engine::Texture::Solid(200, 200, {0.2f, 0.6f, 0.9f, 1.0f});
    std::vector<std::string> codes;
    const std::vector<engine::Object*> pieces =
        JigsawPieces::CreatePuzzles({square, square}, {100.0f, 70.0f}, 2, 1, 2, codes, nullptr);
    ASSERT_EQ(pieces.size(), 2u);
    std::vector<const engine::Texture*> shown;
    for (const engine::Object* piece : pieces)
    {
        ASSERT_NE(piece, nullptr);
        const auto* renderer = piece->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        ASSERT_NE(renderer->material, nullptr);
        const auto& texture = renderer->material->mainTexture;
        ASSERT_NE(texture, nullptr);
        EXPECT_NEAR(static_cast<float>(texture->Width()) / static_cast<float>(texture->Height()),
                    100.0f / 70.0f, 0.02f);
        shown.push_back(texture.get());
    }
    EXPECT_EQ(shown[0], shown[1]);
}

// A tab goes on with its piece's picture at that edge: a picture red on its left half and blue
// on its right gives the left piece's east tab blue, the right piece's west tab red, never the
// whole picture in small.
TEST_F(TaskMatchStickersTest, ATabShowsThePictureAtItsEdge)
{
    const auto halves = engine::Texture::Solid(200, 140, {0.9f, 0.1f, 0.1f, 1.0f});
    for (int y = 0; y < 140; ++y)
        for (int x = 100; x < 200; ++x)
            halves->SetPixel(x, y, {0.1f, 0.2f, 0.9f, 1.0f});
    for (const auto& [codes, blue] : {std::pair{std::vector<std::string>{"-1--", "-0--"}, true},
                                      std::pair{std::vector<std::string>{"1---", "-0--"}, false}})
    {
        SCOPED_TRACE(blue ? "east tab" : "west tab");
        std::vector<std::string> given = codes;
        const std::vector<engine::Object*> pieces =
            JigsawPieces::CreatePuzzles({halves, halves}, {100.0f, 70.0f}, 1, 1, 2, given, nullptr);
        ASSERT_GE(pieces.size(), 1u);
        // With one cell the grid lays one piece; the given codes still shape it.
        const engine::Object* lip = pieces[0]->FindChild("lip");
        ASSERT_NE(lip, nullptr);
        const auto* renderer = lip->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
        const engine::Texture& shown = *renderer->material->mainTexture;
        EXPECT_LT(shown.Width(), 100) << "a part of the picture";
        for (int y = 0; y < shown.Height(); y += 5)
            for (int x = 0; x < shown.Width(); x += 5)
            {
                const engine::Color c = shown.GetPixel(x, y);
                ASSERT_EQ(c.b > c.r, blue) << x << "," << y;
            }
        for (engine::Object* piece : pieces)
            if (piece) driver.world.Destroy(*piece);
    }
}

// Pieces cut from one picture each show their own part: a tab sticks out into the neighbour it
// fits, so beyond its piece's side it shows the neighbour's picture, not its own edge again.
// Pictures drawn apart (a sun beside a meadow) keep to their own: a tab never shows a sliver of
// the neighbour's. The loose pieces lie in a grid of their own; their neighbours are those of
// the board.
TEST_F(TaskMatchStickersTest, ATabShowsTheNeighbourItFitsIntoOnlyWhereOnePictureWasCut)
{
    // One picture 200 x 140 of smooth colour, cut into a board of two columns and two rows
    // (rows bottom-up, the board's top row first).
    const auto whole = [](int x, int y) {
        return engine::Color{static_cast<float>(x) / 199.0f, static_cast<float>(y) / 139.0f, 0.3f, 1.0f};
    };
    std::vector<std::shared_ptr<engine::Texture>> cut;
    for (int i = 0; i < 4; ++i)
    {
        auto part = engine::Texture::Solid(100, 70, {});
        for (int y = 0; y < 70; ++y)
            for (int x = 0; x < 100; ++x)
                part->SetPixel(x, y, whole(x + 100 * (i % 2), y + 70 * (1 - i / 2)));
        cut.push_back(part);
    }
    const std::vector<engine::Color> colours{{0.9f, 0.1f, 0.1f, 1.0f},
                                             {0.1f, 0.2f, 0.9f, 1.0f},
                                             {0.1f, 0.8f, 0.2f, 1.0f},
                                             {0.9f, 0.8f, 0.1f, 1.0f}};
    std::vector<std::shared_ptr<engine::Texture>> apart;
    for (const engine::Color& c : colours)
        apart.push_back(engine::Texture::Solid(100, 70, c));
    EXPECT_TRUE(JigsawPieces::CutFromOnePicture(cut, 2, {100.0f, 70.0f}));
    EXPECT_FALSE(JigsawPieces::CutFromOnePicture(apart, 2, {100.0f, 70.0f}));
    struct Case
    {
        const char* name;
        std::vector<std::string> codes;
        int piece;
        int side; // West, East, North, South
    };
    for (const bool oneCut : {true, false})
        for (const Case& c : {Case{"east into the right piece", {"-1-1", "0--1", "-10-", "0-0-"}, 0, 1},
                              Case{"west into the left piece", {"-0-1", "1--1", "-10-", "0-0-"}, 1, 0},
                              Case{"south into the piece below", {"-1-1", "0--1", "-10-", "0-0-"}, 1, 3},
                              Case{"north into the piece above", {"-1-0", "0--1", "-11-", "0-0-"}, 2, 2}})
        {
            SCOPED_TRACE(std::string(c.name) + (oneCut ? ", one picture cut" : ", pictures drawn apart"));
            std::vector<std::string> given = c.codes;
            // A board of two columns, the loose pieces in one row of four.
            const std::vector<engine::Object*> pieces = JigsawPieces::CreatePuzzles(
                oneCut ? cut : apart, {100.0f, 70.0f}, 4, 1, 4, given, nullptr, 2);
            ASSERT_EQ(pieces.size(), 4u);
            const engine::Object* lip = nullptr;
            for (const auto& child : pieces[c.piece]->Children())
            {
                const engine::Vec3 at = child->LocalPosition();
                const int side =
                    std::abs(at.x) > std::abs(at.y) ? (at.x < 0.0f ? 0 : 1) : (at.y > 0.0f ? 2 : 3);
                if (child->Name() == "lip" && side == c.side) lip = child.get();
            }
            ASSERT_NE(lip, nullptr);
            const auto* renderer = lip->GetComponent<engine::MeshRenderer>();
            ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
            const engine::Texture& shown = *renderer->material->mainTexture;
            ASSERT_EQ(shown.Width(), 30);
            ASSERT_EQ(shown.Height(), 30);
            const auto near = [](engine::Color a, engine::Color b)
            { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b) < 0.03f; };
            // The tab's middle column or row across the side: on the cut board every texel is the
            // whole picture where the tab lies on the board, on the other every texel the piece's
            // own colour.
            const bool across = c.side < 2;
            const engine::Vec2 corner =
                engine::Vec2(50.0f + 100.0f * static_cast<float>(c.piece % 2),
                             105.0f - 70.0f * static_cast<float>(c.piece / 2)) +
                JigsawPieces::EdgeOffset(static_cast<JigsawPieces::Dir>(c.side), {100.0f, 70.0f}) -
                engine::Vec2(15.0f);
            for (int k = 0; k < 30; ++k)
            {
                const int x = across ? k : 15;
                const int y = across ? 15 : k;
                const engine::Color expected =
                    oneCut ? whole(static_cast<int>(corner.x) + x, static_cast<int>(corner.y) + y)
                           : colours[c.piece];
                ASSERT_TRUE(near(shown.GetPixel(x, y), expected)) << x << "," << y;
            }
            for (engine::Object* piece : pieces)
                if (piece) driver.world.Destroy(*piece);
        }
}

// A square picture shown on a wide piece keeps bands above and below the piece's block: a tab on
// the upper or lower edge goes on into that band (red here) instead of repeating the block's own
// edge (blue), which drew a second copy of what lies there.
TEST_F(TaskMatchStickersTest, AnUpperOrLowerTabShowsThePictureBeyondTheEdge)
{
    const auto square = engine::Texture::Solid(200, 200, {0.1f, 0.2f, 0.9f, 1.0f});
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (y < 30 || y >= 170) square->SetPixel(x, y, {0.9f, 0.1f, 0.1f, 1.0f});
    for (const char* code : {"--1-", "---1"})
    {
        SCOPED_TRACE(code);
        std::vector<std::string> given{code};
        const std::vector<engine::Object*> pieces =
            JigsawPieces::CreatePuzzles({square}, {100.0f, 70.0f}, 1, 1, 1, given, nullptr);
        ASSERT_EQ(pieces.size(), 1u);
        ASSERT_NE(pieces[0], nullptr);
        const engine::Object* lip = pieces[0]->FindChild("lip");
        ASSERT_NE(lip, nullptr);
        const auto* renderer = lip->GetComponent<engine::MeshRenderer>();
        ASSERT_TRUE(renderer && renderer->material && renderer->material->mainTexture);
        const engine::Texture& shown = *renderer->material->mainTexture;
        int red = 0;
        int blue = 0;
        for (int y = 0; y < shown.Height(); ++y)
        {
            const engine::Color c = shown.GetPixel(shown.Width() / 2, y);
            (c.r > c.b ? red : blue) += 1;
        }
        EXPECT_GT(red, shown.Height() / 3) << "the band beyond the edge";
        EXPECT_GT(blue, shown.Height() / 3) << "the block's own edge";
        driver.world.Destroy(*pieces[0]);
    }
}

TEST_F(TaskMatchStickersTest, ARefusedStickerComesHomeAtItsHomeSize)
{
    for (const char* view : {"stickers", "puzzle"})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view);
        ASSERT_TRUE(screen.IsTaskSet());
        engine::Object& sticker = *screen.Stickers().front();
        const engine::Vec3 home = sticker.LocalPosition();
        const float size = sticker.LossyScale().x;
        // Let go where it was picked up: nothing lies behind it there.
        Drag(sticker, sticker);
        Run(1.0);
        EXPECT_NEAR(sticker.LocalPosition().x, home.x, 0.01f);
        EXPECT_NEAR(sticker.LossyScale().x, size, 1e-4f);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskMatchStickersTest, ThePlaceholderGridCountsThePlaceholdersOfTheView)
{
    // The images view counts every pair, the stickers view only those with a prompt.
    for (const auto& [view, rows] : {std::pair{"images", 3.0f}, {"stickers", 2.0f}})
    {
        SCOPED_TRACE(view);
        TaskMatchStickersScript& screen = StartMatch(view, true);
        EXPECT_EQ(screen.CalculateGridDim(100.0f, 100.0f), engine::Vec2(rows, 1.0f));
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskMatchStickersTest, FlatStickersLieInTheRowsTheirPicturesSuggestAndRestAtScaleOne)
{
    TaskMatchStickersScript& screen = StartMatch("stickers");
    ASSERT_EQ(screen.Stickers().size(), 3u);
    const engine::Object& area = *screen.Stickers().front()->Parent();
    const auto* box = area.GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    // All three show the same square picture.
    const float guess = std::sqrt(3.0f / ((box->size.x / 1.0f) / (box->size.y / 1.0f)));
    std::vector<float> rows;
    for (const engine::Object* sticker : screen.Stickers())
    {
        EXPECT_FLOAT_EQ(sticker->LocalScale().x, 1.0f);
        // Its picture is its own item's, from the packed collection of all sticker pictures.
        const auto* picture = sticker->GetComponent<engine::SlicedSprite>();
        ASSERT_TRUE(picture && picture->GetSprite());
        EXPECT_EQ(picture->GetSprite()->name, sticker->Name());
        EXPECT_EQ(sticker->Name(), "sticker-" + std::to_string(sticker->GetComponent<ItemAnim>()->idMark));
        const float y = sticker->GetComponent<ItemAnim>()->startPosition.y;
        if (std::none_of(rows.begin(), rows.end(), [y](float r) { return std::abs(r - y) < 0.5f; }))
            rows.push_back(y);
    }
    EXPECT_EQ(static_cast<int>(rows.size()), std::max(1, static_cast<int>(std::nearbyint(guess))));
}

TEST(JigsawEdges, NeighboursAlwaysFitAndBordersAreStraight)
{
    int calls = 0;
    const auto draw = [&calls] { return (calls++ * 337) % 1000; };
    for (const auto& [cols, rows] : {std::pair{1, 1}, {2, 1}, {2, 2}, {3, 2}})
    {
        const std::vector<std::string> codes = JigsawPieces::MakeEdgeCodes(cols, rows, draw);
        ASSERT_EQ(codes.size(), static_cast<std::size_t>(cols * rows));
        for (int i = 0; i < cols * rows; ++i)
        {
            const int c = i % cols;
            const int r = i / cols;
            EXPECT_EQ(codes[i][0] == '-', c == 0);
            EXPECT_EQ(codes[i][1] == '-', c == cols - 1);
            EXPECT_EQ(codes[i][2] == '-', r == 0);
            EXPECT_EQ(codes[i][3] == '-', r == rows - 1);
            if (c + 1 < cols)
            {
                EXPECT_NE(codes[i][1], codes[i + 1][0]);
            }
            if (r + 1 < rows)
            {
                EXPECT_NE(codes[i][3], codes[i + cols][2]);
            }
        }
    }
}

// A draw below 501 of 0..999 makes a tab, so tabs come very slightly more often.
TEST(JigsawEdges, ADrawBelow501MakesATab)
{
    for (const auto& [drawn, east] : {std::pair{0, '1'}, {500, '1'}, {501, '0'}, {999, '0'}})
    {
        SCOPED_TRACE(drawn);
        const std::vector<std::string> codes = JigsawPieces::MakeEdgeCodes(2, 1, [d = drawn] { return d; });
        ASSERT_EQ(codes.size(), 2u);
        EXPECT_EQ(codes[0], std::string("-") + east + "--") << "the first side drawn is piece 0's East";
        EXPECT_EQ(codes[1], std::string(1, east == '1' ? '0' : '1') + "---");
    }
}

} // namespace
} // namespace pelluvia::test
