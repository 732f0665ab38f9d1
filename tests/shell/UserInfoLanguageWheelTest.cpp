/*
 * Drives the first-run wizard's language wheel from start to confirmation, stepping the app frame
 * by frame until an awaited state appears. The tests first call OpenLanguageWheel, which goes
 * through the age step, because the language button there is the way in. From then on the wizard's
 * viewMode tells which step is showing, and both steps hand out their wheel through the same
 * Wheel() call. Waits therefore check the mode and the wheel together. The chosen language is read
 * back from Settings, which the wizard and the tests share.
 */
#include "tests/shell/ShellFixture.h"

#include "engagement/UserInfoScript.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace pelluvia::test
{
namespace
{

// The wizard's language step on its own wheel (the variant without the separate language
// screen), on the fake clock.
class UserInfoLanguageWheelTest : public ShellTest
{
protected:
    // Advances a sixtieth of a second per step and reports whether the condition was met, so
    // callers can assert on the wait itself.
    bool Play(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::microseconds(200), std::chrono::seconds(30));
    }
    // Looked up afresh on each call and null while no wizard exists, which is why the first wait
    // tests it before asking for the wheel.
    static UserInfoScript* Wizard() { return UserInfoScript::InstanceOrNull(); }
    UserInfoScript& OpenLanguageWheel()
    {
        // With the language already marked as confirmed, the wizard opens on its age step.
        Settings::SetInt("IsLanguageConfirmed", 1);
        EXPECT_TRUE(StartApp());
        EXPECT_TRUE(Play([] { return Wizard() && Wizard()->Wheel(); }));
        // Must be cleared before the click, which otherwise leads to the separate language screen
        // instead of the wheel.
        Wizard()->isNewLangScene = false;
        static_cast<ButtonS_UI*>(Wizard()->LanguageButton())->Click();
        EXPECT_TRUE(Play(
            [] { return Wizard()->viewMode == UserInfoScript::ViewMode::Language && Wizard()->Wheel(); }));
        return *Wizard();
    }
    // Turns the language wheel to `code` and confirms it with the OK button.
    void Confirm(UserInfoScript& wizard, const std::string& code)
    {
        // The list repeats its languages, so this finds the first copy: in en, ru, en, ru the code
        // "ru" gives index 1.
        const auto at = std::find(wizard.languages.begin(), wizard.languages.end(), code);
        ASSERT_NE(at, wizard.languages.end());
        // A wheel that is still turning takes no new target, so it has to rest before the index is
        // set.
        ASSERT_TRUE(Play([&] { return !wizard.Wheel()->isAnimating(); }));
        wizard.Wheel()->SetToItemIdx(static_cast<int>(at - wizard.languages.begin()));
        // OK is pressed only after the wheel has come to rest on the new entry.
        ASSERT_TRUE(Play([&] { return !wizard.Wheel()->isAnimating() && !wizard.Wheel()->IsWheelDrag(); }));
        wizard.OkButton()->Click();
        ASSERT_TRUE(Play([&] { return wizard.viewMode == UserInfoScript::ViewMode::Age && wizard.Wheel(); }));
    }
};

TEST_F(UserInfoLanguageWheelTest, TheLanguagesFillTheWheelAndTheCloseButtonReturnsToTheAge)
{
    UserInfoScript& wizard = OpenLanguageWheel();
    const auto codes = Localization::GetAvailableLangShortCodes();
    // Also guards the division by codes.size() below.
    ASSERT_FALSE(codes.empty());
    // Fewer languages than the wheel's 8 points: the list repeats in order.
    const std::size_t repeats = (8 + codes.size() - 1) / codes.size();
    // The division rounds up: 3 codes give (8 + 2) / 3 = 3 repeats and 9 entries, 2 codes give 4
    // repeats and 8.
    EXPECT_EQ(wizard.languages.size(), codes.size() * repeats);
    EXPECT_EQ(wizard.languages[codes.size()], codes[0]);
    EXPECT_EQ(wizard.languages[static_cast<std::size_t>(wizard.currentLanguageIdx)], Settings::Language());
    EXPECT_EQ(wizard.HeaderText()->Text(), engine::Utf::ToUtf16(Localization::Translate("Language")));
    ASSERT_NE(wizard.LanguageCloseButton(), nullptr);
    ASSERT_TRUE(Play([&] { return wizard.LanguageCloseButton()->Enabled(); })) << "it is enabled once grown";
    wizard.LanguageCloseButton()->Click();
    ASSERT_TRUE(Play([&] { return wizard.viewMode == UserInfoScript::ViewMode::Age && wizard.Wheel(); }));
}

TEST_F(UserInfoLanguageWheelTest, ConfirmingAnotherLanguageSwitchesToIt)
{
    UserInfoScript& wizard = OpenLanguageWheel();
    // Picks whichever of the two differs from the current language, so the confirmation has to
    // change something.
    const std::string other = Settings::Language() == "ru" ? "en" : "ru";
    const auto at = std::find(wizard.languages.begin(), wizard.languages.end(), other);
    ASSERT_NE(at, wizard.languages.end());
    ASSERT_TRUE(Play([&] { return !wizard.Wheel()->isAnimating(); }));
    wizard.Wheel()->SetToItemIdx(static_cast<int>(at - wizard.languages.begin()));
    ASSERT_TRUE(Play([&] { return !wizard.Wheel()->isAnimating() && !wizard.Wheel()->IsWheelDrag(); }));
    Play(
        [&] {
            return wizard.HeaderText()->Text() ==
                   engine::Utf::ToUtf16(Localization::Translate("Language", other));
        });
    wizard.OkButton()->Click();
    ASSERT_TRUE(Play([&] { return wizard.viewMode == UserInfoScript::ViewMode::Age && wizard.Wheel(); }));
    EXPECT_EQ(Settings::Language(), other);
    EXPECT_EQ(Settings::GetInt("IsLanguageConfirmed", 0), 1);
}

// Switching away and back on the same screen ends in the first language again, and the age
// question that follows speaks the language just chosen.
TEST_F(UserInfoLanguageWheelTest, SwitchingAwayAndBackReturnsToTheFirstLanguage)
{
    UserInfoScript& wizard = OpenLanguageWheel();
    // A copy, taken before the first confirmation changes the stored language.
    const std::string first = Settings::Language();
    const std::string other = first == "ru" ? "en" : "ru";
    Confirm(wizard, other);
    ASSERT_EQ(Settings::Language(), other);
    EXPECT_EQ(wizard.HeaderText()->Text(),
              engine::Utf::ToUtf16(Localization::Translate("AgeQuestionText", other)));

    // isNewLangScene is still false on this same wizard, so the click leads to the wheel again.
    static_cast<ButtonS_UI*>(wizard.LanguageButton())->Click();
    ASSERT_TRUE(
        Play([&] { return wizard.viewMode == UserInfoScript::ViewMode::Language && wizard.Wheel(); }));
    Confirm(wizard, first);
    EXPECT_EQ(Settings::Language(), first);
    EXPECT_EQ(wizard.HeaderText()->Text(),
              engine::Utf::ToUtf16(Localization::Translate("AgeQuestionText", first)));
}

// The language screen's return leaves the wheel language step alone.
TEST_F(UserInfoLanguageWheelTest, TheLanguageScreensReturnLeavesTheWheelStepAlone)
{
    UserInfoScript& wizard = OpenLanguageWheel();
    // Called directly while the wheel step is open; neither the mode nor the header may change.
    wizard.InitObjects();
    EXPECT_EQ(wizard.viewMode, UserInfoScript::ViewMode::Language);
    EXPECT_EQ(wizard.HeaderText()->Text(), engine::Utf::ToUtf16(Localization::Translate("Language")));
}

} // namespace
} // namespace pelluvia::test
