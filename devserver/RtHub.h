#pragma once

#include "platform/RtRules.h"
#include "platform/RtView.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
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
// every listener it touches, on every connection, gets its "data", and last the writer gets
// its "result". One thread (the server's real-time thread) calls everything; the stores must
// outlive the hub.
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

    // A connection opened (it gets its "hello") or closed (its listeners end).
    void Attach(Peer& peer);
    void Detach(Peer& peer);
    // One message from `peer`; a malformed one is answered with an "invalid_data" error.
    void Handle(Peer& peer, std::string_view text);

    std::size_t PeerCount() const { return sessions.size(); }

private:
    struct Listener
    {
        std::string path;
        // What the client's copy holds; a child listener's view follows every kind of change,
        // so that the copy follows every addition, change and removal.
        std::unique_ptr<RtView> view;
    };
    struct Session;
    // One listener a write reaches.
    struct Listening
    {
        Peer* peer;
        Session* session;
        std::uint64_t id;
    };
    struct Session
    {
        RtIdentity who;
        std::map<std::uint64_t, Listener> listeners;
    };

    void Authenticate(Peer& peer, Session& session, const engine::Json& message);
    void Get(Peer& peer, Session& session, std::uint64_t id, const engine::Json& message);
    void Write(Peer& peer, Session& session, std::uint64_t id, const engine::Json& message, bool isUpdate);
    void Listen(Peer& peer, Session& session, std::uint64_t id, const engine::Json& message);
    // Sends the listener's "data" for these deltas of its copy, when there are any (always on
    // a reset).
    void SendData(Peer& peer, const Session& session, std::uint64_t id, const Listener& listener, bool reset,
                  std::vector<RtView::Delta> deltas);

    ChatStore& store;
    AuthStore& auth;
    NowMs now;
    std::map<Peer*, Session> sessions;
};

} // namespace pelluvia
