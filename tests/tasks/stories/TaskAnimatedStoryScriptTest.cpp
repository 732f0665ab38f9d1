#include "tasks/stories/TaskAnimatedStoryScript.h"

#include "content/CurrentTask.h"
#include "content/tasks/TaskAnimatedStory.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

storyFrame Frame(float start, float end, std::u16string phrase, std::vector<std::string> tags = {})
{
    storyFrame frame;
    frame.start_timestamp = start;
    frame.end_timestamp = end;
    frame.start_size = {1600.0f, 900.0f};
    frame.start_position = {800.0f, 450.0f};
    frame.end_size = {800.0f, 450.0f};
    frame.end_position = {400.0f, 225.0f};
    frame.phraseText = std::move(phrase);
    frame.frTags = std::move(tags);
    return frame;
}

// Frames sharing their first tag merge; untagged neighbours and a changed tag do not.
TEST(TaskAnimatedStoryMegaFramesTest, ConsecutiveFramesWithOneFirstTagMerge)
{
    const std::vector<storyFrame> frames{Frame(0, 1, u"a", {"x"}), Frame(1, 2, u"b", {"x", "y"}),
                                         Frame(2, 3, u"c"),        Frame(3, 4, u"d"),
                                         Frame(4, 5, u"e", {"y"}), Frame(5, 6, u"f", {"x"})};
    const auto mega = TaskAnimatedStoryScript::CreateMegaFrames(frames);
    struct Expected
    {
        int first, last;
        float start, end;
        std::u16string text;
    };
    const std::vector<Expected> expected{
        {0, 1, 0, 2, u"a b"}, {2, 2, 2, 3, u"c"}, {3, 3, 3, 4, u"d"}, {4, 4, 4, 5, u"e"}, {5, 5, 5, 6, u"f"}};
    ASSERT_EQ(mega.size(), expected.size());
    for (std::size_t i = 0; i < mega.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(mega[i].startFrIdx, expected[i].first);
        EXPECT_EQ(mega[i].endFrIdx, expected[i].last);
        EXPECT_FLOAT_EQ(mega[i].macroStartAudioTime, expected[i].start);
        EXPECT_FLOAT_EQ(mega[i].end_timestamp, expected[i].end);
        EXPECT_EQ(mega[i].phraseText, expected[i].text);
    }
}

class TaskAnimatedStoryScriptTest : public FrameworkTest
{
protected:
    void SetUp() override
    {
        FrameworkTest::SetUp();
        story.taskId = 1;
        story.lesson = lesson;
        story.isShowHandHelper = false;
        story.isBibleHintPanel = false;
        story.isAnimatedStory = true;
        story.bg_size = {1600.0f, 900.0f};
        storyImage boat;
        boat.id = "1";
        boat.size = {600.0f, 600.0f};
        boat.position = {400.0f, 450.0f, 1.0f};
        story.storyImages = {boat};
        taskObject->GetComponent<CurrentTask>()->task = &story;
        Task::SetCurrentTask(&story);
    }

    TaskAnimatedStoryScript& Start()
    {
        engine::Object& obj = driver.world.CreateObject("TaskAnimatedStory", taskObject);
        TaskAnimatedStoryScript& screen = obj.AddComponent<TaskAnimatedStoryScript>();
        Run(0.1);
        screen.RunTaskSafe(false);
        return screen;
    }

    TaskAnimatedStory story;
};

// The camera plays the frames in order, the subtitle follows the mega frames, and one second
// after the last frame the story is Done.
TEST_F(TaskAnimatedStoryScriptTest, FramesPlayInOrderWithTheirSubtitlesAndTheStoryEndsDone)
{
    story.FramesData = {Frame(0, 2, u"Noah builds", {"ark"}), Frame(2, 4, u"a boat.", {"ark"}),
                        Frame(4, 6, u"The animals come.")};
    TaskAnimatedStoryScript& screen = Start();
    ASSERT_EQ(screen.MegaFrames().size(), 2u);
    engine::Object* canvas = screen.GetObject().FindChild("BackGrdObj");
    ASSERT_NE(canvas, nullptr);
    struct Step
    {
        double at;
        int frame, mega;
        std::u16string text;
    };
    const std::vector<Step> steps{{1.0, 0, 0, u"Noah builds a boat."},
                                  {3.0, 1, 0, u"Noah builds a boat."},
                                  {5.0, 2, 1, u"The animals come."}};
    double now = 0.0;
    float lastScale = 0.0f;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.at);
        Run(step.at - now);
        now = step.at;
        EXPECT_EQ(screen.CurFrameIdx(), step.frame);
        EXPECT_EQ(screen.CurMegaFrameIdx(), step.mega);
        EXPECT_EQ(screen.PhrText(), step.text);
        EXPECT_FALSE(screen.EndPlay());
        // Each frame halves the viewport over its time: mid-frame the canvas is zoomed in.
        const float scale = canvas->LocalScale().x;
        EXPECT_GT(scale, 1280.0f / 1600.0f);
        EXPECT_LT(scale, 1280.0f / 800.0f);
        lastScale = scale;
    }
    EXPECT_GT(lastScale, 0.0f);
    Run(1.5);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_NE(screen.currStatus, TaskResult::Status::Done) << "the end waits one second";
    Run(1.0);
    EXPECT_EQ(screen.currStatus, TaskResult::Status::Done);
}

// A story that does not finish at its camera's end is only viewed.
TEST_F(TaskAnimatedStoryScriptTest, AStoryThatDoesNotFinishAtItsEndIsOnlyViewed)
{
    story.isSetDoneOnEndCamera = false;
    story.FramesData = {Frame(0, 1, u"Noah builds a boat.")};
    TaskAnimatedStoryScript& screen = Start();
    Run(3.0);
    EXPECT_TRUE(screen.EndPlay());
    EXPECT_EQ(screen.currStatus, TaskResult::Status::FullyViewed);
}

// A story without frames quits at load instead of waiting for ever.
TEST_F(TaskAnimatedStoryScriptTest, AStoryWithoutFramesQuits)
{
    TaskAnimatedStoryScript& screen = Start();
    Run(1.0);
    EXPECT_FALSE(screen.IsLoaded());
    EXPECT_TRUE(screen.MegaFrames().empty());
    EXPECT_FALSE(screen.EndPlay());
}

} // namespace
} // namespace pelluvia::test
