/*
 * Checks two small rules of the chat list with tables of cases: the initials made from a name, and
 * whether a room shows the news dot.
 */
#include "tests/support/app/ResetAppState.h"

#include "social/ChatList.h"
#include "social/ChatListItem.h"
#include "social/DBChat.h"

#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <memory>

namespace pelluvia
{
namespace
{

TEST(ChatListItemTest, InitialsComeFromTwoWordsOrTheFirstTwoCharacters)
{
    const struct Case
    {
        const char16_t* name;
        const char16_t* initials;
    } cases[] = {
        {u"N", u"N"}, {u"noah and the ark", u"NA"}, {u"  ark", u"  "}, {u"ark", u"AR"}, {u"Noah  Ark", u"NA"},
    };
    // Leading blanks are not trimmed: "  ark" gives two spaces, while "ark" gives its first two
    // letters in capitals.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(engine::Utf::ToUtf8(c.name));
        EXPECT_EQ(ChatListItem::Initials(c.name), c.initials);
    }
}

// The yellow dot: news since the child's last visit of a room it has joined.
TEST(ChatListNewsTest, OnlyARoomJoinedAndUpdatedSinceTheLastVisitHasNews)
{
    ::test::ResetAppState();
    DBChat::currentUser() = std::make_shared<DBUser>("kid", "Kid", "", DBUser::UserType::Default);
    // Maps each joined room to the last visit. News needs a strictly later update: 11 against 10
    // has it, 15 against 15 does not, and "never" has no entry, so even 99 gives none.
    DBChat::currentUser()->groups = {{"seen", 20}, {"news", 10}, {"same", 15}};
    const struct Case
    {
        const char* id;
        std::int64_t lastUpdate;
        bool news;
    } cases[] = {
        {"news", 11, true}, {"seen", 19, false}, {"same", 15, false}, {"never", 99, false}, {"", 99, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.id);
        DBChatRoom room(c.id);
        room.last_update = c.lastUpdate;
        EXPECT_EQ(ChatList::HasNews(room), c.news);
    }
    // The room below repeats the case that had news, so only the missing user can change the
    // answer.
    DBChat::currentUser() = nullptr;
    DBChatRoom room("news");
    room.last_update = 11;
    EXPECT_FALSE(ChatList::HasNews(room)) << "no chat user, no dot";
    ::test::ResetAppState();
}

} // namespace
} // namespace pelluvia
