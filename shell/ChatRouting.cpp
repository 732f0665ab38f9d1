/*
 * Switches between the room list and a single room and connects the room's screen to DBChat. A tap
 * in the list leads to OpenRoom, which loads the room, its members and an optional icon one after
 * another and ends in ShowChat, where the buttons, live events and paging are wired. Callbacks
 * hold engine::Handle objects for the screens, because a screen can be destroyed before an answer
 * comes. DBChat::currentRoom is set before ShowChat runs, since sending and paging read it, and
 * the back button clears it.
 */
#include "shell/ChatRouting.h"

#include "app/ColorUtils.h"
#include "home/HomeScene.h"
#include "settings/Localization.h"
#include "shell/Main.h"
#include "social/ChatList.h"
#include "social/ChatRoom.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"
#include "storage/Storage.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/text/Utf.h"

namespace pelluvia
{

namespace
{

void DestroyScreen(ChatView& screen)
{
    screen.GetWorld().Destroy(screen.GetObject());
}

} // namespace

engine::Routine ChatRouting::TryInitChat(Main& main)
{
    int textWaits = 0;
    while (true)
    {
        // This wait has no limit and does not use up text waits. Since each frame starts again
        // here, a host lost while waiting for the texts brings the routine back to this check.
        if (!main.isHostReachable)
        {
            co_await engine::NextFrame();
            continue;
        }
        if (!Localization::IsInitialized() && textWaits < maxTextWaits)
        {
            ++textWaits;
            co_await engine::NextFrame();
            continue;
        }
        break;
    }
    // Read after the waits, so the value that counts is the one in force once the host is
    // reachable.
    if (!PelluviaController::enableChat()) co_return;
    DBChat::InitDBChat();
    FirebaseAuthUtils::Init();
    // Only a signed-in user is looked up; without one the start-up ends here and no chat user is
    // requested.
    if (FirebaseAuthUtils::auth() && FirebaseAuthUtils::user()) DBChat::GetFirebaseUser(nullptr);
}

void ChatRouting::LoadChatList(Main& main)
{
    HomeScene::HideScene(true);
    main.CleanScene();
    // Filled in before the list is built, because OpenRoom later takes the room's size and
    // background from here instead of working them out again.
    state.size = {PelluviaController::ScreenWidth, PelluviaController::ScreenHeight};
    state.background = ColorUtils::Theme(PelluviaColors::ShadeWhite);
    ChatList* list = ChatView::Init<ChatList>("", state.size, PelluviaController::objectsTrf.Get(),
                                              {0.0f, 0.0f, 0.0f}, state.background);
    if (!list) return;
    Main* root = &main;
    engine::Handle<ChatList> handle(*list);
    const auto goHome = [root, handle](int)
    {
        // The list is destroyed before the home screen loads. The handle makes this a no-op if the
        // list has already gone.
        if (ChatList* shown = handle.Get()) DestroyScreen(*shown);
        root->LoadHome(false);
    };
    list->SubscribeOnItemClick(
        [root, handle](const std::string& roomId)
        {
            if (ChatList* shown = handle.Get()) DestroyScreen(*shown);
            OpenRoom(*root, roomId);
        });
    list->ShowList(Localization::Translate("ChatList"), nullptr);
    list->EnableBackButton(true);
    list->SubscribeOnBackButton(
        [handle, goHome](int id)
        {
            // The list can be left while a request is still pending, so the waiting sprite is
            // taken down before going home.
            DBChat::HideWaitingSprite(true);
            goHome(id);
        });
    list->SubscribeOnSearchBackClick(
        [handle, goHome]
        {
            ChatList* shown = handle.Get();
            if (!shown) return;
            // Leaving the search brings back the unfiltered rows, and the back button is then
            // subscribed again so that it leads home.
            shown->FillList();
            shown->SubscribeOnBackButton(goHome);
        });
}

void ChatRouting::OpenRoom(Main& main, const std::string& roomId)
{
    ChatRoom* chat = ChatView::Init<ChatRoom>(roomId, state.size, PelluviaController::objectsTrf.Get(),
                                              {0.0f, 0.0f, 0.0f}, state.background);
    if (!chat) return;
    // A placeholder title with a working back button, so the user can leave while the room is
    // still loading. This first handler only returns to the list, as no message events are
    // subscribed yet.
    chat->ShowChat("", Localization::Translate("Loading"), nullptr);
    chat->EnableBackButton(true);
    Main* root = &main;
    engine::Handle<ChatRoom> handle(*chat);
    chat->SubscribeOnBackButton(
        [root, handle](int)
        {
            if (ChatRoom* shown = handle.Get()) BackToList(*root, *shown);
        });
    DBChat::ShowWaitingSprite();
    DBChat::GetChatRoom(
        DBChatRoom(roomId),
        [root, handle](std::shared_ptr<DBChatRoom> room)
        {
            // An empty handle means the user has already gone back; the answer is dropped and
            // currentRoom stays untouched.
            ChatRoom* shown = handle.Get();
            if (!shown) return;
            if (!room)
            {
                // The room was deleted meanwhile or could not be read.
                DBChat::HideWaitingSprite(true);
                shown->ShowError(Localization::Translate("CheckNetworkHint"));
                return;
            }
            // Has to come before ShowChat, whose confirm and paging handlers take the room from
            // here and not from a capture.
            DBChat::currentRoom() = room;
            shown->chatRoomType = room->type == DBChatRoom::ChatRoomType::Public
                                      ? ChatRoom::ChatRoomType::Public
                                      : ChatRoom::ChatRoomType::Private;
            DBChat::GetUsersForRoom(
                *room,
                [root, handle, room](std::vector<std::shared_ptr<DBUser>> users, bool failed)
                {
                    ChatRoom* screen = handle.Get();
                    if (!screen) return;
                    DBChat::HideWaitingSprite(true);
                    if (failed)
                    {
                        // A room whose members cannot be read would load for ever.
                        screen->ShowError(Localization::Translate("CheckNetworkHint"));
                        return;
                    }
                    // Members are added before ShowChat subscribes to messages, so the screen
                    // knows them when the first message arrives.
                    for (const std::shared_ptr<DBUser>& user : users)
                        if (user) screen->AddMember(user->Id(), engine::Utf::ToUtf16(user->name));
                    // Without an icon the room opens at once; with one, opening waits for the
                    // texture request to answer.
                    if (room->icon_path.empty())
                    {
                        ShowChat(*root, *screen, room, nullptr);
                        return;
                    }
                    Storage::GetTexture(room->icon_path,
                                        [root, handle, room](std::shared_ptr<engine::Texture> texture)
                                        {
                                            if (ChatRoom* opened = handle.Get())
                                                ShowChat(*root, *opened, room, std::move(texture));
                                        });
                });
            DBChat::OnNewMember(*room,
                                [handle](std::shared_ptr<DBUser> user)
                                {
                                    if (ChatRoom* screen = handle.Get(); screen && user)
                                        screen->AddMember(user->Id(), engine::Utf::ToUtf16(user->name));
                                });
        });
}

void ChatRouting::BackToList(Main& main, ChatRoom& chat)
{
    chat.SetHeaderHeight(ChatView::defaultHeaderHeight);
    DestroyScreen(chat);
    // Builds a new list through Main, since the earlier one was destroyed when the room was
    // opened.
    main.LoadChatList();
}

void ChatRouting::ShowChat(Main& main, ChatRoom& chat, std::shared_ptr<DBChatRoom> room,
                           std::shared_ptr<engine::Texture> texture)
{
    if (!room) return;
    // Replaces the loading title set by OpenRoom with the room's own title and icon.
    chat.ShowChat("", room->title, std::move(texture));
    chat.EnableBackButton(true);
    chat.EnableStickerPanel(true);
    DBEventSubscribes(chat, *room);
    Main* root = &main;
    engine::Handle<ChatRoom> handle(chat);
    chat.SubscribeOnBackButton(
        [root, handle, room](int)
        {
            ChatRoom* shown = handle.Get();
            if (!shown) return;
            // The captured pointer keeps the room alive for these calls. Events are unsubscribed
            // and the visit time stored before currentRoom is cleared and the screen destroyed.
            DBChat::UnsubscribeRoomEvents(room.get());
            DBChat::UpdateRoomLastVisitTime(room.get());
            DBChat::currentRoom() = nullptr;
            BackToList(*root, *shown);
        });
    chat.SubscribeOnConfirmButton(
        [handle](const std::string& messageId, const std::u16string& text, ChatRoom::ConfirmMode mode)
        {
            ChatRoom* shown = handle.Get();
            if (!shown) return;
            // An edit changes the message behind the row and sends it to the store; the visible
            // row is updated when the change event reaches DBEventSubscribes. New messages take
            // the same way round through OnNewMessage.
            if (mode == ChatRoom::ConfirmMode::Edit)
            {
                ChatMessage* row = shown->GetMessage(messageId);
                if (!row || !row->dbm()) return;
                row->dbm()->text = engine::Utf::ToUtf8(text);
                DBChat::UpdateMessage(*row->dbm(), nullptr);
                return;
            }
            DBChat::InsertMessage(DBChat::currentRoom().get(), engine::Utf::ToUtf8(text), 0, "",
                                  DBMessage::MessageType::Text, "", nullptr);
        });
    chat.SubscribeOnRemoveMessage(
        [](std::shared_ptr<DBMessage> message)
        {
            if (message) DBChat::DeleteMessage(*message, nullptr);
        });
    // Shared by all paging callbacks of this opening of the room; once true, scrolling to the top
    // sends no more requests.
    auto fetchedAllMessages = std::make_shared<bool>(false);
    chat.SubscribeOnScrollToEdges(
        [handle, fetchedAllMessages](bool isTop)
        {
            // Only the top edge loads more, because older messages are inserted there.
            if (!isTop || *fetchedAllMessages || !handle.Get()) return;
            DBChat::GetMessages(
                DBChat::currentRoom().get(), DBChat::defaultMessagesLimit, DBChat::onNewMessageEndAt(),
                [handle, fetchedAllMessages](std::optional<std::vector<std::shared_ptr<DBMessage>>> page)
                {
                    ChatRoom* shown = handle.Get();
                    // Leaving the room clears currentRoom, so a page that arrives afterwards is
                    // ignored, as is a failed read. A failure leaves the flag unchanged, and the
                    // next scroll to the top tries again.
                    if (!DBChat::currentRoom() || !shown || !page) return;
                    *fetchedAllMessages =
                        page->size() < static_cast<std::size_t>(DBChat::defaultMessagesLimit);
                    // The steps below need at least one message: front() requires it, and size() -
                    // 1 would wrap around at zero.
                    if (page->empty()) return;
                    // The page runs from oldest to newest, so its first message becomes the bound
                    // for the next request. Of four messages the loop skips index 3 and inserts 2,
                    // 1 and 0, each above the one before, which keeps the order on screen. A page
                    // of one inserts nothing.
                    DBChat::onNewMessageEndAt() = page->front()->created_at;
                    // The newest of the page is the message at the old bound, already shown.
                    for (std::size_t i = page->size() - 1; i-- > 0;)
                        shown->InsertOnTop((*page)[i]);
                },
                false);
        });
}

// Subscriptions made here last until the back button's handler in ShowChat calls
// UnsubscribeRoomEvents for the same room.
void ChatRouting::DBEventSubscribes(ChatRoom& chat, const DBChatRoom& room)
{
    engine::Handle<ChatRoom> handle(chat);
    DBChat::ShowWaitingSprite();
    DBChat::OnNewMessage(room, DBChat::defaultMessagesLimit, DBChat::onNewMessageEndAt(),
                         [handle](std::shared_ptr<DBMessage> message)
                         {
                             // Comes before the handle check, so the waiting sprite goes away even
                             // if the screen no longer exists.
                             DBChat::HideWaitingSprite(true);
                             if (ChatRoom* shown = handle.Get(); shown && message)
                                 shown->OnNewDBMessageHandler(message);
                         });
    DBChat::OnRemoveMessage(room,
                            [handle](std::shared_ptr<DBMessage> message)
                            {
                                if (ChatRoom* shown = handle.Get(); shown && message)
                                    shown->RemoveMessage(message->Id(), true);
                            });
    DBChat::OnChangeMessage(room,
                            [handle](std::shared_ptr<DBMessage> message)
                            {
                                if (ChatRoom* shown = handle.Get(); shown && message)
                                    shown->EditMessage(message->Id(), engine::Utf::ToUtf16(message->text));
                            });
}

} // namespace pelluvia
