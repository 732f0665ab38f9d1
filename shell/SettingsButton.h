#pragma once

#include "app/PelluviaController.h"

#include <string_view>

namespace pelluvia
{

// The settings button of the engine's scene data with a hidden gesture: a press anywhere on the
// screen (pointer button 0) held for more than pressTimeout seconds (engine time) flips
// developer mode once per press, showing the root component's developer sprite when developer
// mode goes on and the normal settings sprite when it goes off. Developer builds only
// (CoreSettings::devApp): in a release build the press does nothing. Without a sprite renderer
// on its object it logs a warning and changes nothing.
class SettingsButton final : public PelluviaController
{
public:
    float pressTimeout = 5.0f;
    float timestamp = 0.0f;
    bool clicked = false;

    // The two looks: sprites of the renderer's collection.
    static constexpr std::string_view developerSprite = "keyIcon";
    static constexpr std::string_view normalSprite = "gearIcon";

    void LongClick();
    void Update() override;
};

} // namespace pelluvia
