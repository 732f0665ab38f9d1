/*
 * Holds the one data tree behind the attached clients and checks their requests against it. An
 * injected failure is looked for first, then the rules if they are enabled, and only then is the
 * tree read or changed. Changes end in NotifyClients with the paths concerned, where .info stands
 * for the connection and the time offset. Clients are plain pointers that the server does not own.
 */
#include "platform/FakeRtServer.h"

#include "platform/FakeRtDatabase.h"

#include <algorithm>

namespace pelluvia
{

FakeRtServer::FakeRtServer() = default;

FakeRtServer::~FakeRtServer() = default;

void FakeRtServer::Seed(const std::string& path, engine::Json value)
{
    const std::string at = RtTree::Normalise(path).value_or(path);
    std::string error;
    // Seeding passes by the rules and injected failures. A value that Clean rejects is stored as
    // null.
    tree.Set(at, RtTree::Clean(value, &error).value_or(engine::Json()));
    NotifyClients({at});
}

// Holds one code per prefix, and None removes it. The prefix is kept as given, so removal needs
// the same spelling.
void FakeRtServer::FailPath(const std::string& pathPrefix, RtErrorCode code)
{
    if (code == RtErrorCode::None)
        failures.erase(pathPrefix);
    else
        failures[pathPrefix] = code;
}

void FakeRtServer::SetConnected(bool value)
{
    connected = value;
    // Sent even if the value did not change; clients compare it with the last state they saw.
    NotifyClients({".info"});
}

void FakeRtServer::SetServerTimeOffset(engine::Json offsetMs)
{
    serverTimeOffset = std::move(offsetMs);
    NotifyClients({".info"});
}

std::optional<RtErrorCode> FakeRtServer::InjectedFailure(const std::string& path) const
{
    for (const auto& [prefix, code] : failures)
    {
        // Matches in both directions: a failure set at a/b hits a request for a/b/c, and also one
        // for a, which contains it, but not one for a/x.
        if (RtTree::IsAtOrBelow(path, prefix) || RtTree::IsAtOrBelow(prefix, path)) return code;
    }
    return std::nullopt;
}

RtResult FakeRtServer::CheckedRead(const RtIdentity& who, const std::string& path, const RtQuery& query,
                                   RtSnapshot& snapshot) const
{
    if (auto code = InjectedFailure(path)) return RtResult::Failure(*code, "injected failure at " + path);
    if (rulesEnabled)
    {
        RtResult allowed = RtRules::CheckRead(tree, who, path);
        if (!allowed.Ok()) return allowed;
    }
    snapshot = tree.Read(path, query);
    engine::Json value = snapshot.Value();
    RtRules::FilterRead(who, path, value);
    // The child order of a query is saved before the snapshot is rebuilt, as the bare value does
    // not carry it. A plain query gets an empty list.
    std::vector<std::string> order;
    for (const RtSnapshot& child : snapshot.Children())
        order.push_back(child.Key());
    snapshot =
        RtSnapshot(snapshot.Key(), std::move(value), query.IsPlain() ? std::vector<std::string>{} : order);
    return RtResult::Success();
}

// Grants or refuses only; the client then reads the tree through its own view.
RtResult FakeRtServer::CheckedListen(const RtIdentity& who, const std::string& path) const
{
    if (auto code = InjectedFailure(path)) return RtResult::Failure(*code, "injected failure at " + path);
    return rulesEnabled ? RtRules::CheckRead(tree, who, path) : RtResult::Success();
}

RtResult FakeRtServer::CheckedWrite(const RtIdentity& who, const std::string& path, const engine::Json& value,
                                    bool isUpdate)
{
    if (auto code = InjectedFailure(path)) return RtResult::Failure(*code, "injected failure at " + path);
    // A flat list of paths and values, filled by the rules or by the branch without them. The tree
    // is set only after the check has passed, so one refused entry stops the whole update.
    std::vector<std::pair<std::string, engine::Json>> writes;
    if (rulesEnabled)
    {
        RtResult allowed = RtRules::CheckWrite(tree, who, path, value, isUpdate, writes);
        if (!allowed.Ok()) return allowed;
    }
    else
    {
        std::string error;
        if (isUpdate && value.is_object())
        {
            // Each key is a path below the target: updating a with keys b and c writes a/b and a/c
            // and leaves other children of a alone.
            for (auto it = value.begin(); it != value.end(); ++it)
                writes.emplace_back(RtTree::Join(path, it.key()),
                                    RtTree::Clean(it.value(), &error).value_or(nullptr));
        }
        else
            writes.emplace_back(path, RtTree::Clean(value, &error).value_or(nullptr));
    }
    std::vector<std::string> changed;
    for (auto& [at, v] : writes)
    {
        tree.Set(at, std::move(v));
        changed.push_back(at);
    }
    // Called once after the last write, so listeners see a complete update, never half of one.
    NotifyClients(changed);
    return RtResult::Success();
}

void FakeRtServer::Attach(FakeRtDatabase& client)
{
    clients.push_back(&client);
}

void FakeRtServer::Detach(FakeRtDatabase& client)
{
    std::erase(clients, &client);
}

void FakeRtServer::NotifyClients(const std::vector<std::string>& changedPaths)
{
    // A copy: a client's refresh never adds or removes clients, but keep it safe all the same.
    const std::vector<FakeRtDatabase*> current = clients;
    for (FakeRtDatabase* client : current)
        client->OnServerChanged(changedPaths);
}

} // namespace pelluvia
