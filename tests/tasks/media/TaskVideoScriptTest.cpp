/*
 * Drives the video task screen through the fixture's world and checks how playback position
 * becomes a stored status, how title and picture share the screen, and how a film that is absent
 * or fails ends the task. A test parses a task from JSON, puts the script on an object under
 * taskObject, steps the world, then reads the screen, the scene's recorded calls or LessonResult.
 * Dialog, lesson result and call record outlive a screen, so loops that build several screens
 * destroy each one and reset whatever the next turn would otherwise inherit.
 */
#include "tests/tasks/media/VideoTaskFixture.h"

#include "content/LessonResult.h"
#include "content/TaskVideoResult.h"
#include "settings/Settings.h"
#include "tasks/media/TaskVideoScript.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "tasks/toolkit/AnimStoryProgress.h"

#include "engine/core/Camera.h"
#include "engine/render/Text.h"
#include "engine/resources/Resources.h"

#include <algorithm>

namespace pelluvia::test
{
namespace
{

// The empty data object means no title, so tests using this task get the untitled layout.
constexpr const char* videoTask =
    R"({"id": 1, "type": "video", "points": 1, "video_url": "/lessons/videos/12/clip.mp4", "data": {}})";

class TaskVideoScriptTest : public VideoTaskTest
{
protected:
    // Returns a screen that has already been run. The first stretch of frames lets the new
    // component start before RunTaskSafe, the second lets the run take effect before a test looks.
    // The world owns the component, so the reference ends with the object's destruction.
    TaskVideoScript& Start(const std::string& json = videoTask)
    {
        UseTask(json);
        engine::Object& obj = driver.world.CreateObject("TaskVideo", taskObject);
        auto& screen = obj.AddComponent<TaskVideoScript>();
        Run(0.2);
        screen.RunTaskSafe();
        Run(0.2);
        return screen;
    }

    // Reads the status back through LessonResult, so a test compares what was stored and not the
    // screen's own state. A missing result also reads as Opened; a test that must tell the two
    // apart asks LessonResult itself.
    TaskResult::Status Saved(TaskVideoScript& screen)
    {
        screen.SaveResult();
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        return stored ? stored->status() : TaskResult::Status::Opened;
    }
};

TEST_F(TaskVideoScriptTest, TheTaskIsSetWhenTheVideoIsPreparedAndPlaysIt)
{
    TaskVideoScript& screen = Start();
    EXPECT_TRUE(screen.IsTaskSet());
    EXPECT_TRUE(screen.IsLoaded());
    ASSERT_NE(screen.VideoCtl(), nullptr);
    EXPECT_TRUE(screen.VideoCtl()->Player()->IsPlaying());
    // Exactly one address means the film was opened once; the assertion also guards the index
    // below. Only the ending is compared, so the test does not depend on what is put before the
    // task's path.
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(urls[0].ends_with("/lessons/videos/12/clip.mp4"));
    EXPECT_FALSE(screen.VideoCtl()->hideNaviBarOnDestroy);
}

// The film stood as a picture in a frame with nothing to name it. Its title now stands above
// the picture in a strip the picture keeps clear of, large enough to read on a phone; a film
// without a title keeps the whole screen.
TEST_F(TaskVideoScriptTest, TheTitleStandsAboveThePictureInAStripOfItsOwn)
{
    for (const bool titled : {true, false})
    {
        SCOPED_TRACE(titled ? "titled" : "untitled");
        TaskVideoScript& screen =
            Start(std::string(
                      R"({"id": 1, "type": "video", "points": 1, "video_url": "/lessons/videos/12/clip.mp4",)"
                      R"( "data": {)") +
                  (titled ? R"("title": "Jonah's song")" : "") + "}}");
        ASSERT_TRUE(screen.IsTaskSet());
        const VideoScreen* film = screen.VideoCtl();
        ASSERT_NE(film, nullptr);
        const engine::Object* title = film->GetObject().FindDeep("videoTitle");
        const engine::Vec2 picture = film->PictureSize();
        ASSERT_GT(picture.y, 0.0f);
        if (!titled)
        {
            // An untitled film has no title object at all, not an empty one, and reserves no
            // strip.
            EXPECT_EQ(title, nullptr);
            EXPECT_EQ(film->topStripHeight, 0.0f);
            continue;
        }
        ASSERT_NE(title, nullptr);
        const auto* text = title->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), u"Jonah's song");
        const float strip = film->topStripHeight;
        EXPECT_GE(strip, TaskVideoScript::titleFontSize);
        const float p = PelluviaController::padding;
        // The picture may use the screen's height less the title strip, the progress bar and four
        // paddings; the last 1.0 is tolerance.
        EXPECT_LE(picture.y, PelluviaController::ScreenHeight - strip - AnimStoryProgress::VisibleHeight() -
                                 4.0f * p + 1.0f)
            << "the picture keeps clear of the title";
        // The title's position is taken as the middle of its strip, so half the strip leads down
        // to its lower edge. Subtracting the film's own y brings the world position into the
        // film's coordinates, in which PictureTop is given.
        const float titleBottom = title->Position().y - strip / 2.0f - film->GetObject().Position().y;
        EXPECT_GE(titleBottom, film->PictureTop() - 1.0f) << "over the picture's top edge, not on it";
        EXPECT_LE(titleBottom, film->PictureTop() + 2.0f * p) << "close over the picture it names";
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// The title was laid out once for the screen the film started on: after a turn it kept the old
// width and height, over the picture's old place. Each fit lays it out again for the screen it
// shows on, in letters a phone reads.
TEST_F(TaskVideoScriptTest, TheTitleIsLaidOutAgainWhenTheScreenTurns)
{
    TaskVideoScript& screen =
        Start(R"({"id": 1, "type": "video", "points": 1, "video_url": "/lessons/videos/12/clip.mp4",)"
              R"( "data": {"title": "Jonah's song"}})");
    ASSERT_TRUE(screen.IsTaskSet());
    VideoScreen* film = screen.VideoCtl();
    ASSERT_NE(film, nullptr);
    engine::Camera* camera = PelluviaController::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    // Doubling the orthographic size doubles the world height in view. InitSafeArea follows at
    // once, so that the frames run next already lay out for the new measures.
    camera->orthographicSize *= 2.0f;
    PelluviaController::InitSafeArea();
    Run(0.2);
    // Looked up only after the frames, so the test holds whether the fit changes the title or
    // builds a new one.
    const engine::Object* title = film->GetObject().FindDeep("videoTitle");
    ASSERT_NE(title, nullptr);
    const auto* text = title->GetComponent<IPelText>();
    ASSERT_NE(text, nullptr);
    const float p = PelluviaController::padding;
    // The width is compared with scrW as it is now. If the width doubled with the camera, a box
    // kept from before would span about half of it and miss the 0.9 bound.
    EXPECT_GT(text->TextContainerSize().x, 0.9f * VideoScreen::scrW) << "across the turned screen";
    EXPECT_LT(text->TextContainerSize().x, VideoScreen::scrW);
    const float strip = film->topStripHeight;
    const float titleBottom = title->LocalPosition().y - strip / 2.0f;
    EXPECT_GE(titleBottom, film->PictureTop() - 1.0f) << "over the picture's new top edge";
    EXPECT_LE(titleBottom, film->PictureTop() + 2.0f * p) << "close over the picture it names";
    const auto* letters = title->GetComponent<engine::Text>();
    ASSERT_NE(letters, nullptr);
    // The font size is in the title's own units, so the scale inherited from its parents has to be
    // multiplied in: size 56 at scale 0.5 just reaches 28.
    EXPECT_GE(letters->settings.fontSize * title->LossyScale().y, 28.0f);
}

TEST_F(TaskVideoScriptTest, RunningTheTaskReleasesUnusedAssets)
{
    int purges = 0;
    // The listener is added before Start because the release happens while the screen starts and
    // runs; added afterwards it would miss the call.
    driver.world.GetOrAddSystem<engine::Resources>().AddUnloadListener([&purges] { ++purges; });
    TaskVideoScript& screen = Start();
    ASSERT_TRUE(screen.IsLoaded());
    EXPECT_EQ(purges, 1);
}

TEST_F(TaskVideoScriptTest, ProgressRaisesTheStatusAtItsThresholds)
{
    struct Case
    {
        std::vector<float> steps;
        TaskResult::Status expected;
    };
    // Each pair of cases brackets a threshold: 20 still counts as Opened and 20.5 as FullyViewed,
    // 99.4 as FullyViewed and 99.5 as Done. The cases that seek back to 5 or 1 show that the
    // status keeps the highest level reached.
    const Case cases[] = {
        {{10.0f, 20.0f}, TaskResult::Status::Opened},
        {{20.5f}, TaskResult::Status::FullyViewed},
        {{20.5f, 5.0f}, TaskResult::Status::FullyViewed},
        {{99.4f}, TaskResult::Status::FullyViewed},
        {{99.5f}, TaskResult::Status::Done},
        {{99.5f, 1.0f}, TaskResult::Status::Done},
    };
    for (const Case& c : cases)
    {
        TaskVideoScript& screen = Start();
        // Paused so that the seeks alone set the progress and the running film adds nothing.
        screen.VideoCtl()->Pause();
        for (const float pct : c.steps)
            screen.SeekByProgressPct(pct);
        // The label is the first step only, so the two cases starting at 20.5 print alike, as do
        // the two starting at 99.5.
        EXPECT_EQ(Saved(screen), c.expected) << c.steps.front();
        // Without a fresh lesson result a case would begin with the status of the one before: 99.4
        // would pass as FullyViewed even if its own seek did nothing.
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

TEST_F(TaskVideoScriptTest, TheEndOfTheVideoMovesOnOnceUntilItIsLeftAgain)
{
    TaskVideoScript& screen = Start(
        R"({"id": 1, "type": "video", "points": 1, "video_url": "/v.mp4", "auto_forward_when_done": true, "data": {}})");
    // The flag has to be on before the first seek to the end, so it is set here when parsing left
    // it off.
    if (!task->AutoForwardWhenDone) task->AutoForwardWhenDone = true;
    screen.SeekByProgressPct(99.6f);
    EXPECT_TRUE(screen.IsForwarding());
    screen.SeekByProgressPct(100.0f);
    EXPECT_TRUE(screen.IsForwarding());
    // Going back to 50 ends the forwarding, and reaching 99.9 starts it anew; moving from 99.6 to
    // 100 stays within the same end.
    screen.SeekByProgressPct(50.0f);
    EXPECT_FALSE(screen.IsForwarding());
    screen.SeekByProgressPct(99.9f);
    EXPECT_TRUE(screen.IsForwarding());
}

TEST_F(TaskVideoScriptTest, PlayingToTheEndOnTheClockMakesTheTaskDone)
{
    // Set before Start, which opens the film. No seek follows: progress comes from the player
    // alone, and 30 frames are over within the four seconds run.
    video.frames = 30;
    TaskVideoScript& screen = Start();
    Run(4.0);
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
}

TEST_F(TaskVideoScriptTest, AStoredStatusIsTheStartAndNeverGoesDown)
{
    UseTask(videoTask);
    auto stored = std::make_unique<TaskVideoResult>(task->taskId);
    stored->lesson = lesson;
    stored->SetStatus(TaskResult::Status::Done);
    // The result is handed over before the screen exists. Start then calls UseTask again with the
    // same JSON, so the result must still be found for the task as set the second time.
    LessonResult::AddTaskResult(task, std::move(stored), true);
    TaskVideoScript& screen = Start();
    EXPECT_TRUE(scene->Has("forwardTimer(0,0)"));
    // Five percent is below both thresholds and would give Opened if the stored Done were not the
    // starting point.
    screen.SeekByProgressPct(5.0f);
    EXPECT_EQ(Saved(screen), TaskResult::Status::Done);
}

TEST_F(TaskVideoScriptTest, AVideoThatCannotPlayEndsTheTaskNotDone)
{
    for (const bool prepares : {false, true})
    {
        video.failure = prepares ? "" : "cannot open";
        // The first turn fails on opening; the second opens without an error and fails while
        // decoding, from 3 on.
        video.failFrom = prepares ? 3 : -1;
        UseTask(videoTask);
        engine::Object& obj = driver.world.CreateObject("TaskVideo", taskObject);
        obj.AddComponent<TaskVideoScript>();
        Run(1.0);
        const TaskResult* stored = LessonResult::GetTaskResult(task);
        // Nobody calls SaveResult or RunTaskSafe here, so a result can exist only if the failing
        // screen stored it by itself.
        ASSERT_NE(stored, nullptr) << prepares;
        EXPECT_EQ(stored->status(), TaskResult::Status::Opened) << prepares;
        driver.world.DestroyImmediate(obj);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

// A film the server does not have quit its task at every frame: the quit resumed the screen,
// which opened the film again and failed again, so a new "Oops" stood over every OK and the
// child never left the task. The task quits once, whether the film cannot be opened or stops
// decoding, and OK on the one message leads on once.
TEST_F(TaskVideoScriptTest, AVideoThatCannotPlayQuitsOnceAndOkLeadsOn)
{
    for (const bool opens : {false, true})
    {
        SCOPED_TRACE(opens ? "stops decoding" : "cannot be opened");
        video.failure = opens ? "" : "Server returned 404 Not Found";
        video.failFrom = opens ? 3 : -1;
        urls.clear();
        scene->calls.clear();
        int quits = 0;
        engine::Object& listener = driver.world.CreateObject("Listener");
        // The handler refers to this turn's quits, which is why the listener object it is
        // subscribed with is destroyed before the turn ends.
        TaskScreenEvents::taskQuit.Subscribe(listener, [&quits](const Task&) { ++quits; });
        UseTask(videoTask);
        engine::Object& obj = driver.world.CreateObject("TaskVideo", taskObject);
        auto& screen = obj.AddComponent<TaskVideoScript>();
        // Steps frame by frame and stops at the first quit, so the full second run afterwards
        // would show a second one. The limit of 120 steps ends the wait if no quit comes.
        for (int i = 0; i < 120 && quits == 0; ++i)
            driver.Step(frame);
        ASSERT_EQ(quits, 1);
        Run(1.0);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(urls.size(), 1u) << "the film is not opened again";
        // A resume is what could open the film again, so one is forced while the message is still
        // up; the address count checked at the end covers it.
        screen.SetPause(true);
        screen.SetPause(false);
        ASSERT_TRUE(DialogM::isShown());
        DialogM::ButtonPressed(0);
        Run(1.0);
        EXPECT_FALSE(DialogM::isShown());
        const std::vector<std::string> asked = scene->Names();
        EXPECT_EQ(std::count(asked.begin(), asked.end(), "goForward(0)"), 1);
        EXPECT_EQ(quits, 1);
        EXPECT_EQ(urls.size(), 1u);
        driver.world.DestroyImmediate(obj);
        driver.world.DestroyImmediate(listener);
        LessonResult::CreateNewLessonResult(12, nullptr, nullptr, u"");
    }
}

TEST_F(TaskVideoScriptTest, ATaskWithoutAVideoIsSetAtOnce)
{
    TaskVideoScript& screen =
        Start(R"({"id": 1, "type": "video", "points": 1, "video_url": "", "data": {}})");
    EXPECT_TRUE(screen.IsTaskSet());
    EXPECT_TRUE(urls.empty());
    EXPECT_EQ(Saved(screen), TaskResult::Status::Opened);
}

// A task without a film leaves no black player over the screen and ends as a film that cannot
// be played does: with the "Oops" message, over which the lesson goes on.
TEST_F(TaskVideoScriptTest, ATaskWithoutAVideoEndsWithTheErrorMessage)
{
    // An empty address and an absent one have to end alike.
    for (const char* document : {R"({"id": 1, "type": "video", "points": 1, "video_url": "", "data": {}})",
                                 R"({"id": 1, "type": "video", "points": 1, "data": {}})"})
    {
        SCOPED_TRACE(document);
        TaskVideoScript& screen = Start(document);
        EXPECT_EQ(screen.VideoCtl(), nullptr);
        EXPECT_TRUE(DialogM::isShown());
        // The dialog is reached through static calls and not through the screen; left standing, it
        // would satisfy the next turn's check.
        DialogM::DestroyInstance();
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

TEST_F(TaskVideoScriptTest, ResumingWhileTheTaskPanelIsShownLeavesTheVideoPaused)
{
    TaskVideoScript& screen = Start();
    screen.SetPause(true);
    EXPECT_FALSE(screen.VideoCtl()->Player()->IsPlaying());
    scene->scene.naviPanelShown = true;
    // A resume asked for while the panel is shown does not start the film. After the panel is gone
    // the test asks again, and that call starts it.
    screen.SetPause(false);
    EXPECT_FALSE(screen.VideoCtl()->Player()->IsPlaying());
    scene->scene.naviPanelShown = false;
    screen.SetPause(false);
    EXPECT_TRUE(screen.VideoCtl()->Player()->IsPlaying());
}

} // namespace
} // namespace pelluvia::test
