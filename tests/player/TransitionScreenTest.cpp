/*
 * Runs the lesson's transition overlay frame by frame on the test clock and checks when its phases
 * end, where it parks and who gets a character. SetUp registers one callback that appends to
 * `ends`, so a test can tell from that list whether and when the first part finished. The usual
 * path is Init, a run past the character beat, FinshEffect, and a run until the overlay rests at
 * hiddenPosX. Tests that count ends after StartProbe clear the list first.
 */
#include "tests/player/RewardFixture.h"

#include "player/LessonScoreStars.h"
#include "ui/widgets/PelSprite.h"

#include <gtest/gtest.h>

#include <vector>

namespace pelluvia::test
{
namespace
{

// The transition's phases: Init covers at once, the first part ends (after the 0.3 s character
// beat, or one frame without a character), FinshEffect waits (only after a character) and
// slides the overlay out over 0.6 s, and the hidden step starts the lesson's running task.
class TransitionScreenTest : public RewardTest
{
protected:
    void SetUp() override
    {
        // The screen is a child of the lesson scene's object, so it is fetched only after the base
        // set-up has run.
        RewardTest::SetUp();
        Style(false);
        transition = TransitionScreen::Instance();
        ASSERT_NE(transition, nullptr);
        // The frame number is stored with each end, which lets a test check the delay as well as
        // the number of calls.
        transition->OnEndEffectPart(*runner,
                                    [this](bool shown) {
                                        ends.push_back({driver.world.GetTime().frameCount, shown});
                                    });
    }

    struct End
    {
        long long frame;
        // True for an end that follows a character, false for one that follows the bare overlay.
        bool shown;
    };

    TransitionScreen* transition = nullptr;
    std::vector<End> ends;
};

TEST_F(TransitionScreenTest, IsParkedLeftOfTheScreenUnderTheLessonScene)
{
    engine::Object& obj = transition->GetObject();
    EXPECT_EQ(obj.Parent(), &lessonScene->GetObject());
    EXPECT_EQ(obj.Name(), "TransitionScreenObj");
    // The first parking place is not the hidden one: 1.5 * 9 gives x = -1293.5 here, while
    // hiddenPosX is -1298. After a slide, a fade or a stop the tests therefore compare with
    // hiddenPosX.
    EXPECT_FLOAT_EQ(obj.LocalPosition().x, -(1280.0f + 1.5f * 9.0f));
    EXPECT_FLOAT_EQ(obj.LocalPosition().z, PelluviaController::transScreenPosZ);
    EXPECT_FLOAT_EQ(transition->hiddenPosX, -(1280.0f + 2.0f * 9.0f));
    EXPECT_EQ(TransitionScreen::Instance(), transition);
    EXPECT_EQ(TransitionScreen::InstanceObject(), &obj);
}

TEST_F(TransitionScreenTest, WithoutATaskTheFirstPartEndsAfterOneFrameAndTheSlideStartsAtOnce)
{
    // Read before Init, so the difference below covers the whole delay, which may be two frames at
    // most.
    const long long start = driver.world.GetTime().frameCount;
    transition->Init(nullptr, TransitionMode::Norm);
    EXPECT_TRUE(transition->IsCovering());
    EXPECT_TRUE(transition->bNotShowReward);
    EXPECT_TRUE(ends.empty());
    driver.Steps(2, frame);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_FALSE(ends[0].shown);
    EXPECT_LE(ends[0].frame - start, 2);
    // The 2 s passed here are not waited for without a character: two frames later the overlay
    // already slides, and 0.7 s more outlast the 0.6 s slide.
    transition->FinshEffect(2.0f);
    driver.Steps(2, frame);
    EXPECT_TRUE(transition->IsSliding());
    Run(0.7);
    EXPECT_FLOAT_EQ(transition->GetObject().LocalPosition().x, transition->hiddenPosX);
}

TEST_F(TransitionScreenTest, ATaskWithPointsShowsTheCharacterThenWaitsBeforeTheSlide)
{
    ProbeTaskScript& probe = StartProbe();
    // Drops any end noted while the probe was starting, so that the count below belongs to this
    // Init alone.
    ends.clear();
    transition->Init(&probe, TransitionMode::Norm);
    EXPECT_FALSE(transition->bNotShowReward);
    ASSERT_NE(transition->RewardSprite(), nullptr);
    EXPECT_NE(TransitionScreen::lessonScoreStars.Get(), nullptr);
    Run(0.2);
    EXPECT_TRUE(ends.empty()) << "the character's beat lasts 0.3 s";
    // Brings the total to 0.4 s, past the 0.3 s beat that 0.2 s had not yet reached.
    Run(0.2);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_TRUE(ends[0].shown);
    transition->FinshEffect(2.0f);
    Run(1.9);
    EXPECT_TRUE(transition->IsCovering()) << "the character stays 2 s";
    // Together 2.7 s since FinshEffect: the 2 s wait plus the 0.6 s slide end at 2.6 s.
    Run(0.8);
    EXPECT_FLOAT_EQ(transition->GetObject().LocalPosition().x, transition->hiddenPosX);
    EXPECT_EQ(TransitionScreen::lessonScoreStars.Get(), nullptr) << "the hidden step destroys the star row";
}

TEST_F(TransitionScreenTest, WhoGetsACharacter)
{
    struct Row
    {
        const char* name;
        bool done;
        bool starScoreOnExit;
        int points;
        TransitionMode mode;
        bool showsCharacter;
    };
    // Points bring a character, and GroupScore brings one even without them. ForceOverlay
    // suppresses it although points and star score are both set, and a Done task needs the star
    // score flag.
    const Row rows[] = {
        {"points, Norm", false, false, 3, TransitionMode::Norm, true},
        {"no points, Norm", false, false, 0, TransitionMode::Norm, false},
        {"no points, GroupScore", false, false, 0, TransitionMode::GroupScore, true},
        {"ForceOverlay", false, true, 3, TransitionMode::ForceOverlay, false},
        {"Done without star score", true, false, 3, TransitionMode::Norm, false},
        {"Done with star score", true, true, 3, TransitionMode::Norm, true},
    };
    ProbeTaskScript& probe = StartProbe();
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        probe.currStatus = row.done ? TaskResult::Status::Done : TaskResult::Status::Opened;
        probe.SetShowStarScoreOnExit(row.starScoreOnExit);
        task->points = row.points;
        transition->Init(&probe, row.mode);
        EXPECT_EQ(!transition->bNotShowReward, row.showsCharacter);
        EXPECT_EQ(transition->RewardSprite() != nullptr, row.showsCharacter);
        // Outlasts the 0.3 s beat, so the next row's Init does not cut into a first part still
        // running. FinshEffect is not called, so each later Init starts from an overlay that has
        // not slid out.
        Run(0.5);
    }
}

TEST_F(TransitionScreenTest, CharactersAlternateTheBoyFirst)
{
    ProbeTaskScript& probe = StartProbe();
    std::vector<bool> girls;
    // Three turns are needed to see the alternation come back to the boy; two would also fit a
    // single switch.
    for (int i = 0; i < 3; ++i)
    {
        transition->Init(&probe, TransitionMode::Norm);
        girls.push_back(transition->isGirlCharacter);
        Run(0.5);
    }
    // The encouragement may switch to the recorded voice; without recordings it keeps the turn.
    EXPECT_EQ(girls, (std::vector<bool>{false, true, false}));
}

TEST_F(TransitionScreenTest, ShowAfterInitDoesNothingAndHideFadesOnce)
{
    transition->Init(nullptr, TransitionMode::Norm);
    // Taken after Init, because Init's own covering colour is what Show must leave alone.
    const engine::Color before = transition->Overlay()->Color();
    transition->Show(true);
    EXPECT_EQ(transition->Overlay()->Color(), before);
    EXPECT_FLOAT_EQ(transition->GetObject().LocalPosition().z, PelluviaController::transScreenPosZ);
    transition->Hide();
    EXPECT_TRUE(transition->IsFading());
    Run(0.2);
    transition->Hide();
    // 0.3 s after the first Hide the 0.28 s fade is over. Had the second Hide restarted it, only
    // 0.1 s would have passed and the overlay would still be fading.
    Run(0.1);
    EXPECT_FALSE(transition->IsFading()) << "the second Hide did not restart the 0.28 s fade";
    EXPECT_FLOAT_EQ(transition->GetObject().LocalPosition().x, transition->hiddenPosX);
    EXPECT_FALSE(transition->IsSwallowingTouches());
    // With the transition hidden, Show works again: it moves the overlay by 130 in z and brings
    // its alpha to 0.4 within 0.2 s.
    transition->Show(true);
    EXPECT_TRUE(transition->IsSwallowingTouches());
    EXPECT_FLOAT_EQ(transition->GetObject().LocalPosition().z, PelluviaController::transScreenPosZ + 130.0f);
    Run(0.2);
    EXPECT_NEAR(transition->Overlay()->Color().a, 0.4f, 1e-4f);
}

TEST_F(TransitionScreenTest, DuringATransitionTheOverlaySwallowsTouchesEvenAfterAHide)
{
    // Show and Hide first leave touch swallowing switched off, so the check after Init proves that
    // Init turns it on itself.
    transition->Show(false);
    transition->Hide();
    Run(0.5);
    ASSERT_FALSE(transition->IsSwallowingTouches());
    transition->Init(nullptr, TransitionMode::Norm);
    EXPECT_TRUE(transition->IsSwallowingTouches());
}

TEST_F(TransitionScreenTest, TheHiddenStepStartsTheLessonsRunningTask)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    Run(0.1);
    lesson->SetCurrentTaskScript(&probe);
    // Making the script current does not run it, so the single run counted at the end comes from
    // the hidden step.
    ASSERT_EQ(probe.RunCount(), 0);
    transition->Init(nullptr, TransitionMode::Norm);
    Run(0.1);
    transition->FinshEffect(2.0f);
    Run(1.0);
    EXPECT_EQ(probe.RunCount(), 1);
}

TEST_F(TransitionScreenTest, StopTransitionParksAtOnceAndDropsThePendingEnd)
{
    ProbeTaskScript& probe = StartProbe();
    ends.clear();
    transition->Init(&probe, TransitionMode::Norm);
    // Called in the same frame as Init, before the beat can end. The following 1.0 s would be
    // ample for the 0.3 s beat to report, so an empty list means the end was dropped.
    transition->StopTransition();
    EXPECT_FLOAT_EQ(transition->GetObject().LocalPosition().x, transition->hiddenPosX);
    Run(1.0);
    EXPECT_TRUE(ends.empty());
}

TEST_F(TransitionScreenTest, DestroyInstanceTakesThePanelsWithIt)
{
    Style(true);
    ProbeTaskScript& probe = StartProbe();
    probe.ShowDonePanel(false, false, true, true);
    ASSERT_TRUE(DonePanel::IsInstance());
    TransitionScreen::DestroyInstance();
    // One frame passes before the checks, which leaves room for objects that go away only with the
    // frame.
    driver.Steps(1, frame);
    EXPECT_FALSE(DonePanel::IsInstance());
    EXPECT_FALSE(TransitionScreen::IsInstance());
    EXPECT_EQ(TransitionScreen::InstanceObject(), nullptr);
}

} // namespace
} // namespace pelluvia::test
