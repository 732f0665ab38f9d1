/*
 * Plays small JSON lessons through the player's navigation and checks where each move lands, which
 * transition it picks and what it stores. A test builds its lesson, opens it on the information
 * screen, then moves with the helpers or direct navigation calls and steps frames until the change
 * is over. A listener added in SetUp writes reward requests into the shared call log, which
 * Rewards reads back, so a test clears the log before the move it judges. Moves take zero-based
 * indices, with -1 for the information screen and the task count for the result screen; StatusOf
 * and the jump fields take task ids.
 */
#include "tests/player/PlayerFixture.h"

#include "content/CurrentTask.h"
#include "content/TaskWebViewBehaviour.h"
#include "platform/WebView.h"
#include "player/PlayerWiring.h"
#include "storage/ServerHosts.h"
#include "tests/support/app/RecordingWebView.h"

#include "content/TaskResult.h"
#include "player/NaviRequests.h"
#include "settings/Features.h"

namespace pelluvia::test
{
namespace
{

using Status = TaskResult::Status;

// Ends by itself after 0.2 seconds, so a test can see the navigation both while a sequence is set
// and after it has finished.
engine::Routine ShortSequence()
{
    co_await engine::WaitSeconds(0.2f);
}

class LessonNavigationTest : public PlayerTest
{
protected:
    void SetUp() override
    {
        PlayerTest::SetUp();
        // The reward sequence's mode tells the transition the navigation chose (no overlay
        // answers, so no sequence runs).
        LessonPlayerEvents::rewardSequenceAsked.Subscribe(
            *wiring,
            [this](ShowDoneMode mode, TaskScript*, int endTaskIdx, float, engine::Routine&) {
                // The mode is logged as its number, so reward(1,3) is mode 1 towards index 3. The
                // routine reference stays untouched, which leaves no sequence to hold up the next
                // move.
                Log("reward(" + std::to_string(static_cast<int>(mode)) + "," + std::to_string(endTaskIdx) +
                    ")");
            });
    }

    void OpenOnInfo()
    {
        ASSERT_TRUE(Open());
        // Waiting for the loading flag matters as much as the screen: moves asked for while it is
        // set are ignored.
        ASSERT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && !loading; }));
    }
    void GoTo(int idx)
    {
        Navigation()->GoToTask(idx, true, false, TransitionMode::Norm, true);
        // An index equal to the task count leads to the result screen instead of a task, so that
        // screen ends the wait as well.
        ASSERT_TRUE(StepUntil([&] { return RunningAt(idx) || (scene->ShowingResult() && Idle()); }));
    }
    // Forward from the running task, then wait until the change ended.
    void Forward()
    {
        Navigation()->GoForward(false);
        // A probe that exists must also have run, otherwise the wait could end on a task screen
        // that is there but not started. Without a probe, as on the result screen or a web page,
        // an idle navigation is enough.
        ASSERT_TRUE(StepUntil([&] { return Idle() && (Probe() ? Probe()->runs > 0 : true) && !loading; }));
    }
    void Back()
    {
        Navigation()->GoBack();
        ASSERT_TRUE(StepUntil([&] { return Idle() && !loading; }));
    }
    // Stores a result of that status for the task at the index.
    void Store(int idx, Status status)
    {
        Task* task = lesson->GetTaskByIndex(idx);
        // The factory picks the kind of result by the task's type. Id, lesson and status are set
        // before the result is handed over, because ownership moves with it and made must not be
        // used afterwards.
        std::unique_ptr<TaskResult> made = TaskResultFactory::Create(task->type);
        made->taskId = task->taskId;
        made->lesson = lesson;
        made->SetStatus(status);
        LessonResult::AddTaskResult(task, std::move(made), false);
    }
    std::vector<std::string> Rewards() const
    {
        std::vector<std::string> found;
        // Keeps the log's order and cuts each entry at its first '@'. An entry without one stays
        // whole, since find then gives npos and substr runs to the end.
        for (const std::string& call : calls)
            if (call.rfind("reward(", 0) == 0) found.push_back(call.substr(0, call.find('@')));
        return found;
    }
};

// Ids run from 1 and indices from 0, so the group id 4 names the task at index 3. That task
// carries its own id as group id, which makes it the head; index 4 carries the same id and is a
// member.
TEST_F(LessonNavigationTest, RelevanceSkipsOptionalInvisibleAndGroupMembers)
{
    Features::showBonusPanel = true;
    // 0 A, 1 optional, 2 invisible, 3 group head H, 4 member of H, 5 D, 6 slideshow
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2, 1, R"(, "tags": ["level-1-opt"])"),
                     ProbeTask(3, 1, R"(, "tags": ["level-9"])"), ProbeTask(4, 1, R"(, "group_task_id": 4)"),
                     ProbeTask(5, 1, R"(, "group_task_id": 4)"), ProbeTask(6),
                     R"({"id": 7, "type": "slideshow", "points": 0, "data": {}})"}));
    OpenOnInfo();
    const LessonNavigation& n = *Navigation();
    struct Case
    {
        const char* what;
        int got;
        int expected;
    };
    // The two-argument searches begin at the given index itself. Next from 1 passes the optional 1
    // and the invisible 2 and gives 3; next from 4 passes the member and gives 5; prev from 5
    // stays on 5. With the movie flag, next from 0 passes the probe tasks up to the slideshow at
    // 6. The last three rows hold a yes or no as 1 or 0.
    const Case cases[] = {
        {"next from A", n.GetNextRelevantTask(1, false), 3},
        {"next from the head skips its member", n.GetNextRelevantTask(4, false), 5},
        {"past the end: the task count", n.GetNextRelevantTask(7, false), 7},
        {"outside the list: itself", n.GetNextRelevantTask(-3, false), -3},
        {"movie: only stories and slideshows", n.GetNextRelevantTask(0, true), 6},
        {"prev from D", n.GetPrevRelevantTask(5, false), 5},
        {"prev skips member, invisible, optional", n.GetPrevRelevantTask(4, false), 3},
        {"prev before the first", n.GetPrevRelevantTask(-1, false), -1},
        {"prev with a thumbnail", n.GetPrevRelevantTask(6, true), 5},
        {"one-argument next past the last starred task", n.GetNextRelevantTask(6),
         LessonNavigation::resultScreenTaskIdx},
        {"one-argument next", n.GetNextRelevantTask(1), 3},
        {"last relevant: the slideshow", n.isTaskRelevantLastByIdx(6), 1},
        {"not last: D has the slideshow after it", n.isTaskRelevantLastByIdx(5), 0},
        {"past the end is not last", n.isTaskRelevantLastByIdx(9), 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    EXPECT_EQ(n.GetTasksListForThumnails(), std::vector<int>({0, 3, 5}));
}

// The bar's, the panel's and the strips' questions and requests reach the navigation while it
// lives: the answers are its own, a task asked for opens.
TEST_F(LessonNavigationTest, TheBarsQuestionsAndRequestsReachTheNavigation)
{
    Features::showBonusPanel = true;
    UseLesson(
        Tasks({ProbeTask(1), ProbeTask(2, 1, R"(, "tags": ["level-1-opt"])"), ProbeTask(3), ProbeTask(4)}));
    OpenOnInfo();
    const LessonNavigation& n = *Navigation();
    const auto next = [](int idx, bool isMovie)
    {
        // No task has the index -99, so a question that nobody answers fails the comparison
        // instead of passing by chance.
        int answer = -99;
        NaviRequests::nextRelevantTaskAsked.Raise(idx, isMovie, answer);
        return answer;
    };
    const auto prev = [](int idx, bool hasThumbnail)
    {
        int answer = -99;
        NaviRequests::prevRelevantTaskAsked.Raise(idx, hasThumbnail, answer);
        return answer;
    };
    struct Case
    {
        const char* what;
        int got;
        int expected;
    };
    const Case cases[] = {
        {"next from the first skips the optional one", next(1, false), n.GetNextRelevantTask(1, false)},
        {"next past the end", next(4, false), n.GetNextRelevantTask(4, false)},
        {"prev from the third", prev(3, false), n.GetPrevRelevantTask(3, false)},
        {"prev with a thumbnail", prev(2, true), n.GetPrevRelevantTask(2, true)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.expected) << c.what;
    // The rows above only compare two answers with each other; this fixes the value. The optional
    // task at 1 is passed, which leaves 2.
    EXPECT_EQ(next(1, false), 2);
    std::vector<int> thumbnails;
    NaviRequests::thumbnailTasksAsked.Raise(thumbnails);
    EXPECT_EQ(thumbnails, n.GetTasksListForThumnails());
    bool viewed = true;
    NaviRequests::anyViewedTaskAsked.Raise(viewed);
    EXPECT_EQ(viewed, n.IsAnyViewedTask());

    NaviRequests::goToTaskRequested.Raise(2, true, false, TransitionMode::Norm, true);
    EXPECT_TRUE(StepUntil([&] { return RunningAt(2); }));
}

TEST_F(LessonNavigationTest, ForwardGoesOnToTheNextRelevantTaskAndPastTheLastToTheResults)
{
    Features::showBonusPanel = true;
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2, 1, R"(, "tags": ["level-1-opt"])"),
                     ProbeTask(3, 1, R"(, "tags": ["level-9"])"), ProbeTask(4)}));
    OpenOnInfo();
    Forward();
    EXPECT_TRUE(RunningAt(0));
    Forward();
    EXPECT_TRUE(RunningAt(3));
    Forward();
    EXPECT_TRUE(scene->ShowingResult());
    // Two entries for three moves: leaving the information screen asks for no reward. The last
    // target, 4, is the task count and means the result screen.
    EXPECT_EQ(Rewards(), std::vector<std::string>({"reward(1,3)", "reward(1,4)"}))
        << "a plain forward runs the default reward sequence towards the target";
}

// The done button's sequence, once it has run its course, lets the next press start another.
TEST_F(LessonNavigationTest, AFinishedRewardSequenceNoLongerBlocksTheNext)
{
    int sequences = 0;
    LessonPlayerEvents::rewardSequenceAsked.Subscribe(
        *wiring,
        [&](ShowDoneMode, TaskScript*, int, float, engine::Routine& routine)
        {
            ++sequences;
            // Filling the routine is what makes IsRewardSequenceSet true; a listener that leaves
            // it alone sets no sequence.
            routine = ShortSequence();
        });
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    Forward();
    ASSERT_TRUE(RunningAt(0));
    sequences = 0;
    Navigation()->CheckDone(false, *Probe());
    EXPECT_EQ(sequences, 1);
    EXPECT_TRUE(Navigation()->IsRewardSequenceSet());
    // These frames must cover more than the 0.2 seconds of ShortSequence, or the routine would
    // still be set.
    Frames(60);
    EXPECT_FALSE(Navigation()->IsRewardSequenceSet());
    Navigation()->CheckDone(false, *Probe());
    EXPECT_EQ(sequences, 2);
}

// The task being left is saved before its reward shows, so the reward shows what was stored: a
// task whose answers are all right is stored as done by then.
TEST_F(LessonNavigationTest, TheLeftTaskIsSavedBeforeItsRewardShows)
{
    std::vector<std::string> storedAtReward;
    LessonPlayerEvents::rewardSequenceAsked.Subscribe(
        *wiring, [&](ShowDoneMode, TaskScript*, int, float, engine::Routine&)
        { storedAtReward.push_back(StatusOf(1)); });
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    Forward();
    ASSERT_TRUE(RunningAt(0));
    storedAtReward.clear();
    // Leaving the task turns this flag into a stored Done. If the save came after the reward
    // request, the listener would still read the older status.
    Probe()->isCorrectAllAnswers = true;
    Forward();
    EXPECT_TRUE(RunningAt(1));
    EXPECT_EQ(storedAtReward, std::vector<std::string>({"Done"}));
}

TEST_F(LessonNavigationTest, BackFromTheFirstTaskOpensTheInformationScreenAndFromTheResultsTheLastTask)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    Forward();
    calls.clear();
    Back();
    EXPECT_TRUE(scene->ShowingLessonInfo());
    // Mode 0 towards -1, the index of the information screen.
    EXPECT_EQ(Rewards(), std::vector<std::string>({"reward(0,-1)"})) << "back goes with the forced overlay";
    Navigation()->GoToTask(2, true, false, TransitionMode::Norm, true);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && Idle() && !loading; }));
    Back();
    EXPECT_TRUE(RunningAt(1));
}

TEST_F(LessonNavigationTest, GroupMembersJumpWithoutTransitionAndTheLastStoresTheGroupOnItsHead)
{
    // 0 H head, 1 M1 -> M2, 2 M2, 3 X
    UseLesson(Tasks({ProbeTask(10, 2, R"(, "group_task_id": 10)"),
                     ProbeTask(11, 0, R"(, "group_task_id": 10, "goto_task_id": 12)"),
                     ProbeTask(12, 0, R"(, "group_task_id": 10)"), ProbeTask(13)}));
    OpenOnInfo();
    GoTo(0);
    Forward();
    EXPECT_TRUE(RunningAt(3)) << "forward from the head skips its members";

    Store(0, Status::Opened);
    GoTo(1);
    calls.clear();
    Forward();
    EXPECT_TRUE(RunningAt(2));
    // The jump follows goto_task_id 12, the id of index 2, yet the logged target is 1, the member
    // being left.
    EXPECT_EQ(Rewards(), std::vector<std::string>({"reward(0,1)"}))
        << "a member's jump goes without transition";

    const int before = Total();
    // M2 is the group's last member: leaving it writes a result on the head, id 10. Opened becomes
    // FullyViewed there and adds no points.
    Probe()->currStatus = Status::Opened;
    calls.clear();
    Forward();
    EXPECT_TRUE(RunningAt(3));
    EXPECT_EQ(StatusOf(10), "FullyViewed") << "an Opened member leaves its head viewed";
    EXPECT_EQ(Total(), before);

    GoTo(2);
    // Done on the last member makes the head Done, and its 2 points raise the total from before to
    // before + 2.
    Probe()->currStatus = Status::Done;
    Forward();
    EXPECT_EQ(StatusOf(10), "Done");
    EXPECT_EQ(Total(), before + 2) << "the head's points join the total once";
    // A second pass with the same outcome must not pay again: the total stays at before + 2, not
    // before + 4.
    GoTo(2);
    Probe()->currStatus = Status::Done;
    Forward();
    EXPECT_EQ(Total(), before + 2);
}

TEST_F(LessonNavigationTest, AnAnswerJumpAppliesUntilTheTaskIsDoneAndAnUnknownTargetOpensTheInfo)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2), ProbeTask(3)}));
    OpenOnInfo();
    Forward();
    // This is a task id, so 3 means index 2; a plain forward would have gone to index 1.
    Probe()->answerGotoTaskId = 3;
    calls.clear();
    Forward();
    EXPECT_TRUE(RunningAt(2));
    EXPECT_EQ(Rewards(), std::vector<std::string>({"reward(0,2)"})) << "forced overlay";

    GoTo(0);
    Probe()->answerGotoTaskId = 3;
    Probe()->currStatus = Status::Done;
    Forward();
    EXPECT_TRUE(RunningAt(1)) << "a Done task no longer jumps";

    GoTo(0);
    // The task was left as Done just before, and Done would switch the jump off again.
    Probe()->currStatus = Status::Opened;
    Probe()->answerGotoTaskId = 99;
    Navigation()->GoForward(false);
    EXPECT_TRUE(StepUntil([&] { return scene->ShowingLessonInfo() && Idle() && !loading; }))
        << "a task the lesson does not have gives index -1: the information screen";
}

TEST_F(LessonNavigationTest, APrerollPlaysBeforeItsTaskUntilItIsDone)
{
    // 0 X, 1 P preroll, 2 T
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2, 1, R"(, "flow": "preroll")"), ProbeTask(3)}));
    OpenOnInfo();
    struct Case
    {
        const char* what;
        std::optional<Status> preroll;
        int from;
        int lands;
    };
    // Every row asks for index 2. From 0 the preroll at 1 steps in unless it is Done. From 1 it
    // must not step in once more, or the move would lead back to the screen it started from.
    const Case cases[] = {
        {"no result: the preroll first", std::nullopt, 0, 1},
        {"Opened: the preroll first", Status::Opened, 0, 1},
        {"Done: never again", Status::Done, 0, 2},
        {"FullyViewed: again", Status::FullyViewed, 0, 1},
        {"FullyViewed while the preroll itself runs: on to the task", Status::FullyViewed, 1, 2},
        {"Opened while the preroll itself runs: on to the task", Status::Opened, 1, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        GoTo(c.from);
        Task* preroll = lesson->GetTaskByIndex(1);
        // The result is set only after arriving at the start, because visiting the preroll or an
        // earlier row may have stored one of its own.
        LessonResult::DeleteTaskResult(preroll);
        if (c.preroll) Store(1, *c.preroll);
        // Leaving a task saves it. When the preroll itself is left, the probe must carry the row's
        // status, or that save could replace the stored one.
        Probe()->currStatus = c.preroll && c.from == 1 ? *c.preroll : Status::Opened;
        Navigation()->GoToTask(2, true, false, TransitionMode::Norm, true);
        ASSERT_TRUE(StepUntil([&] { return Idle() && Probe() && Probe()->runs > 0 && !loading; }));
        EXPECT_EQ(CurrentIdx(), c.lands);
    }
}

TEST_F(LessonNavigationTest, BackFromTheResultsPassesAViewedLastPostroll)
{
    // 0 A, 1 B, 2 Q postroll
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2), ProbeTask(3, 1, R"(, "flow": "postroll")")}));
    OpenOnInfo();
    Navigation()->GoToTask(3, true, false, TransitionMode::Norm, true);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && Idle() && !loading; }));
    // Viewed, the postroll at 2 is passed and back lands on 1. Stored as Opened later on, it is
    // where back lands.
    Store(2, Status::FullyViewed);
    Back();
    EXPECT_TRUE(RunningAt(1));
    Navigation()->GoToTask(3, true, false, TransitionMode::Norm, true);
    ASSERT_TRUE(StepUntil([&] { return scene->ShowingResult() && Idle() && !loading; }));
    Store(2, Status::Opened);
    Back();
    EXPECT_TRUE(RunningAt(2)) << "a postroll not viewed yet is shown";
}

// A postroll passed on the way through a finished lesson gets the plain overlay, whatever
// transition was asked for; a lesson not finished yet keeps the one asked for.
TEST_F(LessonNavigationTest, AFinishedLessonPassesAPostrollWithThePlainOverlay)
{
    PelluviaController::IsNewNavi = false;
    std::vector<TransitionMode> modes;
    // Notes the mode and reports the transition part as ended at once, as no effect is played here
    // that could end it.
    LessonPlayerEvents::transitionEffectRequested.Subscribe(*wiring,
                                                            [&](TaskScript*, TransitionMode mode)
                                                            {
                                                                modes.push_back(mode);
                                                                LessonPlayerEvents::transitionPartEnded.Raise(
                                                                    false);
                                                            });
    int progress = 0;
    LessonResult::currentLevelScoreAsked.Subscribe(*wiring, [&](int, ScoreAndIsDone& record)
                                                   { record.progress = progress; });
    // 0 A, 1 Q postroll, 2 B
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2, 1, R"(, "flow": "postroll")"), ProbeTask(3)}));
    OpenOnInfo();
    // 99 and 100 lie on both sides of the finished mark: only the full 100 turns Norm into
    // ForceOverlay.
    for (const auto& [percent, expected] :
         {std::pair{99, TransitionMode::Norm}, std::pair{100, TransitionMode::ForceOverlay}})
    {
        SCOPED_TRACE(percent);
        progress = percent;
        modes.clear();
        Navigation()->GoToTask(1, true, false, TransitionMode::Norm, true);
        // In the second row the lesson already stands on index 1, so there the wait rests on Idle
        // and the loading flag.
        ASSERT_TRUE(StepUntil([&] { return CurrentIdx() == 1 && Probe() && Idle() && !loading; })) << State();
        EXPECT_EQ(modes, std::vector<TransitionMode>({expected}));
    }
}

TEST_F(LessonNavigationTest, TheNextPostrollQueryFollowsItsResult)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2, 1, R"(, "flow": "postroll")")}));
    OpenOnInfo();
    GoTo(0);
    // A missing result and an Opened one both count as not viewed; FullyViewed does not.
    EXPECT_TRUE(Navigation()->isNextPostrollLastAndNotViewed()) << "no result";
    Store(1, Status::Opened);
    EXPECT_TRUE(Navigation()->isNextPostrollLastAndNotViewed());
    Store(1, Status::FullyViewed);
    EXPECT_FALSE(Navigation()->isNextPostrollLastAndNotViewed());
}

TEST_F(LessonNavigationTest, ALessonWithNoTaskOnItsRoadIgnoresTaskChanges)
{
    UseLesson(
        Tasks({ProbeTask(1, 0, R"(, "tags": ["level-9"])"), ProbeTask(2, 1, R"(, "tags": ["level-9"])")}));
    OpenOnInfo();
    Navigation()->GoToTask(0, true, false, TransitionMode::Norm, true);
    // Nothing is expected to happen, so there is no event to wait for: a few frames give a wrongly
    // started change time to show.
    Frames(10);
    EXPECT_TRUE(scene->ShowingLessonInfo());
    EXPECT_FALSE(Navigation()->IsTaskChangeRunning());
}

// Its only task gives no star, yet it is the lesson: the child must get past the information screen.
TEST_F(LessonNavigationTest, ALessonWhoseOnlyTaskGivesNoStarOpensIt)
{
    UseLesson(Tasks({ProbeTask(1, 0)}));
    OpenOnInfo();
    Navigation()->GoToTask(0, true, false, TransitionMode::Norm, true);
    Frames(10);
    EXPECT_TRUE(scene->ShowingTask());
    EXPECT_EQ(CurrentIdx(), 0);
    EXPECT_FALSE(Navigation()->IsTaskChangeRunning());
}

TEST_F(LessonNavigationTest, RequestsWhileTheLoadingBarShowsAreIgnored)
{
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2)}));
    OpenOnInfo();
    Forward();
    loading = true;
    Navigation()->GoForward(false);
    Navigation()->GoBack();
    Frames(5);
    EXPECT_FALSE(Navigation()->IsTaskChangeRunning());
    EXPECT_EQ(CurrentIdx(), 0);
}

// A web page finished while the change that opened it still runs leads on once that change has
// ended: a move asked for during a change is otherwise dropped, and the lesson would stand still.
TEST_F(LessonNavigationTest, AWebPageFinishedDuringItsOwnChangeStillLeadsOn)
{
    PlayerWiring::Connect(*wiring);
    UseLesson(Tasks({ProbeTask(1), ProbeTask(2), ProbeTask(3)}));
    OpenOnInfo();
    GoTo(0);
    // The page's behaviour only names its task here; inactive, it shows no view.
    engine::Object& pageObject = driver.world.CreateObject("Page");
    pageObject.SetActive(false);
    pageObject.AddComponent<CurrentTask>().task = lesson->GetTaskByIndex(1);
    auto& page = pageObject.AddComponent<TaskWebViewBehaviour>();
    Navigation()->GoToTask(1, true, false, TransitionMode::Norm, true);
    // No frame has passed since the request. Were the change over already, the event would take
    // the ordinary way and the test would show nothing.
    ASSERT_FALSE(Idle());
    TaskWebViewBehaviour::pageFinished.Raise(page);
    EXPECT_TRUE(StepUntil([&] { return RunningAt(2); }));
}

// Pages keep no result, so they earn no thumbnail star: a finished page still leads to the page
// after it, as forward does, not past the lesson's last starred task to the result screen.
TEST_F(LessonNavigationTest, AFinishedWebPageLeadsToThePageAfterIt)
{
    PlayerWiring::Connect(*wiring);
    ServerHosts::webclient = "web.test";
    ::test::RecordingWebView* view = nullptr;
    // Each new view is also put into view, so the test can send messages as the page would and
    // read what was loaded.
    WebView::SetFactory([&view](engine::Object& host) -> WebView*
                        { return view = &host.AddComponent<::test::RecordingWebView>(); });
    const auto page = [](int id)
    {
        return R"({"id": )" + std::to_string(id) +
               R"(, "type": "animation", "points": 1, "data": {"title": "P"}})";
    };
    UseLesson(Tasks({ProbeTask(1), page(2), page(3)}));
    OpenOnInfo();
    Navigation()->GoToTask(1, true, false, TransitionMode::Norm, true);
    ASSERT_TRUE(StepUntil([&] { return view && CurrentIdx() == 1 && !view->loaded.empty(); })) << State();
    view->onMessage("LOADED");
    view->pageDrawn = true;
    ASSERT_TRUE(StepUntil([&] { return Idle() && !loading; })) << State();
    // This message is the page's way to finish; index 2 is a page too, so landing there shows that
    // missing stars do not matter here.
    view->onMessage("done");
    // The next page then waits for its own load.
    ASSERT_TRUE(StepUntil([&] { return CurrentIdx() != 1; })) << State();
    EXPECT_EQ(CurrentIdx(), 2);
    EXPECT_FALSE(scene->ShowingResult());
}

// A web page has no task screen: forward leads on from it whether it opened or not, and a page
// that could not be opened ends the wait that held the bar.
TEST_F(LessonNavigationTest, ForwardLeadsOnFromAWebPageOpenedOrNot)
{
    ServerHosts::webclient = "web.test";
    ::test::RecordingWebView* view = nullptr;
    WebView::SetFactory([&view](engine::Object& host) -> WebView*
                        { return view = &host.AddComponent<::test::RecordingWebView>(); });
    const std::string page = R"({"id": 2, "type": "animation", "points": 1, "data": {"title": "Page"}})";
    UseLesson(Tasks({ProbeTask(1), page, ProbeTask(3), page, ProbeTask(5)}));
    for (const bool opened : {true, false})
    {
        SCOPED_TRACE(opened ? "opened" : "not opened");
        const int at = opened ? 1 : 3;
        if (!scene) OpenOnInfo();
        Navigation()->GoToTask(at, true, false, TransitionMode::Norm, true);
        ASSERT_TRUE(StepUntil([&] { return view && CurrentIdx() == at && !view->loaded.empty(); }))
            << State();
        // The page has been asked to load but has not answered, and that holds the loading flag.
        ASSERT_TRUE(loading);
        if (opened)
        {
            view->onMessage("LOADED");
            view->pageDrawn = true;
        }
        else
        {
            view->failure = "The page did not load: Could not connect";
        }
        ASSERT_TRUE(StepUntil([&] { return Idle() && !loading; })) << State();
        EXPECT_EQ(Probe(), nullptr);
        Forward();
        EXPECT_TRUE(RunningAt(at + 1)) << State();
        // Makes the next pass wait for its own view instead of finding this one, which already has
        // loads recorded.
        view = nullptr;
    }
    // The factory captures the local view by reference, so it must not be called after this test
    // returns.
    WebView::ResetForTests();
}

} // namespace
} // namespace pelluvia::test
