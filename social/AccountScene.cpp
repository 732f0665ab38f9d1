#include "social/AccountScene.h"

#include "app/AppConstants.h"
#include "audio/AudioSoundControl.h"
#include "platform/WebView.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/WhiteFrame.h"
#include "tasks/toolkit/PrivacyScene.h"
#include "ui/widgets/InputS.h"
#include "ui/dialogs/MessageBox.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"

namespace pelluvia
{

void AccountScene::Start()
{
    const float p = PelluviaController::padding;
    if (engine::Object* frame = GetObject().FindDeep("WhiteFrame"))
        if (WhiteFrame* white = frame->GetComponent<WhiteFrame>())
            white->SetDimensions(
                {PelluviaController::ScreenWidth - 2.0f * p, PelluviaController::ScreenHeight - 2.0f * p}, p);
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get()) sound->StopAudio();
    if (auto* resources = GetWorld().GetSystem<engine::Resources>()) resources->UnloadUnusedAssets();
    engine::Log::Info("TaskWebViewBehaviour.Start() called.");
    ShowWebView();
}

void AccountScene::ShowWebView()
{
    engine::Log::Info("TaskBehaviour.ShowWebView()");
    DoShowWebView();
}

int AccountScene::Margin() const
{
    return 2 * static_cast<int>(PelluviaController::padding);
}

WebView* AccountScene::GetWebView() const
{
    const engine::Object* object = webViewObj.Get();
    return object ? object->GetComponent<WebView>() : nullptr;
}

void AccountScene::DoShowWebView()
{
    if (!webViewObj)
    {
        engine::Object& object = GetWorld().CreateObject("WebView", &GetObject());
        webViewObj = object;
        WebView* view = WebView::AddTo(object);
        const std::optional<std::string> error =
            view ? view->Init([this](const std::string& message) { ParseJavascript(message); }, false, true)
                 : std::optional<std::string>(WebView::UnavailableReason());
        if (error)
        {
            engine::Log::Error("Error webView.Init: " + *error);
            GetWorld().Destroy(object);
            webViewObj.Reset();
            ShowWebViewDisabled();
            return;
        }
        const int margin = Margin();
        view->SetMargins(margin, margin, margin, margin);
        view->SetVisible(true);
    }
    webViewObj->SetActive(true);
    LoadCachedPage(page);
}

void AccountScene::LoadCachedPage(std::string_view htmlPage)
{
    const std::string address = PrivacyScene::PageAddress(htmlPage);
    WebView* view = GetWebView();
    if (!view)
    {
        engine::Log::Info("WebView object is null!");
        return;
    }
    PrivacyScene::LoadAccountPage(*view, address);
}

void AccountScene::SaveEmail()
{
    if (WebView* view = GetWebView())
        if (const auto error = view->EvaluateJS("getInfo();"))
            engine::Log::Error("Error webView.EvaluateJS: " + *error);
}

void AccountScene::ShowWebViewDisabled()
{
    MessageBox::Show(Localization::Translate("WebView disabled"), "WebView", 0, "", false);
    PelluviaController::HideLoadingIndicator();
    // Which details are stored, never their values.
    std::string stored;
    for (const char* key : {"realname", "email", "age", "country"})
        stored += std::string(" ") + key + (Settings::GetString(key, "").empty() ? "=no" : "=yes");
    engine::Log::Info("Account details stored:" + stored);
}

void AccountScene::ParseJavascript(const std::string& message)
{
    if (!PrivacyScene::HandleAccountMessage(message)) return;
    SaveEmail();
    PelluviaController::LoadHome(false);
}

bool AccountScene::IsOnPage(engine::Vec2 pixel) const
{
    const engine::Screen& screen = GetWorld().GetScreen();
    const float margin = static_cast<float>(Margin());
    return pixel.x >= margin && pixel.y >= margin && pixel.x < static_cast<float>(screen.width) - margin &&
           pixel.y < static_cast<float>(screen.height) - margin;
}

void AccountScene::Update()
{
    if (!InputS::GetMouseButtonUp(0)) return;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    // The page takes the taps on it; only the frame around it leaves.
    if (GetWebView() && IsOnPage({pointer.x, pointer.y})) return;
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!physics) return;
    for (const engine::RaycastHit& hit :
         physics->RaycastAll(camera->ScreenPointToRay({pointer.x, pointer.y}), AppConstants::RayDistance))
    {
        if (!hit.object || hit.object->Name() != "WhiteFrame") continue;
        SaveEmail();
        PelluviaController::LoadHome(false);
        return;
    }
}

void AccountScene::OnDestroy()
{
    engine::Log::Info("TaskWebViewBehaviour.OnDestroy() called.");
    if (engine::Object* object = webViewObj.Get()) GetWorld().Destroy(*object);
    webViewObj.Reset();
}

} // namespace pelluvia
