/*
 * Shows a web page above Accept and Reject buttons and exchanges account details with it. Instance
 * creates the scene and calls Build; ShowWebView then makes the web view and hands over to
 * LoadCachedPage, which works out the address and has LoadAccountPage load it and run the bridge
 * and account scripts. Messages from the page arrive in ParseJavascript, which stores key=value
 * pairs in Settings or goes home on CloseWindow. Update waits for a button, reports the answer and
 * destroys the scene, and OnDestroy clears the shared handle.
 */
#include "tasks/toolkit/PrivacyScene.h"

#include "app/PlatformAPIs.h"
#include "app/ProductSite.h"
#include "content/TaskWebViewBehaviour.h"
#include "platform/SystemBrowser.h"
#include "platform/WebView.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/JsonUtil.h"
#include "engine/net/Url.h"

#include <array>
#include <cmath>
#include <filesystem>

namespace pelluvia
{
namespace
{

// One list serves both directions: AccountInfoJson sends these settings to the page and
// SaveAccountInfo accepts no other keys. Adding a key here lets the page write that setting.
constexpr std::array<std::string_view, 4> pageOwnedKeys{"realname", "email", "age", "country"};

// Form encoding: '+' is a space, then the %XX escapes.
std::string FormDecode(std::string_view text)
{
    std::string spaced(text);
    // This has to come before the percent decoding, which can produce real plus signs: "a%2Bb+c"
    // becomes "a+b c", while the other order would give "a b c".
    for (char& c : spaced)
        if (c == '+') c = ' ';
    return engine::PercentDecode(spaced);
}

} // namespace

bool PrivacyScene::IsPageOwnedKey(std::string_view key)
{
    for (std::string_view owned : pageOwnedKeys)
        if (owned == key) return true;
    return false;
}

PrivacyScene* PrivacyScene::Instance()
{
    if (PrivacyScene* scene = state.instance.Get()) return scene;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("PrivacyScene", PelluviaController::objectsTrf.Get());
    PrivacyScene& scene = object.AddComponent<PrivacyScene>();
    // The handle is set before Build, so a call of Instance during the building would find this
    // scene and not create a second one.
    state.instance = scene;
    scene.Build();
    return &scene;
}

void PrivacyScene::Build()
{
    const float p = PelluviaController::padding;
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    engine::Object& scene = GetObject();
    scene.SetLocalPosition({0.0f, 0.0f, 1.5f * p - H / 2.0f});
    TaskUtils::CreateOverlay(&scene, {W + p, H}, {0.0f, 0.0f, 0.0f, 0.7f}, "WebViewObj", true, true);
    // The offsets 100 and 32 are half the button's size, so a centre placed there leaves the
    // padding free: with W 1000 and p 20, x is -380 and the left edge lies at -480, 20 units from
    // the screen's edge.
    cancelButtonScrt = ButtonS_UI::CreateButtonS(
        &scene, {p - W / 2.0f + 100.0f, p - H / 2.0f + 32.0f, -p / 10.0f}, ButtonTypes::NoIcon,
        {200.0f, 64.0f}, ButtonColors::Red, Localization::Translate("Reject"), 0.0f, 45);
    doneButtonScrt = ButtonS_UI::CreateButtonS(
        &scene, {W / 2.0f - p - 100.0f, p - H / 2.0f + 32.0f, -p / 10.0f}, ButtonTypes::NoIcon,
        {200.0f, 64.0f}, ButtonColors::Blue, Localization::Translate("Accept"), 0.0f, 45);
}

WebView* PrivacyScene::GetWebView() const
{
    const engine::Object* object = webViewObj.Get();
    return object ? object->GetComponent<WebView>() : nullptr;
}

void PrivacyScene::DestroyWebView()
{
    if (engine::Object* object = webViewObj.Get()) GetWorld().Destroy(*object);
    // With the handle empty, GetWebView returns null from here on and the next ShowWebView makes a
    // new view.
    webViewObj.Reset();
}

void PrivacyScene::ShowWebView(std::string_view htmlPage)
{
    engine::Log::Info("TaskBehaviour.ShowWebView()");
    if (!webViewObj)
    {
        engine::Object& object = GetWorld().CreateObject("WebView", &GetObject());
        webViewObj = object;
        WebView* view = WebView::AddTo(object);
        // A missing view and a failed Init both end as an error text, so one branch handles the
        // two.
        const std::optional<std::string> error =
            view ? view->Init([this](const std::string& message) { ParseJavascript(message); }, false, true)
                 : std::optional<std::string>("no web view on this platform");
        if (error)
        {
            engine::Log::Error("Error webView.Init: " + *error);
            DestroyWebView();
            // The method still goes on to LoadCachedPage, which finds no web view and opens the
            // page in the system browser. The scene object therefore has to last until this call
            // returns.
            GetWorld().Destroy(GetObject());
        }
        else
        {
            const int q = static_cast<int>(PelluviaController::padding);
            // The last margin is twenty times the others, 400 against 20 for a padding of 20,
            // which leaves a strip under the page for the buttons.
            view->SetMargins(q, q, q, 20 * q);
            view->SetVisible(true);
            object.SetActive(true);
        }
    }
    else
    {
        webViewObj->SetActive(true);
    }
    LoadCachedPage(htmlPage);
    const std::string platform = PlatformAPIs::PlatformName();
    if (platform != "android" && platform != "macos" && platform != "ios")
        engine::Log::Info("Default action for ShowWebView, Application.platform: " + platform);
}

std::string PrivacyScene::PageAddress(std::string_view htmlPage)
{
    std::string page(htmlPage);
    // "privacy" and "/privacy" lead to the same page, because the slash joins the page to the
    // storage directory or the site's base.
    if (page.empty() || page.front() != '/') page.insert(page.begin(), '/');
    const std::string language = engine::PercentEncode(Settings::GetString("language", ""));
    const std::string query = "?" + (language.empty() ? std::string() : "lang=" + language);
    const std::string localPath = Storage::Directory() + page;
    engine::Log::Info(localPath);
    std::error_code error;
    // The overload with an error code reports a path that cannot be examined as false instead of
    // throwing, and the web site's address is used then.
    if (std::filesystem::is_regular_file(localPath, error)) return "file://" + localPath + query;
    return Storage::WebSiteBase() + page + query;
}

std::string PrivacyScene::AccountInfoJson()
{
    engine::Json info = engine::Json::object();
    for (std::string_view key : pageOwnedKeys)
    {
        const std::string value = Settings::GetString(key, "");
        if (!value.empty()) info[std::string(key)] = value;
    }
    return engine::JsonUtil::Dump(info);
}

// The JSON text becomes the argument of the function call, where quotes inside a value stay
// escaped. With nothing stored it is an empty object, and no field is touched.
std::string PrivacyScene::AccountInfoScript()
{
    // A page without setInfo would show empty fields, and what it saves back would blank the
    // stored details: its fields of the same names get them instead. A field the grown-up has
    // typed into before the page finished loading keeps what they typed.
    return "(function (info) {"
           " if (typeof window.setInfo === 'function') { window.setInfo(info); return; }"
           " Object.keys(info).forEach(function (key) {"
           " var field = document.getElementById(key) || document.querySelector('[name=\"' + key + '\"]');"
           " if (field && 'value' in field && !field.value) { field.value = info[key]; }"
           " });"
           " })(" +
           AccountInfoJson() + ");";
}

void PrivacyScene::LoadCachedPage(std::string_view htmlPage)
{
    const std::string address = PageAddress(htmlPage);
    WebView* view = GetWebView();
    if (!view)
    {
        engine::Log::Info("WebView object is null!");
        SystemBrowser::Open(address);
        return;
    }
    // After a failed load the view goes, but the overlay and its buttons stay, so the question can
    // still be answered.
    if (!LoadAccountPage(*view, address)) DestroyWebView();
}

bool PrivacyScene::LoadAccountPage(WebView& view, const std::string& address)
{
    engine::Log::Info("Loading this URL into webview: " + address);
    if (const auto error = view.LoadURL(address))
    {
        engine::Log::Error("Error webView.LoadURL(" + address + ")" + *error);
        return false;
    }
    // The page talks to the app through the same bridge as a task's page
    // (window.PelluviaBridge.call), once it has loaded.
    if (const auto error = view.EvaluateJS(TaskWebViewBehaviour::BridgeScript()))
        engine::Log::Error("Error webView.EvaluateJS: " + *error);
    // The account details go by script, so they never appear in an address or a log.
    if (const auto error = view.EvaluateJS(AccountInfoScript()))
        engine::Log::Error("Error webView.EvaluateJS: " + *error);
    // Script errors are logged without changing the result: true means that the address was
    // loaded, not that the page received the details.
    return true;
}

bool PrivacyScene::HandleAccountMessage(const std::string& message)
{
    if (message.empty())
    {
        engine::Log::Info("Empty response in ParseJavascript()");
        return false;
    }
    // The bridge says so once the page has loaded: no account data.
    if (message == "LOADED") return false;
    if (message == "CloseWindow")
    {
        engine::Log::Info("CallFromJS[CloseWindow]");
        return true;
    }
    // Only the kind of message is logged, since its text holds personal details.
    engine::Log::Info("CallFromJS[account data]");
    SaveAccountInfo(message);
    return false;
}

void PrivacyScene::ParseJavascript(const std::string& message)
{
    if (HandleAccountMessage(message))
    {
        // The page is asked for its data before the app goes home. A reply comes in as a new
        // message and is stored by SaveAccountInfo.
        if (WebView* view = GetWebView())
            if (const auto error = view->EvaluateJS("getInfo();"))
            {
                engine::Log::Error("Error webView.EvaluateJS: " + *error);
                DestroyWebView();
            }
        PelluviaController::LoadHome(false);
    }
}

void PrivacyScene::SaveAccountInfo(std::string_view message)
{
    std::size_t start = 0;
    while (start <= message.size())
    {
        // Without a further "&" the piece runs to the end of the message, and start then passes
        // the size and ends the loop. In "age=7&email=a" the pieces end at 5 and 13, and start
        // becomes 6 and then 14.
        const std::size_t end = std::min(message.find('&', start), message.size());
        const std::string_view piece = message.substr(start, end - start);
        start = end + 1;
        // The first "=" splits the piece, so "email=a=b" stores "a=b". The key is compared without
        // decoding.
        const std::size_t equals = piece.find('=');
        // A piece without a value means nothing.
        if (equals == std::string_view::npos) continue;
        const std::string key(piece.substr(0, equals));
        if (!IsPageOwnedKey(key))
        {
            // The key comes from the page, so it is encoded to keep line breaks and other control
            // characters out of the log.
            engine::Log::Warning("Ignored account key from the page: " + engine::PercentEncode(key));
            continue;
        }
        const std::string value = FormDecode(piece.substr(equals + 1));
        engine::Log::Info("Saving Account Info: " + key);
        Settings::SetString(key, value);
        if (key == "email") Settings::SetString("email-results-to", value);
    }
}

void PrivacyScene::Update()
{
    ButtonS_UI* accept = doneButtonScrt.Get();
    ButtonS_UI* reject = cancelButtonScrt.Get();
    bool answer = false;
    // Accept is asked first and wins if both buttons were released in the same frame.
    if (accept && accept->IsUpCheckOnce())
        answer = true;
    else if (!(reject && reject->IsUpCheckOnce()))
        return;
    // The callback runs while the scene still exists; destruction is requested after it.
    if (OnDoneEvent) OnDoneEvent(answer);
    GetWorld().Destroy(GetObject());
}

void PrivacyScene::OnDestroy()
{
    // The handle is cleared only by the scene it refers to, so the end of another scene leaves it
    // alone.
    if (state.instance.Get() == this) state.instance.Reset();
}

} // namespace pelluvia
