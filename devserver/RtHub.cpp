#include "devserver/RtHub.h"

#include "devserver/AuthStore.h"
#include "devserver/ChatStore.h"

#include "platform/RtWire.h"

#include <malloc.h>

#include <chrono>

namespace pelluvia
{

namespace
{

using engine::Json;
using engine::JsonUtil;

std::int64_t SystemMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

Json ErrorReply(std::string_view op, std::uint64_t id, const RtResult& result)
{
    Json reply{{"op", op}, {"id", id}, {"error", RtErrorName(result.code)}, {"message", result.message}};
    return reply;
}

std::optional<std::string> PathOf(const Json& message)
{
    const Json* path = JsonUtil::Find(message, "path");
    if (!path || !path->is_string()) return std::nullopt;
    auto normalised = RtTree::Normalise(path->get<std::string>());
    // ".info" belongs to each client; the server keeps nothing there.
    if (normalised && RtTree::IsAtOrBelow(*normalised, ".info")) return std::nullopt;
    return normalised;
}

std::optional<RtQuery> QueryOf(const Json& message)
{
    const Json* query = JsonUtil::Find(message, "query");
    if (!query) return RtQuery{};
    return RtQuery::FromJson(*query);
}

// Another user's record is read without its rooms: the child "groups" of users/<uid>.
bool HiddenChild(const RtIdentity& who, const std::string& path, const std::string& key)
{
    const std::vector<std::string> keys = RtTree::Split(path);
    return keys.size() == 2 && keys[0] == "users" && keys[1] != who.uid && key == "groups";
}

} // namespace

RtHub::RtHub(ChatStore& chatStore, AuthStore& authStore, NowMs nowMs)
    : store(chatStore), auth(authStore), now(nowMs ? std::move(nowMs) : NowMs(SystemMs))
{
    auth.SetSessionEndedHandler(
        [this](const std::string& sessionKey)
        {
            std::lock_guard lock(endedMutex);
            endedSessions.insert(sessionKey);
        });
}

RtHub::~RtHub()
{
    auth.SetSessionEndedHandler({});
}

void RtHub::Attach(Peer& peer)
{
    sessions[&peer] = Session{};
    peer.Send(JsonUtil::Dump(Json{{"op", "hello"}, {"time", now()}}));
}

void RtHub::Detach(Peer& peer)
{
    auto found = sessions.find(&peer);
    if (found == sessions.end()) return;
    releasedListeners += found->second.listeners.size();
    sessions.erase(found);
    // The listeners' copies are many small blocks, whose pages the allocator keeps after they
    // are freed: they go back to the system once a few connections' worth have been released.
    if (releasedListeners >= listenersPerTrim)
    {
        releasedListeners = 0;
        malloc_trim(0);
    }
}

std::size_t RtHub::ListenerCount() const
{
    std::size_t count = 0;
    for (const auto& [peer, session] : sessions)
        count += session.listeners.size();
    return count;
}

void RtHub::Handle(Peer& peer, std::string_view text)
{
    auto found = sessions.find(&peer);
    if (found == sessions.end()) return;
    // Before this request, and before any write's data reaches a connection.
    EndSessions();
    Session& session = found->second;
    std::optional<Json> message = JsonUtil::Parse(text);
    const Json* idNode = message && message->is_object() ? JsonUtil::Find(*message, "id") : nullptr;
    const std::uint64_t id = idNode && idNode->is_number_unsigned() ? idNode->get<std::uint64_t>() : 0;
    const std::string op = message && message->is_object() ? JsonUtil::GetString(*message, "op") : "";
    if (op == "auth")
        Authenticate(peer, session, *message);
    else if (op == "get" && id)
        Get(peer, session, id, *message);
    else if ((op == "set" || op == "update") && id)
        Write(peer, session, id, *message, op == "update");
    else if (op == "listen" && id)
        Listen(peer, session, id, *message);
    else if (op == "unlisten" && id)
        session.listeners.erase(id);
    else
        peer.Send(JsonUtil::Dump(ErrorReply(
            "result", id, RtResult::Failure(RtErrorCode::InvalidData, "not a request of this protocol"))));
}

void RtHub::Authenticate(Peer& peer, Session& session, const Json& message)
{
    const std::string token = JsonUtil::GetString(message, "token");
    std::optional<RtIdentity> who = token.empty() ? RtIdentity{} : auth.Identity(token);
    session.who = who.value_or(RtIdentity{});
    // A sign-out between the check and here is in endedSessions, and ends this one next.
    session.sessionKey = who && !token.empty() ? AuthStore::SessionKey(token) : std::string();
    if (!who)
        peer.Send(JsonUtil::Dump(
            Json{{"op", "auth"}, {"error", "permission_denied"}, {"message", "the sign-in is not valid"}}));
    else
        peer.Send(JsonUtil::Dump(Json{{"op", "auth"}, {"uid", session.who.uid}}));
    ListenAgain(peer, session);
}

void RtHub::EndSessions()
{
    std::set<std::string> ended;
    {
        std::lock_guard lock(endedMutex);
        ended.swap(endedSessions);
    }
    if (ended.empty()) return;
    for (auto& [peer, session] : sessions)
    {
        if (session.sessionKey.empty() || !ended.contains(session.sessionKey)) continue;
        session.who = RtIdentity{};
        session.sessionKey.clear();
        peer->Send(JsonUtil::Dump(
            Json{{"op", "auth"}, {"error", "permission_denied"}, {"message", "the sign-in has ended"}}));
        ListenAgain(*peer, session);
    }
}

void RtHub::ListenAgain(Peer& peer, Session& session)
{
    // Every listener was allowed for the identity before: ask again, from a clean copy.
    std::map<std::uint64_t, Listener> previous;
    previous.swap(session.listeners);
    for (auto& [listenerId, listener] : previous)
    {
        const RtEventType type = listener.views.front()->Type();
        Json again{{"path", listener.path},
                   {"query", listener.views.front()->Query().ToJson()},
                   {"type", RtWire::EventTypeName(type)}};
        Listen(peer, session, listenerId, again);
    }
}

void RtHub::Get(Peer& peer, Session& session, std::uint64_t id, const Json& message)
{
    auto path = PathOf(message);
    auto query = QueryOf(message);
    if (!path || !query)
    {
        peer.Send(JsonUtil::Dump(ErrorReply(
            "result", id, RtResult::Failure(RtErrorCode::InvalidData, "not a valid path or query"))));
        return;
    }
    RtResult allowed = RtRules::CheckRead(store.Tree(), session.who, *path);
    if (!allowed.Ok())
    {
        peer.Send(JsonUtil::Dump(ErrorReply("result", id, allowed)));
        return;
    }
    const RtSnapshot snapshot = store.Tree().Read(*path, *query);
    Json value = snapshot.Value();
    RtRules::FilterRead(session.who, *path, value);
    Json reply{{"op", "result"}, {"id", id}, {"value", std::move(value)}};
    if (!query->IsPlain())
    {
        Json order = Json::array();
        for (const RtSnapshot& child : snapshot.Children())
            order.push_back(child.Key());
        reply["order"] = std::move(order);
    }
    peer.Send(JsonUtil::Dump(reply));
}

void RtHub::Write(Peer& peer, Session& session, std::uint64_t id, const Json& message, bool isUpdate)
{
    auto path = PathOf(message);
    const Json* value = JsonUtil::Find(message, "value");
    if (!path || !value || (isUpdate && !value->is_object()))
    {
        peer.Send(JsonUtil::Dump(ErrorReply(
            "result", id, RtResult::Failure(RtErrorCode::InvalidData, "not a valid path or value"))));
        return;
    }
    ChatStore::Writes writes;
    RtResult allowed = RtRules::CheckWrite(store.Tree(), session.who, *path, *value, isUpdate, writes);
    if (!allowed.Ok())
    {
        peer.Send(JsonUtil::Dump(ErrorReply("result", id, allowed)));
        return;
    }
    if (!store.Apply(writes))
    {
        peer.Send(JsonUtil::Dump(
            ErrorReply("result", id, RtResult::Failure(RtErrorCode::Internal, "the store failed"))));
        return;
    }
    std::vector<std::string> changed;
    for (const auto& write : writes)
        changed.push_back(write.first);
    for (auto& [other, otherSession] : sessions)
    {
        for (auto& [listenerId, listener] : otherSession.listeners)
            SendData(*other, otherSession, listenerId, listener, false, &changed);
    }
    for (const auto& [at, written] : writes)
    {
        // A room's message lists went with the room: a room made again under its id may be of
        // another kind or owner, so the lists' listeners are asked again.
        const std::vector<std::string> keys = RtTree::Split(at);
        if (keys.size() == 2 && keys[0] == "messages" && written.is_null()) EndForbiddenListeners(at);
    }
    peer.Send(JsonUtil::Dump(Json{{"op", "result"}, {"id", id}}));
}

void RtHub::EndForbiddenListeners(const std::string& under)
{
    for (auto& [other, otherSession] : sessions)
    {
        for (auto it = otherSession.listeners.begin(); it != otherSession.listeners.end();)
        {
            RtResult allowed = RtTree::IsAtOrBelow(it->second.path, under)
                                   ? RtRules::CheckRead(store.Tree(), otherSession.who, it->second.path)
                                   : RtResult::Success();
            if (allowed.Ok())
            {
                ++it;
                continue;
            }
            other->Send(JsonUtil::Dump(ErrorReply("cancel", it->first, allowed)));
            it = otherSession.listeners.erase(it);
        }
    }
}

void RtHub::Listen(Peer& peer, Session& session, std::uint64_t id, const Json& message)
{
    session.listeners.erase(id);
    if (session.listeners.size() >= maxListenersPerConnection)
    {
        peer.Send(JsonUtil::Dump(
            ErrorReply("cancel", id,
                       RtResult::Failure(RtErrorCode::TooLarge,
                                         "a connection holds at most " +
                                             std::to_string(maxListenersPerConnection) + " listeners"))));
        return;
    }
    auto path = PathOf(message);
    auto query = QueryOf(message);
    auto type = RtWire::EventTypeFromName(JsonUtil::GetString(message, "type"));
    RtResult allowed = path && query && type
                           ? RtRules::CheckRead(store.Tree(), session.who, *path)
                           : RtResult::Failure(RtErrorCode::InvalidData, "not a valid path, query or type");
    if (!allowed.Ok())
    {
        peer.Send(JsonUtil::Dump(ErrorReply("cancel", id, allowed)));
        return;
    }
    Listener& listener = session.listeners[id];
    listener.path = *path;
    if (*type == RtEventType::Value)
        listener.views.push_back(std::make_unique<RtView>(*path, *query, RtEventType::Value));
    else
    {
        // The listener's own type first, so that Authenticate finds it again.
        listener.views.push_back(std::make_unique<RtView>(*path, *query, *type));
        for (RtEventType other :
             {RtEventType::ChildAdded, RtEventType::ChildChanged, RtEventType::ChildRemoved})
        {
            if (other != *type) listener.views.push_back(std::make_unique<RtView>(*path, *query, other));
        }
    }
    SendData(peer, session, id, listener, true, nullptr);
}

void RtHub::SendData(Peer& peer, const Session& session, std::uint64_t id, Listener& listener, bool reset,
                     const std::vector<std::string>* changedPaths)
{
    Json sets = Json::array();
    for (auto& view : listener.views)
    {
        const std::vector<RtEvent> events =
            changedPaths ? view->Refresh(store.Tree(), *changedPaths) : view->Refresh(store.Tree());
        for (const RtEvent& event : events)
        {
            if (event.type == RtEventType::Value)
            {
                Json value = event.snapshot.Value();
                RtRules::FilterRead(session.who, listener.path, value);
                sets.push_back(Json::array({"", std::move(value)}));
                continue;
            }
            const std::string& key = event.snapshot.Key();
            if (HiddenChild(session.who, listener.path, key)) continue;
            Json value = event.type == RtEventType::ChildRemoved ? Json() : event.snapshot.Value();
            RtRules::FilterRead(session.who, RtTree::Join(listener.path, key), value);
            sets.push_back(Json::array({key, std::move(value)}));
        }
    }
    if (sets.empty() && !reset) return;
    peer.Send(JsonUtil::Dump(Json{{"op", "data"}, {"id", id}, {"reset", reset}, {"sets", std::move(sets)}}));
}

} // namespace pelluvia
