#pragma once

#include "platform/RtResult.h"
#include "platform/RtRules.h"
#include "platform/RtTree.h"

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{

class FakeRtDatabase;

// The shared tree behind one or more FakeRtDatabase clients in one process, standing in for the
// server in unit tests: it checks the same rules as the development server (RtRules) and fans
// every accepted write out to every client's listeners. Test hooks: failure injection by path
// prefix, the connection state and the server time offset each client sees. Main thread only;
// it must outlive its clients.
class FakeRtServer final
{
public:
    FakeRtServer();
    ~FakeRtServer();
    FakeRtServer(const FakeRtServer&) = delete;
    FakeRtServer& operator=(const FakeRtServer&) = delete;

    // The stored tree, for seeding and assertions; Seed writes without rules and notifies
    // the clients' listeners.
    const RtTree& Tree() const { return tree; }
    void Seed(const std::string& path, engine::Json value);

    // Reads and writes at or below `pathPrefix` fail with `code` until cleared
    // (RtErrorCode::None clears it).
    void FailPath(const std::string& pathPrefix, RtErrorCode code);
    // Every client's ".info/connected": false holds writes back and fails reads with
    // Unavailable; true sends the held writes.
    void SetConnected(bool connected);
    bool Connected() const { return connected; }
    // Every client's ".info/serverTimeOffset"; any JSON value, so that a test can send one that
    // is not a number.
    void SetServerTimeOffset(engine::Json offsetMs);
    const engine::Json& ServerTimeOffset() const { return serverTimeOffset; }
    // Applies the server's rules (true by default); off lets a test store what no client may.
    void SetRulesEnabled(bool enabled) { rulesEnabled = enabled; }

    // For FakeRtDatabase: the outcome of a read or write by `who`; an accepted write is stored
    // and every client's listeners are brought up to date.
    RtResult CheckedRead(const RtIdentity& who, const std::string& path, const RtQuery& query,
                         RtSnapshot& snapshot) const;
    RtResult CheckedListen(const RtIdentity& who, const std::string& path) const;
    RtResult CheckedWrite(const RtIdentity& who, const std::string& path, const engine::Json& value,
                          bool isUpdate);
    void Attach(FakeRtDatabase& client);
    void Detach(FakeRtDatabase& client);

private:
    std::optional<RtErrorCode> InjectedFailure(const std::string& path) const;
    void NotifyClients(const std::vector<std::string>& changedPaths);

    RtTree tree;
    std::map<std::string, RtErrorCode> failures;
    std::vector<FakeRtDatabase*> clients;
    engine::Json serverTimeOffset = 0;
    bool connected = true;
    bool rulesEnabled = true;
};

} // namespace pelluvia
