#pragma once

#include "platform/RemoteAuthService.h"
#include "platform/RemoteRtDatabase.h"

#include "engine/core/Clock.h"

#include <filesystem>

namespace pelluvia
{

// One app's sign-in and real-time database clients, as the app makes them, against a
// development server on 127.0.0.1:`port`, its sign-in kept in `folder`; Poll moves both on as
// a frame of the app would. For tests and benchmarks of the chat.
struct LocalChatApp
{
    LocalChatApp(int port, const std::filesystem::path& folder);

    void Poll();

    engine::SystemClock clock;
    RemoteAuthService auth;
    RemoteRtDatabase db;
};

} // namespace pelluvia
