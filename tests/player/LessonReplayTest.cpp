/*
 * Plays short lessons of probe tasks through the lesson navigation and compares the language's
 * star total before and after each replay. A test sets a probe's currStatus by hand in place of a
 * child solving the task, and the stars then move when that task is saved, left or replayed. The
 * current lesson result, the language scores and the analytics events are shared static state, so
 * a test reads a start value first or sets its own total. Checks placed right after a navigation
 * call, with no frame stepped between, prove that the effect is immediate; the others wait through
 * StepUntil.
 */
#include "tests/player/PlayerFixture.h"

#include "content/TaskResult.h"
#include "platform/AnalyticsClient.h"
#include "settings/Features.h"
#include "ui/dialogs/DialogM.h"

namespace pelluvia::test
{
namespace
{

using Status = TaskResult::Status;

// A reward sequence that outlasts the test.
engine::Routine LongSequence()
{
    co_await engine::WaitSeconds(100.0f);
}

// Replays, the done check and leaving the lesson, with the language's star total checked on
// every road that moves stars.
class LessonReplayTest : public PlayerTest
{
protected:
    // A failed ASSERT in a helper returns from that helper only, so the calling test still runs
    // its next lines.
    void OpenOnInfo()
    {
        ASSERT_TRUE(Open());
        ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; }));
    }
    void Settle(int idx)
    {
        ASSERT_TRUE(StepUntil([&] { return RunningAt(idx); })) << State();
    }
    void ForwardTo(int idx)
    {
        Navigation()->GoForward(false);
        Settle(idx);
    }
    // Plays task 0 to Done and leaves it for task 1.
    void DoFirstTask()
    {
        OpenOnInfo();
        ForwardTo(0);
        Probe()->currStatus = Status::Done;
        ForwardTo(1);
    }
    // Searches from the newest event back. A taskEnd that has no isReplay, or has one that is not
    // a string, is passed over and the search goes on to older events.
    std::string LastTaskEndReplayFlag() const
    {
        const auto& events = AnalyticsClient::Instance().Events();
        for (auto it = events.rbegin(); it != events.rend(); ++it)
            if (it->name == "taskEnd")
                for (const auto& [key, value] : it->properties)
                    if (key == "isReplay" && std::holds_alternative<std::string>(value))
                        return std::get<std::string>(value);
        return "<none>";
    }
};

TEST_F(LessonReplayTest, ReplayingTheRunningDoneTaskTakesItsStarsOffAndRedoingItBringsThemBack)
{
    // Ids and indexes differ: ProbeTask(1, 3) has id 1, is worth 3 stars and stands at index 0.
    // StatusOf takes the id, while ForwardTo, Settle and GoReplayTask take the index.
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    const int start = Total();
    ForwardTo(0);
    Probe()->currStatus = Status::Done;
    ForwardTo(1);
    // Going back makes task 0 the running task while its 3 stars are already in the total, which
    // is the case this test needs.
    Navigation()->GoBack();
    Settle(0);
    ASSERT_EQ(Total(), start + 3);

    // Kept only to compare addresses once the replay has built a new screen; it is not
    // dereferenced later.
    const ProbeScreen* before = Probe();
    Navigation()->GoReplayTask(0);
    EXPECT_EQ(Total(), start) << "the stars leave the total at once";
    EXPECT_NE(StatusOf(1), "Done") << "the result no longer says Done";
    Settle(0);
    EXPECT_NE(Probe(), before) << "the task started anew";
    EXPECT_EQ(LastTaskEndReplayFlag(), "true");
    EXPECT_EQ(StatusOf(1), "none") << "left without saving; the replayed task starts with no result";
    EXPECT_EQ(Total(), start);

    Probe()->currStatus = Status::Done;
    ForwardTo(1);
    EXPECT_EQ(Total(), start + 3) << "done again: the stars are back, once";
}

// A done task's screen may report a lower status after its stars joined the total: a check
// that ends while the task is being left (its first save was the reward sequence's), or a tap
// on a done picture when the child comes back to it. The result stays Done, so the total holds
// only the stars the lesson's result holds and a later Done cannot add them a second time.
TEST_F(LessonReplayTest, ADoneTaskWhoseStatusFallsAfterItsStarsJoinedTheTotalStaysDone)
{
    // Each row has a lesson number of its own, so the second row does not begin with the Done
    // result that the first one stored.
    struct Case
    {
        const char* name;
        bool comesBack;
        int lessonNumber;
    };
    for (const Case& row :
         {Case{"fall between the saves of one leave", false, 12}, Case{"fall on a later visit", true, 13}})
    {
        SCOPED_TRACE(row.name);
        UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}), row.lessonNumber);
        OpenOnInfo();
        const int start = Total();
        ForwardTo(0);
        Probe()->currStatus = Status::Done;
        if (row.comesBack)
        {
            ForwardTo(1);
            Navigation()->GoBack();
            Settle(0);
        }
        else
        {
            // Saving here while the task still runs puts the stars in the total; ForwardTo below
            // then saves again with the lowered status.
            Probe()->SaveResult();
        }
        ASSERT_EQ(Total(), start + 3);
        // Both roads have brought in the 3 stars by now, so the lower status reaches a result that
        // is already Done.
        Probe()->currStatus = Status::FullyViewed;
        ForwardTo(1);
        EXPECT_EQ(StatusOf(1), "Done");
        EXPECT_EQ(LessonResult::currentLessonResult->score, 3);
        EXPECT_EQ(Total(), start + 3);

        // Had the result dropped to FullyViewed, this second Done would count as new and the total
        // would be start + 6.
        Navigation()->GoBack();
        Settle(0);
        Probe()->currStatus = Status::Done;
        ForwardTo(1);
        EXPECT_EQ(Total(), start + 3) << "done again: the stars joined the total once";
        LessonScene::DestroyInstance(true);
        Frames(2);
    }
}

TEST_F(LessonReplayTest, ReplayingAnotherDoneTaskDeletesItsResultAndTakesItsStarsOff)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    // Read before DoFirstTask, because that helper opens the lesson and already earns the 3 stars.
    const int start = Scores::currLangScores->CurrentLangTotalScore();
    DoFirstTask();
    ASSERT_EQ(Total(), start + 3);
    // Task 1 is running here, so the replayed result belongs to a task that is not on screen and
    // can be deleted without waiting for a leave.
    Navigation()->GoReplayTask(0);
    EXPECT_EQ(Total(), start);
    EXPECT_EQ(StatusOf(1), "none") << "deleted at once";
    Settle(0);
    Probe()->currStatus = Status::Done;
    ForwardTo(1);
    EXPECT_EQ(Total(), start + 3);
}

TEST_F(LessonReplayTest, ReplayingATaskThatIsNotDoneLeavesTheTotal)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    ForwardTo(0);
    const int start = Total();
    // The task was never Done, so there is nothing to subtract; the total is compared both at the
    // call and after the restart, as either step could move it.
    Navigation()->GoReplayTask(0);
    EXPECT_EQ(Total(), start);
    Settle(0);
    EXPECT_EQ(Total(), start);
}

TEST_F(LessonReplayTest, AReplayKeepsTheDiamondsFoundButSavesNoResult)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    ForwardTo(0);
    const int diamonds = Scores::currLangScores->CurrentLangTotalAdditionalScore();
    Probe()->SetTaskAdditionalScoreForGlobal(5);
    Probe()->currStatus = Status::Done;
    // The save count is read through this pointer only before any frame is stepped, while the old
    // screen still exists; after that the pointer serves for comparison alone.
    const ProbeScreen* left = Probe();
    const int saves = left->saves;
    const int start = Total();
    Navigation()->GoReplayTask(0);
    EXPECT_EQ(left->saves, saves);
    ASSERT_TRUE(StepUntil([&] { return Probe() != left; }));
    // The 5 diamonds join their total although the task's result is not saved, so the two take
    // separate paths out of a replayed task.
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), diamonds + 5);
    EXPECT_EQ(StatusOf(1), "none") << "no result was written";
    EXPECT_EQ(Total(), start) << "nothing was Done before: no stars moved";
}

TEST_F(LessonReplayTest, ReplayingTheLessonTakesItsScoreOffAndPlayingItAgainAddsItBack)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2, 4)}));
    OpenOnInfo();
    const int start = Total();
    ForwardTo(0);
    Probe()->currStatus = Status::Done;
    ForwardTo(1);
    Probe()->currStatus = Status::Done;
    // Forward from the last task leads to the result screen, and leaving that task adds its stars:
    // 3 + 4 = 7.
    Navigation()->GoForward(false);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && Idle() && !loading; }));
    ASSERT_EQ(Total(), start + 7);
    ASSERT_EQ(LessonResult::currentLessonResult->score, 7);

    Navigation()->GoReplayLesson();
    EXPECT_EQ(Total(), start);
    EXPECT_TRUE(Navigation()->isReplay);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && Idle() && !loading; }));
    EXPECT_EQ(LessonResult::currentLessonResult->score, 0);

    ForwardTo(0);
    Probe()->currStatus = Status::Done;
    ForwardTo(1);
    Probe()->currStatus = Status::Done;
    Navigation()->GoForward(false);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && Idle() && !loading; }));
    // A score left in place by the replay would show here as start + 14, or as no gain at all if
    // the tasks still counted as Done.
    EXPECT_EQ(Total(), start + 7) << "each task's stars came back once";
}

TEST_F(LessonReplayTest, ReplayingTheLessonFromATaskSavesNothingOfThatTask)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2, 4)}));
    DoFirstTask();
    // DoFirstTask has already added task 0's 3 stars, so the total without this lesson is 3 lower.
    const int start = Total() - 3;
    Probe()->currStatus = Status::Done;
    Navigation()->GoReplayLesson();
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && Idle() && !loading; }));
    // Task 0's 3 stars are gone and the running task's 4 were not added, although its status was
    // Done when the lesson restarted.
    EXPECT_EQ(Total(), start) << "the running task's stars did not join the restarted lesson";
    EXPECT_EQ(StatusOf(2), "none");
}

TEST_F(LessonReplayTest, ReplaysDeleteOnlyTheChildsOwnChatMessages)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    ForwardTo(0);
    // Drops what opening the lesson recorded, so the list below holds the replays' calls alone.
    calls.clear();
    Navigation()->GoReplayTask(0);
    Settle(0);
    Navigation()->GoReplayLesson();
    std::vector<std::string> deletes;
    for (const std::string& call : calls)
        if (call.rfind("deleteOwnChat", 0) == 0) deletes.push_back(call.substr(0, call.find('@')));
    // The first pair is lesson 12 with task id 1, not index 0; -1 in place of a task id comes from
    // replaying the whole lesson. Exact equality also rules out a repeated delete.
    EXPECT_EQ(deletes, std::vector<std::string>({"deleteOwnChat(12,1)", "deleteOwnChat(12,-1)"}));
}

TEST_F(LessonReplayTest, TheReplayDialogAsksAboutATaskOrTheLesson)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    ForwardTo(0);
    Navigation()->ShowReplayDialog(0);
    EXPECT_EQ(Navigation()->sDialogName, "ReplayTask");
    EXPECT_TRUE(DialogM::isShown());
    // Answer 1 closes the dialog; answer 0, used below, goes through with the replay.
    Navigation()->ReplayDialogClick(1);
    EXPECT_FALSE(DialogM::isShown());
    Navigation()->ShowReplayDialog(-1);
    EXPECT_EQ(Navigation()->sDialogName, "ReplayLesson");
    Navigation()->ReplayDialogClick(0);
    EXPECT_TRUE(Navigation()->isReplay);
}

TEST_F(LessonReplayTest, AResultFileMissingForAScoredLessonAsksAndTheReplaySubtractsWhatItLogs)
{
    UseLesson(Tasks({ProbeTask(1, 3)}));
    // One record more than difficultyLevels, with the score in the last one. Scores are stored for
    // lesson 12 but no result is, and that mismatch makes the scene ask.
    std::vector<ScoreAndIsDone> records(static_cast<std::size_t>(Features::difficultyLevels) + 1);
    records.back().score = 5;
    Scores::currLangScores->SaveScoresAndIsDoneByLevel(12, records);
    const int stored = Scores::currLangScores->GetUniversalScoreByLessonNum(12);
    ASSERT_EQ(stored, 5);
    // A known total makes the expected value plain: 20 - 5 = 15.
    Scores::currLangScores->SetCurrentLangTotalScore(20);
    // The return value is left unchecked, since the open stops at the dialog and has no result
    // until the answer is given.
    Open();
    EXPECT_TRUE(DialogM::isShown());
    EXPECT_FALSE(LessonResult::currentLessonResult);
    scene->ResultDialogClick(0);
    EXPECT_EQ(Total(), 20 - stored);
    EXPECT_TRUE(LessonResult::currentLessonResult);
    EXPECT_TRUE(scene->isCreateNewResult);
    EXPECT_FALSE(DialogM::isShown());
}

TEST_F(LessonReplayTest, GoingHomeLeavesTheLessonAndKeepsTheTask)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    ForwardTo(0);
    Task* task = lesson->GetTaskByIndex(0);
    Navigation()->GoHome();
    EXPECT_EQ(task->historyStr, "GoHome");
    EXPECT_EQ(AppRoot::LastActiveScene(), "HomeScene");
}

TEST_F(LessonReplayTest, TheDoneCheckStartsOneRewardSequenceAtATime)
{
    UseLesson(Tasks({ProbeTask(1, 3), ProbeTask(2)}));
    OpenOnInfo();
    ForwardTo(0);
    std::vector<int> modes;
    // The subscriber supplies the routine through r. As it is still waiting at the second
    // CheckDone, that call must not raise the event again.
    LessonPlayerEvents::rewardSequenceAsked.Subscribe(
        *wiring,
        [&](ShowDoneMode mode, TaskScript*, int, float, engine::Routine& r)
        {
            modes.push_back(static_cast<int>(mode));
            r = LongSequence();
        });
    Navigation()->CheckDone(false, *Probe());
    Navigation()->CheckDone(false, *Probe());
    EXPECT_EQ(modes, std::vector<int>({static_cast<int>(ShowDoneMode::DoneButtonClick)}));
    EXPECT_TRUE(Navigation()->isCheckDone);
    // Without this stop the long sequence would still be running, and the next check would be
    // dropped like the second one.
    Navigation()->StopRewardAndDonePanelCo();
    Probe()->currStatus = Status::Done;
    Navigation()->CheckDone(true, *Probe());
    EXPECT_EQ(modes.back(), static_cast<int>(ShowDoneMode::UpButtonClick)) << "Done with its stored result";
}

} // namespace
} // namespace pelluvia::test
