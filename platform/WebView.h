#pragma once

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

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
    // Empty: no embedded browser (a build without WPE WebKit, or one that could not start it).
    std::function<WebView*(engine::Object&)> factory;
    // Why there is no factory, for the log of the callers' fallbacks.
    std::string unavailableReason = "no web view on this platform";
};

// An embedded browser over the app's screen. The page posts text messages through its script
// bridge (window.webkit.messageHandlers.pelluvia.postMessage, or the bridge object that
// BridgeCall names), and the app runs script in the page (EvaluateJS). Operations that fail
// return the error's text; none means success. Margins are screen pixels from the window's
// edges; without margins the view covers the whole screen. Owned by its object; the handler ends
// with it. Main thread only: messages reach the handler from the component's Update.
//
// The page stays within the place the app loaded: a navigation to another scheme, host or port
// (or, for a file, outside the loaded file's folder) is refused and, for http(s) addresses,
// raised as externalLinkRequested, which the app opens in the system browser behind the
// parental gate. Its parts (pictures, scripts, styles, XHR, fetch, WebSockets) come only from
// that place too: any other request is refused and logged.
class WebView : public engine::Component
{
public:
    using MessageHandler = std::function<void(const std::string& message)>;

    // A web view on object, nullptr when this platform has none.
    static WebView* AddTo(engine::Object& object);
    static void SetFactory(std::function<WebView*(engine::Object&)> factory)
    {
        state.factory = std::move(factory);
    }
    static bool IsAvailable() { return static_cast<bool>(state.factory); }
    static void SetUnavailableReason(std::string reason) { state.unavailableReason = std::move(reason); }
    static const std::string& UnavailableReason() { return state.unavailableReason; }
    static void ResetForTests() { state = WebViewState(); }

    // An address outside the loaded place that the page tried to open, and the view it asked from.
    static inline engine::Signal<const std::string&, WebView&> externalLinkRequested;

    // "scheme://host[:port]" of an http(s) address, lower case; empty for anything else.
    static std::string OriginOf(std::string_view url);
    // True when url stays within the place of loaded: the same http(s) origin, or for a
    // "file://" page a file in the loaded file's folder (or below it), or "about:blank".
    static bool IsWithin(std::string_view loaded, std::string_view url);
    // Whether a page loaded from `loaded` may fetch url as one of its parts (a picture, script,
    // style, XHR, fetch or WebSocket): an address of the loaded http(s) origin, for one of the
    // app's own pages loaded from a file any file, or a "data:", "blob:" or "about:" address of
    // the page itself.
    static bool IsPagePart(std::string_view loaded, std::string_view url);
    // WebKit content rules (JSON) that block every load but those IsPagePart allows.
    static std::string PagePartRules(std::string_view loaded);
    // The script expression a page (or the app's bridge) uses to post msg to the app.
    static std::string BridgeCall(std::string_view msg);
    // The function a script calls first when it starts with a call ("setInfo" of
    // "setInfo({...});"), else empty: what the log may name of a script.
    static std::string ScriptName(std::string_view script);
    // The log line of a script that failed in the page: its name (ScriptName, may be empty) and
    // the error cut before the first piece it quotes ("(evaluating '...')", a quoted token), so
    // that the values the script carries, such as a grown-up's details, never reach the log.
    static std::string ScriptFailureLine(std::string_view name, std::string_view error);
    // url with an "http://" host that names this machine (its own name, or "localhost") replaced
    // by the loopback address the system's resolver gives it, IPv4 first, as the app's own
    // downloads reach it: the browser's resolver may not know the machine's name. Any other
    // address, or one whose name does not resolve, comes back as it is. Blocks on the resolver,
    // which answers such names from /etc/hosts.
    static std::string WithResolvedLocalHost(std::string_view url);

    virtual std::optional<std::string> Init(MessageHandler onMessage, bool transparent, bool zoom) = 0;
    virtual void SetMargins(int left, int top, int right, int bottom) = 0;
    virtual void SetVisible(bool visible) = 0;
    // Whether the page last loaded has drawn a frame of its own document yet (a frame of the
    // blank sheet before the document arrived does not count). Until then the view draws nothing,
    // and what lies under it shows.
    virtual bool HasDrawnPage() const = 0;
    virtual std::optional<std::string> LoadURL(std::string_view url) = 0;
    // Why the page last loaded could not be opened (its address did not resolve or answer, its
    // web process ended, its rules could not be made); none while it loads, once it has opened,
    // and for a view that cannot tell.
    virtual std::optional<std::string> LoadFailure() const { return std::nullopt; }
    // Runs script in the page once the page being loaded has finished loading (at once when it
    // has); errors of the script itself are logged, not returned.
    virtual std::optional<std::string> EvaluateJS(std::string_view script) = 0;

private:
    static inline WebViewState state;
};

} // namespace pelluvia
