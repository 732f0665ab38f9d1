#include "tests/shell/ShellFixture.h"

#include "devtools/AutoTestRun.h"
#include "app/ColorUtils.h"
#include "engagement/UserInfoScript.h"
#include "home/HomeScene.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/LangSelectionScene.h"
#include "shell/Main.h"
#include "social/Account.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ToggleS.h"
#include "ui/widgets/WheelAiming.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>

namespace pelluvia::test
{
namespace
{

// The first-run wizard on the fake clock, started as a fresh installation starts it (over the
// home screen, language step first) or opened straight on its age step.
class UserInfoWizardTest : public ShellTest
{
protected:
    bool Play(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::microseconds(200), std::chrono::seconds(30));
    }
    static UserInfoScript* Wizard() { return UserInfoScript::InstanceOrNull(); }
    // The age step of a wizard opened on a language already confirmed: by the first start, and
    // later by the account entry.
    UserInfoScript& OpenAgeStep()
    {
        Settings::SetInt("IsLanguageConfirmed", 1);
        if (!start)
            EXPECT_TRUE(StartApp());
        else
            PelluviaController::LoadAccount();
        EXPECT_TRUE(Play([] { return Wizard() && Wizard()->Wheel(); }));
        return *Wizard();
    }
    // Turns the wheel to an age as the child would and lets it settle.
    void Turn(const std::string& age)
    {
        // A wheel still turning to its first entry takes no new target.
        Play([] { return !Wizard()->Wheel()->isAnimating(); });
        Wizard()->Wheel()->SetPoint(engine::Utf::ToUtf16(age));
        Play([&] { return Wizard()->sAge == age; });
    }
    void UseLevelAges()
    {
        Features::levelMaxAge = {5, 8, 12, 99};
        Features::difficultyLevels = 4;
    }
};

// A fresh installation opens the language screen over the wizard; confirming a language shows
// the age step with no age chosen, the OK button disabled and the wheel's hand hint.
TEST_F(UserInfoWizardTest, AFreshStartAsksTheLanguageThenTheAge)
{
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(main->isShowingWizard);
    ASSERT_TRUE(Play([] { return LangSelectionScene::Instance() != nullptr; }));
    ASSERT_NE(Wizard(), nullptr);
    EXPECT_FALSE(Wizard()->GetObject().ActiveSelf()) << "the wizard waits behind the language screen";

    LangSelectionScene::Instance()->OnClickFlag("en");
    LangSelectionScene::Instance()->OnOkBtnClick("OkButton");
    ASSERT_TRUE(Play([] { return Wizard() && Wizard()->GetObject().ActiveSelf() && Wizard()->Wheel(); }));
    EXPECT_EQ(Settings::GetInt("IsLanguageConfirmed", 0), 1);
    EXPECT_EQ(Wizard()->viewMode, UserInfoScript::ViewMode::Age);
    EXPECT_EQ(Wizard()->sAge, "-");
    EXPECT_FALSE(Wizard()->OkButton()->Enabled());
    EXPECT_EQ(Wizard()->HeaderText()->Text(),
              engine::Utf::ToUtf16(Localization::Translate("AgeQuestionText")));
}

// The wizard's full-window background is made when the wizard first shows: a fresh start keeps
// none while the language screen hides the wizard (a picture that is never drawn would hold its
// pixels), the age step after it shows it, and a wizard opened on its age step has it at once.
TEST_F(UserInfoWizardTest, TheBackgroundPictureIsMadeWhenTheWizardShows)
{
    const auto backgroundOf = [](const UserInfoScript& wizard) -> std::string
    {
        const engine::Object* picture = wizard.GetObject().FindChild("taskSprite");
        const auto* renderer = picture ? picture->GetComponent<engine::MeshRenderer>() : nullptr;
        return renderer && renderer->material && renderer->material->mainTexture
                   ? renderer->material->mainTexture->name
                   : "";
    };
    ASSERT_TRUE(StartApp());
    ASSERT_TRUE(Play([] { return LangSelectionScene::Instance() != nullptr; }));
    ASSERT_NE(Wizard(), nullptr);
    EXPECT_EQ(backgroundOf(*Wizard()), "") << "behind the language screen";

    LangSelectionScene::Instance()->OnClickFlag("en");
    LangSelectionScene::Instance()->OnOkBtnClick("OkButton");
    ASSERT_TRUE(Play([] { return Wizard() && Wizard()->GetObject().ActiveSelf() && Wizard()->Wheel(); }));
    EXPECT_EQ(backgroundOf(*Wizard()), "Textures/fon") << "on the age step";

    // Back to the language screen and again to the age step: still the one picture.
    static_cast<ButtonS_UI*>(Wizard()->LanguageButton())->Click();
    ASSERT_TRUE(Play([] { return LangSelectionScene::Instance() != nullptr; }));
    LangSelectionScene::Instance()->OnOkBtnClick("OkButton");
    ASSERT_TRUE(Play([] { return Wizard() && Wizard()->GetObject().ActiveSelf(); }));
    int pictures = 0;
    for (const auto& child : Wizard()->GetObject().Children())
        pictures += child->Name() == "taskSprite" ? 1 : 0;
    EXPECT_EQ(pictures, 1);
}

TEST_F(UserInfoWizardTest, AWizardOpenedOnItsAgeStepShowsItsBackgroundPicture)
{
    const UserInfoScript& wizard = OpenAgeStep();
    const engine::Object* picture = wizard.GetObject().FindChild("taskSprite");
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->ActiveSelf());
}

// The automatic test's answer (age 6, English) closes the wizard for good: the age and its level
// are stored, "WizardAge" is sent once, home shows, and the next start opens no wizard.
TEST_F(UserInfoWizardTest, TheAutoTestsAnswerIsStoredAndTheWizardNeverReturns)
{
    UseLevelAges();
    ASSERT_TRUE(StartApp());
    bool answered = false;
    ASSERT_TRUE(Play(
        [&]
        {
            bool now = false;
            AutoTestRun::wizardAnswerRequested.Raise(AutoTestRun::wizardAge, AutoTestRun::wizardLanguage,
                                                     now);
            answered |= now;
            return Settings::UserAgeString() == "6";
        }));
    EXPECT_TRUE(answered);
    ASSERT_TRUE(Play([] { return Wizard() == nullptr && !HomeScene::IsHidden(); }));
    EXPECT_EQ(Settings::Language(), "en");
    EXPECT_EQ(Settings::LevelOfDifficulty(), 1) << "6 is above the first level's 5 and within the second's 8";
    EXPECT_EQ(Settings::GetInt("wizard_shown", 0), 1);
    EXPECT_FALSE(main->isShowingWizard);
    const auto events = Events("WizardAge");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Text(events.front().properties, "age"), "6");
    EXPECT_FALSE(Has(events.front().properties, "cantRead"));

    main->UpdateAppLifecycleFlags();
    EXPECT_TRUE(main->isWizardShown);
    EXPECT_GE(Settings::UserAge(), 1) << "with the age stored the first screen is home (StartupStagesTest)";
}

// The age picks the level while the wheel turns, before any confirmation.
class WizardAgeLevelTest : public UserInfoWizardTest,
                           public ::testing::WithParamInterface<std::tuple<std::string, int>>
{
};

TEST_P(WizardAgeLevelTest, TheTurnedAgeStoresItsLevelAtOnce)
{
    const auto [age, level] = GetParam();
    OpenAgeStep();
    UseLevelAges();
    Turn(age);
    EXPECT_EQ(Settings::LevelOfDifficulty(), level);
    EXPECT_EQ(Wizard()->levelOfDifficultySelected, level);
    EXPECT_EQ(Settings::UserAgeString(), "") << "the age itself is stored only on confirmation";
}

INSTANTIATE_TEST_SUITE_P(Ages, WizardAgeLevelTest,
                         ::testing::Values(std::make_tuple("3", 0), std::make_tuple("5", 0),
                                           std::make_tuple("6", 1), std::make_tuple("8", 1),
                                           std::make_tuple("9", 2), std::make_tuple("13", 3),
                                           std::make_tuple("50+", 3)));

TEST_F(UserInfoWizardTest, AgeTextsReadAsNumbers)
{
    EXPECT_EQ(UserInfoScript::AgeNumber("7"), 7);
    EXPECT_EQ(UserInfoScript::AgeNumber("50+"), 50);
    EXPECT_EQ(UserInfoScript::AgeNumber("-"), 0);
    EXPECT_EQ(UserInfoScript::AgeNumber(""), 0);
    const auto& ages = UserInfoScript::AgeList();
    ASSERT_EQ(ages.size(), 50u);
    EXPECT_EQ(ages[0], "3");
    EXPECT_EQ(ages[10], "-");
    EXPECT_EQ(ages[48], "50+");
    EXPECT_EQ(ages[49], "-");
}

// Behind the wheel the switch's panel is out of sight and out of play: switched off until it
// slides out, off again once it is back. Its small brown note reads on the pale panel on a
// white outline.
TEST_F(UserInfoWizardTest, TheCantReadPanelIsOffWhileHiddenBehindTheWheel)
{
    OpenAgeStep();
    engine::Object* panel = Wizard()->CantReadPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    Turn("5");
    EXPECT_TRUE(panel->ActiveSelf());
    const IPelText* note = Wizard()->CantReadNote();
    ASSERT_NE(note, nullptr);
    const auto* drawn = note->Object().GetComponent<engine::Text>();
    ASSERT_NE(drawn, nullptr);
    ASSERT_TRUE(drawn->settings.outline.enabled);
    EXPECT_GE(ColorUtils::ContrastRatio(note->Color(), drawn->settings.outline.color), 4.5f);
    Turn("6");
    EXPECT_TRUE(Play([panel] { return !panel->ActiveSelf(); }));
    EXPECT_FALSE(Wizard()->cantReadPanelIsShown);
}

// Small ages offer the "cannot read yet" switch; the flag survives only within the threshold.
TEST_F(UserInfoWizardTest, TheCantReadSwitchFollowsTheAgeAndItsThreshold)
{
    OpenAgeStep();
    ASSERT_NE(Wizard()->CantReadPanel(), nullptr);
    Turn("5");
    EXPECT_TRUE(Wizard()->cantReadPanelIsShown);
    Turn("6");
    EXPECT_FALSE(Wizard()->cantReadPanelIsShown);

    Turn("4");
    Wizard()->CantReadToggle()->Toggle();
    Play([] { return Wizard()->cantRead; });
    EXPECT_EQ(Wizard()->CantReadNote()->Text(),
              engine::Utf::ToUtf16(Localization::Translate("CantReadNote")));
    Wizard()->OkButton()->Click();
    ASSERT_TRUE(Play([] { return Wizard() == nullptr; }));
    EXPECT_TRUE(Settings::HasFlag("cant_read"));
    EXPECT_TRUE(Settings::HasFlag("hideHeaderText"));
    const auto events = Events("WizardAge");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_TRUE(Has(events.front().properties, "cantRead"));

    // Reopened with the flag set, an age above the threshold clears it whatever the switch says.
    OpenAgeStep();
    EXPECT_EQ(Wizard()->CantReadToggle()->State(), ToggleS::States::Off);
    EXPECT_TRUE(Wizard()->cantRead);
    Turn("50+");
    Wizard()->OkButton()->Click();
    ASSERT_TRUE(Play([] { return Wizard() == nullptr; }));
    EXPECT_FALSE(Settings::HasFlag("cant_read"));
    EXPECT_FALSE(Settings::HasFlag("hideHeaderText"));
    EXPECT_EQ(Settings::UserAgeString(), "50+");
    EXPECT_EQ(Account::Current().age, 50) << "the back end gets the number behind \"50+\"";
}

// At the threshold age itself the switch is offered again on reopening, already out, and a
// confirmation that leaves it untouched keeps the flag.
TEST_F(UserInfoWizardTest, TheThresholdAgeKeepsTheCantReadFlagOnReopening)
{
    OpenAgeStep();
    ASSERT_EQ(Wizard()->cantReadTresholdAge, 5);
    Turn("5");
    Wizard()->CantReadToggle()->Toggle();
    Play([] { return Wizard()->cantRead; });
    Wizard()->OkButton()->Click();
    ASSERT_TRUE(Play([] { return Wizard() == nullptr; }));
    ASSERT_TRUE(Settings::HasFlag("cant_read"));

    OpenAgeStep();
    EXPECT_TRUE(Wizard()->cantReadPanelIsShown) << "the stored age 5 brings the panel out at once";
    EXPECT_EQ(Wizard()->CantReadToggle()->State(), ToggleS::States::Off);
    Play([] { return !Wizard()->Wheel()->isAnimating(); });
    Wizard()->OkButton()->Click();
    ASSERT_TRUE(Play([] { return Wizard() == nullptr; }));
    EXPECT_TRUE(Settings::HasFlag("cant_read"));
    EXPECT_TRUE(Settings::HasFlag("hideHeaderText"));
    EXPECT_EQ(Settings::UserAgeString(), "5");
    EXPECT_EQ(Account::Current().age, 5);
}

// The language button goes back to the language screen; no age can be confirmed while the wheel
// shows "-".
TEST_F(UserInfoWizardTest, TheLanguageButtonReopensTheLanguageScreenAndDashConfirmsNothing)
{
    OpenAgeStep();
    Wizard()->OkButton()->Click();
    for (int i = 0; i < 30; ++i)
        driver.Step();
    ASSERT_NE(Wizard(), nullptr) << "a disabled OK button confirms nothing";
    EXPECT_FALSE(Wizard()->AnswerForAutoTest("-", "en"));

    static_cast<ButtonS_UI*>(Wizard()->LanguageButton())->Click();
    ASSERT_TRUE(Play([] { return LangSelectionScene::Instance() != nullptr; }));
    EXPECT_FALSE(Wizard()->GetObject().ActiveSelf());
}

} // namespace
} // namespace pelluvia::test
