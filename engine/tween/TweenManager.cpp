/*
 * Creates tweens for one world, steps them once per frame and ends them when their targets go. The
 * creating calls wrap object members or callbacks into a core, and Adopt puts that core in the
 * owning list, the id map and the per-target counts. OnPhase then steps the roots, while handles
 * and the bulk calls reach the same cores by id and go through KillCore, CompleteCore, GotoCore,
 * RestartCore or SetPlaying. Passes that read or write a target run inside Run, whose epoch number
 * lets a callback kill or restart the very tween that is calling it. Ended cores are only flagged
 * and taken out of the maps; their memory stays until the sweep at the end of OnPhase, so
 * references held further up the call stack remain valid.
 */
#include "engine/tween/TweenManager.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/ValueTween.h"

#include <algorithm>
#include <limits>
#include <string>
#include <utility>

namespace engine
{

namespace
{
using detail::TweenCore;

// Live managers, so handles resolve without pointing at a manager that may be gone.
struct Registry
{
    std::vector<TweenManager*> live;
    // Counts up over all worlds and is not reset, so a handle from a destroyed manager does not
    // resolve to a later one. It starts at 1, which leaves 0 as a serial no manager gets.
    std::uint32_t nextSerial = 1;
};

// A function-local static, built on the first call. Each manager calls this in its constructor, so
// the registry exists before any manager is complete and outlives even managers of static
// lifetime.
Registry& Managers()
{
    static Registry registry;
    return registry;
}

// Captures the slot by value, so the predicate does not touch the target after this call. Slot
// index 0 matches nothing; without that test, a target with an empty slot would match tweens that
// hold the same empty slot.
auto OfTarget(const Instance& target)
{
    return [slot = target.Slot()](const TweenCore& core)
    { return slot.index != 0 && core.target.RawSlot() == slot; };
}

// Keeps a view, not a copy, of the text. That is enough because Select finishes all matching
// before any action runs, so the text is not read again once callbacks start. Tweens with no
// string id are skipped even when the id asked for is empty.
auto OfId(std::string_view id)
{
    return [id](const TweenCore& core) { return !core.stringId.empty() && core.stringId == id; };
}

auto OfId(int id)
{
    return [id](const TweenCore& core) { return core.intId == id; };
}

auto All()
{
    return [](const TweenCore&) { return true; };
}

// On-kill of a sequence's nested tweens, deepest first, in timeline order.
void FireNestedKills(TweenCore& core)
{
    core.ForEachChild(
        [](TweenCore& child)
        {
            // Returning here skips the whole subtree, so tweens nested in a child that is no
            // longer alive get no on-kill either.
            if (!child.Alive()) return;
            FireNestedKills(child);
            TweenCore::Invoke(child.onKill);
        });
}
} // namespace

TweenManager::TweenManager(World& w) : world(w), serial(Managers().nextSerial++)
{
    Managers().live.push_back(this);
}

// Unlisting comes first of all, so FromSerial yields null for handles that outlive the manager. No
// on-kill callback is invoked from here.
TweenManager::~TweenManager()
{
    std::erase(Managers().live, this);
}

TweenManager& TweenManager::Of(World& world)
{
    return world.GetOrAddSystem<TweenManager>();
}

TweenManager& TweenManager::Of(Object& object)
{
    return Of(object.GetWorld());
}

TweenManager* TweenManager::FromSerial(std::uint32_t wanted)
{
    for (TweenManager* manager : Managers().live)
        if (manager->serial == wanted) return manager;
    return nullptr;
}

TweenCore* TweenManager::Find(std::uint64_t id) const
{
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

// Ids start at 1 in each manager, so two worlds can both have a tween 1. The serial must match
// before the id means anything.
TweenCore* TweenManager::Find(const TweenHandleBase& handle) const
{
    return handle.manager == serial ? Find(handle.id) : nullptr;
}

// Takes ownership of a core and makes it a root. The map may hold the raw pointer because moving
// the unique_ptr, or growing the vector, moves only the pointer and not the core. The ease given
// here replaces whatever the core was built with.
std::uint64_t TweenManager::Adopt(std::unique_ptr<TweenCore> core, Ease ease)
{
    core->id = nextId++;
    core->ease = ease;
    byId[core->id] = core.get();
    Watch(*core);
    tweens.push_back(std::move(core));
    // Read back through the vector, as core is empty after the move.
    return tweens.back()->id;
}

// ---- creating ----

template <class T>
TweenHandle TweenManager::Value(Instance& target, std::function<T()> getter, std::function<void(T)> setter,
                                T to, float duration)
{
    // Common entry for the tweens that run from a getter value to an end value. The target and
    // both functions are checked before anything is built, so a refused call uses up no id and
    // leaves no entry behind.
    const Handle<Instance> handle(target);
    if (!handle || !getter || !setter)
    {
        Log::Warning(handle ? "Tween: a getter/setter tween needs both functions"
                            : "Tween: the target is destroyed; no tween was made");
        return {};
    }
    auto core = std::make_unique<detail::ValueTween<T>>(handle, std::move(getter), std::move(setter), to,
                                                        detail::AtLeastZero(duration));
    return {serial, Adopt(std::move(core), defaultEase)};
}

// Adapts a getter and setter pair of Object to Value. The lambdas hold a handle and not a
// reference, and the setter resolves it on each write, so a write after the object is gone is
// dropped.
template <class T>
TweenHandle TweenManager::Member(Object& object, T (Object::*getter)() const, void (Object::*setter)(T), T to,
                                 float duration)
{
    const Handle<Object> handle(object);
    return Value<T>(
        object, [handle, getter] { return ((*handle).*getter)(); },
        [handle, setter](T value)
        {
            if (Object* o = handle.Get()) (o->*setter)(value);
        },
        to, duration);
}

// Tweens one component of a vector property; axis is 0, 1 or 2 for x, y or z.
TweenHandle TweenManager::Axis(Object& object, VectorGetter getter, VectorSetter setter, int axis, float to,
                               float duration)
{
    const Handle<Object> handle(object);
    return Value<float>(
        object, [handle, getter, axis] { return ((*handle).*getter)()[axis]; },
        [handle, getter, setter, axis](float value)
        {
            if (Object* o = handle.Get())
            {
                // The vector is read afresh on each write and only one component replaced, so
                // tweens on different axes of one object can run together. With a position of (1,
                // 2, 3), axis 0 and value 5, it writes (5, 2, 3) and keeps whatever another tween
                // just did to y and z.
                Vec3 v = (o->*getter)();
                v[axis] = value;
                (o->*setter)(v);
            }
        },
        to, duration);
}

// Bypasses Value, so it needs its own check of the target. It also passes Ease::Linear where Value
// passes defaultEase, so a changed default does not bend shakes and punches.
TweenHandle TweenManager::Path(Object& object, VectorGetter getter, VectorSetter setter,
                               std::vector<Vec3> points, float duration)
{
    const Handle<Object> handle(object);
    if (!handle)
    {
        Log::Warning("Tween: the target is destroyed; no tween was made");
        return {};
    }
    auto core = std::make_unique<detail::PathTween>(
        handle, [handle, getter] { return ((*handle).*getter)(); },
        [handle, setter](Vec3 value)
        {
            if (Object* o = handle.Get()) (o->*setter)(value);
        },
        std::move(points), detail::AtLeastZero(duration));
    return {serial, Adopt(std::move(core), Ease::Linear)};
}

TweenHandle TweenManager::Move(Object& object, Vec3 to, float duration)
{
    return Member<Vec3>(object, &Object::Position, &Object::SetPosition, to, duration);
}

TweenHandle TweenManager::MoveX(Object& object, float to, float duration)
{
    return Axis(object, &Object::Position, &Object::SetPosition, 0, to, duration);
}

TweenHandle TweenManager::MoveY(Object& object, float to, float duration)
{
    return Axis(object, &Object::Position, &Object::SetPosition, 1, to, duration);
}

TweenHandle TweenManager::MoveZ(Object& object, float to, float duration)
{
    return Axis(object, &Object::Position, &Object::SetPosition, 2, to, duration);
}

TweenHandle TweenManager::LocalMove(Object& object, Vec3 to, float duration)
{
    return Member<Vec3>(object, &Object::LocalPosition, &Object::SetLocalPosition, to, duration);
}

TweenHandle TweenManager::LocalMoveX(Object& object, float to, float duration)
{
    return Axis(object, &Object::LocalPosition, &Object::SetLocalPosition, 0, to, duration);
}

TweenHandle TweenManager::LocalMoveY(Object& object, float to, float duration)
{
    return Axis(object, &Object::LocalPosition, &Object::SetLocalPosition, 1, to, duration);
}

TweenHandle TweenManager::LocalMoveZ(Object& object, float to, float duration)
{
    return Axis(object, &Object::LocalPosition, &Object::SetLocalPosition, 2, to, duration);
}

TweenHandle TweenManager::Scale(Object& object, Vec3 to, float duration)
{
    return Member<Vec3>(object, &Object::LocalScale, &Object::SetLocalScale, to, duration);
}

TweenHandle TweenManager::Scale(Object& object, float to, float duration)
{
    return Scale(object, Vec3(to), duration);
}

TweenHandle TweenManager::ScaleX(Object& object, float to, float duration)
{
    return Axis(object, &Object::LocalScale, &Object::SetLocalScale, 0, to, duration);
}

TweenHandle TweenManager::ScaleY(Object& object, float to, float duration)
{
    return Axis(object, &Object::LocalScale, &Object::SetLocalScale, 1, to, duration);
}

TweenHandle TweenManager::ScaleZ(Object& object, float to, float duration)
{
    return Axis(object, &Object::LocalScale, &Object::SetLocalScale, 2, to, duration);
}

// Full tweens the three angles as plain numbers, so going from 0 to 360 degrees on one axis
// remains a whole turn. The other branch converts the end to a quaternion first, where 360 and 0
// degrees are the same rotation and extra turns are lost.
TweenHandle TweenManager::LocalRotate(Object& object, Vec3 euler, float duration, RotateMode mode)
{
    if (mode == RotateMode::Full)
        return Member<Vec3>(object, &Object::LocalEulerAngles, &Object::SetLocalEulerAngles, euler, duration);
    return Member<Quat>(object, &Object::LocalRotation, &Object::SetLocalRotation, QuatFromEuler(euler),
                        duration);
}

TweenHandle TweenManager::Rotate(Object& object, Vec3 euler, float duration, RotateMode mode)
{
    if (mode == RotateMode::Full)
        return Member<Vec3>(object, &Object::EulerAngles, &Object::SetEulerAngles, euler, duration);
    return Member<Quat>(object, &Object::Rotation, &Object::SetRotation, QuatFromEuler(euler), duration);
}

// The points are made here, at the call, and not when the tween starts. They draw on the manager's
// one generator, so with a fixed seed the shakes repeat only if they are created in the same order
// with the same arguments.
TweenHandle TweenManager::ShakePosition(Object& object, float duration, Vec3 strength, int vibrato,
                                        float randomness, bool fadeOut)
{
    return Path(object, &Object::LocalPosition, &Object::SetLocalPosition,
                detail::PathTween::ShakePoints(duration, strength, vibrato, randomness, fadeOut, random),
                duration);
}

TweenHandle TweenManager::ShakeScale(Object& object, float duration, Vec3 strength, int vibrato,
                                     float randomness, bool fadeOut)
{
    return Path(object, &Object::LocalScale, &Object::SetLocalScale,
                detail::PathTween::ShakePoints(duration, strength, vibrato, randomness, fadeOut, random),
                duration);
}

TweenHandle TweenManager::ShakeRotation(Object& object, float duration, Vec3 strength, int vibrato,
                                        float randomness, bool fadeOut)
{
    return Path(object, &Object::LocalEulerAngles, &Object::SetLocalEulerAngles,
                detail::PathTween::ShakePoints(duration, strength, vibrato, randomness, fadeOut, random),
                duration);
}

// Takes no generator, so punches do not disturb the random offsets of shakes made later.
TweenHandle TweenManager::PunchPosition(Object& object, Vec3 punch, float duration, int vibrato,
                                        float elasticity)
{
    return Path(object, &Object::LocalPosition, &Object::SetLocalPosition,
                detail::PathTween::PunchPoints(duration, punch, vibrato, elasticity), duration);
}

TweenHandle TweenManager::PunchScale(Object& object, Vec3 punch, float duration, int vibrato,
                                     float elasticity)
{
    return Path(object, &Object::LocalScale, &Object::SetLocalScale,
                detail::PathTween::PunchPoints(duration, punch, vibrato, elasticity), duration);
}

TweenHandle TweenManager::PunchRotation(Object& object, Vec3 punch, float duration, int vibrato,
                                        float elasticity)
{
    return Path(object, &Object::LocalEulerAngles, &Object::SetLocalEulerAngles,
                detail::PathTween::PunchPoints(duration, punch, vibrato, elasticity), duration);
}

// The lambdas hold a plain pointer, not a handle. Only the owner's slot is watched, so the end of
// colored itself would not stop the tween; the owner's end does.
TweenHandle TweenManager::Tint(Instance& owner, Colored& colored, Color to, float duration)
{
    Colored* target = &colored;
    return Value<Color>(
        owner, [target] { return target->GetColor(); }, [target](Color value) { target->SetColor(value); },
        to, duration);
}

// Rereads the colour on each write and changes only alpha, so red, green and blue set by others in
// the meantime are kept. Tint writes the whole colour, so when both run on one target, the one
// stepped later decides the alpha of that frame.
TweenHandle TweenManager::Fade(Instance& owner, Colored& colored, float alpha, float duration)
{
    Colored* target = &colored;
    return Value<float>(
        owner, [target] { return target->GetColor().a; },
        [target](float value)
        {
            Color color = target->GetColor();
            color.a = value;
            target->SetColor(color);
        },
        alpha, duration);
}

// The identity wrappers keep T from being deduced from the functions, so lambdas convert to
// std::function and T comes from the end value alone.
template <TweenValue T>
TweenHandle TweenManager::To(Instance& owner, std::type_identity_t<std::function<T()>> getter,
                             std::type_identity_t<std::function<void(T)>> setter, T to, float duration)
{
    return Value<T>(owner, std::move(getter), std::move(setter), to, duration);
}

// The template body is in this source file, so other files can link only to the instantiations
// listed here. A type added to TweenValue needs a line here as well.
template TweenHandle TweenManager::To<float>(Instance&, std::function<float()>, std::function<void(float)>,
                                             float, float);
template TweenHandle TweenManager::To<Vec2>(Instance&, std::function<Vec2()>, std::function<void(Vec2)>, Vec2,
                                            float);
template TweenHandle TweenManager::To<Vec3>(Instance&, std::function<Vec3()>, std::function<void(Vec3)>, Vec3,
                                            float);
template TweenHandle TweenManager::To<Color>(Instance&, std::function<Color()>, std::function<void(Color)>,
                                             Color, float);

SequenceHandle TweenManager::Sequence(Instance& owner)
{
    const Handle<Instance> handle(owner);
    if (!handle)
    {
        Log::Warning("Tween: the sequence owner is destroyed; no sequence was made");
        return {};
    }
    return {serial, Adopt(std::make_unique<detail::TweenSequence>(handle), Ease::Linear)};
}

// ---- driving ----

void TweenManager::OnPhase(FramePhase phase)
{
    if (phase != FramePhase::Tween) return;
    const Time& time = world.GetTime();
    // Tweens made during this loop (in callbacks) wait for the next frame.
    const std::size_t count = tweens.size();
    // Indexing is deliberate: a callback may create a tween, and the push_back may reallocate the
    // vector, which would invalidate iterators. Entries may be null where a tween was moved into a
    // sequence.
    for (std::size_t i = 0; i < count; ++i)
        if (TweenCore* core = tweens[i].get())
            Step(*core, core->unscaledTime ? time.unscaledDeltaTime : time.deltaTime);
    // The one place where entries leave the list. Erasing earlier would shift the indices of the
    // loop above and free cores whose callbacks are still running.
    std::erase_if(tweens, [](const auto& core) { return !core || core->killed; });
}

// Advances one root by one frame. With a delay of 0.5 and frames of 0.25, the first step leaves
// elapsed at 0, the second makes it 0.25, and the third reaches 0.5 and seeks to time 0, the start
// of the tween itself.
void TweenManager::Step(TweenCore& core, float delta)
{
    if (core.killed || !core.playing || core.complete) return;
    if (!core.firstUpdateDone)
    {
        core.firstUpdateDone = true;
        // The first step still goes on to Seek, with zero time added, so the start is shown. Later
        // steps with no time to add return early instead.
        delta = 0.0f;
    }
    else if (delta <= 0.0f)
    {
        return;
    }
    core.elapsed += delta;
    if (core.elapsed < core.delay) return;
    // Run must be tested before complete and autoKill: when it returns false, the tween is dead or
    // a newer pass from a callback owns its state, and ending it here would override that pass.
    if (Run(core,
            [&core](const TweenCore::Pass& pass) { core.Seek(core.elapsed - core.delay, true, pass); }) &&
        core.complete && core.autoKill)
        KillCore(core, false);
}

// Runs `body` as a new pass on `root`. True when it ran to the end with no kill and no
// newer pass taking over from inside a callback.
template <class Body>
bool TweenManager::Run(TweenCore& root, Body&& body)
{
    // Raising the epoch outdates any pass already running on this root. If an on-complete callback
    // restarts its tween, the inner Run takes the next number and the outer pass reads as halted
    // once control returns to it.
    const TweenCore::Pass pass{&root, ++root.epoch};
    if (!Guarded("A tween was killed: its getter or setter", [&] { body(pass); }))
    {
        KillCore(root, false);
        return false;
    }
    return !pass.Halted();
}

// Ends a root, first moving it to its end if asked. Killing twice is harmless, since the second
// call returns at once. The core itself stays allocated.
void TweenManager::KillCore(TweenCore& core, bool complete)
{
    if (core.killed) return;
    if (core.parent)
    {
        Log::Warning("Tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete) CompleteCore(core, false);
    // Completing may already have killed the tween, through auto-kill or a callback. Without this
    // second test its on-kill would run twice.
    if (core.killed) return;
    // All state is settled before the callbacks run: an on-kill that kills the same tween again
    // returns at the first test, its handle no longer resolves, and the raised epoch halts a pass
    // in progress. Nested tweens are told before the sequence.
    core.killed = true;
    ++core.epoch;
    Forget(core);
    FireNestedKills(core);
    TweenCore::Invoke(core.onKill);
}

// Jumps a root to its end, whether it is playing, paused or still in its delay.
void TweenManager::CompleteCore(TweenCore& core, bool withCallbacks)
{
    if (core.killed || core.complete) return;
    if (core.parent)
    {
        Log::Warning("Tween: a tween inside a sequence completes with its sequence");
        return;
    }
    const int loops = core.loops;
    // With loop at 2, loops becomes 3 for the duration of this call, which gives Seek a finite
    // end. The original value is put back below, so a later restart is endless again.
    if (loops < 0) core.loops = core.loop + 1; // an endless tween ends with its current loop
    core.firstUpdateDone = true;
    const bool mine = Run(core,
                          [&core, withCallbacks](const TweenCore::Pass& pass)
                          {
                              // Infinity, as a speed-based tween learns its length only as it starts.
                              core.Seek(std::numeric_limits<double>::infinity(), withCallbacks, pass);
                              // A callback may have killed or restarted the tween during Seek;
                              // writing elapsed now would spoil the newer state.
                              if (pass.Halted()) return;
                              // Elapsed includes the delay while body does not, so the two are
                              // added. This also keeps the infinity given to Seek out of elapsed.
                              core.elapsed = core.delay + core.body;
                              // A Seek with callbacks runs on-complete itself, as Step relies on.
                              // Only the silent form needs the call here; calling it in both cases
                              // would run it twice.
                              if (!withCallbacks && core.complete) TweenCore::Invoke(core.onComplete);
                          });
    core.loops = loops;
    if (mine && core.complete && core.autoKill) KillCore(core, false);
}

// Jumps to a time counted from the end of the delay, with negative times taken as 0. The jump
// skips the callbacks on the way, but arriving at the end still counts as completing.
void TweenManager::GotoCore(TweenCore& core, double seconds, bool play)
{
    if (core.killed) return;
    if (core.parent)
    {
        Log::Warning("Tween: a tween inside a sequence moves with its sequence; Goto the sequence instead");
        return;
    }
    // Remembered so that a jump from one completed state to another does not run on-complete a
    // second time.
    const bool wasComplete = core.complete;
    core.firstUpdateDone = true;
    const bool mine = Run(core,
                          [&](const TweenCore::Pass& pass)
                          {
                              core.Seek(std::max(0.0, seconds), false, pass);
                              if (pass.Halted()) return;
                              core.elapsed = core.delay + core.body;
                              // Set before on-complete runs, so a callback that pauses or plays
                              // the tween has the last word.
                              core.playing = play;
                              if (core.complete && !wasComplete) TweenCore::Invoke(core.onComplete);
                          });
    if (mine && core.complete && core.autoKill) KillCore(core, false);
}

// Puts a root back to its start; play tells Restart from Rewind. The reset goes through Run
// because it may write to the target: an exception there kills the tween, and an older pass in
// progress is halted.
void TweenManager::RestartCore(TweenCore& core, bool play)
{
    if (core.killed) return;
    if (core.parent)
    {
        Log::Warning("Tween: a tween inside a sequence restarts with its sequence");
        return;
    }
    if (!Run(core, [&core](const TweenCore::Pass&) { core.ResetToStart(); })) return;
    // Zero elapsed makes the delay run again, and clearing firstUpdateDone gives the tween another
    // first step without time. Neither is touched if the reset failed or was overtaken.
    core.elapsed = 0.0;
    core.firstUpdateDone = false;
    core.playing = play;
}

// Changes only the flag and leaves the epoch alone, so a tween paused from its own callback still
// finishes the current pass and stops from the next step on.
void TweenManager::SetPlaying(TweenCore& core, bool play)
{
    if (core.killed) return;
    if (core.parent)
        Log::Warning("Tween: a tween inside a sequence pauses and plays with its sequence");
    else
        core.playing = play;
}

// The tests run from the missing core onwards, as the later ones dereference it. A tween still in
// its delay counts as started once it has been stepped, because Step sets firstUpdateDone before
// looking at the delay.
std::unique_ptr<TweenCore> TweenManager::TakeForSequence(const TweenHandleBase& tween,
                                                         const TweenCore& sequence)
{
    TweenCore* core = Find(tween);
    const char* refusal = nullptr;
    if (!core)
        refusal = "is not active";
    else if (core == &sequence)
        refusal = "is the sequence itself";
    else if (core->parent)
        refusal = "is in a sequence already";
    else if (core->firstUpdateDone || core->startedUp)
        refusal = "has started";
    else if (core->speedBased)
        refusal = "is speed-based";
    else if (core->loops < 0)
        refusal = "loops endlessly";
    if (refusal)
    {
        Log::Warning(std::string("Tween: a tween that ") + refusal + " cannot be added to a sequence");
        return nullptr;
    }
    const auto it =
        std::find_if(tweens.begin(), tweens.end(), [core](const auto& t) { return t.get() == core; });
    // Leaves a null entry for the sweep to remove, since erasing it here could shift the list
    // under a running OnPhase loop. The id map and target count are kept, so the tween's handle
    // still resolves and its target is still watched.
    return std::move(*it);
}

// ---- ending quietly ----

void TweenManager::OnObjectDestroyed(Object& object)
{
    TargetGone(object.Slot());
}

void TweenManager::OnComponentDestroyed(Component& component)
{
    TargetGone(component.Slot());
}

// Ends whatever is aimed at a destroyed target, without callbacks. A root is dropped whole; a
// nested tween is only marked lost, so a sequence with another target carries on.
void TweenManager::TargetGone(InstanceSlot slot)
{
    // Nested tweens are counted in watched too, so a missing key means there is nothing to find at
    // any depth, and the walk over all tweens can be skipped.
    if (!watched.contains(slot.Key())) return;
    struct Walk
    {
        // A static function of a local struct, since it has to call itself by name for sequences
        // within sequences. A lost child is not entered again: Forget has already taken care of
        // its whole subtree.
        static void Nested(TweenManager& manager, TweenCore& sequence, InstanceSlot gone)
        {
            sequence.ForEachChild(
                [&](TweenCore& child)
                {
                    if (child.lost) return;
                    if (child.target.RawSlot() == gone)
                    {
                        child.lost = true;
                        manager.Forget(child);
                    }
                    else
                    {
                        Nested(manager, child, gone);
                    }
                });
        }
    };
    for (const auto& core : tweens)
    {
        if (!core || core->killed) continue;
        if (core->target.RawSlot() == slot)
            Drop(*core);
        else
            Walk::Nested(*this, *core, slot);
    }
}

// The silent counterpart of KillCore. The raised epoch matters when the target is destroyed from
// inside one of the tween's own callbacks, as the pass then halts.
void TweenManager::Drop(TweenCore& core)
{
    core.killed = true;
    ++core.epoch;
    Forget(core);
}

// Can be repeated on the same core: erasing an absent id does nothing, and Unwatch checks its
// flag. That happens when a lost child is forgotten first and its sequence is killed later.
void TweenManager::Forget(TweenCore& core)
{
    byId.erase(core.id);
    Unwatch(core);
    core.ForEachChild([this](TweenCore& child) { Forget(child); });
}

void TweenManager::Watch(TweenCore& core)
{
    ++watched[core.target.RawSlot().Key()];
    core.watched = true;
}

// The flag keeps one tween from being subtracted twice. With two tweens on one target the count is
// 2; ending one leaves 1 and the target stays watched, and ending the other removes the entry.
void TweenManager::Unwatch(TweenCore& core)
{
    if (!core.watched) return;
    core.watched = false;
    const auto it = watched.find(core.target.RawSlot().Key());
    if (it != watched.end() && --it->second <= 0) watched.erase(it);
}

// ---- control of many ----

template <class Match>
std::vector<std::uint64_t> TweenManager::Select(const Match& match) const
{
    std::vector<std::uint64_t> ids;
    for (const auto& core : tweens)
        if (core && !core->killed && match(*core)) ids.push_back(core->id);
    return ids;
}

// Matches are gathered first: an action's callbacks may make or end other tweens.
template <class Match, class Action>
int TweenManager::ForEach(const Match& match, const Action& action)
{
    int count = 0;
    // Ids are looked up again one by one because an earlier action may have ended a later match.
    // If three tweens match and the first one's on-kill kills the second, the result is 2.
    for (const std::uint64_t id : Select(match))
        if (TweenCore* core = Find(id))
        {
            action(*core);
            ++count;
        }
    return count;
}

template <class Match>
bool TweenManager::Any(const Match& match, bool playingOnly) const
{
    return std::any_of(tweens.begin(), tweens.end(),
                       [&](const auto& core) {
                           // A completed tween kept alive without auto-kill does not count here,
                           // although Count includes it.
                           return core && !core->killed && !core->complete &&
                                  (!playingOnly || core->playing) && match(*core);
                       });
}

int TweenManager::Kill(const Instance& target, bool complete)
{
    return ForEach(OfTarget(target), [&](TweenCore& core) { KillCore(core, complete); });
}

int TweenManager::Kill(std::string_view id, bool complete)
{
    return ForEach(OfId(id), [&](TweenCore& core) { KillCore(core, complete); });
}

int TweenManager::Kill(int id, bool complete)
{
    return ForEach(OfId(id), [&](TweenCore& core) { KillCore(core, complete); });
}

// Tweens created by the callbacks of this call survive it, as their ids were not in the gathered
// list.
int TweenManager::KillAll(bool complete)
{
    return ForEach(All(), [&](TweenCore& core) { KillCore(core, complete); });
}

int TweenManager::Complete(const Instance& target, bool withCallbacks)
{
    // Matches that are already complete are left as they are but still add to the returned number.
    return ForEach(OfTarget(target), [&](TweenCore& core) { CompleteCore(core, withCallbacks); });
}

int TweenManager::Complete(std::string_view id, bool withCallbacks)
{
    return ForEach(OfId(id), [&](TweenCore& core) { CompleteCore(core, withCallbacks); });
}

int TweenManager::Complete(int id, bool withCallbacks)
{
    return ForEach(OfId(id), [&](TweenCore& core) { CompleteCore(core, withCallbacks); });
}

int TweenManager::Pause(const Instance& target)
{
    return ForEach(OfTarget(target), [&](TweenCore& core) { SetPlaying(core, false); });
}

int TweenManager::Pause(std::string_view id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { SetPlaying(core, false); });
}

int TweenManager::Pause(int id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { SetPlaying(core, false); });
}

int TweenManager::Play(const Instance& target)
{
    return ForEach(OfTarget(target), [&](TweenCore& core) { SetPlaying(core, true); });
}

int TweenManager::Play(std::string_view id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { SetPlaying(core, true); });
}

int TweenManager::Play(int id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { SetPlaying(core, true); });
}

int TweenManager::Restart(const Instance& target)
{
    return ForEach(OfTarget(target), [&](TweenCore& core) { RestartCore(core, true); });
}

int TweenManager::Restart(std::string_view id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { RestartCore(core, true); });
}

int TweenManager::Restart(int id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { RestartCore(core, true); });
}

int TweenManager::Rewind(const Instance& target)
{
    return ForEach(OfTarget(target), [&](TweenCore& core) { RestartCore(core, false); });
}

int TweenManager::Rewind(std::string_view id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { RestartCore(core, false); });
}

int TweenManager::Rewind(int id)
{
    return ForEach(OfId(id), [&](TweenCore& core) { RestartCore(core, false); });
}

bool TweenManager::IsTweening(const Instance& target, bool playingOnly) const
{
    return Any(OfTarget(target), playingOnly);
}

bool TweenManager::IsTweening(std::string_view id, bool playingOnly) const
{
    return Any(OfId(id), playingOnly);
}

bool TweenManager::IsTweening(int id, bool playingOnly) const
{
    return Any(OfId(id), playingOnly);
}

// The size of the list would be too high: it may still hold killed tweens and null entries waiting
// for the next sweep.
std::size_t TweenManager::Count() const
{
    return static_cast<std::size_t>(
        std::count_if(tweens.begin(), tweens.end(), [](const auto& core) { return core && !core->killed; }));
}

} // namespace engine
