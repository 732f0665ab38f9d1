#pragma once

#include "platform/RtResult.h"
#include "platform/RtSnapshot.h"

#include <cstdint>
#include <functional>
#include <string>

namespace pelluvia
{

// The kinds of live notification a listener asks for.
enum class RtEventType
{
    Value,        // the whole node (or query window), at once and after every change
    ChildAdded,   // each child at once (in query order), then each child that enters
    ChildChanged, // a child in view whose value changed
    ChildRemoved, // a child that left the node (or the query window)
};

// One notification. A listener whose read the server refuses gets one event with `error` set
// (status Faulted, code PermissionDenied) and is ended; no other event follows.
struct RtEvent
{
    RtEventType type = RtEventType::Value;
    RtSnapshot snapshot;
    // Child events: the key of the child before this one in query order ("" for the first).
    std::string previousChildKey;
    RtResult error;
};

// Identifies one listener of one database client; 0 is never a valid id.
using RtListenerId = std::uint64_t;
using RtEventHandler = std::function<void(const RtEvent& event)>;
// The end of a one-shot read: the snapshot is empty when the result is not Ok.
using RtGetCallback = std::function<void(const RtResult& result, const RtSnapshot& snapshot)>;
// The end of a write; may be empty.
using RtCompletion = std::function<void(const RtResult& result)>;

} // namespace pelluvia
