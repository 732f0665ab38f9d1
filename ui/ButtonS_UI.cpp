/*
 * Builds a button from a tinted sprite with a caption child and passes its clicks on. A pointer
 * release and a direct Click take the same path: the click is latched in a flag for owners that
 * poll, then the handlers run with the button's id. Both looks go through one function that raises
 * the shared signal last, so listeners find the state and the mark already updated.
 */
#include "ui/ButtonS_UI.h"

#include "app/PelluviaController.h"
#include "ui/IPelText.h"
#include "ui/PelSprite.h"
#include "ui/UTextCreate.h"

#include "engine/core/Object.h"

#include <utility>

namespace pelluvia
{

namespace
{
engine::Color Tint(ButtonColors color)
{
    switch (color)
    {
    case ButtonColors::Red:
        return {0.85f, 0.25f, 0.2f, 1.0f};
    case ButtonColors::Green:
        return {0.3f, 0.7f, 0.3f, 1.0f};
    case ButtonColors::Yellow:
        return {0.95f, 0.8f, 0.2f, 1.0f};
    case ButtonColors::Gray:
        return {0.6f, 0.6f, 0.6f, 1.0f};
    // Colours without a case of their own come out blue.
    default:
        return {0.2f, 0.45f, 0.85f, 1.0f};
    }
}
} // namespace

ButtonS_UI* ButtonS_UI::CreateButtonS(engine::Object* parent, float x, float y, float z, ButtonTypes type,
                                      float width, float height, ButtonColors color, std::string_view caption,
                                      float, float maxFontSize)
{
    // Both sides must be positive, or the whole default applies: with a padding of 9, a request
    // for 80 x 0 gives 54 x 13.5.
    const engine::Vec2 size =
        width > 0.0f && height > 0.0f
            ? engine::Vec2{width, height}
            : engine::Vec2{6.0f * PelluviaController::padding, 1.5f * PelluviaController::padding};
    PelSprite* back =
        PelSprite::CreateSpriteFromTexture("Button", parent, size, "", true, false, engine::Vec4(0.0f), true,
                                           engine::Anchor::MiddleCenter, false);
    if (!back) return nullptr;
    back->SetColor(Tint(color));
    engine::Object& object = back->GetObject();
    object.SetLocalPosition({x, y, z});
    auto& button = object.AddComponent<ButtonS_UI>();
    button.type = type;
    button.size = size;
    button.caption = UTextCreate::CreateUiTextGO(&object, "Caption", false);
    // A missing caption still leaves a working button, so the caption methods check the pointer as
    // well.
    if (button.caption)
    {
        button.caption->SetTextContainerSize(size * 0.9f);
        button.caption->FontSize(maxFontSize > 0.0f ? maxFontSize : 45.0f, 10.0f);
        button.caption->SetText(caption);
    }
    return &button;
}

std::u16string ButtonS_UI::ButtonCaptionText() const
{
    return caption ? caption->Text() : std::u16string();
}

void ButtonS_UI::SetButtonCaptionText(std::string_view text)
{
    if (caption) caption->SetText(text);
}

void ButtonS_UI::SubscribeOnButtonClick(ClickHandler handler)
{
    // Calling an empty std::function throws, so an empty handler is dropped here and not at the
    // click.
    if (handler) handlers.push_back(std::move(handler));
}

void ButtonS_UI::Click()
{
    // Set before the handlers run, so one that polls IsUpCheckOnce already gets this click.
    upCheck = true;
    // A handler may destroy the button's screen.
    const std::vector<ClickHandler> running = handlers;
    for (const ClickHandler& handler : running)
        handler(id);
}

void ButtonS_UI::OnMouseUpAsButtonS()
{
    Click();
}

bool ButtonS_UI::IsUpCheckOnce()
{
    // Several clicks between two polls are reported as one.
    return std::exchange(upCheck, false);
}

void ButtonS_UI::SetButtonOn(bool)
{
    SetLook(true);
}

void ButtonS_UI::SetButtonOff(bool)
{
    SetLook(false);
}

void ButtonS_UI::SetLook(bool on)
{
    onLook = on;
    if (engine::Object* mark = GetObject().FindChild("offLine")) mark->SetActive(!on);
    lookChanged.Raise(GetObject(), on);
}

void ButtonS_UI::SetVisible(bool value)
{
    GetObject().SetActive(value);
}

} // namespace pelluvia
