/*
 * Plays the sequence that ends a task and checks the state it leaves in the overlay, the panels,
 * the task's pause flag and the star count. A table of modes, styles and outcomes feeds one
 * parameterized test, and the separate tests cover a sequence that is stopped early, lacks its
 * inputs or is run a second time. The usual path is to set the style, start a probe task, start
 * the sequence on it, run simulated time and then read the results. Much of what is read lives in
 * singletons and static fields, so tests that repeat a sequence must restore or compare against
 * what the earlier run left.
 */
#include "tests/player/RewardFixture.h"

#include "player/LessonNavigation.h"
#include "tasks/framework/DoneButton.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

// What the screen shows once a sequence has run its course (and the panels have settled).
struct SequenceCase
{
    const char* name;
    bool newStyle;
    ShowDoneMode mode;
    bool allCorrect;
    // Expected at the end.
    bool overlayCovers;
    // False also covers the case where no DonePanel instance exists at the end.
    bool donePanelShown;
    bool rewardPanelBuilt;
    bool naviPanelShown;
    // The task is paused as soon as a sequence starts, so false here means that the sequence has
    // resumed it by the end.
    bool taskPaused;
    bool starsFly;
};

// The summary by mode: overlay, reward, pull-down panel, overlay at the end, per style.
const SequenceCase sequenceCases[] = {
    {"NewNone", true, ShowDoneMode::None, false, false, false, false, false, true, false},
    {"NewDefaultFailed", true, ShowDoneMode::Default, false, true, false, false, false, false, false},
    {"NewDefaultCorrect", true, ShowDoneMode::Default, true, true, true, false, false, true, true},
    {"NewDoneButtonFailed", true, ShowDoneMode::DoneButtonClick, false, false, false, false, false, false,
     false},
    {"NewDoneButtonCorrect", true, ShowDoneMode::DoneButtonClick, true, false, true, false, false, false,
     true},
    {"NewUpButton", true, ShowDoneMode::UpButtonClick, false, true, false, false, true, true, false},
    {"NewThumbnail", true, ShowDoneMode::ThumbnailEffect, true, true, false, false, false, true, true},
    {"OldNone", false, ShowDoneMode::None, false, false, false, false, false, true, false},
    {"OldDefaultFailed", false, ShowDoneMode::Default, false, true, false, true, true, true, false},
    {"OldDefaultCorrect", false, ShowDoneMode::Default, true, true, false, true, true, true, true},
    {"OldDoneButtonFailed", false, ShowDoneMode::DoneButtonClick, false, false, false, true, false, false,
     false},
    {"OldDoneButtonCorrect", false, ShowDoneMode::DoneButtonClick, true, false, false, true, true, false,
     true},
    {"OldUpButton", false, ShowDoneMode::UpButtonClick, false, false, false, false, true, true, false},
    {"OldThumbnail", false, ShowDoneMode::ThumbnailEffect, false, true, false, true, true, true, false},
};

class RewardSequenceModes : public RewardTest, public ::testing::WithParamInterface<SequenceCase>
{
};

// Runs one table row from start to end. The checks right after the start cover what must happen
// before any time passes; the ones after the eight seconds cover the settled state.
TEST_P(RewardSequenceModes, EndsAsTheModeSays)
{
    const SequenceCase& c = GetParam();
    Style(c.newStyle);
    ProbeTaskScript& probe = StartProbe();
    // The failed rows leave the probe as StartProbe made it. A correct row needs both the flag and
    // the Done status set before the sequence starts, because the result is saved at the start.
    if (c.allCorrect)
    {
        probe.isCorrectAllAnswers = true;
        probe.currStatus = TaskResult::Status::Done;
    }
    const int savesBefore = probe.saves;
    const int totalBefore = LanguageTotal();
    engine::RoutineHandle sequence = StartSequence(c.mode, &probe);
    // The result is saved and written at once, and the task waits.
    EXPECT_EQ(probe.saves, savesBefore + 1);
    EXPECT_TRUE(StoredResultOf(12, 1));
    EXPECT_TRUE(probe.IsPaused());
    Run(8.0);
    // Makes sure that the eight seconds were enough; otherwise the checks below would read a state
    // from the middle of the sequence.
    EXPECT_FALSE(sequence.IsRunning());

    TransitionScreen* transition = TransitionScreen::Instance();
    EXPECT_EQ(transition->IsCovering(), c.overlayCovers);
    EXPECT_EQ(transition->IsSwallowingTouches(), c.overlayCovers);
    // IsInstance comes first so that Instance is not asked for a panel that was never built, which
    // is a valid outcome for several rows.
    const bool doneShown = DonePanel::IsInstance() && DonePanel::Instance()->IsPanelShown();
    EXPECT_EQ(doneShown, c.donePanelShown);
    EXPECT_EQ(RewardPanel::IsInstance(), c.rewardPanelBuilt);
    EXPECT_EQ(naviPanel->shown, c.naviPanelShown);
    EXPECT_EQ(probe.IsPaused(), c.taskPaused);
    EXPECT_EQ(starsFlown > 0, c.starsFly);
    // The sequence moves no stars into the language total by itself, however often it runs.
    const int totalAfter = LanguageTotal();
    // The first run may leave the total equal or higher, so just a drop fails here. The second run
    // below, on a task whose result is already stored, is held to the exact same total.
    EXPECT_GE(totalAfter, totalBefore);
    StartSequence(c.mode, &probe);
    Run(8.0);
    EXPECT_EQ(LanguageTotal(), totalAfter);
}

// GoogleTest builds the test's name from the row's name, so the names must be unique and made of
// letters, digits or underscores. The first row runs as
// ByMode/RewardSequenceModes.EndsAsTheModeSays/NewNone.
INSTANTIATE_TEST_SUITE_P(ByMode, RewardSequenceModes, ::testing::ValuesIn(sequenceCases),
                         [](const ::testing::TestParamInfo<SequenceCase>& row) { return row.param.name; });

// Stops the sequence at 18 moments per style, after 0, 23, 46 and so on up to 391 frames, and
// expects the stored result to survive each time. The step of 23 spreads the stops over the
// sequence without trying all 400 frames.
TEST_F(RewardTest, AKillBetweenAnyTwoStepsKeepsWhatWasSaved)
{
    for (const bool isNew : {true, false})
        for (int frames = 0; frames < 400; frames += 23)
        {
            SCOPED_TRACE("new style " + std::to_string(isNew) + ", killed after " + std::to_string(frames) +
                         " frames");
            Style(isNew);
            // Replaces the result that the previous round stored. Without a fresh one the
            // assertion below would fail, and the later check could pass on old data.
            LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
            ASSERT_FALSE(StoredResultOf(12, 1));
            ProbeTaskScript& probe = StartProbe();
            probe.isCorrectAllAnswers = true;
            probe.currStatus = TaskResult::Status::Done;
            const int totalBefore = LanguageTotal();
            engine::RoutineHandle sequence = StartSequence(ShowDoneMode::DoneButtonClick, &probe);
            // With zero frames the sequence is stopped right after its start, so the result has to
            // be stored within the starting call itself.
            driver.Steps(frames, frame);
            sequence.Stop();
            // The overlay goes too, and two more frames run without it before the stored result is
            // read.
            TransitionScreen::DestroyInstance();
            driver.Steps(2, frame);
            EXPECT_TRUE(StoredResultOf(12, 1));
            EXPECT_GE(LanguageTotal(), totalBefore);
            // The next round starts a probe of its own, so this one is removed first and gets a
            // frame to go.
            driver.world.Destroy(probe.GetObject());
            driver.Steps(1, frame);
        }
}

TEST_F(RewardTest, AMissingLessonResultIsNeverTouched)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    // The reset comes after StartProbe, so the probe starts with a lesson result in place and the
    // sequence is the one to find it gone. It must then finish and leave the task running.
    LessonResult::currentLessonResult.reset();
    engine::RoutineHandle sequence = StartSequence(ShowDoneMode::DoneButtonClick, &probe);
    Run(6.0);
    EXPECT_FALSE(sequence.IsRunning());
    EXPECT_FALSE(probe.IsPaused());
}

TEST_F(RewardTest, WithoutATaskTheSequenceEndsAtOnce)
{
    Style(true);
    engine::RoutineHandle sequence = StartSequence(ShowDoneMode::Default, nullptr);
    // No time runs between the start and this check, so the sequence has to end inside the
    // starting call.
    EXPECT_FALSE(sequence.IsRunning());
    EXPECT_FALSE(TransitionScreen::Instance()->IsCovering());
}

TEST_F(RewardTest, TheRewardShowsOncePerVisit)
{
    Style(false);
    ProbeTaskScript& probe = StartProbe();
    probe.isCorrectAllAnswers = true;
    probe.currStatus = TaskResult::Status::Done;
    StartSequence(ShowDoneMode::Default, &probe);
    Run(6.0);
    EXPECT_EQ(starsFlown, 1);
    EXPECT_TRUE(TransitionScreen::IsRewardWasShown(probe));
    // A thumbnail change later skips the character and slides the panel over 0.3 s.
    RewardPanel::DestroyInstance();
    Run(0.1);
    StartSequence(ShowDoneMode::ThumbnailEffect, &probe, 2);
    Run(6.0);
    EXPECT_EQ(starsFlown, 1);
    // The panel was destroyed before the second run, so an instance found here would have been
    // built by that run.
    EXPECT_FALSE(RewardPanel::IsInstance());
    // The 2 is the index given to StartSequence, so the recorded call shows that it reached the
    // navigation panel unchanged.
    EXPECT_TRUE(naviPanel->Has("thumbnailTo(2)"));
}

TEST_F(RewardTest, DoneAndUpButtonsNeverFlyTheThumbnail)
{
    Style(false);
    ProbeTaskScript& probe = StartProbe();
    // The mode is the thumbnail one, but the index of -100 names no card to slide to.
    StartSequence(ShowDoneMode::ThumbnailEffect, &probe, -100);
    Run(6.0);
    // Searching backwards from position 0 can match just at the start of the string, so this is a
    // prefix test that catches thumbnailTo with any argument.
    for (const std::string& call : naviPanel->calls)
        EXPECT_EQ(call.rfind("thumbnailTo", 0), std::string::npos) << call;
}

TEST_F(RewardTest, ClosingThePanelAfterTheUpButtonResumesTheTask)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    StartSequence(ShowDoneMode::UpButtonClick, &probe);
    Run(4.0);
    // Both states must hold before the panel is closed, or the checks at the end would pass
    // without the closing having done anything.
    ASSERT_TRUE(naviPanel->shown);
    ASSERT_TRUE(probe.IsPaused());
    naviPanel->Slide(false, 0.5f);
    // One second covers the half-second slide and leaves time for the task to be resumed after it.
    Run(1.0);
    EXPECT_FALSE(probe.IsPaused());
    EXPECT_FALSE(TransitionScreen::Instance()->IsCovering());
}

// The up button's panel takes the place of a done button on its way in or shown; the other
// sequences leave it where it is.
TEST_F(RewardTest, TheUpButtonSlidesTheDoneButtonOut)
{
    using State = DraggingHandler::StateOfShow;
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    DoneButton* done =
        DoneButton::CreateNewObj("DoneButton", PelluviaController::objectsTrf.Get(), {400.0f, 64.0f},
                                 {400.0f, -300.0f, -610.0f}, {900.0f, -300.0f, -610.0f}, false);
    ASSERT_TRUE(done);
    // StartSequence receives just the mode and the probe, so the button is made known through this
    // static field.
    PelluviaController::_DoneButton = *done;
    // Default comes first and must leave the button alone. Both rounds bring the button back to
    // Shown before the sequence starts, so the order does not decide the outcome.
    for (const ShowDoneMode mode : {ShowDoneMode::Default, ShowDoneMode::UpButtonClick})
    {
        SCOPED_TRACE(static_cast<int>(mode));
        // A zero duration and a short run put the button in its resting state, so that any later
        // change comes from the sequence.
        done->AnimToShowPanel(0.0f);
        Run(0.1);
        ASSERT_EQ(done->State(), State::Shown);
        StartSequence(mode, &probe);
        Run(4.0);
        EXPECT_EQ(done->State(), mode == ShowDoneMode::UpButtonClick ? State::Hidden : State::Shown);
    }
}

TEST_F(RewardTest, AcceleratedTestShortensTheWaits)
{
    struct Row
    {
        float wait;
        float expected;
    };
    // The wait is multiplied by 0.24 and never goes below 0.12. So 1.2 gives 0.288 and 0.6 gives
    // 0.144, while 0.1 would give 0.024 and is raised to 0.12.
    const Row rows[] = {{1.2f, 0.288f}, {1.0f, 0.24f},  {0.1f, 0.12f},
                        {2.0f, 0.48f},  {0.6f, 0.144f}, {0.01f, 0.12f}};
    // Checked before the two settings are switched on: the wait then comes back unchanged.
    EXPECT_FLOAT_EQ(TransitionScreen::LessIfTest(1.2f), 1.2f);
    Settings::SetAutoTest(true);
    Settings::SetAccelerateTest(true);
    for (const Row& row : rows)
        EXPECT_NEAR(TransitionScreen::LessIfTest(row.wait), row.expected, 1e-5f) << row.wait;
}

} // namespace
} // namespace pelluvia::test
