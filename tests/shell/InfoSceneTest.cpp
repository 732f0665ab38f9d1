/*
 * Opens the information menu on a fake clock and checks its entries, its social links and the gate
 * in front of its web pages. A tap raises gateAsked with a target, and the answer returns through
 * OnGateResult, which opens the page in SystemBrowser; the tests read the opened addresses there.
 * Some tests play the gate's part themselves, while one connects ShellWiring and types answers
 * into the real Captcha. Settings, features, language lists and screen sizes are static, so the
 * fixture resets the app state before and after each test.
 */
#include "shell/InfoScene.h"

#include "app/ColorUtils.h"
#include "app/ProductSite.h"
#include "engagement/Captcha.h"
#include "engagement/LabScene.h"
#include "platform/SystemBrowser.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "shell/ShellWiring.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class InfoSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        SystemBrowser::ResetForTests();
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        Localization::availableLangShortCodes = {"en", "ru"};
        Localization::availableLangFullCodes = {"en-us", "ru-ru"};
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        driver.Step(1.0 / 60.0);
    }
    void TearDown() override
    {
        SystemBrowser::ResetForTests();
        ::test::ResetAppState();
    }

    // Uses EXPECT because the ASSERT macros return without a value and so do not compile in a
    // function that returns a reference.
    InfoScene& Open()
    {
        engine::Object* menu = InfoScene::CreateSceneInstance("Info");
        EXPECT_NE(menu, nullptr);
        return *menu->GetComponent<InfoScene>();
    }

    // Declared before the driver and therefore destroyed after it: the settings folder outlasts
    // the objects in the driver's world.
    const engine::ScopedTempFolder folder{"pelluvia-info"};
    ::test::FrameDriver driver;
};

TEST_F(InfoSceneTest, TheSocialNamesComeFromTheServerStringOfTheLanguage)
{
    struct Case
    {
        const char* language;
        const char* plain;
        const char* russian;
        std::vector<std::string> names;
    };
    // Empty pieces are dropped, so "youtube,,vk" gives two names. Russian reads only its own
    // string: when that is empty it falls back to the four built-in names, not to the plain list,
    // as the third case shows. Other languages ignore the Russian string.
    const Case cases[] = {
        {"en", "youtube,,vk", "ok", {"youtube", "vk"}},
        {"ru", "youtube,,vk", "ok,vk", {"ok", "vk"}},
        {"ru", "youtube", "", {"facebook", "instagram", "youtube", "vk"}},
        {"en", "", "", {"facebook", "instagram", "youtube", "vk"}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + c.plain + " / " + c.russian);
        Features::ResetForTests();
        Features::strings["socialPagesList"] = c.plain;
        Features::strings["socialPagesList.ru"] = c.russian;
        Settings::SetLanguage(c.language);
        EXPECT_EQ(InfoScene::SocialNames(), c.names);
    }
}

TEST(InfoSceneRowTest, IconsSpreadOverTheRowAndASingleOneIsCentred)
{
    EXPECT_FLOAT_EQ(InfoScene::SocialIconX(0, 1, 600.0f, 45.0f), 0.0f);
    // The outer icons touch the row's ends: half of 600 less half of 40 puts their centres at -280
    // and 280.
    EXPECT_FLOAT_EQ(InfoScene::SocialIconX(0, 4, 600.0f, 40.0f), -280.0f);
    EXPECT_FLOAT_EQ(InfoScene::SocialIconX(3, 4, 600.0f, 40.0f), 280.0f);
    // A single icon has no gap to share out, so the position must stay finite even in a row of
    // zero width.
    EXPECT_TRUE(std::isfinite(InfoScene::SocialIconX(0, 1, 0.0f, 45.0f)));
}

// Every address the menu opens is behind the parental gate: a tap only asks for it, and only a
// passed gate opens the page.
TEST_F(InfoSceneTest, TeacherStatisticsAndSocialPagesOpenOnlyAfterAPassedGate)
{
    // The statistics button needs the teacher's role; a child's menu has none.
    Settings::SetPlayerRole("teacher");
    Features::strings["urlTeachersStat"] = "https://stats.example.org/class";
    InfoScene& scene = Open();
    ASSERT_TRUE(scene.butStat);
    std::vector<InfoScene::GateTarget> asked;
    engine::Object& gate = driver.world.CreateObject("Gate");
    // This subscriber takes the shell's place. It records the target and never answers, so no page
    // may open after the tap alone.
    InfoScene::gateAsked.Subscribe(gate,
                                   [&](InfoScene&, InfoScene::GateTarget target, const std::string&,
                                       const std::string&, const std::string&) { asked.push_back(target); });
    scene.butStat->Click();
    driver.Steps(5, 1.0 / 60.0);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0], InfoScene::GateTarget::TeacherStats);
    EXPECT_TRUE(SystemBrowser::Opened().empty());

    scene.OnGateResult(false, InfoScene::GateTarget::TeacherStats, "");
    scene.OnGateResult(false, InfoScene::GateTarget::Social, "youtube");
    // A passed gate is not enough by itself: a name that is not one of the known social pages
    // opens nothing.
    scene.OnGateResult(true, InfoScene::GateTarget::Social, "myspace");
    EXPECT_TRUE(SystemBrowser::Opened().empty());
    scene.OnGateResult(true, InfoScene::GateTarget::TeacherStats, "");
    scene.OnGateResult(true, InfoScene::GateTarget::Social, "youtube");
    EXPECT_EQ(SystemBrowser::Opened(),
              (std::vector<std::string>{"https://stats.example.org/class",
                                        std::string(ProductSite::baseUrl) + "/to/youtube"}));
}

// "Support us" opens the laboratory scene in its donation mode, whatever mode another opener
// left it in.
TEST_F(InfoSceneTest, SupportUsOpensTheLaboratoryInItsDonationMode)
{
    // The mode is static and starts as the opposite of the expected one, so only the click can
    // turn it on.
    LabScene::SetDonationMode(false);
    InfoScene& scene = Open();
    ASSERT_TRUE(scene.supportUsBtn);
    // As when the laboratory scene has been downloaded.
    scene.supportUsBtn->EnableButtonUI(true);
    scene.supportUsBtn->Click();
    driver.Steps(5, 1.0 / 60.0);
    EXPECT_TRUE(LabScene::DonationMode());
}

// The shell answers the menu with the real gate: a wrong answer opens nothing and keeps the gate,
// the right one opens the tapped page once and the gate leaves.
TEST_F(InfoSceneTest, ASocialTapOpensThePageOnlyThroughARightAnswerAtTheGate)
{
    // A small translation table with tabs between its columns: a header row, then one gate
    // question for both languages. The digit after the question mark is the expected answer, so 5
    // passes and 4 does not.
    ASSERT_TRUE(
        Localization::InitByLg({}, "language_short_id\ten\tru\ncaptcha_adult_d0_0\t2+3=?5\t2+3=?5\n"));
    engine::Object& wiring = driver.world.CreateObject("Wiring");
    ShellWiring::Connect(wiring);
    engine::Object& objects = driver.world.CreateObject("Objects");
    // The gate's panel is created under this object, which is where the test looks for it by name.
    PelluviaController::objectsTrf = objects;
    InfoScene& scene = Open();
    ASSERT_FALSE(scene.socialNames.empty());
    const std::string name = scene.socialNames.front();
    // Calls the tap handler directly with the first name on the row; the same name must end the
    // opened address.
    scene.OnClickSocialBtns(name);
    driver.Steps(30);
    engine::Object* panel = objects.FindChild("CaptchaPanel");
    ASSERT_NE(panel, nullptr);
    Captcha& gate = *panel->GetComponent<Captcha>();
    ASSERT_TRUE(gate.buttonOk);

    gate.OnMouseUpButton(u"4", 3);
    gate.buttonOk->Click();
    driver.Steps(30);
    EXPECT_TRUE(SystemBrowser::Opened().empty());
    // The same pointer, not just the same name: the wrong answer keeps this gate and does not
    // replace it with a new one.
    ASSERT_EQ(objects.FindChild("CaptchaPanel"), panel);

    // The 4 typed before no longer counts, since 5 alone now passes.
    gate.OnMouseUpButton(u"5", 4);
    gate.buttonOk->Click();
    driver.Steps(40);
    // The list holds exactly one address, so the wrong answer added none and the right one opened
    // the page once.
    EXPECT_EQ(SystemBrowser::Opened(),
              std::vector<std::string>{std::string(ProductSite::baseUrl) + "/to/" + name});
    EXPECT_EQ(objects.FindChild("CaptchaPanel"), nullptr);
}

TEST_F(InfoSceneTest, AChildGetsNoStatisticsAndNoScroller)
{
    Settings::SetPlayerRole("child");
    InfoScene& scene = Open();
    EXPECT_FALSE(scene.butStat);
    // Without the statistics entry the menu has no scroller, so Scroll() may be null and callers
    // have to check it.
    EXPECT_EQ(scene.Scroll(), nullptr);
    EXPECT_TRUE(scene.butShare);
}

// The menu's names read on their plates without a rim, as the settings list's do: near black on
// the enabled plates (a white name needed a heavy rim that looked doubled), and a disabled entry
// (share and rate wait for their scenes) in whichever of near black and white reads on its grey.
TEST_F(InfoSceneTest, EveryEntrysNameReadsOnItsPlateWithoutARim)
{
    const bool wasNew = PelluviaController::IsNewNavi;
    for (const bool isNew : {false, true})
    {
        SCOPED_TRACE(isNew ? "new style" : "old style");
        // The order matters: the theme is recomputed from the style flag, and the menu is opened
        // only afterwards, so that it is built in the new colours.
        PelluviaController::IsNewNavi = isNew;
        ColorUtils::UpdateColorTheme();
        InfoScene& scene = Open();
        driver.Steps(30);
        int disabled = 0;
        ASSERT_FALSE(scene.ButtonTexts().empty());
        for (IPelText* caption : scene.ButtonTexts())
        {
            const auto* button = caption->Object().Parent()->GetComponent<ButtonS_UI>();
            ASSERT_NE(button, nullptr);
            SCOPED_TRACE(caption->Object().Parent()->Name());
            if (!button->Enabled()) ++disabled;
            const engine::Color plate = ColorUtils::buttonColors.at(button->ButtonColor());
            const engine::Color letters = caption->Color();
            // Contrast is measured with the letters taken as opaque; their real alpha is checked
            // on its own in the next expectation, so a faded name cannot pass by its colour alone.
            EXPECT_GE(ColorUtils::ContrastRatio({letters.r, letters.g, letters.b, 1.0f}, plate), 4.5f);
            EXPECT_GE(letters.a, 0.99f) << "a faded name sinks into its plate";
            const auto* drawn = caption->Object().GetComponent<engine::Text>();
            ASSERT_NE(drawn, nullptr);
            // A rim counts as absent when it is switched off or when its colour is fully
            // transparent.
            EXPECT_TRUE(!drawn->settings.outline.enabled || drawn->settings.outline.color.a == 0.0f);
        }
        EXPECT_GT(disabled, 0) << "the prompt scenes are not downloaded: their entries are off";
        // Removed at once, so that the next style builds a menu of its own and does not meet this
        // one.
        driver.world.DestroyImmediate(scene.GetObject());
    }
    // The style flag and the colours are static: both go back, the flag first because the theme
    // follows it.
    PelluviaController::IsNewNavi = wasNew;
    ColorUtils::UpdateColorTheme();
}

} // namespace
} // namespace pelluvia
