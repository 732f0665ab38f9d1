/*
 * Pins down how DBChat turns stored JSON nodes into rooms, users and messages, and which ids and
 * paths it builds for them. The parser tests wrap a node in an RtSnapshot, whose key becomes the
 * object's id, and compare the fields that come out. The path test instead changes the server, the
 * current user and the culture, which are shared static state, and asks for the same paths again.
 * The fixture therefore resets that state around each test.
 */
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"

#include "platform/RtSnapshot.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "social/DBChat.h"

#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <memory>

namespace pelluvia
{
namespace
{

using engine::Json;

// The chat's tree as the parsers read it and the paths it is read at, in English (US).
class ChatLayoutTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        // Set after the reset so that the reset cannot undo it. The tree's keys and the paths use
        // the lower-case form, "en-us".
        Localization::currentCultureInfo = "en-US";
    }
    void TearDown() override
    {
        DBChat::ResetForTests();
        ::test::ResetAppState();
    }

    engine::LogCapture log;
};

TEST_F(ChatLayoutTest, RoomsReadTheirTitleByTypeAndOnlyPublicRoomsTheirMembersAndTime)
{
    const struct Case
    {
        const char* name;
        Json node;
        DBChatRoom::ChatRoomType type;
        // Private and task rooms keep a title for each locale, while a public room's title is one
        // plain string.
        const char* title;
        // The private case stores one member and a last_update of 9, yet expects 0 for both: these
        // two are read for public rooms only.
        std::size_t members;
        std::int64_t lastUpdate;
    } cases[] = {
        {"no type is a private room",
         Json{{"title", {{"en-us", "Mine"}, {"de-de", "Meins"}}},
              {"members", {{"a", true}}},
              {"last_update", 9}},
         DBChatRoom::ChatRoomType::Private, "Mine", 0, 0},
        {"a task room by locale", Json{{"type", 0}, {"title", {{"en-us", "Lesson 7"}}}, {"owner", "x"}},
         DBChatRoom::ChatRoomType::Task, "Lesson 7", 0, 0},
        {"a public room, members stored false",
         Json{{"type", 2},
              {"title", "Noah's friends"},
              {"members", {{"ann", false}, {"bob", true}}},
              {"last_update", 12}},
         DBChatRoom::ChatRoomType::Public, "Noah's friends", 2, 12},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const DBChat::RoomPtr room = DBChat::ParseGroup(RtSnapshot("r1", c.node));
        ASSERT_NE(room, nullptr);
        EXPECT_EQ(room->Id(), "r1");
        EXPECT_EQ(room->type, c.type);
        EXPECT_EQ(room->title, c.title);
        EXPECT_EQ(room->members.size(), c.members);
        // Being listed is what makes a member: "ann" is stored as false and still has to read as
        // true.
        for (const auto& [uid, member] : room->members)
            EXPECT_TRUE(member) << uid;
        EXPECT_EQ(room->last_update, c.lastUpdate);
    }
    // A snapshot without a value gives no room rather than an empty one.
    EXPECT_EQ(DBChat::ParseGroup(RtSnapshot("gone", Json())), nullptr);
}

TEST_F(ChatLayoutTest, UsersAndMessagesKeepDefaultsForAbsentKeysAndReadNumbersStoredAsText)
{
    const DBChat::UserPtr user = DBChat::PareseUser(
        RtSnapshot("uid-1", Json{{"name", "Kid"}, {"type", 1}, {"groups", {{"pub", 42}, {"old", "7"}}}}));
    ASSERT_NE(user, nullptr);
    EXPECT_EQ(user->Id(), "uid-1");
    EXPECT_EQ(user->type, DBUser::UserType::Anonymous);
    // The entry "old" is kept with 0 instead of being dropped, so the user still counts as having
    // that group.
    EXPECT_EQ(user->groups, (std::map<std::string, std::int64_t>{{"old", 0}, {"pub", 42}}))
        << "a visit stored as text reads as 0";
    const DBChat::UserPtr bare = DBChat::PareseUser(RtSnapshot("uid-2", Json{{"name", "Ann"}}));
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->groups.empty());
    EXPECT_EQ(bare->type, DBUser::UserType::Default);
    EXPECT_FALSE(bare->verified);
    // The name alone is not enough; the empty key decides.
    EXPECT_EQ(DBChat::PareseUser(RtSnapshot("", Json{{"name", "Nobody"}})), nullptr) << "no key, no user";

    const DBChat::MessagePtr message = DBChat::ParseDBMessage(
        RtSnapshot("m1",
                   Json{{"type", 1}, {"text", "hi"}, {"from", "ann"}, {"edited", "3"}, {"created_at", 5}}),
        "pub");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->Id(), "m1");
    // The path is the second argument handed to the parser, not something read from the node.
    EXPECT_EQ(message->PathToMessage(), "pub");
    EXPECT_EQ(message->type, DBMessage::MessageType::Sticker);
    // Unlike a group visit, this field is converted from text: "3" gives 3.
    EXPECT_EQ(message->edited, 3);
    EXPECT_EQ(message->created_at, 5);
    EXPECT_EQ(message->updated_at, 0) << "absent: the default";
    EXPECT_EQ(message->from, "ann");
    EXPECT_EQ(DBChat::ParseDBMessage(RtSnapshot("m2", Json()), "pub"), nullptr) << "a deleted message";
}

TEST_F(ChatLayoutTest, RoomIdsAndMessagePathsKeepServersUsersAndLanguagesApart)
{
    const struct Case
    {
        Settings::ApiServerEnum server;
        // Only Staging adds a suffix to the task number; Production and Testing both expect the
        // bare "7".
        const char* id;
    } servers[] = {{Settings::ApiServerEnum::Production, "7"},
                   {Settings::ApiServerEnum::Staging, "7stage"},
                   {Settings::ApiServerEnum::Testing, "7"}};
    for (const Case& c : servers)
    {
        Settings::SetApiServer(static_cast<int>(c.server));
        EXPECT_EQ(DBChat::ChatRoomId(7), c.id);
    }
    // The loop ends on Testing, so the server is put back before the paths are checked.
    Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Production));

    DBChatRoom task("7");
    task.type = DBChatRoom::ChatRoomType::Task;
    DBChatRoom own("p1");
    own.type = DBChatRoom::ChatRoomType::Private;
    DBChatRoom shared("pub");
    shared.type = DBChatRoom::ChatRoomType::Public;
    // Task and private paths contain this user's id, so a user has to be set before they are asked
    // for.
    DBChat::currentUser() = std::make_shared<DBUser>("kid", "Kid", "", DBUser::UserType::Default);
    // A task path is split by user and language, a private one by user only, and a public one by
    // neither.
    EXPECT_EQ(DBChat::PathToMessages(task), "messages/7/kid/en-us");
    EXPECT_EQ(DBChat::PathToMessages(own), "messages/p1/kid");
    EXPECT_EQ(DBChat::PathToMessages(shared), "messages/pub");
    // The same room object gives a new path at once, so the culture is read on each call and not
    // stored in the room.
    Localization::currentCultureInfo = "de-DE";
    EXPECT_EQ(DBChat::PathToMessages(task), "messages/7/kid/de-de");
    DBChat::currentUser() = std::make_shared<DBUser>("ann", "Ann", "", DBUser::UserType::Default);
    EXPECT_EQ(DBChat::PathToMessages(task), "messages/7/ann/de-de");
    EXPECT_EQ(DBChat::PathToMessages(shared), "messages/pub") << "one list for everyone";
}

} // namespace
} // namespace pelluvia
