/*
 * Owns the object tree and drives it frame by frame. Step() reads the clock, then runs input,
 * services, fixed steps, starts, updates, routines, tweens, late updates, drawing and destroys in
 * that order. Components sit in one flat array, and the hook lists and the unstarted list hold
 * indices into it. Destroying leaves a null there, so indices hold until CompactComponents()
 * renumbers them at the end of the frame. Destroyed objects wait in graveyards until then, so a
 * hook still running on one keeps valid memory.
 */
#include "engine/core/World.h"

#include "engine/core/Camera.h"
#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <limits>

namespace engine
{

namespace
{
World* currentWorld = nullptr;
} // namespace

World::World(Clock& c) : clock(c), time(c), routines(time)
{
    if (currentWorld) Log::Warning("A second world was created; World::Current now names the newest");
    currentWorld = this;
    lastRealSeconds = clock.RealSeconds();
}

World::~World()
{
    tearingDown = true;
    // The loop also takes roots that an OnDestroy creates meanwhile. Systems are cleared after it,
    // because TearDown() still reports destroyed objects to them.
    while (!roots.empty())
        DestroyImmediate(*roots.back());
    graveyard.clear();
    componentGraveyard.clear();
    systems.clear();
    if (currentWorld == this) currentWorld = nullptr;
}

World* World::Current()
{
    return currentWorld;
}

template <class Fn>
void World::ForEachSystem(Fn&& fn)
{
    // Index loop: a system added from inside a callback is called in this same pass.
    for (std::size_t i = 0; i < systems.size(); ++i)
        fn(*systems[i]);
}

// ---- objects ----

Object& World::CreateObject(std::string name, Object* parent)
{
    auto object = std::make_unique<Object>(*this, std::move(name));
    Object& ref = *object;
    ref.parent = parent;
    ref.activeInHierarchy = parent ? parent->activeInHierarchy : true;
    (parent ? parent->children : roots).push_back(std::move(object));
    return ref;
}

Object& World::Instantiate(const Object& source, Object* parent)
{
    return CloneTree(source, parent, false);
}

Object& World::InstantiateLooks(const Object& source, Object* parent)
{
    return CloneTree(source, parent, true);
}

// Copies the object's own fields, then its components, then its children by recursion. With
// looksOnly, components whose Draws() is false are left out without a warning, but their objects
// are still copied, so the tree keeps its shape.
Object& World::CloneTree(const Object& source, Object* parent, bool looksOnly)
{
    Object& copy = CreateObject(source.name, parent);
    copy.tag = source.tag;
    copy.layer = source.layer;
    copy.localPosition = source.localPosition;
    copy.localRotation = source.localRotation;
    copy.localEuler = source.localEuler;
    copy.localScale = source.localScale;
    copy.SetActive(source.activeSelf);
    for (const auto& component : source.components)
    {
        if (component->destroyed || (looksOnly && !component->Draws())) continue;
        if (auto clone = component->Clone())
            copy.Attach(std::move(clone));
        else
            Log::Warning("Instantiate: a component of '" + source.name +
                         "' cannot be cloned and was left out");
    }
    for (const auto& child : source.children)
        if (!child->destroyed) CloneTree(*child, &copy, looksOnly);
    return copy;
}

// Queues the object for RunDeferredDestroys(). The due time is in scaled seconds, so a delay
// stands still while timeScale is 0: at time 3.0, a delay of 0.5 falls due in the first frame
// whose time reaches 3.5. destroyPending is set only when there is no delay.
void World::Destroy(Object& object, float delaySeconds)
{
    if (object.destroyed) return;
    if (delaySeconds <= 0.0f) object.destroyPending = true;
    pendingDestroys.push_back({Handle<Object>(object), {}, time.time + std::max(0.0f, delaySeconds)});
}

void World::Destroy(Component& component)
{
    if (component.destroyed) return;
    component.destroyPending = true;
    pendingDestroys.push_back({{}, Handle<Component>(component), time.time});
}

// Destroys the object and its subtree now. Only the top object is detached; its descendants stay
// in their parents' lists and are freed along with it.
void World::DestroyImmediate(Object& object)
{
    if (object.destroyed) return;
    // Disable the whole subtree first, so no OnDestroy sees a half-enabled tree.
    struct Walk
    {
        static void Disable(World& world, Object& o)
        {
            o.destroyed = true;
            o.activeInHierarchy = false;
            for (std::size_t i = 0; i < o.components.size(); ++i)
                world.NotifyDisable(*o.components[i]);
            for (std::size_t i = 0; i < o.children.size(); ++i)
                Disable(world, *o.children[i]);
        }
    };
    Walk::Disable(*this, object);
    TearDown(object);
    Detach(object);
}

// Takes the components, then the children, then tells the systems, and releases the slot last, so
// it is still held during those callbacks. There is no early return on destroyed, because
// Walk::Disable has already set that flag.
void World::TearDown(Object& object)
{
    object.destroyed = true;
    object.activeInHierarchy = false;
    // Index loops: an OnDestroy may still add components or children to a dying object.
    for (std::size_t i = 0; i < object.components.size(); ++i)
        TearDown(*object.components[i]);
    for (std::size_t i = 0; i < object.children.size(); ++i)
        TearDown(*object.children[i]);
    ForEachSystem([&](FrameSystem& system) { system.OnObjectDestroyed(object); });
    object.ReleaseSlot();
}

void World::TearDown(Component& component)
{
    if (component.destroyed) return;
    // Set before any callback, so an OnDestroy that destroys its own component again returns at
    // the check above.
    component.destroyed = true;
    NotifyDisable(component);
    Guarded("OnDestroy", [&] { component.OnDestroy(); });
    // Routines are found by their owner's slot, so this must come before ReleaseSlot().
    routines.StopAll(component.Slot());
    ForEachSystem([&](FrameSystem& system) { system.OnComponentDestroyed(component); });
    component.ReleaseSlot();
    if (component.updateIndex < components.size() && components[component.updateIndex] == &component)
    {
        // Nulled, not erased: erasing would shift the later indices held in hooked, unstarted and
        // updateIndex while a loop may be walking them.
        components[component.updateIndex] = nullptr;
        ++destroyedComponents;
    }
}

// Moves ownership to the graveyard instead of freeing, because the object may be destroying itself
// from one of its own hooks further up the call stack.
void World::Detach(Object& object)
{
    auto& list = object.parent ? object.parent->children : roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    if (it == list.end()) return;
    graveyard.push_back(std::move(*it));
    list.erase(it);
}

void World::DestroyImmediate(Component& component)
{
    if (component.destroyed) return;
    TearDown(component);
    auto& list = component.owner->components;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &component; });
    if (it == list.end()) return;
    componentGraveyard.push_back(std::move(*it));
    list.erase(it);
}

void World::RunDeferredDestroys()
{
    // Index loop: OnDestroy hooks may queue further destroys, handled in this same pass.
    std::vector<PendingDestroy> later;
    for (std::size_t i = 0; i < pendingDestroys.size(); ++i)
    {
        // A copy, because destroying may run hooks that queue more entries and reallocate the
        // vector.
        const PendingDestroy entry = pendingDestroys[i];
        if (entry.dueTime > time.time)
        {
            later.push_back(entry);
            continue;
        }
        if (Object* o = entry.object.Get())
            DestroyImmediate(*o);
        else if (Component* c = entry.component.Get())
            DestroyImmediate(*c);
    }
    pendingDestroys = std::move(later);
    graveyard.clear();
    componentGraveyard.clear();
    CompactComponents();
}

// Closes the gaps left by destroyed components and rewrites the index lists to match. With
// components {A, null, C}, moved becomes {0, gone, 1}, C gets updateIndex 1, and a hook list {0,
// 1, 2} becomes {0, 1}. It must not run while a loop walks the array or the lists.
void World::CompactComponents()
{
    if (destroyedComponents == 0) return;
    constexpr std::size_t gone = std::numeric_limits<std::size_t>::max();
    std::vector<std::size_t> moved(components.size(), gone);
    std::size_t kept = 0;
    for (std::size_t i = 0; i < components.size(); ++i)
    {
        if (!components[i]) continue;
        moved[i] = kept;
        components[kept] = components[i];
        components[kept]->updateIndex = kept;
        ++kept;
    }
    components.resize(kept);
    // The index lists keep their order: indices only move down past the destroyed ones.
    const auto remap = [&moved](std::vector<std::size_t>& list)
    {
        std::size_t out = 0;
        for (const std::size_t index : list)
            if (moved[index] != gone) list[out++] = moved[index];
        list.resize(out);
    };
    for (auto& list : hooked)
        remap(list);
    remap(unstarted);
    destroyedComponents = 0;
}

// Finds an active object by name at any depth, or by path when there is a slash: for
// "UI/Panel/Title" a root named UI is asked for "Panel/Title". If that root yields nothing, the
// next root of the same name is tried.
Object* World::Find(std::string_view nameOrPath) const
{
    const auto slash = nameOrPath.find('/');
    if (slash != std::string_view::npos)
    {
        const std::string_view rootName = nameOrPath.substr(0, slash);
        for (const auto& root : roots)
            if (!root->destroyed && root->activeInHierarchy && root->name == rootName)
                if (Object* found = root->Find(nameOrPath.substr(slash + 1));
                    found && found->activeInHierarchy)
                    return found;
        return nullptr;
    }
    struct Walk
    {
        static Object* Search(Object& o, std::string_view name)
        {
            if (o.destroyed || !o.activeInHierarchy) return nullptr;
            if (o.name == name) return &o;
            for (const auto& child : o.children)
                if (Object* found = Search(*child, name)) return found;
            return nullptr;
        }
    };
    for (const auto& root : roots)
        if (Object* found = Walk::Search(*root, nameOrPath)) return found;
    return nullptr;
}

std::vector<Object*> World::FindObjectsWithTag(std::string_view tag) const
{
    std::vector<Object*> found;
    struct Walk
    {
        static void Collect(Object& o, std::string_view t, std::vector<Object*>& out)
        {
            if (o.destroyed || !o.activeInHierarchy) return;
            if (o.tag == t) out.push_back(&o);
            for (const auto& child : o.children)
                Collect(*child, t, out);
        }
    };
    for (const auto& root : roots)
        Walk::Collect(*root, tag, found);
    return found;
}

Object* World::FindWithTag(std::string_view tag) const
{
    auto found = FindObjectsWithTag(tag);
    return found.empty() ? nullptr : found.front();
}

// ---- components ----

void World::RegisterComponent(Component& component)
{
    component.updateIndex = components.size();
    // A set bit k means hook k is empty in this component, so its index is left out of hooked[k].
    // New indices are the largest yet, which keeps the lists in creation order.
    component.emptyHooks = component.EmptyHooks();
    components.push_back(&component);
    for (unsigned k = 0; k < std::size(hooked); ++k)
        if (!(component.emptyHooks & (1u << k))) hooked[k].push_back(component.updateIndex);
}

void World::AwakeAndEnable(Component& component)
{
    Guarded("Awake", [&] { component.Awake(); });
    NotifyEnable(component);
}

void World::NotifyEnable(Component& component)
{
    if (component.enableNotified || !component.IsActiveAndEnabled()) return;
    // Set before the callback, so a nested NotifyEnable() from OnEnable returns early and a
    // disable inside it still gets its OnDisable.
    component.enableNotified = true;
    if (!component.started) unstarted.push_back(component.updateIndex);
    Guarded("OnEnable", [&] { component.OnEnable(); });
}

// The caller must make the component inactive first; while it still counts as active, nothing is
// sent. The enableNotified check pairs each OnDisable with an earlier OnEnable.
void World::NotifyDisable(Component& component)
{
    if (!component.enableNotified || component.IsActiveAndEnabled()) return;
    component.enableNotified = false;
    Guarded("OnDisable", [&] { component.OnDisable(); });
}

std::size_t World::LiveComponentCount() const
{
    return components.size() - destroyedComponents;
}

// ---- cameras ----

std::vector<Camera*> World::Cameras() const
{
    std::vector<Camera*> active;
    for (Camera* camera : cameras)
        if (camera->IsActiveAndEnabled()) active.push_back(camera);
    std::stable_sort(active.begin(), active.end(), [](Camera* a, Camera* b) { return a->depth < b->depth; });
    return active;
}

// Among active cameras tagged MainCamera the one of lowest depth wins; without such a tag the
// lowest depth of all does. Null means no active camera.
Camera* World::MainCamera() const
{
    const auto active = Cameras();
    for (Camera* camera : active)
        if (camera->GetObject().CompareTag("MainCamera")) return camera;
    return active.empty() ? nullptr : active.front();
}

// ---- frames ----

template <class Fn>
void World::ForEachComponent(Fn&& fn, unsigned hook)
{
    // enableNotified mirrors "enabled and active in the hierarchy" without touching the object.
    // Components added from here on wait for the next frame.
    if (hook == 0)
    {
        const std::size_t count = components.size();
        for (std::size_t i = 0; i < count && i < components.size(); ++i)
            if (Component* c = components[i]; c && c->started && c->enableNotified) fn(*c);
        return;
    }
    // The hook is a single bit whose position picks the list: 4 has two trailing zeros, so it
    // selects hooked[2].
    const std::vector<std::size_t>& list = hooked[std::countr_zero(hook)];
    // Index loop: a hook may add components, which may grow the list.
    const std::size_t count = list.size();
    for (std::size_t i = 0; i < count; ++i)
        if (Component* c = components[list[i]]; c && c->started && c->enableNotified) fn(*c);
}

void World::StartEnabled()
{
    // In creation order. Those enabled again before their start are listed twice.
    std::sort(unstarted.begin(), unstarted.end());
    unstarted.erase(std::unique(unstarted.begin(), unstarted.end()), unstarted.end());
    // Indices from here on belong to components added during this pass: with 5 components now, one
    // that a Start creates gets index 5 and is kept for the next frame.
    const std::size_t count = components.size();
    std::vector<std::size_t> later;
    // Index loop: a Start may enable or add components, which grows the list; those enabled
    // now start in this pass, those added wait for the next frame.
    for (std::size_t i = 0; i < unstarted.size(); ++i)
    {
        const std::size_t index = unstarted[i];
        if (index >= count)
        {
            later.push_back(index);
            continue;
        }
        // One disabled again before its start is listed again when enabled.
        Component* c = components[index];
        if (!c || c->started || !c->enableNotified) continue;
        // Set before the call, so a component that its own Start disables and enables again does
        // not start twice.
        c->started = true;
        Guarded("Start", [&] { c->Start(); });
    }
    unstarted = std::move(later);
}

void World::Step()
{
    ++time.frameCount;
    const double now = clock.RealSeconds();
    const float realDelta = static_cast<float>(std::max(0.0, now - lastRealSeconds));
    lastRealSeconds = now;
    // Caps a long stall: with the default of 1/3 and timeScale 1, a gap of 2 seconds advances time
    // by a third of a second, which also limits the fixed steps below.
    time.unscaledDeltaTime = std::min(realDelta, time.maximumDeltaTime);
    time.deltaTime = time.unscaledDeltaTime * std::max(0.0f, time.timeScale);
    time.time += time.deltaTime;
    time.unscaledTime += time.unscaledDeltaTime;
    // Moves a fifth of the way to the new delta: from 0.016, a frame of 0.026 gives 0.018. The
    // first frame has no past value to blend with.
    time.smoothDeltaTime =
        firstFrame ? time.unscaledDeltaTime
                   : time.smoothDeltaTime + (time.unscaledDeltaTime - time.smoothDeltaTime) * 0.2f;
    firstFrame = false;

    // 1. input
    input.BeginFrame(time.unscaledDeltaTime);
    ForEachSystem([](FrameSystem& system) { system.OnPhase(FramePhase::Input); });

    // 2. services
    ForEachSystem([](FrameSystem& system) { system.OnPhase(FramePhase::PreUpdate); });

    // 3. fixed steps
    if (time.fixedDeltaTime > 0.0f)
    {
        // Kept because deltaTime holds the step length during fixed steps, while Update must see
        // the frame's own delta again.
        const float frameDelta = time.deltaTime;
        // Runs the steps that fit into the scaled time and leaves the rest for later frames: with
        // steps of 0.02 and time at 0.05, fixedTime goes to 0.02, then 0.04, and 0.01 is carried
        // over. The 1e-7 absorbs rounding, so a step that is due is not put off a frame.
        while (time.fixedTime + time.fixedDeltaTime <= time.time + 1e-7)
        {
            time.fixedTime += time.fixedDeltaTime;
            time.inFixedStep = true;
            time.deltaTime = time.fixedDeltaTime;
            ForEachComponent([](Component& c) { Guarded("FixedUpdate", [&] { c.FixedUpdate(); }); },
                             Component::FixedUpdateHook);
            ForEachSystem([](FrameSystem& system) { system.OnPhase(FramePhase::Fixed); });
            time.inFixedStep = false;
            time.deltaTime = frameDelta;
        }
    }

    // 4. start, then update; components added from here on wait for the next frame
    StartEnabled();
    ForEachComponent([](Component& c) { Guarded("Update", [&] { c.Update(); }); }, Component::UpdateHook);

    // 5. routines
    routines.ResumeFrame();

    // 6. tweens
    ForEachSystem([](FrameSystem& system) { system.OnPhase(FramePhase::Tween); });

    // 7. late update
    ForEachComponent([](Component& c) { Guarded("LateUpdate", [&] { c.LateUpdate(); }); },
                     Component::LateUpdateHook);

    // 8. draw
    ForEachSystem([](FrameSystem& system) { system.OnPhase(FramePhase::Draw); });

    // 9. end of frame
    routines.ResumeEndOfFrame();

    // 10. destroys
    RunDeferredDestroys();
}

// ---- application events ----

void World::SetApplicationFocus(bool focused)
{
    // Runs before the hooks, so OnApplicationFocus(false) finds the input already reset.
    if (!focused) input.Reset();
    ForEachComponent([focused](Component& c)
                     { Guarded("OnApplicationFocus", [&] { c.OnApplicationFocus(focused); }); });
}

void World::SetApplicationPause(bool paused)
{
    ForEachComponent([paused](Component& c)
                     { Guarded("OnApplicationPause", [&] { c.OnApplicationPause(paused); }); });
    ForEachSystem([paused](FrameSystem& system) { system.OnApplicationPause(paused); });
}

void World::NotifyLowMemory()
{
    // As with the other application events, components that are disabled or not yet started are
    // not told.
    ForEachComponent([](Component& c) { Guarded("OnLowMemory", [&] { c.OnLowMemory(); }); });
}

// Calls the hooks and sets a flag; the objects stay until the world is destroyed.
void World::Quit()
{
    ForEachComponent([](Component& c) { Guarded("OnApplicationQuit", [&] { c.OnApplicationQuit(); }); });
    quitRequested = true;
}

} // namespace engine
