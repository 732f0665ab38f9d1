/*
 * Drives the match-letters screen from outside: a JSON task is set, the screen is started on it,
 * stickers are dragged to rows, and the rows, sizes, counts and stored result are read back. The
 * task, the window metrics and any picture file have to be in place before the screen starts,
 * since the checks read the layout right after the start. Rows are addressed by index from 0,
 * stickers by item id, which is not their order in the strip. A check after a drop needs a run
 * long enough for the sticker to come to rest. Tests that loop over several screens destroy one
 * and step a frame before starting the next.
 */
#include "tasks/letters/TaskMatchLettersScript.h"

#include "app/PelluviaController.h"
#include "content/TaskMatchResult.h"
#include "content/tasks/TaskMatch.h"
#include "tasks/toolkit/StickerScript.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// Rows A, B, C; the stickers stand in the order of their second parts: C, A, B.
constexpr const char* matchTask = R"({"id": 1, "type": "match", "points": 2, "data": {
    "title": "Match the letters",
    "items": [{"id": 1, "part1": {"text": "A"}, "part2": {"text": "ant", "position": 2}},
              {"id": 2, "part1": {"text": "B"}, "part2": {"text": "bee", "position": 3}},
              {"id": 3, "part1": {"text": "C"}, "part2": {"text": "cat", "position": 1}}]}})";

using MatchLettersScreen = TaskMatchLettersScript;

// Starts from the three-pair task; a test that needs other data calls UseTask again before Start,
// which replaces it.
class TaskMatchLettersTest : public LettersTest
{
protected:
    void SetUp() override
    {
        // The base set-up runs first, so that UseTask works on a prepared fixture.
        LettersTest::SetUp();
        UseTask(matchTask);
    }

    // Drags a sticker, given by item id, from wherever it now stands to the centre of a row's
    // placeholder, given by index. Put(screen, 1, 0) therefore lays the ant on row A. The run
    // afterwards gives the sticker time to settle before its place is read.
    void Put(MatchLettersScreen& screen, int sticker, int row)
    {
        Drag(screen.Sticker(sticker)->Position(),
             screen.rows[static_cast<std::size_t>(row)].placeholder->Position());
        Run(0.4);
    }

    // Returns the item id of the sticker a row holds, or 0 for an empty row. Zero can stand for
    // "none" only because the ids in these tasks start at 1.
    static int HeldId(const MatchLettersScreen& screen, int row)
    {
        const engine::Object* held = MatchLettersScreen::Held(screen.rows[static_cast<std::size_t>(row)]);
        return held ? held->GetComponent<ItemAnim>()->itemId : 0;
    }
};

// With nothing to match the screen stays empty until the load watchdog ends the task with the
// error dialog.
TEST_F(TaskMatchLettersTest, WithoutItemsTheScreenStaysEmptyUntilTheWatchdogEndsIt)
{
    UseTask(R"({"id": 1, "type": "match", "data": {"title": "t", "items": []}})");
    // The capture has to exist before the start, because the message is logged while the screen is
    // being set up.
    engine::LogCapture capture;
    auto& screen = Start<MatchLettersScreen>();
    EXPECT_TRUE(capture.Mentions("Match items for this task not found."));
    EXPECT_TRUE(screen.rows.empty());
    EXPECT_TRUE(screen.stickers.empty());
    EXPECT_NE(screen.currentTask, nullptr) << "not ended at once";
    // One second past the watchdog's delay, so that the end does not hang on the exact frame in
    // which it fires.
    Run(TaskScript::loadWatchdogDelay + 1.0);
    EXPECT_EQ(screen.currentTask, nullptr) << "the watchdog ends the task";
}

TEST_F(TaskMatchLettersTest, RowsInDataOrderAndStickersInTheOrderOfTheirParts)
{
    auto& screen = Start<MatchLettersScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.rows.size(), 3u);
    // World y grows upwards, so the first item's row has the greatest y.
    EXPECT_GT(screen.rows[0].placeholder->Position().y, screen.rows[1].placeholder->Position().y);
    ASSERT_EQ(screen.stickers.size(), 3u);
    // Sorted by the second parts' positions, the cat (position 1, id 3) comes first, then the ant
    // (2, id 1) and the bee (3, id 2).
    EXPECT_EQ(screen.stickers[0]->GetComponent<ItemAnim>()->itemId, 3);
    EXPECT_LT(screen.stickers[0]->Position().x, screen.stickers[1]->Position().x);
    EXPECT_LT(screen.stickers[0]->Position().y, screen.rows[2].placeholder->Position().y)
        << "the strip is below";
    // One star for each of the three pairs, although the task's points are 2.
    EXPECT_EQ(task->AnswerStarsCount(), 3);
}

// A pair that names a picture and no word for its row shows that picture in its row, beside
// the placeholder and inside the frame, so the row is not left empty; rows with words show none.
TEST_F(TaskMatchLettersTest, ARowWithAPictureAndNoWordShowsThePicture)
{
    UseTask(R"({"id": 1, "type": "match", "points": 2, "data": {"title": "Match the word and the picture",
        "items": [{"id": 1, "part1": {"text": "sun"}, "part2": {"text": "sun", "position": 2}},
                  {"id": 2, "part1": {"image": {"raster": "tree.png"}}, "part2": {"text": "3", "position": 1}}]}})");
    engine::Texture tree(64, 80);
    tree.Fill(engine::Color{0.2f, 0.6f, 0.2f, 1.0f});
    const std::vector<std::uint8_t> bytes = engine::ImageCodec::EncodePng(tree);
    WriteData("/pictures/tree.png", std::string(bytes.begin(), bytes.end()));
    // The path is set on the task object itself and must be set before Start, which builds the
    // rows. Index 1 is the second item, the one whose first part has an image and no text.
    dynamic_cast<TaskMatch*>(task)->matchItems[1].part1ImagePath = "/pictures/tree.png";
    auto& screen = Start<MatchLettersScreen>();
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.rows.size(), 2u);
    EXPECT_EQ(screen.rows[0].picture, nullptr) << "a row with a word";
    const engine::Object* picture = screen.rows[1].picture;
    ASSERT_NE(picture, nullptr);
    const engine::Object& placeholder = *screen.rows[1].placeholder;
    EXPECT_NEAR(picture->Position().y, placeholder.Position().y, 1.0f) << "in its own row";
    EXPECT_GT(picture->Position().x, placeholder.Position().x + screen.placeholderSize / 2.0f)
        << "beside the placeholder";
    // The frame keeps one padding above the rows and one below; the two rows share what is left.
    const float rowHeight = (screen.frameHeight - 2.0f * PelluviaController::padding) / 2.0f;
    EXPECT_EQ(picture->GetComponent<engine::BoxCollider>(), nullptr) << "it takes no taps from the stickers";
    // Screen x is 0 in the middle, so the distance from it plus half the card's width must not
    // pass half the screen. The card is taken to be as wide as its row is high.
    EXPECT_LE(std::abs(picture->Position().x) + 0.5f * rowHeight, PelluviaController::ScreenWidth / 2.0f);
    const auto* face = picture->FindChild("faceSpr")->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(face, nullptr);
    EXPECT_GE(face->dimensions.y, 0.9f * rowHeight) << "nearly as tall as its row";
    const engine::Object* rim = picture->FindChild("faceSpr")->FindChild("rimSpr");
    ASSERT_NE(rim, nullptr) << "a rim, so that the white card reads on the white frame";
    EXPECT_LE(rim->GetComponent<engine::SlicedSprite>()->dimensions.y, rowHeight)
        << "clear of the separators";
    EXPECT_GE(picture->ChildCount(), 2u) << "the plate and the picture on it";
    // The picture must not get in the way of play: both stickers still reach their placeholders
    // and finish the task.
    Put(screen, 2, 1);
    Put(screen, 1, 0);
    EXPECT_TRUE(IsDone(screen));
}

// The title stands on the title band's plate as on the other task screens, the rows' frame and
// the sticker strip hide the lesson's picture, each row's word starts just after its
// placeholder, and a sticker whose pair names no picture shows its word in the rows' ink.
TEST_F(TaskMatchLettersTest, TheTitleHasAPlateAndEachWordStandsByItsPlaceholder)
{
    UseTask(R"({"id": 1, "type": "match", "points": 2, "data": {"title": "Match",
        "items": [{"id": 1, "part1": {"text": "A"}, "part2": {"text": "ant", "position": 2}},
                  {"id": 2, "part1": {"text": "BB"}, "part2": {"text": "3", "position": 1}}]}})");
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + "x" +
                     std::to_string(static_cast<int>(window.y)));
        ::test::TestScreen::UseMetrics(window);
        auto& screen = Start<MatchLettersScreen>();
        ASSERT_TRUE(screen.IsTaskSet());
        const float H = PelluviaController::ScreenHeight;
        const float p = PelluviaController::padding;
        const engine::Object* plate = screen.GetObject().FindChild("TitlePlate");
        ASSERT_NE(plate, nullptr) << "a plate behind the title";
        const auto* plateSprite = plate->GetComponent<PelSprite>();
        ASSERT_NE(plateSprite, nullptr);
        EXPECT_GT(plateSprite->Color().a, 0.5f);
        // The plate's centre plus half its height is its upper edge, which should meet the top of
        // the screen at H / 2.
        EXPECT_NEAR(plate->LocalPosition().y + plateSprite->Size().y / 2.0f, H / 2.0f, 0.5f)
            << "from the top";
        EXPECT_LE(plateSprite->Size().y, screen.contentHeight) << "the band only";
        // Together with the check above, this holds the plate's height to within one padding of
        // the title band's.
        EXPECT_GE(plateSprite->Size().y, screen.contentHeight - p);
        for (const char* name : {"Frame", "StickersArea"})
        {
            const engine::Object* panel = screen.GetObject().FindChild(name);
            ASSERT_NE(panel, nullptr) << name;
            EXPECT_FLOAT_EQ(panel->GetComponent<engine::SlicedSprite>()->GetColor().a, 1.0f) << name;
        }
        const engine::Object* placeholders = screen.rows[0].placeholder->Parent();
        // Each row's word: a text "tMesh" under the row's "Text" object.
        std::vector<std::pair<const engine::Object*, IPelText*>> words;
        // The placeholders' parent holds the rows' labels too. They are gathered in child order,
        // and the loop below pairs the i-th label with the i-th row, so the counts must agree
        // first.
        for (std::size_t k = 0; k < placeholders->ChildCount(); ++k)
            if (const engine::Object* label = placeholders->GetChild(k); label->Name() == "Text")
                words.emplace_back(label, label->GetComponentInChildren<IPelText>());
        ASSERT_EQ(words.size(), screen.rows.size());
        for (std::size_t i = 0; i < words.size(); ++i)
        {
            const auto [label, word] = words[i];
            ASSERT_NE(word, nullptr);
            const engine::Object& placeholder = *screen.rows[i].placeholder;
            const float placeholderRight = placeholder.LocalPosition().x + screen.placeholderSize / 2.0f;
            // The word's ink in its text object's parent, placed in the placeholders' parent.
            const TextBox ink = word->GetPhraseBounds(0, 0);
            // The ink bounds are relative to the parent of the object that carries the text. If
            // that object is the label itself, they are already in the placeholders' space; if it
            // is a child of the label, the label's own x has to be added.
            const float offset = &word->Object() == label ? 0.0f : label->LocalPosition().x;
            const float inkLeft = offset + ink.center.x - ink.size.x / 2.0f;
            EXPECT_GT(inkLeft, placeholderRight) << i << ": clear of the placeholder";
            // The word may start at most two and a half paddings after the placeholder's right
            // edge; a word centred in the rest of the row would start much further on.
            EXPECT_LT(inkLeft, placeholderRight + 2.5f * p) << i << ": beside it, not across the row";
        }
        const engine::Object* wordCard = screen.Sticker(2);
        ASSERT_NE(wordCard, nullptr);
        const IPelText* cardWord = wordCard->GetComponentInChildren<IPelText>();
        ASSERT_NE(cardWord, nullptr);
        EXPECT_EQ(cardWord->Text(), u"3");
        EXPECT_EQ(cardWord->Color(), words[0].second->Color()) << "the rows' ink";
        // Removes this window's screen before the metrics change for the next one, so that the
        // next lookup and layout do not meet the old objects.
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskMatchLettersTest, StickersStickToPlaceholdersAndTheTaskEndsWhenEachHoldsItsOwn)
{
    // One drop and the state expected after it: the item id each row holds, 0 for none, and how
    // many rows hold their own sticker.
    struct Step
    {
        const char* name;
        int sticker;
        int row; // -1: dropped on the empty corner of the screen
        int held0, held1, held2;
        int right;
    };
    // The steps share one screen, and each starts from what the one before left. After the first,
    // row B holds the ant; the second drops the bee there, so the rows become 0, 2, 0 and the
    // right count rises from 0 to 1. Reordering or removing a step changes what the later ones
    // should expect.
    const Step steps[] = {
        {"the ant on row B: held but wrong", 1, 1, 0, 1, 0, 0},
        {"the bee on row B sends the ant back", 2, 1, 0, 2, 0, 1},
        {"the ant on row A", 1, 0, 1, 2, 0, 2},
        {"the ant picked up and dropped on nothing flies back", 1, -1, 0, 2, 0, 1},
        {"the ant again", 1, 0, 1, 2, 0, 2},
        {"the cat finishes", 3, 2, 1, 2, 3, 3},
    };
    auto& screen = Start<MatchLettersScreen>();
    for (const Step& s : steps)
    {
        SCOPED_TRACE(s.name);
        if (s.row >= 0)
            Put(screen, s.sticker, s.row);
        else
        {
            const engine::Vec3 from = screen.Sticker(s.sticker)->Position();
            // The sticker's own z is kept, so that the drag moves only across the screen.
            Drag(from, {620.0f, -350.0f, from.z});
            // It flies home at 1000 units a second.
            Run(1.2);
            const ItemAnim& anim = *screen.Sticker(s.sticker)->GetComponent<ItemAnim>();
            EXPECT_NEAR(screen.Sticker(s.sticker)->LocalPosition().x, anim.startPosition.x, 0.5f);
        }
        EXPECT_EQ(HeldId(screen, 0), s.held0);
        EXPECT_EQ(HeldId(screen, 1), s.held1);
        EXPECT_EQ(HeldId(screen, 2), s.held2);
        EXPECT_EQ(screen.SelectedAnswCount(), s.right);
        // The task ends at three right and not merely when the rows are full.
        EXPECT_EQ(IsDone(screen), s.right == 3);
        // A sticker no placeholder holds rests in the strip.
        for (int id = 1; id <= 3; ++id)
        {
            // Empty rows hold 0, which matches no id here, so only stickers lying on a row are
            // skipped.
            if (id == s.held0 || id == s.held1 || id == s.held2) continue;
            const engine::Object& sticker = *screen.Sticker(id);
            EXPECT_NEAR(sticker.LocalPosition().x, sticker.GetComponent<ItemAnim>()->startPosition.x, 0.5f)
                << "sticker " << id;
            EXPECT_NEAR(sticker.LocalPosition().y, sticker.GetComponent<ItemAnim>()->startPosition.y, 0.5f)
                << "sticker " << id;
        }
    }
}

TEST_F(TaskMatchLettersTest, APlacedStickerTakesThePlaceholdersSizeAndGetsItsOwnBackAtHome)
{
    auto& screen = Start<MatchLettersScreen>();
    engine::Object& ant = *screen.Sticker(1);
    const engine::Object& place = *screen.rows[0].placeholder;
    // Width as seen: the collider's size times the object's scale. Comparing the product lets the
    // screen resize a sticker through either factor.
    const auto width = [](const engine::Object& object)
    { return object.GetComponent<engine::BoxCollider>()->size.x * object.LocalScale().x; };
    // Measured before the drop, as the size that the sticker must have again once it is home.
    const float home = width(ant);
    Put(screen, 1, 0);
    EXPECT_NEAR(width(ant), width(place), 0.01f);
    EXPECT_NEAR(ant.Position().x, place.Position().x, 0.01f);
    EXPECT_NEAR(ant.Position().y, place.Position().y, 0.01f);
    // A smaller z is nearer to the viewer.
    EXPECT_LT(ant.Position().z, place.Position().z) << "in front of its placeholder";
    const engine::Object* blank = ant.GetComponent<StickerScript>()->blankObj.Get();
    ASSERT_NE(blank, nullptr);
    EXPECT_TRUE(blank->ActiveSelf()) << "the strip shows the word left behind";
    const engine::Vec3 from = ant.Position();
    Drag(from, {620.0f, -350.0f, from.z});
    Run(1.2);
    EXPECT_NEAR(width(ant), home, 0.01f);
    EXPECT_FALSE(blank->ActiveSelf()) << "home again";
}

TEST_F(TaskMatchLettersTest, TheLayoutFollowsTheScreenNotTheTaskAreas)
{
    auto& screen = Start<MatchLettersScreen>();
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const float N = PelluviaController::NaviBarHeight();
    const float n = 3.0f;
    // The title band takes 12% of the height, so the rows' frame starts at 0.38 H above the
    // centre.
    const float top = H / 2.0f - 0.12f * H;
    EXPECT_NEAR(screen.contentHeight, 0.12f * H, 0.01f);
    // The frame grows by 2.5% of its base height per row. With three rows it is 0.45 H * 1.075 =
    // 0.48375 H, or 348.3 units on a screen 720 high.
    const float F = 0.45f * H * (1.0f + 0.025f * n);
    EXPECT_NEAR(screen.frameHeight, F, 0.01f);
    const engine::Object* whiteFrame = screen.GetObject().FindChild("Frame");
    ASSERT_NE(whiteFrame, nullptr);
    EXPECT_NEAR(whiteFrame->LocalPosition().y, top - F / 2.0f, 0.01f);
    const float r = (F - 2.0f * p) / n;
    const float m = std::min(0.9f * r, W / 3.0f);
    // A placeholder is 0.9 of its row's height, but once that passes a third of the width the size
    // drops to the third less two paddings, not to the third itself. The size therefore jumps down
    // at the limit.
    EXPECT_NEAR(screen.placeholderSize, 0.9f * r > W / 3.0f ? W / 3.0f - 2.0f * p : m, 0.01f);
    for (std::size_t i = 0; i < screen.rows.size(); ++i)
    {
        const engine::Vec3 at = screen.rows[i].placeholder->LocalPosition();
        // The placeholder's left edge stands 30 units in from the screen's left edge.
        EXPECT_NEAR(at.x, screen.placeholderSize / 2.0f - W / 2.0f + 30.0f, 0.01f) << i;
        // Row i is centred i + 0.5 row heights below the frame's inner top.
        EXPECT_NEAR(at.y, top - p - r * (static_cast<float>(i) + 0.5f), 0.01f) << i;
    }
    const float margin = 0.02f * H;
    EXPECT_NEAR(screen.stickerMargin, margin, 0.01f);
    // Stickers are square. The first candidate is the height left under the frame less a margin
    // above and below: (0.38 - 0.48375 + 0.5) H - 0.04 H = 0.35625 H.
    float S = top - F + H / 2.0f - 2.0f * margin;
    // n stickers need n + 1 margins, counting those at both ends; if that is wider than the
    // screen, the width decides the size.
    if (S * n + margin * (n + 1.0f) > W) S = (W - margin * (n + 1.0f)) / n;
    // The same room under the frame, now also less three paddings and the navigation bar, so this
    // limit is tighter than the first candidate.
    S = std::min(S, H - 0.12f * H - F - 3.0f * p - N - 2.0f * margin);
    EXPECT_NEAR(screen.stickerHeight, S, 0.01f);
    const float strip = std::min(H - 0.12f * H - F - 3.0f * p, S + 2.5f * margin + N);
    EXPECT_NEAR(screen.stripHeight, strip, 0.01f);
    // stripY is the strip's upper edge, measured up from the bottom of the screen at -H / 2.
    EXPECT_NEAR(screen.stripY, strip - H / 2.0f, 0.01f);
    // One centred row: the middle one of three stands at x = 0.
    EXPECT_NEAR(screen.stickers[1]->LocalPosition().x, 0.0f, 0.01f);
    EXPECT_NEAR(screen.stickers[0]->LocalPosition().x, -(S + margin), 0.01f);
    // The height left in the strip above the bar is split evenly over and under the sticker, so
    // its centre is half that gap and half its own size below the strip's top.
    EXPECT_NEAR(screen.stickers[0]->LocalPosition().y, screen.stripY - (strip - N - S) / 2.0f - S / 2.0f,
                0.01f);
}

// On a landscape screen the room below the frame is taller than the strip above the navigation
// bar: the stickers shrink to stand whole above the bar, in portrait as in landscape.
TEST_F(TaskMatchLettersTest, EveryStickerStandsWholeAboveTheNavigationBar)
{
    // Six layouts in all: each of the two windows with two, three and four pairs, since width
    // limits the stickers in some and height in others.
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
        for (const int count : {2, 3, 4})
        {
            SCOPED_TRACE(std::to_string(static_cast<int>(window.x)) + "x" +
                         std::to_string(static_cast<int>(window.y)) + ", " + std::to_string(count) +
                         " pairs");
            ::test::TestScreen::UseMetrics(window);
            std::string items;
            for (int i = 1; i <= count; ++i)
                items += std::string(i > 1 ? "," : "") + R"({"id": )" + std::to_string(i) +
                         R"(, "part1": {"text": "A"}, "part2": {"text": "a", "position": )" +
                         std::to_string(i) + "}}";
            UseTask(R"({"id": 1, "type": "match", "data": {"title": "t", "items": [)" + items + "]}}");
            auto& screen = Start<MatchLettersScreen>();
            ASSERT_EQ(screen.stickers.size(), static_cast<std::size_t>(count));
            // The bar's upper edge, against which the stickers' lower edges are compared.
            const float barTop = PelluviaController::NaviBarTopYPos();
            const float W = PelluviaController::ScreenWidth;
            for (const engine::Object* sticker : screen.stickers)
            {
                const engine::Vec3 at = sticker->Position();
                const float half = screen.stickerHeight / 2.0f;
                EXPECT_GE(at.y - half, barTop + PelluviaController::padding) << "clear of the bar";
                EXPECT_LE(at.y + half, screen.stripY) << "inside the strip";
                EXPECT_LE(std::abs(at.x) + half, W / 2.0f) << "inside the screen";
            }
            // Guards the other side: shrinking the stickers until they fit must not make them
            // tiny.
            EXPECT_GE(screen.stickerHeight, 0.15f * std::min(W, PelluviaController::ScreenHeight))
                << "still large enough to take with a finger";
            driver.world.Destroy(screen.GetObject());
            driver.Step(frame);
        }
}

TEST_F(TaskMatchLettersTest, OneItemTakesMostOfTheFrameButNoMoreThanAThirdOfTheWidth)
{
    UseTask(R"({"id": 1, "type": "match", "points": 2, "data": {"title": "One",
        "items": [{"id": 7, "part1": {"text": "A"}, "part2": {"text": "ant", "position": 1}}]}})");
    auto& screen = Start<MatchLettersScreen>();
    const float W = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    // The row rule with a single row. For a frame 332 high, padding 9 and width 1280 it gives
    // 282.6, under the third of 426.7, and stands. For a frame 590 high, padding 16 and width 720
    // it gives 502.2, over 240, and the size becomes 240 - 32 = 208.
    const float m = 0.9f * (screen.frameHeight - 2.0f * p);
    EXPECT_NEAR(screen.placeholderSize, m > W / 3.0f ? W / 3.0f - 2.0f * p : m, 0.01f);
    SolveByHand(screen, 30.0);
    EXPECT_TRUE(IsDone(screen));
}

TEST_F(TaskMatchLettersTest, OnlyAPlaceholderUnderThePointerTakesTheSticker)
{
    auto& screen = Start<MatchLettersScreen>();
    const engine::Object& row = *screen.rows[0].placeholder;
    const engine::Object* label = nullptr;
    // Takes the first "Text" child and ignores later ones, which belong to the rows below.
    for (const auto& child : row.Parent()->Children())
        if (child->Name() == "Text" && !label) label = child.get();
    ASSERT_NE(label, nullptr);
    // The row's text, beside its placeholder, is no place to drop.
    const engine::Vec3 from = screen.Sticker(1)->Position();
    Drag(from, label->Position());
    Run(1.2);
    // The sticker is dropped at the height of row A but beside its placeholder, so a test by row
    // alone would wrongly accept it.
    EXPECT_EQ(HeldId(screen, 0), 0);
    EXPECT_NEAR(screen.Sticker(1)->LocalPosition().y,
                screen.Sticker(1)->GetComponent<ItemAnim>()->startPosition.y, 0.5f);
    // Near the placeholder's edge, still on it.
    const float half = screen.placeholderSize / 2.0f;
    // Two units inside the upper right corner, which checks both axes of the placeholder's area at
    // once.
    Drag(screen.Sticker(1)->Position(), row.Position() + engine::Vec3{half - 2.0f, half - 2.0f, 0.0f});
    Run(0.4);
    EXPECT_EQ(HeldId(screen, 0), 1);
}

TEST_F(TaskMatchLettersTest, ALiftDuringAPauseLetsTheStickerGo)
{
    auto& screen = Start<MatchLettersScreen>();
    // Sticker 1 is only an example here; the pause steps and their checks are in the called
    // helper, as in the next test.
    ExpectALiftDuringAPauseLetsGo(screen, *screen.Sticker(1));
}

TEST_F(TaskMatchLettersTest, ThePauseIsTheFrameworks)
{
    auto& screen = Start<MatchLettersScreen>();
    ExpectFrameworkPause(screen);
}

TEST_F(TaskMatchLettersTest, ThePairsPlacedAreStoredAndComeBack)
{
    {
        auto& screen = Start<MatchLettersScreen>();
        // The bee goes on row A, which is wrong, and the cat on row C, which is right, so the test
        // covers a wrong pair coming back as well as a right one.
        Put(screen, 2, 0);
        Put(screen, 3, 2);
        // Leaving the screen comes before the stored result is read, and the second screen is
        // started from that result.
        Leave(screen);
    }
    const auto* stored = Stored<TaskMatchResult>();
    ASSERT_NE(stored, nullptr);
    // Only the two rows that hold a sticker are stored; row B, left empty, adds no match.
    ASSERT_EQ(stored->matches.size(), 2u);
    // Looks up the id of the second part placed on a first part: A, id 1, got the bee, id 2.
    EXPECT_EQ(stored->CheckForPart1(1), 2);
    EXPECT_EQ(stored->CheckForPart1(3), 3);
    auto& again = Start<MatchLettersScreen>();
    EXPECT_EQ(HeldId(again, 0), 2);
    EXPECT_EQ(HeldId(again, 2), 3);
    // Two stickers return to their rows but only the cat counts, so the count is worked out from
    // the pairs and not from how many are placed.
    EXPECT_EQ(again.SelectedAnswCount(), 1);
}

TEST_F(TaskMatchLettersTest, TheHandSolvesTheTaskInAnAutomaticTest)
{
    auto& screen = Start<MatchLettersScreen>();
    // Here the hand makes the moves in place of the test's own drags, and it must be able to
    // finish the default three-pair task.
    SolveByHand(screen, 30.0);
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test
