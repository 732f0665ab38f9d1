/*
 * Plays the rate scene on simulated time: stars fly and are caught or skipped, then a question is
 * answered with yes or no. CatchStar, OnYes and OnNo are called directly or through their buttons,
 * and answers arrive in the fixture's replies as the scene's name, 1 or 0, the outcome and an
 * extra field. A yes to the stars or to a review has to pass the gate in cap before it is
 * answered. The waits are measured against the scene's own clock, which already stands at 0.1 s
 * when OpenRate returns.
 */
#include "engagement/Captcha.h"
#include "engagement/EngagementSceneKit.h"
#include "engagement/RateScreen.h"
#include "player/RewardSequenceEvents.h"
#include "tasks/toolkit/SkeletonAnimation.h"
#include "tests/engagement/EngagementSceneFixture.h"
#include "ui/widgets/BubbleUI_Script.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// There are two sizes and nothing between them: up to and including 0.5 the scale is 0.89, above
// it 0.95. The values 0.5 and 0.51 lie on either side of the step.
TEST(RateScreenRulesTest, NarrowScreensTakeTheSmallerSize)
{
    EXPECT_FLOAT_EQ(EngagementSceneKit::AspectScale(0.5f), 0.89f);
    EXPECT_FLOAT_EQ(EngagementSceneKit::AspectScale(0.4f), 0.89f);
    EXPECT_FLOAT_EQ(EngagementSceneKit::AspectScale(0.51f), 0.95f);
    EXPECT_FLOAT_EQ(EngagementSceneKit::AspectScale(1.78f), 0.95f);
}

class RateScreenTest : public EngagementSceneTest
{
protected:
    // The girl's skeleton can be left out for tests that do not look at her; rate.girl may be
    // relied on only when it was passed.
    RateScreen& OpenRate(bool withGirl = true)
    {
        RateScreen& rate =
            Open<RateScreen>({{"Textures/bg-option.png", 0.0f}, {"Textures/helper.png", 1.0f}},
                             {{"TITLE", u"Do you like us?", 10.0f},
                              {"THANKS", u"Thank you!", 11.0f},
                              {"BUBBLE2", u"Two more!", 12.0f}},
                             withGirl ? std::vector<std::string>{"girl"} : std::vector<std::string>{});
        Run(0.1);
        return rate;
    }
};

TEST_F(RateScreenTest, TheHintAndTheSkipButtonFollowTheClock)
{
    RateScreen& rate = OpenRate();
    // The slide-in takes 2.2 s; the star play then begins.
    Run(2.3);
    // A star in the air must have been counted as a flight.
    EXPECT_FALSE(rate.flying && rate.flightsStarted == 0);
    struct Step
    {
        double until;
        bool skipShown;
        bool hintShown;
    };
    // Seconds since the scene was built: skip 2.3 s into the star play, the hint at 7 s.
    const Step steps[] = {
        {4.0, false, false}, {5.0, true, false}, {6.8, true, false}, {7.3, true, true}, {12.0, true, true}};
    // The 0.1 s from OpenRate and the 2.3 s above. Each step runs just the difference to its own
    // time, so the times in the table are absolute: skip comes at about 4.6 s, between the steps
    // at 4.0 and 5.0, and the hint between 6.8 and 7.3.
    double now = 2.4;
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.until);
        Run(step.until - now);
        now = step.until;
        EXPECT_EQ(rate.show_skip, step.skipShown);
        EXPECT_EQ(rate.hintShown, step.hintShown);
    }
    EXPECT_GE(rate.flightsStarted, 1);
}

TEST_F(RateScreenTest, ACatchBeforeTheHintCancelsItForGood)
{
    RateScreen& rate = OpenRate();
    Run(4.0);
    // At 4.1 s, well before the hint is due at 7 s. The checks end near 15.6 s, so a hint that was
    // merely delayed would have shown by then.
    rate.CatchStar();
    Run(1.5);
    EXPECT_EQ(rate.star_count, 1);
    Run(10.0);
    EXPECT_FALSE(rate.hintShown);
}

// The skip button shows after 2.3 s without a catch and goes again with the next catch.
TEST_F(RateScreenTest, ACatchHidesTheSkipButtonAgain)
{
    RateScreen& rate = OpenRate();
    Run(5.0);
    ASSERT_TRUE(rate.show_skip);
    ASSERT_NE(rate.btn_skip_script.Get(), nullptr);
    rate.CatchStar();
    // Long enough for the catch to count and the button to shrink, but shorter than the 2.3 s
    // after which it would show again.
    Run(1.5);
    EXPECT_EQ(rate.star_count, 1);
    EXPECT_FALSE(rate.show_skip);
    EXPECT_LT(rate.btn_skip_script->GetObject().LocalScale().x, 0.01f) << "it shrank away";
}

TEST_F(RateScreenTest, FiveStarsThenTheGateThenTheStarsAnswer)
{
    RateScreen& rate = OpenRate();
    Run(2.5);
    for (int i = 0; i < RateScreen::max_star_count; ++i)
    {
        SCOPED_TRACE(i);
        // Gives the next star time to take off before it is caught; the wait after the catch lets
        // it be counted.
        Run(1.0);
        rate.CatchStar();
        Run(1.5);
    }
    EXPECT_EQ(rate.star_count, 5);
    EXPECT_TRUE(rate.doneStarted);
    const int flights = rate.flightsStarted;
    Run(4.0);
    EXPECT_EQ(rate.flightsStarted, flights) << "never a sixth flight";
    EXPECT_FALSE(rate.starflyObj);
    ASSERT_TRUE(rate.girl);
    EXPECT_EQ(rate.girl->CurrentAnimation(), "3_thumb");
    // Yes opens the gate first: nothing is answered before it is passed.
    rate.OnYes();
    Run(0.2);
    EXPECT_TRUE(replies.empty());
    PassGate(rate.cap.Get());
    EXPECT_EQ(replies, (std::vector<std::string>{"rate:1:stars:"}));
    // Back in front after the store page: thanks, then home about 1.6 s later.
    rate.OnApplicationStateChange(true);
    rate.OnApplicationStateChange(false);
    Run(1.2);
    EXPECT_EQ(leaves, 0);
    Run(0.6);
    EXPECT_EQ(leaves, 1);
}

// After the fifth star the girl first praises, then asks for the stars.
TEST_F(RateScreenTest, TheFifthStarBringsWellDoneThenTheQuestion)
{
    // Opened directly because OpenRate does not supply the two texts compared here. No time has
    // passed yet, so the first wait is 2.6 s instead of 2.5 s.
    RateScreen& rate =
        Open<RateScreen>({{"Textures/bg-option.png", 0.0f}, {"Textures/helper.png", 1.0f}},
                         {{"WELLDONE", u"Well done!", 10.0f}, {"GIVESTARS", u"Stars?", 11.0f}}, {"girl"});
    Run(2.6);
    for (int i = 0; i < RateScreen::max_star_count; ++i)
    {
        Run(1.0);
        rate.CatchStar();
        Run(1.5);
    }
    ASSERT_TRUE(rate.doneStarted);
    ASSERT_TRUE(rate.girlBubble);
    // The last catch's wait is past the praise's 0.3 s and before the question's 1.6 s.
    EXPECT_EQ(rate.girlBubble->GetTitleText(), u"Well done!");
    Run(1.5);
    EXPECT_EQ(rate.girlBubble->GetTitleText(), u"Stars?");
}

TEST_F(RateScreenTest, SkipLightsEveryStarAndAsksForAReview)
{
    RateScreen& rate = OpenRate();
    Run(5.5);
    ASSERT_TRUE(rate.show_skip);
    rate.btn_skip_script->Click();
    Run(2.0);
    // Skipping lights the stars without any being caught, but the question then asks for a review
    // and the answer says review, not stars.
    for (const auto& star : rate.starObj)
    {
        ASSERT_TRUE(star);
        EXPECT_FLOAT_EQ(star->Color().a, 1.0f);
    }
    EXPECT_EQ(engine::Utf::ToUtf8(rate.btn_yes_script->ButtonCaptionText()), rate.btnReviewTxt);
    rate.btn_yes_script->Click();
    Run(0.2);
    PassGate(rate.cap.Get());
    EXPECT_EQ(replies, (std::vector<std::string>{"rate:1:review:"}));
}

TEST_F(RateScreenTest, TheSimplifiedSceneAsksAtOnce)
{
    // Set before the scene opens. No star flies and no hint comes, and the question is there at
    // once; the gate still stands before the answer.
    Features::flags["simplifiedRateScene"] = "1";
    RateScreen& rate = OpenRate();
    Run(3.0);
    EXPECT_EQ(rate.flightsStarted, 0);
    EXPECT_FALSE(rate.hintShown);
    EXPECT_TRUE(rate.doneStarted);
    rate.OnYes();
    Run(0.2);
    PassGate(rate.cap.Get());
    EXPECT_EQ(replies, (std::vector<std::string>{"rate:1:stars:"}));
}

TEST_F(RateScreenTest, NoTwiceClosesAndNoThenFeedbackCountsTheTypedText)
{
    {
        RateScreen& rate = OpenRate();
        Run(3.0);
        // The first no does not close the scene but makes the girl ask again; the second one
        // answers no.
        rate.OnNo();
        ASSERT_TRUE(rate.girl);
        EXPECT_EQ(rate.girl->CurrentAnimation(), "4_ask");
        rate.OnNo();
        Run(0.5);
        EXPECT_EQ(replies, (std::vector<std::string>{"rate:0:no:"}));
        driver.world.DestroyImmediate(*sceneObject);
    }
    replies.clear();
    // The scene only announces that it wants a feedback dialog. The test takes the listener's part
    // and creates it from the request; without a subscriber no dialog would open.
    RewardSequenceEvents::reportDialogRequested.Subscribe(
        *listener,
        [](const RewardSequenceEvents::ReportRequest& request)
        {
            InputDialog::Instance()->CreateObj(nullptr, request.size, request.position, request.title,
                                               request.okCaption, request.cancelCaption, false, 30.0f, 0);
        });
    RateScreen& rate = OpenRate(false);
    Run(3.0);
    rate.OnNo();
    rate.OnYes();
    Run(1.0);
    ASSERT_TRUE(InputDialog::isInstance());
    // A second yes while the dialog is open opens nothing more.
    rate.OnYes();
    // Nothing was typed, so the last field, the length of the text, is 0. This yes leads to
    // feedback and meets no gate.
    InputDialog::Instance()->ButtonOk()->Click();
    Run(1.0);
    EXPECT_EQ(replies, (std::vector<std::string>{"rate:1:feedback:0"}));
}

TEST_F(RateScreenTest, TheCloseButtonAnswersBack)
{
    RateScreen& rate = OpenRate(false);
    // At 2.1 s the slide-in of 2.2 s is not quite over, so the close button has to work before the
    // star play begins. It answers back, which keeps it apart from a no.
    Run(2.0);
    rate.btn_back_script->Click();
    Run(0.5);
    EXPECT_EQ(replies, (std::vector<std::string>{"rate:0:back:"}));
}

} // namespace
} // namespace pelluvia::test
