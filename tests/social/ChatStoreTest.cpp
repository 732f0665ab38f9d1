/*
 * Checks what DBChat writes to and reads from the store: messages, visit times, member lists and
 * room search. SetUp seeds the rooms and the child's visit with the server's rules off and turns
 * them on before a test runs; DBChat::currentUser and `room` hold the local side. Store requests
 * are answered while frames are stepped, so tests wait with RunUntil and then read the server's
 * tree through Stored. A few calls answer at once and are checked without a step.
 */
#include "tests/social/FakeChatStore.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/app/ResetAppState.h"

#include "app/PelluviaController.h"
#include "platform/CloudServicesSystem.h"
#include "social/DBChat.h"

#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace pelluvia
{
namespace
{

using engine::Json;

// The store on the in-process server: the child "Kid" signed in, having visited the public room
// "pub" (last update 5, not yet a member) next to the public rooms "Noah's Ark" and the hidden
// "Noah's secret".
class ChatStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        PelluviaController::objectsTrf = PelluviaController::oObjects;
        store.Install();
        driver.world.GetOrAddSystem<CloudServicesSystem>();
        store.server.SetRulesEnabled(false);
        store.server.Seed("groups/pub", Json{{"type", 2},
                                             {"title", "Noah's friends"},
                                             {"owner", "ann"},
                                             {"last_update", 5},
                                             {"members", {{"ann", true}}}});
        store.server.Seed("groups/ark", Json{{"type", 2}, {"title", "Noah's Ark"}, {"owner", "ann"}});
        store.server.Seed("groups/secret",
                          Json{{"type", 2}, {"title", "Noah's secret"}, {"owner", "ann"}, {"hidden", true}});
        store.server.Seed("users/" + store.uid + "/groups", Json{{"pub", 1}});
        store.server.SetRulesEnabled(true);
        DBChat::currentUser() = std::make_shared<DBUser>(store.uid, "Kid", "", DBUser::UserType::Anonymous);
        DBChat::currentUser()->groups["pub"] = 1;
        // The local record is built from its id alone, and the tests rely on it being public, for
        // instance when sending joins the room.
        room.type = DBChatRoom::ChatRoomType::Public;
    }
    void TearDown() override { ::test::ResetAppState(); }

    bool RunUntil(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::microseconds(100), std::chrono::seconds(10));
    }
    // A path with nothing stored gives a null Json, which the tests read as "not there".
    Json Stored(const std::string& path) const { return store.server.Tree().Get(path); }

    // Sends `text` to the public room and gives the record the store answered with.
    DBChat::MessagePtr Send(std::string_view text, std::string_view from = "")
    {
        // The callback writes to these locals, so the wait has to come before the return. Without
        // an answer the expectation fails and null goes back, which the caller asserts on.
        bool done = false;
        DBChat::MessagePtr sent;
        DBChat::InsertMessage(&room, text, 0, from, DBMessage::MessageType::Text, "",
                              [&](DBChat::MessagePtr message)
                              {
                                  done = true;
                                  sent = std::move(message);
                              });
        EXPECT_TRUE(RunUntil([&done] { return done; }));
        return sent;
    }

    ::test::FrameDriver driver;
    ::test::FakeChatStore store;
    DBChatRoom room{"pub"};
};

TEST_F(ChatStoreTest, AMessageIsTrimmedCutAndSentAsTheChildWhoJoinsThePublicRoom)
{
    // Trimming comes before the cut at 1000 characters: two spaces and 1000 letters keep all 1000,
    // where cutting first would leave 998. Text of spaces alone is still sent, as an empty string.
    const struct Case
    {
        const char* name;
        std::string text;
        std::string stored;
    } cases[] = {
        {"trimmed", "  Hello Noah \n", "Hello Noah"},
        {"only spaces", "   ", ""},
        {"1500 characters", std::string(1500, 'a'), std::string(1000, 'a')},
        {"1000 characters after the spaces", "  " + std::string(1000, 'b'), std::string(1000, 'b')},
    };
    EXPECT_TRUE(Stored("groups/pub/members/" + store.uid).is_null());
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DBChat::MessagePtr sent = Send(c.text);
        ASSERT_NE(sent, nullptr);
        EXPECT_EQ(sent->from, store.uid) << "an empty sender is the current user";
        EXPECT_EQ(sent->text, c.stored);
        const Json node = Stored("messages/pub/" + sent->Id());
        // The default "(none)" keeps a missing text apart from the empty one that the spaces case
        // stores.
        EXPECT_EQ(node.value("text", std::string("(none)")), c.stored);
        EXPECT_EQ(node.value("from", std::string()), store.uid);
        EXPECT_EQ(node.value("created_at", std::int64_t{0}), sent->created_at);
        EXPECT_EQ(Stored("groups/pub/last_update"), Json(sent->created_at))
            << "the room's last update is the message's time";
    }
    EXPECT_EQ(Stored("groups/pub/members/" + store.uid), Json(true)) << "sending joins the room";
}

TEST_F(ChatStoreTest, DeletingNothingStillMovesThePublicRoomsLastUpdate)
{
    driver.Steps(30);
    bool done = false;
    DBChat::DeleteMessages(room, {}, [&done](const RtResult&) { done = true; });
    ASSERT_TRUE(RunUntil([&done] { return done; }));
    // The callback may come before the new last update is in the tree, so that gets a wait of its
    // own. It ends on any value but 5; the next check asks for a later one.
    ASSERT_TRUE(RunUntil([this] { return Stored("groups/pub/last_update") != Json(5); }));
    EXPECT_GT(Stored("groups/pub/last_update").get<std::int64_t>(), 5);
}

TEST_F(ChatStoreTest, OnlyJoinedRoomsGetAVisitTimeAndOnlyPublicRoomsListMembers)
{
    DBChatRoom other("ark");
    other.type = DBChatRoom::ChatRoomType::Public;
    // The room not joined goes first, so by the time the visit to "pub" has arrived, a wrong one
    // to "ark" has had its chance to show.
    DBChat::UpdateRoomLastVisitTime(&other);
    DBChat::UpdateRoomLastVisitTime(&room);
    const std::string visits = "users/" + store.uid + "/groups";
    ASSERT_TRUE(RunUntil([&] { return Stored(visits + "/pub") != Json(1); }));
    EXPECT_TRUE(Stored(visits + "/ark").is_null()) << "a room never joined gets no visit";
    EXPECT_EQ(DBChat::currentUser()->groups.count("ark"), 0u);

    DBChatRoom task("7");
    task.type = DBChatRoom::ChatRoomType::Task;
    // Stays empty until the callback runs, so 0 means an answer with no users and not silence.
    std::optional<std::size_t> members;
    DBChat::GetUsersForRoom(task,
                            [&members](std::vector<DBChat::UserPtr> users, bool) { members = users.size(); });
    EXPECT_EQ(members, 0u) << "at once, for a room that is not public";
}

TEST_F(ChatStoreTest, RoomSearchIsACaseSensitivePrefixSearchThatSkipsHiddenRooms)
{
    // The order of the ids counts: "Noah's Ark" sorts before "Noah's friends". "Noah's s" fits
    // only the title of the hidden room, so that case finds nothing just because hidden rooms are
    // left out.
    const struct Case
    {
        const char* pattern;
        std::vector<std::string> found;
    } cases[] = {
        {"Noah's", {"ark", "pub"}},
        {"noah", {}},
        {"Noah's s", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.pattern);
        std::optional<std::vector<std::string>> found;
        DBChat::SearchGroups(c.pattern,
                             [&found](std::vector<DBChat::RoomPtr> rooms)
                             {
                                 // Sets the answer even when there are no rooms, so that an empty
                                 // result also ends the wait.
                                 found.emplace();
                                 for (const DBChat::RoomPtr& each : rooms)
                                     found->push_back(each->Id());
                             });
        ASSERT_TRUE(RunUntil([&found] { return found.has_value(); }));
        EXPECT_EQ(*found, c.found);
    }
    // Becomes true only if the callback runs and brings an empty list.
    bool called = false;
    DBChat::SearchGroups("", [&called](std::vector<DBChat::RoomPtr> rooms) { called = rooms.empty(); });
    EXPECT_TRUE(called) << "an empty pattern answers at once with nothing";
}

} // namespace
} // namespace pelluvia
