/*
 * Draws the media task screens of built sample lessons into a pixel shot, saves each as a picture
 * and checks where its parts stand. A test opens the shot first, then the lesson and the task,
 * puts the screen's script on an object under taskObject, and lets RunScreen step and run it. The
 * scene, bubble and slideshow tests ask little more than that the screen comes up, while the texts
 * tests measure positions against the screen, the navigation bar and the padding. The page test
 * writes its own tasks instead of playing one from the lesson, so it also has to set and clear the
 * current task itself.
 */
#include "app/PelluviaController.h"
#include "content/tasks/TaskTextsMap.h"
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
    // A fatal failure in here returns from this helper only, not from the test that called it.
    // Callers therefore wrap the call in ASSERT_NO_FATAL_FAILURE again, or they would go on with
    // no task open.
    void OpenTask(int taskId)
    {
        ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(140, root / "data", lesson));
        ASSERT_NO_FATAL_FAILURE(PlayTask(taskId));
    }

    // The object must already carry the Screen component, since the pointer is used without a
    // check. The 90 steps before RunTaskSafe let the screen set itself up, and the 30 after it let
    // the running screen settle before a picture is saved.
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
    // Where no shot can be opened the test is skipped rather than failed. GTEST_SKIP returns at
    // once, so no lesson is loaded in that case.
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
    // BuildTemplate hands back an object that has its script on it, so there is no AddComponent
    // here as in the other tests.
    engine::Object& obj = TaskSlideshowScript::BuildTemplate(driver.world, taskObject);
    auto& screen = RunScreen<TaskSlideshowScript>(shot, obj);
    shot.Save("media-slideshow");
    ASSERT_TRUE(screen.IsTaskSet());
    EXPECT_TRUE(screen.NextSlide());
    // The steps give the change of slides time to finish before the second picture is taken. The
    // index counts from zero, so 1 is the second slide.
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
    // Saved ahead of the checks, so that a layout that fails them still leaves its picture to look
    // at.
    shot.Save("media-texts-map-" + std::to_string(width) + "x" + std::to_string(height));
    ASSERT_NE(screen.TitleText(), nullptr);
    ASSERT_NE(screen.PhrasesText(), nullptr);
    EXPECT_NE(screen.PhrasesText()->Text().find(u"But Jonah ran away on a boat."), std::u16string::npos);
    const engine::Object* picture = screen.Picture();
    ASSERT_NE(picture, nullptr) << "the boat";
    const auto* box = picture->GetComponent<engine::BoxCollider>();
    // Without a collider the half height is 0 and the next check fails instead of reading through
    // a null pointer. With one, the picture has to be taller than a fifth of the screen, as half
    // of it must exceed a tenth.
    const float half = box ? box->size.y / 2.0f : 0.0f;
    EXPECT_GT(half, 0.1f * PelluviaController::ScreenHeight) << "a picture a child can see";
    EXPECT_GE(picture->Position().y - half, PelluviaController::NaviBarTopYPos());
    // A text hangs down from its object's position and y grows upwards, so its lower edge is the
    // position less the rendered height.
    const float phrasesBottom =
        screen.PhrasesText()->Object().Position().y - screen.PhrasesText()->RenderedHeight();
    EXPECT_LE(picture->Position().y + half, phrasesBottom) << "under the text, not over it";
    // As large as the room lets it: it meets the room's sides or, but for a few paddings of gap,
    // its height.
    const float p = PelluviaController::padding;
    // The height left for the picture, from the foot of the phrases to the top of the bar.
    // Touching one limit is enough, because a picture that keeps its proportions seldom meets
    // both. With a padding of 10 and a room 400 high, a height of 340 passes whatever the width.
    const float roomHeight = phrasesBottom - PelluviaController::NaviBarTopYPos();
    ASSERT_NE(box, nullptr);
    const bool fillsWidth = box->size.x >= PelluviaController::ScreenWidth - 4.0f * p - 1.0f;
    const bool fillsHeight = box->size.y >= roomHeight - 6.0f * p;
    EXPECT_TRUE(fillsWidth || fillsHeight) << box->size.x << "x" << box->size.y;
}

// The size is the test's name, such as "1280x720". Names within a suite must be unique and hold no
// spaces or punctuation, so a second entry of the same size would clash.
INSTANTIATE_TEST_SUITE_P(Sizes, TextsMapPixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const ::testing::TestParamInfo<std::pair<int, int>>& size) {
                             return std::to_string(size.param.first) + "x" +
                                    std::to_string(size.param.second);
                         });

// A texts map without a picture, short and long, in a wide and a tall window: its page card
// centred on the work area with every text inside it, at the largest print that lets them fit.
class TextsPagePixelTest : public MediaSamplePixelTest,
                           public ::testing::WithParamInterface<std::pair<int, int>>
{
};

TEST_P(TextsPagePixelTest, TheTextsFitACentredPage)
{
    const auto [width, height] = GetParam();
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, width, height)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(140, root / "data", lesson));
    struct Case
    {
        const char* name;
        const char* text;
        bool largerPrint;
    };
    // The print size is compared with 36 further down: the short text must come out larger, the
    // long one at 36 or smaller. A print that never changes therefore fails one of the two.
    const Case cases[] = {
        {"short", "Be kind to one another.", true},
        {"long",
         "Inside the great fish Jonah prayed to God. He said: I am sorry. Thank you for saving me. God "
         "heard Jonah and the fish put him on dry land. Then God asked Jonah again to go to Nineveh, and "
         "this time Jonah went. He told the people of the great city what God had said. The king and all "
         "the people listened. They were sorry for the bad things they had done, and God forgave them.",
         false}};
    // The card is expected midway between these two heights, not at the screen's middle. With a
    // padding of 10, a screen 700 high and the bar's top at -280, the room runs from 340 down to
    // -270 and its centre is 35.
    const float p = PelluviaController::padding;
    const float roomTop = PelluviaController::ScreenHeight / 2.0f - p;
    const float roomBottom = PelluviaController::NaviBarTopYPos() + p;
    for (const Case& c : cases)
    {
        // The page lives for one round of the loop while the current task pointers refer to it, so
        // they are cleared at the end of the round before it goes.
        TaskTextsMap page;
        // The text is put into the JSON as it stands, so a case's text must hold no quotation
        // mark, backslash or line break.
        ASSERT_TRUE(page.UpdateFromJson(engine::Json::parse(
            std::string(
                R"({"id": 1, "type": "texts_map", "points": 0, "data": {"title": "A short text", "text": ")") +
            c.text + R"("}})")));
        page.lesson = lesson;
        // The current task is kept in two places, the static one and the component on taskObject.
        // Both are set before the script is added, so the screen finds this page and not a task of
        // the lesson.
        Task::SetCurrentTask(&page);
        taskObject->GetComponent<CurrentTask>()->task = &page;
        engine::Object& obj = driver.world.CreateObject("TaskTextMap", taskObject);
        obj.AddComponent<TaskTextScript>();
        auto& screen = RunScreen<TaskTextScript>(shot, obj);
        shot.Save("media-texts-page-" + std::string(c.name) + "-" + std::to_string(width) + "x" +
                  std::to_string(height));
        const engine::Object* card = screen.TextCard();
        ASSERT_NE(card, nullptr) << c.name;
        const engine::Vec2 size = engine::BoxCollider::SizeXY(card);
        EXPECT_NEAR(card->Position().y, (roomTop + roomBottom) / 2.0f, 0.5f) << c.name;
        for (IPelText* text : {screen.TitleText(), screen.BodyText()})
        {
            ASSERT_NE(text, nullptr) << c.name;
            // The text's wrapping width leaves one padding free on either side of the card.
            EXPECT_LE(text->TextContainerSize().x, size.x - 2.0f * p)
                << c.name << ": wrapped inside the card";
            // Title and body are both measured from their top edge, so the lower edge is found by
            // taking off the rendered height, and the top edge is compared as it is.
            EXPECT_GE(text->Object().Position().y - text->RenderedHeight(),
                      card->Position().y - size.y / 2.0f + p)
                << c.name << ": inside the card";
            EXPECT_LE(text->Object().Position().y, card->Position().y + size.y / 2.0f - p) << c.name;
        }
        EXPECT_EQ(screen.BodyText()->GetFontSize() > 36.0f, c.largerPrint) << c.name;
        // The screen goes while its page still exists, and at once, so that the next case's
        // picture shows one card.
        driver.world.DestroyImmediate(obj);
        Task::SetCurrentTask(nullptr);
        taskObject->GetComponent<CurrentTask>()->task = nullptr;
    }
}

INSTANTIATE_TEST_SUITE_P(Sizes, TextsPagePixelTest,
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
    // The icon template is registered before the scene object is created, so that it is there by
    // the time the scene is stepped.
    driver.world.GetOrAddSystem<engine::Templates>().Register("Prefabs/Common/MusicIconUI",
                                                              &MediaBaseScene::BuildIconTemplate);
    engine::Object& music = driver.world.CreateObject("MusicScene", taskObject);
    music.AddComponent<MusicScene>();
    RunScreen<MusicScene>(shot, music);
    // Save gives back an empty string when it wrote nothing, which makes this a check that the
    // scene could be drawn and stored.
    EXPECT_FALSE(shot.Save("media-music-scene").empty());
    // Removed immediately, so that the music list is neither active nor visible when the video
    // list is opened and drawn in the same shot.
    driver.world.DestroyImmediate(music);
    ASSERT_NO_FATAL_FAILURE(PlayTask(2));
    engine::Object& films = driver.world.CreateObject("VideoScene", taskObject);
    films.AddComponent<VideoScene>();
    RunScreen<VideoScene>(shot, films);
    EXPECT_FALSE(shot.Save("media-video-list").empty());
}

} // namespace
} // namespace pelluvia::test
