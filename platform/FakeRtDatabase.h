#pragma once

#include "platform/RtDatabase.h"
#include "platform/RtRules.h"
#include "platform/RtView.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{

class AuthService;
class FakeRtServer;

// An in-process RtDatabase client over a FakeRtServer, signed in as the user of its
// AuthService (FakeAuthService in tests). It behaves as RemoteRtDatabase does: results and
// events wait for Poll(), writes are checked by the server's rules, listeners see every
// client's writes, ".info" paths follow the server's test hooks. The server and the sign-in
// service must outlive it.
class FakeRtDatabase final : public RtDatabase
{
public:
    FakeRtDatabase(FakeRtServer& server, AuthService& auth);
    ~FakeRtDatabase() override;

    void Get(const std::string& path, const RtQuery& query, RtGetCallback callback) override;
    void Set(const std::string& path, engine::Json value, RtCompletion completion) override;
    void Update(const std::string& path, engine::Json values, RtCompletion completion) override;
    RtListenerId Listen(const std::string& path, const RtQuery& query, RtEventType type,
                        RtEventHandler handler) override;
    void RemoveListener(const std::string& path, RtListenerId id) override;
    void Poll() override;
    bool IsConnected() const override;
    std::int64_t ServerTimeOffsetMs() const override;

    // For FakeRtServer: the nodes at `changedPaths` (".info" for the test hooks) changed; every
    // listener they touch compares its view and queues its events.
    void OnServerChanged(const std::vector<std::string>& changedPaths);
    // Listeners alive now (tests check that screens end theirs).
    std::size_t ListenerCount() const { return listeners.size(); }

private:
    struct Listener
    {
        std::string path;
        RtEventHandler handler;
        std::unique_ptr<RtView> view;
    };
    struct PendingWrite
    {
        std::string path;
        engine::Json value;
        bool isUpdate = false;
        RtCompletion completion;
    };

    RtIdentity Identity() const;
    engine::Json InfoNode() const;
    void Queue(RtListenerId id, std::vector<RtEvent> events);
    void SendHeldWrites();
    void Apply(PendingWrite write);

    FakeRtServer& server;
    AuthService& auth;
    std::map<RtListenerId, Listener> listeners;
    std::deque<std::function<void()>> queue;
    std::deque<PendingWrite> held;
    bool wasConnected = true;
    RtListenerId lastListenerId = 0;
};

} // namespace pelluvia
