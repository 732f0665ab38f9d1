#pragma once

#include "engine/core/Signal.h"
#include "engine/skeleton/Animation.h"
#include "engine/skeleton/SkeletonData.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{

class Skeleton;

// One animation playing (or queued) on a track. Times in seconds. Shared by the state and
// whoever keeps it; it stays readable after it ended, but the state no longer moves it.
class TrackEntry final
{
public:
    TrackEntry(const Animation& anim, int track, bool looping)
        : loop(looping), animation(&anim), trackIndex(track)
    {
    }

    const Animation& GetAnimation() const { return *animation; }
    int TrackIndex() const { return trackIndex; }

    bool loop = false;
    // Seconds of the previous entry's track time before this queued entry starts; counts
    // down on the track before a first entry starts.
    float delay = 0.0f;
    // Time since the entry started, times its own and the state's time scale; may be set
    // (a jump, or a start at the end for reverse play).
    float trackTime = 0.0f;
    // The track is cleared once trackTime reaches this (never by default).
    float trackEnd = 1e30f;
    float timeScale = 1.0f;
    // Seconds over which this entry takes over from the one before it (0: at once); set from
    // the state's mixes when the entry is made, read when it becomes current.
    float mixDuration = 0.0f;
    float mixTime = 0.0f;
    // The animation's end (its duration unless set): a single pass holds its pose there.
    float animationEnd = 0.0f;

    // The animation's time now: trackTime wrapped into one pass when looping, else held
    // between 0 and animationEnd.
    float AnimationTime() const;
    // The animation time last applied to a skeleton; -1 before the entry was first applied.
    float AnimationLast() const { return animationLast; }
    // True once a single pass reached its end, or a looping entry ended at least one pass.
    bool IsComplete() const { return trackTime >= animationEnd; }
    // The entry this one is taking over from, while mixing.
    const std::shared_ptr<TrackEntry>& MixingFrom() const { return mixingFrom; }

private:
    friend class AnimationState;
    const Animation* animation;
    int trackIndex;
    float animationLast = -1.0f;
    float trackLast = 0.0f; // track time last applied
    float unapplied = 0.0f; // time Update added before the first Apply
    bool applied = false;
    bool ended = false;
    std::shared_ptr<TrackEntry> next;
    std::shared_ptr<TrackEntry> mixingFrom;
};

// Plays animations of one skeleton data on numbered tracks. Each track shows one entry at a
// time, with entries queued behind it; higher tracks are applied after lower ones, so what
// they key overrides. Update advances time; Apply poses a skeleton (from its setup pose) and
// raises the notifications of what was crossed.
//
// Notifications (raised after the state is consistent; a handler may set, queue or clear):
// onStart when an entry becomes current; onComplete when a single pass reaches its end, and
// at the end of every pass of a looping entry (at most once an Apply); onEnd when an entry
// is replaced, cleared or its mix ends; onEvent for each event key crossed since the last
// Apply, once per pass (forwards or backwards), including keys at the very start on the
// first Apply. When one Apply crosses more than a whole pass of a looping entry, only the
// rest of the old pass and the start of the new one fire, never the passes between.
//
// Each firing hands onEvent's handlers one copy of the key: a handler may change its values
// (point its sound to another file, or clear it) for the handlers after it; the animation's
// keys stay as read. Once every onEvent handler has run, onEventSound reports the firing when
// its copy still names a sound: the app plays it, whichever handler chose the file.
class AnimationState final
{
public:
    explicit AnimationState(std::shared_ptr<const SkeletonData> skeletonData);

    // Multiplies every track's time.
    float timeScale = 1.0f;
    // Mix duration between two animations with no pair set.
    float defaultMix = 0.0f;
    void SetMix(std::string_view from, std::string_view to, float seconds);
    float GetMix(const Animation& from, const Animation& to) const;

    // Replaces what plays on `track` (0 to 999). Null, with a warning, for an unknown name.
    std::shared_ptr<TrackEntry> SetAnimation(int track, std::string_view name, bool loop);
    // Queues after the last entry of `track`; `delay` seconds after the previous entry began,
    // or with delay <= 0 that much before the previous entry's end (a single pass's end).
    std::shared_ptr<TrackEntry> AddAnimation(int track, std::string_view name, bool loop, float delay);
    // The entry playing on `track`, or null.
    std::shared_ptr<TrackEntry> GetCurrent(int track) const;
    int TrackCount() const { return static_cast<int>(tracks.size()); }
    void ClearTrack(int track);
    void ClearTracks();

    // Advances every track by `delta` seconds (times the state's scale).
    void Update(float delta);
    // Poses `skeleton` from its setup pose by every track; false when no track plays.
    bool Apply(Skeleton& skeleton);

    Signal<TrackEntry&> onStart;
    Signal<TrackEntry&> onComplete;
    Signal<TrackEntry&> onEnd;
    Signal<TrackEntry&, Event&> onEvent;
    Signal<TrackEntry&, const Event&> onEventSound;

private:
    enum class Kind
    {
        Start,
        Complete,
        End,
        Event,
    };
    struct Pending
    {
        Kind kind;
        std::shared_ptr<TrackEntry> entry;
        Event event; // this firing's own copy
    };

    std::shared_ptr<TrackEntry> Make(int track, std::string_view name, bool loop);
    void SetCurrent(int track, std::shared_ptr<TrackEntry> entry);
    void EndEntry(const std::shared_ptr<TrackEntry>& entry);
    void ApplyEntry(const std::shared_ptr<TrackEntry>& entry, Skeleton& skeleton, float alpha, bool fire);
    void Drain();

    std::shared_ptr<const SkeletonData> data;
    std::vector<std::shared_ptr<TrackEntry>> tracks;
    std::map<std::pair<std::string, std::string>, float> mixes;
    std::vector<Pending> pending;
    bool draining = false;
    std::vector<const Event*> crossed;
};

} // namespace engine
