#include "tests/shell/ShellFixture.h"

#include "app/PelluviaController.h"
#include "engagement/Captcha.h"
#include "platform/WebView.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// A page that does nothing but ask for addresses outside the app.
class AskingPage final : public WebView
{
public:
    std::optional<std::string> Init(MessageHandler, bool, bool) override { return std::nullopt; }
    void SetMargins(int, int, int, int) override {}
    void SetVisible(bool) override {}
    bool HasDrawnPage() const override { return true; }
    std::optional<std::string> LoadURL(std::string_view) override { return std::nullopt; }
    std::optional<std::string> EvaluateJS(std::string_view) override { return std::nullopt; }

    void Ask(const std::string& url) { externalLinkRequested.Raise(url, *this); }
};

using ExternalLinkGateTest = ShellTest;

std::size_t OpenGates()
{
    engine::Object* root = PelluviaController::objectsTrf.Get();
    return root ? root->GetComponentsInChildren<Captcha>().size() : 0;
}

TEST_F(ExternalLinkGateTest, APageOpensOneGateAtATimeAndTheGateGoesWithThePage)
{
    StartOfflineAtHome();
    ASSERT_EQ(OpenGates(), 0u);
    engine::Object& pageObject = driver.world.CreateObject("Page");
    AskingPage& page = pageObject.AddComponent<AskingPage>();
    for (int attempt = 0; attempt < 4; ++attempt)
    {
        page.Ask("http://203.0.113.7/away" + std::to_string(attempt));
        driver.Steps(3);
    }
    EXPECT_EQ(OpenGates(), 1u) << "the page's further attempts open no gate of their own";

    // The page is left unanswered: its gate goes with it and does not cover the next task.
    driver.world.Destroy(pageObject);
    driver.Steps(60);
    EXPECT_EQ(OpenGates(), 0u);

    // A new page may ask again.
    AskingPage& next = driver.world.CreateObject("Next page").AddComponent<AskingPage>();
    next.Ask("http://203.0.113.7/again");
    driver.Steps(3);
    EXPECT_EQ(OpenGates(), 1u);
}

} // namespace
} // namespace pelluvia::test
