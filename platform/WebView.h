#pragma once

#include "engine/core/Component.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class WebView;

// The class-wide state of WebView: how a web view is added to an object on this platform.
struct WebViewState
{
    // Adds a web view component to the object, or returns nullptr when the platform has none.
    // Empty: the desktop build, which has no embedded browser.
    std::function<WebView*(engine::Object&)> factory;
};

// An embedded browser over the app's screen. The page posts text messages through its script
// bridge (the message handler), and the app runs script in the page (EvaluateJS). Operations
// that fail return the error's text; none means success. Margins are screen pixels. Owned by
// its object; the handler ends with it. Main thread only.
class WebView : public engine::Component
{
public:
    using MessageHandler = std::function<void(const std::string& message)>;

    // A web view on object, nullptr when this platform has none (the desktop).
    static WebView* AddTo(engine::Object& object);
    static void SetFactory(std::function<WebView*(engine::Object&)> factory)
    {
        state.factory = std::move(factory);
    }
    static void ResetForTests() { state = WebViewState(); }

    virtual std::optional<std::string> Init(MessageHandler onMessage, bool transparent, bool zoom) = 0;
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisible(bool visible) = 0;
    virtual std::optional<std::string> LoadURL(std::string_view url) = 0;
    virtual std::optional<std::string> EvaluateJS(std::string_view script) = 0;

private:
    static inline WebViewState state;
};

} // namespace pelluvia
