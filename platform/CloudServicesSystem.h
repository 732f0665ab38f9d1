#pragma once

#include "engine/core/FrameSystem.h"

namespace engine
{
class World;
}

namespace pelluvia
{

// Delivers the sign-in and database clients' results on the main thread: polls
// AuthService::DefaultInstance() and RtDatabase::DefaultInstance() once a frame, in
// FramePhase::PreUpdate (before Start and Update). Add it to the world once
// (world.GetOrAddSystem<CloudServicesSystem>()).
class CloudServicesSystem final : public engine::FrameSystem
{
public:
    explicit CloudServicesSystem(engine::World& world) {}
    void OnPhase(engine::FramePhase phase) override;
};

} // namespace pelluvia
