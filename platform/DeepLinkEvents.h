#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// The desktop stand-in of the engine's deep-link facilities and of the dynamic-links service:
// the link the app was launched with (from the command line, "--link URL"), the event of a
// link activated while the app runs, and the event of a received dynamic link. Developer tools
// and tests raise the events. Subscribers run at once, on the main thread.
class DeepLinkEvents final
{
public:
    DeepLinkEvents() = delete;

    using LinkHandler = std::function<void(const std::string& url)>;
    using DynamicLinkHandler = std::function<void(const std::string& url, bool userEscaped)>;

    // The absolute URL the app was opened with; "" when none.
    static std::string launchUrl;

    static int SubscribeDeepLinkActivated(LinkHandler handler);
    static void UnsubscribeDeepLinkActivated(int id);
    static void ActivateDeepLink(std::string_view url);

    static int SubscribeDynamicLinkReceived(DynamicLinkHandler handler);
    static void UnsubscribeDynamicLinkReceived(int id);
    static void ReceiveDynamicLink(std::string_view url, bool userEscaped);

    static void ResetForTests();

private:
    static std::vector<std::pair<int, LinkHandler>> linkHandlers;
    static std::vector<std::pair<int, DynamicLinkHandler>> dynamicHandlers;
    static int nextId;
};

} // namespace pelluvia
