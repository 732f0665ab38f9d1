#pragma once

#include "content/TaskBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class Lesson;
class Task;
class WebView;

// The behaviour of the task types shown as a page of the app's web client ("animation",
// "audio", "colorize_phrase", "draw_image"). When the engine starts it, it opens the page of
// the current lesson and task in the web view, on an object "WebView" of its own.
//
// The page comes only from the configured web-client host (or a copy packed with the app);
// a file in the data folder, which downloads can write, is never loaded. Without a web view
// on this platform, or without a page to load, the task shows the error screen. The page
// stands above the navigation bar. While it loads the view is hidden and the loading indicator
// shows; after the page's "LOADED" message (the bridge sends it on the page's load event) the
// view shows, and once the page has drawn its first frame the loading indicator hides, which
// ends the lesson player's wait. A page ends its task by calling
// PelluviaBridge.call("done") after that; until then the child goes on by the bar's forward
// button. A page that cannot be opened (the view reports a failure, or it has not shown within
// pageOpenLimit seconds of the world's unscaled time) hides the view, ends the wait the same way
// and raises pageNotOpened, so the child sees why and can go on; TryAgain loads it once more.
// Leaving the task destroys the web view and sends no "taskEnd".
class TaskWebViewBehaviour : public TaskBehaviour
{
public:
    void Start() override;
    void CleanUp(bool isReplaying) override;

    void ShowWebView();
    // Hides the loading indicator once the loaded page has drawn.
    void Update() override;
    // Tells that web pages are switched off (webViewDisabled, then the loading indicator hides).
    void ShowWebViewDisabled();
    // Raised with the translated notice; the layer with the message boxes shows it.
    static engine::Signal<std::string_view> webViewDisabled;
    // Raised when the page says the child finished it ("done").
    static inline engine::Signal<TaskWebViewBehaviour&> pageFinished;
    // Raised once for a load that could not be opened, after the view has hidden; the screens'
    // layer shows the child a notice with TryAgain on the behaviour's object.
    static inline engine::Signal<TaskWebViewBehaviour&> pageNotOpened;
    // Raised once the object "WebView" is made with its view, before the page first shows; the
    // screens' layer adds what stands with every page to it (owned by that object).
    static inline engine::Signal<engine::Object&> hostMade;
    // Seconds a load may take before it counts as not opened.
    static constexpr float pageOpenLimit = 20.0f;

    // Loads the page again after it could not be opened; nothing otherwise.
    void TryAgain();

    // "#/" + language + "/level" + level + "/lessons/" + number + "/tasks/" + id; nullopt for a
    // language code that is not plain letters and dashes.
    static std::optional<std::string> PageFragment(const Lesson& lesson, const Task& task);
    // The web client's base address followed by "/" and the fragment: the configured host,
    // else the packed copy of the web client; nullopt when there is neither.
    static std::optional<std::string> PageLink(std::string_view fragment);
    // Installs the page-to-app bridge (window.PelluviaBridge.call) once the page has loaded.
    static std::string BridgeScript();
    // Resource path of the web client packed with the app.
    static constexpr std::string_view packedWebClientPath = "WebClient/index.html";
    // The view's bottom margin in screen pixels that keeps the page above the navigation bar,
    // for a screen screenPixelHeight pixels high.
    static int BottomMarginPixels(int screenPixelHeight);

    // The page's messages (public for the lesson player's tests and the automatic test).
    void OnPageMessage(const std::string& message);
    bool IsPageLoaded() const { return pageLoaded; }
    // Loaded and drawn: the child sees the page, and the loading indicator has hidden.
    bool IsPageShown() const { return pageShown; }
    bool IsPageFinished() const { return pageFinished_; }
    // The last load could not be opened and has not been tried again.
    bool IsPageNotOpened() const { return pageNotOpened_; }

    engine::Handle<engine::Object> webViewObj;
    WebView* webView = nullptr;

private:
    void PageNotOpened(const std::string& why);

    bool pageLoaded = false;
    bool pageNotOpened_ = false;
    // Unscaled seconds since the page's load was asked for.
    float loadingFor = 0.0f;
    bool pageShown = false;
    bool pageFinished_ = false;
};

} // namespace pelluvia
