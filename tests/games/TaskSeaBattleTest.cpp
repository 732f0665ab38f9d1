#include "games/TaskSeaBattleScript.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/TaskMemorizeKeyVerseResult.h"
#include "tests/support/app/TestScreen.h"
#include "tests/support/LogCapture.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia::test
{
namespace
{

// "[J]onah prayed to God." as a sea battle; shots are fired by the screen's own aim and fire
// operations, the letter chosen on its letter wheel.
class TaskSeaBattleTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "memorize_key_verse", "data": {
            "title": "Find the letters", "view": "sea_battle", "verse": "[J]onah prayed to God.",
            "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 50},
                      {"name": "work2", "height": 28}]}})"));
    }

    TaskSeaBattleScript& Open()
    {
        TaskSeaBattleScript& screen = Start<TaskSeaBattleScript>();
        EXPECT_TRUE(screen.IsTaskSet());
        return screen;
    }

    // Aims at `tile`, turns the letter wheel to `letter` and fires; waits for the shell to land.
    static void Shoot(TaskSeaBattleScript& screen, int tile, char16_t letter)
    {
        screen.AimAt(tile);
        screen.LetterWheel()->SetPoint(std::u16string(1, letter));
        screen.Fire();
    }

    void ShootAndLand(TaskSeaBattleScript& screen, int tile, char16_t letter)
    {
        Shoot(screen, tile, letter);
        Run(2.0);
    }

    // The hidden tiles in grid order.
    static std::vector<int> Hidden(const TaskSeaBattleScript& screen)
    {
        std::vector<int> hidden;
        for (int i = 0; i < static_cast<int>(screen.Board()->Tiles().size()); ++i)
            if (screen.Board()->IsHidden(i)) hidden.push_back(i);
        return hidden;
    }

    static char16_t LetterOf(const TaskSeaBattleScript& screen, int tile)
    {
        return screen.Board()->Tiles()[static_cast<std::size_t>(tile)].letter;
    }
};

TEST_F(TaskSeaBattleTest, TheScreenShowsTheVerseGridAndItsWheels)
{
    TaskSeaBattleScript& screen = Open();
    const SeaBattleBoard& board = *screen.Board();
    EXPECT_EQ(screen.LettersGrid().size(), board.Tiles().size());
    EXPECT_GE(board.ColumnCount(), 6) << "the longest word fits a row";
    // J stands shown from the start; the other 15 letters are hidden and listed as hints.
    EXPECT_EQ(board.HiddenCount(), 15);
    EXPECT_EQ(screen.HintEntries().size(), 15u);
    // The letter wheel starts on the first hint's letter; the aim on the first hidden tile.
    EXPECT_EQ(screen.LetterWheel()->strSelected(), screen.HintWheel()->strSelected().substr(0, 1));
    EXPECT_EQ(screen.AimedTile(), Hidden(screen).front());
    // The countdown waits above the screen.
    ASSERT_NE(screen.Countdown(), nullptr);
    EXPECT_FALSE(screen.Countdown()->IsTimerRun());
    EXPECT_GT(screen.Countdown()->GetObject().Position().y, 360.0f);
}

// The row and column numbers stand on their dark rim at a width a reader sees them by on the
// pale tiles: at least 2 units and a twelfth of the number's drawn size.
TEST_F(TaskSeaBattleTest, TheGridNumbersStandOnAReadableRim)
{
    TaskSeaBattleScript& screen = Open();
    const SeaBattleBoard& board = *screen.Board();
    const std::vector<std::size_t> numbers{0, screen.LettersGrid().size() - 1}; // row 1, the last column
    for (const std::size_t index : numbers)
    {
        SCOPED_TRACE(index);
        ASSERT_FALSE(board.Tiles()[index].isLetterTile);
        const engine::Object* mesh = screen.LettersGrid()[index]->FindDeep("letterMesh");
        ASSERT_NE(mesh, nullptr);
        const auto* text = mesh->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        ASSERT_TRUE(text->settings.outline.enabled);
        const float scale = mesh->LossyScale().x;
        const float rim = text->settings.outline.distance.x * scale;
        EXPECT_GE(rim, 2.0f);
        EXPECT_GE(rim, text->settings.fontSize * scale / 12.0f);
    }
}

// The row and column numbers read at a label's size (28 units, 14 pixels on a phone's 360-pixel
// side), and a punctuation mark the verse shows on its tile is larger still and nearly black,
// where a light full stop was a speck on the pale tile.
TEST_F(TaskSeaBattleTest, TheGridNumbersAndMarksReadOnAPhone)
{
    TaskSeaBattleScript& screen = Open();
    int numbers = 0;
    int marks = 0;
    for (engine::Object* tile : screen.LettersGrid())
    {
        const ItemAnim* anim = tile->GetComponent<ItemAnim>();
        const engine::Object* mesh = tile->FindDeep("letterMesh");
        ASSERT_TRUE(anim && mesh);
        const auto* text = mesh->GetComponent<engine::Text>();
        ASSERT_NE(text, nullptr);
        const bool number = anim->selItem() == -1 && !anim->isPunctuation && !text->GetText().empty();
        if (!number && !anim->isPunctuation) continue;
        SCOPED_TRACE(engine::Utf::ToUtf8(text->GetText()));
        const float drawn = text->settings.fontSize * mesh->LossyScale().x;
        EXPECT_GE(drawn, number ? 28.0f : 40.0f);
        if (anim->isPunctuation)
        {
            EXPECT_LE(text->settings.color.r + text->settings.color.g + text->settings.color.b, 0.3f);
            EXPECT_GE(text->settings.color.a, 0.85f);
        }
        ++(number ? numbers : marks);
    }
    EXPECT_GT(numbers, 0);
    EXPECT_GT(marks, 0) << "the verse's punctuation";
}

// On a wide and on a tall window the grid's tiles keep a padding from the window's sides (on a
// tall one a long word's row sets their size by the width).
TEST_F(TaskSeaBattleTest, TheGridKeepsClearOfTheWindowSides)
{
    struct Case
    {
        float width;
        float height;
    };
    for (const Case c : {Case{1280.0f, 720.0f}, Case{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        ::test::TestScreen::UseMetrics({c.width, c.height});
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "memorize_key_verse", "data": {
            "title": "Find the letters", "view": "sea_battle", "verse": "[R]ejoicing always.",
            "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 42},
                      {"name": "work2", "height": 34}]}})"));
        TaskSeaBattleScript& screen = Open();
        ASSERT_FALSE(screen.LettersGrid().empty());
        const float p = PelluviaController::padding;
        for (const engine::Object* tile : screen.LettersGrid())
        {
            const auto* box = tile->GetComponent<engine::BoxCollider>();
            ASSERT_NE(box, nullptr);
            const float half = box->size.x * tile->LossyScale().x / 2.0f;
            EXPECT_LE(std::abs(tile->Position().x) + half, c.width / 2.0f - p + 0.5f) << tile->Name();
        }
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// The fire button says what it does: a white target (ring and cross) stands on its face, inside
// it and in front of it.
TEST_F(TaskSeaBattleTest, TheFireButtonCarriesAWhiteTargetOnItsFace)
{
    TaskSeaBattleScript& screen = Open();
    const engine::Object* fire = screen.FireButtonObject();
    ASSERT_NE(fire, nullptr);
    const auto* box = fire->GetComponentInChildren<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    const float half = box->size.x * fire->LossyScale().x / 2.0f;
    const engine::Object* icon = fire->FindDeep("fireIcon");
    ASSERT_NE(icon, nullptr) << "a plain key without a sign";
    for (const char* part : {"ring", "crossH", "crossV"})
    {
        SCOPED_TRACE(part);
        const engine::Object* shape = icon->FindDeep(part);
        ASSERT_NE(shape, nullptr);
        const auto* sprite = shape->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->Color(), (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
        const float reach = std::max(sprite->Size().x, sprite->Size().y) * shape->LossyScale().x / 2.0f;
        EXPECT_GT(reach, 0.2f * half) << "big enough to see";
        EXPECT_LT(std::abs(shape->Position().x - fire->Position().x) + reach, half + 0.5f) << "on the face";
        EXPECT_LT(shape->Position().z, fire->Position().z) << "in front of the face";
    }
}

// The footer's wheels and fire button stand in the part of the "work2" area above the navigation
// bar, whatever valid split of the screen the lesson asks for, shrunk only as far as needed.
TEST_F(TaskSeaBattleTest, TheFooterStandsInItsAreaAboveTheBar)
{
    struct Case
    {
        const char* name;
        int bubble;
        int work;
        int work2;
    };
    const Case cases[] = {{"a footer area ending above the bar", 12, 50, 28},
                          {"a footer area reaching under the bar", 16, 54, 30}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "memorize_key_verse", "data": {
            "title": "Find the letters", "view": "sea_battle", "verse": "[J]onah prayed to God.",
            "areas": [{"name": "bubble", "height": )" +
                                        std::to_string(c.bubble) + R"(}, {"name": "work", "height": )" +
                                        std::to_string(c.work) + R"(}, {"name": "work2", "height": )" +
                                        std::to_string(c.work2) + "}]}}"));
        TaskSeaBattleScript& screen = Open();
        const engine::Object* fire = screen.FireButtonObject();
        ASSERT_NE(fire, nullptr);
        const engine::Object* footer = fire->Parent();
        const engine::Object* area = footer->Parent();
        const float fit = footer->LossyScale().y;
        const float areaTop = area->Position().y + area->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
        const float barTop = PelluviaController::NaviBarTopYPos();
        EXPECT_GE(fire->Position().y - 60.0f * fit, barTop - 0.5f) << "the fire button above the bar";
        EXPECT_LE(footer->Position().y + 110.0f * fit, areaTop + 0.5f) << "the hint wheel inside the area";
        const float room =
            areaTop - std::max(barTop, areaTop - area->GetComponent<engine::BoxCollider>()->size.y);
        EXPECT_NEAR(fit, std::min(1.0f, room / 260.0f), 1e-3f) << "no smaller than needed";
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

// Each coordinate drum wears a deep shade of its numbers' hue on the grid: the row drum red
// like the row numbers, the column drum blue like the column numbers.
TEST_F(TaskSeaBattleTest, EachCoordinateDrumWearsItsNumbersHue)
{
    TaskSeaBattleScript& screen = Open();
    const auto drum = [](const WheelAiming* wheel)
    {
        const engine::Object* mesh = wheel->GetObject().FindDeep("WheelMesh");
        const auto* renderer = mesh ? mesh->GetComponent<engine::MeshRenderer>() : nullptr;
        return renderer && renderer->material ? renderer->material->color : engine::Color(0.0f);
    };
    ASSERT_TRUE(screen.RowWheel() && screen.ColumnWheel());
    const engine::Color rows = drum(screen.RowWheel());
    const engine::Color columns = drum(screen.ColumnWheel());
    EXPECT_GT(rows.r, 1.5f * rows.b) << "the row drum is red";
    EXPECT_GT(columns.b, 1.5f * columns.r) << "the column drum is blue";
    for (const engine::Color& c : {rows, columns})
        EXPECT_GE(ColorUtils::ContrastRatio(c, engine::Color{1.0f, 1.0f, 1.0f, 1.0f}), 10.0f) << "deep";
}

// A hint ("W(2,2)") is what the child reads to aim: its letters read at a heading's size, a
// good deal larger than the 35 units that drew them at 17 pixels on a phone, and stand inside
// their drum.
TEST_F(TaskSeaBattleTest, TheHintsReadAtAHeadingsSizeInsideTheirDrum)
{
    TaskSeaBattleScript& screen = Open();
    const WheelAiming* wheel = screen.HintWheel();
    ASSERT_NE(wheel, nullptr);
    const float fit = screen.FireButtonObject()->Parent()->LossyScale().y;
    ASSERT_FALSE(wheel->Points().empty());
    for (engine::Object* point : wheel->Points())
    {
        const engine::Object* label = point->FindChild("Text");
        ASSERT_NE(label, nullptr);
        const auto* letters = label->GetComponent<engine::Text>();
        ASSERT_NE(letters, nullptr);
        EXPECT_GE(letters->settings.fontSize * label->LossyScale().y / fit, 44.0f);
        IPelText* text = label->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        EXPECT_LE(text->PreferredHeight() * label->LossyScale().y / label->LocalScale().y / fit,
                  TaskSeaBattleScript::hintDrumHeight + 2.0f);
    }
}

// A tall window leaves room round the footer: its wheels and fire button grow into it, their
// plate clear of the window's sides, the button above the bar and the hint wheel in its area.
TEST_F(TaskSeaBattleTest, OnATallWindowTheFooterGrowsIntoItsRoom)
{
    PelluviaController::ScreenWidth = 720.0f;
    PelluviaController::ScreenHeight = 1280.0f;
    PelluviaController::padding = 16.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "memorize_key_verse", "data": {
        "title": "Find the letters", "view": "sea_battle", "verse": "[J]onah prayed to God.",
        "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 42},
                  {"name": "work2", "height": 34}]}})"));
    TaskSeaBattleScript& screen = Open();
    const engine::Object* fire = screen.FireButtonObject();
    ASSERT_NE(fire, nullptr);
    const engine::Object* footer = fire->Parent();
    const float fit = footer->LossyScale().x;
    EXPECT_GT(fit, 1.05f) << "the controls keep their landscape size amid empty sky";
    EXPECT_LE(fit, TaskSeaBattleScript::footerMaxFit + 1e-3f);
    const engine::Object* plate = footer->FindDeep("footerPlate");
    ASSERT_NE(plate, nullptr);
    const float half = plate->GetComponent<PelSprite>()->Size().x * plate->LossyScale().x / 2.0f;
    EXPECT_LE(std::abs(plate->Position().x) + half, 360.0f - PelluviaController::padding + 0.5f);
    EXPECT_GE(fire->Position().y - 60.0f * fit, PelluviaController::NaviBarTopYPos() - 0.5f);
    const engine::Object* area = footer->Parent();
    const float areaTop = area->Position().y + area->GetComponent<engine::BoxCollider>()->size.y / 2.0f;
    EXPECT_LE(footer->Position().y + 110.0f * fit, areaTop + 0.5f);
}

// The wheels' frames are in the screen's paper colour, their corners hiding the drums' square
// ends: they stand on one plate of that colour, so no loose pale rectangle shows on the lesson's
// picture around a drum.
TEST_F(TaskSeaBattleTest, TheWheelFramesStandOnAPlateOfTheirColour)
{
    TaskSeaBattleScript& screen = Open();
    const engine::Object* footer = screen.FireButtonObject()->Parent();
    const engine::Object* plate = footer->FindDeep("footerPlate");
    ASSERT_NE(plate, nullptr) << "the frames stand loose on the picture";
    const auto* plateSprite = plate->GetComponent<PelSprite>();
    ASSERT_NE(plateSprite, nullptr);
    const float scale = plate->LossyScale().x;
    const engine::Vec2 half = plateSprite->Size() * scale / 2.0f;
    const engine::Vec3 at = plate->Position();
    for (WheelAiming* wheel :
         {screen.LetterWheel(), screen.RowWheel(), screen.ColumnWheel(), screen.HintWheel()})
    {
        SCOPED_TRACE(wheel->GetObject().Name());
        const engine::Object* wheelFrame = wheel->GetObject().FindDeep("wheelFrame");
        ASSERT_NE(wheelFrame, nullptr);
        const auto* sprite = wheelFrame->GetComponent<PelSprite>();
        EXPECT_EQ(sprite->Color(), plateSprite->Color());
        // The frame's extent on the screen, turned with the row wheel's tilt.
        engine::Vec2 size = sprite->Size() * wheelFrame->LossyScale().x / 2.0f;
        if (wheel == screen.RowWheel()) size = {size.y, size.x};
        const engine::Vec3 centre = wheelFrame->Position();
        EXPECT_GE(centre.x - size.x, at.x - half.x - 0.5f);
        EXPECT_LE(centre.x + size.x, at.x + half.x + 0.5f);
        EXPECT_GE(centre.y - size.y, at.y - half.y - 0.5f);
        EXPECT_LE(centre.y + size.y, at.y + half.y + 0.5f);
        EXPECT_LT(centre.z, at.z) << "the frame in front of the plate";
    }
    const engine::Object* fire = screen.FireButtonObject();
    EXPECT_GE(fire->Position().y - 60.0f * fire->LossyScale().y, at.y - half.y - 0.5f);
    EXPECT_LT(fire->Position().z, at.z);
}

// A sea battle that names no areas (or only its title) takes the free height: its footer keeps
// the wheels' full size above the bar and the sea grows past the framework's 30 % work area.
TEST_F(TaskSeaBattleTest, ATaskWithoutAreasSpreadsOverTheFreeHeight)
{
    const char* const cases[] = {R"("areas": [])", R"("areas": [{"name": "bubble", "height": 12}])"};
    for (const char* areas : cases)
    {
        SCOPED_TRACE(areas);
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(R"({"id": 1, "type": "memorize_key_verse", "data": {
            "title": "Sea battle", "view": "sea_battle", "verse": "Love [is] kind.", )") +
                                        areas + "}}"));
        TaskSeaBattleScript& screen = Open();
        ASSERT_FALSE(screen.LettersGrid().empty());
        const engine::Object* fire = screen.FireButtonObject();
        ASSERT_NE(fire, nullptr);
        const engine::Object* footer = fire->Parent();
        EXPECT_NEAR(footer->LossyScale().y, 1.0f, 1e-3f) << "the footer shrunk";
        EXPECT_GE(fire->Position().y - 60.0f, PelluviaController::NaviBarTopYPos() - 0.5f);
        const engine::Object* sea = screen.LettersGrid().front()->Parent();
        const float seaHeight = sea->GetComponent<engine::BoxCollider>()->size.y;
        EXPECT_GT(seaHeight, 0.33f * PelluviaController::ScreenHeight);
        driver.world.Destroy(screen.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskSeaBattleTest, AimingTurnsTheRowAndColumnWheels)
{
    TaskSeaBattleScript& screen = Open();
    const SeaBattleBoard& board = *screen.Board();
    const int tile = board.Index(board.LetterRows(), 2);
    screen.AimAt(tile);
    Run(1.0);
    EXPECT_EQ(screen.AimedTile(), tile);
    EXPECT_EQ(screen.RowWheel()->strSelected(), engine::Utf::ToUtf16(std::to_string(board.LetterRows())));
    EXPECT_EQ(screen.ColumnWheel()->strSelected(), u"2");
    const engine::Vec3 aim = screen.AimObject()->Position();
    const engine::Vec3 at = screen.LettersGrid()[static_cast<std::size_t>(tile)]->Position();
    EXPECT_NEAR(aim.x, at.x, 1.0f);
    EXPECT_NEAR(aim.y, at.y, 1.0f);
}

TEST_F(TaskSeaBattleTest, TheRightLetterOnTheRightTileIsAHit)
{
    engine::LogCapture logged;
    TaskSeaBattleScript& screen = Open();
    EXPECT_FALSE(logged.Mentions("cannot be cloned")) << "every tile copies its template whole";
    const int tile = Hidden(screen).front();
    ShootAndLand(screen, tile, LetterOf(screen, tile));
    EXPECT_FALSE(screen.Board()->IsHidden(tile));
    // The shown tile's letter face turns white.
    engine::Object* face = screen.LettersGrid()[static_cast<std::size_t>(tile)]->FindDeep("bgLetter");
    ASSERT_NE(face, nullptr);
    ASSERT_NE(face->GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(face->GetComponent<engine::SpriteRenderer>()->color, (engine::Color{1.0f, 1.0f, 1.0f, 1.0f}));
    EXPECT_EQ(screen.TaskAdditionalScore(), 5);
    EXPECT_EQ(screen.Board()->HiddenCount(), 14);
    EXPECT_EQ(screen.SelectedAnswCount(), task->AnswerStarsCount() - 14);
    EXPECT_NE(screen.AimedTile(), tile) << "the aim moved on";
    ASSERT_TRUE(screen.Countdown()->IsTimerRun()) << "the first hit starts the countdown";
    EXPECT_LT(screen.Countdown()->GetObject().Position().y, 360.0f) << "and brings it down";
}

// Halfway through its turn a hit tile reads as one turning box: the sea face's lower edge meets
// the letter face's upper edge, with no strip of the sea between them.
TEST_F(TaskSeaBattleTest, AHitTileTurnsAsOneBox)
{
    TaskSeaBattleScript& screen = Open();
    const int tile = Hidden(screen).front();
    Shoot(screen, tile, LetterOf(screen, tile));
    engine::Object* turned = screen.LettersGrid()[static_cast<std::size_t>(tile)];
    // The lowest and the highest y of a panel's top and bottom edges, in the scene.
    const auto extent = [](const engine::Object* panel)
    {
        const float half = 0.5f * panel->GetComponent<engine::SpriteRenderer>()->size.y;
        const float a = panel->TransformPoint({0.0f, half, 0.0f}).y;
        const float b = panel->TransformPoint({0.0f, -half, 0.0f}).y;
        return std::pair{std::min(a, b), std::max(a, b)};
    };
    const engine::Object* sea = turned->FindDeep("sea");
    const engine::Object* letter = turned->FindDeep("bgLetter");
    ASSERT_TRUE(sea && letter);
    bool seenMidTurn = false;
    for (int step = 0; step < 240; ++step)
    {
        const float angle = turned->LocalEulerAngles().x;
        if (angle > 20.0f && angle < 70.0f)
        {
            seenMidTurn = true;
            const float overlap = extent(letter).second - extent(sea).first;
            EXPECT_GE(overlap, 0.0f) << "a strip of sea between the faces at " << angle << " degrees";
            EXPECT_LE(overlap, 15.0f) << "at " << angle << " degrees";
        }
        Run(1.0 / 60.0);
    }
    EXPECT_TRUE(seenMidTurn);
}

TEST_F(TaskSeaBattleTest, AWrongLetterOrAShownTileIsAMiss)
{
    TaskSeaBattleScript& screen = Open();
    const int tile = Hidden(screen).front();
    const char16_t wrong = LetterOf(screen, tile) == u'A' ? u'D' : u'A';
    ShootAndLand(screen, tile, wrong);
    EXPECT_TRUE(screen.Board()->IsHidden(tile));
    ShootAndLand(screen, 1, u'J');
    EXPECT_EQ(screen.Board()->HiddenCount(), 15);
    EXPECT_EQ(screen.TaskAdditionalScore(), 0);
    EXPECT_FALSE(screen.Countdown()->IsTimerRun());
}

TEST_F(TaskSeaBattleTest, AShotWhileTheLastStartsIsDropped)
{
    TaskSeaBattleScript& screen = Open();
    const std::vector<int> hidden = Hidden(screen);
    Shoot(screen, hidden[0], LetterOf(screen, hidden[0]));
    Shoot(screen, hidden[1], LetterOf(screen, hidden[1]));
    Run(2.0);
    EXPECT_FALSE(screen.Board()->IsHidden(hidden[0]));
    EXPECT_TRUE(screen.Board()->IsHidden(hidden[1]));
}

TEST_F(TaskSeaBattleTest, TheOpponentFiresOnlyAfterTheFirstHitAndThenEvery21Seconds)
{
    TaskSeaBattleScript& screen = Open();
    Run(40.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 15) << "no countdown, no opponent";
    const int tile = Hidden(screen).front();
    ShootAndLand(screen, tile, LetterOf(screen, tile));
    ASSERT_EQ(screen.Board()->HiddenCount(), 14);
    Run(15.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 14);
    Run(8.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 13) << "the opponent showed one letter";
    EXPECT_EQ(screen.TaskAdditionalScore(), 5) << "without reward";
    Run(22.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 12);
}

TEST_F(TaskSeaBattleTest, TheOpponentsShotCountsTowardsTheStarsAndCanFinishTheTask)
{
    TaskSeaBattleScript& screen = Open();
    std::vector<int> hidden = Hidden(screen);
    hidden.pop_back();
    for (int tile : hidden)
        ShootAndLand(screen, tile, LetterOf(screen, tile));
    ASSERT_EQ(screen.Board()->HiddenCount(), 1);
    ASSERT_FALSE(IsDone(screen));
    const int diamonds = screen.TaskAdditionalScore();
    screen.BotFire();
    Run(3.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 0);
    EXPECT_EQ(screen.SelectedAnswCount(), task->AnswerStarsCount()) << "the opponent's letter counts too";
    EXPECT_TRUE(IsDone(screen)) << "the opponent showed the last letter";
    EXPECT_EQ(screen.TaskAdditionalScore(), diamonds) << "without reward";
}

TEST_F(TaskSeaBattleTest, PausingStopsTheCountdownAndTheOpponent)
{
    TaskSeaBattleScript& screen = Open();
    const int tile = Hidden(screen).front();
    ShootAndLand(screen, tile, LetterOf(screen, tile));
    screen.SetPause(true);
    Run(30.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 14);
    screen.SetPause(false);
    Run(25.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 13);
}

TEST_F(TaskSeaBattleTest, AResultSavedAndReopenedShowsTheSameLettersAndHint)
{
    std::vector<int> shown;
    std::u16string hint;
    std::u16string text;
    {
        TaskSeaBattleScript& screen = Open();
        for (int k = 0; k < 3; ++k)
        {
            const int tile = screen.AimedTile();
            ShootAndLand(screen, tile, LetterOf(screen, tile));
            shown.push_back(tile);
        }
        hint = screen.HintWheel()->strSelected();
        text = screen.Board()->ResultText();
        Leave(screen);
    }
    auto* stored = Stored<TaskMemorizeKeyVerseResult>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text, text);
    EXPECT_EQ(stored->selected, hint);
    EXPECT_EQ(std::count(text.begin(), text.end(), u'_'), static_cast<long>(text.size()) - 4)
        << "J and the three hits";

    TaskSeaBattleScript& reopened = Open();
    for (int tile : shown)
        EXPECT_FALSE(reopened.Board()->IsHidden(tile)) << tile;
    EXPECT_EQ(reopened.Board()->HiddenCount(), 12);
    EXPECT_EQ(reopened.HintWheel()->strSelected(), hint);
    EXPECT_EQ(reopened.LetterWheel()->strSelected(), hint.substr(0, 1));
}

TEST_F(TaskSeaBattleTest, TheLastLetterFinishesTheTaskAndADoneTaskIgnoresShots)
{
    {
        TaskSeaBattleScript& screen = Open();
        for (int tile : Hidden(screen))
            ShootAndLand(screen, tile, LetterOf(screen, tile));
        EXPECT_EQ(screen.Board()->HiddenCount(), 0);
        EXPECT_TRUE(IsDone(screen));
        EXPECT_EQ(screen.TaskAdditionalScore(), 5 * 15);
        Run(3.0);
        EXPECT_FALSE(screen.AimObject()->ActiveSelf()) << "the aim leaves with the faded labels";
        Leave(screen);
    }
    auto* stored = Stored<TaskMemorizeKeyVerseResult>();
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->text.find(u'J'), 0u);

    TaskSeaBattleScript& reopened = Open();
    EXPECT_EQ(reopened.Board()->HiddenCount(), 0);
    EXPECT_TRUE(IsDone(reopened));
    const int diamonds = reopened.TaskAdditionalScore();
    reopened.Fire();
    Run(2.0);
    EXPECT_FALSE(reopened.IsShotRunning());
    EXPECT_EQ(reopened.TaskAdditionalScore(), diamonds);
}

// A verse whose every letter stands in brackets hides none: the task is done as it opens, the
// forward way open, rather than a sea with nothing to find.
TEST_F(TaskSeaBattleTest, AVerseWithNothingHiddenIsDoneAtOnce)
{
    ASSERT_NO_FATAL_FAILURE(UseTask(R"({"id": 1, "type": "memorize_key_verse", "data": {
        "title": "Find the letters", "view": "sea_battle", "verse": "[Amen].",
        "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 50},
                  {"name": "work2", "height": 28}]}})"));
    TaskSeaBattleScript& screen = Open();
    Run(1.0);
    EXPECT_EQ(screen.Board()->HiddenCount(), 0);
    EXPECT_TRUE(IsDone(screen));
    EXPECT_EQ(screen.TaskAdditionalScore(), 0) << "nothing was found, so nothing is earned";
}

TEST_F(TaskSeaBattleTest, AStoredTextShorterThanTheGridRestoresWhatItCovers)
{
    auto stored = std::make_unique<TaskMemorizeKeyVerseResult>(task->taskId);
    stored->text = u"JO";
    Store(std::move(stored));
    TaskSeaBattleScript& screen = Open();
    EXPECT_EQ(screen.Board()->HiddenCount(), 14);
    EXPECT_FALSE(screen.Board()->IsHidden(2)) << "the O";
    EXPECT_GT(task->AnswerStarsCount(), 14);
    EXPECT_EQ(screen.SelectedAnswCount(), task->AnswerStarsCount() - 14) << "the restored letter counts";
}

// Verses as other lessons write them, played the way the hand shows: the hint wheel's entry
// names the tile and its letter, the letter wheel follows the hint, and taps on the tile and
// the fire button shoot.
class TaskSeaBattleVersesTest : public LettersTest, public ::testing::WithParamInterface<const char*>
{
};

TEST_P(TaskSeaBattleVersesTest, FollowingTheHintsFinishesTheTask)
{
    engine::Json taskJson = engine::Json::parse(R"({"id": 1, "type": "memorize_key_verse", "data": {
        "title": "Find the letters", "view": "sea_battle"}})");
    taskJson["data"]["verse"] = GetParam();
    ASSERT_NO_FATAL_FAILURE(UseTask(taskJson.dump()));
    TaskSeaBattleScript& screen = Start<TaskSeaBattleScript>();
    ASSERT_TRUE(screen.IsTaskSet());
    Run(0.5);
    const int hidden = screen.Board()->HiddenCount();
    ASSERT_GT(hidden, 0);
    for (int shot = 0; shot < hidden + 5 && screen.Board()->HiddenCount() > 0; ++shot)
    {
        const std::u16string entry = screen.HintWheel()->strSelected();
        const auto [column, row] = SeaBattleBoard::ParseEntry(entry);
        ASSERT_GT(column, 0) << engine::Utf::ToUtf8(entry);
        ASSERT_GT(row, 0) << engine::Utf::ToUtf8(entry);
        const int tile = screen.Board()->Index(row, column);
        ASSERT_TRUE(screen.Board()->IsHidden(tile)) << engine::Utf::ToUtf8(entry);
        Run(0.5);
        EXPECT_EQ(screen.LetterWheel()->strSelected(), entry.substr(0, 1))
            << "the letter wheel follows the hint";
        // Taps as the hand gives them: on the tile, then on the fire button.
        Tap(screen.LettersGrid()[static_cast<std::size_t>(tile)]->Position());
        Run(1.0);
        ASSERT_EQ(screen.AimedTile(), tile) << "a tap on the tile aims at it: " << engine::Utf::ToUtf8(entry);
        Tap(screen.FireButtonObject()->Position());
        Run(2.0);
    }
    EXPECT_EQ(screen.Board()->HiddenCount(), 0);
    EXPECT_TRUE(IsDone(screen));
}

INSTANTIATE_TEST_SUITE_P(
    Verses, TaskSeaBattleVersesTest,
    ::testing::Values(
        "God is love.", "Jesus wept.", "For God so loved the world that he gave his one and only Son.",
        "The Lord is my shepherd, I lack nothing. (Psalm 23:1)",
        "\u201CLet the little children come to me.\u201D",
        "\u0411\u043E\u0433 \u0435\u0441\u0442\u044C \u043B\u044E\u0431\u043E\u0432\u044C.",
        "\u0627\u0644\u0644\u0647 \u0645\u062D\u0628\u0629 (\u064A\u0648\u062D\u0646\u0627 4: 8)"),
    [](const auto& p) { return std::to_string(p.index); });

// Whether column 1 of every row, letters and numbers, stands rightmost (else leftmost), with
// the row numbers on the left and each column's number under it.
void ExpectColumnsRunFrom(const TaskSeaBattleScript& screen, bool right)
{
    const SeaBattleBoard& board = *screen.Board();
    const int columns = board.ColumnCount();
    const int rows = static_cast<int>(board.Tiles().size()) / (columns + 1);
    ASSERT_GE(rows, 2);
    const auto x = [&](int row, int column)
    { return screen.LettersGrid()[static_cast<std::size_t>(board.Index(row, column))]->Position().x; };
    for (int row = 1; row <= rows; ++row)
    {
        for (int column = 1; column < columns; ++column)
            EXPECT_EQ(x(row, column) > x(row, column + 1), right) << row << "," << column;
        EXPECT_LT(x(row, 0), std::min(x(row, 1), x(row, columns))) << "the row number leads on the left";
        EXPECT_FLOAT_EQ(x(row, 1), x(rows, 1)) << "a column's number stands under it";
    }
}

// An Arabic verse runs from the right in each row, as its reader reads: column 1, its letters
// and its number, stands rightmost, while the row numbers keep their place on the left; a verse
// read left to right keeps column 1 beside them.
TEST_F(TaskSeaBattleTest, ARightToLeftVerseRunsFromTheRightOfItsRows)
{
    engine::Json taskJson = engine::Json::parse(R"({"id": 1, "type": "memorize_key_verse", "data": {
        "title": "Find the letters", "view": "sea_battle"}})");
    taskJson["data"]["verse"] = "\u0627\u0644\u0644\u0647 \u0645\u062D\u0628\u0629 (\u064A\u0648)";
    ASSERT_NO_FATAL_FAILURE(UseTask(taskJson.dump()));
    TaskSeaBattleScript& screen = Open();
    ExpectColumnsRunFrom(screen, true);
    // Each bracket faces the name it holds: drawn as the other one.
    std::u16string brackets;
    for (std::size_t i = 0; i < screen.LettersGrid().size(); ++i)
    {
        const char16_t letter = screen.Board()->Tiles()[i].letter;
        const auto* mesh = screen.LettersGrid()[i]->FindDeep("letterMesh");
        const auto* text = mesh ? mesh->GetComponent<IPelText>() : nullptr;
        if ((letter == u'(' || letter == u')') && text) brackets += text->Text();
    }
    EXPECT_EQ(brackets, u")(");
}

TEST_F(TaskSeaBattleTest, ALeftToRightVerseRunsFromTheLeftOfItsRows)
{
    ExpectColumnsRunFrom(Open(), false);
}

// The hint strip shows the front hint and one on either side, also when the hints name
// two-digit columns (a Russian verse in thirteen columns, whose "А(12,1)" was wider than the
// place beside the front one and was left out): they take a size that fits there, still large.
TEST_F(TaskSeaBattleTest, TheHintStripShowsThreeHintsAlsoOfTwoDigitColumns)
{
    for (const char* verse : {"[J]onah prayed to God.", "[Б]ольшая рыба проглотила Иону."})
    {
        SCOPED_TRACE(verse);
        ASSERT_NO_FATAL_FAILURE(UseTask(std::string(R"({"id": 1, "type": "memorize_key_verse", "data": {
            "title": "Find the letters", "view": "sea_battle", "verse": ")") +
                                        verse + R"(",
            "areas": [{"name": "bubble", "height": 12}, {"name": "work", "height": 42},
                      {"name": "work2", "height": 34}]}})"));
        TaskSeaBattleScript& screen = Open();
        ASSERT_GT(screen.HintEntries().size(), 3u);
        int shown = 0;
        for (engine::Object* point : screen.HintWheel()->Points())
        {
            const engine::Object* label = point->FindChild("Text");
            ASSERT_NE(label, nullptr);
            IPelText* text = label->GetComponent<IPelText>();
            ASSERT_NE(text, nullptr);
            if (text->Visible()) ++shown;
            EXPECT_GE(text->GetFontSize(), TaskSeaBattleScript::hintFontMin) << "a hint still reads large";
        }
        EXPECT_EQ(shown, 3);
        Leave(screen);
    }
}

} // namespace
} // namespace pelluvia::test
