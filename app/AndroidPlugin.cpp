/*
 * Forwards each keyboard call to the plug-in, which keybObj looks up afresh by way of
 * AndroidActivity and the activity's keyb. No pointer is kept between calls, so each caller tests
 * the result and turns null into its own failure value. Only getKeyboardHeight changes the
 * plug-in's answer, scaling it to the window and adding padding.
 */
#include "app/AndroidPlugin.h"

#include "app/AndroidActivity.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "platform/DesktopActivity.h"
#include "platform/SoftKeyboard.h"

#include "engine/core/World.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

SoftKeyboard* AndroidPlugin::keybObj()
{
    DesktopActivity* activity = AndroidActivity::activityObj();
    SoftKeyboard* keyboard = activity ? activity->keyb() : nullptr;
    // Without an activity, activityObj has already logged its warning, so this one is kept for a
    // missing plug-in.
    if (activity && !keyboard) Dbg::LogWarning("AndroidPlugin: the activity has no field \"keyb\"");
    return keyboard;
}

float AndroidPlugin::getMusicVolume()
{
    SoftKeyboard* keyboard = keybObj();
    return keyboard ? keyboard->getMusicVolume() : -1.0f;
}

int AndroidPlugin::getKeyboardHeight()
{
    SoftKeyboard* keyboard = keybObj();
    // Returns before the padding is added, so a missing plug-in gives exactly 0.
    if (!keyboard) return 0;
    int height = keyboard->getKeyboardHeight();
    // The desktop stand-in's height is set for a window whose shorter side is 720 pixels: it
    // scales with the window as the scene does, so a small window keeps room for the text line.
    if (const engine::World* world = engine::World::Current(); world && height > 0)
    {
        const engine::Screen& screen = world->GetScreen();
        const int shorter = std::min(screen.width, screen.height);
        // A height of 300 stays 300 in a 1280x720 window and becomes 300 * 360 / 720 = 150 in a
        // 640x360 one.
        if (shorter > 0)
            height = static_cast<int>(std::lround(static_cast<double>(height) * shorter / 720.0));
    }
    // The padding is cut to a whole number before the sum and is added to a height of 0 too.
    return height + static_cast<int>(PelluviaController::padding);
}

std::string AndroidPlugin::OpenKeyboard(bool hideInput, int fontColorARGB, int bgColorARGB, int iHeight_dp,
                                        int sizeFont_dp)
{
    SoftKeyboard* keyboard = keybObj();
    if (!keyboard) return std::string(missingPluginError);
    return keyboard->OpenKeyboard(hideInput, fontColorARGB, bgColorARGB, iHeight_dp, sizeFont_dp);
}

std::string AndroidPlugin::getText()
{
    SoftKeyboard* keyboard = keybObj();
    return keyboard ? keyboard->getText() : std::string();
}

std::string AndroidPlugin::setText(std::string_view text)
{
    SoftKeyboard* keyboard = keybObj();
    return keyboard ? keyboard->setText(text) : std::string(missingPluginError);
}

int AndroidPlugin::hideKeyboard()
{
    SoftKeyboard* keyboard = keybObj();
    return keyboard ? keyboard->hideKeyboard() : -1;
}

bool AndroidPlugin::isActive()
{
    SoftKeyboard* keyboard = keybObj();
    return keyboard && keyboard->isActive();
}

} // namespace pelluvia
