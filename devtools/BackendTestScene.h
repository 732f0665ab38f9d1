#pragma once

#include "storage/Backend.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Signal.h"

#include <array>
#include <string>
#include <string_view>

namespace pelluvia
{

class ButtonS;

// The shared part of the developer test scenes of the back-end account (TestAccountScene) and
// of feedback (TestFeedbackScene). On its first frame it finds the buttons "LogIn", "LogOut",
// "Synchronize" and "ClearData" (ButtonS on objects of those names anywhere in the world; a
// missing one is ignored) and the status text "StatusText"; every frame it answers the buttons
// released since the last one. The status text shows a given message, or whether a session key
// is stored (never the key) and the account id when there is one. Lines go to the engine's log.
//
// The account and the feedback sender live in a layer beside this one: the scenes ask for them
// through the signals below, which the shell answers. Without a subscriber a call fails at
// once with noServiceMessage. Test scenes are engine data that no screen reaches; they do
// nothing in a release build. Main thread only.
class BackendTestScene : public engine::Component
{
public:
    enum class Call
    {
        LogIn,
        LogOut,
        Synchronize,
        SendFeedback,
    };

    static constexpr std::array<std::string_view, 4> buttonNames{"LogIn", "LogOut", "Synchronize",
                                                                 "ClearData"};
    static constexpr std::string_view statusTextName = "StatusText";
    static constexpr std::string_view noServiceMessage = "No account service is connected.";

    // ---- asked of the layers above ----
    // Runs the account's (or the feedback sender's) call; exactly one callback once.
    static inline engine::Signal<Call, Backend::VoidCallback, Backend::ErrorCallback> callRequested;
    // Sets the account's id (0 when it has none).
    static inline engine::Signal<int&> accountIdAsked;
    // Sets the pending feedback's text.
    static inline engine::Signal<std::string_view> feedbackTextSet;

    void Start() final;
    void Update() final;

    // The status line: `message` when not empty, else the session line and the account id.
    void UpdateTextStatus(std::string_view message = {});

protected:
    // On the first frame, once the buttons are found.
    virtual void Prepare() {}
    // The "Synchronize" button.
    virtual void OnSynchronize() = 0;

    // Raises callRequested, or fails at once without a subscriber.
    static void Request(Call call, Backend::VoidCallback successCallback,
                        Backend::ErrorCallback errorCallback);
    // Shows `message` as the status of `scene` (when it still exists), then warns `warning`.
    static void ReportFailure(const engine::Handle<BackendTestScene>& scene, std::string_view warning,
                              std::string_view message);

private:
    void OnLogIn();
    void OnLogOut();
    void OnClearData();

    // In the order of buttonNames.
    std::array<engine::Handle<ButtonS>, buttonNames.size()> buttons;
    engine::Handle<engine::Object> statusObject;
};

} // namespace pelluvia
