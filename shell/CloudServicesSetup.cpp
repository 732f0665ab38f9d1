/*
 * Decides whether this run gets a chat, builds the sign-in client and the database client for the
 * API host and hands both over as the default instances. Start finishes its checks before it
 * creates anything, so a refused host costs one log line and leaves the defaults as they were.
 */
#include "shell/CloudServicesSetup.h"

#include "platform/AuthService.h"
#include "platform/CloudServicesSystem.h"
#include "platform/RemoteAuthService.h"
#include "platform/RemoteRtDatabase.h"
#include "platform/RtDatabase.h"
#include "storage/Backend.h"
#include "storage/ServerHosts.h"
#include "storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/io/FileSystem.h"

#include <charconv>

namespace pelluvia
{

void CloudServicesSetup::Start(engine::World& world)
{
    const std::string host = Storage::ApiHost();
    if (!Backend::IsLoopbackHost(host) && host != ServerHosts::local)
    {
        engine::Log::Info("Chat: off (the chat is served by the local development server only).");
        return;
    }
    std::string name = host;
    int port = 80;
    if (const std::size_t colon = host.rfind(':'); colon != std::string::npos)
    {
        // "localhost:8080" is split at its last colon into name "localhost" and port 8080; without
        // a colon the whole host is the name and the port stays 80.
        name = host.substr(0, colon);
        const std::string_view digits = std::string_view(host).substr(colon + 1);
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
        // from_chars stops at the first character that is no digit, so the end check turns down
        // "80x"; an empty port fails through the error code.
        if (error != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535)
        {
            engine::Log::Warning("Chat: off (no port in the server's address).");
            return;
        }
    }
    auto auth = std::make_unique<RemoteAuthService>(
        "http://" + host, engine::FileSystem::DataFolder() / "auth-session", world.GetClock());
    // Built before auth is moved away: the move hands over ownership, while the object that the
    // database client refers to stays at its address.
    auto database = std::make_unique<RemoteRtDatabase>(name, port, *auth);
    AuthService::SetDefaultInstance(std::move(auth));
    RtDatabase::SetDefaultInstance(std::move(database));
    world.GetOrAddSystem<CloudServicesSystem>();
    engine::Log::Info("Chat: signing in and chatting through http://" + host + "/");
}

void CloudServicesSetup::Stop()
{
    // The database client signs in through the sign-in client: it goes first.
    RtDatabase::SetDefaultInstance(nullptr);
    AuthService::SetDefaultInstance(nullptr);
}

} // namespace pelluvia
