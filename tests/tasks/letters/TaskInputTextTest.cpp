#include "tasks/letters/TaskInputTextScript.h"

#include "app/PelluviaController.h"
#include "content/TaskInputTextResult.h"
#include "platform/DesktopActivity.h"
#include "platform/SoftKeyboard.h"
#include "tests/support/app/TestScreen.h"
#include "tests/tasks/letters/LettersFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/TextBox.h"
#include "ui/widgets/TouchScreenKeyb.h"

#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include "tasks/framework/TaskScreenEvents.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

constexpr const char* inputTask = R"({"id": 1, "type": "input_text", "points": 1, "data": {
    "title": "What did Jonah do?"}})";

using InputTextScreen = TaskInputTextScript;

class TaskInputTextTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(inputTask);
    }

    void TearDown() override
    {
        TouchScreenKeyb::ResetForTests();
        LettersTest::TearDown();
    }

    void Type(InputTextScreen& screen, std::string_view typed)
    {
        if (!screen.isKeybOpen)
        {
            screen.pelInputText->Select();
            Run(0.1);
        }
        DesktopActivity::Current()->keyb()->Type(typed);
        Run(0.1);
    }

    void CloseKeyboard(InputTextScreen& screen)
    {
        screen.pelInputText->CloseKeyb();
        Run(0.2);
    }
};

TEST_F(TaskInputTextTest, TheWritingStartsAtTheTopOfTheField)
{
    auto& screen = Start<InputTextScreen>();
    ASSERT_NE(screen.pelInputText, nullptr);
    engine::Object* textObject = screen.pelInputText->GetObject().FindDeep("prefTextMesh");
    ASSERT_NE(textObject, nullptr);
    IPelText* text = textObject->GetComponent<IPelText>();
    ASSERT_FALSE(text->Text().empty()) << "the placeholder shows";
    const TextBox first = text->GetPhraseBounds(0, 0);
    // The box hangs from the text's origin; its first line stands in the upper half.
    EXPECT_GT(first.center.y - textObject->LocalPosition().y, -0.5f * text->TextContainerSize().y);
}

TEST_F(TaskInputTextTest, MoreThanTenCharactersFinishOnceTheKeyboardCloses)
{
    struct Case
    {
        const char* typed;
        bool done;
    };
    for (const Case c : {Case{"He prayed.", false}, Case{"He prayed!!", true}})
    {
        SCOPED_TRACE(c.typed);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<InputTextScreen>();
        Type(screen, c.typed);
        EXPECT_TRUE(screen.isKeybOpen);
        EXPECT_FALSE(IsDone(screen)) << "never while the keyboard is open";
        CloseKeyboard(screen);
        EXPECT_FALSE(screen.isKeybOpen);
        EXPECT_EQ(IsDone(screen), c.done);
        Leave(screen);
        ASSERT_NE(Stored<TaskInputTextResult>(), nullptr);
        EXPECT_EQ(Stored<TaskInputTextResult>()->text, engine::Utf::ToUtf16(c.typed));
    }
}

TEST_F(TaskInputTextTest, AShortTextFinishesOnLeavingOnlyAfterTheTaskWasViewed)
{
    struct Case
    {
        const char* name;
        const char* typed;
        double wait;
        TaskResult::Status stored;
    };
    const Case cases[] = {
        {"four characters after five seconds", "Pray", 5.5, TaskResult::Status::Done},
        {"four characters at once", "Pray", 0.0, TaskResult::Status::Opened},
        {"three characters after five seconds", "Sat", 5.5, TaskResult::Status::FullyViewed},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        auto& screen = Start<InputTextScreen>();
        Type(screen, c.typed);
        CloseKeyboard(screen);
        Run(c.wait);
        Leave(screen);
        ASSERT_NE(Stored<TaskInputTextResult>(), nullptr);
        EXPECT_EQ(Stored<TaskInputTextResult>()->status(), c.stored);
    }
}

TEST_F(TaskInputTextTest, AStoredTextComesBackAndADoneOneCountsAtOnce)
{
    auto stored = std::make_unique<TaskInputTextResult>(task->taskId);
    stored->text = u"He prayed to God";
    Store(std::move(stored), TaskResult::Status::Done);
    engine::Object& probe = driver.world.CreateObject("ForwardTimerProbe");
    int countdowns = 0;
    TaskScreenEvents::forwardTimerChanged.Subscribe(probe, [&](float seconds, bool)
                                                    { countdowns += seconds > 0.0f; });
    auto& screen = Start<InputTextScreen>();
    EXPECT_EQ(screen.pelInputText->allText1, u"He prayed to God");
    EXPECT_EQ(screen.SelectedAnswCount(), 1);
    EXPECT_EQ(countdowns, 0) << "a done task starts no countdown";
    driver.world.Destroy(probe);
}

TEST_F(TaskInputTextTest, AKeyboardOverTheHintRaisesTheFieldToTheScreensTopAndF5StandsForIt)
{
    auto& screen = Start<InputTextScreen>();
    const float H = PelluviaController::ScreenHeight;
    const engine::Object& field = screen.pelInputText->GetObject();
    const auto* area = field.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(area, nullptr);
    // The drawn field's edges, in the screen's units.
    const auto top = [&] { return field.LocalPosition().y + area->LocalRect().y + area->LocalRect().height; };
    const auto bottom = [&] { return field.LocalPosition().y + area->LocalRect().y; };
    const float normalTop = top();
    EXPECT_NEAR(normalTop, H / 2.0f - screen.AnswerAreaHeight() - 0.2f * H, 0.5f) << "under the title band";
    EXPECT_NEAR(bottom(), PelluviaController::NaviBarTopYPos() + 2.0f * PelluviaController::padding, 0.5f)
        << "the page reaches down to the bar";
    // The field keeps two paddings from each side edge, resting and raised.
    const float W = PelluviaController::ScreenWidth;
    const float margin = 2.0f * PelluviaController::padding;
    const auto keepsItsMargins = [&]
    {
        EXPECT_NEAR(field.LocalPosition().x + area->LocalRect().x, -W / 2.0f + margin, 0.5f);
        EXPECT_NEAR(area->LocalRect().width, W - 2.0f * margin, 0.5f);
    };
    keepsItsMargins();
    const engine::Object* hint = screen.GetObject().FindDeep("HintText");
    ASSERT_NE(hint, nullptr);
    EXPECT_LE(hint->Position().y, bottom() + 0.5f) << "the hint stands below the field, not over it";
    // The hint's box, a tenth of the height about its centre, keeps clear of the field's rim.
    EXPECT_LE(hint->Position().y + 0.05f * H, bottom() - PelluviaController::padding + 0.5f)
        << "the hint's first line touches the field";
    // F5 opens the stand-in keyboard with its top at 10 % of the screen height.
    driver.world.GetInput().InjectKey(engine::Key::F5, true);
    driver.Step(frame);
    driver.world.GetInput().InjectKey(engine::Key::F5, false);
    driver.Step(frame);
    EXPECT_GE(top(), normalTop - 0.5f) << "the field moves up from where it was, never down first";
    Run(1.0);
    EXPECT_TRUE(screen.isScrAreaUp);
    EXPECT_TRUE(screen.isKeybOpen);
    // The band has left the screen: the field starts at its top and reaches down to the keyboard.
    EXPECT_NEAR(top(), H / 2.0f, 0.5f);
    EXPECT_NEAR(screen.pelInputText->Size().y, H / 2.0f - screen.AnswerAreaHeight() - 0.1f * H, 0.5f);
    keepsItsMargins();
    driver.world.GetInput().InjectKey(engine::Key::F5, true);
    driver.Step(frame);
    driver.world.GetInput().InjectKey(engine::Key::F5, false);
    Run(1.0);
    EXPECT_FALSE(screen.isScrAreaUp);
    EXPECT_FALSE(screen.isKeybOpen);
    EXPECT_NEAR(top(), normalTop, 0.5f);
}

// The page under the title reaches down to the navigation bar at every window shape, so the
// screen is one card rather than a strip over bare scenery; a hint keeps its room between the
// page and the bar, and the page's violet rim follows it all round.
TEST_F(TaskInputTextTest, ThePageReachesDownToTheBarLeavingAHintItsRoom)
{
    struct Case
    {
        engine::Vec2 window;
        bool hint;
    };
    for (const Case& c : {Case{{1280.0f, 720.0f}, false}, Case{{1280.0f, 720.0f}, true},
                          Case{{720.0f, 1280.0f}, false}, Case{{720.0f, 1280.0f}, true}})
    {
        SCOPED_TRACE(::testing::Message() << c.window.x << (c.hint ? " with a hint" : ""));
        ::test::TestScreen::UseMetrics(c.window);
        UseTask(c.hint ? R"({"id": 1, "type": "input_text", "points": 1, "data": {
            "title": "What did Jonah do?", "hints": ["Think of the big fish."]}})"
                       : inputTask);
        auto& screen = Start<InputTextScreen>();
        ASSERT_EQ(screen.HintText().empty(), !c.hint);
        const float H = c.window.y;
        const float p = PelluviaController::padding;
        const engine::Object& field = screen.pelInputText->GetObject();
        const auto* area = field.GetComponent<engine::SpriteRenderer>();
        ASSERT_NE(area, nullptr);
        const float pageBottom = field.LocalPosition().y + area->LocalRect().y;
        const float hintRoom = c.hint ? 2.0f * p + 0.1f * H : 0.0f;
        EXPECT_NEAR(pageBottom, PelluviaController::NaviBarTopYPos() + 2.0f * p + hintRoom, 0.5f);
        const engine::Object* hint = screen.GetObject().FindDeep("HintText");
        ASSERT_NE(hint, nullptr);
        if (c.hint)
        {
            EXPECT_GE(hint->Position().y - 0.05f * H, PelluviaController::NaviBarTopYPos() - 0.5f)
                << "the hint runs under the bar";
        }
        const engine::Object* rim = screen.GetObject().FindDeep("rim");
        ASSERT_NE(rim, nullptr);
        const auto* border = rim->GetComponent<PelSprite>();
        ASSERT_NE(border, nullptr);
        EXPECT_NEAR(border->Size().x, area->LocalRect().width + 6.0f, 0.5f);
        EXPECT_NEAR(border->Size().y, area->LocalRect().height + 6.0f, 0.5f);
        EXPECT_NEAR(rim->Position().y, field.Position().y + 3.0f, 0.5f) << "the rim stands round the page";
        EXPECT_GT(rim->Position().z, field.Position().z) << "the rim lies behind the page";
        const engine::Color page = area->color;
        EXPECT_EQ(page.a, 1.0f) << "the page is not see-through";
    }
}

// A task slides into its place after it is built: the pen, sent back to rest as the keyboard
// closes, goes to the inkpot where it stands now, not where it stood when the screen was built.
// Its tip rests on the pot's top, over its middle, drawn in front of the pot's plate.
TEST_F(TaskInputTextTest, TheRestingPenFollowsTheInkpotWhenTheScreenMoves)
{
    auto& screen = Start<InputTextScreen>();
    const engine::Object* pen = screen.pelInputText->GetObject().FindDeep("pen");
    ASSERT_NE(pen, nullptr);
    const engine::Object* inkpot = screen.GetObject().FindDeep("inkpot");
    ASSERT_NE(inkpot, nullptr);
    const engine::Object* plate = screen.GetObject().FindDeep("inkpotPlate");
    ASSERT_NE(plate, nullptr);
    const engine::Vec3 start = screen.GetObject().LocalPosition();
    screen.GetObject().SetLocalPosition(start + engine::Vec3{120.0f, -30.0f, 0.0f});
    Run(0.1);
    screen.OnKeybStatus(0.0f, true);
    Run(1.0);
    const engine::Vec3 pot = inkpot->Position();
    const engine::Vec2 picture = inkpot->GetComponent<engine::SlicedSprite>()->dimensions;
    EXPECT_NEAR(pen->Position().x, pot.x, 0.1f * picture.x) << "over the pot's middle";
    EXPECT_GT(pen->Position().y, pot.y) << "on its upper half";
    EXPECT_LE(pen->Position().y, pot.y + picture.y / 2.0f + 1.0f) << "not above it";
    EXPECT_LT(pen->Position().z, plate->Position().z) << "drawn in front of the pot's plate";
}

TEST_F(TaskInputTextTest, ThePauseIsTheFrameworks)
{
    auto& screen = Start<InputTextScreen>();
    ExpectFrameworkPause(screen);
}

TEST_F(TaskInputTextTest, TheInkpotStartsFullAndEmptiesAsTheChildWrites)
{
    auto& screen = Start<InputTextScreen>();
    engine::Object* area = screen.GetObject().FindChild("inkpotArea");
    ASSERT_NE(area, nullptr);
    engine::Object* inkpot = area->FindChild("inkpot");
    ASSERT_NE(inkpot, nullptr);
    const auto* sprite = inkpot->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->SpriteName(), "inkpot_05");
    // Every thirtieth character dips the pen once more.
    Type(screen, std::string(30, 'a'));
    EXPECT_EQ(sprite->SpriteName(), "inkpot_04");
    Type(screen, std::string(30, 'b'));
    EXPECT_EQ(sprite->SpriteName(), "inkpot_03");
}

TEST_F(TaskInputTextTest, TheIdleHintNeverFinishesTheTask)
{
    auto& screen = Start<InputTextScreen>();
    task->isShowHandHelper = true;
    EXPECT_TRUE(screen.AnimHelper());
    Run(1.0);
    EXPECT_FALSE(IsDone(screen));
    EXPECT_TRUE(scene->Has("pointAtForward(0)"));
}

TEST_F(TaskInputTextTest, TheHandWritesASampleAnswerInAnAutomaticTest)
{
    auto& screen = Start<InputTextScreen>();
    SolveByHand(screen, 10.0);
    EXPECT_EQ(screen.pelInputText->allText1, engine::Utf::ToUtf16(InputTextScreen::autoTestAnswer));
    EXPECT_FALSE(screen.isKeybOpen);
    EXPECT_TRUE(IsDone(screen));
}

// The header reads as the other task screens' titles do: the question and the inkpot stand on a
// light band across the screen (the pen over it shows, as the pixel test checks), and the
// question's box, centred in the band's left part, stays clear of the inkpot.
TEST_F(TaskInputTextTest, TheQuestionAndTheInkpotStandOnALightBand)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        auto& screen = Start<InputTextScreen>();
        Run(0.5);
        engine::Object* header = screen.GetObject().FindChild("headerArea");
        ASSERT_NE(header, nullptr);
        const engine::Object* bandObject = header->FindDeep("band");
        ASSERT_NE(bandObject, nullptr) << "the header has a band";
        const auto* band = bandObject->GetComponent<PelSprite>();
        ASSERT_NE(band, nullptr);
        EXPECT_GE(band->Size().x, 0.9f * window.x);
        const engine::Color light = band->Color();
        EXPECT_GT(light.a, 0.3f);
        EXPECT_GT(light.r + light.g + light.b, 2.4f) << "a light band";
        const float bandTop = band->GetObject().Position().y + band->Size().y / 2.0f;
        const float bandBottom = band->GetObject().Position().y - band->Size().y / 2.0f;
        const engine::Object* inkpot = screen.GetObject().FindDeep("inkpot");
        ASSERT_NE(inkpot, nullptr);
        const auto* ink = inkpot->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(ink, nullptr);
        const engine::Vec3 inkAt = inkpot->Position();
        EXPECT_LE(inkAt.y + ink->dimensions.y / 2.0f, bandTop + 0.01f) << "the inkpot stands on the band";
        EXPECT_GE(inkAt.y - ink->dimensions.y / 2.0f, bandBottom - 0.01f) << "the inkpot stands on the band";
        const engine::Object* title = header->FindDeep("Title");
        ASSERT_NE(title, nullptr);
        const auto* text = title->GetComponentInChildren<IPelText>();
        ASSERT_NE(text, nullptr);
        const float titleRight = title->Position().x + text->TextContainerSize().x / 2.0f;
        EXPECT_LE(titleRight, inkAt.x - ink->dimensions.x / 2.0f) << "the question keeps clear of the inkpot";
        // It stands in the middle of the band's room left of the inkpot's plate.
        const engine::Object* plateObject = screen.GetObject().FindDeep("inkpotPlate");
        ASSERT_NE(plateObject, nullptr);
        const float plateLeft =
            plateObject->Position().x - plateObject->GetComponent<PelSprite>()->Size().x / 2.0f;
        const float bandLeft = band->GetObject().Position().x - band->Size().x / 2.0f;
        EXPECT_NEAR(title->Position().x, (bandLeft + plateLeft) / 2.0f, 0.01f * window.x);
        EXPECT_LE(bandLeft, title->Position().x - text->TextContainerSize().x / 2.0f);
        // The plate is a badge round the pot, not a square standing beside the question.
        const float plateSide = plateObject->GetComponent<PelSprite>()->Size().x;
        const float pot = std::max(ink->dimensions.x, ink->dimensions.y);
        EXPECT_GE(plateSide, 0.7f * pot);
        EXPECT_LE(plateSide, 1.5f * pot);
        EXPECT_NEAR(plateObject->Position().y, inkAt.y, 0.5f) << "round the pot";
    }
}

// While the keyboard is closed the pen rests on the inkpot from the screen's first frame: it
// never sets off towards the empty page and flies back.
TEST_F(TaskInputTextTest, ThePenRestsOnTheInkpotFromTheFirstFrame)
{
    engine::Object& object = driver.world.CreateObject("TaskScreen", taskObject);
    auto& screen = object.AddComponent<InputTextScreen>();
    bool seen = false;
    for (int k = 0; k < 90; ++k)
    {
        if (k == 60) screen.RunTaskSafe();
        driver.Step(frame);
        const engine::Object* pen =
            screen.pelInputText ? screen.pelInputText->GetObject().FindDeep("pen") : nullptr;
        const engine::Object* inkpot = screen.GetObject().FindDeep("inkpot");
        if (!pen || !inkpot) continue;
        seen = true;
        ASSERT_NEAR(pen->Position().x, inkpot->Position().x, 1.0f) << "frame " << k;
    }
    EXPECT_TRUE(seen);
    EXPECT_FALSE(screen.isKeybOpen);
}

// The page's writing keeps an inner margin of about an em on both sides, clear of its rounded
// corners: the placeholder's first letter and the text's box stand well inside the page.
TEST_F(TaskInputTextTest, TheWritingKeepsClearOfThePagesSides)
{
    for (const engine::Vec2 window : {engine::Vec2{1280.0f, 720.0f}, engine::Vec2{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(window.x);
        ::test::TestScreen::UseMetrics(window);
        auto& screen = Start<InputTextScreen>();
        const float pageHalf = screen.pelInputText->Size().x / 2.0f;
        engine::Object* textObject = screen.pelInputText->GetObject().FindDeep("prefTextMesh");
        ASSERT_NE(textObject, nullptr);
        IPelText* text = textObject->GetComponent<IPelText>();
        ASSERT_FALSE(text->Text().empty()) << "the placeholder shows";
        const TextBox first = text->GetPhraseBounds(0, 0);
        EXPECT_GE(first.center.x - first.size.x / 2.0f + pageHalf, 36.0f) << "the first letter's margin";
        EXPECT_LE(text->TextContainerSize().x / 2.0f, pageHalf - 36.0f) << "the right margin";
    }
}

// The pen flies out to the page as the child taps it and home to the inkpot as the keyboard
// closes without crossing the question: in no frame of either flight does its box overlap the
// title's letters, and it ends on the inkpot; also from a field raised over a tall keyboard,
// whose title band slides back as the pen flies.
TEST_F(TaskInputTextTest, ThePensFlightsKeepClearOfTheQuestion)
{
    struct Case
    {
        engine::Vec2 window;
        bool raised;
    };
    for (const Case& c : {Case{{1280.0f, 720.0f}, false}, Case{{1280.0f, 720.0f}, true},
                          Case{{720.0f, 1280.0f}, false}, Case{{720.0f, 1280.0f}, true}})
    {
        SCOPED_TRACE(::testing::Message() << c.window.x << (c.raised ? " raised" : ""));
        ::test::TestScreen::UseMetrics(c.window);
        UseTask(R"({"id": 1, "type": "input_text", "points": 1, "data": {
            "title": "За что ты хочешь поблагодарить Бога?"}})");
        auto& screen = Start<InputTextScreen>();
        Run(0.5);
        const engine::Object* pen = screen.pelInputText->GetObject().FindDeep("pen");
        ASSERT_NE(pen, nullptr);
        const engine::Object* title = screen.GetObject().FindDeep("Title");
        ASSERT_NE(title, nullptr);
        IPelText* text = title->GetComponentInChildren<IPelText>();
        ASSERT_NE(text, nullptr);
        const TextBox letters = text->GetPhraseBounds(0, static_cast<int>(text->Text().size()) - 1);
        ASSERT_GT(letters.size.x, 0.0f);
        const auto crosses = [&]
        {
            // The title's letters where the band stands now; the pen stands on its lower left
            // corner, as high and wide as the field's font (40).
            const engine::Vec3 at = title->Position();
            const engine::Vec2 low{at.x + letters.center.x - letters.size.x / 2.0f,
                                   at.y + letters.center.y - letters.size.y / 2.0f};
            const engine::Vec2 high = low + engine::Vec2(letters.size);
            const engine::Vec3 p = pen->Position();
            const float side = 40.0f;
            return p.x < high.x && p.x + side > low.x && p.y < high.y && p.y + side > low.y;
        };
        // Out to the page as the child taps it, then home as the keyboard closes.
        screen.pelInputText->Select();
        for (int k = 0; k < 40; ++k)
        {
            driver.Step(frame);
            ASSERT_FALSE(crosses()) << "frame " << k << " of the flight out, pen at " << pen->Position().x
                                    << ", " << pen->Position().y;
        }
        Type(screen, "Thank you");
        ASSERT_TRUE(screen.isKeybOpen);
        if (c.raised)
        {
            screen.OnKeybStatus(0.1f * c.window.y, false);
            Run(1.0);
            ASSERT_TRUE(screen.isScrAreaUp);
        }
        EXPECT_FALSE(crosses()) << "the pen writes in the field";
        screen.pelInputText->CloseKeyb();
        for (int k = 0; k < 40; ++k)
        {
            driver.Step(frame);
            ASSERT_FALSE(crosses()) << "frame " << k << " of the flight, pen at " << pen->Position().x << ", "
                                    << pen->Position().y;
        }
        const engine::Object* inkpot = screen.GetObject().FindDeep("inkpot");
        ASSERT_NE(inkpot, nullptr);
        EXPECT_NEAR(pen->Position().x, inkpot->Position().x, 1.0f) << "home on the inkpot";
    }
}

} // namespace
} // namespace pelluvia::test
