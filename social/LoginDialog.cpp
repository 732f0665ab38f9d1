/*
 * Shows one sliding dialog with four modes, from registration with three fields to a single
 * display name, and reports its buttons through callbacks. A shared static state holds the one
 * instance and the overlay behind it. Instance makes the component, CreateObj lays it out for a
 * mode and slides it in, and SetDialogMode rebuilds it in place. Layout stacks the parts from the
 * top down and reuses those that exist. An OK click must pass Validate before it reaches its
 * callback; HideAndDestroy slides the dialog out and ends in DestroyInstance.
 */
#include "social/LoginDialog.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/Localization.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <utility>

namespace pelluvia
{

namespace
{

// The texts of one mode: title, the three labels (empty: no such field), OK and second captions.
struct ModeTexts
{
    std::string_view title;
    std::string_view login;
    std::string_view pass;
    std::string_view pass2;
    std::string_view ok;
    std::string_view ok2;
};

// The values are localization keys, apart from "OK", which Translated shows as it stands. In
// SignIn and LogIn the second caption names the other of the two modes: LogIn has "login" on the
// OK button and "signin" below it.
ModeTexts TextsOf(LoginDialog::Mode mode)
{
    switch (mode)
    {
    case LoginDialog::Mode::SignIn:
        return {"registerUser", "yourEmail", "yourPass", "repeatPass", "signin", "login"};
    case LoginDialog::Mode::LogIn:
        return {"pleaseLogin", "yourEmail", "yourPass", "", "login", "signin"};
    case LoginDialog::Mode::Name:
        return {"loggedInAs", "yourDisplayName", "", "", "OK", "logout"};
    case LoginDialog::Mode::AnonymName:
        return {"loggedInAnonymously", "yourDisplayName", "", "", "OK", "signin"};
    }
    return {};
}

std::string Translated(std::string_view key)
{
    return key == "OK" ? std::string(key) : Localization::Translate(key);
}

bool HasPassword(LoginDialog::Mode mode)
{
    return mode == LoginDialog::Mode::SignIn || mode == LoginDialog::Mode::LogIn;
}

} // namespace

std::string_view LoginDialog::ModeName(Mode mode)
{
    switch (mode)
    {
    case Mode::SignIn:
        return "SignIn";
    case Mode::LogIn:
        return "LogIn";
    case Mode::Name:
        return "Name";
    case Mode::AnonymName:
        return "AnonymName";
    }
    return "";
}

// Gives the existing dialog or makes a bare one, for which CreateObj still has to be called before
// anything shows. Null without a current world.
LoginDialog* LoginDialog::Instance()
{
    if (LoginDialog* dialog = state._instance.Get()) return dialog;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    return &world->CreateObject("LoginDialog").AddComponent<LoginDialog>();
}

bool LoginDialog::IsInstance()
{
    const LoginDialog* dialog = state._instance.Get();
    // A dialog whose destruction has been asked for no longer counts, even while the handle still
    // finds it.
    return dialog && !dialog->GetObject().IsBeingDestroyed();
}

void LoginDialog::DestroyInstance()
{
    if (LoginDialog* dialog = state._instance.Get()) dialog->GetWorld().Destroy(dialog->GetObject());
    // If OnDestroy runs after this, it finds that it is no longer the instance and returns, so the
    // overlay is removed here as well.
    state._instance.Reset();
    if (PelSprite* overlay = state.overlay.Get()) overlay->GetWorld().Destroy(overlay->GetObject());
    state.overlay.Reset();
}

void LoginDialog::Awake()
{
    // The first dialog stays: a second one destroys itself and leaves the handle alone.
    if (state._instance && state._instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    state._instance = this;
    // The width is final, while 360 is only a start that Layout replaces with the stacked height.
    size = {0.8f * PelluviaController::ScreenWidth, 360.0f};
}

void LoginDialog::OnDestroy()
{
    // A surplus dialog turned away in Awake must not clear the handle or the overlay of the
    // current one.
    if (state._instance.Get() != this) return;
    state._instance.Reset();
    if (PelSprite* overlay = state.overlay.Get()) overlay->GetWorld().Destroy(overlay->GetObject());
    state.overlay.Reset();
}

LoginDialog* LoginDialog::CreateObj(engine::Object* parentTrf, float lpos_x, float lpos_y, float lpos_z,
                                    Mode mode)
{
    Dbg::Log("CreateObj mode " + std::string(ModeName(mode)));
    _mode = mode;
    _shownPos = {lpos_x, lpos_y, lpos_z};
    engine::Object* parent = parentTrf ? parentTrf : PelluviaController::objectsTrf.Get();
    if (parent) GetObject().SetParent(parent, false);
    Layout();
    const float p = PelluviaController::padding;
    // Just off the left side, counted from the screen's middle. For a screen 600 wide and a
    // padding of 10, size.x is 480 and x is -300 - 240 - 10 = -550, so the right edge lies at
    // -310, one padding outside.
    _hiddenPos = {-0.5f * PelluviaController::ScreenWidth - 0.5f * size.x - p, _shownPos.y, _shownPos.z};
    _defInputPosY = _shownPos.y;
    GetObject().SetLocalPosition(_hiddenPos);
    // The dialog's texts lie in front at negative z, so z + 1 puts the overlay behind it. An
    // overlay that is already up is kept, not doubled.
    if (!state.overlay)
        state.overlay = WidgetParts::OverlayFadeIn(GetObject().Parent(), lpos_z + 1.0f, 0.45f, 0.4f);
    // A handle and not this, because the dialog may be destroyed before a tween ends; Get then
    // gives null.
    const engine::Handle<LoginDialog> self = this;
    engine::TweenManager::Of(GetWorld())
        .LocalMove(GetObject(), _shownPos, 0.5f)
        .OnComplete(
            [self]
            {
                LoginDialog* dialog = self.Get();
                ButtonS_UI* ok = dialog ? dialog->btnOk.Get() : nullptr;
                if (!ok) return;
                // The buttons wait for the slide: OK grows from 0.5 s to 1.0 s, then the second
                // one until 1.4 s, to 0.8 of its full scale.
                dialog->GrowIn(*ok, 1.0f, 0.5f,
                               [self]
                               {
                                   LoginDialog* shown = self.Get();
                                   if (ButtonS_UI* second = shown ? shown->btnOk2.Get() : nullptr)
                                       shown->GrowIn(*second, 0.8f, 0.4f, nullptr);
                               });
            });
    return this;
}

void LoginDialog::GrowIn(ButtonS_UI& button, float scale, float duration, std::function<void()> then)
{
    engine::Object& object = button.GetObject();
    object.SetActive(true);
    // Having a next step doubles as the sign for the sound, so of the two buttons only OK is
    // heard.
    if (then) ClickSounds::Play(ClickSound::Drag);
    engine::TweenManager::Of(GetWorld())
        .Scale(object, scale, duration)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(
            [then = std::move(then)]
            {
                if (then) then();
            });
}

// y0 is the distance already used below the panel's top, while local y grows upward, hence the
// minus. With y0 at 100 and some text, h is 21, the label's centre goes to -110.5 and y0 leaves as
// 121. An empty text takes no height. The panel must exist; Layout returns early without one.
IPelText* LoginDialog::PlaceNote(engine::Handle<engine::Object>& note, std::string_view name,
                                 std::string_view text, float& y0)
{
    IPelText* label = IPelText::Of(note);
    if (!label)
    {
        label = UTextCreate::CreateUiTextGO(&panel.Get()->GetObject(), std::string(name), true);
        if (!label) return nullptr;
        note = label->Object();
    }
    const float h = text.empty() ? 0.0f : 21.0f;
    label->SetTextContainerSize({0.9f * size.x, h});
    label->FontSize(24.0f, 10.0f);
    label->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
    label->SetText(text);
    label->Object().SetLocalPosition({0.0f, -(y0 + h / 2.0f), -1.0f});
    y0 += h;
    return label;
}

// Unlike PlaceNote this leaves y0 to the caller, which adds the field's height and the gap. An
// existing field is only moved and given its placeholder.
PelInputText* LoginDialog::PlaceField(engine::Handle<PelInputText>& field, std::string_view name,
                                      bool password, std::u16string_view placeholder, float y0)
{
    const float p = PelluviaController::padding;
    const engine::Vec3 pos{0.0f, -y0, -0.3f * p};
    PelInputText* made = field.Get();
    if (!made)
    {
        const int flags = PelInputText::OutsideTap | (password ? PelInputText::Password : 0);
        made =
            PelInputText::CreateNewObj(std::string(name), &panel.Get()->GetObject(),
                                       {size.x - 2.1f * p, fieldHeight}, pos, 0, false, inputFontSize, flags);
        if (!made) return nullptr;
        field = made;
        made->SetColorScheme(ColorUtils::Theme(PelluviaColors::TextDefault),
                             ColorUtils::Theme(PelluviaColors::WhiteTransp), {1.0f, 1.0f, 1.0f, 0.8f});
        made->selectEffect = true;
        made->cursorPosIdx = -1;
        // Done only when the field is made, so a later Layout does not subscribe again.
        made->SubscribeOnKeybStatusEvent(*this,
                                         [this](float posY, bool isClose) { OnKeybStatus(posY, isClose); });
    }
    else
    {
        made->GetObject().SetLocalPosition(pos);
    }
    made->SetDummyText(placeholder);
    return made;
}

// Runs when the dialog is shown and at each real change of mode. Parts are found through their
// handles and made only when missing. Those below the title are moved each time, as the rows above
// them change; the close button hangs from the top corner and can stay.
void LoginDialog::Layout()
{
    const float p = PelluviaController::padding;
    const ModeTexts texts = TextsOf(_mode);
    if (!panel)
    {
        PelSprite* made = PelSprite::CreateSpriteFromCollection(
            "panel", &GetObject(), size, "ButtonIconCollection",
            PelluviaController::IsNewNavi ? "panelBorder" : "circleR40", false, false, 0.5f, 1.0f,
            engine::Anchor::UpperCenter, false);
        if (!made) return;
        panel = made;
    }
    engine::Object& panelObject = panel.Get()->GetObject();

    IPelText* title = IPelText::Of(titleObj);
    if (!title)
    {
        title = UTextCreate::CreateUiTextGO(&panelObject, "Title", true);
        if (title) titleObj = title->Object();
    }
    float y0 = 3.0f * p;
    if (title)
    {
        title->SetTextContainerSize({0.9f * size.x, 80.0f});
        title->FontSize(40.0f, 15.0f);
        title->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
        title->SetText(Translated(texts.title));
        // Read after the text is set, because it depends on it. The title fills 2p to 2p + h, and
        // y0 becomes 3p + h, which leaves one padding beneath it.
        const float h = title->PreferredHeight();
        title->Object().SetLocalPosition({0.0f, -(2.0f * p + h / 2.0f), -1.0f});
        y0 += h;
    }

    const bool names = !HasPassword(_mode);
    PlaceNote(loginNoteObj, "Note", Translated(texts.login), y0);
    PlaceField(loginInput, "LoginInput", false, names ? u"Your name" : u"Email", y0);
    y0 += fieldHeight + 0.5f * p;
    // An empty key means that the mode has no such row. Layout only adds rows; SetDialogMode has
    // removed the old ones by then.
    if (!texts.pass.empty())
    {
        PlaceNote(passNoteObj, "Note", Translated(texts.pass), y0);
        PlaceField(passInput, "PassInput", true, u"Password", y0);
        y0 += fieldHeight + 0.5f * p;
    }
    if (!texts.pass2.empty())
    {
        PlaceNote(pass2NoteObj, "Note", Translated(texts.pass2), y0);
        PlaceField(pass2Input, "Pass2Input", true, u"Password", y0);
        y0 += fieldHeight + 0.5f * p;
    }

    float height = y0 + 3.0f * p + buttonHeight;
    const float buttonW = std::min(0.7f * size.x, 250.0f);
    const float okY = 27.0f - height + 2.0f * p;
    // ok stays in scope in the else branch, where it is null and receives the newly made button.
    if (ButtonS_UI* ok = btnOk.Get())
    {
        const std::string caption = Translated(texts.ok);
        if (!caption.empty()) ok->SetButtonCaptionText(caption);
        ok->GetObject().SetLocalPosition({0.0f, okY, -1.0f});
    }
    else if ((ok = ButtonS_UI::CreateButtonS(&panelObject, 0.0f, okY, -1.0f, ButtonTypes::NoIcon, buttonW,
                                             buttonHeight, ButtonColors::Blue, Translated(texts.ok), 0.0f,
                                             45.0f)))
    {
        btnOk = ok;
        ok->GetObject().SetName("ButtonOk");
        // Inactive and at almost no scale until GrowIn brings it up after the slide. A later
        // Layout leaves the scale alone, so a button once shown stays shown.
        ok->GetObject().SetLocalScale(nearZeroVector);
        ok->GetObject().SetActive(false);
        ok->SubscribeOnButtonClick(*this, ButtonS::NameHandler([this](const std::string&) { OnOkClick(); }));
    }

    if (!btnClose)
        if (ButtonS_UI* close = ButtonS_UI::CreateButtonS(&panelObject, 0.5f * size.x - 0.8f * p, -0.8f * p,
                                                          -1.0f, ButtonTypes::Close, 4.0f * p, 4.0f * p,
                                                          ButtonColors::Red, "", 0.0f, 45.0f))
        {
            btnClose = close;
            close->SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this](const std::string&) { OnCloseClick(); }));
        }

    const float step = buttonHeight + 0.5f * p;
    // Added only after okY is fixed, so the second button ends as far above the new bottom as OK
    // was above the old one. Say p is 10, y0 300 and buttonHeight 60: height is 390 and okY -343;
    // the step of 65 makes them 455 and -408, 47 from the bottom both times.
    height += step;
    if (ButtonS_UI* second = btnOk2.Get())
    {
        second->SetButtonCaptionText(Translated(texts.ok2));
        second->GetObject().SetLocalPosition({0.0f, okY - step, -1.0f});
    }
    else if ((second = ButtonS_UI::CreateButtonS(&panelObject, 0.0f, okY - step, -1.0f, ButtonTypes::NoIcon,
                                                 buttonW, buttonHeight, ButtonColors::Yellow,
                                                 Translated(texts.ok2), 0.0f, 45.0f)))
    {
        btnOk2 = second;
        second->GetObject().SetName("RegisterButton");
        second->GetObject().SetLocalScale(nearZeroVector);
        second->GetObject().SetActive(false);
        second->SubscribeOnButtonClick(*this,
                                       ButtonS::NameHandler([this](const std::string&) { OnOk2Click(); }));
    }
    // Known only now that the rows and buttons are stacked. The panel is anchored at its upper
    // edge, so it grows downward.
    size.y = height;
    panel.Get()->SetSize(size);
}

void LoginDialog::SetDialogMode(Mode mode)
{
    Dbg::Log("SetDialogMode: from " + std::string(ModeName(_mode)) + " to " + std::string(ModeName(mode)));
    // The same mode returns with the handlers intact. A real change drops all three, so the caller
    // has to subscribe again.
    if (mode == _mode) return;
    UnSubscribeToButtonClick();
    // Judged by the old mode, so it comes before _mode changes. From SignIn to LogIn the first
    // password field is destroyed too and made anew, so no typed password is carried into the next
    // mode.
    if (_mode == Mode::SignIn) DestroyPasswordFields(true);
    if (_mode == Mode::LogIn) DestroyPasswordFields(false);
    _mode = mode;
    Layout();
}

void LoginDialog::DestroyPasswordFields(bool both)
{
    auto destroy = [this](auto& handle)
    {
        if (auto* made = handle.Get()) GetWorld().Destroy(made->GetObject());
        // Reset at once, so that Layout finds no field and makes a new one even if the old object
        // lives on for a while.
        handle.Reset();
    };
    auto destroyObject = [this](engine::Handle<engine::Object>& handle)
    {
        if (engine::Object* made = handle.Get()) GetWorld().Destroy(*made);
        handle.Reset();
    };
    destroy(passInput);
    destroyObject(passNoteObj);
    if (!both) return;
    destroy(pass2Input);
    destroyObject(pass2NoteObj);
}

// Returns the localization key of the first rule broken, or an empty view. The order decides which
// message is seen: in SignIn "abc" with "abd" gives passwordsDontMatch, while "abc" twice gives
// badPassword. Lengths count UTF-16 units.
std::string_view LoginDialog::Validate(Mode mode, std::u16string_view first, std::u16string_view pass,
                                       std::u16string_view pass2)
{
    const std::u16string trimmed = TextUtils::Trim(first);
    if (HasPassword(mode))
    {
        if (trimmed.find(u'@') == std::u16string::npos || trimmed.find(u'.') == std::u16string::npos ||
            trimmed.size() <= 5)
            return "badEmail";
    }
    else if (trimmed.size() < 2)
    {
        return "badName";
    }
    if (mode == Mode::SignIn && pass != pass2) return "passwordsDontMatch";
    // The password is not trimmed, so spaces count: 7 units fail, 8 pass.
    if (HasPassword(mode) && pass.size() <= 7) return "badPassword";
    return "";
}

void LoginDialog::OnOkClick()
{
    const PelInputText* login = loginInput.Get();
    const PelInputText* pass = passInput.Get();
    const PelInputText* pass2 = pass2Input.Get();
    // A field that does not exist reads as empty, so the name modes hand an empty password to the
    // callback.
    const std::u16string first = login ? login->Text() : std::u16string();
    const std::u16string password = pass ? pass->Text() : std::u16string();
    const std::string_view failure =
        Validate(_mode, first, password, pass2 ? std::u16string_view(pass2->Text()) : std::u16string_view());
    if (!failure.empty())
    {
        // Made under the dialog's parent, so the popup does not move with the dialog.
        DialogM::CreatePopup(GetObject().Parent(), {0.9f * PelluviaController::ScreenWidth, 100.0f},
                             Localization::Translate(failure), 1.0f, nullptr);
        return;
    }
    // With a handler the dialog stays open until the handler closes it. The first text goes on
    // trimmed, as it was validated, and the password as typed.
    if (callbackOk)
        callbackOk(TextUtils::Trim(first), password);
    else
        HideAndDestroy(0.3f);
}

void LoginDialog::OnOk2Click()
{
    if (callbackOk2) callbackOk2(_mode);
}

void LoginDialog::OnCloseClick()
{
    if (callbackCancel)
        callbackCancel();
    else
        HideAndDestroy(0.3f);
}

void LoginDialog::SubscribeToOkButtonClick(std::function<void(std::u16string, std::u16string)> handler)
{
    callbackOk = std::move(handler);
}

void LoginDialog::SubscribeToOk2ButtonClick(std::function<void(Mode)> handler)
{
    callbackOk2 = std::move(handler);
}

void LoginDialog::SubscribeToCancelButtonClick(std::function<void()> handler)
{
    callbackCancel = std::move(handler);
}

// Without its handler the close button falls back to hiding the dialog.
void LoginDialog::UnSubscribeToButtonClick()
{
    callbackOk = nullptr;
    callbackOk2 = nullptr;
    callbackCancel = nullptr;
}

void LoginDialog::HideAndDestroy(float dur)
{
    // Another click during the slide would otherwise start a second tween and a second
    // DestroyInstance.
    if (hiding) return;
    hiding = true;
    // The fade takes nine tenths of the slide, 0.27 s of 0.3 s, so it ends before the dialog goes.
    // The handle is given up here, so DestroyInstance leaves the fading overlay alone.
    if (PelSprite* overlay = state.overlay.Get()) WidgetParts::OverlayFadeOut(overlay, 0.9f * dur, nullptr);
    state.overlay.Reset();
    engine::TweenManager::Of(GetWorld())
        .LocalMove(GetObject(), _hiddenPos, dur)
        .OnComplete([] { DestroyInstance(); });
}

std::u16string LoginDialog::TitleText() const
{
    const IPelText* title = IPelText::Of(titleObj);
    return title ? title->Text() : std::u16string();
}

// Lasts until the next Layout, which sets the mode's own title again. The rows below are not moved
// to fit a title of another height.
void LoginDialog::SetTitleText(std::u16string_view value)
{
    if (IPelText* title = IPelText::Of(titleObj)) title->SetText(value);
}

void LoginDialog::SetLoginNoteText(std::u16string_view value)
{
    if (IPelText* note = IPelText::Of(loginNoteObj)) note->SetText(value);
}

void LoginDialog::SetPassNoteText(std::u16string_view value)
{
    if (IPelText* note = IPelText::Of(passNoteObj)) note->SetText(value);
}

// Does nothing without the repeat row, which Layout makes for SignIn and SetDialogMode removes on
// leaving it.
void LoginDialog::SetPass2NoteText(std::u16string_view value)
{
    if (IPelText* note = IPelText::Of(pass2NoteObj)) note->SetText(value);
}

void LoginDialog::OnKeybStatus(float posY, bool isClose)
{
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    if (isClose)
    {
        // Goes back to the fixed resting height and not by a difference, so repeated events cannot
        // add up to a drift.
        tweens.LocalMoveY(GetObject(), _defInputPosY, 0.3f);
        return;
    }
    const ButtonS_UI* ok = btnOk.Get();
    if (!ok) return;
    const float okBottom = ok->GetObject().Position().y - buttonHeight / 2.0f;
    // Only the OK button's lower edge is kept clear. With the dialog resting at y 50, that edge at
    // -200 and posY at -120, the dialog rises by 80 to 130.
    if (posY > okBottom) tweens.LocalMoveY(GetObject(), _defInputPosY + (posY - okBottom), 0.3f);
}

void LoginDialog::Update()
{
    // Fields that do not exist give null and are skipped; of the others only a selected one takes
    // input.
    for (PelInputText* field : {loginInput.Get(), passInput.Get(), pass2Input.Get()})
        if (field && field->IsSelected()) field->UpdateInputText();
}

} // namespace pelluvia
