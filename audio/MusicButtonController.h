#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ButtonS_UI;

// The music on/off button of the music, shop and settings screens: a click flips the music
// setting, tells the subscriber and shows the on or off look. It reflects the setting when
// created and after every click or SetState, not otherwise. Main thread only.
class MusicButtonController final : public PelluviaBehaviour
{
public:
    engine::Handle<ButtonS_UI> buttonScpt;
    // Gets the new music setting.
    std::function<void(bool isOn)> OnSwitchOn;

    // A red music button named "Music" of `Size` at `lpos` under parentTrf, with the look of
    // the music setting; null when the button cannot be made. isContour has no effect.
    static MusicButtonController* CreateInstance(engine::Object* parentTrf, engine::Vec2 Size,
                                                 engine::Vec3 lpos, bool isContour);
    void SubscribeOnSwitchState(std::function<void(bool isOn)> callback);
    // Stores the music setting and shows it.
    void SetState(bool isOn);

    void Update() override;

private:
    void ShowSetting();
};

} // namespace pelluvia
