// What the web view's platform-independent part decides about the addresses it loads.
#include "platform/WebView.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <array>
#include <string>

namespace pelluvia::test
{
namespace
{

std::string MachineName()
{
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return name.data();
}

// The development server is named by this machine's name, which the app's own downloads resolve
// through the system's resolver: the page is loaded from the address that gives, so the browser
// need not know the name. The rest of the address stays as it was.
TEST(WebViewTest, APageOfThisMachineIsLoadedFromTheAddressTheAppResolves)
{
    const std::string machine = MachineName();
    ASSERT_FALSE(machine.empty());
    const std::string resolved =
        WebView::WithResolvedLocalHost("http://" + machine + ":3000/webclient/#/en/level1");
    if (resolved.find(machine) != std::string::npos)
        GTEST_SKIP() << machine << " does not resolve to a loopback address here";
    EXPECT_TRUE(resolved.starts_with("http://127.") || resolved.starts_with("http://[::1]")) << resolved;
    EXPECT_TRUE(resolved.ends_with(":3000/webclient/#/en/level1")) << resolved;
    EXPECT_EQ(WebView::WithResolvedLocalHost("http://localhost/privacy?lang=en"),
              "http://127.0.0.1/privacy?lang=en");
}

TEST(WebViewTest, OtherAddressesAreLoadedAsTheyAre)
{
    const std::string machine = MachineName();
    for (const std::string& url :
         {"https://" + machine + ":3000/webclient/", // the certificate names the host
          std::string("http://127.0.1.1:3000/webclient/#/en"), std::string("http://[::1]:3000/"),
          std::string("http://web.pelluvia.org/#/en"),
          std::string("file:///usr/share/pelluvia/WebClient/index.html#/en"), "http://child@" + machine + "/",
          std::string("about:blank")})
        EXPECT_EQ(WebView::WithResolvedLocalHost(url), url);
}

// A failed script is logged by the function it calls, with none of the values it carries: WebKit's
// message quotes the failing part of the script, which may hold a grown-up's details.
TEST(WebViewTest, AFailedScriptIsLoggedByItsNameAndNotByWhatItCarries)
{
    struct Case
    {
        std::string_view script;
        std::string_view error;
        std::string_view line;
    };
    const Case cases[] = {
        {R"(setInfo({"email":"anna@example.org"});)", "TypeError: undefined is not a function",
         "Script in the page failed (setInfo): TypeError: undefined is not a function"},
        {"  window.PelluviaBridge.call ('x');",
         "TypeError: setInfo is not a function. (In 'setInfo({\"a\":1})')",
         "Script in the page failed (window.PelluviaBridge.call): TypeError: setInfo is not a function"},
        {"(function () { n.value = 'Anna'; })();",
         "page.html:1:32: TypeError: null is not an object (evaluating 'n.value = 'Anna'')",
         "Script in the page failed: page.html:1:32: TypeError: null is not an object"},
        {"if (!window.PelluviaBridge) { install(); }", "ReferenceError: Can't find variable: install",
         "Script in the page failed: ReferenceError: Can't find variable: install"},
        {"getInfo();", "SyntaxError: Unexpected string literal \"anna@example.org\". Expected ')'",
         "Script in the page failed (getInfo): SyntaxError: Unexpected string literal"},
        {"void 0;", "SyntaxError: Unexpected token 'Anna'",
         "Script in the page failed: SyntaxError: Unexpected token"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.script);
        EXPECT_EQ(WebView::ScriptFailureLine(WebView::ScriptName(c.script), c.error), c.line);
    }
}

} // namespace
} // namespace pelluvia::test
