#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Instance.h"
#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/RoutineScheduler.h"

#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

namespace engine
{

class Object;
class World;

// Base of everything attached to an object. Hooks are virtual with empty defaults and are
// driven by the world, so overrides never call the base. Lifecycle, in order:
//   Awake       at once when added (or cloned);
//   OnEnable    when it becomes enabled while its object is active in the hierarchy;
//   Start       on the first frame after it was added, before that frame's Update,
//               once it is enabled and active;
//   FixedUpdate each fixed step; Update each frame; LateUpdate after tweens;
//   OnDisable   when it stops being enabled-and-active (also just before OnDestroy);
//   OnDestroy   when it or its object is destroyed. Its routines stop there.
// Pointer hooks come from the collider on the same object (physics); trigger hooks pass
// the other collider. Components are owned by their object and are not copyable, except
// through Clone (see Cloneable).
class Component : public Instance
{
public:
    ~Component() override;

    Object& GetObject() const { return *owner; }
    World& GetWorld() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool value);
    bool IsActiveAndEnabled() const;
    // True between a deferred Destroy call and the end of the frame.
    bool IsBeingDestroyed() const { return destroyPending; }
    bool IsDestroyed() const { return destroyed; }

    // ---- routines (owned by this component, stopped when it is destroyed) ----
    RoutineHandle StartRoutine(Routine routine);
    // An exception ends the routine and is handed to onDone (null on a normal end).
    RoutineHandle StartGuardedRoutine(Routine routine, RoutineScheduler::DoneCallback onDone);
    void StopRoutine(const RoutineHandle& handle);
    void StopAllRoutines();
    // Calls `call` after `delaySeconds` of scaled time, unless this component dies first.
    RoutineHandle Invoke(std::function<void()> call, float delaySeconds);

    // Deep copy used by World::Instantiate; null when the component cannot be cloned.
    virtual std::unique_ptr<Component> Clone() const { return nullptr; }
    // True for a component that draws (what World::InstantiateLooks copies).
    virtual bool Draws() const { return false; }
    // Which of Update, LateUpdate and FixedUpdate its class leaves as Component declares them
    // (empty), so that the world never calls them: a sum of HookBits. Cloneable tells for the
    // class it clones; any other class says none. Read once, when the component is added.
    enum HookBits : unsigned
    {
        UpdateHook = 1u,
        LateUpdateHook = 2u,
        FixedUpdateHook = 4u,
    };
    virtual unsigned EmptyHooks() const { return 0; }

    // ---- hooks ----
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void FixedUpdate() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool focused) {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}
    virtual void OnLowMemory() {}

    virtual void OnMouseDown() {}
    virtual void OnMouseUp() {}
    virtual void OnMouseUpAsButton() {}
    virtual void OnMouseEnter() {}
    virtual void OnMouseOver() {}
    virtual void OnMouseExit() {}
    virtual void OnTriggerEnter(Component& other) {}
    virtual void OnTriggerStay(Component& other) {}
    virtual void OnTriggerExit(Component& other) {}

protected:
    Component() = default;
    // For Cloneable: copies settings, never identity or owner.
    Component(const Component& other) : Instance(), enabled(other.enabled) {}

private:
    friend class Object;
    friend class World;

    Object* owner = nullptr;
    bool enabled = true;
    bool enableNotified = false; // OnEnable ran without a matching OnDisable
    bool started = false;
    bool destroyPending = false;
    bool destroyed = false;
    unsigned emptyHooks = 0;
    std::size_t updateIndex = 0;
};

// Gives a component a Clone() that copy-constructs it. Handles it holds still point at the
// originals' targets after cloning.
template <class Derived, class Base = Component>
class Cloneable : public Base
{
public:
    std::unique_ptr<Component> Clone() const override
    {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    // A hook is empty when neither Derived nor a class between it and Component declares it (one
    // declared out of reach counts as declared); a class derived from Derived may, so only an
    // object of Derived itself says so.
    unsigned EmptyHooks() const override
    {
        using Hook = void (Component::*)();
        if (typeid(*this) != typeid(Derived)) return 0;
        constexpr bool update = requires
        {
            requires std::is_same_v<decltype(&Derived::Update), Hook>;
        };
        constexpr bool late = requires
        {
            requires std::is_same_v<decltype(&Derived::LateUpdate), Hook>;
        };
        constexpr bool fixed = requires
        {
            requires std::is_same_v<decltype(&Derived::FixedUpdate), Hook>;
        };
        return (update ? Component::UpdateHook : 0u) | (late ? Component::LateUpdateHook : 0u) |
               (fixed ? Component::FixedUpdateHook : 0u);
    }

protected:
    using Base::Base;
    Cloneable() = default;
    Cloneable(const Cloneable&) = default;
};

} // namespace engine
