#include "app/AndroidPlugin.h"

#include "app/AndroidActivity.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "platform/DesktopActivity.h"
#include "platform/SoftKeyboard.h"

namespace pelluvia
{

SoftKeyboard* AndroidPlugin::keybObj()
{
    DesktopActivity* activity = AndroidActivity::activityObj();
    SoftKeyboard* keyboard = activity ? activity->keyb() : nullptr;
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
    if (!keyboard) return 0;
    return keyboard->getKeyboardHeight() + static_cast<int>(PelluviaController::padding);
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
