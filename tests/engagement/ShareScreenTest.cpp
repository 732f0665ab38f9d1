/*
 * Plays the share scene through simulated touches: the app icon is dragged up, let go, and a far
 * enough drag leads to the captcha gate, the girl's jump, the reply and the scene's closing.
 * OpenShare must come first and lets the phone settle; DragIcon then leaves the pointer pressed,
 * so a test calls Release to send the icon or let it fall back. Results are read from the scene's
 * own fields and from the fixture's replies and leaves, which tell an answer from a mere closing.
 */
#include "content/LessonResult.h"
#include "engagement/Captcha.h"
#include "engagement/EngagementSceneKit.h"
#include "engagement/ShareScreen.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tests/engagement/EngagementSceneFixture.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class ShareScreenTest : public EngagementSceneTest
{
protected:
    // Without the girl the scene gets no skeleton at all, which the tests use both for the parts
    // that do not need her and to check that the scene can do without her.
    ShareScreen& OpenShare(bool withGirl = true)
    {
        ShareScreen& share =
            Open<ShareScreen>({{"Textures/bg-option.png", 0.0f},
                               {"Textures/helper.png", 1.0f},
                               {"Textures/emojiIcon.png", 2.0f},
                               {"Textures/white_bubble.png", 3.0f}},
                              {{"TITLE", u"Share the app", 10.0f}, {"THANKS", u"Thank you!", 11.0f}},
                              withGirl ? std::vector<std::string>{"girl"} : std::vector<std::string>{});
        // The phone slides in and settles in 1.2 s.
        Run(1.6);
        return share;
    }
    engine::Object& Bubble(ShareScreen& share) { return *share.BubbleTrf; }
    // Drags the app icon from its place by dy scene units and holds it there.
    void DragIcon(ShareScreen& share, float dy)
    {
        // Read once before the press, so each step is measured from the icon's starting place and
        // not from where the drag has already taken it.
        const engine::Vec3 icon = share.BubbleTrf->FindDeep("Phone_App_Icon")->Position();
        PressAt({icon.x, icon.y});
        Run(frame);
        // Ten moves, one frame each, so the scene sees a drag and not a jump; the last lands
        // exactly on dy.
        for (int i = 1; i <= 10; ++i)
        {
            MoveTo({icon.x, icon.y + dy * static_cast<float>(i) / 10.0f});
            Run(frame);
        }
        // Held a moment where it ended.
        Run(3 * frame);
    }
};

// The pointer goes 80 units down, but the bubble may follow by no more than 10; the 0.01 allows
// for rounding.
TEST_F(ShareScreenTest, TheIconStopsBelowItsPlaceAndComesBackWhenLetGo)
{
    ShareScreen& share = OpenShare(false);
    ASSERT_FALSE(share.is_slidephone);
    ASSERT_TRUE(share.BubbleTrf);
    const float start = share.IconInitPos.y;
    DragIcon(share, -80.0f);
    EXPECT_GE(Bubble(share).LocalPosition().y, start - 10.0f - 0.01f);
    EXPECT_TRUE(share.DraggedIcon);
    EXPECT_FALSE(share.ShowGlitter) << "touching the icon ends the glitter";
    Release();
    Run(1.5);
    EXPECT_NEAR(Bubble(share).LocalPosition().y, start, 1.0f);
    EXPECT_FALSE(share.SendingIcon);
}

// Times count from opening, with 1.6 s already spent in OpenShare: the glitter shows by 6.9 s, the
// second demo has begun by 8.9 s and the third by 15.9 s.
TEST_F(ShareScreenTest, TheHandDemoRepeatsAndTheGlitterFollowsIdleTime)
{
    ShareScreen& share = OpenShare(false);
    const int first = share.helperRuns;
    EXPECT_EQ(first, 1);
    EXPECT_FALSE(share.IsShownGlitter);
    Run(5.3);
    EXPECT_TRUE(share.IsShownGlitter);
    Run(2.0);
    EXPECT_EQ(share.helperRuns, 2);
    Run(7.0);
    EXPECT_EQ(share.helperRuns, 3);
}

TEST_F(ShareScreenTest, ASentIconOpensTheGateOnceAndTheJumpBringsTheRewardOnce)
{
    ShareScreen& share = OpenShare();
    ASSERT_TRUE(share.girl);
    ASSERT_TRUE(share.btn_bcks);
    // Taken before the send, since the scene's own reference is empty afterwards and could no
    // longer tell whether the object was destroyed.
    const engine::Handle<engine::Object> back(share.btn_bcks->GetObject());
    // 60 units beyond the distance that counts as a send.
    DragIcon(share, share.dragDistance + 60.0f);
    Release();
    EXPECT_TRUE(share.SendingIcon);
    EXPECT_FALSE(share.btn_bcks) << "the back button goes with the send";
    Run(3.0);
    EXPECT_FALSE(back.Get()) << "its object is gone too";
    ASSERT_TRUE(share.cap);
    EXPECT_TRUE(share.captchaShow);
    PassGate(share.cap.Get());
    EXPECT_EQ(share.girl->CurrentAnimation(), "1_jump");
    Run(0.05);
    EXPECT_TRUE(share.isAdded) << "the diamonds come with the jump";
    EXPECT_TRUE(replies.empty()) << "before the share is asked for";
    Run(1.5);
    EXPECT_EQ(replies, (std::vector<std::string>{"share:1:go_share:"}));
    // Long enough for a second reply or a second closing to show up, if the end of the jump could
    // trigger them again.
    Run(5.0);
    EXPECT_EQ(replies.size(), 1u);
    EXPECT_EQ(leaves, 1);
}

// Where the girl's looking animation stands when the gate is passed, and where her jump starts.
struct JumpCase
{
    float trackTime;
    float jumpFrom;
};

class ShareScreenJumpTest : public ShareScreenTest, public ::testing::WithParamInterface<JumpCase>
{
};

// A gate passed in the middle of the looking animation starts the jump a third of a second in;
// elsewhere from its start.
TEST_P(ShareScreenJumpTest, TheJumpStartsAThirdOfASecondInOnlyWhenTheGateIsPassedMidLook)
{
    ShareScreen& share = OpenShare();
    ASSERT_TRUE(share.girl);
    DragIcon(share, share.dragDistance + 60.0f);
    Release();
    Run(3.0);
    ASSERT_TRUE(share.cap);
    // Set right before the gate is passed, because the looking animation runs on with every frame.
    EngagementSceneKit::SetTrackTime(share.girl.Get(), GetParam().trackTime);
    PassGate(share.cap.Get());
    EXPECT_EQ(share.girl->CurrentAnimation(), "1_jump");
    // Passing the gate takes a few frames of the jump.
    EXPECT_GE(share.girl->TrackTime(), GetParam().jumpFrom);
    // The 0.2 s covers the frames spent in PassGate. The two accepted ranges, 0 to 0.2 and 0.33 to
    // 0.53, do not overlap, so a jump from the wrong place cannot pass.
    EXPECT_LT(share.girl->TrackTime(), GetParam().jumpFrom + 0.2f);
}

// One time inside the looking window and one on either side of it; the exact edges are not pinned
// down.
INSTANTIATE_TEST_SUITE_P(TrackTimes, ShareScreenJumpTest,
                         ::testing::Values(JumpCase{1.0f, 0.33f}, JumpCase{0.5f, 0.0f},
                                           JumpCase{1.7f, 0.0f}));

TEST_F(ShareScreenTest, WithoutTheGirlTheSceneStillSharesAndCloses)
{
    ShareScreen& share = OpenShare(false);
    DragIcon(share, share.dragDistance + 60.0f);
    Release();
    Run(3.0);
    PassGate(share.cap.Get());
    // No Run is needed first: with no jump to wait for, the reply is there as soon as the gate is
    // passed.
    EXPECT_EQ(replies, (std::vector<std::string>{"share:1:go_share:"}));
    Run(2.0);
    EXPECT_EQ(leaves, 1);
}

// Backing out of the gate still closes the scene, but unlike the scene's own back button it sends
// no reply.
TEST_F(ShareScreenTest, LeavingTheGateClosesWithoutAnAnswer)
{
    ShareScreen& share = OpenShare();
    DragIcon(share, share.dragDistance + 60.0f);
    Release();
    Run(3.0);
    ASSERT_TRUE(share.cap);
    share.cap->OnBackClick();
    Run(1.0);
    EXPECT_TRUE(replies.empty());
    EXPECT_EQ(leaves, 1);
}

TEST_F(ShareScreenTest, TheBackButtonAnswersBack)
{
    ShareScreen& share = OpenShare(false);
    ASSERT_TRUE(share.btn_bcks);
    share.btn_bcks->Click();
    Run(0.5);
    EXPECT_EQ(replies, (std::vector<std::string>{"share:0:back:"}));
}

} // namespace
} // namespace pelluvia::test
