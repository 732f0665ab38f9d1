/*
 * Checks the dialog's rules for opening, pressing, closing and resetting by calling its static
 * functions directly, without stepping frames. ButtonPressed() takes the place of a click, so the
 * outcome can be read at once. The state is shared between tests, so the fixture resets it before
 * and after each one.
 */
#include "ui/dialogs/DialogM.h"

#include "tests/support/app/ResetAppState.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class DialogMTest : public ::testing::Test
{
protected:
    void SetUp() override { ::test::ResetAppState(); }
    void TearDown() override { ::test::ResetAppState(); }

    static void ShowOne() { DialogM::Show("warning", "Title", "Text", {"OK", "Cancel"}, false); }
};

TEST_F(DialogMTest, APressClosesTheDialogOnlyWithoutHandlers)
{
    const struct Case
    {
        const char* what;
        bool withHandler;
        bool preventDestroy;
        bool shownAfterPress;
    } cases[] = {
        {"no handler", false, false, false},
        {"a handler keeps it open", true, false, true},
        {"closing blocked", false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // A handler or a block left from the last case would keep this case's dialog open.
        DialogM::ResetForTests();
        ShowOne();
        std::vector<int> pressed;
        if (c.withHandler) DialogM::SubscribeToButtonClick([&pressed](int id) { pressed.push_back(id); });
        // The block has to be in place before the press; with no handler subscribed, it alone
        // keeps the dialog open.
        DialogM::SetPreventDestroy(c.preventDestroy);
        DialogM::ButtonPressed(1);
        EXPECT_EQ(DialogM::isShown(), c.shownAfterPress);
        EXPECT_EQ(pressed, c.withHandler ? std::vector<int>{1} : std::vector<int>{});
    }
}

TEST_F(DialogMTest, ANewShowReplacesTheContentInPlace)
{
    ShowOne();
    DialogM::Show("info", "Second", "Other", {"Yes"}, true);
    EXPECT_TRUE(DialogM::isShown());
    EXPECT_EQ(DialogM::Shown().title, "Second");
    EXPECT_EQ(DialogM::Shown().buttonTitles, std::vector<std::string>{"Yes"});
    EXPECT_TRUE(DialogM::Shown().fromTop);
}

TEST_F(DialogMTest, UnsubscribingClosesAndAPressWithoutADialogDoesNothing)
{
    ShowOne();
    int calls = 0;
    DialogM::SubscribeToButtonClick([&calls](int) { ++calls; });
    DialogM::UnSubscribeToButtonClick();
    EXPECT_FALSE(DialogM::isShown());
    // The dialog is closed by now, so this press shows that the removed handler is not called.
    DialogM::ButtonPressed(0);
    EXPECT_EQ(calls, 0);
}

TEST_F(DialogMTest, TheResetLeavesNoDialogNoHandlersAndClosingAllowed)
{
    ShowOne();
    DialogM::SetPreventDestroy(true);
    DialogM::SubscribeToButtonClick([](int) {});
    DialogM::ResetForTests();
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_FALSE(DialogM::IsPreventDestroy());
    EXPECT_TRUE(DialogM::Shown().title.empty());
    // A surviving handler would keep this new dialog open after the press, so its closing shows
    // that the list of handlers is empty.
    ShowOne();
    DialogM::ButtonPressed(0);
    EXPECT_FALSE(DialogM::isShown()) << "no handler survived the reset";
}

} // namespace
} // namespace pelluvia
