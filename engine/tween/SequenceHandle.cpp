/*
 * Turns the builder calls on a sequence handle into edits of its timeline. Each call goes through
 * Open, which looks the sequence up again and refuses it once it has started or is nested; calls
 * that add a tween then share Place. Whether or not the edit happened, the handle itself is
 * returned, so chains go on.
 */
#include "engine/tween/SequenceHandle.h"

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/TweenSequence.h"
#include "engine/tween/TweenTypes.h"

#include <string>
#include <utility>

namespace engine
{

// The downcast relies on this handle's id naming a sequence. An inactive handle gives null without
// a warning.
detail::TweenSequence* SequenceHandle::Open(const char* call) const
{
    auto* sequence = static_cast<detail::TweenSequence*>(Resolve().core);
    if (sequence && (sequence->startedUp || sequence->parent))
    {
        Log::Warning(std::string("Tween: ") + call + " is ignored once a sequence has started or is nested");
        return nullptr;
    }
    return sequence;
}

SequenceHandle SequenceHandle::Place(const char* call, const TweenHandleBase& tween,
                                     std::optional<double> at) const
{
    detail::TweenSequence* sequence = Open(call);
    if (!sequence) return *this;
    // An empty result means the tween was not handed over, and the timeline stays as it was.
    // Without `at` the tween starts at the current duration, the end of the sequence.
    if (auto core = Resolve().manager->TakeForSequence(tween, *sequence))
        sequence->Add(at ? *at : sequence->duration, std::move(core));
    return *this;
}

SequenceHandle SequenceHandle::Append(const TweenHandleBase& tween) const
{
    return Place("Append", tween, std::nullopt);
}

SequenceHandle SequenceHandle::Join(const TweenHandleBase& tween) const
{
    const detail::TweenSequence* sequence = Open("Join");
    // Returning here when Open refuses keeps Place from logging the same warning a second time.
    return sequence ? Place("Join", tween, sequence->LastStart()) : *this;
}

SequenceHandle SequenceHandle::Insert(float atSeconds, const TweenHandleBase& tween) const
{
    return Place("Insert", tween, detail::AtLeastZero(atSeconds));
}

SequenceHandle SequenceHandle::AppendInterval(float seconds) const
{
    // At a duration of 2, an interval of 0.5 asks for a length of 2.5; a negative one leaves it at
    // 2.
    if (detail::TweenSequence* sequence = Open("AppendInterval"))
        sequence->Extend(sequence->duration + detail::AtLeastZero(seconds));
    return *this;
}

SequenceHandle SequenceHandle::PrependInterval(float seconds) const
{
    if (detail::TweenSequence* sequence = Open("PrependInterval"))
        sequence->Prepend(detail::AtLeastZero(seconds));
    return *this;
}

SequenceHandle SequenceHandle::AppendCallback(TweenCallback callback) const
{
    if (detail::TweenSequence* sequence = Open("AppendCallback"))
        sequence->AddCallback(sequence->duration, std::move(callback));
    return *this;
}

SequenceHandle SequenceHandle::InsertCallback(float atSeconds, TweenCallback callback) const
{
    if (detail::TweenSequence* sequence = Open("InsertCallback"))
        sequence->AddCallback(detail::AtLeastZero(atSeconds), std::move(callback));
    return *this;
}

} // namespace engine
