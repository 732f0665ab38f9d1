/*
 * Carries reads, writes and listeners over one socket to the database server as JSON messages with
 * an `op` and an `id`. Requests and listeners are kept in tables, so they can be made while
 * disconnected and are sent again after each server hello. Poll takes what the socket received,
 * updates the tables and each listener's copy of the data, queues the callbacks and then runs
 * them; none runs inside the call that asked for it. Paths under .info are answered locally.
 */
#include "platform/RemoteRtDatabase.h"

#include "platform/AuthService.h"
#include "platform/RtSocket.h"
#include "platform/RtTree.h"
#include "platform/RtWire.h"
#include "platform/TimeUtils.h"

#include "engine/core/Guarded.h"
#include "engine/core/Log.h"

namespace pelluvia
{

namespace
{

using engine::Json;
using engine::JsonUtil;

RtResult ResultOf(const Json& message)
{
    const std::string error = JsonUtil::GetString(message, "error");
    if (error.empty()) return RtResult::Success();
    return RtResult::Failure(RtErrorFromName(error), JsonUtil::GetString(message, "message"));
}

} // namespace

RemoteRtDatabase::RemoteRtDatabase(std::string host, int port, AuthService& authService)
    : socket(std::make_unique<RtSocket>(std::move(host), port)), auth(authService)
{
    // Before the hello nothing is sent here, since the hello itself leads to SendAuth with the
    // token of that moment. `auth` is held by reference and must outlive this object.
    authSubscription = auth.SubscribeStateChanged(
        [this]
        {
            if (connected && auth.AccessToken() != sentToken) SendAuth();
        });
}

RemoteRtDatabase::~RemoteRtDatabase()
{
    // The subscribed function uses this object, so it is withdrawn before anything is torn down.
    auth.UnsubscribeStateChanged(authSubscription);
    socket.reset();
}

void RemoteRtDatabase::DropConnectionForTests()
{
    socket->Drop();
}

// Queues the result, so that the caller gets it from Poll like a server reply, even when the
// mistake is known at once.
void RemoteRtDatabase::Fail(RtCompletion completion, RtResult result)
{
    queue.push_back(
        [completion = std::move(completion), result = std::move(result)]
        {
            if (completion) completion(result);
        });
}

void RemoteRtDatabase::Issue(std::uint64_t id, Request request)
{
    // A request made in a sign-in's own callback comes before the state change is told: it
    // must go as the new user all the same.
    if (connected && auth.AccessToken() != sentToken) SendAuth();
    if (connected) socket->Send(JsonUtil::Dump(request.message));
    // Kept until OnResult finds it by id. A request made while disconnected goes out at the next
    // hello; one sent but unanswered when the connection breaks goes out again with the same id.
    requests.emplace(id, std::move(request));
}

void RemoteRtDatabase::Get(const std::string& path, const RtQuery& query, RtGetCallback callback)
{
    auto at = RtTree::Normalise(path);
    // Neither an invalid path nor .info needs the server. For .info a scratch tree is filled from
    // InfoTree and read with the same query, so .info/connected gives false while disconnected
    // instead of waiting.
    if (!at || RtTree::IsInfo(*at))
    {
        RtResult result = RtResult::Success();
        RtSnapshot snapshot;
        if (!at)
            result = RtResult::Failure(RtErrorCode::InvalidData, "not a valid path: " + path);
        else
        {
            RtTree scratch;
            scratch.Set("", InfoTree());
            snapshot = scratch.Read(*at, query);
        }
        queue.push_back(
            [callback = std::move(callback), result, snapshot = std::move(snapshot)]
            {
                if (callback) callback(result, snapshot);
            });
        return;
    }
    const std::uint64_t id = ++lastRequestId;
    Request request;
    request.message = Json{{"op", "get"}, {"id", id}, {"path", *at}, {"query", query.ToJson()}};
    request.path = *at;
    request.read = std::move(callback);
    // Only reads get a deadline; a write waits for its answer. The time also runs while
    // disconnected, so a read made offline can end with Unavailable.
    request.deadline = TimeUtils::RealtimeSinceStartup() + readTimeoutSeconds;
    Issue(id, std::move(request));
}

void RemoteRtDatabase::Set(const std::string& path, Json value, RtCompletion completion)
{
    Write("set", path, std::move(value), std::move(completion));
}

void RemoteRtDatabase::Update(const std::string& path, Json values, RtCompletion completion)
{
    if (!values.is_object())
        return Fail(std::move(completion), RtResult::Failure(RtErrorCode::InvalidData,
                                                             "an update must be a map of paths to values"));
    Write("update", path, std::move(values), std::move(completion));
}

void RemoteRtDatabase::Write(std::string_view op, const std::string& path, Json value,
                             RtCompletion completion)
{
    auto at = RtTree::Normalise(path);
    if (!at)
        return Fail(std::move(completion),
                    RtResult::Failure(RtErrorCode::InvalidData, "not a valid path: " + path));
    if (RtTree::IsInfo(*at))
        return Fail(std::move(completion),
                    RtResult::Failure(RtErrorCode::PermissionDenied, ".info is read-only"));
    const std::uint64_t id = ++lastRequestId;
    Request request;
    request.message = Json{{"op", op}, {"id", id}, {"path", *at}, {"value", std::move(value)}};
    request.path = *at;
    request.completion = std::move(completion);
    Issue(id, std::move(request));
}

RtListenerId RemoteRtDatabase::Listen(const std::string& path, const RtQuery& query, RtEventType type,
                                      RtEventHandler handler)
{
    const RtListenerId id = ++lastListenerId;
    auto at = RtTree::Normalise(path);
    if (!at)
    {
        // The id is returned though no listener is kept under it: the handler hears the error
        // once, and RemoveListener with that id does nothing.
        queue.push_back(
            [handler = std::move(handler), type, path]
            {
                RtEvent event;
                event.type = type;
                event.error = RtResult::Failure(RtErrorCode::InvalidData, "not a valid path: " + path);
                if (handler) handler(event);
            });
        return id;
    }
    Listener& listener = listeners[id];
    listener.path = *at;
    listener.query = query;
    listener.type = type;
    listener.handler = std::move(handler);
    listener.view = std::make_unique<RtView>(*at, query, type);
    if (RtTree::IsInfo(*at))
    {
        RtTree scratch;
        scratch.Set("", InfoTree());
        Queue(id, listener.view->Refresh(scratch));
    }
    else if (connected)
    {
        // The new token goes first, so that the listen follows it on the socket. While
        // disconnected nothing is sent, as the hello handling sends the stored listeners.
        if (auth.AccessToken() != sentToken) SendAuth();
        SendListen(id, listener);
    }
    return id;
}

void RemoteRtDatabase::RemoveListener(const std::string& path, RtListenerId id)
{
    auto it = listeners.find(id);
    // A matching id is not enough: the path must also name the same place once normalised. One
    // that cannot be normalised is compared as given.
    if (it == listeners.end() || it->second.path != RtTree::Normalise(path).value_or(path)) return;
    // While disconnected there is nothing to withdraw, as only listeners still in the table are
    // sent at the next hello.
    if (connected && !RtTree::IsInfo(it->second.path))
        socket->Send(JsonUtil::Dump(Json{{"op", "unlisten"}, {"id", id}}));
    listeners.erase(it);
}

void RemoteRtDatabase::SendListen(RtListenerId id, const Listener& listener)
{
    socket->Send(JsonUtil::Dump(Json{{"op", "listen"},
                                     {"id", id},
                                     {"path", listener.path},
                                     {"query", listener.query.ToJson()},
                                     {"type", RtWire::EventTypeName(listener.type)}}));
}

void RemoteRtDatabase::SendAuth()
{
    // Remembered so that the later checks send auth only after a change. An empty token is sent
    // too, which is how a sign-out reaches the server.
    sentToken = auth.AccessToken();
    socket->Send(JsonUtil::Dump(Json{{"op", "auth"}, {"token", sentToken}}));
}

Json RemoteRtDatabase::InfoTree() const
{
    return Json{{".info", Json{{"connected", connected}, {"serverTimeOffset", serverTimeOffsetMs}}}};
}

void RemoteRtDatabase::RefreshInfoListeners()
{
    RtTree scratch;
    scratch.Set("", InfoTree());
    for (auto& [id, listener] : listeners)
    {
        if (RtTree::IsInfo(listener.path)) Queue(id, listener.view->Refresh(scratch));
    }
}

void RemoteRtDatabase::Queue(RtListenerId id, std::vector<RtEvent> events)
{
    for (RtEvent& event : events)
    {
        // Delivered only while the listener lives: removing it drops its queued events.
        queue.push_back(
            [this, id, event = std::move(event)]
            {
                auto it = listeners.find(id);
                if (it == listeners.end() || !it->second.handler) return;
                // A copy, because the handler may remove its own listener and so destroy the
                // stored function while it runs.
                RtEventHandler handler = it->second.handler;
                handler(event);
            });
    }
}

void RemoteRtDatabase::OnClosed()
{
    // A connection that closes before its hello was never reported as connected, so there is no
    // change to tell. Requests and listeners stay for the next hello.
    if (!connected) return;
    connected = false;
    RefreshInfoListeners();
}

void RemoteRtDatabase::OnMessage(const std::string& text)
{
    std::optional<Json> message = JsonUtil::Parse(text);
    if (!message || !message->is_object()) return;
    const std::string op = JsonUtil::GetString(*message, "op");
    if (op == "hello")
    {
        // Server time minus local time: 5000 from the server at local 4200 gives 800, the amount
        // to add to the local clock.
        serverTimeOffsetMs = JsonUtil::GetInt64(*message, "time") - TimeUtils::UtcMilliseconds();
        connected = true;
        // Who we are, every listener, then every request without an answer, in issue order.
        SendAuth();
        for (const auto& [id, listener] : listeners)
        {
            if (!RtTree::IsInfo(listener.path)) SendListen(id, listener);
        }
        for (const auto& [id, request] : requests)
            socket->Send(JsonUtil::Dump(request.message));
        RefreshInfoListeners();
    }
    else if (op == "auth")
    {
        if (message->contains("error"))
            engine::Log::Warning("RemoteRtDatabase: the server refused the sign-in: " +
                                 JsonUtil::GetString(*message, "message"));
    }
    else if (op == "result")
        OnResult(*message);
    else if (op == "data")
        OnData(*message);
    else if (op == "cancel")
        OnCancel(*message);
}

void RemoteRtDatabase::OnResult(const Json& message)
{
    auto it = requests.find(JsonUtil::GetUInt64(message, "id"));
    if (it == requests.end()) return;
    Request request = std::move(it->second);
    requests.erase(it);
    const RtResult result = ResultOf(message);
    if (request.read)
    {
        RtSnapshot snapshot;
        if (result.Ok())
        {
            // The child order arrives as a list of its own and goes into the snapshot beside the
            // value. A failed read gets an empty snapshot.
            std::vector<std::string> order;
            if (const Json* keys = JsonUtil::GetArray(message, "order"))
            {
                for (const Json& key : *keys)
                    order.push_back(JsonUtil::AsString(key));
            }
            const Json* value = JsonUtil::Find(message, "value");
            snapshot = RtSnapshot(RtTree::LastKey(request.path), value ? *value : Json(), std::move(order));
        }
        queue.push_back([read = std::move(request.read), result, snapshot = std::move(snapshot)]
                        { read(result, snapshot); });
    }
    else if (request.completion)
        queue.push_back([completion = std::move(request.completion), result] { completion(result); });
}

void RemoteRtDatabase::OnData(const Json& message)
{
    const RtListenerId id = JsonUtil::GetUInt64(message, "id");
    auto it = listeners.find(id);
    if (it == listeners.end()) return;
    Listener& listener = it->second;
    if (JsonUtil::GetBool(message, "reset")) listener.copy = Json();
    if (const Json* sets = JsonUtil::GetArray(message, "sets"))
    {
        // Pairs of key and value, applied in order: on {"a":1,"b":2}, the pairs ["b",null] and
        // ["c",3] leave {"a":1,"c":3}. A key names one direct child, not a path, and null removes
        // it.
        for (const Json& set : *sets)
        {
            if (!set.is_array() || set.size() != 2) continue;
            const std::string key = JsonUtil::AsString(set[0]);
            // An empty key replaces the whole copy, and later pairs work on the new one.
            if (key.empty())
            {
                listener.copy = set[1];
                continue;
            }
            // A null or plain value cannot hold children, so it gives way to an empty map.
            if (!listener.copy.is_object()) listener.copy = Json::object();
            if (set[1].is_null())
                listener.copy.erase(key);
            else
                listener.copy[key] = set[1];
        }
    }
    // Once the last child is removed the copy is {}; the view is given null instead, so an emptied
    // place looks like one without data.
    Queue(id, listener.view->RefreshWith(listener.copy.is_object() && listener.copy.empty() ? Json()
                                                                                            : listener.copy));
}

void RemoteRtDatabase::OnCancel(const Json& message)
{
    const RtListenerId id = JsonUtil::GetUInt64(message, "id");
    auto it = listeners.find(id);
    if (it == listeners.end()) return;
    RtEvent event;
    event.type = it->second.type;
    event.error = ResultOf(message);
    if (event.error.Ok()) event.error = RtResult::Failure(RtErrorCode::PermissionDenied, "refused");
    // Queued directly, because Queue would drop the event once the listener is erased. Events
    // still waiting for this listener are dropped that way, so the error is the last thing its
    // handler hears.
    RtEventHandler handler = std::move(it->second.handler);
    listeners.erase(it);
    queue.push_back(
        [handler = std::move(handler), event]
        {
            if (handler) handler(event);
        });
}

void RemoteRtDatabase::ExpireReads()
{
    const double now = TimeUtils::RealtimeSinceStartup();
    for (auto it = requests.begin(); it != requests.end();)
    {
        // Writes have no reader and are passed over. A deadline equal to now counts as reached.
        if (!it->second.read || it->second.deadline > now)
        {
            ++it;
            continue;
        }
        queue.push_back(
            [read = std::move(it->second.read)] {
                read(RtResult::Failure(RtErrorCode::Unavailable, "no answer from the server"), RtSnapshot());
            });
        // With the request gone, OnResult ignores a late answer and the next hello does not send
        // the read again.
        it = requests.erase(it);
    }
}

void RemoteRtDatabase::Poll()
{
    for (RtSocket::Happening& happening : socket->Take())
    {
        // An opened connection needs nothing yet: the server's "hello" comes first on it.
        if (happening.kind == RtSocket::Happening::Kind::Closed)
            OnClosed();
        else if (happening.kind == RtSocket::Happening::Kind::Message)
            OnMessage(happening.text);
        else if (happening.kind == RtSocket::Happening::Kind::Unavailable)
            engine::Log::Warning("The server has no real-time database (HTTP " + happening.text +
                                 "): it is not asked again in this session");
    }
    // Comes after the messages, so an answer that has just arrived beats the deadline.
    ExpireReads();
    std::deque<std::function<void()>> now;
    // Swapped out, so callbacks that make new calls do not change the deque being walked; what
    // they queue runs in the next Poll.
    now.swap(queue);
    for (auto& item : now)
        engine::Guarded("Database callback", item);
}

} // namespace pelluvia
