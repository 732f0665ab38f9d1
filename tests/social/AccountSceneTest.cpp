#include "social/AccountScene.h"

#include "app/PelluviaController.h"
#include "content/TaskWebViewBehaviour.h"
#include "platform/WebView.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/RecordingWebView.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <array>
#include <fstream>
#include <string>

namespace pelluvia
{
namespace
{

class AccountSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder(folder.Path());
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::padding = 9.5f;
        driver.Step(1.0 / 60.0);
    }

    void TearDown() override
    {
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    void UseRecordingWebView()
    {
        WebView::SetFactory(
            [this](engine::Object& object) -> WebView*
            {
                view = &object.AddComponent<::test::RecordingWebView>();
                return view;
            });
    }

    // The screen as engine data holds it, started by its first frame.
    AccountScene& StartScene()
    {
        engine::Object& object = driver.world.CreateObject("AccountScene");
        driver.world.CreateObject("WhiteFrame", &object);
        AccountScene& scene = object.AddComponent<AccountScene>();
        driver.Step(1.0 / 60.0);
        return scene;
    }

    const engine::ScopedTempFolder folder{"pelluvia-account-scene"};
    ::test::FrameDriver driver;
    ::test::RecordingWebView* view = nullptr;
};

// The first frame shows the account page at twice the whole padding from every edge, with the
// details by script (after the bridge of a task's page) and only the language in its address; a
// stored copy is preferred.
TEST_F(AccountSceneTest, ShowsTheAccountPageWithTheDetailsByScript)
{
    Settings::SetString("language", "ru");
    Settings::SetString("realname", "Anna Lee");
    Settings::SetString("email", "anna@example.org");
    UseRecordingWebView();
    AccountScene& scene = StartScene();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(scene.GetWebView(), view);
    EXPECT_EQ(view->margins, (std::array<int, 4>{18, 18, 18, 18}));
    EXPECT_TRUE(view->visible);
    ASSERT_EQ(view->loaded.size(), 1u);
    EXPECT_EQ(view->loaded[0], Storage::WebSiteBase() + "/account.html?lang=ru");
    ASSERT_EQ(view->scripts.size(), 2u);
    EXPECT_EQ(view->scripts[0], TaskWebViewBehaviour::BridgeScript());
    EXPECT_EQ(view->scripts[1], PrivacyScene::AccountInfoScript());
    EXPECT_NE(view->scripts[1].find(R"(({"realname":"Anna Lee","email":"anna@example.org"});)"),
              std::string::npos);

    // A copy of the page in the file store is loaded instead, with the same query.
    std::ofstream(folder / "account.html") << "<html></html>";
    scene.ShowWebView();
    ASSERT_EQ(view->loaded.size(), 2u);
    EXPECT_EQ(view->loaded[1], "file://" + Storage::Directory() + "/account.html?lang=ru");
}

// What the page sends is stored (only its own keys), "CloseWindow" asks it for its details
// first, and destroying the screen closes the page.
TEST_F(AccountSceneTest, StoresWhatThePageSendsAndClosesWithIt)
{
    UseRecordingWebView();
    AccountScene& scene = StartScene();
    ASSERT_NE(view, nullptr);
    const engine::LogCapture log;
    view->onMessage("realname=Anna%20Lee&email=anna%40example.org&session-key=x");
    EXPECT_EQ(Settings::GetString("realname", ""), "Anna Lee");
    EXPECT_EQ(Settings::GetString("email-results-to", ""), "anna@example.org");
    EXPECT_EQ(Settings::GetString("session-key", ""), "");
    EXPECT_TRUE(log.Containing("anna@example.org").empty());
    view->onMessage("");
    EXPECT_EQ(log.Containing("Empty response in ParseJavascript()").size(), 1u);

    view->onMessage("CloseWindow");
    EXPECT_EQ(view->scripts.back(), "getInfo();");

    engine::Object* page = scene.GetObject().FindChild("WebView");
    ASSERT_NE(page, nullptr);
    const engine::Handle<engine::Object> pageHandle(*page);
    driver.world.Destroy(scene.GetObject());
    driver.Step(1.0 / 60.0);
    EXPECT_FALSE(pageHandle.Get());
}

// Without a web view the screen says so in a message box; the log names which details are
// stored, never their values.
TEST_F(AccountSceneTest, WithoutAWebViewTheMessageBoxSaysSo)
{
    Settings::SetString("email", "anna@example.org");
    const engine::LogCapture log;
    AccountScene& scene = StartScene();
    EXPECT_EQ(scene.GetWebView(), nullptr);
    EXPECT_EQ(log.Containing("Error webView.Init").size(), 1u);
    EXPECT_EQ(log.Containing("Account details stored: realname=no email=yes age=no country=no").size(), 1u);
    EXPECT_TRUE(log.Containing("anna@example.org").empty());
}

} // namespace
} // namespace pelluvia
