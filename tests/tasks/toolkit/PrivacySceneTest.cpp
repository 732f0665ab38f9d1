/*
 * Drives the privacy scene with no browser engine: a RecordingWebView keeps the addresses and
 * scripts it is given, and the tests play the page by sending its messages themselves. Together
 * they hold that account details reach the page by script, not in an address, and that a page
 * message can write account keys but not session, role or language settings. The scene, the web
 * view factory and the settings are shared static state, so the fixture resets them around each
 * test.
 */
#include "tasks/toolkit/PrivacyScene.h"

#include "app/ProductSite.h"
#include "content/TaskWebViewBehaviour.h"
#include "platform/SystemBrowser.h"
#include "platform/WebView.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/RecordingWebView.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class PrivacySceneTest : public ::testing::Test
{
protected:
    // Old state is dropped first, then the data folder is set, and only then is the settings store
    // opened inside it. The screen values are set before the first frame, so the layout does not
    // depend on an earlier test.
    void SetUp() override
    {
        ::test::ResetAppState();
        PrivacyScene::ResetForTests();
        WebView::ResetForTests();
        SystemBrowser::ResetForTests();
        engine::FileSystem::SetDataFolder(folder.Path());
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::padding = 9.0f;
        driver.Step(1.0 / 60.0);
    }

    // Runs while the members still exist, so the data folder setting is cleared before the
    // temporary folder object is destroyed.
    void TearDown() override
    {
        WebView::ResetForTests();
        PrivacyScene::ResetForTests();
        SystemBrowser::ResetForTests();
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    // Call this before ShowWebView: the factory has to be in place when the scene creates its
    // view. Until the factory runs, view stays null, which is why the tests check it before use.
    void UseRecordingWebView()
    {
        WebView::SetFactory(
            [this](engine::Object& object) -> WebView*
            {
                // The component belongs to the scene's object, so this pointer is valid only as
                // long as that object lives.
                view = &object.AddComponent<::test::RecordingWebView>();
                return view;
            });
    }

    void StoreAccount()
    {
        Settings::SetString("language", "en");
        Settings::SetString("realname", "Anna Lee");
        Settings::SetString("email", "anna@example.org");
        Settings::SetString("age", "7");
        Settings::SetString("country", "NZ");
    }

    // Declared first and therefore destroyed last, after the driver that steps the world.
    const engine::ScopedTempFolder folder{"pelluvia-privacy"};
    ::test::FrameDriver driver;
    ::test::RecordingWebView* view = nullptr;
};

TEST_F(PrivacySceneTest, TheAddressCarriesOnlyTheLanguage)
{
    struct Case
    {
        const char* page;
        const char* language;
        std::string expected;
    };
    const std::string site(ProductSite::baseUrl);
    // A leading slash in the page name makes no difference, and an empty language drops the whole
    // lang parameter but keeps the question mark.
    const Case cases[] = {
        {"privacy", "en", site + "/privacy?lang=en"},
        {"/privacy", "en", site + "/privacy?lang=en"},
        {"privacy", "", site + "/privacy?"},
    };
    // The details are stored before any address is built, so the exact comparisons below would
    // fail if one of them slipped in.
    StoreAccount();
    const engine::LogCapture log;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.page);
        Settings::SetString("language", c.language);
        EXPECT_EQ(PrivacyScene::PageAddress(c.page), c.expected);
    }
    // One line per case. The page "/privacy" must also be joined with a single slash, or its line
    // would not contain this text and the count would be 2.
    EXPECT_EQ(log.Containing(Storage::Directory() + "/privacy").size(), 3u) << "the local path is logged";
    // A page stored on the device is opened from there with the same query.
    std::ofstream(folder / "privacy") << "<html></html>";
    // The language is still empty from the last case, so the query is a bare question mark here
    // too. The address changes only because the file now exists.
    EXPECT_EQ(PrivacyScene::PageAddress("privacy"), "file://" + Storage::Directory() + "/privacy?");
}

// The page gets the account details by a script call after it loads, never in its address, and
// the bridge of a task's page (window.PelluviaBridge.call) to answer with.
TEST_F(PrivacySceneTest, AccountDetailsGoToThePageByScript)
{
    StoreAccount();
    UseRecordingWebView();
    PrivacyScene* scene = PrivacyScene::Instance();
    ASSERT_NE(scene, nullptr);
    scene->ShowWebView("privacy");
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->loaded.size(), 1u);
    EXPECT_EQ(view->loaded[0].find("anna"), std::string::npos);
    EXPECT_EQ(view->loaded[0].find("realname"), std::string::npos);
    // The order matters: the bridge goes in first, so the page can already answer when the account
    // script hands it the details.
    ASSERT_EQ(view->scripts.size(), 2u);
    EXPECT_EQ(view->scripts[0], TaskWebViewBehaviour::BridgeScript());
    EXPECT_EQ(view->scripts[1], PrivacyScene::AccountInfoScript());
    // The outer parentheses delimit the raw string; the inner pair and the semicolon are the
    // script's own call.
    EXPECT_NE(view->scripts[1].find(
                  R"(({"realname":"Anna Lee","email":"anna@example.org","age":"7","country":"NZ"});)"),
              std::string::npos);
}

// Page messages may set only the keys the page owns, and their values never reach the log.
TEST_F(PrivacySceneTest, PageMessagesSetOnlyTheAccountKeysAndAreNotLogged)
{
    struct Case
    {
        const char* message;
        std::vector<std::pair<const char*, const char*>> stored;
        std::vector<const char*> untouched;
    };
    // Messages are decoded like form data: %40 becomes @ and + becomes a space. An email is also
    // written to email-results-to. A key without an equals sign is skipped and the pairs after it
    // still count, so "age&country=DE" stores only the country.
    const Case cases[] = {
        {"email=anna%40example.org&age=7",
         {{"email", "anna@example.org"}, {"email-results-to", "anna@example.org"}, {"age", "7"}},
         {}},
        {"realname=Anna+Lee&country=NZ", {{"realname", "Anna Lee"}, {"country", "NZ"}}, {}},
        {"session-key=stolen&PlayerRole=teacher&language=ru&level=3",
         {},
         {"session-key", "PlayerRole", "language", "level"}},
        {"age&country=DE", {{"country", "DE"}}, {"age"}},
        {"", {}, {"email"}},
        // The bridge's own word once the page has loaded.
        {"LOADED", {}, {"email"}},
    };
    UseRecordingWebView();
    PrivacyScene* scene = PrivacyScene::Instance();
    ASSERT_NE(scene, nullptr);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        // Every case starts from the same values, because settings written by one case would
        // otherwise still be there in the next.
        Settings::SetString("session-key", "kept");
        Settings::SetString("PlayerRole", "child");
        Settings::SetString("language", "en");
        Settings::SetString("level", "1");
        Settings::SetString("age", "");
        Settings::SetString("email", "");
        const engine::LogCapture log;
        scene->ParseJavascript(c.message);
        for (const auto& [key, value] : c.stored)
        {
            // The fallback "?" tells a key that was never written from one that holds an empty
            // value.
            EXPECT_EQ(Settings::GetString(key, "?"), value) << key;
            EXPECT_TRUE(log.Containing(value).empty()) << value;
        }
        for (const char* key : c.untouched)
            EXPECT_NE(Settings::GetString(key, ""), "stolen") << key;
        EXPECT_EQ(Settings::GetString("session-key", ""), "kept");
        EXPECT_EQ(Settings::GetString("PlayerRole", ""), "child");
        EXPECT_EQ(Settings::GetString("language", ""), "en");
        EXPECT_TRUE(log.Containing("stolen").empty());
    }
}

TEST_F(PrivacySceneTest, CloseWindowAsksThePageForItsDataAndGoesHome)
{
    UseRecordingWebView();
    PrivacyScene* scene = PrivacyScene::Instance();
    ASSERT_NE(scene, nullptr);
    scene->ShowWebView("privacy");
    ASSERT_NE(view, nullptr);
    // Plays the page: this calls the handler the scene gave to the view, as a real message would.
    view->onMessage("CloseWindow");
    ASSERT_FALSE(view->scripts.empty());
    // Only the last script counts, since the bridge and account scripts were sent before it. The
    // check above keeps back() off an empty list.
    EXPECT_EQ(view->scripts.back(), "getInfo();");
}

// Without a web view (the desktop) the scene closes and the page opens in the system browser,
// with no personal data in its address.
TEST_F(PrivacySceneTest, WithoutAWebViewThePageOpensInTheBrowser)
{
    StoreAccount();
    const engine::LogCapture log;
    PrivacyScene* scene = PrivacyScene::Instance();
    ASSERT_NE(scene, nullptr);
    // The handle turns false once the object is destroyed. It is taken before ShowWebView because
    // the scene pointer must not be used after the scene has closed.
    const engine::Handle<engine::Object> object = scene->GetObject();
    scene->ShowWebView("privacy");
    driver.Step(1.0 / 60.0);
    EXPECT_FALSE(object);
    // Asked through IsInstance because Instance would create a new scene and hide the fact that
    // the old one is gone.
    EXPECT_FALSE(PrivacyScene::IsInstance());
    ASSERT_EQ(SystemBrowser::Opened().size(), 1u);
    EXPECT_EQ(SystemBrowser::Opened()[0], std::string(ProductSite::baseUrl) + "/privacy?lang=en");
    EXPECT_TRUE(log.Mentions("Error webView.Init"));
}

TEST_F(PrivacySceneTest, AcceptWinsOverRejectInTheSameFrame)
{
    struct Case
    {
        bool accept;
        bool reject;
        bool answer;
    };
    // In the last case both buttons are clicked before a frame is stepped, so the scene has to
    // choose, and accepting wins.
    for (const Case& c : {Case{true, false, true}, Case{false, true, false}, Case{true, true, true}})
    {
        // The scene of the previous pass is destroyed by now, so each pass works on a new one.
        PrivacyScene* scene = PrivacyScene::Instance();
        ASSERT_NE(scene, nullptr);
        const engine::Handle<engine::Object> object = scene->GetObject();
        // A list instead of a single flag: comparing it with one element also proves that the
        // event fired exactly once, even with both buttons pressed.
        std::vector<bool> answers;
        scene->SubscribeToDoneEvent([&answers](bool accepted) { answers.push_back(accepted); });
        if (c.accept) scene->DoneButton()->Click();
        if (c.reject) scene->CancelButton()->Click();
        driver.Steps(2, 1.0 / 60.0);
        EXPECT_EQ(answers, (std::vector<bool>{c.answer}));
        EXPECT_FALSE(object);
    }
}

} // namespace
} // namespace pelluvia
