/*
 * Runs two signed-in clients, alice and bob, against one fake server and checks ordering, queries,
 * listeners, refused writes, lost connections and push ids. Each client has its own auth service,
 * while the server and the account list are shared, so what one client writes can reach the
 * other's listeners. Results and events arrive in lambdas that run while polling, so a test makes
 * its calls, runs PollAll and then looks at the variables the lambdas filled. Seed puts data on
 * the server directly, without going through a client.
 */
#include "platform/FakeAuthService.h"
#include "platform/FakeRtDatabase.h"
#include "platform/FakeRtServer.h"
#include "platform/RtTree.h"

#include <gtest/gtest.h>

#include <set>

namespace pelluvia
{
namespace
{

using engine::Json;

// Two signed-in clients over one fake server, as two devices over the development server.
class FakeRtDatabaseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        aliceUid = FakeAuthService::AddAccount(accounts, "alice@example.org", "secret1", true);
        bobUid = FakeAuthService::AddAccount(accounts, "bob@example.org", "secret2", false);
        aliceAuth.SignInWithEmail("alice@example.org", "secret1", {});
        bobAuth.SignInWithEmail("bob@example.org", "secret2", {});
        // Both sign-ins were given empty callbacks, so this round lets them finish before a test
        // uses either client.
        PollAll();
        server.Seed("groups/pub", Json::parse(R"({"type":2,"title":"Noah","owner":")" + aliceUid + R"("})"));
    }

    void PollAll()
    {
        // The auth services are polled before the databases that were built on them. Alice's
        // database is polled before Bob's, and tests that write as Alice and listen as Bob expect
        // both the completion and the event after a single call, so keep this order.
        aliceAuth.Poll();
        bobAuth.Poll();
        alice.Poll();
        bob.Poll();
    }

    // Both times get the same value, so a test can pass small numbers such as 1 or 20 and use them
    // as the sort key of a query on created_at.
    Json Message(const std::string& from, std::int64_t createdAt, const std::string& text = "hi")
    {
        return Json{{"type", 0},
                    {"text", text},
                    {"from", from},
                    {"created_at", createdAt},
                    {"updated_at", createdAt}};
    }

    // Members are constructed in declaration order and destroyed in reverse, so the accounts, the
    // auth services and the server must stay above the databases that are built from them.
    FakeAuthService::Accounts accounts;
    FakeAuthService aliceAuth{accounts};
    FakeAuthService bobAuth{accounts};
    FakeRtServer server;
    FakeRtDatabase alice{server, aliceAuth};
    FakeRtDatabase bob{server, bobAuth};
    std::string aliceUid;
    std::string bobUid;
};

TEST_F(FakeRtDatabaseTest, KeysAndValuesSortAsTheStoreOrdersThem)
{
    // Keys that are whole numbers compare by value and come before texts: 2 sorts before 10,
    // although as text "10" would come first.
    EXPECT_LT(RtTree::CompareKeys("2", "10"), 0);
    EXPECT_LT(RtTree::CompareKeys("10", "a"), 0);
    EXPECT_LT(RtTree::CompareKeys("-5", "3"), 0);
    EXPECT_GT(RtTree::CompareKeys("01", "1"), 0); // a leading zero makes it a text
    // The array must stay in ascending order: null, false, true, numbers by value, texts with
    // capitals before small letters, then maps. Neighbours are compared, so nine values give eight
    // checks.
    const Json ordered[] = {Json(),    Json(false), Json(true),
                            Json(-1),  Json(2.5),   Json(3),
                            Json("A"), Json("a"),   Json::object({{"k", 1}})};
    for (std::size_t i = 0; i + 1 < std::size(ordered); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_LT(RtTree::CompareValues(ordered[i], ordered[i + 1]), 0);
    }
}

TEST_F(FakeRtDatabaseTest, PathHelpersTellTheInfoNodeAndTheLastKey)
{
    EXPECT_TRUE(RtTree::IsInfo(".info"));
    EXPECT_TRUE(RtTree::IsInfo(".info/connected"));
    // Sharing the first letters is not enough: the first part of the path must be exactly .info,
    // and the same part further down the path does not count.
    EXPECT_FALSE(RtTree::IsInfo(".infos"));
    EXPECT_FALSE(RtTree::IsInfo("rooms/.info"));
    EXPECT_EQ(RtTree::LastKey("rooms/pub/m101"), "m101");
    EXPECT_EQ(RtTree::LastKey("rooms"), "rooms");
    EXPECT_EQ(RtTree::LastKey(""), "");
}

TEST_F(FakeRtDatabaseTest, LastPageEndsAtItsInclusiveBound)
{
    // Entry i gets the key m(100 + i) and the time i * 10, so the list runs from m101 at 10 to
    // m130 at 300.
    for (int i = 1; i <= 30; ++i)
        server.Seed("messages/pub/m" + std::to_string(100 + i), Message(aliceUid, i * 10));
    struct Case
    {
        std::int64_t endAt;
        int limit;
        std::vector<std::int64_t> times;
    };
    // The end bound cuts the list first and the limit then takes the newest entries left. With 300
    // and 3 that gives 280, 290 and 300; with 25 and 5 just 10 and 20 lie under the bound. A bound
    // of 5 lies below the oldest entry, and the callback must still run, with no children.
    const Case cases[] = {
        {300, 3, {280, 290, 300}},
        {150, 2, {140, 150}}, // the bound itself is the page's newest entry
        {25, 5, {10, 20}},    // a short page: the start of the list
        {5, 5, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.endAt);
        std::vector<std::int64_t> got;
        bool called = false;
        alice.RootReference()
            .Child("messages/pub")
            .OrderByChild("created_at")
            .EndAt(Json(c.endAt))
            .LimitToLast(c.limit)
            .GetValue(
                [&](const RtResult& result, const RtSnapshot& snapshot)
                {
                    called = true;
                    // A failing ASSERT leaves this lambda, not the test, so the checks after
                    // PollAll still run.
                    ASSERT_TRUE(result.Ok());
                    for (const RtSnapshot& child : snapshot.Children())
                        got.push_back(child.Child("created_at").Value());
                });
        EXPECT_FALSE(called) << "results wait for Poll";
        PollAll();
        EXPECT_TRUE(called);
        EXPECT_EQ(got, c.times);
    }
}

TEST_F(FakeRtDatabaseTest, PrefixSearchSkipsTitleMaps)
{
    server.Seed("groups/a", Json::parse(R"({"type":2,"title":"Noah's ark"})"));
    server.Seed("groups/b", Json::parse(R"({"type":2,"title":"noah lower"})"));
    server.Seed("groups/c", Json::parse(R"({"type":0,"title":{"en-us":"Noah task"}})"));
    std::vector<std::string> keys;
    // The upper bound adds a character that sorts after ordinary letters and signs, so titles that
    // begin with "Noah" fall between the bounds. "noah lower" sorts after it because small letters
    // follow capitals, and the title that is a map sorts after texts.
    alice.Reference("groups")
        .OrderByChild("title")
        .StartAt(Json("Noah"))
        .EndAt(Json("Noah\xEF\xA3\xBF"))
        .GetValue(
            [&](const RtResult&, const RtSnapshot& snapshot)
            {
                for (const RtSnapshot& child : snapshot.Children())
                    keys.push_back(child.Key());
            });
    PollAll();
    // The order is by title, not by key: pub was seeded in SetUp as "Noah", which comes before
    // "Noah's ark" of group a.
    EXPECT_EQ(keys, (std::vector<std::string>{"pub", "a"}));
}

TEST_F(FakeRtDatabaseTest, ChildAddedGivesTheWindowThenEachNewMessageOfAnotherClient)
{
    for (int i = 1; i <= 4; ++i)
        server.Seed("messages/pub/m" + std::to_string(i), Message(aliceUid, i));
    std::vector<std::string> seen;
    const RtReference messages = bob.Reference("messages/pub");
    // The end bound is the largest 64-bit number, so it leaves nothing out, and the limit of 2
    // picks m3 and m4 out of the four seeded messages.
    const RtListenerId id = messages.OrderByChild("created_at")
                                .EndAt(Json(INT64_MAX))
                                .LimitToLast(2)
                                .Listen(RtEventType::ChildAdded,
                                        [&](const RtEvent& event)
                                        {
                                            ASSERT_TRUE(event.error.Ok());
                                            seen.push_back(event.snapshot.Key());
                                        });
    PollAll();
    EXPECT_EQ(seen, (std::vector<std::string>{"m3", "m4"}));

    const RtReference pushed = alice.Reference("messages/pub").Push();
    // Starts as a failure, so the check below cannot pass if the completion never runs.
    RtResult sent = RtResult::Failure(RtErrorCode::Internal, "not yet");
    pushed.SetValue(Message(aliceUid, 5), [&](const RtResult& r) { sent = r; });
    PollAll();
    EXPECT_TRUE(sent.Ok()) << sent.message;
    EXPECT_EQ(seen.back(), pushed.Key());

    // Detached through the path, although it was attached to a query on it.
    messages.RemoveListener(id);
    alice.Reference("messages/pub").Push().SetValue(Message(aliceUid, 6));
    PollAll();
    // Three keys are m3, m4 and the first pushed message; the message with time 6 came after the
    // listener was removed.
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ(bob.ListenerCount(), 0u);
}

TEST_F(FakeRtDatabaseTest, ChangedAndRemovedFollowTheOtherClientsEditsAndDeletes)
{
    server.Seed("messages/pub/m1", Message(aliceUid, 1));
    std::vector<std::string> changed, removed;
    const RtReference messages = bob.Reference("messages/pub");
    messages.Listen(RtEventType::ChildChanged,
                    [&](const RtEvent& e) { changed.push_back(e.snapshot.Child("text").Value()); });
    messages.Listen(RtEventType::ChildRemoved,
                    [&](const RtEvent& e) { removed.push_back(e.snapshot.Key()); });
    PollAll();
    // Attaching these listeners reports nothing for m1, which was there already.
    EXPECT_TRUE(changed.empty());
    // Both writes are made before the next poll, yet each must give its own event: the edit with
    // its new text, then the removal. A null value in an update deletes that key.
    alice.Reference("messages/pub/m1").UpdateChildren(Json{{"text", "edited"}, {"edited", 1}});
    alice.Reference("messages/pub").UpdateChildren(Json{{"m1", nullptr}});
    PollAll();
    EXPECT_EQ(changed, (std::vector<std::string>{"edited"}));
    EXPECT_EQ(removed, (std::vector<std::string>{"m1"}));
}

TEST_F(FakeRtDatabaseTest, RefusedWriteReachesItsCompletionAndStoresNothing)
{
    server.Seed("messages/pub/m1", Message(aliceUid, 1));
    RtResult result;
    // Bob writes one field inside Alice's message, so the refusal has to come from the owner of
    // the message above the written path.
    bob.Reference("messages/pub/m1/text").SetValue("mine now", [&](const RtResult& r) { result = r; });
    PollAll();
    EXPECT_EQ(result.code, RtErrorCode::PermissionDenied);
    EXPECT_EQ(server.Tree().Get("messages/pub/m1/text"), "hi");
}

TEST_F(FakeRtDatabaseTest, WritesWaitForTheConnectionAndInfoFollowsIt)
{
    std::vector<bool> connected;
    alice.Reference(".info/connected")
        .Listen(RtEventType::Value,
                [&](const RtEvent& e) { connected.push_back(e.snapshot.Value().get<bool>()); });
    PollAll();
    server.SetConnected(false);
    bool done = false;
    alice.Reference("messages/pub/m9")
        .SetValue(Message(aliceUid, 9), [&](const RtResult& r) { done = r.Ok(); });
    PollAll();
    EXPECT_FALSE(done);
    // While offline the write is neither confirmed nor stored; it goes through after the
    // connection is back, without being sent again by the test.
    EXPECT_FALSE(server.Tree().Find("messages/pub/m9"));
    server.SetConnected(true);
    PollAll();
    EXPECT_TRUE(done);
    EXPECT_TRUE(server.Tree().Find("messages/pub/m9"));
    // The first true is the state on attaching; the other two are the changes made above.
    EXPECT_EQ(connected, (std::vector<bool>{true, false, true}));

    server.SetServerTimeOffset(1500);
    EXPECT_EQ(alice.ServerTimeOffsetMs(), 1500);
    // An offset that is not a number reads as 0. Neither offset needs a poll to be seen.
    server.SetServerTimeOffset("soon");
    EXPECT_EQ(alice.ServerTimeOffsetMs(), 0);
}

TEST_F(FakeRtDatabaseTest, PushIdsAreUniqueAndOrderedAsIssued)
{
    std::set<std::string> ids;
    std::string last;
    for (int i = 0; i < 2000; ++i)
    {
        const std::string id = alice.NewPushId();
        EXPECT_EQ(id.size(), 20u);
        // Plain string comparison must give the order of issue, even for ids made in quick
        // succession, since keys are what sorts pushed entries. The first id is compared with an
        // empty string.
        EXPECT_GT(id, last);
        last = id;
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), 2000u);
}

TEST_F(FakeRtDatabaseTest, EmptiedMapsDisappear)
{
    server.Seed("users/" + bobUid, Json::parse(R"({"name":"Bob","groups":{"pub":0}})"));
    bob.Reference("users/" + bobUid + "/groups/pub").RemoveValue();
    PollAll();
    // Removing pub leaves groups without entries, and an empty map is not kept, so the lookup
    // finds no node at all.
    EXPECT_EQ(server.Tree().Find("users/" + bobUid + "/groups"), nullptr);
    EXPECT_EQ(server.Tree().Get("users/" + bobUid + "/type"), 0) << "the server sets type and verified";
}

} // namespace
} // namespace pelluvia
