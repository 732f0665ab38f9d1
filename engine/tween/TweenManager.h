#pragma once

#include "engine/core/Colored.h"
#include "engine/core/Component.h"
#include "engine/core/FrameSystem.h"
#include "engine/core/Instance.h"
#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/SequenceHandle.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenTypes.h"

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

namespace engine
{

class Object;
class World;
namespace detail
{
class TweenCore;
}

// Values the generic getter/setter tween drives.
template <class T>
concept TweenValue =
    std::same_as<T, float> || std::same_as<T, Vec2> || std::same_as<T, Vec3> || std::same_as<T, Color>;

// A component with a tint (sprites, texts, materials).
template <class T>
concept ColoredComponent = std::derived_from<T, Component> && std::derived_from<T, Colored>;

// The world's tweens. Get it with world.GetOrAddSystem<TweenManager>(); main thread only.
//
// Ownership: every tween has a target, an Object or Component (the tweened object, the
// coloured component, or the owner given to To and Sequence). When the target is destroyed
// (a deferred Destroy takes effect at the end of its frame) the tween ends at once and
// quietly: no callback runs, nothing is written to it again, its handles read as inactive.
// The manager owns all tweens; handles (TweenHandle, SequenceHandle) are small ids that
// cannot dangle.
//
// Timing: tweens advance in FramePhase::Tween, in creation order, by the frame's scaled
// delta time (unscaled with SetUnscaledTime), so with timeScale 0 scaled tweens stand still.
// A tween takes part from the first Tween phase that begins after it was created: made in
// Update or a routine, that is the same frame's; made later in the frame or inside a tween
// callback, the next frame's. That first step advances no time: after any delay it reads the
// start values and shows the start (a zero-length tween completes there, so its end value is
// in place before LateUpdate). From then on each Tween phase adds one frame's delta. Start
// values are read when the delay ends, so a delayed tween starts from wherever the target is.
//
// Callbacks run inside the Tween phase, or inside the control call that caused them; a
// callback may kill, complete or create tweens (its own included). A completing tween runs
// on-complete, then on-kill (with auto-kill). An exception from a callback is logged and the
// tween goes on; one from a getter or setter is logged and kills the tween.
//
// Failures: creating a tween on a destroyed target logs a warning and returns an inactive
// handle. Durations are seconds; negative ones count as 0.
class TweenManager final : public FrameSystem
{
public:
    explicit TweenManager(World& world);
    ~TweenManager() override;
    TweenManager(const TweenManager&) = delete;
    TweenManager& operator=(const TweenManager&) = delete;

    // The tweens of the world (of the object's world), added to it on first use.
    static TweenManager& Of(World& world);
    static TweenManager& Of(Object& object);

    // ---- transform tweens (target: the object) ----
    // World position, world units.
    TweenHandle Move(Object& object, Vec3 to, float duration);
    TweenHandle MoveX(Object& object, float to, float duration);
    TweenHandle MoveY(Object& object, float to, float duration);
    TweenHandle MoveZ(Object& object, float to, float duration);
    // Local position, in the parent's space.
    TweenHandle LocalMove(Object& object, Vec3 to, float duration);
    TweenHandle LocalMoveX(Object& object, float to, float duration);
    TweenHandle LocalMoveY(Object& object, float to, float duration);
    TweenHandle LocalMoveZ(Object& object, float to, float duration);
    // Local scale.
    TweenHandle Scale(Object& object, Vec3 to, float duration);
    TweenHandle Scale(Object& object, float to, float duration);
    TweenHandle ScaleX(Object& object, float to, float duration);
    TweenHandle ScaleY(Object& object, float to, float duration);
    TweenHandle ScaleZ(Object& object, float to, float duration);
    // Local or world rotation to Euler degrees (z, then x, then y, as Object applies them).
    TweenHandle LocalRotate(Object& object, Vec3 euler, float duration,
                            RotateMode mode = RotateMode::Shortest);
    TweenHandle Rotate(Object& object, Vec3 euler, float duration, RotateMode mode = RotateMode::Shortest);

    // ---- shakes and punches (target: the object; local values; linear ease unless set) ----
    // Random offsets of up to `strength` per axis (an axis with 0 stays still), `vibrato`
    // per second, each turning up to `randomness` degrees from straight back; `fadeOut`
    // shrinks them towards the end. Ends where it started.
    TweenHandle ShakePosition(Object& object, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    TweenHandle ShakeScale(Object& object, float duration, Vec3 strength, int vibrato = 10,
                           float randomness = 90.0f, bool fadeOut = true);
    // Strength in Euler degrees.
    TweenHandle ShakeRotation(Object& object, float duration, Vec3 strength, int vibrato = 10,
                              float randomness = 90.0f, bool fadeOut = true);
    // Out by `punch`, then back and forth `vibrato` times per second with shrinking swings;
    // `elasticity` (0..1) is how far each backswing passes the start. Ends where it started.
    TweenHandle PunchPosition(Object& object, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);
    TweenHandle PunchScale(Object& object, Vec3 punch, float duration, int vibrato = 10,
                           float elasticity = 1.0f);
    // Punch in Euler degrees.
    TweenHandle PunchRotation(Object& object, Vec3 punch, float duration, int vibrato = 10,
                              float elasticity = 1.0f);

    // ---- colour (target: the component, or the owner given) ----
    template <ColoredComponent T>
    TweenHandle Tint(T& component, Color to, float duration)
    {
        return Tint(component, component, to, duration);
    }
    template <ColoredComponent T>
    TweenHandle Fade(T& component, float alpha, float duration)
    {
        return Fade(component, component, alpha, duration);
    }
    // For a tint that is not a component itself; `colored` must live as long as `owner`.
    TweenHandle Tint(Instance& owner, Colored& colored, Color to, float duration);
    TweenHandle Fade(Instance& owner, Colored& colored, float alpha, float duration);

    // ---- any value (target: owner) ----
    // From getter() at the start to `to`, written through setter; both are called only
    // while `owner` lives (e.g. an audio volume, a sprite's size).
    template <TweenValue T>
    TweenHandle To(Instance& owner, std::type_identity_t<std::function<T()>> getter,
                   std::type_identity_t<std::function<void(T)>> setter, T to, float duration);

    // ---- sequences (target: owner) ----
    SequenceHandle Sequence(Instance& owner);

    // ---- control of many: by target, string id or int id ----
    // These act on tweens and sequences not inside a sequence (a sequence counts for its own
    // target, not for its nested tweens' targets) and return how many they acted on.
    int Kill(const Instance& target, bool complete = false);
    int Kill(std::string_view id, bool complete = false);
    int Kill(int id, bool complete = false);
    int KillAll(bool complete = false);
    int Complete(const Instance& target, bool withCallbacks = false);
    int Complete(std::string_view id, bool withCallbacks = false);
    int Complete(int id, bool withCallbacks = false);
    int Pause(const Instance& target);
    int Pause(std::string_view id);
    int Pause(int id);
    int Play(const Instance& target);
    int Play(std::string_view id);
    int Play(int id);
    int Restart(const Instance& target);
    int Restart(std::string_view id);
    int Restart(int id);
    int Rewind(const Instance& target);
    int Rewind(std::string_view id);
    int Rewind(int id);
    // A tween that is active and not complete (paused counts unless `playingOnly`).
    bool IsTweening(const Instance& target, bool playingOnly = false) const;
    bool IsTweening(std::string_view id, bool playingOnly = false) const;
    bool IsTweening(int id, bool playingOnly = false) const;
    // Active tweens and sequences, nested ones not counted.
    std::size_t Count() const;

    // ---- settings ----
    // The ease of new tweens (not shakes, punches or sequences, which start linear). OutQuad
    // unless set.
    void SetDefaultEase(Ease ease) { defaultEase = ease; }
    Ease DefaultEase() const { return defaultEase; }
    // Seeds the shakes' random offsets; the seed is fixed by default, so runs repeat.
    void SetRandomSeed(std::uint32_t seed) { random.seed(seed); }

    void OnPhase(FramePhase phase) override;
    void OnObjectDestroyed(Object& object) override;
    void OnComponentDestroyed(Component& component) override;

private:
    friend class TweenHandleBase;
    friend class SequenceHandle;

    using VectorGetter = Vec3 (Object::*)() const;
    using VectorSetter = void (Object::*)(Vec3);

    static TweenManager* FromSerial(std::uint32_t serial);
    detail::TweenCore* Find(std::uint64_t id) const;
    detail::TweenCore* Find(const TweenHandleBase& handle) const;
    std::uint64_t Adopt(std::unique_ptr<detail::TweenCore> core, Ease ease);

    template <class T>
    TweenHandle Value(Instance& target, std::function<T()> getter, std::function<void(T)> setter, T to,
                      float duration);
    template <class T>
    TweenHandle Member(Object& object, T (Object::*getter)() const, void (Object::*setter)(T), T to,
                       float duration);
    TweenHandle Axis(Object& object, VectorGetter getter, VectorSetter setter, int axis, float to,
                     float duration);
    TweenHandle Path(Object& object, VectorGetter getter, VectorSetter setter, std::vector<Vec3> points,
                     float duration);

    // ---- driving one root tween (handles call these) ----
    void Step(detail::TweenCore& core, float delta);
    template <class Body>
    bool Run(detail::TweenCore& root, Body&& body);
    void KillCore(detail::TweenCore& core, bool complete);
    void CompleteCore(detail::TweenCore& core, bool withCallbacks);
    void GotoCore(detail::TweenCore& core, double seconds, bool play);
    void RestartCore(detail::TweenCore& core, bool play);
    void SetPlaying(detail::TweenCore& core, bool play);
    // Hands a fresh root tween over to `sequence`; null (with a warning) when it cannot be.
    std::unique_ptr<detail::TweenCore> TakeForSequence(const TweenHandleBase& tween,
                                                       const detail::TweenCore& sequence);

    // ---- ending quietly ----
    void TargetGone(InstanceSlot slot);
    void Drop(detail::TweenCore& core);
    void Forget(detail::TweenCore& core);
    void Watch(detail::TweenCore& core);
    void Unwatch(detail::TweenCore& core);

    template <class Match>
    std::vector<std::uint64_t> Select(const Match& match) const;
    template <class Match, class Action>
    int ForEach(const Match& match, const Action& action);
    template <class Match>
    bool Any(const Match& match, bool playingOnly) const;

    World& world;
    std::uint32_t serial;
    std::uint64_t nextId = 1;
    Ease defaultEase = Ease::OutQuad;
    std::mt19937 random{0x5eed};
    std::vector<std::unique_ptr<detail::TweenCore>> tweens;     // roots in creation order; null once nested
    std::unordered_map<std::uint64_t, detail::TweenCore*> byId; // active tweens, nested ones too
    std::unordered_map<std::uint64_t, int> watched;             // live tweens per target slot
};

} // namespace engine
