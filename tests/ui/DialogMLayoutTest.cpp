/*
 * Drives the static dialog through a stepped test world and checks where its parts lie, how its
 * text is sized, how presses travel and when the task's pause is held. The fixture sets the screen
 * metrics and counts pause and resume events into holds and maxHolds, which the tests read. Tests
 * that depend on slides, scrolling or press polling step the driver before they read the live
 * objects back. Because the dialog is one shared static, each table case removes it with
 * DestroyInstance before showing its own.
 */
#include "ui/dialogs/DialogM.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "app/BackController.h"
#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// Nine is 0.0125 of the 720 height. Expected positions below are worked out from these three
// values; the item step of 190 is written out as a number instead and may need working out again
// for another width.
constexpr float pad = 9.0f;
constexpr float screenWidth = 1280.0f;
constexpr float screenHeight = 720.0f;

// A world with the test font and the app's screen metrics; it counts the holds of the running
// task's pause the dialogs raise.
class DialogMLayoutTest : public ::test::TextTestWorld
{
protected:
    DialogMLayoutTest()
    {
        ::test::ResetAppState();
        // The metrics are set after the reset so that it cannot overwrite them, and before a
        // dialog is shown, since the layout is worked out from them.
        PelluviaController::padding = pad;
        PelluviaController::ScreenWidth = screenWidth;
        PelluviaController::ScreenHeight = screenHeight;
        PelluviaController::ScreenHeightUnSafe = screenHeight;
        listener = &driver.world.CreateObject("task");
        DialogM::onScenePause.Subscribe(*listener,
                                        [this](bool paused)
                                        {
                                            // The count moves first and the peak follows, so a
                                            // brief second hold is caught by maxHolds even when
                                            // holds is back at 1 by the time a test looks.
                                            holds += paused ? 1 : -1;
                                            maxHolds = std::max(maxHolds, holds);
                                            EXPECT_GE(holds, 0) << "a resume without a pause";
                                        });
    }
    // This body runs before the base class takes its world down and while holds is still alive, so
    // a resume raised during the reset reaches valid members.
    ~DialogMLayoutTest() override { ::test::ResetAppState(); }

    static ButtonS_UI& Button(std::size_t index)
    {
        const auto& buttons = DialogM::Buttons();
        // EXPECT_LT records a failure but goes on; at() then throws for a bad index instead of
        // reading past the end.
        EXPECT_LT(index, buttons.size());
        return *buttons.at(index).Get();
    }
    static engine::Vec3 At(const ButtonS_UI& button) { return button.GetObject().LocalPosition(); }
    // Gives nullptr both when the child is absent and when it carries no text. A dialog must exist
    // when this is called.
    static IPelText* Child(const char* name)
    {
        engine::Object* child = DialogM::DialogObject()->FindChild(name);
        return child ? child->GetComponent<IPelText>() : nullptr;
    }

    // An object of the test world that stands as the subscriber for the dialog's static events; a
    // test with a subscription of its own reuses it.
    engine::Object* listener = nullptr;
    int holds = 0;
    // The highest value holds has reached. It does not fall by itself, so a test with several
    // cases sets it back to 0.
    int maxHolds = 0;
};

// Breaking a single condition is enough to stack the buttons, and each of the last three cases
// breaks just one. A title over 12 characters also changes the sprites, the short one's too: 0.8 x
// 1280 - 18 = 1006 wide and 80 high.
TEST_F(DialogMLayoutTest, ButtonsLieSideBySideOnlyForTwoShortTitlesWithoutVerticalAlignment)
{
    const struct Case
    {
        const char* what;
        std::vector<std::string> titles;
        int verticalAlignment;
        bool sideBySide;
        engine::Vec2 spriteSize;
    } cases[] = {
        {"two short titles", {"YES", "NO"}, 0, true, {230.0f, 60.0f}},
        {"twelve characters still fit", {"123456789012", "NO"}, 0, true, {230.0f, 60.0f}},
        {"vertical alignment asked", {"YES", "NO"}, 1, false, {230.0f, 60.0f}},
        {"three titles", {"A", "B", "C"}, 0, false, {230.0f, 60.0f}},
        {"a title of 13 characters",
         {"1234567890123", "NO"},
         0,
         false,
         {0.8f * screenWidth - 2.0f * pad, 80.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DialogM::DestroyInstance();
        DialogM::Show("info", "Title", "Text", c.titles, false, c.verticalAlignment);
        ASSERT_EQ(DialogM::Buttons().size(), c.titles.size());
        for (std::size_t i = 0; i < c.titles.size(); ++i)
        {
            SCOPED_TRACE(i);
            ButtonS_UI& button = Button(i);
            EXPECT_EQ(button.id, static_cast<int>(i));
            EXPECT_EQ(button.GetObject().Name(), "Button_" + std::to_string(i));
            EXPECT_EQ(button.GetObject().Parent()->Name(), "Buttons Container");
            const engine::Vec2 size = button.Size();
            EXPECT_FLOAT_EQ(size.x, c.spriteSize.x);
            EXPECT_FLOAT_EQ(size.y, c.spriteSize.y);
            if (c.sideBySide)
            {
                // Sprites are placed by their centres, measured from the container's origin: the
                // first at 115, the second at 230 + 9 + 115 = 354, so the pair spans 0 to 469.
                EXPECT_FLOAT_EQ(At(button).x, i == 0 ? 115.0f : 230.0f + pad + 115.0f);
                EXPECT_FLOAT_EQ(At(button).y, 0.0f);
            }
            else
            {
                // The step is 60 + p also for 80-high buttons.
                EXPECT_FLOAT_EQ(At(button).x, 0.0f);
                // With a padding of 9 the three stacked buttons stand at 0, -69 and -138.
                EXPECT_FLOAT_EQ(At(button).y, -static_cast<float>(i) * (60.0f + pad));
            }
        }
        // The container is shifted left by half the pair's width to centre it: 2 x (230 + 4.5) / 2
        // = 234.5, which is half of 469. Stacked buttons already have their centres at x 0 and
        // need no shift.
        const engine::Object* container = DialogM::DialogObject()->FindChild("Buttons Container");
        EXPECT_FLOAT_EQ(container->LocalPosition().x,
                        c.sideBySide ? -(2.0f * (230.0f + 0.5f * pad)) / 2.0f : 0.0f);
    }
}

TEST_F(DialogMLayoutTest, AnEmptyButtonTitleGetsTheFallbackCaption)
{
    // The number in the fallback caption is the button's index counted from 0, so the second
    // button reads 1.
    DialogM::Show("info", "Title", "Text", {"OK", ""}, false);
    EXPECT_EQ(Button(1).ButtonCaptionText(), u"Button 1");
}

TEST_F(DialogMLayoutTest, LongDescriptionsUseTheSmallLeftAlignedFont)
{
    // The two cases stand on both sides of the limit: 100 characters keep the font of 35 with
    // alignment 1, one more drops to 25 with alignment 0.
    const struct Case
    {
        int length;
        float fontSize;
        int alignment;
    } cases[] = {{100, 35.0f, 1}, {101, 25.0f, 0}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.length);
        DialogM::DestroyInstance();
        // Words of four letters, so the longest word never needs shrinking.
        std::string description;
        // A space goes in at sizes 4, 9, 14 and so on, and the loop adds one character at a time,
        // so the length comes out exact.
        while (static_cast<int>(description.size()) < c.length)
            description += description.size() % 5 == 4 ? ' ' : 'a';
        DialogM::Show("info", "Title", description, {"OK"}, false);
        IPelText* text = Child("Description");
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->GetFontSize(), c.fontSize);
        EXPECT_EQ(text->Alignment(), c.alignment);
    }
}

TEST_F(DialogMLayoutTest, ALongWordShrinksTheDescriptionInStepsOfFiveSixTimesAtMost)
{
    // The width a word may take: 0.8 x 1280 - 4 x 9 = 988.
    const float textWidth = 0.8f * screenWidth - 4.0f * pad;
    // The probe measures with the real text code, so the limit follows from the test font's own
    // widths and not from a number that would go stale with another font.
    IPelText* probe = UTextCreate::CreateUiTextGO(nullptr, "probe", false);
    ASSERT_NE(probe, nullptr);
    // The width of a word of n letters at a size, as the description's text measures it.
    const auto wordWidth = [probe, textWidth](int letters, float size)
    {
        probe->SetTextContainerSize({textWidth, 5.0f * pad});
        probe->FontSize(size);
        return probe->GetPreferredValues(std::u16string(letters, u'w')).x;
    };
    // Counts up to the longest word that still fits at 35; a width equal to the limit counts as
    // fitting. The count has to stay below 100, because a description of more than 100 characters
    // starts at 25 and the second case could not end at 30.
    int fitsAt35 = 1;
    while (wordWidth(fitsAt35 + 1, 35.0f) <= textWidth)
        ++fitsAt35;
    const struct Case
    {
        const char* what;
        int letters;
        float fontSize;
    } cases[] = {
        {"a word that fits", fitsAt35, 35.0f},
        {"one letter more: one step", fitsAt35 + 1, 30.0f},
        // 400 letters: the small font (25) and six steps down to -5; the text refuses sizes not
        // above 0 and keeps the last one.
        {"never fits", 400, 5.0f},
    };
    // Guards the second case: if the longer word were still too wide at 30, a further step to 25
    // would be right and the expected 30 wrong.
    ASSERT_LE(wordWidth(fitsAt35 + 1, 30.0f), textWidth) << "the table assumes one step is enough";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DialogM::DestroyInstance();
        DialogM::Show("info", "Title", std::string(c.letters, 'w'), {"OK"}, false);
        IPelText* text = Child("Description");
        ASSERT_NE(text, nullptr);
        EXPECT_FLOAT_EQ(text->GetFontSize(), c.fontSize);
    }
}

// The second call differs in type, texts, buttons and direction, yet must reuse the same panel and
// overlay objects, which the pointer comparisons show.
TEST_F(DialogMLayoutTest, ShowingAgainReplacesTheContentInPlaceWithOneOverlayAndOneHold)
{
    DialogM::Show("warning", "First", "One", {"OK"}, false);
    engine::Object* dialog = DialogM::DialogObject();
    PelSprite* overlay = DialogM::Overlay();
    DialogM::Show("info", "Second", "Two", {"A", "B", "C"}, true);
    EXPECT_EQ(DialogM::DialogObject(), dialog);
    EXPECT_EQ(DialogM::Overlay(), overlay);
    EXPECT_EQ(DialogM::Shown().type, "warning") << "the icon chosen first stays";
    EXPECT_EQ(Child("Title")->Text(), u"Second");
    EXPECT_EQ(DialogM::Buttons().size(), 3u);
    EXPECT_EQ(holds, 1);
    // A peak of 1 rules out a second pause that was raised and released again during the
    // replacement.
    EXPECT_EQ(maxHolds, 1);
}

// Showing asks the hand to stop; the overlay's removal lets the back key work again.
TEST_F(DialogMLayoutTest, ShowingStopsTheHandAndTheOverlayGoingFreesTheBackKey)
{
    int handStops = 0;
    DialogM::handStopRequested.Subscribe(*listener, [&] { ++handStops; });
    // The test raises the flag itself, so finding it still true after Show() tells that showing
    // leaves the block in place. It is expected to fall once Destroy() and the steps after it have
    // removed the overlay.
    BackController::isBackPrevent = true;
    DialogM::Show("info", "Title", "Text", {"OK"}, true);
    EXPECT_EQ(handStops, 1);
    EXPECT_TRUE(BackController::isBackPrevent) << "blocked while the overlay is up";
    DialogM::Destroy();
    driver.Steps(30);
    EXPECT_EQ(DialogM::Overlay(), nullptr);
    EXPECT_FALSE(BackController::isBackPrevent);
}

TEST_F(DialogMLayoutTest, TheDialogSlidesInCentredAndOutAgain)
{
    const struct Case
    {
        bool fromTop;
    } cases[] = {{true}, {false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.fromTop);
        DialogM::DestroyInstance();
        driver.Steps(2);
        DialogM::Show("info", "Title", "Text", {"OK"}, c.fromTop);
        engine::Object* dialog = DialogM::DialogObject();
        // The panel's position is its top edge, so with the screen's centre at 0 it is centred
        // when y is half its height: a panel 300 high rests at 150.
        const float h = dialog->GetComponent<PelSprite>()->Size().y;
        driver.Steps(40);
        EXPECT_NEAR(dialog->LocalPosition().y, h / 2.0f, 0.01f);
        EXPECT_NEAR(dialog->LocalPosition().x, 0.0f, 0.01f);
        EXPECT_FLOAT_EQ(dialog->LocalPosition().z, PelluviaController::dialogPosZ);
        DialogM::Destroy();
        EXPECT_FALSE(DialogM::isShown()) << "closing counts as not shown at once";
        // isShown() and DialogObject() answer different questions: the first turns false as soon
        // as closing starts, the second is expected to be null after the slide out has had its
        // steps.
        driver.Steps(30);
        EXPECT_EQ(DialogM::DialogObject(), nullptr);
        EXPECT_EQ(DialogM::Overlay(), nullptr);
    }
}

TEST_F(DialogMLayoutTest, PressesArePolledThroughOneShotFlags)
{
    const struct Case
    {
        const char* what;
        bool withHandler;
        bool shownAfter;
    } cases[] = {{"the handler gets the id and the dialog stays", true, true},
                 {"without a handler the first press closes", false, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DialogM::DestroyInstance();
        driver.Steps(1);
        DialogM::Show("info", "Title", "Text", {"YES", "NO"}, false);
        std::vector<int> ids;
        if (c.withHandler) DialogM::SubscribeToButtonClick([&ids](int id) { ids.push_back(id); });
        // Click() leaves a flag on the button and the dialog picks it up in the next step. There
        // it calls the handlers with the id or, if there are none, closes.
        Button(1).Click();
        driver.Steps(1);
        EXPECT_EQ(DialogM::isShown(), c.shownAfter);
        EXPECT_EQ(ids, c.withHandler ? std::vector<int>{1} : std::vector<int>{});
        // A second step without a new click must add no id; a flag that stayed raised would report
        // the same press again.
        driver.Steps(1);
        EXPECT_EQ(ids.size(), c.withHandler ? 1u : 0u) << "the flag was consumed";
    }
}

TEST_F(DialogMLayoutTest, APollingCallerConsumesThePressBeforeTheDialog)
{
    DialogM::Show("info", "Title", "Text", {"YES", "NO"}, false);
    int handled = 0;
    DialogM::SubscribeToButtonClick([&handled](int) { ++handled; });
    Button(0).Click();
    // ButtonsUpdate() returns the pressed id, lowers the flag and here closes the dialog although
    // a handler is subscribed. It runs before the step in which the dialog would poll, so nothing
    // is left for the handler. A result of -1 means that no press was waiting.
    EXPECT_EQ(DialogM::ButtonsUpdate(), 0);
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_EQ(DialogM::ButtonsUpdate(), -1);
    driver.Steps(1);
    EXPECT_EQ(handled, 0);
}

TEST_F(DialogMLayoutTest, AListHandlerGetsTheButtonAndTheSelectedItem)
{
    DialogM::Show("info", "Title", "Text", {"OK"}, false);
    std::vector<std::pair<int, int>> got;
    // A handler with two parameters also receives the selected item. This dialog was shown without
    // objects, so the item is -1.
    DialogM::SubscribeToButtonClick([&got](int id, int item) { got.emplace_back(id, item); });
    Button(0).Click();
    driver.Steps(1);
    EXPECT_EQ(got, (std::vector<std::pair<int, int>>{{0, -1}}));
}

TEST_F(DialogMLayoutTest, ThePauseStaysBalancedWhicheverWayTheDialogEnds)
{
    const struct Case
    {
        const char* what;
        // Each way of ending gets the driver and does its own stepping, since a slide out needs
        // many steps and an immediate removal one.
        std::function<void(::test::FrameDriver&)> end;
    } cases[] = {
        {"closed", [](::test::FrameDriver& d) { DialogM::Destroy(), d.Steps(40); }},
        {"removed at once", [](::test::FrameDriver& d) { DialogM::DestroyInstance(), d.Steps(1); }},
        {"destroyed with its screen",
         [](::test::FrameDriver& d) { d.world.Destroy(*DialogM::DialogObject()), d.Steps(1); }},
        {"replaced while sliding out, then closed",
         [](::test::FrameDriver& d)
         {
             // Show() arrives while the old dialog is still sliding out. The new content must end
             // up with exactly one hold, and the peak checked after the case shows that the two
             // never overlapped.
             DialogM::Destroy();
             d.Steps(2);
             DialogM::Show("info", "Next", "Text", {"OK"}, false);
             d.Steps(2);
             EXPECT_TRUE(DialogM::isShown());
             DialogM::Destroy();
             d.Steps(40);
         }},
        {"closed while closing is blocked, then allowed",
         [](::test::FrameDriver& d)
         {
             // While blocked, Destroy() has no effect and the dialog stays shown. Once the block
             // is lifted, unsubscribing closes it, even though no handler was added.
             DialogM::SetPreventDestroy(true);
             DialogM::Destroy();
             EXPECT_TRUE(DialogM::isShown());
             DialogM::SetPreventDestroy(false);
             DialogM::UnSubscribeToButtonClick();
             d.Steps(40);
         }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        DialogM::DestroyInstance();
        driver.Steps(1);
        // Zeroed after the last case's dialog is removed and before the new Show(), so the count
        // and the peak belong to this case alone.
        holds = maxHolds = 0;
        DialogM::Show("info", "Title", "Text", {"OK"}, false);
        driver.Steps(3);
        EXPECT_EQ(holds, 1);
        c.end(driver);
        EXPECT_EQ(holds, 0);
        EXPECT_EQ(maxHolds, 1);
    }
}

TEST_F(DialogMLayoutTest, APopupLeavesAfterItsTimeAndResumesTheTask)
{
    std::vector<bool> left;
    DialogM::CreatePopup(nullptr, {400.0f, 120.0f}, "Saved", 1.0f,
                         [&left](bool done) { left.push_back(done); });
    ASSERT_NE(DialogM::DialogObject(), nullptr);
    EXPECT_EQ(DialogM::CurrentType(), DialogM::Type::Popup);
    EXPECT_EQ(holds, 1);
    // The second popup is neither shown nor queued: the first one's text stays, and once that
    // popup has left, isShown() is false.
    DialogM::CreatePopup(nullptr, {400.0f, 120.0f}, "Second", 1.0f, nullptr);
    EXPECT_EQ(DialogM::Shown().description, "Saved") << "none while one is shown";
    driver.Steps(20);
    // The popup's resting height is 0.14 x 720 = 100.8.
    EXPECT_NEAR(DialogM::DialogObject()->LocalPosition().y, 0.14f * screenHeight, 0.01f);
    // After 80 steps in all the popup must still be there, and after 120 it must have left with a
    // single callback. The gap keeps the test from hanging on one exact frame.
    driver.Steps(60);
    EXPECT_TRUE(left.empty());
    driver.Steps(40);
    EXPECT_EQ(left, std::vector<bool>{true});
    EXPECT_EQ(holds, 0);
    EXPECT_FALSE(DialogM::isShown());
}

TEST_F(DialogMLayoutTest, TheCheckBoxDialogGrowsPerItemAndReportsInitialChecks)
{
    std::vector<std::pair<bool, std::string>> toggles;
    // An item is an id, a label and its initial check. Item 3 alone starts checked, so creating
    // the dialog has to report one toggle and stay silent about the unchecked ones.
    std::vector<DialogM::CbDialogItem> items;
    for (int i = 0; i < 5; ++i)
        items.push_back({"item" + std::to_string(i), "Label " + std::to_string(i), i == 3});
    DialogM::CreateCheckBoxDialog(
        nullptr, items, [&toggles](bool on, std::string id) { toggles.emplace_back(on, std::move(id)); },
        nullptr);
    engine::Object* dialog = DialogM::DialogObject();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->Name(), "CheckboxDialog");
    // For five items this is 288 + 108 = 396.
    EXPECT_FLOAT_EQ(dialog->GetComponent<PelSprite>()->Size().y, 0.4f * screenHeight + 12.0f * pad);
    EXPECT_NE(dialog->FindChild("item0Checkbox"), nullptr);
    EXPECT_EQ(toggles, (std::vector<std::pair<bool, std::string>>{{true, "item3"}}));
    ASSERT_EQ(DialogM::Buttons().size(), 1u);
    // The OK button carries the id -1, which is not its index in Buttons().
    EXPECT_EQ(Button(0).id, -1);
    Button(0).Click();
    driver.Steps(40);
    EXPECT_EQ(DialogM::DialogObject(), nullptr) << "OK without a handler closes";
    EXPECT_EQ(holds, 0);
}

TEST_F(DialogMLayoutTest, TheRatingDialogReportsItsThreeButtonsAndCanHideFeedback)
{
    // The outer buttons stand at equal distances from the centre: 9 + 60 + 16.2 = 85.2 with the
    // feedback button between them, and 69 when it is hidden and they move closer.
    const struct Case
    {
        bool hideFeedback;
        float x;
    } cases[] = {{false, pad + 60.0f + 1.8f * pad}, {true, pad + 60.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.hideFeedback);
        DialogM::DestroyInstance();
        driver.Steps(1);
        ASSERT_TRUE(DialogM::CreateRating(nullptr, {}, {"Only"}, "Rate", c.hideFeedback, 0.0f));
        // A rating dialog is already open, so this call refuses and returns false, where Show()
        // would replace the content.
        EXPECT_FALSE(DialogM::CreateRating(nullptr, {}, {"Only"}, "Rate", false, 0.0f));
        EXPECT_EQ(DialogM::DialogObject()->FindChild("RatingTitle_0"), nullptr)
            << "one title shows no row title";
        ASSERT_EQ(DialogM::Buttons().size(), 3u);
        EXPECT_EQ(Button(0).id, -1);
        EXPECT_EQ(Button(1).id, 1);
        EXPECT_EQ(Button(2).id, 2);
        EXPECT_FLOAT_EQ(At(Button(0)).x, -c.x);
        EXPECT_FLOAT_EQ(At(Button(2)).x, c.x);
        // The hidden button is scaled down to almost nothing but stays in the list, so the indices
        // and ids of the other two are the same in both cases.
        EXPECT_EQ(Button(1).GetObject().LocalScale().x < 1e-5f, c.hideFeedback);
        // A z of 0 selects the standard depth; the next test passes -700 and gets that value as
        // given.
        EXPECT_FLOAT_EQ(DialogM::DialogObject()->LocalPosition().z, PelluviaController::dialogPosZ);
        std::vector<int> ids;
        DialogM::SubscribeToButtonClick([&ids](int id) { ids.push_back(id); });
        // Clicked in the order 2, 0 but reported as -1, 2: both flags are found in the same step,
        // and the ids come in the order of the buttons, not of the clicks.
        Button(2).Click();
        Button(0).Click();
        driver.Steps(1);
        EXPECT_EQ(ids, (std::vector<int>{-1, 2}));
    }
}

TEST_F(DialogMLayoutTest, RatingRowsGetTitlesWhenThereAreSeveral)
{
    engine::Object& first = driver.world.CreateObject("stars0");
    first.AddComponent<engine::BoxCollider>().size = {300.0f, 50.0f, 1.0f};
    // The null entry leaves the second row without an object, yet that row still gets its title.
    // The real object becomes a child of the dialog.
    ASSERT_TRUE(DialogM::CreateRating(nullptr, {&first, nullptr}, {"Story", "Songs"}, "", false, -700.0f));
    EXPECT_NE(DialogM::DialogObject()->FindChild("RatingTitle_0"), nullptr);
    EXPECT_NE(DialogM::DialogObject()->FindChild("RatingTitle_1"), nullptr);
    EXPECT_EQ(first.Parent(), DialogM::DialogObject());
    EXPECT_FLOAT_EQ(DialogM::DialogObject()->LocalPosition().z, -700.0f);
}

} // namespace
} // namespace pelluvia

namespace pelluvia
{
namespace
{

// A horizontal list of `count` items of 120 x 120, shown in a standard dialog.
std::vector<engine::Object*> ShowList(engine::World& world, int count)
{
    std::vector<engine::Object*> objects;
    for (int i = 0; i < count; ++i)
    {
        engine::Object& item = world.CreateObject("lesson" + std::to_string(i));
        item.AddComponent<engine::BoxCollider>().size = {120.0f, 120.0f, 1.0f};
        objects.push_back(&item);
    }
    // The last three arguments ask for no entry from the top, no vertical alignment of the buttons
    // and a horizontal list.
    DialogM::Show(objects, "Lessons", "Pick one", {"OK"}, false, 0, false);
    return objects;
}

// The step between items: 0.44 of the panel's width, within 165..190.
constexpr float listStep = 190.0f;

// What the child sees: the item standing at the centre of the screen, and the list's neighbours
// one step to each side.
void ExpectCentred(const std::vector<engine::Object*>& objects, int centred)
{
    // World positions are used, so this also fails when the dialog or its list is off centre. With
    // five items and item 2 centred, x runs -380, -190, 0, 190, 380.
    for (int i = 0; i < static_cast<int>(objects.size()); ++i)
        EXPECT_NEAR(objects[i]->Position().x, (i - centred) * listStep, 0.01f) << "item " << i;
    EXPECT_EQ(DialogM::SelectedItemNum(), centred) << "the centred item is read back";
}

TEST_F(DialogMLayoutTest, AListOfThreeOrMoreObjectsCentresItemTwoAndOneOrTwoObjectsKeepItemZero)
{
    // Item numbers count from 0, so of three objects the last one is centred. The masks appear
    // from two objects on.
    const struct Case
    {
        int objects;
        bool masks;
        int centred;
    } cases[] = {{1, false, 0}, {2, true, 0}, {3, true, 2}, {4, true, 2}, {5, true, 2}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.objects);
        DialogM::DestroyInstance();
        driver.Steps(1);
        const std::vector<engine::Object*> objects = ShowList(driver.world, c.objects);
        engine::Object* list = DialogM::DialogObject()->FindChild("ObjsList");
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(DialogM::DialogObject()->FindChild("leftMask") != nullptr, c.masks);
        EXPECT_EQ(DialogM::DialogObject()->FindChild("rightMask") != nullptr, c.masks);
        // Measured from the list, so that the dialog's own slide does not enter the result. With
        // five items the last one stands 4 x 190 = 760 from the list, and 380 once item 2 is
        // centred.
        const float before = objects.back()->Position().x - list->Position().x;
        EXPECT_FLOAT_EQ(before, listStep * (c.objects - 1)) << "the items stand one step apart";
        driver.Steps(60);
        const float after = objects.back()->Position().x - list->Position().x;
        EXPECT_NEAR(before - after, listStep * c.centred, 0.01f) << "the content moved left by whole steps";
        ExpectCentred(objects, c.centred);
        // Waiting again shows that the list has come to rest at this item and does not spring
        // back.
        driver.Steps(60);
        ExpectCentred(objects, c.centred);
    }
}

// A dialog that tells of the next step keeps the object it shows: replacing the content with
// the same object keeps it alive and in the new list.
TEST_F(DialogMLayoutTest, ReplacingTheContentWithTheShownObjectKeepsIt)
{
    const std::vector<engine::Object*> objects = ShowList(driver.world, 1);
    // The raw pointer in objects cannot tell whether its object was destroyed; the handle can,
    // since Get() would then give nullptr.
    const engine::Handle<engine::Object> shown(*objects.front());
    DialogM::UpdateContent(objects.front(), "Next", "On its way", {"Cancel"}, true);
    driver.Steps(1);
    ASSERT_NE(shown.Get(), nullptr) << "the object outlives the old list";
    // The list is looked up after the replacement, so the parent is compared with the new list and
    // not with the one that was replaced.
    engine::Object* list = DialogM::DialogObject()->FindChild("ObjsList");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(shown.Get()->Parent(), list);
}

// The scroller's stops run from the first stop (item 0 centred) down by one step per item, so
// an index is centred at first stop - step x index; a literal step x index lies past the first
// stop and springs back to item 0.
TEST_F(DialogMLayoutTest, EveryAskedIndexIsCentredAndReadBackWhereverTheListStands)
{
    const std::vector<engine::Object*> objects = ShowList(driver.world, 5);
    driver.Steps(60);
    ExpectCentred(objects, 2);
    // From item 2 the requests go to 0, 4, 1 and 3, in both directions and over long and short
    // ways, so the result cannot depend on where the list stood. From item 0 to item 4 the content
    // travels 760.
    for (const int index : {0, 4, 1, 3})
    {
        SCOPED_TRACE(index);
        DialogM::SetSelectedItemNum(index);
        driver.Steps(90);
        ExpectCentred(objects, index);
    }
    // A request outside 0 to 4 is ignored, not clamped: clamping would bring item 0 or 4 to the
    // centre, while the list must stay at 3, where the loop above left it.
    for (const int ignored : {-1, 5})
    {
        SCOPED_TRACE(ignored);
        DialogM::SetSelectedItemNum(ignored);
        driver.Steps(90);
        ExpectCentred(objects, 3);
    }
}

TEST_F(DialogMLayoutTest, AVerticalListIsWideAndAlwaysComesFromTheLeft)
{
    std::vector<engine::Object*> objects;
    for (int i = 0; i < 3; ++i)
    {
        engine::Object& item = driver.world.CreateObject("row" + std::to_string(i));
        item.AddComponent<engine::BoxCollider>().size = {400.0f, 50.0f, 1.0f};
        objects.push_back(&item);
    }
    // The fifth argument asks for an entry from the top, but a vertical list comes from the left
    // all the same. That is why x is read before a step is run.
    DialogM::Show(objects, "Lessons", "", {"OK"}, true, 0, true);
    engine::Object* dialog = DialogM::DialogObject();
    EXPECT_FLOAT_EQ(dialog->GetComponent<PelSprite>()->Size().x, 0.95f * screenWidth);
    EXPECT_LT(dialog->LocalPosition().x, 0.0f) << "entering from the left";
    // The rows are 1.1 times the collider's height apart, 55 here, and the first already stands
    // one step down: -55, -110, -165.
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(objects[i]->LocalPosition().y, -(i + 1) * 1.1f * 50.0f);
}

} // namespace
} // namespace pelluvia

namespace pelluvia
{
namespace
{

// The two masks beside a horizontal list leave open the panel less 1.2 padding on each side: the
// left one covers everything left of that opening, the right one everything right of it.
TEST_F(DialogMLayoutTest, TheListMasksCoverBothSidesOfTheOpeningAtTheListsHeight)
{
    ShowList(driver.world, 3);
    engine::Object* dialog = DialogM::DialogObject();
    // Half the panel's width less 1.2 x 9 = 10.8.
    const float halfOpening = dialog->GetComponent<PelSprite>()->Size().x / 2.0f - 1.2f * pad;
    // A mask is three screens wide, 3840, so half of it is 1920. Added to the left mask's centre
    // or taken from the right one's, it gives the edge that faces the opening.
    const float halfMask = 1.5f * screenWidth;
    engine::Object* list = dialog->FindChild("ObjsList");
    engine::Object* left = dialog->FindChild("leftMask");
    engine::Object* right = dialog->FindChild("rightMask");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(left, nullptr);
    ASSERT_NE(right, nullptr);
    EXPECT_NEAR(left->LocalPosition().x + halfMask, -halfOpening, 0.01f) << "left mask's right edge";
    EXPECT_NEAR(right->LocalPosition().x - halfMask, halfOpening, 0.01f) << "right mask's left edge";
    EXPECT_FLOAT_EQ(left->LocalPosition().y, list->LocalPosition().y);
    EXPECT_FLOAT_EQ(right->LocalPosition().y, list->LocalPosition().y);
}

} // namespace
} // namespace pelluvia
