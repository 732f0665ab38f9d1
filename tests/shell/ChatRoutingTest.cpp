/*
 * Runs the chat screens against an in-process store, from the list through a room and back, and
 * checks both what is shown and what is stored. The main component opens the list, a click on an
 * entry replaces it with a room, and the room's actions travel through DBChat to the fake server,
 * whose answers arrive over later frames. For that reason the tests wait with RunUntil instead of
 * checking right after an action. List, room and chat connection share static state, which the
 * fixture resets around each test. The last two tests reset the connection once more to follow the
 * chat's start from the beginning.
 */
#include "tests/shell/ShellFixture.h"
#include "tests/social/FakeChatStore.h"
#include "tests/support/app/SampleAppTexts.h"

#include "settings/Localization.h"
#include "platform/CloudServicesSystem.h"
#include "shell/ChatRouting.h"
#include "shell/Main.h"
#include "social/ChatList.h"
#include "social/ChatRoom.h"
#include "social/ChatView.h"
#include "social/DBChat.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/io/JsonUtil.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

using engine::Json;

// The chat glue on the root component with the chat on an in-process store: the child "Kid"
// is a member of the public room "pub" (one message from "ann" in it).
class ChatRoutingTest : public test::ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        ChatRouting::ResetForTests();
        ChatList::ResetForTests();
        ChatView::ResetForTests();
        ::test::LoadSampleAppTexts();
        PelluviaController::oObjects = &driver.world.CreateObject("Objects");
        // List and room are created under this object, and the lookups List() and Room() search
        // only its direct children.
        PelluviaController::objectsTrf = PelluviaController::oObjects;
        store.Install();
        driver.world.GetOrAddSystem<CloudServicesSystem>();
        // Seeding writes data that belongs to another user, so the access rules are off meanwhile.
        // They are on again before the sign-in, and the tests themselves run under them.
        store.server.SetRulesEnabled(false);
        store.server.Seed("users/ann", Json{{"name", "Ann"}, {"type", 0}});
        store.server.Seed("groups/pub", Json{{"type", 2},
                                             {"title", "Noah's friends"},
                                             {"owner", "ann"},
                                             {"last_update", 5},
                                             {"members", {{"ann", true}, {store.uid, true}}}});
        // The 1 is the time of the child's last visit to the room. It is low enough for any real
        // visit to exceed it, which the back-button test relies on.
        store.server.Seed("users/" + store.uid + "/groups", Json{{"pub", 1}});
        store.server.Seed(
            "messages/pub/m1",
            Json{{"type", 0}, {"text", "Hello"}, {"from", "ann"}, {"created_at", 4}, {"updated_at", 4}});
        store.server.SetRulesEnabled(true);
        DBChat::GetFirebaseUser(nullptr);
        // Signing in takes several frames. A failed ASSERT in SetUp makes the test body be
        // skipped, so the tests can count on a current user.
        ASSERT_TRUE(RunUntil([] { return DBChat::currentUser() != nullptr; }));
    }
    // The chat's own statics are reset before the base fixture is taken down, in the reverse order
    // of SetUp.
    void TearDown() override
    {
        ChatRouting::ResetForTests();
        ChatList::ResetForTests();
        ChatView::ResetForTests();
        ShellTest::TearDown();
    }

    // Searches anew on each call and returns null when no list is open. Tests call it inside their
    // wait conditions instead of keeping the pointer, because the list goes away when a room
    // opens. Room() works the same way.
    ChatList* List() const
    {
        engine::Object* objects = PelluviaController::objectsTrf.Get();
        for (const auto& child : objects->Children())
            if (ChatList* list = child->GetComponent<ChatList>()) return list;
        return nullptr;
    }
    ChatRoom* Room() const
    {
        engine::Object* objects = PelluviaController::objectsTrf.Get();
        for (const auto& child : objects->Children())
            if (ChatRoom* room = child->GetComponent<ChatRoom>()) return room;
        return nullptr;
    }

    ::test::FakeChatStore store;
};

TEST_F(ChatRoutingTest, AListEntryOpensTheRoomWiredToTheStoreAndBackReturnsToTheList)
{
    main->LoadChatList();
    ASSERT_TRUE(RunUntil([&] { return List() && List()->Items().size() == 1; }));
    EXPECT_EQ(List()->Items()[0]->Id(), "pub");
    List()->onItemClick("pub");
    driver.Step();
    ASSERT_NE(Room(), nullptr);
    EXPECT_EQ(List(), nullptr) << "the room replaces the list";
    // The store holds one message, but the room counts its day separator as well, which makes 2.
    // After sending there are 4: separator, "Hello", separator, "Hi Ann", so the new message has
    // index 3.
    ASSERT_TRUE(RunUntil([&] { return Room() && Room()->MessagesCount() == 2; }));
    EXPECT_EQ(DBChat::currentRoom()->Id(), "pub");
    EXPECT_EQ(Room()->chatRoomType, ChatRoom::ChatRoomType::Public);
    EXPECT_TRUE(Room()->IsMember());

    Room()->InputText()->SetText(u"Hi Ann");
    Room()->OnConfirmTap("");
    // The live listener shows it (under a separator of its own day: Ann wrote long ago).
    ASSERT_TRUE(RunUntil([&] { return Room()->MessagesCount() == 4; }));
    EXPECT_EQ(Room()->GetMessage(3)->Caption(), u"Hi Ann");
    EXPECT_TRUE(Room()->GetMessage(3)->Output());
    const auto stored = store.Messages("messages/pub");
    // Separators exist only in the view, so the store has two messages where the room shows four.
    ASSERT_EQ(stored.size(), 2u);
    EXPECT_EQ(stored[1], std::make_pair(store.uid, std::string("Hi Ann")));

    Room()->onBackButton(0);
    driver.Step();
    EXPECT_EQ(DBChat::currentRoom(), nullptr);
    ASSERT_TRUE(RunUntil([&] { return List() != nullptr; }));
    EXPECT_EQ(Room(), nullptr);
    EXPECT_GT(store.server.Tree().Get("users/" + store.uid + "/groups/pub").get<std::int64_t>(), 1)
        << "the last visit is stored";
}

// The extended header's button leaves the public room (the input row goes, the button turns
// blue and offers to join, the membership leaves the store) and joins it again (the header
// folds, the input row is back).
TEST_F(ChatRoutingTest, ThePublicRoomsHeaderButtonLeavesAndJoinsTheRoom)
{
    main->LoadChatList();
    ASSERT_TRUE(RunUntil([&] { return List() && List()->Items().size() == 1; }));
    List()->onItemClick("pub");
    ASSERT_TRUE(RunUntil([&] { return Room() && Room()->MessagesCount() == 2; }));
    // The reference and the button pointer below are kept for the whole test because leaving does
    // not close the room: the same button changes its caption and colour.
    ChatRoom& room = *Room();
    ASSERT_TRUE(room.IsMember());
    room.ShowChatSettings(true);
    EXPECT_TRUE(room.ExtendedHeader());
    EXPECT_GT(ChatView::currentHeaderHeight(), ChatView::defaultHeaderHeight);
    ASSERT_FALSE(room.RoomButtons().empty());
    ButtonS_UI* button = room.RoomButtons().back().Get();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(engine::Utf::ToUtf8(button->ButtonCaptionText()), Localization::Translate("leaveGroup"));
    EXPECT_EQ(button->ButtonColor(), ButtonColors::Red);
    // Membership is recorded twice, in the room's member list and in the child's own list of
    // groups. Leaving has to remove both entries and joining has to write both again.
    const std::string membership = "groups/pub/members/" + store.uid;
    const std::string ownGroups = "users/" + store.uid + "/groups/pub";

    room.OnJoinLeaveTap();
    ASSERT_TRUE(RunUntil([&] { return !room.IsMember(); }));
    EXPECT_EQ(engine::Utf::ToUtf8(button->ButtonCaptionText()), Localization::Translate("joinGroup"));
    EXPECT_EQ(button->ButtonColor(), ButtonColors::Blue);
    EXPECT_FALSE(room.InputText()->GetObject().ActiveSelf()) << "a visitor does not write";
    EXPECT_TRUE(store.server.Tree().Get(ownGroups).is_null());
    EXPECT_TRUE(store.server.Tree().Get(membership).is_null()) << "the room no longer lists the child";

    room.OnJoinLeaveTap();
    // Folding is checked at once because it does not wait for the store, whereas the membership
    // arrives only after the store has answered.
    EXPECT_FALSE(room.ExtendedHeader()) << "joining folds the header";
    ASSERT_TRUE(RunUntil([&] { return room.IsMember(); }));
    EXPECT_TRUE(room.InputText()->GetObject().ActiveSelf());
    EXPECT_FALSE(store.server.Tree().Get(ownGroups).is_null());
    EXPECT_EQ(store.server.Tree().Get(membership), Json(true));
}

TEST_F(ChatRoutingTest, ARoomThatCannotBeReadShowsAnErrorInsteadOfLoading)
{
    main->LoadChatList();
    ASSERT_TRUE(RunUntil([&] { return List() && List()->Items().size() == 1; }));
    // The failure is set only after the list has loaded, so it hits the read that opens the room
    // and not the list.
    store.server.FailPath("groups/pub", RtErrorCode::Unavailable);
    List()->onItemClick("pub");
    ASSERT_TRUE(RunUntil([&] { return Room() != nullptr; }));
    driver.Steps(30);
    // The room component stays open to show the error, but it never becomes DBChat's current room.
    EXPECT_EQ(DBChat::currentRoom(), nullptr);
    EXPECT_EQ(Room()->MessagesCount(), 0);
    const PelSprite* waiting = DBChat::WaitingSprite();
    // The indicator may be missing altogether or be fully transparent; both count as hidden.
    EXPECT_TRUE(!waiting || waiting->Color().a == 0.0f) << "no waiting indicator turning for ever";
}

TEST_F(ChatRoutingTest, TheChatStartsOnceTheHostIsReachableAndTheTextsAreIn)
{
    // SetUp has already signed in, so the connection is dropped first. Otherwise BaseRoot would be
    // valid from the start and prove nothing about TryInitChat.
    DBChat::ResetForTests();
    main->isHostReachable = false;
    engine::RoutineHandle chatStart = main->StartRoutine(main->TryInitChat());
    driver.Steps(30);
    EXPECT_TRUE(chatStart.IsRunning()) << "waiting for the host without limit";
    EXPECT_FALSE(DBChat::BaseRoot().IsValid());
    main->isHostReachable = true;
    ASSERT_TRUE(RunUntil([&] { return !chatStart.IsRunning(); }));
    EXPECT_TRUE(DBChat::BaseRoot().IsValid());
    // The routine ends once the root is set up, while the user may arrive some frames later, hence
    // a second wait.
    ASSERT_TRUE(RunUntil([] { return DBChat::currentUser() != nullptr; })) << "the remembered sign-in";
    EXPECT_EQ(DBChat::currentUser()->name, "Kid");
}

TEST_F(ChatRoutingTest, WithTheChatOffTheStartTouchesNoStore)
{
    DBChat::ResetForTests();
    Settings::SetFlag(Settings::EnableChat, false);
    // The host is reachable, so the switched-off flag alone accounts for the missing root. The
    // routine must still finish and not keep waiting.
    main->isHostReachable = true;
    engine::RoutineHandle chatStart = main->StartRoutine(main->TryInitChat());
    ASSERT_TRUE(RunUntil([&] { return !chatStart.IsRunning(); }));
    EXPECT_FALSE(DBChat::BaseRoot().IsValid());
}

} // namespace
} // namespace pelluvia
