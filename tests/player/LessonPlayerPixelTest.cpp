#include "tests/player/AppLessonFixture.h"
#include "tests/support/app/PixelShot.h"

#include "engine/core/Camera.h"

namespace pelluvia::test
{
namespace
{

// The lesson scene drawn at the desktop window's size on the app's camera, with the first task
// of lesson 101 of the sample content on screen.
using LessonPlayerPixelTest = AppLessonTest;

TEST_F(LessonPlayerPixelTest, TheFirstTaskOfLesson101)
{
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    using C = PelluviaController;
    // Layers lie down to -980 in front of the camera's default place: it looks from behind them.
    shot.Camera().GetObject().SetLocalPosition({0.0f, 0.0f, -1000.0f});
    shot.Camera().farClip = C::RayDistance;
    C::mainCamera = &shot.Camera();
    ASSERT_TRUE(StartApp());
    C::ScreenWidth = static_cast<float>(::test::PixelShot::designWidth);
    C::ScreenHeight = static_cast<float>(::test::PixelShot::designHeight);
    C::ScreenHeightUnSafe = C::ScreenHeight;
    C::padding = C::ScreenHeight * 0.0125f;

    const std::shared_ptr<Lesson> lesson = Lesson::GetLessonByNumber(101);
    ASSERT_TRUE(lesson);
    lesson->SetCurrent("");
    PelluviaController::LoadLesson(false);
    ASSERT_TRUE(Scene()) << Problems();
    ASSERT_TRUE(Play([] { return Scene()->ShowingLessonInfo() && Settled(); }, 30.0f));
    Navigation()->GoForward(false);
    ASSERT_TRUE(Play([] { return RunningTask() != nullptr; }, 30.0f)) << State();
    shot.Steps(60);
    EXPECT_TRUE(Scene()->ShowingTask());
    shot.Save("player-task");
}

} // namespace
} // namespace pelluvia::test
