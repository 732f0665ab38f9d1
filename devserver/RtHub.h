#pragma once

#include "platform/RtRules.h"
#include "platform/RtView.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class AuthStore;
class ChatStore;

// The real-time database's server side of the RtWire protocol: who each connection is
// (from its "auth" token, checked with the sign-in service), its listeners, and every request
// checked by RtRules before the store sees it. An accepted write is stored durably first, then
// every listener it touches, on every connection, gets its "data"; a write that removes a
// room's message lists (the room deleted) then cancels the listeners of those lists that may
// no longer read them; last the writer gets its "result". A session that ends at the sign-in
// service (signed out) leaves its connections signed out before they read or hear anything
// more: each gets an "auth" error and its listeners are asked again, as for a sign-out of its
// own. One thread (the server's real-time thread) calls everything; the stores must outlive
// the hub.
class RtHub final
{
public:
    // One connection: Send queues one message text to it and never calls back into the hub.
    class Peer
    {
    public:
        virtual ~Peer() = default;
        virtual void Send(std::string text) = 0;
    };
    // Milliseconds since 1970; the clock the "hello" tells the clients.
    using NowMs = std::function<std::int64_t()>;

    RtHub(ChatStore& store, AuthStore& auth, NowMs nowMs = {});
    ~RtHub();
    RtHub(const RtHub&) = delete;
    RtHub& operator=(const RtHub&) = delete;

    // A connection opened (it gets its "hello") or closed (its listeners end, and their memory
    // goes back to the system).
    void Attach(Peer& peer);
    void Detach(Peer& peer);
    // One message from `peer`; a malformed one is answered with an "invalid_data" error.
    void Handle(Peer& peer, std::string_view text);

    std::size_t PeerCount() const { return sessions.size(); }
    // The listeners of every connection.
    std::size_t ListenerCount() const;

    // The most listeners one connection holds; a "listen" beyond it is cancelled with "too_large".
    static constexpr std::size_t maxListenersPerConnection = 100;

private:
    struct Listener
    {
        std::string path;
        // A Value listener needs one view; a child listener one per kind of change, so that its
        // client's copy follows every addition, change and removal.
        std::vector<std::unique_ptr<RtView>> views;
    };
    struct Session
    {
        RtIdentity who;
        std::string sessionKey; // AuthStore::SessionKey of the token; "" when signed out
        std::map<std::uint64_t, Listener> listeners;
    };

    void Authenticate(Peer& peer, Session& session, const engine::Json& message);
    // Every listener asked again for the session's identity, from a clean copy.
    void ListenAgain(Peer& peer, Session& session);
    // Cancels every listener at or below `under` that its connection may no longer read.
    void EndForbiddenListeners(const std::string& under);
    // Signs out the connections of the sessions the sign-in service ended since the last call.
    void EndSessions();
    void Get(Peer& peer, Session& session, std::uint64_t id, const engine::Json& message);
    void Write(Peer& peer, Session& session, std::uint64_t id, const engine::Json& message, bool isUpdate);
    void Listen(Peer& peer, Session& session, std::uint64_t id, const engine::Json& message);
    // Sends the listener's "data" for the events of its views, when there are any.
    void SendData(Peer& peer, const Session& session, std::uint64_t id, Listener& listener, bool reset,
                  const std::vector<std::string>* changedPaths);

    ChatStore& store;
    AuthStore& auth;
    NowMs now;
    std::map<Peer*, Session> sessions;
    // Listeners of closed connections since their memory last went back to the system.
    std::size_t releasedListeners = 0;
    static constexpr std::size_t listenersPerTrim = 16;
    // The keys of ended sessions, noted on the sign-in service's threads.
    std::mutex endedMutex;
    std::set<std::string> endedSessions;
};

} // namespace pelluvia
