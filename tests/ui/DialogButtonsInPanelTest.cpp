/*
 * Opens dialogs and message boxes under fixed screen metrics and checks that their buttons are
 * drawn within the panel. Both tests convert sprite rectangles into the local units of the
 * dialog's root object, so position and scale in the scene drop out of the comparison. The fixture
 * sets the static screen values before a test body runs, and the boxes must be shown after that.
 */
#include "ui/dialogs/DialogM.h"
#include "ui/dialogs/MessageBox.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A rectangle in the local units of one object.
struct Box
{
    engine::Vec2 min;
    engine::Vec2 max;
};

// The drawn rectangle of `sprite` (on `owner`) in the local units of `frame`.
Box RectIn(const engine::Object& frame, const engine::Object& owner, const engine::Rect& local)
{
    // Two opposite corners go through world space into the frame. They are sorted again below
    // because a mirrored or turned transform can swap which corner is the smaller.
    const engine::Vec3 a = frame.InverseTransformPoint(owner.TransformPoint({local.x, local.y, 0.0f}));
    const engine::Vec3 b = frame.InverseTransformPoint(
        owner.TransformPoint({local.x + local.width, local.y + local.height, 0.0f}));
    return {{std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}};
}

void ExpectInside(const Box& inner, const Box& outer)
{
    // Touching edges pass. These checks are non-fatal, so one run reports every side that sticks
    // out.
    EXPECT_GE(inner.min.x, outer.min.x);
    EXPECT_LE(inner.max.x, outer.max.x);
    EXPECT_GE(inner.min.y, outer.min.y) << "the button hangs below the panel";
    EXPECT_LE(inner.max.y, outer.max.y);
}

// The app's screen metrics (design size 1280 x 720, p = 1.25 % of the height) on the test font.
class DialogButtonsInPanelTest : public ::test::TextTestWorld
{
protected:
    DialogButtonsInPanelTest()
    {
        ::test::ResetAppState();
        // The metrics are static state shared with other tests, so they are assigned after the
        // reset, and the destructor resets again.
        PelluviaController::padding = 9.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
    }
    ~DialogButtonsInPanelTest() override { ::test::ResetAppState(); }
};

TEST_F(DialogButtonsInPanelTest, DialogButtonsLieInsideThePanelAndALoneOneIsCentred)
{
    const struct Case
    {
        const char* what;
        const char* icon;
        const char* title;
        const char* description;
        std::vector<std::string> buttons;
    } cases[] = {
        {"error box", "warning", "Oops", "Something went wrong", {"OK"}},
        {"notice without a title", "info", "", "No internet connection", {"OK"}},
        {"question", "info", "Quit?", "Leave the lesson now", {"YES", "NO"}},
        {"long caption", "alert", "Update", "A new version is ready", {"Update the app now"}},
    };
    for (const Case& c : cases)
    {
        // Failures inside ExpectInside point at the helper's own lines; the trace tells which case
        // was running.
        SCOPED_TRACE(c.what);
        // Drops the preceding case's dialog so that each pass measures a newly shown one.
        DialogM::DestroyInstance();
        DialogM::Show(c.icon, c.title, c.description, c.buttons, true);
        const engine::Object& dialog = *DialogM::DialogObject();
        const engine::Vec2 size = dialog.GetComponent<PelSprite>()->Size();
        // The panel hangs from its upper centre.
        const Box panel{{-size.x / 2.0f, -size.y}, {size.x / 2.0f, 0.0f}};
        // Without this check, an empty button list would skip the loop and leave the average at 0,
        // which passes.
        ASSERT_EQ(DialogM::Buttons().size(), c.buttons.size());
        float middle = 0.0f;
        for (const auto& handle : DialogM::Buttons())
        {
            const ButtonS_UI& button = *handle.Get();
            const engine::SlicedSprite* body = button.ButtonSprite();
            ASSERT_NE(body, nullptr);
            const Box drawn = RectIn(dialog, button.GetObject(), body->LocalRect());
            ExpectInside(drawn, panel);
            // Sums the button centres; for two buttons centred at -60 and 60 the average is 0,
            // while a lone button must itself sit within 0.5 of the middle.
            middle += (drawn.min.x + drawn.max.x) / 2.0f;
        }
        EXPECT_NEAR(middle / static_cast<float>(c.buttons.size()), 0.0f, 0.5f) << "the row is centred";
    }
}

TEST_F(DialogButtonsInPanelTest, TheMessageBoxOkLiesInsideItsPanel)
{
    for (const char* title : {"", "Title"})
    {
        SCOPED_TRACE(title);
        MessageBox* box = MessageBox::Show("Hello there", title, 0, "", false);
        const engine::Object& root = box->GetObject();
        const auto* panelSprite = root.GetComponent<engine::SlicedSprite>();
        const engine::Object* ok = root.FindChild("ButtonHintOk");
        ASSERT_NE(ok, nullptr);
        const auto* okSprite = ok->GetComponent<engine::SlicedSprite>();
        ASSERT_NE(panelSprite, nullptr);
        ASSERT_NE(okSprite, nullptr);
        // The panel's own rectangle is used here, so no assumption about its pivot is needed.
        ExpectInside(RectIn(root, *ok, okSprite->LocalRect()), RectIn(root, root, panelSprite->LocalRect()));
    }
}

} // namespace
} // namespace pelluvia
