/*
 * Runs a single text-entry dialog from slide-in to destruction. Instance finds or makes the
 * component, Awake registers it in the shared state, and CreateObj then builds the panel, pauses
 * the task and starts the slide. When the slide completes, OnArrived opens the keyboard and lets
 * the buttons grow in; from then on keyboard reports move the layout, and Update polls the
 * buttons. Children are held through handles and checked before use, since they may be missing or
 * gone. Both DestroyInstance and OnDestroy release the pause and the overlay, so the dialog may
 * also be destroyed from outside.
 */
#include "ui/dialogs/InputDialog.h"

#include "app/ColorUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"
#include "ui/drawing/WidgetParts.h"
#include "ui/widgets/ClickSounds.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{

InputDialog::State InputDialog::state;

namespace
{

// Falls back to a dark grey when the colour table has no entry, so the title stays readable.
engine::Color TextDefault()
{
    const auto found = ColorUtils::pelluviaColors.find(PelluviaColors::TextDefault);
    return found != ColorUtils::pelluviaColors.end() ? found->second : engine::Color{0.2f, 0.2f, 0.2f, 1.0f};
}

} // namespace

InputDialog* InputDialog::Instance()
{
    if (InputDialog* dialog = state.instance.Get()) return dialog;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("InputDialog");
    // The shared handle is not set here but in Awake of the new component.
    return &object.AddComponent<InputDialog>();
}

bool InputDialog::isInstance()
{
    const InputDialog* dialog = state.instance.Get();
    return dialog && !dialog->GetObject().IsBeingDestroyed();
}

void InputDialog::DestroyInstance()
{
    if (InputDialog* dialog = state.instance.Get())
    {
        // Releases the pause now instead of waiting for OnDestroy, whose own HoldTask(false) then
        // does nothing.
        dialog->HoldTask(false);
        dialog->GetWorld().Destroy(dialog->GetObject());
    }
    // With the handle cleared, the old dialog's OnDestroy no longer matches the instance and
    // leaves the overlay of a newer dialog alone.
    state.instance.Reset();
    if (PelSprite* overlay = state.overlay.Get()) overlay->GetWorld().Destroy(overlay->GetObject());
    state.overlay.Reset();
}

void InputDialog::Awake()
{
    // A surplus component leaves the shared state untouched, so the first dialog stays registered.
    if (state.instance && state.instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    state.instance = this;
}

// Raises the pause signal on a change only, so repeated calls from the different closing paths
// give listeners one pause and one release.
void InputDialog::HoldTask(bool value)
{
    if (taskHeld == value) return;
    taskHeld = value;
    DialogM::onScenePause.Raise(value);
}

InputDialog* InputDialog::CreateObj(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lpos,
                                    std::string_view titleString, std::string_view buttonOkText,
                                    std::string_view buttonCancelText, bool pen, float fontSize, int flags)
{
    engine::World& world = GetWorld();
    engine::Object& object = GetObject();
    const float p = PelluviaController::padding;
    const float sw = PelluviaController::ScreenWidth;
    _tr = &object;
    engine::Object* parent = parentTrf ? parentTrf : PelluviaController::objectsTrf.Get();
    if (parent) object.SetParent(parent, false);

    PelSprite* panel =
        PelSprite::CreateSpriteFromCollection("InputDialog", &object, size, "ButtonIconCollection",
                                              PelluviaController::IsNewNavi ? "panelBorder" : "circleR40",
                                              false, false, 0.5f, 1.0f, engine::Anchor::MiddleCenter, false);
    // Without a panel there is nothing to slide in, so the task is not paused and no overlay
    // appears.
    if (!panel) return this;
    engine::Object& panelObject = panel->GetObject();
    dpTrf = &panelObject;

    _size = size;
    _shownPos = lpos;
    // Puts the panel one padding beyond the left screen edge. With sw = 1000, size.x = 600 and p =
    // 20, x is -820, so the panel's right edge lies at -520 and the screen's at -500.
    _hiddenPos = {-sw / 2.0f - size.x / 2.0f - p, lpos.y, lpos.z};
    _defInputPosY = object.LocalPosition().y;
    object.SetLocalPosition(_hiddenPos);

    // Distance from the panel's upper edge down to the field. With p = 20 and a title 40 high, the
    // title spans 30 to 70 and the field starts at 90; without a title it starts at 50.
    float top = 2.5f * p;
    if (IPelText* title = UTextCreate::CreateUiTextGO(&panelObject, "Title", true))
    {
        title->SetTextContainerSize({0.9f * size.x, 80.0f});
        title->FontSize(40.0f, 15.0f);
        title->SetColor(TextDefault());
        title->SetText(titleString);
        const float h = title->PreferredHeight();
        title->Object().SetLocalPosition({0.0f, size.y / 2.0f - 1.5f * p - h / 2.0f, -1.0f});
        top = 2.5f * p + h;
    }

    PelInputText* field = PelInputText::CreateNewObj(
        "PelInputText", &panelObject, {size.x - 2.1f * p, size.y - top - 54.0f - 2.0f * p},
        {0.0f, size.y / 2.0f - top, -0.3f * p}, 0, pen, fontSize, flags);
    if (field)
    {
        pelInputText = field;
        field->SubscribeOnKeybStatusEvent(*this,
                                          [this](float posY, bool isClose) { OnKeybStatus(posY, isClose); });
        field->SetCursorIdlePos(engine::Vec3(0.0f));
        // Kept because OnKeybStatus resizes the field and needs this height when the keyboard
        // closes.
        _defInputHeight = field->Size().y;
    }

    // 27 is half the button height of 54, so the button's lower edge is 1.5 p above the panel's.
    const float buttonY = 27.0f - size.y / 2.0f + 1.5f * p;
    ButtonS_UI* ok = ButtonS_UI::CreateButtonS(&panelObject, 0.0f, buttonY, -1.0f, ButtonTypes::NoIcon,
                                               std::min(0.7f * size.x, 250.0f), 54.0f, ButtonColors::Blue,
                                               buttonOkText, 0.0f, 45.0f);
    if (ok)
    {
        buttonOk = ok;
        // Hidden until OnArrived grows it in after the slide.
        ok->GetObject().SetActive(false);
    }
    _defButtonPosY = buttonY;

    // The close icon stays active from the start, which is how OnArrived knows not to grow it in.
    if (buttonCancelText.empty())
    {
        ButtonS_UI* close = ButtonS_UI::CreateButtonS(
            &panelObject, size.x / 2.0f - 0.8f * p, size.y / 2.0f - 0.8f * p, -1.0f, ButtonTypes::Close,
            4.0f * p, 4.0f * p, ButtonColors::Blue, "", 0.0f, 45.0f);
        buttonCancel = close;
    }
    else
    {
        // Places the two buttons symmetrically. With size.x = 600 and p = 20, x is 134 and each
        // button is 252 wide, so OK starts at 8, cancel ends at -8 and 16 units remain between
        // them.
        const float x = 0.29f * size.x - 2.0f * p;
        if (ok)
        {
            ok->SetButtonWidth(0.42f * size.x);
            ok->GetObject().SetLocalPosition({x, buttonY, -1.0f});
        }
        ButtonS_UI* cancel = ButtonS_UI::CreateButtonS(
            &panelObject, -x, buttonY, -1.0f, ButtonTypes::NoIcon, 0.42f * size.x, 57.0f,
            PelluviaController::IsNewNavi ? ButtonColors::Red : ButtonColors::Blue, buttonCancelText, 0.0f,
            45.0f);
        if (cancel)
        {
            buttonCancel = cancel;
            cancel->GetObject().SetActive(false);
        }
    }

    // The tween may outlive the dialog, so its callback goes through a handle and not through
    // this.
    const engine::Handle<InputDialog> self = this;
    engine::TweenManager::Of(world)
        .LocalMove(object, _shownPos, 0.5f)
        .OnComplete(
            [self]
            {
                if (InputDialog* dialog = self.Get()) dialog->OnArrived();
            });
    HoldTask(true);
    // The object is still at its hidden position, but that shares z with the shown one, so the
    // overlay's depth is already right.
    state.overlay = WidgetParts::OverlayFadeIn(object.Parent(), object.LocalPosition().z + 1.0f, 0.45f, 0.4f);
    return this;
}

void InputDialog::OnArrived()
{
    if (PelInputText* field = pelInputText.Get())
    {
        field->SetCursorIdlePos(engine::Vec3(0.0f));
        field->ShowKeybord();
    }
    ButtonS_UI* ok = buttonOk.Get();
    if (!ok) return;
    const engine::Handle<InputDialog> self = this;
    // Cancel starts to grow when OK has finished, and the dialog is looked up again because it may
    // be gone by then.
    GrowIn(*ok,
           [self]
           {
               InputDialog* dialog = self.Get();
               ButtonS_UI* cancel = dialog ? dialog->buttonCancel.Get() : nullptr;
               if (cancel && !cancel->GetObject().ActiveSelf()) dialog->GrowIn(*cancel, nullptr);
           });
}

void InputDialog::GrowIn(ButtonS_UI& button, std::function<void()> then)
{
    engine::Object& object = button.GetObject();
    // Shrunk before it is activated, so that the button does not appear at full size first.
    object.SetLocalScale(engine::Vec3{1e-6f});
    object.SetActive(true);
    ClickSounds::Play(ClickSound::Drag);
    engine::TweenManager::Of(GetWorld())
        .Scale(object, 1.0f, 0.5f)
        .SetEase(engine::Ease::OutBack)
        .OnComplete(
            [then = std::move(then)]
            {
                if (then) then();
            });
}

// Works in world units, with the field hanging down from its own y. With ScreenHeight = 800, posY
// = 100 and the field at world y 150, the height becomes 300 and the bottom -150. The dialog
// therefore moves up by 250, which puts the field between 100 and the screen top at 400.
void InputDialog::OnKeybStatus(float posY, bool isClose)
{
    PelInputText* field = pelInputText.Get();
    engine::Object* object = _tr.Get();
    if (!field || !object) return;
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    ButtonS_UI* ok = buttonOk.Get();
    if (isClose)
    {
        field->SetSize({field->Size().x, _defInputHeight});
        field->UpdateMask(field->Size());
        tweens.LocalMoveY(*object, _defInputPosY, 0.3f);
        if (ok) tweens.LocalMoveY(ok->GetObject(), _defButtonPosY, 0.2f);
        return;
    }
    const float height = PelluviaController::ScreenHeight / 2.0f - posY;
    field->SetSize({field->Size().x, height});
    field->UpdateMask(field->Size());
    const float bottom = field->GetObject().Position().y - height;
    tweens.LocalMoveY(*object, _defInputPosY + (posY - bottom), 0.3f);
    // Field and button share the panel as parent, so this local target holds while the whole
    // dialog is moving. It lies a tenth of the panel height below the field.
    if (ok)
        tweens.LocalMoveY(ok->GetObject(), field->GetObject().LocalPosition().y - height - 0.1f * _size.y,
                          0.2f);
}

void InputDialog::Update()
{
    if (PelInputText* field = pelInputText.Get()) field->UpdateInputText();
    ButtonS_UI* ok = buttonOk.Get();
    ButtonS_UI* cancel = buttonCancel.Get();
    if (ok && ok->IsUpCheckOnce())
    {
        // A handler replaces the default closing, so it must call HideAndDestroy itself if the
        // dialog is to go away.
        if (callbackOk)
            callbackOk();
        else
            HideAndDestroy(0.3f);
    }
    else if (cancel && cancel->IsUpCheckOnce())
    {
        if (callbackCancel)
            callbackCancel();
        else
            HideAndDestroy(0.3f);
    }
    // A developer key tries the keyboard layout without a touch keyboard.
    if (GetWorld().GetInput().GetKeyDown(engine::Key::F5))
    {
        // Toggled first, so the first press acts as an opened keyboard with its edge at world y 0.
        isScrAreaUp = !isScrAreaUp;
        OnKeybStatus(0.0f, !isScrAreaUp);
    }
}

void InputDialog::OnDestroy()
{
    HoldTask(false);
    // A surplus component destroyed by Awake fails this test and so keeps the live dialog's
    // overlay intact.
    if (state.instance.Get() == this)
    {
        state.instance.Reset();
        if (PelSprite* overlay = state.overlay.Get()) overlay->GetWorld().Destroy(overlay->GetObject());
        state.overlay.Reset();
    }
}

void InputDialog::SubscribeToOkButtonClick(std::function<void()> action)
{
    callbackOk = std::move(action);
}

void InputDialog::SubscribeToCancelButtonClick(std::function<void()> action)
{
    callbackCancel = std::move(action);
}

void InputDialog::UnSubscribeToButtonClick()
{
    callbackOk = nullptr;
    callbackCancel = nullptr;
}

void InputDialog::HideAndDestroy(float dur)
{
    engine::Object* object = _tr.Get();
    // The hiding flag keeps a second click during the slide from starting another one; a dialog on
    // which CreateObj has not run has no _tr and is left as it is.
    if (!object || hiding) return;
    hiding = true;
    // Fades a little faster than the slide, 0.27 s for a dur of 0.3, to finish before
    // DestroyInstance removes the overlay. The task stays paused until then.
    if (PelSprite* overlay = state.overlay.Get()) WidgetParts::OverlayFadeOut(overlay, 0.9f * dur, nullptr);
    engine::TweenManager::Of(GetWorld())
        .LocalMove(*object, _hiddenPos, dur)
        .OnComplete([] { DestroyInstance(); });
}

PelInputText* InputDialog::InputField() const
{
    return pelInputText.Get();
}

ButtonS_UI* InputDialog::ButtonOk() const
{
    return buttonOk.Get();
}

ButtonS_UI* InputDialog::ButtonCancel() const
{
    return buttonCancel.Get();
}

PelSprite* InputDialog::Overlay()
{
    return state.overlay.Get();
}

std::u16string InputDialog::Text() const
{
    const PelInputText* field = pelInputText.Get();
    // A missing field reads the same as an empty one.
    return field ? field->Text() : std::u16string();
}

void InputDialog::SetText(std::u16string_view value)
{
    // Without a field the value is dropped and not kept for later, so CreateObj has to come first.
    if (PelInputText* field = pelInputText.Get()) field->SetText(value);
}

void InputDialog::SetInputDummyText(std::u16string_view value)
{
    if (PelInputText* field = pelInputText.Get()) field->SetDummyText(value);
}

} // namespace pelluvia
