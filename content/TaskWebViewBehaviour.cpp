#include "content/TaskWebViewBehaviour.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/PlatformAPIs.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "settings/Localization.h"
#include "storage/Storage.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/net/Url.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>

namespace pelluvia
{

engine::Signal<std::string_view> TaskWebViewBehaviour::webViewDisabled;

TaskWebViewBehaviour::WebViewFactory& TaskWebViewBehaviour::Factory()
{
    static WebViewFactory factory;
    return factory;
}

void TaskWebViewBehaviour::SetWebViewFactory(WebViewFactory factory)
{
    Factory() = std::move(factory);
}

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

std::string TaskWebViewBehaviour::BridgeScript(std::string_view scheme)
{
    return "if (!window.PelluviaBridge) {"
           " window.addEventListener('load', function () {"
           " if (typeof insideWebView === 'function') { insideWebView(true); }"
           " window.PelluviaBridge = { call: function (msg) {"
           " var frame = document.createElement('IFRAME');"
           " frame.setAttribute('src', '" +
           std::string(scheme) +
           "' + msg);"
           " document.documentElement.appendChild(frame);"
           " frame.parentNode.removeChild(frame); } };"
           " window.PelluviaBridge.call('LOADED');"
           " });"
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
    if (!webViewObj && Factory())
    {
        engine::Object& host = GetWorld().CreateObject("WebView");
        webViewObj = &host;
        webView = Factory()(host);
        if (webView)
        {
            webView->Init(
                [handle = engine::Handle<TaskWebViewBehaviour>(this)](const std::string& message)
                {
                    if (TaskWebViewBehaviour* self = handle.Get()) self->OnPageMessage(message);
                });
            webView->SetVisibility(true);
        }
        host.SetActive(false);
    }
    if (!webView || !link)
    {
        Dbg::Log("Default action for ShowWebView, Application.platform: " + PlatformAPIs::PlatformName());
        // Nothing could be shown; the error screen ends the lesson player's wait.
        if (!taskObj) ShowErrorScreen();
        return;
    }
    webViewObj.Get()->SetActive(true);
    Dbg::Log("Loading this URL into webview: " + *link);
    webView->LoadURL(*link);
    webView->EvaluateJS(BridgeScript(webView->MessageScheme()));
}

void TaskWebViewBehaviour::OnPageMessage(const std::string& message)
{
    Dbg::Log("CallFromJS[" + message + "]");
    if (message == "LOADED") AppRoot::HideLoadingIndicator();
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
