// Two clients of the app (sign-in and real-time database, as the app makes them) talking
// through a real development server on the loopback: rules refused over the wire, the sign-in
// service's error codes, and a server restart that loses nothing and needs nobody's help.
#include "devserver/AuthStore.h"
#include "devserver/LocalChatApp.h"
#include "devserver/LocalChatServer.h"
#include "devserver/ChatStore.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

namespace pelluvia
{
namespace
{

namespace fs = std::filesystem;
using engine::Json;

// Each test gets its own server and two apps, all in one process. The apps move only when polled,
// and the callbacks write plain locals of the test without a lock, so the tests count on being
// called back on their own thread from within Poll. A step is therefore: start an operation, let
// PollUntil turn both apps, then look at what the callback stored.
class ChatThroughDevServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each party has a folder to itself, so the sessions of the two apps and the server's
        // database never share a file.
        fs::create_directories(root / "alice");
        fs::create_directories(root / "bob");
        fs::create_directories(root / "server");
        server = std::make_unique<LocalChatServer>(root / "server");
        // The port is known only once the server has started, and both apps take it in their
        // constructors, so the server comes first.
        ASSERT_TRUE(server->Start());
        alice = std::make_unique<LocalChatApp>(server->Port(), root / "alice");
        bob = std::make_unique<LocalChatApp>(server->Port(), root / "bob");
    }

    void TearDown() override
    {
        // The apps go before the server they talk to, and all three before the temporary folder,
        // which is destroyed with the fixture. Nothing may poll here: listeners a test left behind
        // refer to locals of its body, which have already ended.
        alice.reset();
        bob.reset();
        server.reset();
    }

    // Polls both apps, as their frames would, until `done` or 10 s of real time.
    bool PollUntil(const std::function<bool()>& done)
    {
        // The steady clock keeps the limit right even if the system time is changed during a run.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end)
        {
            if (alice) alice->Poll();
            if (bob) bob->Poll();
            // Checked after the polls, so even a condition that already holds gets one round of
            // polling first. A false return means the time ran out, so callers assert on the
            // result.
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }

    AuthResult Run(LocalChatApp& app, const std::function<void(AuthService::Callback)>& operation)
    {
        // An optional tells "no answer yet" from any answer, and it works whether the callback
        // runs inside the operation itself or in a later poll. If no answer comes, the expectation
        // below records the failure and a default AuthResult goes back to the caller.
        std::optional<AuthResult> result;
        operation([&](const AuthResult& r) { result = r; });
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); }));
        return result.value_or(AuthResult{});
    }

    RtResult Write(LocalChatApp& app, const std::string& path, const std::string& json, bool isUpdate = false)
    {
        // With `isUpdate` the JSON's children are merged into what is stored at the path; without
        // it the value there is replaced, and the text "null" deletes it. The JSON must be well
        // formed, as it is parsed here before the client sees it.
        std::optional<RtResult> result;
        auto done = [&](const RtResult& r) { result = r; };
        if (isUpdate)
            app.db.Reference(path).UpdateChildren(Json::parse(json), done);
        else
            app.db.Reference(path).SetValue(Json::parse(json), done);
        EXPECT_TRUE(PollUntil([&] { return result.has_value(); })) << path;
        // Silence becomes a failure with a code of its own, so a caller that checks Ok() or an
        // expected code cannot take a missing answer for a success.
        return result.value_or(RtResult::Failure(RtErrorCode::Unavailable, "no answer"));
    }

    // Alice with an e-mail account owns the public room "ark"; Bob is anonymous.
    void SignInBothAndOpenTheRoom()
    {
        // An ASSERT in a helper leaves only the helper, not the test that called it. The order
        // matters: both sign-ins must have succeeded before CurrentUser() is dereferenced for the
        // ids, and the room needs Alice's id as its owner.
        ASSERT_TRUE(Run(*alice, [&](auto cb)
                        { alice->auth.CreateUserWithEmail("alice@example.org", "noah-ark-1", cb); })
                        .Ok());
        ASSERT_TRUE(Run(*bob, [&](auto cb) { bob->auth.SignInAnonymously(cb); }).Ok());
        ASSERT_TRUE(PollUntil([&] { return alice->db.IsConnected() && bob->db.IsConnected(); }));
        aliceUid = alice->auth.CurrentUser()->uid;
        bobUid = bob->auth.CurrentUser()->uid;
        // For an id of u1 the pieces join to {"type":2,"title":"The
        // ark","owner":"u1","members":{"u1":true}}. Bob is deliberately not a member: the tests
        // have him read the room without joining, and one of them has him add himself.
        const RtResult room = Write(*alice, "groups/ark",
                                    R"({"type":2,"title":"The ark","owner":")" + aliceUid +
                                        R"(","members":{")" + aliceUid + R"(":true}})");
        ASSERT_TRUE(room.Ok()) << room.message;
    }

    std::string Message(const std::string& from, const std::string& text, std::int64_t at)
    {
        // Text and sender are pasted in without escaping, so neither may hold a quote, a backslash
        // or a control character. Message("u1", "Hi", 5) gives
        // {"type":0,"text":"Hi","from":"u1","created_at":5}.
        return R"({"type":0,"text":")" + text + R"(","from":")" + from + R"(","created_at":)" +
               std::to_string(at) + "}";
    }

    engine::ScopedTempFolder folder{"pelluvia-chat-test"};
    // A reference into `folder`, which must therefore be declared before it: members are
    // initialised in the order of their declaration.
    const fs::path& root = folder.Path();
    std::unique_ptr<LocalChatServer> server;
    std::unique_ptr<LocalChatApp> alice;
    std::unique_ptr<LocalChatApp> bob;
    // Both ids stay empty until SignInBothAndOpenTheRoom has filled them, so a test that skips
    // that helper cannot use them.
    std::string aliceUid;
    std::string bobUid;
};

TEST_F(ChatThroughDevServerTest, AMessageReachesTheOtherAppAndSurvivesARestartOfTheServer)
{
    SignInBothAndOpenTheRoom();
    std::vector<std::string> seen;
    // This listener is registered once, before the restart, and has to carry on after it without
    // being renewed.
    bob->db.Reference("messages/ark")
        .OrderByChild("created_at")
        .LimitToLast(25)
        .Listen(RtEventType::ChildAdded,
                [&](const RtEvent& event)
                {
                    ASSERT_TRUE(event.error.Ok()) << event.error.message;
                    seen.push_back(event.snapshot.Child("text").Value().get<std::string>() + " from " +
                                   event.snapshot.Child("from").Value().get<std::string>());
                });
    // Push() is used only for its new key; the value goes through Write, which waits for the
    // server's answer.
    const std::string first = alice->db.Reference("messages/ark").Push().Key();
    ASSERT_TRUE(Write(*alice, "messages/ark/" + first, Message(aliceUid, "Two of each", 100)).Ok());
    ASSERT_TRUE(PollUntil([&] { return seen.size() == 1; }));
    EXPECT_EQ(seen[0], "Two of each from " + aliceUid);

    // Records each change of Bob's connection in order. The first value is awaited before the
    // restart, so the list must begin with true and then gain one false for the loss and one true
    // for the return.
    std::vector<bool> connection;
    bob->db.Reference(".info/connected")
        .Listen(RtEventType::Value,
                [&](const RtEvent& e) { connection.push_back(e.snapshot.Value().get<bool>()); });
    ASSERT_TRUE(PollUntil([&] { return connection.size() == 1; }));
    EXPECT_LT(std::abs(bob->db.ServerTimeOffsetMs()), 1000) << "the server's clock is this machine's";
    ASSERT_TRUE(server->Restart());
    // Both notice the loss and come back by themselves, still signed in (the sign-in is kept
    // by the service).
    ASSERT_TRUE(PollUntil([&] { return connection.size() == 3; }));
    EXPECT_EQ(connection, (std::vector<bool>{true, false, true}));
    // The list above speaks for Bob only; Alice may still be reconnecting, and she is the one who
    // writes next.
    ASSERT_TRUE(PollUntil([&] { return alice->db.IsConnected() && bob->db.IsConnected(); }));
    const std::string second = alice->db.Reference("messages/ark").Push().Key();
    const RtResult sent = Write(*alice, "messages/ark/" + second, Message(aliceUid, "It rains", 200));
    ASSERT_TRUE(sent.Ok()) << sent.message;
    // At least two, not exactly two: had the first message been announced again, the wait would
    // still end and the checks below would show the repeat as a wrong count or a wrong second
    // text.
    ASSERT_TRUE(PollUntil([&] { return seen.size() >= 2; }));
    // The first message was not announced again after the reconnection.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1], "It rains from " + aliceUid);

    // And the acknowledged first message is still stored.
    std::optional<RtSnapshot> all;
    bob->db.Reference("messages/ark")
        .GetValue(
            [&](const RtResult& r, const RtSnapshot& s)
            {
                // Only a successful read is kept, so a refused one shows up as a timeout below.
                if (r.Ok()) all = s;
            });
    ASSERT_TRUE(PollUntil([&] { return all.has_value(); }));
    EXPECT_EQ(all->ChildrenCount(), 2u);
}

TEST_F(ChatThroughDevServerTest, WritesMadeWhileTheServerIsDownAreSentWhenItReturns)
{
    SignInBothAndOpenTheRoom();
    std::optional<RtSnapshot> latest;
    bob->db.Reference("messages/ark")
        .Listen(RtEventType::Value, [&](const RtEvent& e) { latest = e.snapshot; });
    server->Stop();
    // The client learns of the loss by polling. Waiting for it makes sure the write below is made
    // offline and not on a connection that is just closing.
    ASSERT_TRUE(PollUntil([&] { return !alice->db.IsConnected(); }));
    std::optional<RtResult> result;
    alice->db.Reference("messages/ark/m1")
        .SetValue(Json::parse(Message(aliceUid, "Held", 5)), [&](const RtResult& r) { result = r; });
    // Twenty polls without a server must bring no answer at all: a quick failure would be as wrong
    // here as a success, because the write is meant to be held.
    for (int i = 0; i < 20; ++i)
        alice->Poll();
    EXPECT_FALSE(result.has_value());
    // The apps were built with this port and look for the server nowhere else, so it has to come
    // back on the same one.
    ASSERT_TRUE(server->Start(server->Port()));
    ASSERT_TRUE(PollUntil([&] { return result.has_value(); }));
    EXPECT_TRUE(result->Ok()) << result->message;
    // Bob's listener dates from before the stop, so this also shows that it is taken up again and
    // receives a write made in between.
    ASSERT_TRUE(PollUntil([&] { return latest && latest->HasChild("m1"); }));
}

// One write by Bob that must fail, and the code it must fail with. A new rule is covered by adding
// a row to the table below.
struct RefusedWrite
{
    const char* name;
    // "$ALICE" and "$BOB" stand for the users' ids.
    const char* path;
    // A null pointer asks the test to build a 70,000-character message, while the text "null" is a
    // JSON null, which deletes the target.
    const char* value;
    bool isUpdate;
    RtErrorCode expected;
};

// Bob's client says whatever it likes; the server decides.
const RefusedWrite refusedWrites[] = {
    {"IdentityForged", "messages/ark/forged",
     R"({"type":0,"text":"I am Alice","from":"$ALICE","created_at":1})", false,
     RtErrorCode::PermissionDenied},
    {"AnothersMessageEdited", "messages/ark/a1", R"({"text":"changed"})", true,
     RtErrorCode::PermissionDenied},
    {"AnothersMessageDeleted", "messages/ark/a1", "null", false, RtErrorCode::PermissionDenied},
    {"MembershipOverwritten", "groups/ark/members", R"({"$BOB":true})", false, RtErrorCode::PermissionDenied},
    {"ServerOwnedTypeSet", "users/$BOB", R"({"name":"Bob","type":3})", false, RtErrorCode::PermissionDenied},
    {"VerifiedSet", "users/$BOB", R"({"name":"Bob","verified":true})", false, RtErrorCode::PermissionDenied},
    {"AnotherUsersRecord", "users/$ALICE/name", R"("Mallory")", false, RtErrorCode::PermissionDenied},
    {"MalformedRecord", "messages/ark/bad", R"({"type":"zero","text":5,"from":"$BOB","created_at":1})", false,
     RtErrorCode::InvalidData},
    {"UnknownKey", "messages/ark/odd", R"({"type":0,"text":"x","from":"$BOB","created_at":1,"admin":true})",
     false, RtErrorCode::InvalidData},
    {"Oversized", "messages/ark/big", nullptr, false, RtErrorCode::TooLarge},
};

TEST_F(ChatThroughDevServerTest, TheServerRefusesWhatTheRulesForbidWithAClearError)
{
    SignInBothAndOpenTheRoom();
    // The rows that edit and delete a1 need a message of Alice's to be there, or they would be
    // about a missing record and not about another's.
    ASSERT_TRUE(Write(*alice, "messages/ark/a1", Message(aliceUid, "Mine", 1)).Ok());
    auto fill = [&](std::string text)
    {
        for (const auto& [mark, uid] :
             {std::pair{std::string("$ALICE"), aliceUid}, std::pair{std::string("$BOB"), bobUid}})
        {
            // Searches from the start after each replacement until no mark is left, which ends
            // because an id does not contain a mark. With u2 as Bob's id, "users/$BOB" becomes
            // "users/u2".
            for (std::size_t at; (at = text.find(mark)) != std::string::npos;)
                text.replace(at, mark.size(), uid);
        }
        return text;
    };
    for (const RefusedWrite& c : refusedWrites)
    {
        // The big message is well formed and names Bob as its sender, so its size is the only
        // reason left to refuse it.
        const std::string value = c.value ? fill(c.value) : Message(bobUid, std::string(70000, 'x'), 1);
        const RtResult result = Write(*bob, fill(c.path), value, c.isUpdate);
        EXPECT_EQ(result.code, c.expected) << c.name << ": " << result.message;
        EXPECT_FALSE(result.message.empty()) << c.name;
    }
    // Bob's own membership is his to change, one entry in the stored map.
    EXPECT_TRUE(Write(*bob, "groups/ark/members", R"({")" + bobUid + R"(":true})", true).Ok());
    // Reading the map back shows that the update added Bob beside Alice; a replacement would have
    // left him alone in it.
    std::optional<RtSnapshot> members;
    alice->db.Reference("groups/ark/members")
        .GetValue([&](const RtResult&, const RtSnapshot& s) { members = s; });
    ASSERT_TRUE(PollUntil([&] { return members.has_value(); }));
    EXPECT_TRUE(members->HasChild(aliceUid));
    EXPECT_TRUE(members->HasChild(bobUid));
}

// A public room of 30,000 messages of 100 characters: reading it whole, or a plain listener on
// it, is answered with an error that names the limit and the connection stays; the room
// screen's query of the newest messages gets them; and another app's small reads are answered
// meanwhile (their times are reported).
TEST_F(ChatThroughDevServerTest, AHugeRoomIsRefusedWithItsLimitWhileItsNewestMessagesArrive)
{
    constexpr int messages = 30'000;
    // The store is filled directly through its file, so the server must have let go of it first.
    // The inner block closes the store again before the server starts.
    server->Stop();
    {
        ChatStore store;
        ASSERT_TRUE(store.Open(root / "server" / "devserver.sqlite"));
        // Appended without a lookup: the keys are new, and a map this size would be walked
        // through at every insert.
        Json room = Json::object();
        // Keys run from m100000 to m129999. Being equally long, they sort as text in the same
        // order as by `created_at`, which rises by one with each message.
        Json::object_t& members = room.get_ref<Json::object_t&>();
        members.reserve(messages);
        for (int i = 0; i < messages; ++i)
            members.Container::emplace_back("m" + std::to_string(100000 + i),
                                            Json{{"type", 0},
                                                 {"text", std::string(100, 'a')},
                                                 {"from", "someone"},
                                                 {"created_at", 1767225600000 + i}});
        ASSERT_TRUE(store.Apply({{"groups/big", Json{{"type", 2}, {"title", "Big"}, {"owner", "someone"}}},
                                 {"messages/big", std::move(room)}}));
    }
    ASSERT_TRUE(server->Start(server->Port()));
    SignInBothAndOpenTheRoom();

    // Bob asks for the whole room, again and again, while Alice reads her small room.
    std::vector<RtResult> refusals;
    // Five reads are sent without waiting, so the refusals arrive while Alice's reads below are
    // being timed.
    for (int i = 0; i < 5; ++i)
        bob->db.Reference("messages/big")
            .GetValue([&](const RtResult& r, const RtSnapshot&) { refusals.push_back(r); });
    // No message is ever removed here, so the only event this listener can get is the one that
    // carries its error.
    std::vector<RtEvent> listenerEvents;
    bob->db.Reference("messages/big")
        .Listen(RtEventType::ChildRemoved, [&](const RtEvent& e) { listenerEvents.push_back(e); });
    std::vector<double> aliceMillis;
    for (int i = 0; i < 10; ++i)
    {
        // Becomes true only on success, so a failed read ends as a timeout. The time measured
        // includes the 2 ms pauses of PollUntil, so small differences mean little.
        bool answered = false;
        const auto start = std::chrono::steady_clock::now();
        alice->db.Reference("groups/ark/title")
            .GetValue([&](const RtResult& r, const RtSnapshot&) { answered = r.Ok(); });
        ASSERT_TRUE(PollUntil([&] { return answered; }));
        aliceMillis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(aliceMillis.begin(), aliceMillis.end());
    // With ten sorted times, index 5 is the sixth smallest, the upper of the two middle ones. The
    // figures are only reported: no limit is checked, so a slow machine does not fail the test.
    const std::string figures = "median " + std::to_string(aliceMillis[aliceMillis.size() / 2]) +
                                " ms, slowest " + std::to_string(aliceMillis.back()) + " ms";
    RecordProperty("other_clients", figures);
    std::printf("Another app's reads while the huge room is asked for: %s\n", figures.c_str());
    ASSERT_TRUE(PollUntil([&] { return refusals.size() == 5 && !listenerEvents.empty(); }));
    for (const RtResult& refusal : refusals)
    {
        EXPECT_EQ(refusal.code, RtErrorCode::TooLarge);
        // The texts alone come to 30,000 times 100, or 3,000,000 bytes, nearly three times the
        // limit of 1,048,576 named in the message.
        EXPECT_NE(refusal.message.find("1048576 bytes a message may carry"), std::string::npos)
            << refusal.message;
    }
    ASSERT_EQ(listenerEvents.size(), 1u);
    EXPECT_EQ(listenerEvents[0].error.code, RtErrorCode::TooLarge);
    EXPECT_TRUE(bob->db.IsConnected());

    // The room screen's query: the newest 25 messages, in order.
    std::vector<std::string> newest;
    bob->db.Reference("messages/big")
        .OrderByChild("created_at")
        .LimitToLast(25)
        .Listen(RtEventType::ChildAdded, [&](const RtEvent& e) { newest.push_back(e.snapshot.Key()); });
    ASSERT_TRUE(PollUntil([&] { return newest.size() == 25; }));
    // 100000 + 30000 - 25 makes m129975 the oldest of the 25, and the last one is m129999.
    EXPECT_EQ(newest.front(), "m" + std::to_string(100000 + messages - 25));
    EXPECT_EQ(newest.back(), "m" + std::to_string(100000 + messages - 1));
}

TEST_F(ChatThroughDevServerTest, AForbiddenListenerEndsWithOneErrorEvent)
{
    SignInBothAndOpenTheRoom();
    std::vector<RtEvent> events;
    bob->db.Reference("users/" + aliceUid + "/groups")
        .Listen(RtEventType::Value, [&](const RtEvent& e) { events.push_back(e); });
    ASSERT_TRUE(PollUntil([&] { return !events.empty(); }));
    // A second event would need further polls to arrive, so some are made before the count is
    // checked.
    for (int i = 0; i < 20; ++i)
        bob->Poll();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].error.code, RtErrorCode::PermissionDenied);
}

TEST_F(ChatThroughDevServerTest, TheSignInServiceAnswersWithItsErrorCodes)
{
    ASSERT_TRUE(
        Run(*alice, [&](auto cb) { alice->auth.CreateUserWithEmail("alice@example.org", "noah-ark-1", cb); })
            .Ok());
    struct Case
    {
        const char* name;
        const char* email;
        const char* password;
        // Picks the call: true creates an account, false signs in to one.
        bool create;
        AuthErrorCode expected;
    };
    const Case cases[] = {
        {"EmailInUse", "ALICE@example.org", "another-1", true, AuthErrorCode::EmailAlreadyInUse},
        {"BadEmail", "alice.example.org", "another-1", true, AuthErrorCode::InvalidEmail},
        {"WeakPassword", "carol@example.org", "12345", true, AuthErrorCode::WeakPassword},
        {"UnknownEmail", "nobody@example.org", "whatever-1", false, AuthErrorCode::WrongCredentials},
        {"WrongPassword", "alice@example.org", "wrong-one", false, AuthErrorCode::WrongCredentials},
    };
    for (const Case& c : cases)
    {
        const AuthResult result = Run(*bob,
                                      [&](auto cb)
                                      {
                                          if (c.create)
                                              bob->auth.CreateUserWithEmail(c.email, c.password, cb);
                                          else
                                              bob->auth.SignInWithEmail(c.email, c.password, cb);
                                      });
        EXPECT_EQ(result.status, TaskStatus::Faulted) << c.name;
        EXPECT_EQ(result.code, c.expected) << c.name << ": " << result.message;
        // Also keeps the rows independent: Bob starts each of them signed out.
        EXPECT_FALSE(bob->auth.CurrentUser()) << c.name;
    }
    // One wrong password was counted above; four more and even the right one waits a minute.
    for (int i = 0; i < 4; ++i)
        Run(*bob, [&](auto cb) { bob->auth.SignInWithEmail("alice@example.org", "wrong-one", cb); });
    EXPECT_EQ(
        Run(*bob, [&](auto cb) { bob->auth.SignInWithEmail("alice@example.org", "noah-ark-1", cb); }).code,
        AuthErrorCode::TooManyRequests);
    // Bob has not signed in once in this test, so there is no account to link the e-mail to.
    EXPECT_EQ(Run(*bob, [&](auto cb) { bob->auth.LinkWithEmail("bob@example.org", "noah-ark-2", cb); }).code,
              AuthErrorCode::NoCurrentUser);
}

TEST_F(ChatThroughDevServerTest, TheSignInIsKeptAcrossRunsOfTheAppAndEndsWithSignOut)
{
    ASSERT_TRUE(Run(*alice, [&](auto cb) { alice->auth.SignInAnonymously(cb); }).Ok());
    const std::string uid = alice->auth.CurrentUser()->uid;
    // Copied now because the app drops it at sign-out, and the last check needs it to ask the
    // service directly.
    const std::string token = alice->auth.AccessToken();
    // The mask leaves the nine read, write and execute bits, which must come to 0600: the file
    // holds the sign-in, so no other user of the machine may read it.
    EXPECT_EQ(fs::status(root / "alice" / "auth-session").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write);
    const AuthResult linked =
        Run(*alice, [&](auto cb) { alice->auth.LinkWithEmail("alice@example.org", "noah-ark-1", cb); });
    ASSERT_TRUE(linked.Ok()) << AuthErrorName(linked.code) << ": " << linked.message;
    EXPECT_EQ(alice->auth.CurrentUser()->uid, uid);
    EXPECT_FALSE(alice->auth.CurrentUser()->isAnonymous);

    // The next run of the app finds the sign-in and checks it with the service.
    alice = std::make_unique<LocalChatApp>(server->Port(), root / "alice");
    // A stored sign-in does not count as a user at once: CurrentUser() stays empty until the
    // service has confirmed it, which takes polling.
    ASSERT_TRUE(PollUntil([&] { return alice->auth.CurrentUser().has_value(); }));
    EXPECT_EQ(alice->auth.CurrentUser()->email, "alice@example.org");

    // The local side ends within the call, as the file is gone before any poll. Telling the
    // service takes polls, so that part is waited for.
    alice->auth.SignOut();
    EXPECT_FALSE(fs::exists(root / "alice" / "auth-session"));
    // The service forgot the token too: a copy of it is worth nothing.
    EXPECT_TRUE(PollUntil([&] { return !server->Auth()->Identity(token).has_value(); }));
}

TEST_F(ChatThroughDevServerTest, ASignOutBeforeTheStoredSignInIsCheckedStaysSignedOut)
{
    ASSERT_TRUE(Run(*alice, [&](auto cb) { alice->auth.SignInAnonymously(cb); }).Ok());
    // The next run finds the stored sign-in and asks the service about it; the person signs
    // out before the answer comes.
    alice = std::make_unique<LocalChatApp>(server->Port(), root / "alice");
    alice->auth.SignOut();
    // That something does not happen cannot be waited for, so the app is watched for a fixed half
    // second. The check follows every poll, so even a brief return of the user would be caught.
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < end)
    {
        alice->Poll();
        ASSERT_FALSE(alice->auth.CurrentUser().has_value());
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

TEST_F(ChatThroughDevServerTest, AWriteMadeInTheSignInsOwnCallbackGoesAsTheNewUser)
{
    // The connection is up before anyone signs in, so it starts without a user and has to take on
    // the new one before the write is judged.
    ASSERT_TRUE(PollUntil([&] { return alice->db.IsConnected(); }));
    std::optional<RtResult> written;
    // Run would return only after the callback had finished, and the point is a write made inside
    // it, so the sign-in is started directly.
    alice->auth.SignInAnonymously(
        [&](const AuthResult& result)
        {
            ASSERT_TRUE(result.Ok());
            // The new user's own record: a write judged under any other identity would be refused,
            // as the table of refused writes shows for Bob and Alice's record.
            alice->db.Reference("users/" + result.user->uid)
                .SetValue(Json{{"name", "Ann"}}, [&](const RtResult& r) { written = r; });
        });
    ASSERT_TRUE(PollUntil([&] { return written.has_value(); }));
    EXPECT_TRUE(written->Ok()) << written->message;
}

} // namespace
} // namespace pelluvia
