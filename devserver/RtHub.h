#pragma once

#include "devserver/ChatStore.h"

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

// The real-time database's server side of the RtWire protocol: who each connection is
// (from its "auth" token, checked with the sign-in service), its listeners, and every request
// checked by RtRules before the store sees it. An accepted write takes effect in the tree at
// once (the next request, on any connection, is checked against it) and waits for the flush:
// the writes accepted since the last flush (maxWritesPerCommit at most; a deferred flush
// defers itself again for the rest) are stored durably with one commit, then every
// listener they touch, on every connection, gets its "data" (the changed children only); a
// write that removes a room's message lists (the room deleted) then cancels the listeners of
// those lists that may no longer read them; last each writer gets its "result", in the order
// the writes came. When the store refuses the commit, the writes are undone in the tree and
// their writers get an "internal" error, and so do the writes staged after them. Without a
// Defer the flush follows each write at once; with one, a flush is deferred through it, so
// that every write that arrives meanwhile shares the commit. A session that ends at the sign-in service
// (signed out) leaves its connections signed out before they read or hear anything more: each gets an "auth"
// error and its listeners are asked again, as for a sign-out of its own. One thread at a time calls
// everything (the front's hub strand); the stores must outlive the hub.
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

    // Schedules a call on the hub's thread after the work already waiting there.
    using Defer = std::function<void(std::function<void()>)>;
    // Empty: every write flushes at once (the default).
    void DeferFlushesWith(Defer defer);
    // Stores and tells the accepted writes now: every one without a Defer, else one commit's
    // worth, the rest deferred again (the deferred call does it otherwise).
    void Flush();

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
    // The most writes one commit stores and one flush tells.
    static constexpr std::size_t maxWritesPerCommit = 64;

private:
    struct Listener
    {
        std::string path;
        // What the client's copy holds; a child listener's view follows every kind of change,
        // so that the copy follows every addition, change and removal.
        std::unique_ptr<RtView> view;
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
    // Sends the listener's "data" for these deltas of its copy, when there are any (always on
    // a reset). `childTexts`, when given, keeps each child's set as written for the path during
    // one write, for the other listeners of the path (of this reader only, where readers see
    // the path differently). A reset larger than RtWire::maxMessageBytes is not sent: its size
    // is returned (else 0), for the caller to cancel the listener.
    std::size_t SendData(Peer& peer, const Session& session, std::uint64_t id, const Listener& listener,
                         bool reset, const std::vector<RtView::Delta>& deltas,
                         std::map<std::string, std::string>* childTexts = nullptr);

    // The listened nodes a write reaches, each with the children it may change.
    using Touches = std::map<std::string, std::vector<RtView::ChildChange>, std::less<>>;
    // A write accepted and staged in the tree, waiting for the flush.
    struct Pending
    {
        Peer* peer; // null once it closed
        std::uint64_t id;
        ChatStore::Writes writes;
        ChatStore::Undo undo;
        Touches touches; // as they were before it
    };
    // Before a write is staged: each listened node it reaches, its children as they are.
    Touches Before(const ChatStore::Writes& writes) const;
    // After: the children as they are now, and each listener of those nodes gets its deltas.
    void After(const ChatStore::Writes& writes, Touches& touches);
    // Ends one listener, in the session and the index.
    void EndListener(Peer& peer, Session& session, std::uint64_t id);
    // Takes one listener, or every listener of a connection, out of the index only.
    void Unindex(Peer& peer, std::uint64_t id, const std::string& path);
    void Unindex(Peer& peer);

    ChatStore& store;
    AuthStore& auth;
    Defer defer;
    std::vector<Pending> pending;
    bool flushQueued = false;
    NowMs now;
    std::map<Peer*, Session> sessions;
    // Listeners of closed connections since their memory last went back to the system.
    std::size_t releasedListeners = 0;
    static constexpr std::size_t listenersPerTrim = 16;
    // The keys of ended sessions, noted on the sign-in service's threads.
    std::mutex endedMutex;
    std::set<std::string> endedSessions;
    // Every listener by its path, for finding those a write reaches.
    std::map<std::string, std::set<std::pair<Peer*, std::uint64_t>>, std::less<>> byPath;
};

} // namespace pelluvia
