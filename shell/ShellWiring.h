#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Subscribes the shell to the app core's events, for as long as `owner` lives (at start-up the
// root object): each event sent gets the common properties and refreshes the user properties,
// a change of the app texts rebuilds the level names, and the platform bridge's share results,
// deep links and notification taps reach the root component (a shared app text also earns the
// share-app achievements); the base objects start the GPU speed estimate, and the unsafe
// bands of the screen are covered or uncovered (PelluviaStartup). The developer tools' asks
// reach the shell too: the panel's "GoTo" follows its link, the clearing of downloaded content
// resets the reminders and drops the pending catalogue fetches, and the developer screen's
// server switch fetches the languages document again. Call once per owner.
class ShellWiring final
{
public:
    ShellWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
