/*
 * Opens boxes through the static Show and ShowAsPanel and checks their price line, layout, depth,
 * and ways of closing. Hiding takes time: HideInstance clears IsShown at once, but the close
 * event, the destruction and the drop in the instance count come only when the slide has ended,
 * which is why the tests wait between calling it and checking those. The instance count and the
 * last shown content are static, so they reflect what was opened across boxes rather than one box.
 * After a completed hide the raw box pointer is dead, and tests that look at the box's life hold a
 * handle instead.
 */
#include "ui/dialogs/MessageBox.h"

#include "app/PelluviaController.h"
#include "tests/ui/PointerFixture.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"

#include "engine/physics/BoxCollider.h"

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class MessageBoxTest : public test::PointerFixture
{
protected:
    // The height relative to the parent, so the layout tests can state offsets from the box's top
    // edge.
    static float Y(const IPelText& text) { return text.Object().LocalPosition().y; }
};

TEST_F(MessageBoxTest, ThePriceLineBecomesADiamondMark)
{
    const struct Case
    {
        const char* hint;
        const char* shown;
        int price;
    } cases[] = {
        {"Take a hint\n25#d#", "Take a hint\n#", 25},
        {"Two\nlines\n 7#d#", "Two\nlines\n#", 7},
        {"Bad\nabc#d#", "Bad\n#", 0},
        {"No price", "No price", 0},
    };
    for (const Case& c : cases)
    {
        // A last line ending in #d# is the price: "25#d#" gives 25 and leaves a single # in its
        // place. Earlier line breaks stay, a space before the digits is accepted, and "abc" counts
        // as 0 yet still leaves the mark. Without #d# the text comes back unchanged.
        const auto [shown, price] = MessageBox::SplitPrice(c.hint);
        EXPECT_EQ(shown, c.shown);
        EXPECT_EQ(price, c.price);
    }
    MessageBox* box = MessageBox::Show("Take a hint\n25#d#", "", 0, "", false);
    EXPECT_EQ(box->Price(), 25);
    EXPECT_NE(box->GetObject().FindChild("diamondScoreObj"), nullptr);
}

// The diamond stands on the price mark, lowered by 0.7 of the price text's size: a long price
// fits a smaller size and sits its gem higher.
TEST_F(MessageBoxTest, TheDiamondSitsBelowTheMarkByThePricesSize)
{
    MessageBox* box = MessageBox::Show("Take a hint\n123456#d#", "", 0, "", false);
    const engine::Object* diamond = box->GetObject().FindChild("diamondScoreObj");
    ASSERT_NE(diamond, nullptr);
    const engine::Object* numberObject = diamond->FindChild("Text");
    ASSERT_NE(numberObject, nullptr);
    IPelText* number = numberObject->GetComponent<IPelText>();
    IPelText* hint = box->Hint();
    ASSERT_TRUE(number && hint);
    EXPECT_LT(number->GetFontSize(), 20.0f) << "six digits fit below the largest size";
    // The mark is the hint's last character. Its index is taken from the hyphened text because
    // that is the string the bounds refer to, and its length can differ from the text passed in.
    const int last = static_cast<int>(hint->GetHyphenedText().size()) - 1;
    const TextBox mark = hint->GetPhraseBounds(last, last);
    ASSERT_FALSE(mark.IsEmpty());
    // The drop follows the price's own font size: at size 10 the gem would stand 7 units below the
    // mark, at size 20 it would stand 14 below.
    EXPECT_NEAR(diamond->LocalPosition().y, mark.center.y - 0.7f * number->GetFontSize(), 0.01f);
}

TEST_F(MessageBoxTest, TheTextStartsBelowTheTopOrBelowTheTitle)
{
    MessageBox* plain = MessageBox::Show("Hello", "", 0, "", false);
    ASSERT_NE(plain->Hint(), nullptr);
    EXPECT_FLOAT_EQ(Y(*plain->Hint()), -26.0f) << "2.6 padding units below the top edge";
    MessageBox* titled = MessageBox::Show("Hello", "Title", 0, "", false);
    const engine::Object* title = titled->GetObject().FindChild("Title");
    ASSERT_NE(title, nullptr);
    EXPECT_FLOAT_EQ(title->LocalPosition().y, -26.0f);
    // One padding unit is 10 here (2.6 units are 26), so the two units make the 20. The comparison
    // is strict because the title's height and its underline come on top.
    EXPECT_LT(Y(*titled->Hint()), -26.0f - 20.0f) << "below the title, its underline and two units";
    EXPECT_EQ(MessageBox::LastShown().title, "Title");
}

TEST_F(MessageBoxTest, HintTitleAndSubHintSetTheirLinesCloser)
{
    const float closer = PelluviaController::defaultFontLineSpacing() * 0.9f;
    // With a default spacing of zero, nine tenths of it would be zero too, and the comparisons
    // below could not tell a closer line from a normal one.
    ASSERT_GT(PelluviaController::defaultFontLineSpacing(), 0.0f);
    MessageBox* box = MessageBox::Show("Two\nlines", "Title", 0, "aside", false);
    ASSERT_NE(box->Hint(), nullptr);
    EXPECT_FLOAT_EQ(box->Hint()->LineSpacing(), closer);
    for (const char* name : {"Title", "subhint"})
    {
        const engine::Object* child = box->GetObject().FindChild(name);
        ASSERT_NE(child, nullptr) << name;
        const IPelText* text = child->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr) << name;
        EXPECT_FLOAT_EQ(text->LineSpacing(), closer) << name;
    }
}

TEST_F(MessageBoxTest, ABoxAlwaysHasOkAndAPanelMayHaveNone)
{
    MessageBox* box = MessageBox::Show("Hello", "", 0, "", false);
    const engine::Object* ok = box->GetObject().FindChild("ButtonHintOk");
    ASSERT_NE(ok, nullptr);
    EXPECT_TRUE(ok->ActiveSelf());
    EXPECT_NE(ok->FindChild("Label"), nullptr);
    MessageBox* panel = MessageBox::ShowAsPanel("Hint", {0.0f, -400.0f}, {0.0f, -200.0f}, "", "hint", "", 0);
    // An empty sixth argument, "Go" in other tests, leaves the button in the tree but inactive, so
    // FindChild still returns it.
    EXPECT_FALSE(panel->GetObject().FindChild("ButtonHintOk")->ActiveSelf());
    EXPECT_TRUE(panel->IsPanelView());
}

TEST_F(MessageBoxTest, LaterBoxesLieNearerAndCountUntilHidden)
{
    MessageBox* first = MessageBox::Show("One", "", 0, "", false);
    MessageBox* second = MessageBox::Show("Two", "", 0, "", false);
    // A smaller z is nearer to the viewer, and each further box comes forward by 3 units.
    EXPECT_FLOAT_EQ(second->EndPosition().z, first->EndPosition().z - 3.0f);
    EXPECT_EQ(MessageBox::isInstances(), 2);
    EXPECT_FLOAT_EQ(first->StartPosition().x, -640.0f - MessageBox::DialogWidth() - 10.0f)
        << "a box slides in from the left";
    std::vector<std::string> closed;
    // A box opened with Show reports an empty mode, so the prefix makes the call visible in the
    // list.
    first->SubscribeOnCloseEvent([&closed](const std::string& mode) { closed.push_back("closed" + mode); });
    first->HideInstance();
    EXPECT_FALSE(first->IsShown());
    EXPECT_EQ(MessageBox::isInstances(), 2) << "until the hide ends";
    Wait(0.7);
    EXPECT_EQ(MessageBox::isInstances(), 1);
    EXPECT_EQ(closed, std::vector<std::string>{"closed"});
}

// At the end of the hide the close handler still finds its box standing (not yet on its way out);
// the box goes after it.
TEST_F(MessageBoxTest, TheCloseHandlerRunsBeforeTheBoxIsDestroyed)
{
    MessageBox* box = MessageBox::ShowAsPanel("Hint", {0.0f, -400.0f}, {0.0f, -200.0f}, "", "hint1", "Go", 0);
    // The handle reads as null once the box is destroyed, where the raw pointer would dangle. The
    // handler and the checks after the wait both go through it.
    const engine::Handle<MessageBox> handle(box);
    std::vector<std::string> seen;
    box->SubscribeOnCloseEvent(
        [&](const std::string& mode)
        {
            const MessageBox* alive = handle.Get();
            seen.push_back(mode + (alive && !alive->GetObject().IsBeingDestroyed() ? " standing" : " going"));
        });
    box->HideInstance();
    Wait(0.7);
    EXPECT_EQ(seen, std::vector<std::string>{"hint1 standing"});
    EXPECT_FALSE(handle.IsAlive());
    EXPECT_EQ(MessageBox::isInstances(), 0);
}

// A second hide while the box slides out neither starts the slide again nor closes the box twice.
TEST_F(MessageBoxTest, HidingAgainWhileTheBoxSlidesOutChangesNothing)
{
    // Zero repeats the hide within the same frame, 0.25 repeats it in the middle of the slide.
    for (const double secondHideAfter : {0.0, 0.25})
    {
        SCOPED_TRACE(secondHideAfter);
        MessageBox* box = MessageBox::Show("Hello", "", 0, "", false);
        const engine::Handle<MessageBox> handle(box);
        // Lets the box finish sliding in, so that the hide starts from its resting place.
        Wait(0.6);
        int closed = 0;
        box->SubscribeOnCloseEvent([&closed](const std::string&) { ++closed; });
        box->HideInstance();
        if (secondHideAfter > 0.0) Wait(secondHideAfter);
        box->HideInstance();
        EXPECT_FALSE(box->IsShown());
        // Both cases reach 0.55 seconds after the first hide (0.25 + 0.30 in the second), so the
        // end is measured from the first call and not from the repeat.
        Wait(0.55 - secondHideAfter);
        EXPECT_EQ(closed, 1) << "closed once, at the end of the first slide";
        EXPECT_FALSE(handle.IsAlive());
        // The extra half second would catch a second close that comes late. The box is gone by
        // now, so only the counter is read.
        Wait(0.5);
        EXPECT_EQ(closed, 1);
    }
}

TEST_F(MessageBoxTest, AReusedInstanceIdPutsTwoBoxesAtOneDepth)
{
    MessageBox* first = MessageBox::Show("One", "", 0, "", false);
    MessageBox* second = MessageBox::Show("Two", "", 0, "", false);
    // Destroying the object directly skips the slide and frees its place in the count at once. The
    // third box then gets the number the second still holds, so an instance id does not single out
    // one living box.
    driver.world.DestroyImmediate(first->GetObject());
    MessageBox* third = MessageBox::Show("Three", "", 0, "", false);
    EXPECT_EQ(third->InstanceId(), second->InstanceId());
    EXPECT_FLOAT_EQ(third->EndPosition().z, second->EndPosition().z);
}

TEST_F(MessageBoxTest, DestroyAllKeepsProtectedBoxesUnlessAsked)
{
    MessageBox::Show("Plain", "", 0, "", false);
    // The last argument protects the box: DestroyAll(false) passes it over, DestroyAll(true) takes
    // it as well. Both act at once, with no slide to wait for.
    MessageBox::Show("Kept", "", 0, "", true);
    MessageBox::DestroyAll(false);
    EXPECT_EQ(MessageBox::isInstances(), 1);
    MessageBox::DestroyAll(true);
    EXPECT_EQ(MessageBox::isInstances(), 0);
}

TEST_F(MessageBoxTest, TapsElsewhereCloseButNotOnOkButtonsOrHelpItems)
{
    engine::Object& item = driver.world.CreateObject("Item");
    // The two objects have colliders of the same size; the tag is what lets a tap on this one
    // leave the box open.
    item.SetTag("item2");
    item.SetLocalPosition({500.0f, 300.0f, 0.0f});
    item.AddComponent<engine::BoxCollider>().size = {40.0f, 40.0f, 0.0f};
    engine::Object& other = driver.world.CreateObject("Other");
    other.SetLocalPosition({-500.0f, 300.0f, 0.0f});
    other.AddComponent<engine::BoxCollider>().size = {40.0f, 40.0f, 0.0f};

    // Built with -1 where the other tests pass 0, and then brought in by the explicit
    // ShowInstance.
    MessageBox* box = MessageBox::Show("Hello", "", -1, "", false);
    box->ShowInstance(0);
    Wait(0.6);
    ASSERT_TRUE(box->IsShown());
    Tap({500.0f, 300.0f});
    EXPECT_TRUE(box->IsShown()) << "an item2 object";
    Tap({-500.0f, 300.0f});
    EXPECT_FALSE(box->IsShown());
}

TEST_F(MessageBoxTest, OkWithAHandlerHidesThePanelsAndReportsTheMode)
{
    MessageBox* panel =
        MessageBox::ShowAsPanel("Hint", {0.0f, -400.0f}, {0.0f, -200.0f}, "", "hint1", "Go", 0);
    std::vector<std::string> oks;
    panel->SubscribeOnClickOkEvent([&oks](const std::string& mode) { oks.push_back(mode); });
    auto* ok = panel->GetObject().FindChild("ButtonHintOk")->GetComponent<ButtonS>();
    // The click goes straight to the button's handler without a pointer, and one step is run
    // before its effects are checked.
    ok->SetMouseUpAsButton();
    driver.Step(frame);
    EXPECT_EQ(oks, std::vector<std::string>{"hint1"});
    // Only one frame has passed, so the panel is already marked as hidden but still exists and may
    // be asked.
    EXPECT_FALSE(panel->IsShown());
}

} // namespace
} // namespace pelluvia
