#include "tests/player/RewardPixelFixture.h"

#include "player/ResultStar.h"
#include "ui/widgets/ButtonS_UI.h"
#include "tests/support/app/PixelShot.h"
#include "player/LessonScoreStars.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelluvia::test
{
namespace
{

// The reward screens as the child sees them.
using RewardPixelTest = RewardPixelShotTest;

// The task-done panel of the new style resting on the navigation bar's place, with the result
// star carrying the task's points at its left, the report flag at its top right.
TEST_F(RewardPixelTest, TheDonePanelWithTheResultStar)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, true)) GTEST_SKIP() << shot.SkipReason();
    ProbeTaskScript& probe = StartProbe();
    Backdrop(probe);
    probe.ShowDonePanel(false, false, false, true);
    DonePanel* panel = DonePanel::Instance();
    ASSERT_NE(panel, nullptr);
    shot.Steps(60);
    ASSERT_TRUE(panel->IsPanelShown());
    ASSERT_NE(panel->Star(), nullptr);
    // The star's gold body shows at its centre.
    const engine::Vec3 centre = panel->Star()->GetObject().Position();
    const engine::Color32 gold = shot.At({centre.x, centre.y - 20.0f});
    EXPECT_GT(gold.r, 180);
    EXPECT_GT(gold.g, 120);
    EXPECT_LT(gold.b, 120);
    EXPECT_FALSE(shot.Save("player-done").empty());
}

// The task-done panel of the old style after a done colouring task: the points badge in the
// middle, replay on the left and share on the right, each under its caption, and the
// congratulation standing on the panel's lower part.
TEST_F(RewardPixelTest, TheOldDonePanelOfADoneColouringTask)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, false)) GTEST_SKIP() << shot.SkipReason();
    ProbeTaskScript& probe = StartProbe();
    Backdrop(probe);
    probe.currStatus = TaskResult::Status::Done;
    task->type = "colorize_image";
    probe.ShowDonePanel(false, false, false, true);
    DonePanel* panel = DonePanel::Instance();
    ASSERT_NE(panel, nullptr);
    shot.Steps(60);
    ASSERT_TRUE(panel->IsPanelShown());
    ASSERT_NE(panel->ReplayButton(), nullptr);
    ASSERT_NE(panel->ShareButton(), nullptr);
    EXPECT_LT(panel->ReplayButton()->GetObject().Position().x, 0.0f);
    EXPECT_GT(panel->ShareButton()->GetObject().Position().x, 0.0f);
    EXPECT_FALSE(shot.Save("player-old-done").empty());
}

// The transition overlay of the old style after a task with points: the reward character with
// its encouragement, the row of the lesson's task stars above the navigation bar's place.
TEST_F(RewardPixelTest, TheTransitionScreenWithTheRewardCharacter)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, false)) GTEST_SKIP() << shot.SkipReason();
    ProbeTaskScript& probe = StartProbe();
    Backdrop(probe);
    TransitionScreen* transition = TransitionScreen::Instance();
    ASSERT_NE(transition, nullptr);
    transition->Init(&probe, TransitionMode::Norm);
    shot.Steps(60);
    ASSERT_NE(transition->RewardSprite(), nullptr);
    LessonScoreStars* stars = TransitionScreen::lessonScoreStars.Get();
    ASSERT_NE(stars, nullptr);
    EXPECT_FALSE(stars->Markers().empty()) << "the lesson's task stars stand above the bar";
    // The overlay darkens the picture behind it.
    const engine::Color32 corner = shot.At({-300.0f, 200.0f});
    EXPECT_LT(corner.r, 200);
    // The character stands on the overlay's origin: below it, down to the stars, only the
    // darkened backdrop shows.
    const engine::Vec3 origin = transition->GetObject().Position();
    for (float below = 10.0f; below <= 60.0f; below += 10.0f)
        for (float dx : {-12.0f, 0.0f, 12.0f})
        {
            const engine::Color32 seen = shot.At({origin.x + dx, origin.y - below});
            EXPECT_LT(std::max({seen.r, seen.g, seen.b}), 130) << "no leg " << below << " below the origin";
        }
    const engine::Object* speech = transition->RewardSprite()->FindChild("text_field");
    ASSERT_NE(speech, nullptr);
    EXPECT_GT(speech->Position().y, origin.y + 0.85f * 0.34f * 900.0f) << "the speech above the head";
    EXPECT_LE(speech->Position().y + 45.0f, origin.y + 0.5f * PelluviaController::ScreenHeight)
        << "and inside the window";
    EXPECT_FALSE(shot.Save("player-transition").empty());
}

} // namespace
} // namespace pelluvia::test
