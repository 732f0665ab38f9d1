#pragma once

#include "platform/RtEvent.h"
#include "platform/RtQuery.h"
#include "platform/RtReference.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <memory>
#include <string>

namespace pelluvia
{

// A client of the real-time database: a tree of records at paths shared by every device, with
// one-shot reads, sets, multi-path updates, push ids, ordered and limited queries and live
// listeners. Implementations: RemoteRtDatabase (the development server over a WebSocket) and
// FakeRtDatabase (in process, for tests). The client signs in through the AuthService it was
// made with; the server decides from that identity what may be read and written.
//
// Threads and order: call everything on the main thread. Nothing calls back from inside a call:
// every completion, read and event is queued and delivered by Poll() (CloudServicesSystem
// polls the default instances once a frame, before Update). Writes are applied in the order
// they were issued; a client's own write raises its local listeners' events no later than its
// completion. Writes made while the connection is down wait and are sent when it returns;
// a completion with RanToCompletion means the server has stored the write durably.
//
// Special paths, read-only: ".info/connected" (boolean: connected to the server) and
// ".info/serverTimeOffset" (integer milliseconds, server clock minus this device's clock),
// both readable and listenable like any node.
class RtDatabase
{
public:
    virtual ~RtDatabase();
    RtDatabase(const RtDatabase&) = delete;
    RtDatabase& operator=(const RtDatabase&) = delete;

    // The app's client, or null when none is set (the chat is then off); owned here.
    static RtDatabase* DefaultInstance();
    static void SetDefaultInstance(std::unique_ptr<RtDatabase> database);

    RtReference RootReference() { return RtReference(this, ""); }
    RtReference Reference(std::string_view path) { return RootReference().Child(path); }

    // A new push id: 20 characters that sort in creation order (milliseconds of this device's
    // clock plus the server offset, then a counter that is random in a new millisecond and
    // increments within one), unique across clients.
    std::string NewPushId();

    // The operations behind RtReference; `path` is normalised ("a/b", "" for the root).
    virtual void Get(const std::string& path, const RtQuery& query, RtGetCallback callback) = 0;
    virtual void Set(const std::string& path, engine::Json value, RtCompletion completion) = 0;
    virtual void Update(const std::string& path, engine::Json values, RtCompletion completion) = 0;
    virtual RtListenerId Listen(const std::string& path, const RtQuery& query, RtEventType type,
                                RtEventHandler handler) = 0;
    // Ends the listener `id` when it was attached at `path` (to the node or a query on it).
    virtual void RemoveListener(const std::string& path, RtListenerId id) = 0;

    // Delivers every queued completion and event; main thread.
    virtual void Poll() = 0;
    virtual bool IsConnected() const = 0;
    // Server clock minus device clock, milliseconds; 0 until known.
    virtual std::int64_t ServerTimeOffsetMs() const = 0;

protected:
    RtDatabase() = default;

private:
    std::uint64_t lastPushMs = 0;
    unsigned char lastPushRandom[12] = {};
};

} // namespace pelluvia
