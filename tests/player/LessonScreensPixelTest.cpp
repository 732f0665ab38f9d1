#include "player/DisplayLessonScreen.h"

#include "app/ColorUtils.h"
#include "player/ResultStar.h"
#include "player/TransitionScreen.h"
#include "tests/player/LessonScreensFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/tasks/choice/SamplePixelFixture.h"

namespace pelluvia::test
{
namespace
{

// Lesson 101 of the sample content as its information and result screens show it: the lesson
// picture, the title bubble and the star row above the bar's place.
class LessonScreensPixelTest : public LessonScreensTest
{
protected:
    // Lesson 101 in English from the built sample content, its pictures unpacked into the data
    // folder, held by a new lesson scene.
    void OpenSampleLesson()
    {
        ASSERT_NO_FATAL_FAILURE(::pelluvia::test::OpenSampleLesson(101, root / "data", lesson));
        ASSERT_TRUE(::test::LoadSampleAppTexts());
        engine::Object& sceneObject =
            driver.world.CreateObject("LessonScene", PelluviaController::oObjects.Get());
        scene = &sceneObject.AddComponent<LessonScene>();
        scene->lesson = lesson;
        PelluviaController::_LessonScene = scene;
    }
};

TEST_F(LessonScreensPixelTest, InfoAndResultScreensOfTheSampleLesson)
{
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::mainCamera = &shot.Camera();
    PelluviaController::IsNewNavi = true;
    LessonScoreStars::starsWoScoresStyle = true;
    ColorUtils::UpdateColorTheme();
    player.naviBarExists = true;
    OpenSampleLesson();
    ASSERT_FALSE(lesson->imagePath.empty());

    DisplayLessonScreen* info = DisplayLessonScreen::CreateInstance(&scene->GetObject(), false);
    ASSERT_NE(info, nullptr);
    info->RunTaskSafe(true);
    shot.Steps(90);
    ASSERT_NE(info->GetLessonScoreStars(), nullptr);
    EXPECT_GT(info->GetLessonScoreStars()->scoreStarsCount(), 0);
    EXPECT_FALSE(shot.Save("player-info").empty());
    // Two tasks done: the result screen's star fills with their stars.
    const std::vector<int> starred = Task::GetTaskHasStarIdxs(&*lesson->tasks, false);
    ASSERT_GE(starred.size(), 2u);
    for (int i = 0; i < 2; ++i)
        SetResult(starred[static_cast<std::size_t>(i)], true);
    SetScores(101, 40, false, 2);
    driver.world.DestroyImmediate(info->GetObject());
    shot.Steps(2);
    DisplayLessonScreen* result = DisplayLessonScreen::CreateInstance(&scene->GetObject(), true);
    ASSERT_NE(result, nullptr);
    result->RunTaskSafe(true);
    // While the star shows the two tasks' stars, before an unfinished lesson's star goes.
    shot.Steps(140);
    ASSERT_NE(result->ResultStarWidget(), nullptr);
    EXPECT_GT(result->ResultStarWidget()->Fill(), 0.0f);
    EXPECT_FALSE(shot.Save("player-result").empty());
}

} // namespace
} // namespace pelluvia::test
