#pragma once

namespace engine
{

class Component;
class Object;
class World;

// The points in a frame where engine services (physics, tweens, network, rendering,
// audio) run; see engine/README.md for the whole order.
enum class FramePhase
{
    Input,     // after input sampling: pointer dispatch to colliders
    PreUpdate, // before Start/Update: network and worker polling, their callbacks
    Fixed,     // inside each fixed step, after FixedUpdate: triggers
    Tween,     // after the routine phase
    Draw,      // after LateUpdate
};

// An engine service driven by the world. Owned by the world (World::AddSystem).
class FrameSystem
{
public:
    virtual ~FrameSystem() = default;
    virtual void OnPhase(FramePhase phase) {}
    // Called during destruction, after OnDestroy, while the object or component is still
    // intact and its handles still resolve.
    virtual void OnObjectDestroyed(Object& object) {}
    virtual void OnComponentDestroyed(Component& component) {}
    // World::SetApplicationPause, after the components' OnApplicationPause.
    virtual void OnApplicationPause(bool paused) {}
};

} // namespace engine
