#pragma once

#include "platform/RtEvent.h"

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string_view>

namespace pelluvia
{

// The real-time database's WebSocket protocol between the development server and its client
// (RemoteRtDatabase), at socketPath on the content port. Every message is one JSON object
// text with an "op":
//   server: {"op":"hello","time":ms}                       on connecting: the server's clock
//   client: {"op":"auth","token":T}                        who the following requests are from
//                                                          ("" = signed out); the token never
//                                                          travels in the URL
//   server: {"op":"auth","uid":U} | {"op":"auth","error":E,"message":M}
//                                                          (the error also unasked, when the
//                                                          session ends at the sign-in service:
//                                                          the connection is signed out)
//   client: {"op":"get","id":N,"path":P,"query":Q}
//   client: {"op":"set"|"update","id":N,"path":P,"value":V}
//   server: {"op":"result","id":N[,"value":V,"order":[keys]]} | {..,"error":E,"message":M}
//                                                          ("too_large": the answer would be
//                                                          over maxMessageBytes)
//   client: {"op":"listen","id":L,"path":P,"query":Q,"type":T}
//   server: {"op":"data","id":L,"reset":bool,"sets":[[key,value],...]}
//   server: {"op":"cancel","id":L,"error":E,"message":M} the listener was refused and ended
//                                                          ("too_large": the connection holds
//                                                          as many listeners as it may, or its
//                                                          first data would be over
//                                                          maxMessageBytes)
//   client: {"op":"unlisten","id":L}
// "data" brings the client's copy of a listener's node or query window up to date: the key ""
// replaces the whole copy, a child key replaces that child (null removes it), and "reset"
// (the first data of a listener, or again after an "auth") clears the copy first. The client
// raises the listener's events from the changes of its copy, so a reconnection never repeats
// an event. Requests are answered in the order they arrive, and a write's data reaches every
// listener, the writer's own too, before the writer's result.
class RtWire final
{
public:
    RtWire() = delete;

    static constexpr std::string_view socketPath = "/rt/v1";
    // The largest message either side accepts (bytes).
    static constexpr std::size_t maxMessageBytes = 1024 * 1024;

    // "value", "child_added", "child_changed", "child_removed", and back.
    static std::string_view EventTypeName(RtEventType type);
    static std::optional<RtEventType> EventTypeFromName(std::string_view name);
};

} // namespace pelluvia
