/*
 * Each track holds at most one current entry, with queued entries chained behind it through next
 * and at most one entry fading out in mixingFrom. Update moves the times, swaps queued entries in
 * and ends finished mixes; Apply turns the times into a pose and finds which keys and pass ends
 * were crossed since the Apply before. Neither calls a handler inside its loop: notifications
 * gather in pending, and Drain raises them in order once the tracks are settled.
 */
#include "engine/skeleton/AnimationState.h"

#include "engine/core/Log.h"
#include "engine/skeleton/Skeleton.h"

#include <algorithm>
#include <cmath>

namespace engine
{
namespace
{

constexpr int maxTracks = 1000;

// fmod keeps the sign of time, so a negative remainder moves up one pass: -0.25 in a pass of 1
// gives 0.75. duration must be above 0, which the callers check first.
float Wrap(float time, float duration)
{
    const float t = std::fmod(time, duration);
    return t < 0.0f ? t + duration : t;
}

} // namespace

float TrackEntry::AnimationTime() const
{
    if (!loop) return std::clamp(trackTime, 0.0f, std::max(animationEnd, 0.0f));
    return animationEnd > 0.0f ? Wrap(trackTime, animationEnd) : 0.0f;
}

AnimationState::AnimationState(std::shared_ptr<const SkeletonData> skeletonData)
    : data(std::move(skeletonData))
{
}

void AnimationState::SetMix(std::string_view from, std::string_view to, float seconds)
{
    mixes[{std::string(from), std::string(to)}] = std::max(seconds, 0.0f);
}

float AnimationState::GetMix(const Animation& from, const Animation& to) const
{
    const auto it = mixes.find({from.name, to.name});
    return it == mixes.end() ? defaultMix : it->second;
}

std::shared_ptr<TrackEntry> AnimationState::Make(int track, std::string_view name, bool loop)
{
    if (track < 0 || track >= maxTracks)
    {
        Log::Warning("Skeleton animation \"" + std::string(name) + "\": no track " + std::to_string(track));
        return nullptr;
    }
    const Animation* animation = data->FindAnimation(name);
    if (!animation)
    {
        Log::Warning("Skeleton animation \"" + std::string(name) + "\" does not exist");
        return nullptr;
    }
    auto entry = std::make_shared<TrackEntry>(*animation, track, loop);
    entry->animationEnd = animation->duration;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::SetAnimation(int track, std::string_view name, bool loop)
{
    auto entry = Make(track, name, loop);
    if (!entry) return nullptr;
    // Must come before SetCurrent, which reads mixDuration to choose between a mix and a cut.
    // Raising it later on the returned entry can lengthen a running mix but not start one.
    if (const auto current = GetCurrent(track))
        entry->mixDuration = GetMix(current->GetAnimation(), entry->GetAnimation());
    SetCurrent(track, entry);
    Drain();
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::AddAnimation(int track, std::string_view name, bool loop,
                                                         float delay)
{
    auto entry = Make(track, name, loop);
    if (!entry) return nullptr;
    std::shared_ptr<TrackEntry> last = GetCurrent(track);
    // On an empty track the entry becomes current and its onStart is queued now, while Update
    // still counts the delay down and Apply skips the entry.
    if (!last)
    {
        entry->delay = std::max(delay, 0.0f);
        SetCurrent(track, entry);
        Drain();
        return entry;
    }
    while (last->next)
        last = last->next;
    entry->mixDuration = GetMix(last->GetAnimation(), entry->GetAnimation());
    // Counts back from the end of the pass under way, less the mix. With a pass of 2 and a mix of
    // 0.25, a delay of 0 becomes 1.75; behind a looping entry at track time 5 the pass ends at
    // (floor(2.5) + 1) * 2 = 6, giving 5.75.
    if (delay <= 0.0f)
    {
        float end = last->animationEnd;
        if (last->loop && end > 0.0f) end *= std::floor(std::max(last->trackTime, 0.0f) / end) + 1.0f;
        delay = std::max(delay + end - entry->mixDuration, 0.0f);
    }
    entry->delay = delay;
    last->next = entry;
    return entry;
}

std::shared_ptr<TrackEntry> AnimationState::GetCurrent(int track) const
{
    if (track < 0 || static_cast<std::size_t>(track) >= tracks.size()) return nullptr;
    return tracks[static_cast<std::size_t>(track)];
}

void AnimationState::SetCurrent(int track, std::shared_ptr<TrackEntry> entry)
{
    if (static_cast<std::size_t>(track) >= tracks.size()) tracks.resize(static_cast<std::size_t>(track) + 1);
    std::shared_ptr<TrackEntry>& slot = tracks[static_cast<std::size_t>(track)];
    if (slot)
    {
        slot->next = nullptr; // queued entries that never started are dropped quietly
        // Only one entry fades per track: if A still fades under B when C arrives, A ends here and
        // B may take its place.
        if (slot->mixingFrom)
        {
            EndEntry(slot->mixingFrom);
            slot->mixingFrom = nullptr;
        }
        // An entry never applied was never seen, so there is nothing to fade from and it ends at
        // once. In a cut the old End is queued before the new Start; in a mix it follows when the
        // mix finishes or is cut short.
        if (slot->applied && entry->mixDuration > 0.0f)
            entry->mixingFrom = slot;
        else
            EndEntry(slot);
    }
    slot = entry;
    pending.push_back({Kind::Start, entry, {}});
}

void AnimationState::EndEntry(const std::shared_ptr<TrackEntry>& entry)
{
    if (entry->ended) return;
    entry->ended = true;
    pending.push_back({Kind::End, entry, {}});
}

void AnimationState::ClearTrack(int track)
{
    auto entry = GetCurrent(track);
    if (!entry) return;
    entry->next = nullptr;
    if (entry->mixingFrom)
    {
        EndEntry(entry->mixingFrom);
        entry->mixingFrom = nullptr;
    }
    EndEntry(entry);
    tracks[static_cast<std::size_t>(track)] = nullptr;
    Drain();
}

void AnimationState::ClearTracks()
{
    // Restored below rather than set to false: when a handler calls this, the outer Drain is still
    // running and raises these notifications itself.
    const bool wasDraining = draining;
    draining = true; // one drain for all tracks
    for (std::size_t i = 0; i < tracks.size(); ++i)
        ClearTrack(static_cast<int>(i));
    tracks.clear();
    draining = wasDraining;
    Drain();
}

void AnimationState::Update(float delta)
{
    delta *= timeScale;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const std::shared_ptr<TrackEntry> entry = tracks[i];
        if (!entry) continue;
        float step = delta * entry->timeScale;
        // Time beyond the delay is played, not lost: a delay of 0.3 and a step of 0.5 move the
        // entry by 0.2.
        if (entry->delay > 0.0f)
        {
            entry->delay -= step;
            if (entry->delay > 0.0f) continue;
            step = -entry->delay;
            entry->delay = 0.0f;
        }
        entry->trackTime += step;
        if (!entry->applied) entry->unapplied += step;
        if (const auto from = entry->mixingFrom)
        {
            from->trackTime += delta * from->timeScale;
            entry->mixTime += std::abs(delta);
            if (entry->mixTime >= entry->mixDuration)
            {
                EndEntry(from);
                entry->mixingFrom = nullptr;
            }
        }
        if (const auto next = entry->next; next && entry->trackTime >= next->delay)
        {
            // A single pass that reached its end in this step is complete before it is replaced.
            if (entry->applied && !entry->loop && entry->trackLast < entry->animationEnd &&
                entry->trackTime >= entry->animationEnd)
                pending.push_back({Kind::Complete, entry, {}});
            // The overshoot carries over: at track time 2.1 with a delay of 2, the new entry
            // starts at 0.1. Storing it in unapplied too makes the first Apply look from 0, so
            // keys in that stretch still fire.
            const float over = entry->trackTime - next->delay;
            next->delay = 0.0f;
            next->trackTime = over;
            next->unapplied = over;
            SetCurrent(static_cast<int>(i), next);
            // The trackEnd test below belongs to the replaced entry; running it here could clear
            // the new one.
            continue;
        }
        if (entry->trackTime >= entry->trackEnd) ClearTrack(static_cast<int>(i));
    }
    Drain();
}

bool AnimationState::Apply(Skeleton& skeleton)
{
    skeleton.SetToSetupPose();
    bool any = false;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        const std::shared_ptr<TrackEntry> entry = tracks[i];
        if (!entry || entry->delay > 0.0f) continue;
        any = true;
        float alpha = 1.0f;
        if (const auto from = entry->mixingFrom)
        {
            alpha = entry->mixDuration > 0.0f ? std::min(entry->mixTime / entry->mixDuration, 1.0f) : 1.0f;
            // The old entry is posed in full, then the new one over it by alpha, 0.25 at mixTime
            // 0.1 of 0.4. Passing false keeps the fading entry from raising events.
            if (alpha < 1.0f) ApplyEntry(from, skeleton, 1.0f, false);
        }
        ApplyEntry(entry, skeleton, alpha, true);
    }
    Drain();
    return any;
}

void AnimationState::ApplyEntry(const std::shared_ptr<TrackEntry>& entry, Skeleton& skeleton, float alpha,
                                bool fire)
{
    const float time = entry->AnimationTime();
    entry->animation->Apply(skeleton, time, alpha);
    const bool first = !entry->applied;
    const float now = entry->trackTime;
    // Before the first Apply trackLast holds no real time, so the start is found by subtraction:
    // trackTime set to 2 and moved by 0.1 gives 2, not 0.
    const float last = first ? now - entry->unapplied : entry->trackLast;
    entry->applied = true;
    entry->unapplied = 0.0f;
    entry->trackLast = now;
    entry->animationLast = time;
    if (!fire) return;

    const float end = entry->animationEnd;
    const Animation& animation = *entry->animation;
    const auto events = [&](float from, float to, bool includeFrom)
    {
        crossed.clear();
        animation.CollectEvents(from, to, includeFrom, crossed);
        for (const Event* e : crossed)
            pending.push_back({Kind::Event, entry, *e});
    };
    const auto complete = [&] { pending.push_back({Kind::Complete, entry, {}}); };
    // A looping entry of no length is handled as a single pass, which keeps the divisions by end
    // below away from zero.
    if (!entry->loop || end <= 0.0f)
    {
        const float from = std::clamp(last, 0.0f, std::max(end, 0.0f));
        const float to = std::clamp(now, 0.0f, std::max(end, 0.0f));
        if (to != from || first) events(from, to, first);
        // An entry first applied where it stands at its end (set there to play backwards) has
        // not completed a pass; one of no length completes at once.
        if (now >= last && now >= end && (last < end || (first && (now > last || end <= 0.0f)))) complete();
        if (now < last && now <= 0.0f && (last > 0.0f || first)) complete();
        return;
    }
    // floor, unlike truncation, gives times below zero their own pass numbers. With end 2, going
    // from 3.5 to 4.5 leaves pass 1 for pass 2: keys from 1.5 to 2 fire, then the completion, then
    // keys from 0 to 0.5.
    const float passLast = std::floor(last / end), passNow = std::floor(now / end);
    const float at = Wrap(now, end), was = Wrap(last, end);
    if (passNow == passLast)
    {
        if (at != was || first) events(was, at, first);
        return;
    }
    if (now > last)
    {
        events(was, end, first);
        complete();
        events(0.0f, at, true);
    }
    else
    {
        events(was, 0.0f, first);
        complete();
        events(end, at, true);
    }
}

void AnimationState::Drain()
{
    // A call from inside a handler returns here; the outer loop reads size() afresh each turn and
    // so reaches what was added.
    if (draining) return;
    draining = true;
    for (std::size_t i = 0; i < pending.size(); ++i)
    {
        // A copy: a handler may queue more notifications, which can move the list.
        Pending p = pending[i];
        switch (p.kind)
        {
        case Kind::Start:
            onStart.Raise(*p.entry);
            break;
        case Kind::Complete:
            onComplete.Raise(*p.entry);
            break;
        case Kind::End:
            onEnd.Raise(*p.entry);
            break;
        case Kind::Event:
            onEvent.Raise(*p.entry, p.event);
            if (!p.event.audioPath.empty()) onEventSound.Raise(*p.entry, p.event);
            break;
        }
    }
    pending.clear();
    draining = false;
}

} // namespace engine
