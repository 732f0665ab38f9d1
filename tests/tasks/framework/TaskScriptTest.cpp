#include "tasks/framework/TaskScript.h"

#include "app/AppRoot.h"
#include "app/BackController.h"
#include "app/PelluviaController.h"
#include "scores/DiamondScorePanel.h"
#include "scores/StarScorePanel.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tasks/toolkit/BackgroundImageScript.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/PelSprite.h"
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelluvia::test
{
namespace
{

using Status = TaskResult::Status;

// One visit of the probe task as the lesson player drives it: created, run when set (the
// scene asks for the run on the first frame), answered or not, on the fake clock.
struct LifecycleCase
{
    const char* name;
    float readyAfter;   // seconds until SetTask; below 0 never
    bool preview;       // loaded as the next task under "PreviewTask"
    bool newNavigation; // TaskScript::newDoneButtonStyle
    int answer;         // 0 none, 1 all correct, 2 not all correct (after the run)
    bool expectLoaded;
    bool expectQuit; // the error dialog after the watchdog
    Status expectStatus;
    bool expectPaused;
};

class TaskScriptLifecycleTest : public FrameworkTest, public ::testing::WithParamInterface<LifecycleCase>
{
};

TEST_P(TaskScriptLifecycleTest, FollowsTheLessonPlayersOrder)
{
    const LifecycleCase& c = GetParam();
    TaskScript::newDoneButtonStyle = c.newNavigation;
    ProbeTaskScript& probe = AddProbe(c.readyAfter, c.preview);
    driver.Step(frame);
    probe.RunTaskSafe(true);
    Run(std::max(0.5f, c.readyAfter + 0.5f));
    if (c.answer == 1) probe.NotifyOnNewAnswerGiven(true);
    if (c.answer == 2) probe.NotifyOnNewAnswerGiven(false);
    // Past the watchdog (12 s), the waiting run's limit (10 s) and every done check.
    Run(14.0);

    EXPECT_EQ(probe.IsLoaded(), c.expectLoaded);
    EXPECT_EQ(DialogM::isShown() && DialogM::Shown().title == Localization::Translate("Oops"), c.expectQuit);
    EXPECT_EQ(probe.IsPaused(), c.expectPaused);
    if (!c.expectQuit)
    {
        EXPECT_EQ(probe.currStatus, c.expectStatus);
    }
    else
    {
        // Not done: stored as Opened, without stars.
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->status(), Status::Opened);
        EXPECT_EQ(stored->taskProgressPc, 0);
        EXPECT_FALSE(scene->Has("saveTaskScore"));
        DialogM::ButtonPressed(0);
        EXPECT_TRUE(scene->Has("goForward(0)"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TaskScriptLifecycleTest,
    ::testing::Values(
        LifecycleCase{"ReadyAtOnceDoneNewNavigation", 0.0f, false, true, 1, true, false, Status::Done, false},
        LifecycleCase{"ReadyAtOnceDoneOldNavigation", 0.0f, false, false, 1, true, false, Status::Done,
                      false},
        LifecycleCase{"ReadyLateNotDone", 5.0f, false, true, 2, true, false, Status::FullyViewed, false},
        LifecycleCase{"ReadyAtOnceLeftAlone", 0.0f, false, true, 0, true, false, Status::Opened, false},
        LifecycleCase{"NeverReady", -1.0f, false, true, 0, false, true, Status::Opened, false},
        LifecycleCase{"NeverReadyOldNavigation", -1.0f, false, false, 0, false, true, Status::Opened, false},
        LifecycleCase{"PreviewStaysPaused", 0.0f, true, true, 0, true, false, Status::Opened, true}),
    [](const ::testing::TestParamInfo<LifecycleCase>& caseInfo) { return std::string(caseInfo.param.name); });

TEST_F(TaskScriptLifecycleTest, SetThenRunInOneOrderFrameByFrame)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTaskSafe(true);
    driver.Step(frame);
    const std::vector<std::string> names = scene->Names();
    ASSERT_GE(names.size(), 3u);
    // SetTask hides the loading indicator, then the run puts the bar in task mode and starts
    // the 15 s forward countdown.
    const int hidden = scene->FrameOf("loadingHidden");
    const int taskMode = scene->FrameOf("naviMode(task)");
    const int timer = scene->FrameOf("forwardTimer(15,0)");
    EXPECT_GE(hidden, 0);
    EXPECT_GE(taskMode, hidden);
    EXPECT_GE(timer, taskMode);
    EXPECT_EQ(probe.RunCount(), 1);
    EXPECT_TRUE(probe.IsLoaded());
}

// The title area shows the task's question in the speech bubble of the widget kit: the question
// as its title, a reference in square brackets as its sub-title.
TEST_F(TaskScriptLifecycleTest, TheTitleAreaAsksInASpeechBubble)
{
    task->title = u"Who made the world? [Genesis 1:1]";
    ProbeTaskScript& probe = AddProbe(0.0f);
    ASSERT_NO_FATAL_FAILURE(BuildAreas(probe));
    BubbleUI_Script* bubble = probe.TitleBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_EQ(bubble->GetObject().Parent(), probe.HeaderArea());
    EXPECT_EQ(bubble->GetTitleText(), u"Who made the world? ");
    EXPECT_EQ(bubble->SubTitleText(), u"Genesis 1:1");
    // The header spans the window: the title's lines keep three paddings from either edge.
    ASSERT_NE(bubble->TitleTextMesh(), nullptr);
    EXPECT_LE(bubble->TitleTextMesh()->TextContainerSize().x,
              bubble->BubbleSize().x - 6.0f * PelluviaController::padding + 0.5f);
}

// The older look's diamond counter stands over the title band's right end: a long title's lines
// keep clear of it on both sides, so that no word (the first of a right-to-left line, the last
// of a left-to-right one) lies under it.
TEST_F(TaskScriptLifecycleTest, ALongTitleKeepsClearOfTheCornerCounter)
{
    ScorePanel::isTopBar = false;
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    ASSERT_NE(diamonds, nullptr);
    diamonds->SetScoreText(654, false);
    const float reach = TaskScript::CornerCountersReach();
    ASSERT_GT(reach, 3.0f * PelluviaController::padding) << "the counter reaches past the title's margin";
    std::u16string title;
    for (int i = 0; i < 30; ++i)
        title += u"In the beginning ";
    task->title = title;
    ProbeTaskScript& probe = AddProbe(0.0f);
    ASSERT_NO_FATAL_FAILURE(BuildAreas(probe));
    BubbleUI_Script* bubble = probe.TitleBubble();
    ASSERT_NE(bubble, nullptr);
    ASSERT_NE(bubble->TitleTextMesh(), nullptr);
    const engine::Object& text = bubble->TitleTextMesh()->Object();
    const float half = bubble->TitleTextMesh()->TextContainerSize().x / 2.0f;
    const float counterLeft = diamonds->GetObject().Position().x - diamonds->Size().x / 2.0f;
    EXPECT_LE(text.Position().x + half, counterLeft + 0.5f);
    EXPECT_GE(text.Position().x - half, -counterLeft - 0.5f);
}

// A screen may destroy the areas it was given and build its own: the task then no longer names
// them, so a check looking at its work area reads no freed object.
TEST_F(TaskScriptLifecycleTest, AnAreaTheScreenDestroysIsNoLongerNamed)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    ASSERT_NO_FATAL_FAILURE(BuildAreas(probe));
    ASSERT_NE(probe.HeaderArea(), nullptr);
    driver.world.DestroyImmediate(*probe.HeaderArea());
    EXPECT_EQ(probe.HeaderArea(), nullptr);
}

TEST_F(TaskScriptLifecycleTest, ASecondRunChangesNothing)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    const std::size_t calls = scene->calls.size();
    probe.RunTask(true);
    EXPECT_EQ(probe.RunCount(), 2);
    EXPECT_EQ(scene->calls.size(), calls);
}

// Going home while a task is still sliding in stops the task before its run comes (from the
// transition's end or a widget's routine); the lesson's results are gone by then, so the late
// run must not start the task.
TEST_F(TaskScriptLifecycleTest, AStoppedScreenNeverRuns)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.StopTask();
    const std::size_t calls = scene->calls.size();
    probe.RunTaskSafe(true);
    Run(0.5);
    probe.RunTask(true);
    EXPECT_EQ(probe.RunCount(), 0);
    EXPECT_EQ(scene->calls.size(), calls);
}

// A failure callback that fires again after its screen quit (a film, a picture or a sound
// failing once more) ended the task again: another "Oops" over the OK, and with the screen's
// own task gone, the lesson's current task (the next one by then) was quit in its place.
TEST_F(TaskScriptLifecycleTest, ASecondQuitChangesNothing)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    std::vector<int> quit;
    engine::Object& listener = driver.world.CreateObject("Listener");
    TaskScreenEvents::taskQuit.Subscribe(listener,
                                         [&quit](const Task& ended) { quit.push_back(ended.taskId); });
    probe.Quit();
    ASSERT_TRUE(DialogM::isShown());
    DialogM::ButtonPressed(0);
    Task* next = lesson->GetTaskById(2);
    ASSERT_NE(next, nullptr);
    Task::SetCurrentTask(next);
    probe.Quit();
    Run(0.5);
    EXPECT_EQ(quit, std::vector<int>{task->taskId});
    EXPECT_FALSE(DialogM::isShown());
    const std::vector<std::string> asked = scene->Names();
    EXPECT_EQ(std::count(asked.begin(), asked.end(), "goForward(0)"), 1);
    EXPECT_EQ(LessonResult::GetTaskResult(next), nullptr);
}

TEST_F(TaskScriptLifecycleTest, TheForwardCountdownRaisesOpenedButNeverLowersDone)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    EXPECT_EQ(probe.currStatus, Status::Opened);
    Run(14.5);
    EXPECT_EQ(probe.currStatus, Status::Opened);
    Run(1.0);
    EXPECT_EQ(probe.currStatus, Status::FullyViewed);

    probe.currStatus = Status::Done;
    probe.SetViewed();
    EXPECT_EQ(probe.currStatus, Status::Done);
}

TEST_F(TaskScriptLifecycleTest, PausingFreezesTheForwardCountdown)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    Run(10.0);
    probe.SetPause(true);
    Run(10.0);
    EXPECT_EQ(probe.currStatus, Status::Opened);
    probe.SetPause(false);
    Run(5.5);
    EXPECT_EQ(probe.currStatus, Status::FullyViewed);
}

// The ring on the forward button follows the screen's pause, once the countdown exists.
TEST_F(TaskScriptLifecycleTest, APauseHoldsTheForwardRingOnceItCounts)
{
    std::vector<bool> ring;
    TaskScreenEvents::forwardTimerPauseRequested.Subscribe(*scene,
                                                           [&](bool paused) { ring.push_back(paused); });
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.SetPause(true);
    probe.SetPause(false);
    EXPECT_TRUE(ring.empty()) << "no countdown before the run";
    probe.RunTask(true);
    probe.SetPause(true);
    probe.SetPause(false);
    EXPECT_EQ(ring, (std::vector<bool>{true, false}));
}

// The app learns which task runs (the developer keys stay off while a child types in a
// crossword) and the back key works again.
TEST_F(TaskScriptLifecycleTest, ARunNamesItsTaskAndAllowsTheBackKey)
{
    BackController::ResetForTests();
    AppRoot::session.lastActiveTaskType.clear();
    BackController::isBackPrevent = true;
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    EXPECT_EQ(AppRoot::session.lastActiveTask, task->taskId);
    EXPECT_EQ(AppRoot::session.lastActiveTaskType, "choose_answers");
    EXPECT_EQ(Settings::LastTaskId(), task->taskId);
    EXPECT_FALSE(BackController::isBackPrevent);
    AppRoot::session.lastActiveTaskType.clear();
    BackController::ResetForTests();
}

// The flying stars sweep across the screen from under their parent and are gone after 3 s;
// a pause holds them where they are, and a new flight replaces a running one.
TEST_F(TaskScriptLifecycleTest, FlyingStarsSweepAcrossAndGoAfterThreeSeconds)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    engine::Object& overlay = driver.world.CreateObject("Overlay");
    probe.EffectStarsFly(&overlay);
    driver.Step(frame);
    engine::Object* stars = probe.StarsEffectObject();
    ASSERT_NE(stars, nullptr);
    EXPECT_EQ(stars->Parent(), &overlay);
    Run(0.5);
    const float x = stars->Position().x;
    EXPECT_GT(x, -PelluviaController::ScreenWidth * 0.5f - 50.0f) << "the sweep has begun";
    probe.SetPause(true);
    Run(0.5);
    EXPECT_FLOAT_EQ(stars->Position().x, x) << "paused where it was";
    probe.SetPause(false);
    Run(0.5);
    EXPECT_GT(stars->Position().x, x);

    probe.EffectStarsFly(&overlay);
    driver.Step(frame);
    driver.Step(frame);
    ASSERT_NE(probe.StarsEffectObject(), nullptr);
    EXPECT_NE(probe.StarsEffectObject(), stars) << "a new flight replaces the running one";
    Run(3.2);
    EXPECT_EQ(probe.StarsEffectObject(), nullptr);
    EXPECT_EQ(overlay.FindChild("ParticleEmitter"), nullptr);
}

// The reward lets the stars fly on the transition overlay, which outlives the task: when the
// task's screen goes, its stars go with it instead of bursting over the next task.
TEST_F(TaskScriptLifecycleTest, FlyingStarsGoWithTheirTaskScreen)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    engine::Object& overlay = driver.world.CreateObject("Overlay");
    probe.EffectStarsFly(&overlay);
    Run(0.5);
    ASSERT_NE(overlay.FindChild("ParticleEmitter"), nullptr);
    // As the lesson player leaves a task.
    probe.BeforeDestroyTaskObj();
    driver.world.Destroy(probe.GetObject());
    Run(0.1);
    EXPECT_EQ(overlay.FindChild("ParticleEmitter"), nullptr);
}

TEST_F(TaskScriptLifecycleTest, AWatchdogWaitsForTheAreasBackground)
{
    // A healthy task whose background picture takes 25 s is not ended at 12 s.
    task->backgroundImage = std::make_unique<BackgroundImage>();
    bool loading = true;
    TaskScreenEvents::backgroundLoadingAsked.Subscribe(*scene, [&](bool& l) { l = l || loading; });
    BackgroundImageScript::Instance();
    ProbeTaskScript& probe = AddProbe(-1.0f);
    driver.Step(frame);
    // As the lesson player does: the run is asked for once the task is set.
    probe.LoadTaskAreas(
        [&](std::vector<Task::Area>&, engine::BoxCollider*)
        {
            probe.SetTask();
            probe.RunTaskSafe(true);
        });
    Run(20.0);
    EXPECT_FALSE(DialogM::isShown());
    loading = false;
    Run(1.0);
    EXPECT_TRUE(probe.IsLoaded());
    EXPECT_FALSE(DialogM::isShown());
}

// ---- answers and status

class TaskScriptAnswersTest : public FrameworkTest
{
protected:
    ProbeTaskScript& Running(bool newNavigation)
    {
        TaskScript::newDoneButtonStyle = newNavigation;
        ProbeTaskScript& probe = AddProbe(0.0f);
        driver.Step(frame);
        probe.RunTask(true);
        return probe;
    }
};

TEST_F(TaskScriptAnswersTest, StatusTransitions)
{
    struct Step
    {
        bool allCorrect;
        Status expected;
    };
    const Step steps[] = {{false, Status::FullyViewed},
                          {true, Status::Done},
                          {true, Status::Done},
                          {false, Status::FullyViewed},
                          {true, Status::Done}};
    for (bool newNavigation : {true, false})
    {
        SCOPED_TRACE(newNavigation ? "new navigation" : "old navigation");
        ProbeTaskScript& probe = Running(newNavigation);
        for (const Step& step : steps)
        {
            probe.NotifyOnNewAnswerGiven(step.allCorrect);
            EXPECT_EQ(probe.currStatus, step.expected);
        }
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskScriptAnswersTest, ADoneTaskThatGoesWrongLosesTheStarCounterOnExit)
{
    task->points = 2;
    ProbeTaskScript& probe = Running(true);
    probe.NotifyOnNewAnswerGiven(true);
    EXPECT_TRUE(probe.ShowStarScoreOnExit());
    probe.NotifyOnNewAnswerGiven(false);
    EXPECT_FALSE(probe.ShowStarScoreOnExit());
    EXPECT_EQ(probe.currStatus, Status::FullyViewed);
}

TEST_F(TaskScriptAnswersTest, SelectedAnswersCountInStars)
{
    struct Case
    {
        float coef;
        int stars;
        int given;
        int expected;
    };
    // A coefficient read as 0 or less counts as 1.
    const Case cases[] = {
        {2.0f, 5, 3, 2}, {2.0f, 1, 3, 1}, {1.0f, 5, 4, 4}, {0.0f, 5, 3, 3}, {-2.0f, 5, 2, 2}};
    ProbeTaskScript& probe = Running(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "coef " << c.coef << " stars " << c.stars << " given " << c.given);
        task->SetAnswerStarsCount(c.stars);
        task->answCountCoef = c.coef;
        probe.SetSelectedAnswCount(c.given);
        EXPECT_EQ(probe.SelectedAnswCount(), c.expected);
    }
}

TEST_F(TaskScriptAnswersTest, OnlyTheFirstOfTwoDoneChecksRunsAndAPressRestartsIt)
{
    ProbeTaskScript& probe = Running(true);
    probe.CheckDoneWithDelay(false);
    Run(0.5);
    probe.CheckDoneWithDelay(false);
    Run(0.5);
    const auto first = scene->Names();
    EXPECT_EQ(std::count(first.begin(), first.end(), "checkDone(0)"), 1);
    probe.CheckDoneWithDelay(false, true);
    Run(0.25);
    const auto names = scene->Names();
    EXPECT_EQ(std::count(names.begin(), names.end(), "checkDone(0)"), 2);
}

TEST_F(TaskScriptAnswersTest, TheDonePanelPointsAtForwardLaterEachTime)
{
    ProbeTaskScript& probe = Running(true);
    for (int i = 0; i < 4; ++i)
        probe.OnDonePanelShown();
    const auto names = scene->Names();
    std::vector<std::string> points;
    for (const std::string& name : names)
        if (name.rfind("pointAtForward", 0) == 0) points.push_back(name);
    EXPECT_EQ(points, (std::vector<std::string>{"pointAtForward(1)", "pointAtForward(4)", "pointAtForward(9)",
                                                "pointAtForward(9)"}));
}

TEST_F(TaskScriptAnswersTest, TheDonePanelComingUpHidesTheDoneBarAfterPointingAtForward)
{
    ProbeTaskScript& probe = Running(true);
    std::vector<std::size_t> hidesAfterCalls;
    TaskScreenEvents::doneBarHideRequested.Subscribe(*scene,
                                                     [&] { hidesAfterCalls.push_back(scene->calls.size()); });
    probe.OnDonePanelShown();
    ASSERT_EQ(hidesAfterCalls.size(), 1u);
    ASSERT_GE(hidesAfterCalls[0], 1u);
    EXPECT_EQ(scene->Names()[hidesAfterCalls[0] - 1], "pointAtForward(1)");
}

TEST_F(TaskScriptAnswersTest, OldNavigationWithoutPauseMenuOpensNoDonePanel)
{
    for (bool pauseMenu : {false, true})
    {
        SCOPED_TRACE(pauseMenu ? "pause menu" : "no pause menu");
        scene->scene.pauseMenuExists = pauseMenu;
        ProbeTaskScript& probe = Running(false);
        probe.NotifyOnNewAnswerGiven(true);
        Run(3.0);
        EXPECT_EQ(probe.currStatus, Status::Done);
        EXPECT_EQ(scene->Has("showDonePanel"), pauseMenu);
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskScriptAnswersTest, AutoForwardWaitsItsDelay)
{
    struct Case
    {
        bool autoForward;
        float delay;
        float expectedSeconds; // below 0: never
    };
    const Case cases[] = {{true, 0.0f, 2.0f}, {true, 4.0f, 4.0f}, {false, 0.0f, -1.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "auto " << c.autoForward << " delay " << c.delay);
        task->AutoForwardWhenDone = c.autoForward;
        task->autoForwardDelay = c.delay;
        ProbeTaskScript& probe = Running(true);
        probe.currStatus = Status::Done;
        scene->calls.clear();
        probe.TryForwardNextTask();
        if (c.expectedSeconds < 0.0f)
        {
            Run(10.0);
            EXPECT_FALSE(scene->Has("goForward(0)"));
        }
        else
        {
            Run(c.expectedSeconds - 0.1);
            EXPECT_FALSE(scene->Has("goForward(0)"));
            Run(0.2);
            EXPECT_TRUE(scene->Has("goForward(0)"));
        }
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

// ---- result, stars and diamonds

TEST_F(TaskScriptAnswersTest, ProgressFollowsTheAnswerStars)
{
    struct Case
    {
        int stars;
        int selected;
        Status status;
        int expected;
    };
    const Case cases[] = {{4, 3, Status::FullyViewed, 75},
                          {4, 5, Status::Done, 100},
                          {0, 0, Status::Done, 100},
                          {0, 0, Status::FullyViewed, 0}};
    ProbeTaskScript& probe = Running(true);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.selected << " of " << c.stars);
        task->SetAnswerStarsCount(c.stars);
        probe.selectedAnswCount = c.selected;
        probe.currStatus = c.status;
        probe.SaveResult();
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        ASSERT_NE(stored, nullptr);
        EXPECT_EQ(stored->taskProgressPc, c.expected);
        EXPECT_EQ(stored->status(), c.status);
    }
}

TEST_F(TaskScriptAnswersTest, TheFirstJsonHashIsKept)
{
    task->jsonHash = "AAAA";
    ProbeTaskScript& probe = Running(true);
    probe.SaveResult();
    task->jsonHash = "BBBB";
    probe.SaveResult();
    EXPECT_EQ(LessonResult::GetTaskResult(task)->taskJsonHash, "AAAA");
}

TEST_F(TaskScriptAnswersTest, OneTimeDiamondsCompareWholeIdsAndReachTheTotalAtOnce)
{
    EXPECT_TRUE(TaskScript::IsDiamondGranted("12;57;", 12));
    EXPECT_TRUE(TaskScript::IsDiamondGranted("12;57;", 57));
    EXPECT_FALSE(TaskScript::IsDiamondGranted("12;57;", 2));
    EXPECT_FALSE(TaskScript::IsDiamondGranted("12;57;", 7));
    EXPECT_FALSE(TaskScript::IsDiamondGranted("", 1));

    // Task 1 with "11;" stored still gets its diamonds, once.
    Settings::SetTasksDimondShown("11;");
    task->additionalPoints = 5;
    const int before = Scores::currLangScores->CurrentLangTotalAdditionalScore();
    ProbeTaskScript& probe = Running(true);
    EXPECT_EQ(probe.TaskAdditionalScore(), 5);
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), before + 5);
    EXPECT_EQ(Settings::TasksDimondShown(), "11;1;");
    // Saving adds nothing twice.
    probe.SaveResult();
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), before + 5);
    driver.world.Destroy(probe.GetObject());
    driver.Step(frame);

    // Opened again: the stored diamonds come back with the result, nothing is granted twice.
    ProbeTaskScript& again = Running(true);
    EXPECT_EQ(again.TaskAdditionalScore(), 5);
    EXPECT_EQ(Settings::TasksDimondShown(), "11;1;");
    again.SaveResult();
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), before + 5);
}

// The diamond counter shows the granted diamonds once their animation has ended.
TEST_F(TaskScriptAnswersTest, AShownGrantRefreshesTheDiamondCounterAtItsEnd)
{
    ScorePanel::ResetForTests();
    Settings::SetTasksDimondShown("");
    task->additionalPoints = 5;
    DiamondScorePanel* counter = DiamondScorePanel::Instance();
    ASSERT_NE(counter, nullptr);
    counter->UpdateScore();
    const float before = counter->ActualScore();
    Running(true);
    Run(6.0);
    EXPECT_FLOAT_EQ(counter->ActualScore(), before + 5);
    DiamondScorePanel::DestroyInstance();
    ScorePanel::ResetForTests();
}

// The granted diamond and its number take the same share of the shorter side on a tall window
// as on a wide one, so on a tall window they do not stand over half the picture.
TEST_F(TaskScriptAnswersTest, AShownGrantsDiamondIsSizedByTheShorterSide)
{
    struct Screen
    {
        float width, height;
    };
    for (const Screen screen : {Screen{1280.0f, 720.0f}, Screen{720.0f, 1280.0f}})
    {
        SCOPED_TRACE(screen.height);
        PelluviaController::ScreenWidth = screen.width;
        PelluviaController::ScreenHeight = screen.height;
        Settings::SetTasksDimondShown("");
        task->additionalPoints = 5;
        ProbeTaskScript& probe = Running(true);
        Run(0.1);
        const engine::Object* diamond = probe.GetObject().FindChild("FrameCollection");
        ASSERT_NE(diamond, nullptr);
        const PelSprite* sprite = diamond->GetComponent<PelSprite>();
        ASSERT_NE(sprite, nullptr);
        EXPECT_NEAR(sprite->Size().x, 720.0f * 0.25f * 0.7f, 0.5f);
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskScriptAnswersTest, APaidHintLowersTheLanguageTotalOnceOnSave)
{
    Scores::currLangScores->SetCurrentLangTotalAdditionalScore(10);
    ProbeTaskScript& probe = Running(true);
    probe.AddTaskAdditionalScore(-3);
    probe.SaveResult();
    probe.SaveResult();
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), 7);
    EXPECT_EQ(LessonResult::GetTaskResult(task)->a_score(), -3);
}

TEST_F(TaskScriptAnswersTest, DoneResultsAddStarsOnce)
{
    ProbeTaskScript& probe = Running(true);
    probe.currStatus = Status::Done;
    probe.SaveResult();
    EXPECT_TRUE(scene->Has("saveTaskScore"));
}

TEST_F(TaskScriptAnswersTest, ReplayDialogForAnotherVersionOfTheTask)
{
    struct Case
    {
        const char* storedHash;
        const char* taskHash;
        bool expectDialog;
    };
    const Case cases[] = {{"", "AAAA", false}, {"AAAA", "AAAA", false}, {"AAAA", "BBBB", true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.storedHash);
        DialogM::ResetForTests();
        auto stored = std::make_unique<TaskSlideshowResult>(task->taskId);
        stored->lesson = lesson;
        stored->taskJsonHash = c.storedHash;
        LessonResult::AddTaskResult(task, std::move(stored), true);
        task->jsonHash = c.taskHash;
        ProbeTaskScript& probe = AddProbe(0.0f);
        driver.Step(frame);
        probe.RunTask(true);
        EXPECT_EQ(DialogM::isShown(), c.expectDialog);
        if (c.expectDialog)
        {
            DialogM::ButtonPressed(0);
            EXPECT_TRUE(scene->Has("goReplayTask(" + std::to_string(lesson->currentTaskIdx) + ")"));
        }
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

// The done panel does not open over the task's own hint message: the message goes.
TEST_F(TaskScriptAnswersTest, TheDonePanelPutsAwayTheHintMessage)
{
    task->simpleTextHint = u"Tap the answer";
    ProbeTaskScript& probe = Running(true);
    probe.ShowHint({0, -500, 0}, {0, -200, 0}, 0.1f, 0.0f, false);
    Run(0.5);
    ASSERT_NE(probe.TaskMessageBox(), nullptr);
    ASSERT_TRUE(probe.TaskMessageBox()->IsShown());
    probe.ShowDonePanel();
    Run(1.0);
    EXPECT_TRUE(scene->Has("showDonePanel"));
    EXPECT_TRUE(probe.TaskMessageBox() == nullptr || !probe.TaskMessageBox()->IsShown());
}

// Declining to replay a changed task moves on the way the child came: from before the first
// task to the lesson information, from past the last to the results.
TEST_F(TaskScriptAnswersTest, DecliningTheReplayKeepsTheChildsDirection)
{
    const int count = static_cast<int>(lesson->tasks->size());
    lesson->currentTaskIdx = 2;
    struct Case
    {
        int taskIdxPrev;
        std::string expected;
    };
    const Case cases[] = {{0, "showLessonInfo"}, {1, "goForward(0)"},   {3, "goBack"},
                          {count - 1, "goBack"}, {count, "showResult"}, {count + 1, "showResult"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.taskIdxPrev);
        DialogM::ResetForTests();
        scene->calls.clear();
        scene->scene.taskIdxPrev = c.taskIdxPrev;
        auto stored = std::make_unique<TaskSlideshowResult>(task->taskId);
        stored->lesson = lesson;
        stored->taskJsonHash = "AAAA";
        LessonResult::AddTaskResult(task, std::move(stored), true);
        task->jsonHash = "BBBB";
        ProbeTaskScript& probe = AddProbe(0.0f);
        driver.Step(frame);
        probe.SetShowStarScoreOnExit(true);
        probe.RunTask(true);
        ASSERT_TRUE(DialogM::isShown());
        DialogM::ButtonPressed(1);
        const std::vector<std::string> moves = {"showLessonInfo", "showResult", "goForward(0)", "goBack"};
        std::vector<std::string> asked;
        for (const std::string& name : scene->Names())
            if (std::find(moves.begin(), moves.end(), name) != moves.end()) asked.push_back(name);
        EXPECT_EQ(asked, std::vector<std::string>{c.expected});
        EXPECT_FALSE(probe.ShowStarScoreOnExit());
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

// ---- hints and idle hand

TEST_F(TaskScriptAnswersTest, IdleWaitsGrowWithEachShowing)
{
    task->simpleTextHint = u"Tap the answer";
    ProbeTaskScript& probe = Running(true);
    EXPECT_FLOAT_EQ(probe.TimeForHintHelper(), 7.0f);
    EXPECT_FLOAT_EQ(probe.TimeToHintPingPong(), 6.0f);
    const float expected[] = {14.0f, 28.0f, 60.0f, 120.0f, 120.0f};
    for (float wait : expected)
    {
        // Let the hand come once, then the child acts.
        Run(probe.TimeForHintHelper() + 0.2);
        probe.StopHintHelper();
        if (HandHelper* hand = HandHelper::isGameObject()) hand->AnimHelperStop(true);
        Run(0.1);
        EXPECT_FLOAT_EQ(probe.TimeForHintHelper(), wait);
    }
}

TEST_F(TaskScriptAnswersTest, TheBrandedEditionWaitsLonger)
{
    TaskScript::UseBrandedTimeouts();
    ProbeTaskScript& probe = Running(true);
    EXPECT_FLOAT_EQ(probe.TimeForHintHelper(), 60.0f);
}

TEST_F(TaskScriptAnswersTest, AHintButtonPulsesOnlyWithAHintText)
{
    for (bool withHint : {false, true})
    {
        SCOPED_TRACE(withHint);
        task->simpleTextHint = withHint ? u"Look" : u"";
        scene->calls.clear();
        ProbeTaskScript& probe = Running(true);
        Run(6.5);
        EXPECT_EQ(scene->Has("pulse"), withHint);
        driver.world.Destroy(probe.GetObject());
        driver.Step(frame);
    }
}

TEST_F(TaskScriptAnswersTest, MouthShapesFollowTheVoiceOverLetters)
{
    ProbeTaskScript& probe = Running(true);
    Task::VoiceoverData stamp;
    stamp.word = u"ao";
    stamp.startTime = 1.0f;
    stamp.endTime = 2.0f;
    task->voiceoverTsDatas = {stamp};
    const std::string first = probe.GetVoiceOverWordsAnim(1.2f);
    EXPECT_EQ(task->voiceoverTsDatas[0].curCharIdx, 0);
    EXPECT_EQ(probe.GetVoiceOverWordsAnim(1.7f).empty(), first == TaskScript::GetSpeakAnim(u'o'));
    EXPECT_EQ(task->voiceoverTsDatas[0].curCharIdx, 1);
    EXPECT_EQ(probe.GetVoiceOverWordsAnim(2.5f), "");
}

// In the new navigation a task screen puts the shared top bar away at once: half hidden (its
// lower half on screen, a tap brings it back), or off the screen when the task hides its
// answer stars; the areas start 1.3 p below the screen's top edge either way.
struct TopBarCase
{
    const char* name;
    int answerStarsCount; // one star or none hides the answer stars row
    bool fullyHidden;
};

class TaskScriptTopBarTest : public FrameworkTest, public ::testing::WithParamInterface<TopBarCase>
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ScorePanel::ResetForTests();
        ScorePanel::isTopBar = true;
        TaskScript::newDoneButtonStyle = true;
    }

    void TearDown() override
    {
        StarScorePanel::DestroyInstance();
        DiamondScorePanel::DestroyInstance();
        ScorePanel::ResetForTests();
        FrameworkTest::TearDown();
    }
};

TEST_P(TaskScriptTopBarTest, TheBarMovesAwayFromTheAreas)
{
    const TopBarCase& c = GetParam();
    task->answerStarsCount = c.answerStarsCount;
    // The counters exist before the task, as the home screen made them.
    ASSERT_NE(StarScorePanel::Instance(), nullptr);
    ASSERT_NE(DiamondScorePanel::Instance(), nullptr);
    ProbeTaskScript& probe = AddProbe(0.0f);
    ASSERT_NO_FATAL_FAILURE(BuildAreas(probe));
    Run(2.0);

    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    engine::Object* bar = ScorePanel::shared.topbarObj.Get();
    ASSERT_NE(bar, nullptr);
    const float barBase = ScorePanel::shared.topbarHightBase;
    EXPECT_FLOAT_EQ(barBase, 0.9f * 0.08f * h);
    // The bar's background hangs upwards from the bar's y.
    const float barY = bar->LocalPosition().y;
    if (c.fullyHidden)
        EXPECT_FLOAT_EQ(barY, h / 2 + p / 2);
    else
        EXPECT_FLOAT_EQ(barY, h / 2 - barBase / 2);
    EXPECT_FLOAT_EQ(probe.AnswerAreaHeight(), 1.3f * p);
    engine::Object* bubble = probe.GetObject().FindDeep("bubbleArea ");
    ASSERT_NE(bubble, nullptr);
    auto* collider = bubble->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    const float bubbleTop = bubble->Position().y + collider->center.y + collider->size.y / 2;
    EXPECT_NEAR(bubbleTop, h / 2 - 1.3f * p, 0.01f);
    EXPECT_NEAR(probe.WorkAreaTopYpos(), bubbleTop - collider->size.y, 0.01f);

    // The answer stars ride in the bar, one star per answer star of the task.
    AnswerItems* row = probe.AnswerItemsRow();
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->GetObject().Parent(), bar);
    const engine::Vec3 at = row->GetObject().LocalPosition();
    EXPECT_FLOAT_EQ(at.y, 0.03f * h - 0.7f * p);
    EXPECT_FLOAT_EQ(at.z, -1.0f);
    EXPECT_EQ(static_cast<int>(row->Points().size()), c.answerStarsCount);
    probe.BeforeDestroyTaskObj();
    driver.Step(frame);
    EXPECT_EQ(probe.AnswerItemsRow(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Cases, TaskScriptTopBarTest,
                         ::testing::Values(TopBarCase{"AnswerStarsShown", 3, false},
                                           TopBarCase{"AnswerStarsHidden", 1, true}),
                         [](const ::testing::TestParamInfo<TopBarCase>& param) { return param.param.name; });

// In the classic navigation each counter hangs under the screen's top edge by itself. The home
// screen leaves both shown; a task screen puts an idle one just above the edge at once, so the
// screen does not open on counters cut in half while they slide out, and a new score still
// brings them back.
class TaskScriptClassicCountersTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        ScorePanel::ResetForTests();
        ScorePanel::isTopBar = false;
        TaskScript::newDoneButtonStyle = false;
    }

    void TearDown() override
    {
        StarScorePanel::DestroyInstance();
        DiamondScorePanel::DestroyInstance();
        ScorePanel::ResetForTests();
        FrameworkTest::TearDown();
    }

    static float Bottom(ScorePanel& panel) { return panel.GetObject().Position().y - panel.Size().y / 2; }
};

TEST_F(TaskScriptClassicCountersTest, AnIdleCounterIsAboveTheTopEdgeFromTheTasksFirstFrame)
{
    const float h = PelluviaController::ScreenHeight;
    ScorePanel* panels[] = {StarScorePanel::Instance(), DiamondScorePanel::Instance()};
    for (ScorePanel* panel : panels)
    {
        ASSERT_NE(panel, nullptr);
        panel->SetScoreText(12, false);
        panel->SetBarShownPosition(h / 2);
        panel->SetVisibilityMode(ScorePanel::ALWAYS_VISIBLE);
    }
    Run(3.0);
    for (ScorePanel* panel : panels)
        ASSERT_LT(Bottom(*panel), h / 2) << "the home screen shows the counters";

    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.LoadTaskAreas([](std::vector<Task::Area>&, engine::BoxCollider*) {});
    driver.Step(frame);
    for (ScorePanel* panel : panels)
    {
        EXPECT_GE(Bottom(*panel), h / 2) << panel->GetObject().Name();
        Run(0.3);
        EXPECT_GE(Bottom(*panel), h / 2) << panel->GetObject().Name() << " stays away while idle";
    }

    StarScorePanel::Instance()->AddAdditionalScore(3);
    Run(1.0);
    EXPECT_LT(Bottom(*StarScorePanel::Instance()), h / 2) << "a new score shows the counter again";
}

} // namespace
} // namespace pelluvia::test
