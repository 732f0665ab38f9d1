/*
 * Checks that a caption panel takes its width from the placeholder, its height from the caption's
 * length, and sits on the placeholder's upper edge, and that its text can fade. The fixture's base
 * builds a world with one known font, and the tests create panels in it and step its frames by
 * hand.
 */
#include "ui/widgets/TextPanel.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"

#include "app/PelluviaController.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class TextPanelTest : public ::test::TextTestWorld
{
protected:
    TextPanelTest()
    {
        ::test::ResetAppState();
        // A static value shared by all tests: it is set after the reset, and the destructor resets
        // again for the next test.
        PelluviaController::padding = 9.0f;
    }
    ~TextPanelTest() override { ::test::ResetAppState(); }
};

TEST_F(TextPanelTest, ThePanelSitsOnItsPlaceholderAndGrowsForLongCaptions)
{
    const struct Case
    {
        std::u16string text;
        float height;
    } cases[] = {{u"fifteen letters", 36.0f}, {u"sixteen letters!", 72.0f}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text.size());
        engine::Object& picture = driver.world.CreateObject("picture");
        TextPanel* panel =
            TextPanel::CreatePanel(&picture, {200.0f, 150.0f}, c.text, {0.0f, 0.0f, 0.0f, 1.0f});
        ASSERT_NE(panel, nullptr);
        EXPECT_FLOAT_EQ(panel->Size().x, 200.0f);
        EXPECT_FLOAT_EQ(panel->Size().y, c.height);
        const engine::Vec3 at = panel->GetObject().LocalPosition();
        // The placeholder is 150 high, so its upper edge is at 75: a panel 36 high is centred at
        // 93, one 72 high at 111.
        EXPECT_FLOAT_EQ(at.y - c.height / 2.0f, 75.0f) << "its lower edge is the placeholder's upper edge";
        EXPECT_EQ(panel->PelText()->Text(), c.text);
        const auto* box = panel->GetObject().GetComponent<engine::BoxCollider>();
        ASSERT_NE(box, nullptr);
        EXPECT_FALSE(box->Enabled()) << "taps go through to the picture";
    }
}

TEST_F(TextPanelTest, AFadeWithoutDurationTakesTheAlphaAtOnce)
{
    engine::Object& picture = driver.world.CreateObject("picture");
    TextPanel* panel = TextPanel::CreatePanel(&picture, {200.0f, 150.0f}, u"Noah", {0.0f, 0.0f, 0.0f, 1.0f});
    panel->DoFade(0.0f, 0.0f);
    EXPECT_FLOAT_EQ(panel->PelText()->Color().a, 0.0f);
    panel->DoFade(1.0f, 0.5f);
    driver.Steps(10);
    panel->DoFadeKill();
    const float stopped = panel->PelText()->Color().a;
    driver.Steps(30);
    EXPECT_FLOAT_EQ(panel->PelText()->Color().a, stopped) << "the killed fade stays where it was";
    // Without this check a fade that had already ended would pass the comparison above.
    EXPECT_LT(stopped, 1.0f);
}

} // namespace
} // namespace pelluvia
