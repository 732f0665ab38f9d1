/*
 * Renders the chat room, the room list and the login dialog through PixelShot, checks where things
 * sit and whether chosen pixels are drawn, and saves pictures. The fixture resets the chat's
 * static state around each test and sets a local user "me"; Room and Message build records in
 * memory for the room view. Each test opens the shot, or skips when it can't, before UseWindow,
 * creates its view under PelluviaController::objectsTrf, and steps frames before it reads pixels.
 */
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/SampleAppTexts.h"
#include "tests/support/app/TestScreen.h"

#include "app/PelluviaController.h"
#include "social/ChatList.h"
#include "social/ChatRoom.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"
#include "social/LoginDialog.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace pelluvia
{
namespace
{

// 2026-03-04 12:00 UTC.
constexpr std::int64_t shotNoon = 1772625600000;

// The chat's screens as the app draws them on its 1280 x 720 window, saved to
// test-output/social-*.png.
class ChatScreensPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        DBChat::ResetForTests();
        ChatView::ResetForTests();
        ChatList::ResetForTests();
        ::test::LoadSampleAppTexts();
        // Room adds to this user's groups, so the user has to exist first. Its id "me" is also the
        // sender of the tests' own messages.
        DBChat::currentUser() = std::make_shared<DBUser>("me", "Me", "", DBUser::UserType::Default);
    }
    void TearDown() override
    {
        DBChat::ResetForTests();
        ChatView::ResetForTests();
        ChatList::ResetForTests();
        ::test::ResetAppState();
    }

    // Opens a public room view with "ann" as the other member, or returns null when Init gives no
    // view. The record becomes the current room and joins the user's groups before Init runs, so
    // both are in place when the view starts.
    ChatRoom* Room(const std::string& title)
    {
        auto room = std::make_shared<DBChatRoom>("room1");
        room->title = title;
        room->type = DBChatRoom::ChatRoomType::Public;
        DBChat::currentRoom() = room;
        // emplace leaves an existing entry alone, so later calls with the same user and room keep
        // the first value.
        DBChat::currentUser()->groups.emplace(room->Id(), 0);
        ChatRoom* chat =
            ChatView::Init<ChatRoom>(room->Id(), {0.0f, 0.0f}, PelluviaController::objectsTrf.Get(),
                                     {0.0f, 0.0f, 0.0f}, {0.98f, 0.96f, 0.92f, 1.0f});
        if (!chat) return nullptr;
        chat->chatRoomType = ChatRoom::ChatRoomType::Public;
        chat->AddMember("ann", u"Ann Lee");
        chat->ShowChat("", title, nullptr);
        chat->EnableBackButton(true);
        chat->EnableStickerPanel(true);
        return chat;
    }

    // Builds a record for "room1", the id Room uses. The time `at` is in Unix milliseconds and is
    // converted to ticks; both timestamps get the same value.
    static std::shared_ptr<DBMessage> Message(const std::string& id, const std::string& from, std::int64_t at,
                                              std::u16string_view text,
                                              DBMessage::MessageType type = DBMessage::MessageType::Text)
    {
        auto m = std::make_shared<DBMessage>("room1", id);
        m->from = from;
        m->text = engine::Utf::ToUtf8(text);
        m->type = type;
        m->created_at = FirebaseAuthUtils::TicksFromUnixMilliseconds(at);
        m->updated_at = m->created_at;
        return m;
    }

    // Whether any pixel of the row's bubble differs from the background beside it.
    bool Drawn(const ChatMessage& row)
    {
        // One pixel is sampled at the bubble's position and one at x 0 on the same height. The
        // second counts as background only as long as bubbles stay clear of the middle of the
        // screen.
        const engine::Vec3 at = row.Bubble()->GetObject().Position();
        return shot.At({at.x, at.y}) != shot.At({0.0f, at.y});
    }

    ::test::PixelShot shot;
};

TEST_F(ChatScreensPixelTest, RoomsShowBubblesAndEmojiInEveryScript)
{
    struct Case
    {
        const char* name;
        std::string title;
        std::u16string theirs;
        std::u16string mine;
        bool rightToLeft;
    };
    const Case cases[] = {
        {"latin", "Noah's ark", u"Who built the ark?", u"Noah did, with his sons.", false},
        {"cyrillic", "Ноев ковчег", u"Кто построил ковчег?", u"Ной со своими сыновьями.", false},
        {"arabic", "سفينة نوح", u"من بنى السفينة؟", u"نوح وأبناؤه.", true},
    };
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::test::TestScreen::UseWindow(shot);
        ChatRoom* chat = Room(c.title);
        ASSERT_NE(chat, nullptr);
        // The three messages are one minute apart, 60000 ms, so their order by time matches the
        // order they arrive in.
        chat->OnNewDBMessageHandler(Message("1", "ann", shotNoon, c.theirs));
        chat->OnNewDBMessageHandler(Message("2", "me", shotNoon + 60000, c.mine));
        chat->OnNewDBMessageHandler(
            Message("3", "ann", shotNoon + 120000, u"1F60A", DBMessage::MessageType::Sticker));
        shot.Steps(30);
        ASSERT_EQ(chat->MessagesCount(), 4);
        const ChatMessage* theirs = chat->GetMessage(std::string_view("1"));
        const ChatMessage* mine = chat->GetMessage(std::string_view("2"));
        const ChatMessage* sticker = chat->GetMessage(std::string_view("3"));
        ASSERT_TRUE(theirs && mine && sticker);
        // Others' messages sit on the side a line of the script starts from, own ones opposite.
        EXPECT_EQ(theirs->Bubble()->GetObject().Position().x > 0.0f, c.rightToLeft) << "others' messages";
        // With left-to-right text the flag is false, so the pair asks for x <= 0 for others and x
        // >= 0 for own messages; for Arabic it asks for x > 0 and x < 0.
        EXPECT_EQ(mine->Bubble()->GetObject().Position().x < 0.0f, c.rightToLeft) << "own messages";
        EXPECT_TRUE(Drawn(*theirs));
        EXPECT_TRUE(Drawn(*mine));
        EXPECT_TRUE(Drawn(*sticker));
        shot.Save(std::string("social-room-") + c.name);
        // The next case builds a room with the same id, so this one is destroyed and two frames
        // pass first.
        shot.World().Destroy(chat->GetObject());
        shot.Steps(2);
    }
}

TEST_F(ChatScreensPixelTest, TheListShowsRoomsNewestFirstWithTheNewsDot)
{
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    ChatList* list = ChatView::Init<ChatList>("", {0.0f, 0.0f}, PelluviaController::objectsTrf.Get(),
                                              {0.0f, 0.0f, 0.0f}, {0.98f, 0.96f, 0.92f, 1.0f});
    ASSERT_NE(list, nullptr);
    list->ShowList("Chats", nullptr);
    list->EnableBackButton(true);
    // Visit times against the last updates set below: "a" has 10 > 5 and gets the mark, "b" has 20
    // < 50 and doesn't, and "c" with 30 has no entry, so it counts as never opened.
    DBChat::currentUser()->groups = {{"a", 5}, {"b", 50}};
    std::vector<std::shared_ptr<DBChatRoom>> rooms;
    const char* titles[] = {"Noah's ark", "Ноев ковчег", "سفينة نوح"};
    for (int i = 0; i < 3; ++i)
    {
        auto room = std::make_shared<DBChatRoom>(std::string(1, static_cast<char>('a' + i)));
        room->title = titles[i];
        room->last_update = 10 * (i + 1);
        rooms.push_back(room);
    }
    EXPECT_EQ(list->FillByRooms(rooms), 3);
    shot.Steps(30);
    ASSERT_EQ(list->Items().size(), 3u);
    EXPECT_EQ(list->Items()[0]->Id(), "c") << "the newest activity first";
    EXPECT_EQ(list->Items()[2]->Id(), "a");
    EXPECT_NE(list->Items()[2]->Icon()->GetObject().FindChild("mark"), nullptr) << "news since the visit";
    EXPECT_EQ(list->Items()[1]->Icon()->GetObject().FindChild("mark"), nullptr) << "visited after the update";
    EXPECT_EQ(list->Items()[0]->Icon()->GetObject().FindChild("mark"), nullptr) << "never opened";
    EXPECT_EQ(list->InfoText(), nullptr);
    shot.Save("social-chat-list");
}

TEST_F(ChatScreensPixelTest, TheLoginDialogShowsItsFields)
{
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    LoginDialog* dialog = LoginDialog::Instance();
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(
        dialog->CreateObj(PelluviaController::objectsTrf.Get(), 0.0f, 0.0f, -50.0f, LoginDialog::Mode::LogIn),
        nullptr);
    shot.Steps(120);
    ASSERT_NE(dialog->LoginInput(), nullptr);
    ASSERT_NE(dialog->PassInput(), nullptr);
    const engine::Vec3 field = dialog->LoginInput()->GetObject().Position();
    // The corner point lies 20 units inside both edges of the 1280 x 720 screen, measured from its
    // middle (640 - 620, 360 - 340), and serves as the background to compare with.
    EXPECT_NE(shot.At({field.x, field.y}), shot.At({-620.0f, 340.0f})) << "the field is drawn";
    shot.Save("social-login");
    LoginDialog::DestroyInstance();
}

} // namespace
} // namespace pelluvia
