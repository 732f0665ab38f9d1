#include "content/TaskWebViewBehaviour.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/Depths.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "platform/WebView.h"
#include "settings/Localization.h"
#include "storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace pelluvia
{

engine::Signal<std::string_view> TaskWebViewBehaviour::webViewDisabled;

void TaskWebViewBehaviour::Start()
{
    Dbg::LogDebug("TaskWebViewBehaviour.Start()");
    ShowWebView();
}

std::optional<std::string> TaskWebViewBehaviour::PageFragment(const Lesson& lesson, const Task& task)
{
    const bool plainCode =
        !lesson.language.empty() &&
        std::all_of(lesson.language.begin(), lesson.language.end(),
                    [](char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '-'; });
    if (!plainCode) return std::nullopt;
    return "#/" + lesson.language + "/level" + std::to_string(lesson.level) + "/lessons/" +
           std::to_string(lesson.number) + "/tasks/" + std::to_string(task.taskId);
}

std::optional<std::string> TaskWebViewBehaviour::PageLink(std::string_view fragment)
{
    const std::string host = Storage::WebclientHost();
    // The store always puts a scheme in front; without a host name after it none is set.
    const std::size_t scheme = host.find("://");
    const bool configured = scheme == std::string::npos ? !host.empty() : host.size() > scheme + 3;
    if (configured) return host + "/" + std::string(fragment);
    const engine::World* world = engine::World::Current();
    const auto* resources = world ? world->GetSystem<engine::Resources>() : nullptr;
    if (!resources) return std::nullopt;
    const std::optional<engine::Resources::Path> packed = resources->Locate(packedWebClientPath, {});
    if (!packed) return std::nullopt;
    return engine::FileUrlFromPath(*packed) + std::string(fragment);
}

std::string TaskWebViewBehaviour::BridgeScript()
{
    // The web view runs it once the page has loaded, so it installs at once when the load event
    // has passed and waits for it otherwise.
    return "if (!window.PelluviaBridge) {"
           " var install = function () {"
           " if (window.PelluviaBridge) { return; }"
           " if (typeof insideWebView === 'function') { insideWebView(true); }"
           " window.PelluviaBridge = { call: function (msg) { " +
           WebView::BridgeCall("msg") +
           "; } };"
           " window.PelluviaBridge.call('LOADED');"
           " };"
           " if (document.readyState === 'complete') { install(); }"
           " else { window.addEventListener('load', install); }"
           " }";
}

void TaskWebViewBehaviour::ShowWebView()
{
    Dbg::Log("TaskBehaviour.ShowWebView()");
    const std::shared_ptr<Lesson> lesson = Lesson::GetCurrent();
    Task* task = Task::CurrentTask();
    if (!lesson || !task) return;
    const std::optional<std::string> fragment = PageFragment(*lesson, *task);
    const std::optional<std::string> link = fragment ? PageLink(*fragment) : std::nullopt;
    if (!webViewObj && WebView::IsAvailable())
    {
        engine::Object& host = GetWorld().CreateObject("WebView");
        // Over the lesson's background, under its bar and the dialogs over it.
        host.SetLocalPosition({0.0f, 0.0f, Depths::naviBarPosZ + PelluviaController::padding});
        webViewObj = &host;
        webView = WebView::AddTo(host);
        const std::optional<std::string> error =
            webView ? webView->Init(
                          [handle = engine::Handle<TaskWebViewBehaviour>(this)](const std::string& message)
                          {
                              if (TaskWebViewBehaviour* self = handle.Get()) self->OnPageMessage(message);
                          },
                          false, true)
                    : std::optional<std::string>("the web view could not be added");
        if (error)
        {
            engine::Log::Error("Error webView.Init: " + *error);
            GetWorld().Destroy(host);
            webViewObj = nullptr;
            webView = nullptr;
        }
        else
        {
            webView->SetMargins(0, 0, 0, BottomMarginPixels(GetWorld().GetScreen().height));
            hostMade.Raise(host);
            host.SetActive(false);
        }
    }
    if (!webView || !link)
    {
        Dbg::Log("Default action for ShowWebView, Application.platform: " + PlatformAPIs::PlatformName());
        if (!webView) Dbg::Log("No web view: " + WebView::UnavailableReason());
        if (!link) Dbg::Log("No web client page for this task");
        // Nothing could be shown; the error screen ends the lesson player's wait.
        if (!taskObj) ShowErrorScreen();
        return;
    }
    webViewObj.Get()->SetActive(true);
    // A page that is still loading is a blank white sheet: the loading indicator shows instead.
    pageLoaded = false;
    pageShown = false;
    pageNotOpened_ = false;
    loadingFor = 0.0f;
    webView->SetVisible(false);
    PelluviaController::ShowLoadingIndicator(false);
    Dbg::Log("Loading this URL into webview: " + *link);
    if (const std::optional<std::string> error = webView->LoadURL(*link))
        PageNotOpened("Error webView.LoadURL(" + *link + ")" + *error);
    else
        webView->EvaluateJS(BridgeScript());
}

void TaskWebViewBehaviour::TryAgain()
{
    if (!pageNotOpened_) return;
    Dbg::Log("The page is loaded again");
    ShowWebView();
}

void TaskWebViewBehaviour::PageNotOpened(const std::string& why)
{
    engine::Log::Error("The page could not be opened: " + why);
    pageNotOpened_ = true;
    pageLoaded = false;
    if (webView) webView->SetVisible(false);
    if (engine::Object* host = webViewObj.Get()) host->SetActive(false);
    // The lesson player's wait ends: the bar leads on, and the notice says why.
    AppRoot::HideLoadingIndicator();
    pageNotOpened.Raise(*this);
}

void TaskWebViewBehaviour::OnPageMessage(const std::string& message)
{
    // The page's text is logged escaped: it is data, and may hold anything.
    Dbg::Log("CallFromJS[" + engine::PercentEncode(message) + "]");
    // A page that could not be opened may still answer from the browser's own error page.
    if (pageNotOpened_) return;
    if (message == "LOADED")
    {
        pageLoaded = true;
        if (webView) webView->SetVisible(true);
        // The load event may come before the page's first frame, while the view still holds
        // its blank sheet.
        Update();
    }
    else if (message == "done" && pageLoaded && !pageFinished_)
    {
        pageFinished_ = true;
        pageFinished.Raise(*this);
    }
}

void TaskWebViewBehaviour::Update()
{
    if (!webView || pageNotOpened_) return;
    if (const std::optional<std::string> failure = webView->LoadFailure())
    {
        PageNotOpened(*failure);
        return;
    }
    if (pageShown) return;
    loadingFor += GetWorld().GetTime().unscaledDeltaTime;
    if (loadingFor > pageOpenLimit)
    {
        PageNotOpened("it has not shown for " + std::to_string(static_cast<int>(pageOpenLimit)) + " s");
        return;
    }
    if (!pageLoaded || !webView->HasDrawnPage()) return;
    pageShown = true;
    AppRoot::HideLoadingIndicator();
}

int TaskWebViewBehaviour::BottomMarginPixels(int screenPixelHeight)
{
    const float unitsHigh = PelluviaController::ScreenHeightUnSafe;
    if (unitsHigh <= 0.0f || screenPixelHeight <= 0) return 0;
    // From the screen's lower edge (below the safe area) to the bar's top edge.
    const float units = PelluviaController::NaviBarTopYPos() + unitsHigh / 2.0f;
    return std::clamp(static_cast<int>(std::ceil(units * static_cast<float>(screenPixelHeight) / unitsHigh)),
                      0, screenPixelHeight);
}

void TaskWebViewBehaviour::ShowWebViewDisabled()
{
    webViewDisabled.Raise(Localization::Translate("WebView disabled"));
    AppRoot::HideLoadingIndicator();
}

void TaskWebViewBehaviour::CleanUp(bool)
{
    if (engine::Object* host = webViewObj.Get()) GetWorld().Destroy(*host);
    webViewObj = nullptr;
    webView = nullptr;
    if (engine::Object* screen = taskObj.Get()) GetWorld().Destroy(*screen);
}

} // namespace pelluvia
