#pragma once

#include "engine/core/Clock.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"

#include <memory>
#include <string_view>
#include <vector>

namespace engine
{

class Camera;

// The scene: root objects, the frame loop and the engine services. One world exists at a
// time (World::Current); main thread only. Frame order (Step):
//   1. input sampling, then FramePhase::Input (pointer dispatch)
//   2. FramePhase::PreUpdate (network, workers)
//   3. zero or more fixed steps: FixedUpdate, then FramePhase::Fixed (triggers)
//   4. Start of components added before this frame, then Update
//   5. routines: timed, one-frame and condition waits
//   6. FramePhase::Tween
//   7. LateUpdate
//   8. FramePhase::Draw
//   9. end-of-frame routines
//  10. deferred and delayed destroys; memory of destroyed objects is released
class World final
{
public:
    explicit World(Clock& clock);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that exists now, or nullptr.
    static World* Current();

    // ---- objects ----
    // Creates an active object at the local origin, under `parent` or as a root.
    Object& CreateObject(std::string name, Object* parent = nullptr);
    // Deep copy of `source` with its children and cloneable components, under `parent`
    // (or as a root) with the same local placement.
    Object& Instantiate(const Object& source, Object* parent = nullptr);
    // Copy of `source`'s looks only: the same tree and placement, with just the components
    // that draw (see Component::Draws). What a picture does (buttons, its scripts) stays with
    // the original, so a copy that only shows it, such as a flying double, leaves nothing out.
    Object& InstantiateLooks(const Object& source, Object* parent = nullptr);

    // Deferred: the object and its subtree go at the end of this frame (or after `delay`
    // seconds of scaled time). Until then they still work and read as alive.
    void Destroy(Object& object, float delaySeconds = 0.0f);
    void Destroy(Component& component);
    // At once: hooks run now and handles read as absent on return. Memory is released at
    // the end of the frame, so a component may destroy its own object from a hook.
    void DestroyImmediate(Object& object);
    void DestroyImmediate(Component& component);

    const std::vector<std::unique_ptr<Object>>& Roots() const { return roots; }
    // First active object with this name (or "a/b" path from a root), depth first.
    Object* Find(std::string_view nameOrPath) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;

    // ---- services ----
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    Input& GetInput() { return input; }
    Screen& GetScreen() { return screen; }
    const Screen& GetScreen() const { return screen; }
    RoutineScheduler& Routines() { return routines; }
    Clock& GetClock() const { return clock; }

    template <class T>
    T* GetSystem() const
    {
        for (const auto& s : systems)
            if (auto* t = dynamic_cast<T*>(s.get())) return t;
        return nullptr;
    }
    // Systems run in the order they were added; one added during a phase joins that phase.
    template <class T, class... Args>
    T& AddSystem(Args&&... args)
    {
        auto system = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *system;
        systems.push_back(std::move(system));
        return ref;
    }
    template <class T>
    T& GetOrAddSystem()
    {
        if (T* t = GetSystem<T>()) return *t;
        return AddSystem<T>(*this);
    }

    // ---- cameras ----
    // Enabled cameras on active objects, by ascending depth.
    std::vector<Camera*> Cameras() const;
    // The enabled camera tagged "MainCamera", else the first enabled camera; nullptr if none.
    Camera* MainCamera() const;

    // ---- frames ----
    void Step();

    // ---- application events ----
    void SetApplicationFocus(bool focused);
    void SetApplicationPause(bool paused);
    void NotifyLowMemory();
    // Runs OnApplicationQuit and raises QuitRequested.
    void Quit();
    bool QuitRequested() const { return quitRequested; }
    // True while the destructor tears the scene down; services send no messages then.
    bool IsTearingDown() const { return tearingDown; }

    // Counts, for tests and the developer console.
    std::size_t LiveComponentCount() const;

private:
    friend class Object;
    friend class Component;
    friend class Camera;

    void RegisterComponent(Component& component);
    void AwakeAndEnable(Component& component);
    void NotifyEnable(Component& component);
    void NotifyDisable(Component& component);
    void TearDown(Object& object);
    void TearDown(Component& component);
    void Detach(Object& object);
    void RunDeferredDestroys();
    void CompactComponents();
    // Runs Start, in creation order, of the components enabled on active objects that have
    // not started.
    void StartEnabled();
    Object& CloneTree(const Object& source, Object* parent, bool looksOnly);
    // Over every started component enabled on an active object whose class does not leave
    // `hook` (Component::HookBits) empty.
    template <class Fn>
    void ForEachComponent(Fn&& fn, unsigned hook = 0);
    template <class Fn>
    void ForEachSystem(Fn&& fn);

    Clock& clock;
    Time time;
    Input input;
    Screen screen;
    RoutineScheduler routines;
    std::vector<std::unique_ptr<FrameSystem>> systems;

    std::vector<std::unique_ptr<Object>> roots;
    std::vector<Component*> components; // creation order; null where destroyed
    std::size_t destroyedComponents = 0;
    // Per hook (Update, LateUpdate, FixedUpdate), the indices into `components` of those whose
    // class does not leave it empty, in creation order: a frame's loops touch only them, not
    // every component of a large screen (several times a frame for the fixed steps).
    std::vector<std::size_t> hooked[3];
    // Indices of components enabled since the last frame's starts that may still need Start.
    std::vector<std::size_t> unstarted;
    std::vector<Camera*> cameras;

    struct PendingDestroy
    {
        Handle<Object> object;
        Handle<Component> component;
        double dueTime = 0.0;
    };
    std::vector<PendingDestroy> pendingDestroys;
    std::vector<std::unique_ptr<Object>> graveyard;
    std::vector<std::unique_ptr<Component>> componentGraveyard;

    double lastRealSeconds = 0.0;
    bool firstFrame = true;
    bool quitRequested = false;
    bool tearingDown = false;
};

} // namespace engine
