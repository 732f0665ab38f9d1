#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/net/HttpClient.h"

namespace engine
{

class World;

// The world's HTTP client, polled once per frame in FramePhase::PreUpdate, so request
// callbacks run on the main thread before the frame's Update. Get it with
// world.GetOrAddSystem<HttpSystem>().Client(). Time-outs follow the world's clock.
class HttpSystem final : public FrameSystem
{
public:
    explicit HttpSystem(World& world);

    HttpClient& Client() { return client; }
    // The client of World::Current(), adding the system on first use. A world must exist.
    static HttpClient& CurrentClient();
    void OnPhase(FramePhase phase) override;

private:
    HttpClient client;
};

} // namespace engine
