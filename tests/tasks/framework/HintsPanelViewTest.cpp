/*
 * Drives the hints panel over a probe task: a test builds the panel from a list of hints, presses
 * a button by its index, reads the resulting offer and confirms it with a mode string. The price
 * comes off the diamonds held by the task, which may go below zero, and reaches the language's
 * total when the task is saved. Other tests follow a bought hint through its cool-down, or check
 * the layout, the scrolling and the drag that hides the panel. Cool-downs and slides move on as
 * the driver steps, so each wait is a run of frames.
 */
#include "tasks/framework/HintsPanelView.h"

#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/text/IPelText.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/widgets/CircleTimerScript.h"

#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using HintProp = HintsPanelView::HintProp;
using HintButtonName = HintsPanelView::HintButtonName;

// A timer of 0 means the hint has no cool-down. The text is the same for all hints, as no test
// here depends on it.
HintProp Hint(HintButtonName name, int score, int timer = 0, bool disabled = false)
{
    HintProp hint;
    hint.name = name;
    hint.score = score;
    hint.timer = timer;
    hint.text = u"Look at the picture";
    hint.isDisable = disabled;
    return hint;
}

// A hint is affordable when languageDiamonds plus taskShare reaches the price. With 2 in the
// total, 1 won in the task and a price of 3, it is offered, and the task's share goes from 1 to
// -2.
struct PaymentCase
{
    const char* name;
    int price;
    int languageDiamonds;   // the current language's total
    int otherLanguage;      // another language's total: never spendable here
    int taskShare;          // diamonds won in the task, not yet in the total
    bool expectOffered;     // a price question with a button (or a free hint run at once)
    int expectTaskDiamonds; // after confirming (when offered)
};

// Serves the payment table and the plain tests alike. GetParam() has a value just in the TEST_P
// test, so the TEST_F tests must not call it.
class HintsPanelPaymentTest : public FrameworkTest, public ::testing::WithParamInterface<PaymentCase>
{
protected:
    // Builds the panel on the shared instance, so the reference returned is not the caller's to
    // delete. The probe is both the parent object and the task that pays.
    HintsPanelView& Panel(ProbeTaskScript& probe, std::vector<HintProp> hints)
    {
        HintsPanelView* panel = HintsPanelView::Instance();
        panel->CreatePanelObj(&probe.GetObject(), hints, &probe, 24.0f);
        return *panel;
    }
};

// Follows one purchase from the press to the saved total. The steps keep this order because the
// task's share must be in place before the press and the totals must be read both before and after
// the save.
TEST_P(HintsPanelPaymentTest, PaysFromTheCurrentLanguageOnly)
{
    const PaymentCase& c = GetParam();
    // Both totals are set on every run, so no case depends on what an earlier one left behind.
    Scores::currLangScores->SetCurrentLangTotalAdditionalScore(c.languageDiamonds);
    Scores::LangScores("de").SetCurrentLangTotalAdditionalScore(c.otherLanguage);
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    probe.AddTaskAdditionalScore(c.taskShare);
    HintsPanelView& panel = Panel(probe, {Hint(HintButtonName::HelpText, c.price)});

    panel.OnButtonPressed(0);
    const HintsPanelView::Offer& offer = panel.LastOffer();
    // A refusal is told by its lack of a button: it is not free and its caption is empty, though
    // it still has a text.
    const bool offered = offer.free || !offer.buttonCaption.empty();
    EXPECT_EQ(offered, c.expectOffered);
    // A free hint has already run at the press, so there is nothing to confirm.
    if (!offer.free && c.expectOffered)
    {
        // The question must name the price, for example "3#d#" for a price of 3.
        EXPECT_NE(offer.text.find(std::to_string(c.price) + "#d#"), std::string::npos);
        // The offer's own mode string is handed back, which tells the panel which hint is being
        // confirmed.
        panel.OnClickOkTaskMessageBox(offer.modeStr);
    }
    if (!c.expectOffered)
    {
        EXPECT_EQ(offer.text, Localization::Translate("NotEnoughPoints"));
    }
    // A refused hint must leave the task's share as it was.
    EXPECT_EQ(probe.TaskAdditionalScore(), c.expectOffered ? c.expectTaskDiamonds : c.taskShare);
    // A paid hint sends its price up as a flying "-price" under the panel's parent.
    engine::Object* fly = probe.GetObject().FindDeep("oScoreFly");
    EXPECT_EQ(fly != nullptr, c.expectOffered && c.price > 0);
    if (fly)
    {
        engine::Object* label = fly->FindDeep("Text");
        ASSERT_NE(label, nullptr);
        const IPelText* text = label->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), u"-" + engine::Utf::ToUtf16(std::to_string(c.price)));
    }
    // Nothing reaches the language total before the task is saved or left.
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(), c.languageDiamonds);
    // Saving adds the task's share, negative or not: a total of 5 and a share of -3 leave 2.
    probe.SaveResult();
    EXPECT_EQ(Scores::currLangScores->CurrentLangTotalAdditionalScore(),
              c.languageDiamonds + probe.TaskAdditionalScore());
    EXPECT_EQ(Scores::LangScores("de").CurrentLangTotalAdditionalScore(), c.otherLanguage);
}

// The price of 3 is tried on both sides of the limit: exactly 3 is enough and 2 is not, unless the
// task has won 1 more. In the last case 1 diamond does not buy the hint even though the other
// language holds 100.
INSTANTIATE_TEST_SUITE_P(Cases, HintsPanelPaymentTest,
                         ::testing::Values(PaymentCase{"FreeRunsAtOnce", 0, 0, 0, 0, true, 0},
                                           PaymentCase{"Affordable", 3, 5, 0, 0, true, -3},
                                           PaymentCase{"ExactlyAffordable", 3, 3, 0, 0, true, -3},
                                           PaymentCase{"TaskWinningsCount", 3, 2, 0, 1, true, -2},
                                           PaymentCase{"TooPoor", 3, 2, 0, 0, false, 0},
                                           PaymentCase{"AnotherLanguagesDiamondsDoNotCount", 3, 1, 100, 0,
                                                       false, 0}),
                         [](const ::testing::TestParamInfo<PaymentCase>& caseInfo)
                         { return std::string(caseInfo.param.name); });

// The disabled hint sits between two enabled ones, so leaving a hole for it would show up in the
// spacing.
TEST_F(HintsPanelPaymentTest, DisabledHintsAreLeftOutAndButtonsStandApart)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    HintsPanelView& panel =
        Panel(probe, {Hint(HintButtonName::HelpText, 1), Hint(HintButtonName::HelpHand, 2, 0, true),
                      Hint(HintButtonName::BibleHint, 0)});
    // Indexes count the hints that are kept, so button 1 is the Bible hint although it came third
    // in the list.
    ASSERT_EQ(panel.Hints().size(), 2u);
    const float p = PelluviaController::padding;
    EXPECT_FLOAT_EQ(panel.ButtonX(1) - panel.ButtonX(0), 166.5f + p);
    // The first centre is 45 right of the content's left edge.
    const float content = 2 * (166.5f + p) - (p + 76.5f);
    // The content is 256.5 + p wide, one step between centres plus 45 at either end, so the two
    // centres stand at -(83.25 + p/2) and +(83.25 + p/2), evenly about the middle.
    EXPECT_FLOAT_EQ(panel.ButtonX(0), -content / 2 + 45.0f);
    // The group is 1024 wide whatever its buttons take up.
    EXPECT_FLOAT_EQ(panel.GroupWidth(), 0.8f * 1280.0f);
}

// On a finished task the hand hint has no answer left to show, so it points at the forward button
// and costs nothing, despite its price of 2.
TEST_F(HintsPanelPaymentTest, AHandHintOnADoneTaskPointsAtForward)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    // The status is set by hand, which spares the test from solving the task.
    probe.currStatus = TaskResult::Status::Done;
    HintsPanelView& panel = Panel(probe, {Hint(HintButtonName::HelpHand, 2)});
    panel.OnButtonPressed(0);
    // The pointing is deferred: nothing may be recorded in the same call as the press, but it must
    // be there 0.3 seconds later.
    EXPECT_FALSE(scene->Has("pointAtForward(0)"));
    Run(0.3);
    EXPECT_TRUE(scene->Has("pointAtForward(0)"));
    EXPECT_EQ(probe.TaskAdditionalScore(), 0);
}

// Buying the hint starts its 5 second cool-down. A press after 1 second is answered with a request
// to wait, and after 6 seconds in all the button is no longer highlighted.
TEST_F(HintsPanelPaymentTest, ALettersHintCoolsDown)
{
    Scores::currLangScores->SetCurrentLangTotalAdditionalScore(10);
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    HintsPanelView& panel = Panel(probe, {Hint(HintButtonName::FirstLetter, 2, 5)});
    panel.OnButtonPressed(0);
    // Makes sure the purchase was really offered before it is confirmed by a mode string written
    // out by hand.
    ASSERT_FALSE(panel.LastOffer().buttonCaption.empty());
    panel.OnClickOkTaskMessageBox("Letters");
    EXPECT_EQ(probe.TaskAdditionalScore(), -2);
    Run(1.0);
    panel.OnButtonPressed(0);
    EXPECT_EQ(panel.LastOffer().text,
              Localization::Translate("HoldOn") + "\n" + Localization::Translate("CoolDownNeed"));
    Run(5.0);
    EXPECT_FALSE(panel.IsHighlighted(0));
}

// The price of a letters hint goes while its cool-down runs and comes back when it ends.
TEST_F(HintsPanelPaymentTest, ALettersHintsPriceHidesWhileItCoolsDown)
{
    Scores::currLangScores->SetCurrentLangTotalAdditionalScore(10);
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    HintsPanelView& panel = Panel(probe, {Hint(HintButtonName::FirstLetter, 2, 3)});
    // The panel holds a single hint, so the first "Score" found is that hint's price.
    engine::Object* price = panel.GetObject().FindDeep("Score");
    ASSERT_NE(price, nullptr);
    EXPECT_TRUE(price->ActiveSelf());
    panel.OnButtonPressed(0);
    panel.OnClickOkTaskMessageBox("Letters");
    // The price must be gone as soon as the purchase is confirmed, with no frame stepped in
    // between.
    EXPECT_FALSE(price->ActiveSelf());
    Run(1.0);
    EXPECT_FALSE(price->ActiveSelf());
    // Brings the time to 4 seconds, past the cool-down of 3.
    Run(3.0);
    EXPECT_TRUE(price->ActiveSelf());
}

// A timed hint counts its cool-down down in its button's "Timer" text from its full time after
// a purchase, and the button glows from the purchase until the cool-down ends; a hint without a
// cool-down has no timer shown.
TEST_F(HintsPanelPaymentTest, ALettersHintCountsItsCoolDownOnItsButtonAndGlowsMeanwhile)
{
    Scores::currLangScores->SetCurrentLangTotalAdditionalScore(10);
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    probe.RunTask(true);
    HintsPanelView& panel =
        Panel(probe, {Hint(HintButtonName::FirstLetter, 2, 5), Hint(HintButtonName::HelpText, 1)});
    // Despite the variable's name this is the first button; its parent holds one child per button,
    // in the order of the hints.
    engine::Object* group = panel.GetObject().FindDeep("prefHintItem");
    ASSERT_NE(group, nullptr);
    std::vector<engine::Object*> timers;
    std::vector<engine::Object*> glows;
    for (const auto& item : group->Parent()->Children())
    {
        timers.push_back(item->FindDeep("Timer"));
        glows.push_back(item->FindDeep("hl"));
    }
    ASSERT_EQ(timers.size(), 2u);
    // FindDeep may have found nothing for an item, so all four pointers are checked before they
    // are used.
    ASSERT_TRUE(timers[0] && timers[1] && glows[0] && glows[1]);
    EXPECT_TRUE(timers[0]->ActiveSelf());
    EXPECT_FALSE(timers[1]->ActiveSelf()) << "no cool-down, no timer";
    const auto* timer = timers[0]->GetComponent<CircleTimerScript>();
    ASSERT_NE(timer, nullptr);
    ASSERT_NE(timer->TextMesh(), nullptr);
    EXPECT_EQ(timer->TextMesh()->Text(), u"00:05");
    // The glow object is judged by its renderer, so a missing renderer counts as not glowing.
    const auto glowing = [&](int i)
    {
        const auto* renderer = glows[static_cast<std::size_t>(i)]->GetComponent<engine::MeshRenderer>();
        return renderer && renderer->Enabled();
    };
    EXPECT_FALSE(glowing(0));

    panel.OnButtonPressed(0);
    panel.OnClickOkTaskMessageBox("Letters");
    EXPECT_TRUE(glowing(0));
    Run(2.0);
    // Part seconds are cut off and not rounded up: two seconds into five about three are left, and
    // the text already reads 00:02.
    EXPECT_EQ(timer->TextMesh()->Text(), u"00:02");
    EXPECT_TRUE(glowing(0)) << "glows while it cools down";
    EXPECT_FALSE(glowing(1));
    // Makes 5.5 seconds since the purchase, half a second beyond the cool-down.
    Run(3.5);
    EXPECT_FALSE(glowing(0)) << "the glow goes when the cool-down ends";
    EXPECT_EQ(timer->TextMesh()->Text(), u"00:05") << "ready again at its full time";
}

// The buttons scroll sideways inside 0.8 W: the group is the scrolled object.
TEST_F(HintsPanelPaymentTest, TheGroupScrollsSideways)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    HintsPanelView& panel =
        Panel(probe, {Hint(HintButtonName::HelpText, 1), Hint(HintButtonName::BibleHint, 0)});
    engine::Object* group = probe.GetObject().FindDeep("hintsGroupObj");
    ASSERT_NE(group, nullptr);
    auto* scroller = group->GetComponent<ScrollingHandler>();
    ASSERT_NE(scroller, nullptr);
    EXPECT_TRUE(scroller->Horizontal());
    // The scroller sits on the very object it moves, so the buttons travel with it as the group's
    // children.
    EXPECT_EQ(scroller->ScrolledObject(), group);
    EXPECT_FLOAT_EQ(scroller->contentWidth(), panel.GroupWidth());
    EXPECT_NE(group->GetComponent<engine::BoxCollider2D>(), nullptr);
}

// The panel takes the default sensitivity (0): no direction is ever told apart, so a drag down
// the panel follows the finger until it passes 0.4 of the panel's height, and then it hides.
TEST_F(HintsPanelPaymentTest, ADragDownFollowsTheFingerThenHidesThePanel)
{
    ProbeTaskScript& probe = AddProbe(0.0f);
    driver.Step(frame);
    HintsPanelView& panel =
        Panel(probe, {Hint(HintButtonName::HelpText, 1), Hint(HintButtonName::BibleHint, 0)});
    panel.ShowPanel(0.5f);
    driver.Steps(60, frame);
    // The drag has to start from a panel that has finished sliding in; otherwise its own motion
    // would mix with the finger's.
    ASSERT_EQ(panel.State(), DraggingHandler::StateOfShow::Shown);
    const engine::Object* group = probe.GetObject().FindDeep("hintsGroupObj");
    ASSERT_NE(group, nullptr);
    // Off the buttons, near the group's right end: a press on a button is the button's.
    const engine::Vec3 start =
        group->Position() + engine::Vec3(panel.GroupWidth() / 2.0f - 10.0f, 0.0f, 0.0f);
    // From here the pointer is read from the values set below. The start point is 502 right of the
    // group's centre, well clear of the two buttons near the middle.
    InputS::SetSimulationMode(true);
    // Sets the whole pointer state for one frame and steps it. The distance is measured down from
    // the start point, not from the last frame, and the button counts as held in every frame but
    // the releasing one.
    const auto frameAt = [&](float down, bool press, bool release)
    {
        InputS::SetMousePosition({start.x, start.y - down});
        InputS::SetMouseButtonDown(0, press);
        InputS::SetMouseButton(0, !release);
        InputS::SetMouseButtonUp(0, release);
        driver.Step(frame);
    };
    // Taken before the press, as the resting height from which the panel's movement is measured.
    const float restY = panel.GetObject().LocalPosition().y;
    // The press comes without movement, so the 10 units of the next frame are a pure drag.
    frameAt(0.0f, true, false);
    frameAt(10.0f, false, false);
    EXPECT_NEAR(panel.GetObject().LocalPosition().y, restY - 10.0f, 0.5f) << "the panel follows the finger";
    EXPECT_EQ(panel.State(), DraggingHandler::StateOfShow::Shown);
    // Half the height is beyond the 0.4 limit. The finger gets there while still held and is
    // released in a frame of its own, so the release adds no movement.
    frameAt(0.5f * panel.OwnHeight(), false, false);
    frameAt(0.5f * panel.OwnHeight(), false, true);
    // Gives the panel time to slide out before its state is read.
    driver.Steps(60, frame);
    EXPECT_EQ(panel.State(), DraggingHandler::StateOfShow::Hidden);
}

} // namespace
} // namespace pelluvia::test
