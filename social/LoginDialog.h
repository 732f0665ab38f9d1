#pragma once

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"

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

class IPelText;

// The one dialog through which a chat user registers, logs in or sets a display name: a panel
// sliding in from the left over a dimming overlay, with a title, one to three labelled fields,
// an OK button, a second button (the other way of signing in, or log-out) and a close button.
// It only validates what was typed and hands it to the subscribed handlers; it never talks to
// the sign-in service. Invalid input shows a one-second popup and reaches no handler.
//
// Scene units (p = PelluviaController::padding); the panel is 0.8 x screen width wide. At most
// one exists (Instance); a second component destroys its own object. Destroying the dialog
// destroys its overlay. Main thread only.
class LoginDialog final : public PelluviaController
{
public:
    enum class Mode
    {
        SignIn = 0,
        LogIn = 1,
        Name = 2,
        AnonymName = 3,
    };
    static std::string_view ModeName(Mode mode);

    static constexpr float inputFontSize = 24.0f;
    static constexpr float fieldHeight = 55.0f;
    static constexpr float buttonHeight = 54.0f;

    // The dialog; a new object "LoginDialog" with this component on first use (nullptr without
    // a world).
    static LoginDialog* Instance();
    static bool IsInstance();
    static void DestroyInstance();
    static void ResetForTests() { state = State(); }

    // Lays the dialog out for `mode` under parentTrf (the global objects root when null), shown
    // at (lpos_x, lpos_y, lpos_z), and slides it in. Returns itself.
    LoginDialog* CreateObj(engine::Object* parentTrf, float lpos_x, float lpos_y, float lpos_z, Mode mode);
    // Switches a shown dialog to another mode in place (the handlers are cleared; the first
    // field's text is kept).
    void SetDialogMode(Mode mode);
    Mode DialogMode() const { return _mode; }

    // Each replaces the handler set before. OK gets the trimmed first field and the password
    // text ("" without a password field); the second button gets the current mode.
    virtual void SubscribeToOkButtonClick(std::function<void(std::u16string, std::u16string)> handler);
    virtual void SubscribeToOk2ButtonClick(std::function<void(Mode)> handler);
    virtual void SubscribeToCancelButtonClick(std::function<void()> handler);
    void UnSubscribeToButtonClick();

    // Fades the overlay out in 0.9 dur and slides the panel out in dur seconds, then destroys.
    void HideAndDestroy(float dur);

    std::u16string TitleText() const;
    void SetTitleText(std::u16string_view value);
    void SetLoginNoteText(std::u16string_view value);
    void SetPassNoteText(std::u16string_view value);
    void SetPass2NoteText(std::u16string_view value);

    // The fields' keyboard report: the keyboard's top edge at world y posY opened, or closed.
    void OnKeybStatus(float posY, bool isClose);

    // What OK checks, in this order (first failure wins); "" when all passed, else the app-text
    // key of the message: "badEmail", "badName", "passwordsDontMatch", "badPassword".
    static std::string_view Validate(Mode mode, std::u16string_view first, std::u16string_view pass,
                                     std::u16string_view pass2);

    PelInputText* LoginInput() const { return loginInput.Get(); }
    PelInputText* PassInput() const { return passInput.Get(); }
    PelInputText* Pass2Input() const { return pass2Input.Get(); }
    ButtonS_UI* ButtonOk() const { return btnOk.Get(); }
    ButtonS_UI* ButtonOk2() const { return btnOk2.Get(); }
    ButtonS_UI* ButtonClose() const { return btnClose.Get(); }
    PelSprite* Panel() const { return panel.Get(); }
    engine::Vec2 Size() const { return size; }
    static PelSprite* Overlay() { return state.overlay.Get(); }

    // The handlers' entry points, as the buttons run them.
    void OnOkClick();
    void OnOk2Click();
    void OnCloseClick();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    struct State
    {
        engine::Handle<LoginDialog> _instance;
        engine::Handle<PelSprite> overlay;
    };
    static inline State state;

    void Layout();
    IPelText* PlaceNote(engine::Handle<engine::Object>& note, std::string_view name, std::string_view text,
                        float& y0);
    PelInputText* PlaceField(engine::Handle<PelInputText>& field, std::string_view name, bool password,
                             std::u16string_view placeholder, float y0);
    void DestroyPasswordFields(bool both);
    void GrowIn(ButtonS_UI& button, float scale, float duration, std::function<void()> then);

    Mode _mode = Mode::LogIn;
    engine::Handle<PelInputText> loginInput;
    engine::Handle<PelInputText> passInput;
    engine::Handle<PelInputText> pass2Input;
    engine::Handle<PelSprite> panel;
    engine::Vec2 size{0.0f};
    engine::Handle<ButtonS_UI> btnOk;
    engine::Handle<ButtonS_UI> btnOk2;
    engine::Handle<ButtonS_UI> btnClose;
    engine::Handle<engine::Object> titleObj;
    engine::Handle<engine::Object> loginNoteObj;
    engine::Handle<engine::Object> passNoteObj;
    engine::Handle<engine::Object> pass2NoteObj;
    engine::Vec3 _shownPos{0.0f};
    engine::Vec3 _hiddenPos{0.0f};
    float _defInputPosY = 0.0f;
    std::function<void(std::u16string, std::u16string)> callbackOk;
    std::function<void(Mode)> callbackOk2;
    std::function<void()> callbackCancel;
    bool hiding = false;
};

} // namespace pelluvia
