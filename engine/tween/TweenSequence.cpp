/*
 * Moves nested tweens and callbacks along one timeline. Show turns the eased progress into a
 * position in seconds, and Forward or Backward walks there from inner, the last position reached.
 * With firing on, the walk stops at each callback on the way, so the tweens stand at that moment
 * when it runs. The early exits of the walks rely on the entries being sorted by start, which
 * CaptureStart does.
 */
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <utility>

namespace engine::detail
{

TweenSequence::TweenSequence(Handle<Instance> owner) : TweenCore(owner, 0.0)
{
}

void TweenSequence::Add(double at, std::unique_ptr<TweenCore> tween)
{
    tween->parent = this;
    // Extent is read before the pointer is moved into its entry below.
    Extend(at + tween->Extent());
    lastStart = at;
    entries.push_back({at, std::move(tween), {}});
}

void TweenSequence::AddCallback(double at, TweenCallback callback)
{
    Extend(at);
    lastStart = at;
    entries.push_back({at, nullptr, std::make_shared<const TweenCallback>(std::move(callback))});
}

void TweenSequence::Prepend(double seconds)
{
    for (Entry& entry : entries)
        entry.at += seconds;
    lastStart += seconds;
    duration += seconds;
}

void TweenSequence::Extend(double seconds)
{
    duration = std::max(duration, seconds);
}

void TweenSequence::ForEachChild(const std::function<void(TweenCore&)>& visit)
{
    for (Entry& entry : entries)
        if (entry.tween) visit(*entry.tween);
}

void TweenSequence::CaptureStart()
{
    // Stable, so entries with equal starts keep the order they were added in. The key includes the
    // delay: a tween at 1 with delay 0.5 sorts after a callback at 1.2.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const Entry& a, const Entry& b) { return a.Start() < b.Start(); });
}

void TweenSequence::Show(int, double u, bool fire, const Pass& pass)
{
    // An easing that overshoots is held at the ends: 1.1 on a 4 second sequence gives 4, not 4.4.
    const double to = std::clamp(Eased(u), 0.0, 1.0) * duration;
    if (inner < 0.0 || to > inner)
        Forward(to, fire, pass);
    else if (to < inner)
        Backward(to, fire, pass);
}

// Callbacks fire in time order, each after the nested tweens have been brought up to it.
void TweenSequence::Forward(double to, bool fire, const Pass& pass)
{
    if (fire)
        for (const Entry& entry : entries)
        {
            // The step covers (inner, to]: a callback at 2 fires on the way from 1 to 2 and not
            // again from 2 to 3.
            if (entry.tween || entry.at <= inner) continue;
            if (entry.at > to) break;
            MoveChildrenForward(entry.at, true, pass);
            if (pass.Halted()) return;
            // Set before the call, so the callback already counts as passed if the pass halts
            // inside it.
            inner = entry.at;
            Invoke(entry.callback);
            if (pass.Halted()) return;
        }
    MoveChildrenForward(to, fire, pass);
    if (pass.Halted()) return;
    inner = to;
}

void TweenSequence::Backward(double to, bool fire, const Pass& pass)
{
    if (fire)
        for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        {
            if (it->tween || it->at >= inner) continue;
            // Going back covers [to, inner), so a step from 3 to 2 fires a callback at 2.
            if (it->at < to) break;
            MoveChildrenBackward(it->at, true, pass);
            if (pass.Halted()) return;
            inner = it->at;
            Invoke(it->callback);
            if (pass.Halted()) return;
        }
    MoveChildrenBackward(to, fire, pass);
    if (pass.Halted()) return;
    inner = to;
}

void TweenSequence::MoveChildrenForward(double to, bool fire, const Pass& pass)
{
    for (Entry& entry : entries)
    {
        if (!entry.tween) continue;
        TweenCore& child = *entry.tween;
        const double start = entry.Start();
        if (child.lost || child.complete || to < start) continue;
        const double local = std::min(to - start, child.Full());
        if (child.startedUp && local == child.body && local < child.Full()) continue; // nothing to move
        child.Seek(local, fire, pass);
        if (pass.Halted()) return;
    }
}

void TweenSequence::MoveChildrenBackward(double to, bool fire, const Pass& pass)
{
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
    {
        if (!it->tween) continue;
        TweenCore& child = *it->tween;
        if (child.lost || !child.startedUp) continue;
        const double local = to - it->Start();
        if (local <= 0.0)
        {
            if (child.body > 0.0 || child.complete) child.ResetToStart();
        }
        else if (local < child.body)
        {
            child.Seek(local, fire, pass);
            if (pass.Halted()) return;
        }
    }
}

void TweenSequence::ShowStart()
{
    // Latest first, so where several tweens write the same value the earliest one's start is what
    // remains.
    for (auto it = entries.rbegin(); it != entries.rend(); ++it)
        if (it->tween && !it->tween->lost) it->tween->ResetToStart();
    // Below zero, so callbacks at 0 fire again on the next forward step.
    inner = -1.0;
}

void TweenSequence::BeginLoop()
{
    ShowStart();
}

} // namespace engine::detail
