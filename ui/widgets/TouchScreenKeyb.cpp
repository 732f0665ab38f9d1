/*
 * Passes text and state between the app and the system keyboard, and turns the keyboard's whole
 * line of text into changes. Open, IsClose and SetActive maintain the active flag, while IsClose
 * and getPosY_top find out whether the keyboard is on screen. getInputStr and getInputChar each
 * compare the line with their own remembered copy, so polling one does not use up the changes of
 * the other; setText updates both copies.
 */
#include "ui/widgets/TouchScreenKeyb.h"

#include "app/AndroidPlugin.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"

#include "engine/core/Camera.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

namespace pelluvia
{
namespace
{

// Scene units to screen pixels of the current screen height.
float ToScreenPixels(float sceneUnits)
{
    const engine::World* world = engine::World::Current();
    const float pixels = world ? static_cast<float>(world->GetScreen().height) : 0.0f;
    // With a scene 800 units high on a screen of 1600 pixels, 40 units become 80 pixels. Without a
    // world, or with a scene height that is not above 0, the result is 0.
    return PelluviaController::ScreenHeight > 0.0f ? sceneUnits * pixels / PelluviaController::ScreenHeight
                                                   : 0.0f;
}

int Channel(float value)
{
    // Expects a channel in 0..1 and cuts off the fraction, so 0.5 becomes 127.
    return static_cast<int>(value * 255.0f);
}

} // namespace

std::string TouchScreenKeyb::Open(KeybType, bool hideInput, bool, bool, const engine::Color& fontColor)
{
    state._PosY_top = -PelluviaController::ScreenHeight * 0.5f;
    const bool unset =
        fontColor.r == 0.0f && fontColor.g == 0.0f && fontColor.b == 0.0f && fontColor.a == 0.0f;
    const int fontColorARGB = unset ? ColorUtils::argb(255, 150, 150, 255)
                                    : ColorUtils::argb(Channel(fontColor.a), Channel(fontColor.r),
                                                       Channel(fontColor.g), Channel(fontColor.b));
    SetKnownFocusLossFlag(true);
    const float lineHeight = hideInput ? 0.0f : ToScreenPixels(PelluviaController::padding * 10.0f);
    if (state._active) return "";
    const int bgColorARGB = ColorUtils::argb(255, 250, 250, 250);
    const float fontSize = ToScreenPixels(PelluviaController::padding * 3.2f);
    std::string reply = AndroidPlugin::OpenKeyboard(hideInput, fontColorARGB, bgColorARGB,
                                                    static_cast<int>(lineHeight), static_cast<int>(fontSize));
    state._active = reply == "ok";
    if (!state._active) Dbg::LogWarning("AndroidKeyboardError: " + reply);
    // Opening does not yet count as being on screen: visible turns true when IsClose or
    // getPosY_top finds the keyboard there, and until then getInputStr returns nothing.
    state._visible = false;
    return reply;
}

bool TouchScreenKeyb::IsClose()
{
    if (AndroidPlugin::isActive())
    {
        state._visible = state._active = true;
        SetKnownFocusLossFlag(true);
        return false;
    }
    state._visible = state._active = false;
    SetKnownFocusLossFlag(false);
    return true;
}

void TouchScreenKeyb::SetActive(bool value)
{
    state._active = value;
    // Passing true only sets the flag; it is Open that brings the keyboard up.
    if (value) return;
    state._visible = false;
    SetKnownFocusLossFlag(false);
    AndroidPlugin::hideKeyboard();
}

std::string TouchScreenKeyb::setText(std::u16string_view text)
{
    if (!state._active) return "_active == false";
    state.tempTxt = std::u16string(text);
    state.bIsSetText = true;
    std::string reply = AndroidPlugin::setText(engine::Utf::ToUtf8(text));
    // Both remembered copies take the pushed text, so neither getInputStr nor getInputChar reports
    // it as typed by the user.
    state.keybTextLength_Last = static_cast<float>(text.size());
    state.inputCharTextLast = std::u16string(text);
    state.keyboardTextPrev = std::u16string(text);
    return reply;
}

float TouchScreenKeyb::getPosY_top()
{
    state.keybHeight = AndroidPlugin::getKeyboardHeight();
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (state.keybHeight < 1 || !camera)
    {
        state._visible = state.keybHeight >= 1;
        state._PosY_top = -PelluviaController::ScreenHeight * 0.5f;
        return state._PosY_top;
    }
    state._visible = true;
    // The height in pixels is used as a screen y counted from the bottom edge, which makes it the
    // keyboard's top edge.
    state._PosY_top = camera->ScreenToWorldPoint({0.0f, static_cast<float>(state.keybHeight), 0.0f}).y;
    return state._PosY_top;
}

std::u16string TouchScreenKeyb::getInputStr(int)
{
    if (!state._visible) return {};
    state.tempTxt = engine::Utf::ToUtf16(AndroidPlugin::getText());
    std::u16string result;
    if (state.tempTxt != state.keyboardTextPrev)
        result = state.tempTxt.empty() ? std::u16string(emptiedMarker) : state.tempTxt;
    state.keyboardTextPrev = state.tempTxt;
    return result;
}

std::u16string TouchScreenKeyb::getInputChar()
{
    if (!state._active) return {};
    if (state.bIsSetText)
    {
        state.bIsSetText = false;
        return {};
    }
    const std::u16string now = engine::Utf::ToUtf16(AndroidPlugin::getText());
    // This is a reference to the stored text, so the stored text may only be replaced after the
    // events have been built from it.
    const std::u16string& before = state.inputCharTextLast;
    if (now == before) return {};
    std::size_t common = 0;
    while (common < now.size() && common < before.size() && now[common] == before[common])
        ++common;
    // Going from "cat" to "car" leaves a common start of 2, which gives one backspace followed by
    // "r".
    std::u16string events(before.size() - common, u'\b');
    events.append(now, common);
    state.tempTxt = now;
    state.keybTextLength_Last = static_cast<float>(now.size());
    state.inputCharTextLast = now;
    return events;
}

void TouchScreenKeyb::SetKnownFocusLossFlag(bool value)
{
    if (state.focusLossMarked == value) return;
    state.focusLossMarked = value;
    PlatformAPIs::SetisKnownFocusLoss(value);
}

} // namespace pelluvia
