// The real-time hub driven directly, one message at a time, as the server's hub strand does:
// listeners following writes with the change only, writes sharing a deferred commit, what a
// connection may still do after its sign-in ends, and what one connection may hold.
#include "devserver/RtHub.h"

#include "devserver/AuthStore.h"
#include "devserver/ChatStore.h"
#include "devserver/SqliteFile.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

using engine::Json;

// A connection that keeps what the hub sends it, and the copy of each listener's node that a
// client builds from its "data" messages.
class RecordingPeer final : public RtHub::Peer
{
public:
    void Send(std::string text) override
    {
        Json message = Json::parse(text);
        if (message.value("op", "") == "data")
        {
            Json& copy = copies[message["id"].get<std::uint64_t>()];
            if (message["reset"].get<bool>()) copy = Json();
            for (const Json& set : message["sets"])
            {
                const std::string key = set[0].get<std::string>();
                if (key.empty())
                    copy = set[1];
                else if (set[1].is_null())
                {
                    if (copy.is_object()) copy.erase(key);
                }
                else
                {
                    if (!copy.is_object()) copy = Json::object();
                    copy[key] = set[1];
                }
            }
        }
        got.push_back(std::move(message));
    }

    // The "data" messages for listener `id` since `from`.
    std::vector<Json> DataFor(std::uint64_t id, std::size_t from) const
    {
        std::vector<Json> data;
        for (std::size_t i = from; i < got.size(); ++i)
        {
            if (got[i].value("op", "") == "data" && got[i]["id"] == id) data.push_back(got[i]);
        }
        return data;
    }

    // The messages of `op` (and of listener or request `id`, when not 0) since the last Clear.
    std::vector<Json> Of(std::string_view op, std::uint64_t id = 0) const
    {
        std::vector<Json> found;
        for (const Json& message : got)
        {
            if (message.value("op", "") == op && (id == 0 || message.value("id", 0u) == id))
                found.push_back(message);
        }
        return found;
    }
    void Clear() { got.clear(); }

    std::vector<Json> got;
    std::map<std::uint64_t, Json> copies;
};

// Equal whatever order the maps keep their members in.
bool SameTree(const Json& a, const Json& b)
{
    const Json emptyA = a.is_object() && a.empty() ? Json() : a;
    const Json emptyB = b.is_object() && b.empty() ? Json() : b;
    return nlohmann::json::parse(emptyA.dump()) == nlohmann::json::parse(emptyB.dump());
}

class RtHubTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(auth.Open(folder / "devserver.sqlite"));
        ASSERT_TRUE(store.Open(folder / "devserver.sqlite"));
        hub = std::make_unique<RtHub>(store, auth);
        AuthStore::Outcome made = auth.SignInAnonymously();
        ASSERT_TRUE(made.Ok());
        uid = made.user->uid;
        for (RecordingPeer* peer : {&writer, &reader})
        {
            hub->Attach(*peer);
            hub->Handle(*peer, Json{{"op", "auth"}, {"token", made.token}}.dump());
        }
        Write("groups/pub", Json{{"type", 2}, {"title", "Noah"}, {"owner", uid}});
    }

    // One write as the writer; true when the hub answered it without an error.
    bool Write(const std::string& path, const Json& value, const std::string& op = "set")
    {
        const std::uint64_t id = ++lastId;
        hub->Handle(writer, Json{{"op", op}, {"id", id}, {"path", path}, {"value", value}}.dump());
        for (const Json& message : writer.got)
        {
            if (message.value("op", "") == "result" && message["id"] == id) return !message.contains("error");
        }
        return false;
    }

    Json Message(std::int64_t createdAt, const std::string& text = "hi")
    {
        return Json{{"type", 0}, {"text", text}, {"from", uid}, {"created_at", createdAt}};
    }

    void Listen(std::uint64_t id, const std::string& path, const RtQuery& query, const std::string& type)
    {
        hub->Handle(
            reader,
            Json{{"op", "listen"}, {"id", id}, {"path", path}, {"query", query.ToJson()}, {"type", type}}
                .dump());
    }

    engine::ScopedTempFolder folder{"pelluvia-rthub"};
    AuthStore auth;
    ChatStore store;
    std::unique_ptr<RtHub> hub;
    RecordingPeer writer;
    RecordingPeer reader;
    std::string uid;
    std::uint64_t lastId = 0;
};

// The room screen's listeners (the newest three by "created_at", every removal and change), a
// Value listener of the same list and one of the first two in text order follow a room through additions,
// changes, removals, a child moving in the order and writes of the whole list: after each step each copy is
// what a read of the same query gives, and the windowed listener is told only what entered, changed or left,
// never the list again.
TEST_F(RtHubTest, ListenersFollowEachWriteWithTheChangeOnly)
{
    RtQuery newest;
    newest.order = RtQuery::Order::Child;
    newest.orderChild = "created_at";
    newest.endAt = Json(1000);
    newest.limitToLast = 3;
    Listen(1, "messages/pub", newest, "child_added");
    Listen(2, "messages/pub", RtQuery{}, "child_removed");
    Listen(3, "messages/pub", RtQuery{}, "value");
    // The first two in text order, where edits move children.
    RtQuery byText;
    byText.order = RtQuery::Order::Child;
    byText.orderChild = "text";
    byText.limitToFirst = 2;
    Listen(4, "messages/pub", byText, "child_added");

    struct Step
    {
        const char* what;
        std::function<bool()> write;
        // Most sets the windowed listener's one "data" may hold (-1: it gets no "data").
        int windowSets;
    };
    const std::vector<Step> steps = {
        {"a first message", [&] { return Write("messages/pub/m1", Message(10)); }, 1},
        {"a second", [&] { return Write("messages/pub/m2", Message(20)); }, 1},
        {"a third", [&] { return Write("messages/pub/m3", Message(30)); }, 1},
        {"a fourth pushes the oldest out", [&] { return Write("messages/pub/m4", Message(40)); }, 2},
        {"an older one stays outside", [&] { return Write("messages/pub/m0", Message(5)); }, -1},
        {"one past the end bound stays outside", [&] { return Write("messages/pub/m9", Message(2000)); }, -1},
        {"an edit in the window", [&] { return Write("messages/pub/m3/text", "edited"); }, 1},
        {"the same value again", [&] { return Write("messages/pub/m3/text", "edited"); }, -1},
        {"an edit outside the window", [&] { return Write("messages/pub/m1/text", "old"); }, -1},
        {"an edit moving a child in text order", [&] { return Write("messages/pub/m4/text", "aaa"); }, 1},
        {"an edit moving a child out of the text window",
         [&] { return Write("messages/pub/m4/text", "zzz"); }, 1},
        {"a removal in a full window", [&] { return Write("messages/pub/m4", nullptr); }, 2},
        {"two at once",
         [&] {
             return Write("", Json{{"messages/pub/m5", Message(60)}, {"messages/pub/m6", Message(70)}},
                          "update");
         },
         4},
        {"the list written whole",
         [&] {
             return Write("messages/pub", Json{{"a", Message(1)}, {"b", Message(2)}});
         },
         6},
        {"the list removed", [&] { return Write("messages/pub", nullptr); }, 2},
        {"a message in the empty list", [&] { return Write("messages/pub/n1", Message(15)); }, 1},
    };
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.what);
        const std::size_t before = reader.got.size();
        ASSERT_TRUE(step.write());
        const std::vector<Json> window = reader.DataFor(1, before);
        if (step.windowSets < 0)
            EXPECT_TRUE(window.empty());
        else
        {
            ASSERT_EQ(window.size(), 1u);
            EXPECT_LE(window[0]["sets"].size(), static_cast<std::size_t>(step.windowSets));
        }
        EXPECT_TRUE(SameTree(reader.copies[1], store.Tree().Read("messages/pub", newest).Value()))
            << reader.copies[1].dump() << " against "
            << store.Tree().Read("messages/pub", newest).Value().dump();
        EXPECT_TRUE(SameTree(reader.copies[2], store.Tree().Get("messages/pub"))) << reader.copies[2].dump();
        EXPECT_TRUE(SameTree(reader.copies[3], store.Tree().Get("messages/pub"))) << reader.copies[3].dump();
        EXPECT_TRUE(SameTree(reader.copies[4], store.Tree().Read("messages/pub", byText).Value()))
            << reader.copies[4].dump();
    }
}

// A plain child listener is told only of the child that was written, whatever the list holds.
TEST_F(RtHubTest, AWriteToALongListSendsOnlyTheNewChild)
{
    Json many = Json::object();
    for (int i = 0; i < 200; ++i)
        many["k" + std::to_string(1000 + i)] = Message(i);
    ASSERT_TRUE(Write("messages/pub", many));
    Listen(1, "messages/pub", RtQuery{}, "child_changed");
    ASSERT_EQ(reader.DataFor(1, 0).size(), 1u);
    EXPECT_EQ(reader.DataFor(1, 0)[0]["sets"].size(), 200u) << "the first data holds the whole list";
    const std::size_t before = reader.got.size();
    ASSERT_TRUE(Write("messages/pub/k2000", Message(300)));
    const std::vector<Json> data = reader.DataFor(1, before);
    ASSERT_EQ(data.size(), 1u);
    ASSERT_EQ(data[0]["sets"].size(), 1u);
    EXPECT_EQ(data[0]["sets"][0][0], "k2000");
    EXPECT_EQ(reader.copies[1].size(), 201u);
}

// With a deferred flush the writes that arrive meanwhile share one commit: each is checked
// against the ones before it, and listeners and writers hear of them only after the flush, in
// the order they came.
TEST_F(RtHubTest, WritesWaitingForTheFlushAreToldInOrderAfterIt)
{
    std::deque<std::function<void()>> deferred;
    hub->DeferFlushesWith([&](std::function<void()> job) { deferred.push_back(std::move(job)); });
    Listen(1, "messages/pub", RtQuery{}, "child_added");
    const std::size_t before = reader.got.size();
    const std::size_t answered = writer.got.size();
    hub->Handle(writer,
                Json{{"op", "set"}, {"id", 101}, {"path", "messages/pub/m1"}, {"value", Message(1)}}.dump());
    hub->Handle(
        writer,
        Json{{"op", "set"}, {"id", 102}, {"path", "messages/pub/m1/text"}, {"value", "second"}}.dump());
    EXPECT_EQ(writer.got.size(), answered) << "no answer before the commit";
    EXPECT_TRUE(reader.DataFor(1, before).empty());
    ASSERT_EQ(deferred.size(), 1u) << "one flush for both";
    deferred.front()();
    ASSERT_EQ(writer.got.size(), answered + 2);
    EXPECT_EQ(writer.got[answered]["id"], 101);
    EXPECT_FALSE(writer.got[answered].contains("error"));
    EXPECT_EQ(writer.got[answered + 1]["id"], 102);
    EXPECT_EQ(reader.copies[1]["m1"]["text"], "second");

    // A restarted store has both.
    ChatStore reopened;
    ASSERT_TRUE(reopened.Open(folder / "devserver.sqlite"));
    EXPECT_EQ(reopened.Tree().Get("messages/pub/m1/text"), "second");
}

// A backlog longer than one commit is stored and told a commit at a time: each flush answers
// the next writes in the order they came and defers itself again for the rest.
TEST_F(RtHubTest, ABacklogOfWritesIsToldOneCommitAtATimeInOrder)
{
    std::deque<std::function<void()>> deferred;
    hub->DeferFlushesWith([&](std::function<void()> job) { deferred.push_back(std::move(job)); });
    Listen(1, "messages/pub", RtQuery{}, "child_added");
    const std::size_t answered = writer.got.size();
    const std::size_t total = 2 * RtHub::maxWritesPerCommit + 1;
    for (std::size_t i = 0; i < total; ++i)
    {
        const std::string key = "m" + std::to_string(1000 + i);
        hub->Handle(writer, Json{{"op", "set"},
                                 {"id", 1000 + i},
                                 {"path", "messages/pub/" + key},
                                 {"value", Message(static_cast<std::int64_t>(i))}}
                                .dump());
    }
    ASSERT_EQ(deferred.size(), 1u);
    for (std::size_t flushes = 1; !deferred.empty(); ++flushes)
    {
        ASSERT_LE(flushes, 3u) << "more flushes than commits";
        std::function<void()> job = std::move(deferred.front());
        deferred.pop_front();
        job();
        EXPECT_EQ(writer.got.size(), answered + std::min(total, flushes * RtHub::maxWritesPerCommit));
    }
    ASSERT_EQ(writer.got.size(), answered + total);
    for (std::size_t i = 0; i < total; ++i)
    {
        EXPECT_EQ(writer.got[answered + i]["id"], 1000 + i);
        EXPECT_FALSE(writer.got[answered + i].contains("error"));
    }
    EXPECT_EQ(reader.copies[1].size(), total);
}

// A commit the file refuses undoes its writes and every write staged after them, which were
// checked against them: none is stored later, each writer hears "internal", and the
// listener's copy is back to what is stored.
TEST_F(RtHubTest, ARefusedCommitUndoesTheWritesStagedAfterItToo)
{
    std::deque<std::function<void()>> deferred;
    hub->DeferFlushesWith([&](std::function<void()> job) { deferred.push_back(std::move(job)); });
    Listen(1, "messages/pub", RtQuery{}, "child_added");
    {
        // Another connection to the file makes it refuse the first message.
        SqliteFile other;
        ASSERT_TRUE(other.Open(folder / "devserver.sqlite", "", "RtHubTest"));
        ASSERT_TRUE(other.Run("CREATE TRIGGER refuse BEFORE INSERT ON rt_leaves WHEN NEW.path LIKE "
                              "'messages/pub/m1000/%' BEGIN SELECT RAISE(ABORT, 'refused'); END"));
    }
    const std::size_t answered = writer.got.size();
    const std::size_t total = RtHub::maxWritesPerCommit + 2;
    for (std::size_t i = 0; i < total; ++i)
        hub->Handle(writer, Json{{"op", "set"},
                                 {"id", 1000 + i},
                                 {"path", "messages/pub/m" + std::to_string(1000 + i)},
                                 {"value", Message(static_cast<std::int64_t>(i))}}
                                .dump());
    while (!deferred.empty())
    {
        std::function<void()> job = std::move(deferred.front());
        deferred.pop_front();
        job();
    }
    ASSERT_EQ(writer.got.size(), answered + total);
    for (std::size_t i = 0; i < total; ++i)
        EXPECT_EQ(writer.got[answered + i].value("error", ""), "internal") << "write " << i;
    EXPECT_EQ(store.Tree().Find("messages/pub"), nullptr);
    EXPECT_TRUE(reader.copies[1].empty()) << reader.copies[1].dump();
    ChatStore reopened;
    ASSERT_TRUE(reopened.Open(folder / "devserver.sqlite"));
    EXPECT_EQ(reopened.Tree().Find("messages/pub"), nullptr);
}

// Sign-outs, deleted rooms and the limits of one connection, through connections signed in
// as different users.
class RtHubSessionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(auth.Open(folder.Path() / "devserver.sqlite"));
        ASSERT_TRUE(chat.Open(folder.Path() / "devserver.sqlite"));
        hub = std::make_unique<RtHub>(chat, auth, [] { return std::int64_t{1767225600000}; });
    }

    // A connection signed in with `token`.
    void Connect(RecordingPeer& peer, const std::string& token)
    {
        hub->Attach(peer);
        hub->Handle(peer, Json{{"op", "auth"}, {"token", token}}.dump());
        ASSERT_EQ(peer.Of("auth").size(), 1u);
        ASSERT_FALSE(peer.Of("auth").front().contains("error"));
        peer.Clear();
    }

    // The error of request `id`'s result ("" when it succeeded).
    static std::string ErrorOf(const RecordingPeer& peer, std::uint64_t id)
    {
        const std::vector<Json> results = peer.Of("result", id);
        if (results.size() != 1) return "no single result";
        return results.front().value("error", "");
    }

    void Write(RecordingPeer& peer, std::uint64_t id, const std::string& path, const Json& value)
    {
        hub->Handle(peer, Json{{"op", "set"}, {"id", id}, {"path", path}, {"value", value}}.dump());
    }

    void Listen(RecordingPeer& peer, std::uint64_t id, const std::string& path)
    {
        hub->Handle(peer, Json{{"op", "listen"}, {"id", id}, {"path", path}, {"type", "child_added"}}.dump());
    }

    static Json Message(const std::string& from, const std::string& text)
    {
        return Json{{"type", 0}, {"text", text}, {"from", from}, {"created_at", 20}};
    }

    engine::ScopedTempFolder folder{"pelluvia-rthub-test"};
    AuthStore auth;
    ChatStore chat;
    std::unique_ptr<RtHub> hub;
};

TEST_F(RtHubSessionTest, ASignOutEndsEveryConnectionOfThatSessionAndNoOther)
{
    const AuthStore::Outcome alice = auth.SignUp("alice@example.org", "noah-ark-1");
    const AuthStore::Outcome aliceElsewhere = auth.SignIn("alice@example.org", "noah-ark-1");
    const AuthStore::Outcome bob = auth.SignInAnonymously();
    ASSERT_TRUE(alice.Ok() && aliceElsewhere.Ok() && bob.Ok());
    const std::string aliceUid = alice.user->uid;
    const std::string bobUid = bob.user->uid;
    RecordingPeer aliceSocket, aliceSecondSocket, aliceOtherDevice, bobSocket;
    Connect(aliceSocket, alice.token);
    Connect(aliceSecondSocket, alice.token);
    Connect(aliceOtherDevice, aliceElsewhere.token);
    Connect(bobSocket, bob.token);
    Write(aliceSocket, 1, "groups/ark",
          Json{{"type", 2}, {"title", "The ark"}, {"owner", aliceUid}, {"members", {{aliceUid, true}}}});
    ASSERT_EQ(ErrorOf(aliceSocket, 1), "");
    for (RecordingPeer* peer : {&aliceSocket, &aliceSecondSocket, &aliceOtherDevice, &bobSocket})
    {
        Listen(*peer, 7, "messages/ark");
        ASSERT_TRUE(peer->Of("cancel").empty());
        peer->Clear();
    }

    ASSERT_TRUE(auth.SignOut(alice.token).Ok());
    Write(bobSocket, 2, "messages/ark/m1", Message(bobUid, "Hello"));
    ASSERT_EQ(ErrorOf(bobSocket, 2), "");

    for (RecordingPeer* ended : {&aliceSocket, &aliceSecondSocket})
    {
        SCOPED_TRACE(ended == &aliceSocket ? "the first connection" : "the second connection");
        EXPECT_TRUE(ended->Of("data").empty()) << "a signed-out connection still hears the room";
        ASSERT_EQ(ended->Of("auth").size(), 1u);
        EXPECT_EQ(ended->Of("auth").front().value("error", ""), "permission_denied");
        ASSERT_EQ(ended->Of("cancel", 7).size(), 1u);
        Write(*ended, 3, "messages/ark/m2", Message(aliceUid, "Still here"));
        EXPECT_EQ(ErrorOf(*ended, 3), "permission_denied");
    }
    EXPECT_EQ(aliceOtherDevice.Of("data", 7).size(), 1u) << "another session of the same user ended too";
    EXPECT_EQ(bobSocket.Of("data", 7).size(), 1u);
    EXPECT_EQ(chat.Tree().Find("messages/ark/m2"), nullptr);
}

// A write waiting for its commit when a listener's sign-in ends is not told to that listener.
TEST_F(RtHubSessionTest, ADeferredWriteIsNotToldToASessionThatEndedMeanwhile)
{
    const AuthStore::Outcome alice = auth.SignUp("alice@example.org", "noah-ark-1");
    const AuthStore::Outcome bob = auth.SignInAnonymously();
    ASSERT_TRUE(alice.Ok() && bob.Ok());
    const std::string aliceUid = alice.user->uid;
    RecordingPeer aliceSocket, bobSocket;
    Connect(aliceSocket, alice.token);
    Connect(bobSocket, bob.token);
    Write(aliceSocket, 1, "groups/ark",
          Json{{"type", 2}, {"title", "The ark"}, {"owner", aliceUid}, {"members", {{aliceUid, true}}}});
    ASSERT_EQ(ErrorOf(aliceSocket, 1), "");
    Listen(aliceSocket, 7, "messages/ark");
    ASSERT_TRUE(aliceSocket.Of("cancel").empty());
    aliceSocket.Clear();

    std::deque<std::function<void()>> deferred;
    hub->DeferFlushesWith([&](std::function<void()> job) { deferred.push_back(std::move(job)); });
    Write(bobSocket, 2, "messages/ark/m1", Message(bob.user->uid, "Hello"));
    ASSERT_TRUE(auth.SignOut(alice.token).Ok());
    ASSERT_EQ(deferred.size(), 1u);
    deferred.front()();

    EXPECT_EQ(ErrorOf(bobSocket, 2), "");
    EXPECT_TRUE(aliceSocket.Of("data").empty()) << "a signed-out connection heard the room";
    ASSERT_EQ(aliceSocket.Of("auth").size(), 1u);
    EXPECT_EQ(aliceSocket.Of("auth").front().value("error", ""), "permission_denied");
    EXPECT_EQ(aliceSocket.Of("cancel", 7).size(), 1u);
}

TEST_F(RtHubSessionTest, AListenerOfADeletedPublicRoomHearsNothingOfTheRoomMadeAgainPrivate)
{
    const AuthStore::Outcome alice = auth.SignUp("alice@example.org", "noah-ark-1");
    const AuthStore::Outcome bob = auth.SignInAnonymously();
    ASSERT_TRUE(alice.Ok() && bob.Ok());
    const std::string aliceUid = alice.user->uid;
    RecordingPeer aliceSocket, bobSocket;
    Connect(aliceSocket, alice.token);
    Connect(bobSocket, bob.token);
    Write(aliceSocket, 1, "groups/ark", Json{{"type", 2}, {"title", "The ark"}, {"owner", aliceUid}});
    ASSERT_EQ(ErrorOf(aliceSocket, 1), "");
    Listen(bobSocket, 7, "messages/ark");
    ASSERT_TRUE(bobSocket.Of("cancel").empty());

    Write(aliceSocket, 2, "groups/ark", nullptr);
    ASSERT_EQ(ErrorOf(aliceSocket, 2), "");
    ASSERT_EQ(bobSocket.Of("cancel", 7).size(), 1u) << "the room's listener outlives the room";
    EXPECT_EQ(bobSocket.Of("cancel", 7).front().value("error", ""), "permission_denied");

    bobSocket.Clear();
    Write(aliceSocket, 3, "groups/ark",
          Json{{"type", 1}, {"title", {{"en-us", "Mine"}}}, {"owner", aliceUid}});
    Write(aliceSocket, 4, "messages/ark/" + aliceUid + "/p1", Message(aliceUid, "Secret"));
    ASSERT_EQ(ErrorOf(aliceSocket, 3), "");
    ASSERT_EQ(ErrorOf(aliceSocket, 4), "");
    EXPECT_TRUE(bobSocket.Of("data").empty()) << "another user's private message reached a listener";
}

TEST_F(RtHubSessionTest, AConnectionHoldsAtMostItsListenersAndClosingReleasesThem)
{
    const AuthStore::Outcome bob = auth.SignInAnonymously();
    ASSERT_TRUE(bob.Ok());
    RecordingPeer socket;
    Connect(socket, bob.token);
    const std::string own = "users/" + bob.user->uid;
    for (std::uint64_t id = 1; id <= RtHub::maxListenersPerConnection; ++id)
        Listen(socket, id, own);
    EXPECT_TRUE(socket.Of("cancel").empty());
    EXPECT_EQ(hub->ListenerCount(), RtHub::maxListenersPerConnection);

    const std::uint64_t over = RtHub::maxListenersPerConnection + 1;
    Listen(socket, over, own);
    ASSERT_EQ(socket.Of("cancel", over).size(), 1u);
    EXPECT_EQ(socket.Of("cancel", over).front().value("error", ""), "too_large");
    EXPECT_EQ(hub->ListenerCount(), RtHub::maxListenersPerConnection);

    // Listening again under a held id replaces that listener; ending one makes room for another.
    socket.Clear();
    Listen(socket, 1, own + "/name");
    hub->Handle(socket, Json{{"op", "unlisten"}, {"id", 2}}.dump());
    Listen(socket, over, own);
    EXPECT_TRUE(socket.Of("cancel").empty());
    EXPECT_EQ(hub->ListenerCount(), RtHub::maxListenersPerConnection);

    hub->Detach(socket);
    EXPECT_EQ(hub->ListenerCount(), 0u);
    EXPECT_EQ(hub->PeerCount(), 0u);
}

// Resident memory of this process, in bytes.
std::size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(RtHubSessionTest, TheMemoryOfAClosedConnectionsListenersGoesBackToTheSystem)
{
    const AuthStore::Outcome bob = auth.SignInAnonymously();
    ASSERT_TRUE(bob.Ok());
    RecordingPeer writer;
    Connect(writer, bob.token);
    Write(writer, 1, "groups/ark", Json{{"type", 2}, {"title", "The ark"}, {"owner", bob.user->uid}});
    ASSERT_EQ(ErrorOf(writer, 1), "");
    // A room of 1,000 messages, written as the writes' size limit allows.
    for (std::uint64_t batch = 0; batch < 5; ++batch)
    {
        Json update = Json::object();
        for (int i = 0; i < 200; ++i)
            update["m" + std::to_string(batch * 200 + i)] =
                Message(bob.user->uid, std::string(100, 'a' + i % 26));
        hub->Handle(
            writer,
            Json{{"op", "update"}, {"id", 2 + batch}, {"path", "messages/ark"}, {"value", update}}.dump());
        ASSERT_EQ(ErrorOf(writer, 2 + batch), "");
    }
    writer.Clear();

    const std::size_t before = ResidentBytes();
    RecordingPeer listener;
    Connect(listener, bob.token);
    for (std::uint64_t id = 1; id <= RtHub::maxListenersPerConnection; ++id)
        Listen(listener, id, "messages/ark");
    // What the test's connection kept of the messages is not the hub's.
    listener.got.clear();
    listener.got.shrink_to_fit();
    listener.copies.clear();
    const std::size_t held = ResidentBytes();
    ASSERT_GT(held, before + 50 * 1024 * 1024) << "the listeners hold less than the test expects";
    hub->Detach(listener);
    const std::size_t after = ResidentBytes();
    EXPECT_LT(after, before + (held - before) / 4)
        << "before " << before / 1024 << " KiB, listening " << held / 1024 << " KiB, closed " << after / 1024
        << " KiB";
}

} // namespace
} // namespace pelluvia
