/*
 * Tests the pointing hand in two stages: first how HandHelper turns a command string or a path
 * into a list of SimPoint steps, then how it plays such a list against live objects. The parser
 * tests need no world and compare the result with steps built by the small helpers below. The
 * demonstration tests step a world frame by frame while the hand's pointer state goes out through
 * InputS, and ProbeAnswer components count the taps that arrive. Tests that start their own script
 * show the hand first, call AnimHelper, and then step or run the world, since nothing is played
 * until time advances.
 */
#include "tasks/framework/HandHelper.h"

#include "tests/tasks/framework/FrameworkFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The three targets differ from each other in both x and y, so a step that took the wrong target
// cannot match by chance.
const engine::Vec3 t1{100, 50, 0};
const engine::Vec3 t2{-200, 80, 0};
const engine::Vec3 t3{30, -40, 0};
// Fills the target slots of AnimHelper that a script does not name.
const engine::Vec3 zero{0.0f};

// Builds an expected move; the action and the delay keep their SimPoint defaults.
SimPoint Move(engine::Vec3 to, float seconds)
{
    SimPoint p;
    p.position = to;
    p.moveDuraton = seconds;
    return p;
}

// Builds an expected action without a position, because in the command language the place comes
// from an earlier move step.
SimPoint Act(PointAction action, float delay)
{
    SimPoint p;
    p.action = action;
    p.afterActionDelay = delay;
    return p;
}

// One command string with the three switches handed to ParseCommands and the steps that must come
// out.
struct ParseCase
{
    const char* name;
    const char* commands;
    bool autoTest;
    bool speedUp;
    bool hasCallback;
    // An empty list means the whole string was rejected. A list holding one default SimPoint means
    // the piece was accepted as a step that does nothing.
    std::vector<SimPoint> expected;
};

SimPoint Callback(const char* text)
{
    SimPoint p;
    p.action = PointAction::callback;
    p.cbString = text;
    return p;
}

// The characters travel together in one step; spreading them over frames happens when the step is
// played, which the last test of the file covers.
SimPoint Typing(const char* text)
{
    SimPoint p;
    p.action = PointAction::inputString;
    p.inputStr = text;
    return p;
}

class HandCommandParserTest : public ::testing::TestWithParam<ParseCase>
{
};

// Return to start is off and the hint position is null here, so no closing step can be added; the
// next test covers that.
TEST_P(HandCommandParserTest, ReadsTheCommandLanguage)
{
    const ParseCase& c = GetParam();
    EXPECT_EQ(HandHelper::ParseCommands(c.commands, t1, t2, t3, c.autoTest, c.speedUp, c.hasCallback, false,
                                        nullptr),
              c.expected);
}

// Commands ending in "real" act in the automatic test and those ending in "fake" act in a
// demonstration; on the other side the press becomes its circle variant, and a move or callback
// becomes an empty step. So upreal(0.5) gives clickUpCircle with delay 0 in a demonstration and
// clickUp with 0.5 in the automatic test. A neutralised tap drops its own delay: clreal(0.1) waits
// the default 0.5. Speeding up halves times, so a move of 1.0 takes 0.5 and an empty pause 0.25. A
// malformed piece empties the whole list, while an unknown command costs just its own step.
INSTANTIATE_TEST_SUITE_P(
    Cases, HandCommandParserTest,
    ::testing::Values(
        ParseCase{"DragInDemonstration",
                  "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)",
                  false,
                  false,
                  false,
                  {Move(t1, 1.0f), Act(PointAction::clickDown, 0.5f), Move(t2, 1.0f),
                   Act(PointAction::clickUpCircle, 0.0f), Move(t1, 1.0f), Act(PointAction::clickUp, 0.5f),
                   Move(t3, 0.2f)}},
        ParseCase{"DragInAutoTest",
                  "move1(1.0);down(0.5);move2(1.0);upreal(0.5);move1(1.0);upfake(0.5);move3(0.2)",
                  true,
                  false,
                  false,
                  {Move(t1, 1.0f), Act(PointAction::clickDown, 0.5f), Move(t2, 1.0f),
                   Act(PointAction::clickUp, 0.5f), Move(t1, 1.0f), Act(PointAction::clickUpCircle, 0.0f),
                   Move(t3, 0.2f)}},
        ParseCase{"MoveWithoutTargetDigitGoesNowhere",
                  "mofake(1.0);mofake3(0.2)",
                  false,
                  false,
                  false,
                  {SimPoint{}, Move(t3, 0.2f)}},
        ParseCase{"FakeMoveIsEmptyInAutoTest", "mofake3(0.2)", true, false, false, {SimPoint{}}},
        ParseCase{
            "EmptyPauseWaitsTheDefault", "pause()", false, false, false, {Act(PointAction::none, 0.5f)}},
        ParseCase{
            "EmptyPauseWaitsHalfWhenSpedUp", "pause()", false, true, false, {Act(PointAction::none, 0.25f)}},
        ParseCase{
            "UnreadableNumberGivesZero", "click(0.2f)", false, false, false, {Act(PointAction::click, 0.0f)}},
        ParseCase{
            "EmptyClickWaitsTheDefault", "click()", false, false, false, {Act(PointAction::click, 0.5f)}},
        ParseCase{"NeutralisedTapWaitsTheDefault",
                  "clreal(0.1)",
                  false,
                  false,
                  false,
                  {Act(PointAction::clickCircle, 0.5f)}},
        ParseCase{"NeutralisedPressAndReleaseWaitNothing",
                  "doreal(0.5);upreal(0.5)",
                  false,
                  false,
                  false,
                  {Act(PointAction::clickDownCircle, 0.0f), Act(PointAction::clickUpCircle, 0.0f)}},
        ParseCase{"UpIsNeverNeutralised", "up(0.5)", true, false, false, {Act(PointAction::clickUp, 0.5f)}},
        ParseCase{"BlanksAndEmptyPiecesAreIgnored",
                  "move2(0.5); upreal(0.1);;",
                  true,
                  false,
                  false,
                  {Move(t2, 0.5f), Act(PointAction::clickUp, 0.1f)}},
        ParseCase{"UnknownCommandIsAnEmptyStep", "jump(1)", false, false, false, {SimPoint{}}},
        ParseCase{"CallbacksNeedACallback", "call(end)", false, false, false, {SimPoint{}}},
        ParseCase{"CallbackCarriesItsArgument",
                  "call(ping);pause(0.5);move2(0.5);call(pong)",
                  false,
                  false,
                  true,
                  {Callback("ping"), Act(PointAction::none, 0.5f), Move(t2, 0.5f), Callback("pong")}},
        ParseCase{"FakeCallbackIsEmptyInAutoTest", "cafake(fix)", true, false, true, {SimPoint{}}},
        ParseCase{"TypingIgnoresTheModeLetter",
                  "move1(1.0);click(1);string(abc)",
                  true,
                  false,
                  false,
                  {Move(t1, 1.0f), Act(PointAction::click, 1.0f), Typing("abc")}},
        ParseCase{"SpeedUpHalvesMoves", "move1(1.0)", false, true, false, {Move(t1, 0.5f)}},
        ParseCase{"APieceWithoutBracketsInvalidatesAll", "move1(1.0);click", false, false, false, {}},
        ParseCase{"APieceShorterThanThreeInvalidatesAll", "up", false, false, false, {}}),
    [](const ::testing::TestParamInfo<ParseCase>& caseInfo) { return std::string(caseInfo.param.name); });

// The closing step needs three things at once: the return flag, a hint position and a run outside
// the automatic test. With all three, one move gives two steps, the second hiding the hand at the
// hint; taking away either of the last two leaves one.
TEST(HandCommandParserEndTest, ReturnToStartEndsAtTheHintButtonOutsideTests)
{
    const engine::Vec3 hint{500, -300, 0};
    const auto demo = HandHelper::ParseCommands("move1(1.0)", t1, t2, t3, false, false, false, true, &hint);
    ASSERT_EQ(demo.size(), 2u);
    EXPECT_EQ(demo.back().position, hint);
    EXPECT_EQ(demo.back().action, PointAction::hide);
    EXPECT_EQ(HandHelper::ParseCommands("move1(1.0)", t1, t2, t3, true, false, false, true, &hint).size(),
              1u);
    EXPECT_EQ(HandHelper::ParseCommands("move1(1.0)", t1, t2, t3, false, false, false, true, nullptr).size(),
              1u);
}

// Three points make five steps in a demonstration: t1, t2, t3 on the way out, then t2 and t1 on
// the way back. The release comes at t1, so the dragged thing ends where it began.
TEST(HandCommandParserEndTest, APathDragIsUndoneInDemonstrations)
{
    const std::vector<engine::Vec3> path{t1, t2, t3};
    const auto demo = HandHelper::ParsePath(path, false, 1.0f, false, false, nullptr);
    ASSERT_EQ(demo.size(), 5u);
    EXPECT_EQ(demo[0].action, PointAction::clickDown);
    EXPECT_EQ(demo[3].position, t2);
    EXPECT_EQ(demo[4].position, t1);
    EXPECT_EQ(demo[4].action, PointAction::clickUp);
    // With both flags on there is no way back: three points and a release make four steps. The
    // first move lasts 1.0 although 1.5 is passed in.
    const auto test = HandHelper::ParsePath(path, false, 1.5f, true, true, nullptr);
    ASSERT_EQ(test.size(), 4u);
    EXPECT_FLOAT_EQ(test[0].moveDuraton, 1.0f);
    EXPECT_EQ(test[3].action, PointAction::clickUp);
}

// ---- the hand drives the probe task through InputS

class HandDemonstrationTest : public FrameworkTest
{
};

// Runs the whole chain: ShowHelper starts the task's demonstration, the hand moves the simulated
// pointer, and the tap on the answer brings the task to Done.
TEST_F(HandDemonstrationTest, TheHandTapsTheProbeTaskToDone)
{
    TaskScript::newDoneButtonStyle = true;
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    probe.ShowHelper(false);
    bool simulated = false;
    bool sawHandPointer = false;
    // The loop leaves at the first tap, and the frame count bounds it if none comes.
    for (int i = 0; i < 240 && probe.answer->taps == 0; ++i)
    {
        driver.Step(frame);
        // Both flags are latched with |=, because simulation mode and the pointer position may
        // have changed again by the time the loop ends.
        simulated |= InputS::IsSimulationMode();
        const engine::Vec3 at = InputS::State()._mousePosition;
        // The answer button's centre is the screen centre (640, 360) in pixels.
        sawHandPointer |= std::abs(at.x - 640.0f) < 2.0f && std::abs(at.y - 360.0f) < 2.0f;
    }
    EXPECT_EQ(probe.demonstrations, 1);
    EXPECT_TRUE(simulated);
    EXPECT_TRUE(sawHandPointer);
    EXPECT_EQ(probe.answer->taps, 1);
    EXPECT_EQ(probe.currStatus, TaskResult::Status::Done);
}

// A real press must cancel the hand before it reaches the answer, so no tap may arrive afterwards.
TEST_F(HandDemonstrationTest, RealInputEndsTheDemonstration)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    probe.ShowHelper(false);
    Run(0.3);
    // Guards the test's premise: if the demonstration were not running yet, the checks below would
    // prove nothing about stopping it.
    ASSERT_TRUE(InputS::IsSimulationMode());
    // The press goes into the world's own input and not into InputS, so it counts as the user's
    // and not as part of the simulation.
    driver.world.GetInput().InjectMouseButton(0, true);
    Run(0.1);
    driver.world.GetInput().InjectMouseButton(0, false);
    // Leaves time in which a script that had not been stopped would still have tapped the answer.
    Run(2.0);
    EXPECT_FALSE(InputS::IsSimulationMode());
    EXPECT_EQ(probe.answer->taps, 0);
    // Despite its name, isGameObject() gives a pointer to the hand and not a flag.
    ASSERT_NE(HandHelper::isGameObject(), nullptr);
    EXPECT_TRUE(HandHelper::isGameObject()->IsStopped());
}

TEST_F(HandDemonstrationTest, AReleaseOverThePressedColliderIsATap)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    const engine::Vec3 button = probe.answer->GetObject().Position();
    hand->Show({0, 0, PelluviaController::handPosZ}, {0, 0, 0});
    bool finished = false;
    // The callback writes to a local by reference, so it must not run after this test body has
    // ended.
    HandHelper::SubscribeOnAnimFinishEvent(*scene, [&] { finished = true; });
    // No move stands between down and up, so both land on the answer. The plain forms are used
    // because they are not neutralised in a demonstration, as clreal would be.
    hand->AnimHelper(button, engine::Vec3{400, 300, 0}, zero, "move1(0.3);down(0.1);up(0.1)", false);
    Run(3.0);
    EXPECT_TRUE(finished);
    EXPECT_EQ(probe.answer->taps, 1);
}

// A real tap reaches every pointer component of the object under the fingertip, as a finger's
// does: a home icon's own component comes before its button. The fingertip is taken in the
// world's frame, so an offset objects root (the safe area's) does not move the tap off target.
TEST_F(HandDemonstrationTest, ARealTapReachesEveryPointerComponentUnderAnOffsetRoot)
{
    // The shift of 60 is larger than the target's half height of 40, so a fingertip worked out
    // without the root's offset would miss the collider.
    PelluviaController::oObjects->SetLocalPosition({0.0f, 60.0f, 0.0f});
    engine::Object& target = driver.world.CreateObject("Target", PelluviaController::oObjects.Get());
    target.SetLocalPosition({200.0f, -100.0f, 0.0f});
    target.AddComponent<engine::BoxCollider>().size = {80.0f, 80.0f, 1.0f};
    // Two components of one type sit on the same object and count separately, which shows whether
    // the tap stops at the first.
    ProbeAnswer& first = target.AddComponent<ProbeAnswer>();
    ProbeAnswer& second = target.AddComponent<ProbeAnswer>();
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    hand->Show({0, 0, PelluviaController::handPosZ}, {0, 0, 0});
    const engine::Vec3 at = target.Position();
    // Real taps, as in the automatic test.
    hand->OnceSetAutoTest();
    hand->AnimHelper(at, at, zero, "move1(0.3);clreal(0.1)", false);
    Run(3.0);
    EXPECT_EQ(first.taps, 1);
    EXPECT_EQ(second.taps, 1) << "the component after the first one is told too";
}

// A demonstration that starts again as soon as it ends (a task retrying after a wrong answer)
// presses one button at most twice a second in the automatic test; two buttons apart are
// pressed without waiting.
TEST_F(HandDemonstrationTest, InTheAutomaticTestTheHandDoesNotHammerOneButton)
{
    // Makes a tappable square 80 wide. At x = -200 and x = 200 the two squares are far apart, so
    // one press cannot hit both.
    const auto addTarget = [&](const char* name, float x) -> ProbeAnswer&
    {
        engine::Object& target = driver.world.CreateObject(name, PelluviaController::oObjects.Get());
        target.SetLocalPosition({x, 0.0f, 0.0f});
        target.AddComponent<engine::BoxCollider>().size = {80.0f, 80.0f, 1.0f};
        return target.AddComponent<ProbeAnswer>();
    };
    ProbeAnswer& start = addTarget("Start", -200.0f);
    ProbeAnswer& other = addTarget("Other", 200.0f);
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    hand->Show({0, 0, PelluviaController::handPosZ}, {0, 0, 0});
    // This one call has to cover every restart in the loop below: in a demonstration clreal shows
    // a circle and taps nothing, and the lower bound on taps would fail.
    hand->OnceSetAutoTest();
    HandHelper::SetSpeedUpInTest(true);
    const engine::Vec3 at = start.GetObject().Position();
    const std::string again = "move1(0.05);clreal(0.0)";
    for (int frameIndex = 0; frameIndex < 300; ++frameIndex)
    {
        // Starts the script again as soon as the last one is over, which asks for presses far
        // faster than the gap allows.
        if (!hand->IsScriptRunning()) hand->AnimHelper(at, at, zero, again, false);
        driver.Step(frame);
    }
    EXPECT_GE(start.taps, 5);
    // Eleven presses have ten gaps between them, which is five seconds at half a second each.
    EXPECT_LE(start.taps, 11) << "at most one press each half second";

    // Lets a script that is still running finish before the count is taken, so its press is not
    // mistaken for one of the next script's.
    Run(1.0);
    const int before = start.taps;
    const engine::Vec3 there = other.GetObject().Position();
    double pressedStart = -1.0;
    hand->AnimHelper(at, there, zero, "move1(0.05);clreal(0.0);move2(0.05);clreal(0.0)", false);
    double pressedOther = -1.0;
    for (int frameIndex = 0; frameIndex < 240 && pressedOther < 0.0; ++frameIndex)
    {
        driver.Step(frame);
        // Keeps the time of the first frame in which the new tap is seen; -1 stands for not
        // pressed yet.
        if (start.taps > before && pressedStart < 0.0) pressedStart = driver.world.GetTime().time;
        if (other.taps > 0) pressedOther = driver.world.GetTime().time;
    }
    EXPECT_EQ(start.taps, before + 1);
    // Must be an ASSERT: had the other button not been pressed, its time would still be -1 and the
    // comparison below would pass for no reason.
    ASSERT_EQ(other.taps, 1);
    EXPECT_LT(pressedOther - pressedStart, HandHelper::minRepressGap) << "another button is pressed at once";
}

// Each character must show up in InputS for exactly one frame. The second case has three
// characters of two UTF-8 bytes each, so splitting by bytes would give six pieces instead of
// three.
TEST_F(HandDemonstrationTest, TypingTakesAFrameAndTwoTenthsPerCharacter)
{
    HandHelper* hand = HandHelper::Instance();
    ASSERT_NE(hand, nullptr);
    hand->Show({0, 0, PelluviaController::handPosZ}, {0, 0, 0});
    // A character of several UTF-8 bytes arrives whole, in one frame.
    const struct Case
    {
        std::string text;
        std::vector<std::string> frames;
    } cases[] = {{"abc", {"a", "b", "c"}}, {"\u041a\u0418\u0422", {"\u041a", "\u0418", "\u0422"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        hand->AnimHelper(zero, zero, zero, "string(" + c.text + ")", false);
        std::vector<std::string> frames;
        // The frames run on well past the last character, so a stray repeat is caught and the next
        // case starts with the hand idle.
        for (int i = 0; i < 180; ++i)
        {
            driver.Step(frame);
            // Every frame with text is recorded, so a character held for two frames would appear
            // twice and fail the comparison.
            if (!InputS::State()._inputString.empty()) frames.push_back(InputS::State()._inputString);
        }
        EXPECT_EQ(frames, c.frames);
    }
}

} // namespace
} // namespace pelluvia::test
