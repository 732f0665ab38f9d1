/*
 * Draws the rating dialog over a lesson's result screen and saves the picture. The test swaps in
 * the shot's camera, builds the screen, sets each row's value and lets frames pass before the
 * shot; without a usable shot it skips.
 */
#include "player/LessonRating.h"

#include "app/ColorUtils.h"
#include "player/DisplayLessonScreen.h"
#include "player/Rating.h"
#include "settings/Features.h"
#include "tests/player/LessonScreensFixture.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class LessonRatingPixelTest : public LessonScreensTest
{
};

// The rating dialog over the result screen: three rows of stars, partly rated.
TEST_F(LessonRatingPixelTest, TheRatingDialogOverTheResultScreen)
{
    // Goes at once, so the scene does not keep a second camera beside the shot's own.
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    EXPECT_TRUE(::test::LoadSampleAppTexts()) << "the screen shows words, not keys";
    PelluviaController::mainCamera = &shot.Camera();
    ColorUtils::UpdateColorTheme();
    DialogM::ResetForTests();
    MakeLesson({{1}, {1}});
    DisplayLessonScreen* screen = DisplayLessonScreen::CreateInstance(&scene->GetObject(), true);
    ASSERT_NE(screen, nullptr);
    shot.Steps(30);
    // Must be set before the dialog opens, which makes its rows from it.
    Features::strings["lessonRatings"] = "Graphics,Voiceover,Interesting";
    LessonRating& rating = LessonRating::For(*screen);
    rating.OnRateButton(0);
    ASSERT_EQ(rating.r.size(), 3u);
    // On a row of five stars these fill four, two and a half, and none.
    const float values[] = {0.8f, 0.5f, 0.0f};
    for (std::size_t i = 0; i < 3; ++i)
        rating.r[i].Get()->RatingValue(values[i]);
    shot.Steps(60);
    EXPECT_TRUE(DialogM::isShown());
    EXPECT_FALSE(shot.Save("player-rating").empty());
    DialogM::DestroyInstance();
}

} // namespace
} // namespace pelluvia::test
