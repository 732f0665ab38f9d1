#include "tasks/stories/TaskAnimatedStoryScript.h"

#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using TaskAnimatedStoryPixelTest = SampleTaskPixelTest;

// The sample's Noah story on screen: its pictures on the canvas, the first subtitle in the
// header, then the camera one frame further with the next subtitle.
TEST_F(TaskAnimatedStoryPixelTest, TheSampleStoryPlaysItsFramesWithSubtitles)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(102, root / "data", lesson));
    ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    engine::Object& obj = driver.world.CreateObject("TaskAnimatedStory", taskObject);
    auto& screen = obj.AddComponent<TaskAnimatedStoryScript>();
    shot.Steps(60);
    screen.RunTaskSafe();
    shot.Steps(60);
    ASSERT_EQ(screen.CurFrameIdx(), 0);
    EXPECT_EQ(screen.PhrText(), u"God told Noah to build a big boat.");
    EXPECT_FALSE(shot.Save("stories-story-first-frame").empty());
    shot.Steps(60 * 4);
    ASSERT_EQ(screen.CurFrameIdx(), 1);
    EXPECT_EQ(screen.PhrText(), u"The animals came two by two.");
    EXPECT_FALSE(shot.Save("stories-story-second-frame").empty());
}

} // namespace
} // namespace pelluvia::test
