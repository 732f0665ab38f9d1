#pragma once

#include "platform/RtDatabase.h"
#include "platform/RtView.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace pelluvia
{

class AuthService;
class RtSocket;

// The app's real-time database client: the development server's store over a WebSocket
// (RtWire) at host:port, signed in with the AuthService's token (sent in the socket's first
// message, never in the URL, and again whenever the sign-in changes). It keeps the connection
// by itself: after a loss it reconnects, signs in again, asks for every listener again and
// sends every request that has no answer yet, in issue order; each listener keeps a copy of
// what it has seen, so a reconnection raises only the events of real changes. A read without
// an answer after readTimeoutSeconds fails with Unavailable; writes wait for the connection.
// Everything else as RtDatabase says. The sign-in service must outlive the client.
class RemoteRtDatabase final : public RtDatabase
{
public:
    static constexpr double readTimeoutSeconds = 10.0;

    RemoteRtDatabase(std::string host, int port, AuthService& auth);
    ~RemoteRtDatabase() override;

    void Get(const std::string& path, const RtQuery& query, RtGetCallback callback) override;
    void Set(const std::string& path, engine::Json value, RtCompletion completion) override;
    void Update(const std::string& path, engine::Json values, RtCompletion completion) override;
    RtListenerId Listen(const std::string& path, const RtQuery& query, RtEventType type,
                        RtEventHandler handler) override;
    void RemoveListener(const std::string& path, RtListenerId id) override;
    void Poll() override;
    bool IsConnected() const override { return connected; }
    std::int64_t ServerTimeOffsetMs() const override { return serverTimeOffsetMs; }

    // Drops the connection as a network failure would (it comes back by itself); for tests.
    void DropConnectionForTests();

private:
    struct Request
    {
        engine::Json message; // the request as sent, "id" included
        std::string path;
        RtGetCallback read;
        RtCompletion completion;
        double deadline = 0.0; // reads only: RealtimeSinceStartup seconds
    };
    struct Listener
    {
        std::string path;
        RtQuery query;
        RtEventType type = RtEventType::Value;
        RtEventHandler handler;
        std::unique_ptr<RtView> view;
        engine::Json copy; // the node or window as the server last told it
    };

    void Issue(std::uint64_t id, Request request);
    // A set or an update ("set", "update") of the checked path.
    void Write(std::string_view op, const std::string& path, engine::Json value, RtCompletion completion);
    void Fail(RtCompletion completion, RtResult result);
    void SendListen(RtListenerId id, const Listener& listener);
    void SendAuth();
    void OnClosed();
    void OnMessage(const std::string& text);
    void OnResult(const engine::Json& message);
    void OnData(const engine::Json& message);
    void OnCancel(const engine::Json& message);
    void RefreshInfoListeners();
    engine::Json InfoTree() const;
    void Queue(RtListenerId id, std::vector<RtEvent> events);
    void ExpireReads();

    std::unique_ptr<RtSocket> socket;
    AuthService& auth;
    int authSubscription = 0;
    std::string sentToken;
    std::map<std::uint64_t, Request> requests;
    std::map<RtListenerId, Listener> listeners;
    std::deque<std::function<void()>> queue;
    std::uint64_t lastRequestId = 0;
    RtListenerId lastListenerId = 0;
    std::int64_t serverTimeOffsetMs = 0;
    bool connected = false;
};

} // namespace pelluvia
