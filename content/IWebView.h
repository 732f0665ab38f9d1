#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace pelluvia
{

// An in-app web view, a platform service (a component on its host object). The desktop
// build has none; a platform that has one sets TaskWebViewBehaviour's factory.
class IWebView
{
public:
    // Receives every message the page sends through the app-message scheme (the text after
    // the scheme).
    using MessageCallback = std::function<void(const std::string& message)>;

    virtual ~IWebView() = default;

    virtual void Init(MessageCallback onMessage) = 0;
    virtual void LoadURL(std::string_view url) = 0;
    virtual void EvaluateJS(std::string_view script) = 0;
    virtual void SetVisibility(bool visible) = 0;
    // The URL scheme the view intercepts as page-to-app messages ("pelluvia-app:").
    virtual std::string MessageScheme() const = 0;
};

} // namespace pelluvia
