#include "tasks/media/MediaBaseScene.h"
#include "tasks/media/MusicScene.h"
#include "tasks/media/TaskBubbleScript.h"
#include "tasks/media/TaskSlideshowScript.h"
#include "tasks/media/TaskTextScript.h"
#include "tasks/media/VideoScene.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/resources/Templates.h"

namespace pelluvia::test
{
namespace
{

// The media tasks of the built sample lesson 140 (English) on their screens.
class MediaSamplePixelTest : public SampleTaskPixelTest
{
protected:
    void OpenTask(int taskId)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(140, root / "data", lesson));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    template <class Screen>
    Screen& RunScreen(::test::PixelShot& shot, engine::Object& obj)
    {
        auto* screen = obj.GetComponent<Screen>();
        shot.Steps(90);
        screen->RunTaskSafe();
        shot.Steps(30);
        return *screen;
    }
};

TEST_F(MediaSamplePixelTest, TheTextsTask)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenTask(2));
    engine::Object& obj = driver.world.CreateObject("TaskTextMap", taskObject);
    obj.AddComponent<TaskTextScript>();
    auto& screen = RunScreen<TaskTextScript>(shot, obj);
    shot.Save("media-texts");
    ASSERT_NE(screen.TitleText(), nullptr);
    ASSERT_NE(screen.BodyText(), nullptr);
}

TEST_F(MediaSamplePixelTest, TheBubbleTask)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenTask(3));
    engine::Object& obj = driver.world.CreateObject("TaskBubble", taskObject);
    obj.AddComponent<TaskBubbleScript>();
    auto& screen = RunScreen<TaskBubbleScript>(shot, obj);
    shot.Save("media-bubble");
    EXPECT_TRUE(screen.IsTaskSet());
}

TEST_F(MediaSamplePixelTest, TheSlideshowAndItsSecondSlide)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenTask(4));
    engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
    auto& screen = RunScreen<TaskSlideshowScript>(shot, obj);
    shot.Save("media-slideshow");
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_TRUE(screen.NextSlide());
    shot.Steps(45);
    shot.Save("media-slideshow-second");
    EXPECT_EQ(screen.CurrentIdx(), 1);
}

// The music scene and the video list of the built sample lesson 195 (English).
TEST_F(MediaSamplePixelTest, TheMusicSceneAndTheVideoList)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(195, root / "data", lesson));
    ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    driver.world.GetOrAddSystem<engine::Templates>().Register("Prefabs/Common/MusicIconUI",
                                                              &MediaBaseScene::BuildIconTemplate);
    engine::Object& music = driver.world.CreateObject("MusicScene", taskObject);
    music.AddComponent<MusicScene>();
    RunScreen<MusicScene>(shot, music);
    EXPECT_FALSE(shot.Save("media-music-scene").empty());
    driver.world.DestroyImmediate(music);
    ASSERT_NO_FATAL_FAILURE(PlayTask(2));
    engine::Object& films = driver.world.CreateObject("VideoScene", taskObject);
    films.AddComponent<VideoScene>();
    RunScreen<VideoScene>(shot, films);
    EXPECT_FALSE(shot.Save("media-video-list").empty());
}

} // namespace
} // namespace pelluvia::test
