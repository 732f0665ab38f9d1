#pragma once

#include "engine/tween/BasicTweenHandle.h"
#include "engine/tween/TweenHandle.h"

#include <cstdint>
#include <optional>

namespace engine
{

namespace detail
{
class TweenSequence;
}

// A sequence, as TweenManager::Sequence returns it: a timeline of tweens and callbacks,
// built before it starts and then played as one tween (delay, loops, ease and callbacks
// apply to the whole).
//
// Adding a tween hands it over: from then on it runs only as the sequence moves, its handle
// still answers queries, and it is killed with the sequence. Its own delay shifts it within
// its place; its loops must be finite. A nested tween whose target dies drops out quietly.
// Each builder call logs a warning and changes nothing when this sequence has started or is
// itself nested, or when the tween given has started, is nested already, is this sequence,
// is speed-based or is inactive. Times are seconds from the start of the sequence;
// negative ones count as 0.
//
// Callbacks at a time fire when playing reaches that time (both ways in yoyo loops), after
// the nested tweens have been brought up to it; Goto and Complete jump over them.
class SequenceHandle final : public BasicTweenHandle<SequenceHandle>
{
public:
    SequenceHandle() = default;

    operator TweenHandle() const { return TweenHandle(ManagerSerial(), TweenId()); }

    // After everything added so far.
    SequenceHandle Append(const TweenHandleBase& tween) const;
    // At the same time as the previous entry added.
    SequenceHandle Join(const TweenHandleBase& tween) const;
    SequenceHandle Insert(float atSeconds, const TweenHandleBase& tween) const;
    // Empty time at the end.
    SequenceHandle AppendInterval(float seconds) const;
    // Empty time at the start: everything added so far moves later.
    SequenceHandle PrependInterval(float seconds) const;
    SequenceHandle AppendCallback(TweenCallback callback) const;
    SequenceHandle InsertCallback(float atSeconds, TweenCallback callback) const;

private:
    friend class TweenManager;

    // The sequence if entries may still be added, else null (with a warning when it is active).
    detail::TweenSequence* Open(const char* call) const;
    // Adds `tween` at `at`, or at the end when not given.
    SequenceHandle Place(const char* call, const TweenHandleBase& tween, std::optional<double> at) const;
    SequenceHandle(std::uint32_t managerSerial, std::uint64_t tweenId)
        : BasicTweenHandle(managerSerial, tweenId)
    {
    }
};

} // namespace engine
