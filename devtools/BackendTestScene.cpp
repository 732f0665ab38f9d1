/*
 * Drives a developer screen with buttons that send account calls to the backend and a text line
 * that shows the outcome. Start looks the scene objects up by name, and Update polls the buttons
 * each frame and runs the matching handler. Calls leave through Request as a raised signal, so
 * whoever subscribes does the work, and the callbacks bring the result back to the status text. In
 * other than developer builds both Start and Update return at once.
 */
#include "devtools/BackendTestScene.h"

#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <utility>

namespace pelluvia
{

void BackendTestScene::Start()
{
    if constexpr (!kDeveloperBuild) return;
    engine::World& world = GetWorld();
    // A button that is not found leaves its slot empty, and Update skips that slot.
    for (std::size_t i = 0; i < buttonNames.size(); ++i)
        if (engine::Object* object = world.Find(buttonNames[i])) buttons[i] = object->GetComponent<ButtonS>();
    statusObject = world.Find(statusTextName);
    UpdateTextStatus();
    Prepare();
}

void BackendTestScene::Update()
{
    if constexpr (!kDeveloperBuild) return;
    // In the order of buttonNames.
    static constexpr std::array<void (BackendTestScene::*)(), buttonNames.size()> handlers{
        &BackendTestScene::OnLogIn, &BackendTestScene::OnLogOut, &BackendTestScene::OnSynchronize,
        &BackendTestScene::OnClearData};
    // The index ties a button to its handler, so buttonNames and handlers must be reordered
    // together.
    for (std::size_t i = 0; i < buttons.size(); ++i)
        if (ButtonS* button = buttons[i].Get(); button && button->IsUpCheckOnce()) (this->*handlers[i])();
}

void BackendTestScene::UpdateTextStatus(std::string_view message)
{
    Dbg::Log("Updating text status.");
    std::string status(message);
    // An empty message, also one from a failed call, shows the stored session state instead.
    if (status.empty())
    {
        // Whether a key is stored, never the key: the status line can end up on screenshots.
        status = Settings::SessionKey().value_or("").empty() ? "Session key: NONE." : "Session key: stored.";
        int accountId = 0;
        accountIdAsked.Raise(accountId);
        // Ids below 1 mean no account: if the signal leaves 0 and the settings hold 42, the line
        // shows 42; if both are 0, it is left out.
        if (accountId < 1) accountId = Settings::BackendAccountId();
        if (accountId >= 1) status += "\nBackend account ID: " + std::to_string(accountId);
    }
    if (engine::Object* object = statusObject.Get())
        if (IPelText* text = object->GetComponent<IPelText>()) text->SetText(status);
}

void BackendTestScene::Request(Call call, Backend::VoidCallback successCallback,
                               Backend::ErrorCallback errorCallback)
{
    // Without a subscriber neither callback would ever run, so the error callback is called here,
    // before Request returns.
    if (callRequested.SubscriberCount() == 0)
    {
        if (errorCallback) errorCallback(-1, std::string(noServiceMessage));
        return;
    }
    callRequested.Raise(call, std::move(successCallback), std::move(errorCallback));
}

void BackendTestScene::ReportFailure(const engine::Handle<BackendTestScene>& scene, std::string_view warning,
                                     std::string_view message)
{
    // The scene may be gone when the answer arrives; the warning is logged even then.
    if (BackendTestScene* alive = scene.Get()) alive->UpdateTextStatus(message);
    Dbg::LogWarning(warning);
}

void BackendTestScene::OnLogIn()
{
    Dbg::Log("Log in button pressed.");
    // The callbacks hold a handle instead of `this`, since they can outlive the scene.
    const engine::Handle<BackendTestScene> self(*this);
    Request(
        Call::LogIn,
        [self]
        {
            Dbg::Log("Logged in.");
            if (BackendTestScene* scene = self.Get()) scene->UpdateTextStatus();
        },
        [self](int, const std::string&)
        {
            Dbg::LogWarning("Some error occurred while trying to log in.");
            if (BackendTestScene* scene = self.Get()) scene->UpdateTextStatus();
        });
}

void BackendTestScene::OnLogOut()
{
    Dbg::Log("Log out button pressed.");
    // Without a stored key no request is sent and the status text stays as it was.
    if (Settings::SessionKey().value_or("").empty())
    {
        Dbg::LogWarning("No session key is saved locally, cannot log out.");
        return;
    }
    const engine::Handle<BackendTestScene> self(*this);
    Request(
        Call::LogOut,
        [self]
        {
            Dbg::Log("Successfully logged out.");
            if (BackendTestScene* scene = self.Get()) scene->UpdateTextStatus();
        },
        [self](int, const std::string& message)
        { ReportFailure(self, "Cannot log out, error message: “" + message + "”.", message); });
}

void BackendTestScene::OnClearData()
{
    Dbg::Log("Clear data button pressed, clearing saved data from preferences.");
    // Clears only the local settings; no backend call is made, so this is not a log out.
    Settings::SetSessionKey(std::nullopt);
    Settings::SetBackendAccountId(0);
    UpdateTextStatus("Cleaned locally saved data.");
}

} // namespace pelluvia
