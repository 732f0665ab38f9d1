/*
 * Ties a button to the stored music setting, which is the single source of the look: ShowSetting
 * reads it back each time and keeps no copy. Clicks are polled in Update.
 */
#include "audio/MusicButtonController.h"

#include "settings/Settings.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"

namespace pelluvia
{

MusicButtonController* MusicButtonController::CreateInstance(engine::Object* parentTrf, engine::Vec2 Size,
                                                             engine::Vec3 lpos, bool isContour)
{
    ButtonS_UI* button = ButtonS_UI::CreateButtonS(parentTrf, lpos.x, lpos.y, lpos.z, ButtonTypes::Music,
                                                   Size.x, Size.y, ButtonColors::Red, "", 0.0f, 45.0f);
    if (!button) return nullptr;
    engine::Object& object = button->GetObject();
    object.SetName("Music");
    auto& controller = object.AddComponent<MusicButtonController>();
    controller.buttonScpt = button;
    // Needs buttonScpt, set just above; without it ShowSetting returns and the button keeps its
    // initial look.
    controller.ShowSetting();
    return &controller;
}

void MusicButtonController::SubscribeOnSwitchState(std::function<void(bool isOn)> callback)
{
    // Replaces the earlier subscriber; an empty function unsubscribes. SetState does not call it,
    // only a click does.
    OnSwitchOn = std::move(callback);
}

void MusicButtonController::SetState(bool isOn)
{
    Settings::SetMusicOn(isOn);
    ShowSetting();
}

void MusicButtonController::ShowSetting()
{
    ButtonS_UI* button = buttonScpt.Get();
    if (!button) return;
    if (Settings::MusicOn())
        button->SetButtonOn(true);
    else
        button->SetButtonOff(false);
}

void MusicButtonController::Update()
{
    ButtonS_UI* button = buttonScpt.Get();
    if (!button || !button->IsUpCheckOnce()) return;
    const bool isOn = !Settings::MusicOn();
    // Stored before the callback runs, so a subscriber that reads the setting already sees the new
    // value.
    Settings::SetMusicOn(isOn);
    if (OnSwitchOn) OnSwitchOn(isOn);
    ShowSetting();
}

} // namespace pelluvia
