#pragma once

#include "app/BackController.h"

#include <string_view>

namespace pelluvia
{

// One press of the back key: closes a dialog, the input dialog or the achievements table, or
// goes back one screen by BackController's list (reopening a lesson's information or task, or
// restarting a lesson that is no longer on screen), or, when the list says so, leaves the app.
// Ignored while the loading bar is shown. Static, main thread only.
class BackKey final
{
public:
    BackKey() = delete;

    static void DoBack();
    static std::string_view SceneTypeName(BackController::SceneType type);
};

} // namespace pelluvia
