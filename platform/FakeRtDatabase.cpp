/*
 * Turns database calls into checked requests on a shared FakeRtServer and hands the outcomes back
 * through a queue that Poll empties. Requests reach the server's tree at once; only the callbacks
 * wait. After a write the server calls OnServerChanged, where the listeners' views work out their
 * events, so these are queued ahead of the write's own completion. While disconnected, writes are
 * held until the connection returns. Paths under .info are answered from a scratch tree built from
 * the server's state.
 */
#include "platform/FakeRtDatabase.h"

#include "platform/AuthService.h"
#include "platform/FakeRtServer.h"
#include "platform/RtTree.h"

#include "engine/core/Guarded.h"

#include <algorithm>

namespace pelluvia
{

FakeRtDatabase::FakeRtDatabase(FakeRtServer& server_, AuthService& auth_) : server(server_), auth(auth_)
{
    server.Attach(*this);
    // Taken from the server, so a client created while disconnected treats the first connection as
    // a reconnect.
    wasConnected = server.Connected();
}

FakeRtDatabase::~FakeRtDatabase()
{
    // The server keeps a plain pointer to this client and would otherwise notify a destroyed
    // object.
    server.Detach(*this);
}

// Built anew for each check, so a sign-in or sign-out counts from the next request on. A held
// write is checked as the user signed in when it is sent, not when it was made.
RtIdentity FakeRtDatabase::Identity() const
{
    RtIdentity who;
    if (const auto& user = auth.CurrentUser())
    {
        who.uid = user->uid;
        who.isAnonymous = user->isAnonymous;
        who.emailVerified = user->emailVerified;
        who.userType = user->isAnonymous ? 1 : 0;
    }
    return who;
}

engine::Json FakeRtDatabase::InfoNode() const
{
    engine::Json info = engine::Json::object();
    info["connected"] = server.Connected();
    info["serverTimeOffset"] = server.ServerTimeOffset();
    return info;
}

// The answer is worked out now and only delivered later: a Get followed by a Set in the same frame
// still delivers the value from before the Set.
void FakeRtDatabase::Get(const std::string& path, const RtQuery& query, RtGetCallback callback)
{
    auto at = RtTree::Normalise(path);
    RtResult result;
    RtSnapshot snapshot;
    if (!at)
        result = RtResult::Failure(RtErrorCode::InvalidData, "not a valid path: " + path);
    else if (RtTree::IsInfo(*at))
    {
        engine::Json root = engine::Json::object();
        // Placed under a root of its own so that a path such as .info/connected goes through the
        // same Read as ordinary data.
        root[".info"] = InfoNode();
        RtTree scratch;
        scratch.Set("", root);
        snapshot = scratch.Read(*at, query);
    }
    else if (!server.Connected())
        result = RtResult::Failure(RtErrorCode::Unavailable, "not connected");
    else
        result = server.CheckedRead(Identity(), *at, query, snapshot);
    queue.push_back(
        [callback = std::move(callback), result, snapshot = std::move(snapshot)]
        {
            if (callback) callback(result, result.Ok() ? snapshot : RtSnapshot());
        });
}

void FakeRtDatabase::Set(const std::string& path, engine::Json value, RtCompletion completion)
{
    Apply(PendingWrite{path, std::move(value), false, std::move(completion)});
}

void FakeRtDatabase::Update(const std::string& path, engine::Json values, RtCompletion completion)
{
    Apply(PendingWrite{path, std::move(values), true, std::move(completion)});
}

void FakeRtDatabase::Apply(PendingWrite write)
{
    // Malformed writes and writes to .info are refused before the connection is looked at, so they
    // fail at once even offline instead of being held.
    auto at = RtTree::Normalise(write.path);
    RtResult result;
    if (!at)
        result = RtResult::Failure(RtErrorCode::InvalidData, "not a valid path: " + write.path);
    else if (write.isUpdate && !write.value.is_object())
        result = RtResult::Failure(RtErrorCode::InvalidData, "an update must be a map of paths to values");
    else if (RtTree::IsInfo(*at))
        result = RtResult::Failure(RtErrorCode::PermissionDenied, ".info is read-only");
    else if (!server.Connected())
    {
        // Kept whole, with its completion, so that SendHeldWrites can pass it through Apply again.
        // The completion hears nothing until then.
        held.push_back(std::move(write));
        return;
    }
    else
        result = server.CheckedWrite(Identity(), *at, write.value, write.isUpdate);
    queue.push_back(
        [completion = std::move(write.completion), result]
        {
            if (completion) completion(result);
        });
}

RtListenerId FakeRtDatabase::Listen(const std::string& path, const RtQuery& query, RtEventType type,
                                    RtEventHandler handler)
{
    // Ids start at 1 and are not reused. A refused Listen also returns one, but stores no
    // listener, so removing it does nothing.
    const RtListenerId id = ++lastListenerId;
    auto at = RtTree::Normalise(path);
    RtResult allowed =
        at ? (RtTree::IsInfo(*at) ? RtResult::Success() : server.CheckedListen(Identity(), *at))
           : RtResult::Failure(RtErrorCode::InvalidData, "not a valid path: " + path);
    if (!allowed.Ok())
    {
        // The refusal is queued like other events, and the handler gets it once, with the error
        // set.
        queue.push_back(
            [handler = std::move(handler), allowed, type]
            {
                RtEvent event;
                event.type = type;
                event.error = allowed;
                if (handler) handler(event);
            });
        return id;
    }
    Listener& listener = listeners[id];
    listener.path = *at;
    listener.handler = std::move(handler);
    listener.view = std::make_unique<RtView>(*at, query, type);
    if (RtTree::IsInfo(*at))
    {
        engine::Json root = engine::Json::object();
        root[".info"] = InfoNode();
        RtTree scratch;
        scratch.Set("", root);
        Queue(id, listener.view->Refresh(scratch));
    }
    else
        Queue(id, listener.view->Refresh(server.Tree()));
    return id;
}

void FakeRtDatabase::RemoveListener(const std::string& path, RtListenerId id)
{
    auto it = listeners.find(id);
    // The path must match as well as the id. It is normalised first, as the stored one was, so
    // another spelling of the same path still matches.
    if (it != listeners.end() && it->second.path == RtTree::Normalise(path).value_or(path))
        listeners.erase(it);
}

void FakeRtDatabase::Queue(RtListenerId id, std::vector<RtEvent> events)
{
    for (RtEvent& event : events)
    {
        if (event.type == RtEventType::Value)
        {
            engine::Json value = event.snapshot.Value();
            // Filtered for the user signed in now, at queueing, not at delivery.
            RtRules::FilterRead(Identity(), listeners.at(id).path, value);
            event.snapshot = RtSnapshot(event.snapshot.Key(), std::move(value));
        }
        // Delivered only while the listener lives: removing it drops its queued events.
        queue.push_back(
            [this, id, event = std::move(event)]
            {
                auto it = listeners.find(id);
                if (it != listeners.end() && it->second.handler)
                {
                    // A copy, because the handler may remove its own listener, which would destroy
                    // the stored function while it runs.
                    RtEventHandler handler = it->second.handler;
                    handler(event);
                }
            });
    }
}

void FakeRtDatabase::OnServerChanged(const std::vector<std::string>& changedPaths)
{
    const bool infoChanged =
        std::find(changedPaths.begin(), changedPaths.end(), ".info") != changedPaths.end();
    for (auto& [id, listener] : listeners)
    {
        if (RtTree::IsInfo(listener.path))
        {
            // Data changes do not concern .info listeners, so they are refreshed only when the
            // server names .info.
            if (!infoChanged) continue;
            engine::Json root = engine::Json::object();
            root[".info"] = InfoNode();
            RtTree scratch;
            scratch.Set("", root);
            Queue(id, listener.view->Refresh(scratch));
        }
        else
            Queue(id, listener.view->Refresh(server.Tree(), changedPaths));
    }
    const bool reconnected = server.Connected() && !wasConnected;
    // Updated before the held writes go out: each successful one makes the server call this method
    // again, and the old value would make that nested call see another reconnect.
    wasConnected = server.Connected();
    if (reconnected) SendHeldWrites();
}

void FakeRtDatabase::SendHeldWrites()
{
    std::deque<PendingWrite> writes;
    // Emptied first, because Apply puts a write back into held if the server is disconnected. The
    // writes go out in the order they were made.
    writes.swap(held);
    for (PendingWrite& write : writes)
        Apply(std::move(write));
}

void FakeRtDatabase::Poll()
{
    std::deque<std::function<void()>> now;
    // Items that callbacks add during the loop go into the emptied queue and wait for the next
    // Poll.
    now.swap(queue);
    for (auto& item : now)
        engine::Guarded("Database callback", item);
}

bool FakeRtDatabase::IsConnected() const
{
    return server.Connected();
}

std::int64_t FakeRtDatabase::ServerTimeOffsetMs() const
{
    const engine::Json& offset = server.ServerTimeOffset();
    // An offset that is not a number counts as 0 here, while .info/serverTimeOffset still shows it
    // as it was set.
    return offset.is_number() ? engine::JsonUtil::AsInt64(offset) : 0;
}

} // namespace pelluvia
