// The real-time hub driven directly, one message at a time, as the server's real-time thread
// does: what a connection may still do after its sign-in ends, and what one connection may hold.
#include "devserver/AuthStore.h"
#include "devserver/ChatStore.h"
#include "devserver/RtHub.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

using engine::Json;

// One connection: keeps every message the hub sends it.
class RecordingPeer final : public RtHub::Peer
{
public:
    void Send(std::string text) override { received.push_back(Json::parse(text)); }

    // The messages of `op` (and of listener or request `id`, when not 0) since the last Clear.
    std::vector<Json> Of(std::string_view op, std::uint64_t id = 0) const
    {
        std::vector<Json> found;
        for (const Json& message : received)
        {
            if (message.value("op", "") == op && (id == 0 || message.value("id", 0u) == id))
                found.push_back(message);
        }
        return found;
    }
    void Clear() { received.clear(); }

    std::vector<Json> received;
};

class RtHubTest : public ::testing::Test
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

TEST_F(RtHubTest, ASignOutEndsEveryConnectionOfThatSessionAndNoOther)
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

TEST_F(RtHubTest, AListenerOfADeletedPublicRoomHearsNothingOfTheRoomMadeAgainPrivate)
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

TEST_F(RtHubTest, AConnectionHoldsAtMostItsListenersAndClosingReleasesThem)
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

TEST_F(RtHubTest, TheMemoryOfAClosedConnectionsListenersGoesBackToTheSystem)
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
    listener.received.clear();
    listener.received.shrink_to_fit();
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
