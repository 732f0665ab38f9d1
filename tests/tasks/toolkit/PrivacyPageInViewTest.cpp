// The privacy pages of both sample catalogues in the real web view: the grown-up's stored details
// show in the page's fields, and what its button saves keeps them. Skipped where WPE WebKit
// cannot start or no display exists.
#include "tasks/toolkit/PrivacyScene.h"

#include "platform/WebView.h"
#include "platform/WpeWebView.h"
#include "settings/Settings.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PageDrawnScript.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"
#include "engine/net/Url.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

class PrivacyPageInViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // WebKit starts once per process in the data folder of its time, which outlives the test's
        // own folder.
        std::string why;
        if (!WpeWebView::Available(why)) GTEST_SKIP() << "WPE WebKit cannot start here: " << why;
        if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
        WpeWebView::Install();
        engine::FileSystem::SetDataFolder(folder.Path());
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
    }

    void TearDown() override
    {
        WebView::ResetForTests();
        ::test::ResetAppState();
        engine::FileSystem::SetDataFolder({});
    }

    // Steps frames (real time passes for WebKit) until done, at most 20 s.
    bool StepUntil(const std::function<bool()>& done)
    {
        return shot.Driver().StepUntil(done, 1.0 / 60.0, std::chrono::milliseconds(4),
                                       std::chrono::seconds(20));
    }

    bool Received(const std::string& message) const
    {
        return std::find(messages.begin(), messages.end(), message) != messages.end();
    }

    // The message the test's own probe posted, starting with "shown "; empty before it came.
    std::string Shown() const
    {
        for (const std::string& message : messages)
            if (message.starts_with("shown ")) return message;
        return {};
    }

    const engine::ScopedTempFolder folder{"pelluvia-privacy-page"};
    ::test::PixelShot shot;
    std::vector<std::string> messages;
};

TEST_F(PrivacyPageInViewTest, TheStoredDetailsShowInThePageAndSavingKeepsThem)
{
    struct Case
    {
        const char* name;
        std::filesystem::path page;
        // The page's button: "close" also closes the page, "save" only saves.
        const char* button;
    };
    const std::filesystem::path source = ::test::SourceDir();
    const Case cases[] = {
        {"first catalogue", source / "content-build/server/webclient/privacy/index.html", "close"},
        {"second catalogue", source / "sample-content/second-catalogue/server/webclient/privacy.html",
         "save"},
    };
    engine::Handle<engine::Object> previous;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        messages.clear();
        Settings::SetString("language", "en");
        Settings::SetString("realname", "Anna Lee");
        Settings::SetString("email", "anna@example.org");
        Settings::SetString("email-results-to", "anna@example.org");
        Settings::SetString("age", "7");
        Settings::SetString("country", "NZ");
        if (engine::Object* object = previous.Get()) shot.World().DestroyImmediate(*object);
        engine::Object& object = shot.World().CreateObject("WebView");
        previous = object;
        WebView* view = WebView::AddTo(object);
        ASSERT_NE(view, nullptr);
        // As the privacy scene handles the page's messages; the test's probe answers are its own.
        ASSERT_EQ(view->Init(
                      [this](const std::string& message)
                      {
                          messages.push_back(message);
                          if (!message.starts_with("shown ")) PrivacyScene::HandleAccountMessage(message);
                      },
                      false, true),
                  std::nullopt);
        const engine::LogCapture log;
        ASSERT_TRUE(PrivacyScene::LoadAccountPage(*view, engine::FileUrlFromPath(c.page) + "?lang=en"));
        view->EvaluateJS(::test::PageDrawnScript(
            "'shown ' + ['realname', 'email'].map(function (k) { return document.getElementById(k).value; })"
            ".join('|')"));
        ASSERT_TRUE(StepUntil([&] { return !Shown().empty(); }));
        EXPECT_EQ(Shown(), "shown Anna Lee|anna@example.org");

        // The grown-up changes the name and presses the page's button.
        view->EvaluateJS(std::string("(function () { var n = document.getElementById('realname');"
                                     " n.value = 'Anna May'; n.dispatchEvent(new Event('change'));"
                                     " document.getElementById('") +
                         c.button + "').click(); })();");
        ASSERT_TRUE(StepUntil([&] { return Settings::GetString("realname", "") == "Anna May"; }));
        if (std::string_view(c.button) == "close")
        {
            EXPECT_TRUE(StepUntil([&] { return Received("CloseWindow"); }));
        }
        EXPECT_EQ(Settings::GetString("email", ""), "anna@example.org");
        EXPECT_EQ(Settings::GetString("email-results-to", ""), "anna@example.org");
        EXPECT_EQ(Settings::GetString("age", ""), "7");
        EXPECT_EQ(Settings::GetString("country", ""), "NZ");
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Script in the page failed"), 0);
        EXPECT_TRUE(log.Containing("anna@example.org").empty());
    }
}

} // namespace
} // namespace pelluvia
