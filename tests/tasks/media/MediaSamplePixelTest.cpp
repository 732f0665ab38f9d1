#include "app/PelluviaController.h"
#include "tasks/media/MediaBaseScene.h"
#include "tasks/media/MusicScene.h"
#include "tasks/media/TaskBubbleScript.h"
#include "tasks/media/TaskSlideshowScript.h"
#include "tasks/media/TaskTextScript.h"
#include "tasks/media/VideoScene.h"
#include "ui/text/IPelText.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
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

// Sample lesson 103's texts map "Jonah runs away" (English, in a wide and a tall window): its
// title and phrases at the upper left, its boat picture below them, whole above the bar.
class TextsMapPixelTest : public MediaSamplePixelTest,
                          public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(TextsMapPixelTest, ShowsThePhrasesAndThePicture)
{
    const auto [width, height] = GetParam();
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, width, height)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(103, root / "data", lesson));
    ASSERT_NO_FATAL_FAILURE(PlayTask(1));
    engine::Object& obj = driver.world.CreateObject("TaskTextMap", taskObject);
    obj.AddComponent<TaskTextScript>();
    auto& screen = RunScreen<TaskTextScript>(shot, obj);
    shot.Save("media-texts-map-" + std::to_string(width) + "x" + std::to_string(height));
    ASSERT_NE(screen.TitleText(), nullptr);
    ASSERT_NE(screen.PhrasesText(), nullptr);
    EXPECT_NE(screen.PhrasesText()->Text().find(u"But Jonah ran away on a boat."), std::u16string::npos);
    const engine::Object* picture = screen.Picture();
    ASSERT_NE(picture, nullptr) << "the boat";
    const auto* box = picture->GetComponent<engine::BoxCollider>();
    const float half = box ? box->size.y / 2.0f : 0.0f;
    EXPECT_GT(half, 0.1f * PelluviaController::ScreenHeight) << "a picture a child can see";
    EXPECT_GE(picture->Position().y - half, PelluviaController::NaviBarTopYPos());
    const float phrasesBottom =
        screen.PhrasesText()->Object().Position().y - screen.PhrasesText()->RenderedHeight();
    EXPECT_LE(picture->Position().y + half, phrasesBottom) << "under the text, not over it";
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextsMapPixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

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
