/*
 * Drives the world's HTTP client from the frame loop, polling in PreUpdate and ignoring the other
 * phases.
 */
#include "engine/net/HttpSystem.h"

#include "engine/core/World.h"

namespace engine
{

HttpSystem::HttpSystem(World& world) : client(world.GetClock())
{
}

HttpClient& HttpSystem::CurrentClient()
{
    return World::Current()->GetOrAddSystem<HttpSystem>().client;
}

void HttpSystem::OnPhase(FramePhase phase)
{
    if (phase == FramePhase::PreUpdate) client.Poll();
}

} // namespace engine
