/*
 * Serves the real-time protocol: Handle parses a connection's request, RtRules checks it against
 * the session's identity, and the store's tree answers it or takes it. A write changes the tree at
 * once, but its result and the listeners' data go out from Flush, after the store has kept a
 * batch; if that fails, the tree is wound back. The index byPath repeats the sessions' listeners
 * by path, and both must change together. Sessions, index and pending writes have no lock, so
 * calls must come one at a time; endedSessions has its own mutex.
 */
#include "devserver/RtHub.h"

#include "devserver/AuthStore.h"
#include "devserver/ChatStore.h"

#include "platform/RtWire.h"

#include <malloc.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <set>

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

// The id lets the client match the answer: "result" closes a single request, "cancel" tells that
// the listener with this id is gone.
Json ErrorReply(std::string_view op, std::uint64_t id, const RtResult& result)
{
    Json reply{{"op", op}, {"id", id}, {"error", RtErrorName(result.code)}, {"message", result.message}};
    return reply;
}

// An answer of `bytes` that no message can carry: the client reads none larger, and the
// connection would be closed rather than hold it.
RtResult TooLargeForAMessage(std::size_t bytes)
{
    return RtResult::Failure(RtErrorCode::TooLarge,
                             "the answer is " + std::to_string(bytes) + " bytes, more than the " +
                                 std::to_string(RtWire::maxMessageBytes) +
                                 " bytes a message may carry; ask for fewer children (a limited query)");
}

// A missing path, one that is not a string, one that Normalise refuses and one under ".info" all
// come back empty, so callers answer them alike as invalid data.
std::optional<std::string> PathOf(const Json& message)
{
    const Json* path = JsonUtil::Find(message, "path");
    if (!path || !path->is_string()) return std::nullopt;
    auto normalised = RtTree::Normalise(path->get<std::string>());
    // ".info" belongs to each client; the server keeps nothing there.
    if (normalised && RtTree::IsAtOrBelow(*normalised, ".info")) return std::nullopt;
    return normalised;
}

// No query at all means the plain default one; an empty result stands for a query that was given
// but could not be read.
std::optional<RtQuery> QueryOf(const Json& message)
{
    const Json* query = JsonUtil::Find(message, "query");
    if (!query) return RtQuery{};
    return RtQuery::FromJson(*query);
}

// Another user's record is read without its rooms: the child "groups" of users/<uid>.
bool HiddenChild(const RtIdentity& who, const std::string& path, const std::string& key)
{
    // For the reader u1, the key "groups" under "users/u2" is hidden, under "users/u1" it is not.
    // Exactly two keys are asked for, so "users" and "users/u2/groups" do not match here.
    const std::vector<std::string> keys = RtTree::Split(path);
    return keys.size() == 2 && keys[0] == "users" && keys[1] != who.uid && key == "groups";
}

} // namespace

RtHub::RtHub(ChatStore& chatStore, AuthStore& authStore, NowMs nowMs)
    : store(chatStore), auth(authStore), now(nowMs ? std::move(nowMs) : NowMs(SystemMs))
{
    // The handler just notes the key under endedMutex. The sessions have no lock, so they are left
    // to EndSessions, which runs within the hub's own calls.
    auth.SetSessionEndedHandler(
        [this](const std::string& sessionKey)
        {
            std::lock_guard lock(endedMutex);
            endedSessions.insert(sessionKey);
        });
}

RtHub::~RtHub()
{
    // The handler holds `this`, so it must be taken out before the hub's members go.
    auth.SetSessionEndedHandler({});
}

void RtHub::Attach(Peer& peer)
{
    // A peer attached a second time may still have listeners: their index entries must go while
    // the old session, which names their paths, exists.
    Unindex(peer);
    sessions[&peer] = Session{};
    peer.Send(JsonUtil::Dump(Json{{"op", "hello"}, {"time", now()}}));
}

void RtHub::DeferFlushesWith(Defer deferWith)
{
    defer = std::move(deferWith);
}

void RtHub::Detach(Peer& peer)
{
    // Its writes still go to the store; only their answers have no one to go to.
    for (Pending& write : pending)
    {
        if (write.peer == &peer) write.peer = nullptr;
    }
    auto found = sessions.find(&peer);
    if (found == sessions.end()) return;
    // Unindex finds the paths through the session, so it has to come before the erase; otherwise
    // byPath would keep a peer that sessions no longer knows, and After would fail on it.
    Unindex(peer);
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
    // EndSessions changes sessions in place and erases none, so the iterator found before it still
    // holds.
    Session& session = found->second;
    std::optional<Json> message = JsonUtil::Parse(text);
    const Json* idNode = message && message->is_object() ? JsonUtil::Find(*message, "id") : nullptr;
    // An id that is missing, negative, fractional or a string becomes 0, and 0 counts as no id:
    // anything but "auth" is then refused.
    const std::uint64_t id = idNode && idNode->is_number_unsigned() ? idNode->get<std::uint64_t>() : 0;
    // The op stays empty unless the text parsed to an object, so the branches below that use
    // *message have one.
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
        EndListener(peer, session, id);
    else
        peer.Send(JsonUtil::Dump(ErrorReply(
            "result", id, RtResult::Failure(RtErrorCode::InvalidData, "not a request of this protocol"))));
}

void RtHub::Authenticate(Peer& peer, Session& session, const Json& message)
{
    const std::string token = JsonUtil::GetString(message, "token");
    std::optional<RtIdentity> who = token.empty() ? RtIdentity{} : auth.Identity(token);
    // An empty token signs out and is answered as a success. A token that is refused also leaves
    // the default identity, not the one held before.
    session.who = who.value_or(RtIdentity{});
    // A sign-out between the check and here is in endedSessions, and ends this one next.
    session.sessionKey = who && !token.empty() ? AuthStore::SessionKey(token) : std::string();
    if (!who)
        peer.Send(JsonUtil::Dump(
            Json{{"op", "auth"}, {"error", "permission_denied"}, {"message", "the sign-in is not valid"}}));
    else
        peer.Send(JsonUtil::Dump(Json{{"op", "auth"}, {"uid", session.who.uid}}));
    // The listeners are asked again after the reply, so the client knows its new identity before
    // fresh data or cancels arrive.
    ListenAgain(peer, session);
}

void RtHub::EndSessions()
{
    std::set<std::string> ended;
    {
        // The keys are swapped out under the lock and worked through without it, so a sign-out
        // elsewhere does not wait for the sends below.
        std::lock_guard lock(endedMutex);
        ended.swap(endedSessions);
    }
    if (ended.empty()) return;
    for (auto& [peer, session] : sessions)
    {
        // An empty key means nobody is signed in here. Several connections may share one key, so
        // the loop goes on after a match.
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
    // This must precede the swap: Unindex walks session.listeners, and with that map already empty
    // the old entries would stay in byPath.
    Unindex(peer);
    previous.swap(session.listeners);
    for (auto& [listenerId, listener] : previous)
    {
        const RtEventType type = listener.view->Type();
        // The request is rebuilt as a client would send it, so Listen applies the same checks. It
        // keeps its id: the client gets either data with "reset" true or a cancel for it.
        Json again{{"path", listener.path},
                   {"query", listener.view->Query().ToJson()},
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
    // The tree already holds staged writes, so a get sent after a write on the same connection
    // sees it even before the commit.
    RtResult allowed = RtRules::CheckRead(store.Tree(), session.who, *path);
    if (!allowed.Ok())
    {
        peer.Send(JsonUtil::Dump(ErrorReply("result", id, allowed)));
        return;
    }
    const RtSnapshot snapshot = store.Tree().Read(*path, *query);
    Json value = snapshot.Value();
    // The filter works on this reply's own value, after the rules have allowed the path as a
    // whole.
    RtRules::FilterRead(session.who, *path, value);
    Json reply{{"op", "result"}, {"id", id}, {"value", std::move(value)}};
    // A JSON object does not carry the query's order, so the keys go along in a list: children b
    // (1) and a (2) ordered by value give "order" ["b","a"].
    if (!query->IsPlain())
    {
        Json order = Json::array();
        for (const RtSnapshot& child : snapshot.Children())
            order.push_back(child.Key());
        reply["order"] = std::move(order);
    }
    std::string text = JsonUtil::Dump(reply);
    // The limit is for the whole message, so the finished text is measured, not the value alone.
    if (text.size() > RtWire::maxMessageBytes)
    {
        peer.Send(JsonUtil::Dump(ErrorReply("result", id, TooLargeForAMessage(text.size()))));
        return;
    }
    peer.Send(std::move(text));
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
    // A refused request leaves the tree as it was: the check fills `writes` with the paths and
    // values to store, and nothing is staged until it has passed.
    RtResult allowed = RtRules::CheckWrite(store.Tree(), session.who, *path, *value, isUpdate, writes);
    if (!allowed.Ok())
    {
        peer.Send(JsonUtil::Dump(ErrorReply("result", id, allowed)));
        return;
    }
    Pending write{&peer, id, std::move(writes), {}, {}};
    // Before must see the tree ahead of Stage, since it records which children are there and their
    // digests; afterwards the old values are gone. The undo from Stage is what Flush needs if the
    // store fails.
    write.touches = Before(write.writes);
    write.undo = store.Stage(write.writes);
    pending.push_back(std::move(write));
    // Without a defer function each write is committed alone. With one, three writes handled
    // before the queued Flush runs share a single Store call.
    if (!defer)
        Flush();
    else if (!flushQueued)
    {
        // The flag is raised before the call: should `defer` run its function at once, Flush
        // lowers it again, and later writes can still queue a flush.
        flushQueued = true;
        defer([this] { Flush(); });
    }
}

void RtHub::Flush()
{
    flushQueued = false;
    // No data of these writes reaches a connection whose sign-in has ended.
    EndSessions();
    if (pending.empty()) return;
    // One turn of the hub's strand tells one commit's writes, so that a backlog of writes is
    // told a commit at a time instead of all at the end.
    const auto take = static_cast<std::ptrdiff_t>(std::min(pending.size(), maxWritesPerCommit));
    // The oldest writes go first. With 10 pending and a limit of 4, the turns would commit 4, 4
    // and 2.
    std::vector<Pending> batch(std::make_move_iterator(pending.begin()),
                               std::make_move_iterator(pending.begin() + take));
    pending.erase(pending.begin(), pending.begin() + take);
    std::vector<const ChatStore::Writes*> all;
    for (const Pending& write : batch)
        all.push_back(&write.writes);
    if (store.Store(all))
    {
        for (Pending& write : batch)
        {
            // Listeners are told before the writer gets its result, so a writer that also listens
            // there has the change ahead of the answer.
            After(write.writes, write.touches);
            for (const auto& [at, written] : write.writes)
            {
                // A room's message lists went with the room: a room made again under its id may
                // be of another kind or owner, so the lists' listeners are asked again.
                const std::vector<std::string> keys = RtTree::Split(at);
                // Two keys and null mean the whole list went: "messages/r7" set to null counts,
                // "messages/r7/m1" does not.
                if (keys.size() == 2 && keys[0] == "messages" && written.is_null()) EndForbiddenListeners(at);
            }
            if (write.peer) write.peer->Send(JsonUtil::Dump(Json{{"op", "result"}, {"id", write.id}}));
        }
        if (pending.empty()) return;
        // With no one to call Flush later, the rest is committed right here.
        if (!defer) return Flush();
        flushQueued = true;
        defer([this] { Flush(); });
        return;
    }
    // Nothing reached the disk: the tree goes back, newest first, and whoever was shown a
    // staged value is told again. The writes staged after these were checked against them
    // and go back with them.
    std::move(pending.begin(), pending.end(), std::back_inserter(batch));
    pending.clear();
    // The order matters: if a was 0 and two writes made it 1 and then 2, undoing the second gives
    // 1 and the first gives 0. The other way round would end at 1.
    for (auto it = batch.rbegin(); it != batch.rend(); ++it)
    {
        // Here the staged state is the "before" and the restored one the "after", so listeners get
        // the way back as an ordinary change.
        Touches touches = Before(it->writes);
        store.Unstage(it->undo);
        After(it->writes, touches);
    }
    // The failures are sent when the whole tree is back, so a client that reads again on this
    // answer finds the restored values.
    for (const Pending& write : batch)
    {
        if (write.peer)
            write.peer->Send(JsonUtil::Dump(ErrorReply(
                "result", write.id, RtResult::Failure(RtErrorCode::Internal, "the store failed"))));
    }
}

// Collects, for each listened path that the writes touch, the children that may change and their
// state now; After completes the same records once the tree has changed.
RtHub::Touches RtHub::Before(const ChatStore::Writes& writes) const
{
    Touches touches;
    for (const auto& write : writes)
    {
        // The listened nodes at or above the written one ...
        const std::string& path = write.first;
        // Tries each prefix that ends at a slash, then the whole path: "messages/r1/m5" gives
        // "messages", "messages/r1" and "messages/r1/m5".
        for (std::size_t end = 0;; ++end)
        {
            end = path.find('/', end);
            const std::string_view at = std::string_view(path).substr(0, end);
            // The entry is made even if no child turns out to change, as with a plain value, so
            // its listeners are still followed.
            if (byPath.count(at)) touches[std::string(at)];
            if (end == std::string::npos) break;
        }
        // The root is listened to under the empty path, which the walk above does not produce for
        // a longer one.
        if (byPath.count(std::string_view())) touches[""];
        // ... and below it.
        const std::string below = path.empty() ? std::string() : path + "/";
        // Paths with a common prefix lie next to each other in the sorted index. The slash at the
        // end keeps "rooms/r10" out when "rooms/r1" is written.
        for (auto it = byPath.lower_bound(below); it != byPath.end() && it->first.starts_with(below); ++it)
            touches[it->first];
    }
    for (auto& [at, changes] : touches)
    {
        // A set, because several writes may fall within one child, which must be reported once.
        std::set<std::string> keys;
        for (const auto& write : writes)
        {
            if (RtTree::IsAtOrBelow(write.first, at) && write.first.size() > at.size())
            {
                // Below the node: the one child on the way.
                const std::size_t start = at.empty() ? 0 : at.size() + 1;
                // For the node "messages/r1" and a write to "messages/r1/m5/text", start is 12 and
                // the next slash is at 14, so the key is the 2 characters "m5". Without a further
                // slash the rest of the path is the key.
                keys.insert(write.first.substr(start, write.first.find('/', start) - start));
            }
            else if (const Json* before =
                         RtTree::IsAtOrBelow(at, write.first) ? store.Tree().Find(at) : nullptr;
                     before && before->is_object())
            {
                // The node itself or above: every child it had (After adds those it gets).
                for (auto it = before->begin(); it != before->end(); ++it)
                    keys.insert(it.key());
            }
        }
        for (const std::string& key : keys)
        {
            // Presence and digest are kept instead of a pointer, because the write about to be
            // staged may replace the child.
            const Json* before = store.Tree().Find(RtTree::Join(at, key));
            changes.push_back(
                RtView::ChildChange{key, before != nullptr, before ? RtTree::Digest(*before) : 0});
        }
    }
    return touches;
}

void RtHub::After(const ChatStore::Writes& writes, Touches& touches)
{
    for (auto& [at, changes] : touches)
    {
        const Json* node = store.Tree().Find(at);
        for (RtView::ChildChange& change : changes)
        {
            // Null stands for a child that is gone. The pointers lead into the tree, so they hold
            // just until it changes next; they are set and used within this call.
            change.after = nullptr;
            if (node && node->is_object())
            {
                auto it = node->find(change.key);
                if (it != node->end()) change.after = &*it;
            }
            change.afterDigest = change.after ? RtTree::Digest(*change.after) : 0;
        }
        // A node written whole may have gained children it never had.
        const bool whole =
            std::any_of(writes.begin(), writes.end(),
                        [&](const auto& write) { return RtTree::IsAtOrBelow(at, write.first); });
        if (whole && node && node->is_object())
        {
            // If the node had b and c and was written as a and b, Before listed b and c; a is
            // added here as absent before, with digest 0.
            std::set<std::string> known;
            for (const RtView::ChildChange& change : changes)
                known.insert(change.key);
            for (auto it = node->begin(); it != node->end(); ++it)
            {
                if (!known.count(it.key()))
                    changes.push_back(RtView::ChildChange{it.key(), false, 0, &*it, RtTree::Digest(*it)});
            }
        }
    }
    for (auto& [at, changes] : touches)
    {
        // The touches date from the staging, and the listeners may have ended since. A path first
        // listened to after that is not among them and needs no news: Prime already read the
        // staged tree.
        auto listening = byPath.find(at);
        if (listening == byPath.end()) continue;
        // A child they are told of is the same child for all of them: written once for every
        // reader where all read it alike, else once for each connection (the index brings the
        // listeners of one connection together).
        const bool sameForAll = RtRules::SameForEveryReader(at);
        // The memo lives for one path, as the same key under another path is another child.
        Peer* memoFor = nullptr;
        std::map<std::string, std::string> memo;
        for (const auto& [peer, listenerId] : listening->second)
        {
            if (peer != memoFor && !sameForAll) memo.clear();
            memoFor = peer;
            // Both lookups throw if the index names a listener that its session lacks, which is
            // why listeners are removed from both places together.
            Session& session = sessions.at(peer);
            Listener& listener = session.listeners.at(listenerId);
            SendData(*peer, session, listenerId, listener, false,
                     listener.view->Follow(store.Tree(), changes), &memo);
        }
    }
}

void RtHub::EndListener(Peer& peer, Session& session, std::uint64_t id)
{
    auto found = session.listeners.find(id);
    if (found == session.listeners.end()) return;
    // The path belongs to the listener, so the index entry goes first.
    Unindex(peer, id, found->second.path);
    session.listeners.erase(found);
}

void RtHub::Unindex(Peer& peer, std::uint64_t id, const std::string& path)
{
    auto listening = byPath.find(path);
    if (listening == byPath.end()) return;
    listening->second.erase({&peer, id});
    // No empty set is left behind: Before takes a path's presence in byPath to mean that someone
    // listens there.
    if (listening->second.empty()) byPath.erase(listening);
}

// Clears the index alone; the session keeps its listeners, and callers replace, erase or swap them
// out next.
void RtHub::Unindex(Peer& peer)
{
    auto found = sessions.find(&peer);
    if (found == sessions.end()) return;
    for (const auto& [id, listener] : found->second.listeners)
        Unindex(peer, id, listener.path);
}

void RtHub::EndForbiddenListeners(const std::string& under)
{
    for (auto& [other, otherSession] : sessions)
    {
        for (auto it = otherSession.listeners.begin(); it != otherSession.listeners.end();)
        {
            // Listeners outside `under` pass without a check. The others are judged by the tree as
            // it is now, with the removal in it.
            RtResult allowed = RtTree::IsAtOrBelow(it->second.path, under)
                                   ? RtRules::CheckRead(store.Tree(), otherSession.who, it->second.path)
                                   : RtResult::Success();
            if (allowed.Ok())
            {
                ++it;
                continue;
            }
            // The cancel and the index entry both need the listener's id and path, so the erase
            // comes last and yields the next one to look at.
            other->Send(JsonUtil::Dump(ErrorReply("cancel", it->first, allowed)));
            Unindex(*other, it->first, it->second.path);
            it = otherSession.listeners.erase(it);
        }
    }
}

void RtHub::Listen(Peer& peer, Session& session, std::uint64_t id, const Json& message)
{
    // An id in use is replaced. Doing this ahead of the limit lets a connection that holds the
    // maximum still renew one of its listeners.
    EndListener(peer, session, id);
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
    // The rules are asked only when path, query and type could all be read.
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
    listener.view = std::make_unique<RtView>(*path, *query, *type);
    byPath[*path].insert({&peer, id});
    // A size other than 0 means that the first data was too large and was not sent. The listener
    // is then taken out again, since later changes would have nothing to build on.
    if (const std::size_t bytes =
            SendData(peer, session, id, listener, true, listener.view->Prime(store.Tree())))
    {
        EndListener(peer, session, id);
        peer.Send(JsonUtil::Dump(ErrorReply("cancel", id, TooLargeForAMessage(bytes))));
    }
}

std::size_t RtHub::SendData(Peer& peer, const Session& session, std::uint64_t id, const Listener& listener,
                            bool reset, const std::vector<RtView::Delta>& deltas,
                            std::map<std::string, std::string>* childTexts)
{
    // A reset goes out even with no deltas: an empty "sets" tells the client that it has the
    // starting state.
    if (deltas.empty() && !reset) return 0;
    // Written out directly: a write to a busy room is told this way hundreds of times.
    std::string text = R"({"op":"data","id":)" + std::to_string(id) + R"(,"reset":)" +
                       (reset ? "true" : "false") + R"(,"sets":[)";
    bool any = false;
    const bool filtered = !RtRules::SameForEveryReader(listener.path);
    for (const RtView::Delta& delta : deltas)
    {
        // The very existence of the hidden child is kept back, not just its value. If nothing else
        // changed, `any` stays false and no message is sent.
        if (filtered && !delta.key.empty() && HiddenChild(session.who, listener.path, delta.key)) continue;
        text += any ? "," : "";
        any = true;
        // A child's delta is what the tree holds now, or its leaving a window: one text for each.
        const bool child = !delta.key.empty();
        // One change can bring a child into one listener's window and push it out of another's, so
        // m5 may have two texts, under "m5/+" and "m5/-".
        const std::string memoKey = delta.key + (child && !delta.child ? "/-" : "/+");
        if (childTexts && child)
        {
            if (auto known = childTexts->find(memoKey); known != childTexts->end())
            {
                text += known->second;
                continue;
            }
        }
        static const Json none;
        // A child that left is sent as null. An empty key stands for the node itself, whose value
        // comes with the delta and is not shared through the memo.
        const Json* shown = child ? (delta.child ? delta.child : &none) : &delta.value;
        Json filteredValue;
        if (filtered)
        {
            // The filter edits in place and delta.child may point into the tree, so it is given a
            // copy.
            filteredValue = *shown;
            RtRules::FilterRead(session.who, child ? RtTree::Join(listener.path, delta.key) : listener.path,
                                filteredValue);
            shown = &filteredValue;
        }
        std::string set = "[" + JsonUtil::Dump(Json(delta.key)) + "," + JsonUtil::Dump(*shown) + "]";
        text += set;
        if (childTexts && child) childTexts->emplace(memoKey, std::move(set));
    }
    if (!any && !reset) return 0;
    text += "]}";
    // Nothing is sent in this case; Listen turns the returned size into a cancel.
    if (reset && text.size() > RtWire::maxMessageBytes) return text.size();
    peer.Send(std::move(text));
    return 0;
}

} // namespace pelluvia
