#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;
class PelInputText;
class PelSprite;

// The app's dialog for typing a text: a panel with a title, a multi-line input field, an OK
// button and a cancel button (or a small close icon), over any screen with a half-transparent
// overlay. It slides in from the left, opens the on-screen keyboard when it arrives, moves up so
// that the field stays above the keyboard, holds the running task paused while it exists
// (DialogM::onScenePause) and slides out to the left. At most one exists (Instance).
//
// Geometry is scene units: p = PelluviaController::padding, SW, SH the screen size; callers
// place it at z = inputDialogPosZ. A second component destroys its own object when it is added.
// Main thread only.
class InputDialog : public PelluviaController
{
public:
    // The dialog; a new object "InputDialog" with this component when none exists (nullptr
    // without a world).
    static InputDialog* Instance();
    static bool isInstance();
    // Destroys the dialog's object and its overlay.
    static void DestroyInstance();

    // Builds and shows the dialog under parentTrf (the global objects root when null) at lpos.
    // pen, fontSize and flags (PelInputText::Flag bits) go to the field unchanged. An empty
    // cancel text gives a close icon in the upper right corner instead of a cancel button.
    InputDialog* CreateObj(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lpos,
                           std::string_view titleString, std::string_view buttonOkText,
                           std::string_view buttonCancelText, bool pen, float fontSize, int flags);

    // Handlers of the two buttons; a button without one closes the dialog.
    virtual void SubscribeToOkButtonClick(std::function<void()> action);
    virtual void SubscribeToCancelButtonClick(std::function<void()> action);
    void UnSubscribeToButtonClick();
    // Slides out over dur seconds (the overlay fades in 0.9 dur), then DestroyInstance.
    void HideAndDestroy(float dur);

    std::u16string Text() const;
    void SetText(std::u16string_view value);
    void SetInputDummyText(std::u16string_view value);

    // The field's keyboard report: the keyboard's top edge at world y posY opened (isClose
    // false) or closed (true). The field then ends on that edge, or takes back its height.
    void OnKeybStatus(float posY, bool isClose);

    PelInputText* InputField() const;
    ButtonS_UI* ButtonOk() const;
    ButtonS_UI* ButtonCancel() const;
    static PelSprite* Overlay();

    static void ResetForTests() { state = State(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct State
    {
        engine::Handle<InputDialog> instance;
        engine::Handle<PelSprite> overlay;
    };
    static State state;

    void OnArrived();
    void GrowIn(ButtonS_UI& button, std::function<void()> then);
    void HoldTask(bool value);

    engine::Vec2 _size{0.0f};
    engine::Handle<engine::Object> _tr;
    engine::Handle<PelInputText> pelInputText;
    engine::Vec3 _shownPos{0.0f};
    engine::Vec3 _hiddenPos{0.0f};
    float _defInputPosY = 0.0f;
    float _defButtonPosY = 0.0f;
    float _defInputHeight = 0.0f;
    engine::Handle<engine::Object> dpTrf;
    bool isScrAreaUp = false;
    std::function<void()> callbackOk;
    std::function<void()> callbackCancel;
    engine::Handle<ButtonS_UI> buttonOk;
    engine::Handle<ButtonS_UI> buttonCancel;
    bool taskHeld = false;
    bool hiding = false;
};

} // namespace pelluvia
