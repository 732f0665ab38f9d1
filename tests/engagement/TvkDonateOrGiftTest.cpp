/*
 * Follows the donate and gift splashes from opening to the web page. Continue takes a test through
 * the splash to the captcha gate and Answer types into it; a right answer opens the gift shop
 * directly, or for a donation first asks for the currency. Home is hidden once the splash has
 * arrived and must come back on every way out tested here. SystemBrowser records the opened pages,
 * which lets the tests check that leaving early opens none.
 */
#include "engagement/TvkDonateOrGift.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "engagement/Captcha.h"
#include "home/HomeScene.h"
#include "platform/SystemBrowser.h"
#include "settings/Localization.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A 1280 x 720 screen with a home screen object and the gate's one question "2+3=?5".
class TvkDonateOrGiftTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // Empties the list of opened pages, which the tests compare as a whole.
        SystemBrowser::ResetForTests();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::safeAspect = 1280.0f / 720.0f;
        engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
        cameraObject.SetLocalPosition({0.0f, 0.0f, -1000.0f});
        camera = &cameraObject.AddComponent<engine::Camera>();
        // Half the screen height, so one scene unit is one pixel and y runs from -360 to 360.
        camera->orthographicSize = 360.0f;
        camera->SetAspect(1280.0f / 720.0f);
        PelluviaController::mainCamera = *camera;
        objects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = *objects;
        home = &driver.world.CreateObject("Home");
        HomeScene::gameObject = home;
        // A tab-separated table: the header names the languages, and the row gives the question in
        // each. What follows the question mark is the answer, so 5 passes and 4 does not.
        ASSERT_TRUE(
            Localization::InitByLg({}, "language_short_id\ten\tru\ncaptcha_adult_d0_0\t2+3=?5\t2+3=?5\n"));
        driver.Step();
    }
    void TearDown() override
    {
        // These statics point into the driver's world, which is destroyed only after TearDown,
        // with the fixture's members.
        HomeScene::gameObject.Reset();
        SystemBrowser::ResetForTests();
        ::test::ResetAppState();
    }

    // The splash slid in, continued: the gate that opened.
    Captcha& Continue(bool isDonate)
    {
        // Thirty frames let the splash arrive, and the arrival is what hides home. The second
        // thirty let it leave and the gate open, so the splash must be gone by the time the gate
        // is returned.
        TvkDonateOrGift::ShowDonateOrGiftScreen(isDonate);
        driver.Steps(30);
        engine::Object* splash = TvkDonateOrGift::Splash();
        EXPECT_NE(splash, nullptr);
        EXPECT_FALSE(home->ActiveSelf());
        splash->FindChild("buttonContinue")->GetComponent<ButtonS_UI>()->Click();
        driver.Steps(30);
        EXPECT_EQ(TvkDonateOrGift::Splash(), nullptr);
        engine::Object* panel = objects->FindChild("Captcha");
        EXPECT_NE(panel, nullptr);
        return *panel->GetComponent<Captcha>();
    }
    // Feeds the text in one character at a time, as the gate's keys do, then presses OK and waits
    // for the outcome. After a wrong answer the gate stays open, so the same reference can be used
    // again.
    void Answer(Captcha& gate, const char16_t* typed)
    {
        for (const char16_t* c = typed; *c; ++c)
            gate.OnMouseUpButton(std::u16string(1, *c), 0);
        gate.buttonOk->Click();
        driver.Steps(40);
    }

    ::test::FrameDriver driver;
    engine::Camera* camera = nullptr;
    engine::Object* objects = nullptr;
    engine::Object* home = nullptr;
};

TEST_F(TvkDonateOrGiftTest, TheSplashFillsTheWidthOfAWideScreenAndTheHeightOfANarrowOne)
{
    struct Case
    {
        float aspect;
        bool isDonate;
        bool fillsHeight;
    };
    // The aspects lie close around the point where the rule changes: at 0.51 the width, 367.2, is
    // still filled, at 0.5 the height is.
    const Case cases[] = {{1280.0f / 720.0f, true, false},
                          {0.7f, false, false},
                          {0.51f, false, false},
                          {0.5f, true, true},
                          {0.45f, false, true}};
    const float p = PelluviaController::padding;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.aspect);
        // A screen of that shape, 720 high.
        PelluviaController::ScreenWidth = c.aspect * 720.0f;
        camera->SetAspect(c.aspect);
        TvkDonateOrGift::ShowDonateOrGiftScreen(c.isDonate);
        engine::Object* splash = TvkDonateOrGift::Splash();
        ASSERT_NE(splash, nullptr);
        const engine::Vec2 size = splash->GetComponent<PelSprite>()->Size();
        if (c.fillsHeight)
        {
            EXPECT_FLOAT_EQ(size.y, 720.0f);
            EXPECT_GT(size.x, PelluviaController::ScreenWidth) << "cut at the sides";
        }
        else
            EXPECT_FLOAT_EQ(size.x, PelluviaController::ScreenWidth);
        // Only the gift splash carries a title, lower on a narrow screen.
        const engine::Object* title = splash->FindChild("title");
        EXPECT_EQ(title != nullptr, !c.isDonate);
        if (title)
        {
            // With padding 9 the title stands at 360 - 25.2 - 36 = 298.8 for aspect 0.7, and at
            // 360 - 54 - 36 = 270 for 0.51 and 0.45.
            const float k = c.aspect > 0.6f ? 2.8f : 6.0f;
            EXPECT_FLOAT_EQ(title->LocalPosition().y, 360.0f - k * p - 0.05f * 720.0f);
        }
        // Removed at once, without a slide, so that the next case finds no splash from this one.
        driver.world.DestroyImmediate(*splash);
    }
}

TEST_F(TvkDonateOrGiftTest, ClosingTheSplashBringsHomeBackAndLeavesNothing)
{
    TvkDonateOrGift::ShowDonateOrGiftScreen(false);
    driver.Steps(30);
    ASSERT_FALSE(home->ActiveSelf());
    TvkDonateOrGift::Splash()->FindChild("buttonClose")->GetComponent<ButtonS_UI>()->Click();
    driver.Steps(30);
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_EQ(TvkDonateOrGift::Splash(), nullptr);
    EXPECT_TRUE(SystemBrowser::Opened().empty());
}

// Closed while it still slides in, the splash leaves the home screen shown: its arrival, which
// would hide the home screen, never comes.
TEST_F(TvkDonateOrGiftTest, ClosingTheSplashWhileItSlidesInKeepsHomeShown)
{
    TvkDonateOrGift::ShowDonateOrGiftScreen(true);
    driver.Steps(5);
    ASSERT_TRUE(home->ActiveSelf()) << "the splash has not arrived yet";
    TvkDonateOrGift::Splash()->FindChild("buttonClose")->GetComponent<ButtonS_UI>()->Click();
    // Well past the 30 frames in which a splash arrives, so a late arrival that hid home would be
    // noticed.
    driver.Steps(60);
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_EQ(TvkDonateOrGift::Splash(), nullptr);
}

// Uses the donate splash because passing its gate would bring up the currency dialog; closing the
// gate must not.
TEST_F(TvkDonateOrGiftTest, ClosingTheGateLeavesTheUserOnTheHomeScreen)
{
    Captcha& gate = Continue(true);
    gate.buttonBack->Click();
    driver.Steps(40);
    EXPECT_TRUE(home->ActiveSelf());
    EXPECT_EQ(objects->FindChild("Captcha"), nullptr);
    EXPECT_FALSE(DialogM::isShown());
    EXPECT_TRUE(SystemBrowser::Opened().empty());
}

TEST_F(TvkDonateOrGiftTest, APassedGateOpensTheShopAtOnce)
{
    Captcha& gate = Continue(false);
    // A wrong answer changes nothing outside the gate: no page opens and home stays hidden.
    Answer(gate, u"4");
    EXPECT_TRUE(SystemBrowser::Opened().empty());
    EXPECT_FALSE(home->ActiveSelf());
    Answer(gate, u"5");
    EXPECT_EQ(SystemBrowser::Opened(), std::vector<std::string>{std::string(TvkDonateOrGift::giftShopUrl)});
    EXPECT_TRUE(home->ActiveSelf());
}

TEST_F(TvkDonateOrGiftTest, APassedDonateGateAsksTheCurrencyFirst)
{
    struct Case
    {
        int buttonId;
        std::string_view page;
    };
    const Case cases[] = {{0, TvkDonateOrGift::donateUsdUrl}, {1, TvkDonateOrGift::donateGbpUrl}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.buttonId);
        // Needed in each round: otherwise the second would find the first round's page in the list
        // too.
        SystemBrowser::ResetForTests();
        Captcha& gate = Continue(true);
        Answer(gate, u"5");
        EXPECT_TRUE(DialogM::isShown());
        // The page has to wait for the currency, and home stays hidden until then.
        EXPECT_TRUE(SystemBrowser::Opened().empty());
        EXPECT_FALSE(home->ActiveSelf());
        // The pick is reported directly, without a click on the dialog's button: 0 leads to the
        // dollar page, 1 to the pound page. The dialog still has to close.
        TvkDonateOrGift::OnCurrencyPicked(c.buttonId);
        driver.Steps(40);
        EXPECT_EQ(SystemBrowser::Opened(), std::vector<std::string>{std::string(c.page)});
        EXPECT_FALSE(DialogM::isShown());
        EXPECT_TRUE(home->ActiveSelf());
    }
}

} // namespace
} // namespace pelluvia
