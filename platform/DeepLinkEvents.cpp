/*
 * Keeps two independent lists of handlers, one for activated links and one for dynamic links, and
 * calls them directly from the function that raises the event. All state is static and shared by
 * the whole process.
 */
#include "platform/DeepLinkEvents.h"

#include <algorithm>

namespace pelluvia
{

std::string DeepLinkEvents::launchUrl;
std::vector<std::pair<int, DeepLinkEvents::LinkHandler>> DeepLinkEvents::linkHandlers;
std::vector<std::pair<int, DeepLinkEvents::DynamicLinkHandler>> DeepLinkEvents::dynamicHandlers;
int DeepLinkEvents::nextId = 1;

int DeepLinkEvents::SubscribeDeepLinkActivated(LinkHandler handler)
{
    // Both lists draw from the same counter, so an id belongs to one subscription only, and
    // passing it to the other list's unsubscribe removes nothing.
    linkHandlers.emplace_back(nextId, std::move(handler));
    return nextId++;
}

void DeepLinkEvents::UnsubscribeDeepLinkActivated(int id)
{
    std::erase_if(linkHandlers, [id](const auto& entry) { return entry.first == id; });
}

void DeepLinkEvents::ActivateDeepLink(std::string_view url)
{
    // A handler may unsubscribe while the event runs.
    const auto handlers = linkHandlers;
    for (const auto& [id, handler] : handlers)
        handler(std::string(url));
}

int DeepLinkEvents::SubscribeDynamicLinkReceived(DynamicLinkHandler handler)
{
    dynamicHandlers.emplace_back(nextId, std::move(handler));
    return nextId++;
}

void DeepLinkEvents::UnsubscribeDynamicLinkReceived(int id)
{
    std::erase_if(dynamicHandlers, [id](const auto& entry) { return entry.first == id; });
}

void DeepLinkEvents::ReceiveDynamicLink(std::string_view url, bool userEscaped)
{
    // The loop runs over a copy, because a handler that changes the list would otherwise
    // invalidate the iteration. Handlers added meanwhile wait for the next link.
    const auto handlers = dynamicHandlers;
    for (const auto& [id, handler] : handlers)
        handler(std::string(url), userEscaped);
}

void DeepLinkEvents::ResetForTests()
{
    // nextId keeps counting, so an id from before the reset cannot remove a later subscription.
    launchUrl.clear();
    linkHandlers.clear();
    dynamicHandlers.clear();
}

} // namespace pelluvia
