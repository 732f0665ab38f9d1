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

} // namespace
} // namespace pelluvia::test
