#include "player/DisplayLessonScreen.h"

#include "app/ColorUtils.h"
#include "player/ResultStar.h"
#include "player/TransitionScreen.h"
#include "tests/player/LessonScreensFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "tasks/toolkit/BackgroundImageScript.h"

#include "engine/physics/BoxCollider.h"

#include <string>
#include <utility>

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

class LessonScreensWindowTest : public LessonScreensPixelTest,
                                public ::testing::WithParamInterface<std::pair<int, int>>
{
};

// At both window shapes the lesson picture covers the whole screen behind both sides, keeping its
// proportions: on a portrait screen it once spanned only the width, leaving paper above it and a
// grey band below.
TEST_P(LessonScreensWindowTest, InfoAndResultScreensOfTheSampleLesson)
{
    const auto [width, height] = GetParam();
    const std::string size = std::to_string(width) + "x" + std::to_string(height);
    PelluviaController::ScreenWidth = static_cast<float>(width);
    PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = static_cast<float>(height);
    PelluviaController::padding = 0.0125f * static_cast<float>(height);
    PelluviaController::safeAspect = static_cast<float>(width) / static_cast<float>(height);
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open(width, height)) GTEST_SKIP() << shot.SkipReason();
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
    EXPECT_FALSE(shot.Save("player-info-" + size).empty());
    const engine::Object* quad = BackgroundImageScript::Instance().BackgroundQuad();
    ASSERT_NE(quad, nullptr);
    const auto* box = quad->GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_GE(box->size.x, static_cast<float>(width)) << "the picture covers the screen's width";
    EXPECT_GE(box->size.y, static_cast<float>(height)) << "the picture covers the screen's height";
    EXPECT_TRUE(box->size.x <= width + 1.5f || box->size.y <= height + 1.5f)
        << "the picture is no larger than covering needs";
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
    EXPECT_FALSE(shot.Save("player-result-" + size).empty());
    // The lower quarter darkens towards the bottom edge behind the star row, over the picture
    // (which once drew over the band), and the middle of the screen keeps the picture's light.
    const auto luminance = [](engine::Color32 c) { return 0.2126f * c.r + 0.7152f * c.g + 0.0722f * c.b; };
    const float left = -0.45f * static_cast<float>(width);
    const float bottom = -0.48f * static_cast<float>(height);
    EXPECT_LT(luminance(shot.At({left, bottom})), 60.0f) << "the band at the bottom edge";
    EXPECT_GT(luminance(shot.At({left, 0.0f})), 150.0f) << "the picture in the middle";
}

INSTANTIATE_TEST_SUITE_P(Windows, LessonScreensWindowTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& c)
                         { return std::to_string(c.param.first) + "x" + std::to_string(c.param.second); });

} // namespace
} // namespace pelluvia::test
