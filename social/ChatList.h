#pragma once

#include "social/ChatListItem.h"
#include "social/ChatView.h"
#include "social/DBChatRoom.h"

#include "engine/core/Handle.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class ButtonS_UI;

// The room list of one run: the last rooms read for the signed-in user (ChatList::userRooms).
struct ChatListShared
{
    std::optional<std::vector<std::shared_ptr<DBChatRoom>>> userRooms;
};

// The screen listing the signed-in user's chat rooms, newest activity first, each with its
// picture or initials and a yellow dot when the room has news since the last visit. Its text
// field searches public rooms by title; a settings button in the top-right corner opens the
// name dialog or the sign-in. The opener decides what a tapped row and the back button do.
// Rooms are read only through DBChat; the last list read is shown at once on the next opening
// and refreshed silently.
//
// Scene units (padding = PelluviaController::padding). Created by ChatView::Init; the frame's
// object is destroyed to close it. Main thread only.
class ChatList final : public ChatView
{
public:
    // Builds the frame's view once, then fills the list.
    void ShowList(std::string_view title, std::shared_ptr<engine::Texture> icon);
    // The user's rooms: the cached list at once, then the fresh one.
    void FillList();
    // Lists the rooms that need no picture now and the others when their picture arrives;
    // returns the number of rows listed at this moment.
    int FillByRooms(const std::vector<std::shared_ptr<DBChatRoom>>& rooms);
    // lastUpdate: the room's last update in server ticks (only the order counts).
    ChatListItem* AddItem(const std::string& id, std::u16string name,
                          std::shared_ptr<engine::Texture> iconTexture, std::int64_t lastUpdate,
                          bool showNewMessageMark, std::function<void(const std::string&)> onClick);
    void OnChatSetting(const std::string& buttonId);
    // The magnifier: searches public rooms by the field's text.
    void OnConfirmClick(const std::string& text);
    void SubscribeOnItemClick(std::function<void(const std::string&)> callback)
    {
        onItemClick = std::move(callback);
    }
    void SubscribeOnSearchBackClick(std::function<void()> callback) { onSearchBack = std::move(callback); }
    void Update() override;

    const std::vector<std::unique_ptr<ChatListItem>>& Items() const { return itemsList; }
    IPelText* InfoText() const;
    ButtonS_UI* SettingsButton() const { return chatSettingsBtn.Get(); }
    // True when the room has news for the user since the last visit.
    static bool HasNews(const DBChatRoom& room);

    static std::optional<std::vector<std::shared_ptr<DBChatRoom>>>& userRooms() { return shared.userRooms; }
    static void ResetForTests() { shared = ChatListShared(); }

    std::function<void(const std::string&)> onItemClick;
    std::function<void()> onSearchBack;

private:
    void ClearItems();
    void EnsureInfoText();
    void LayoutItems();

    static inline ChatListShared shared;
    std::vector<std::unique_ptr<ChatListItem>> itemsList;
    engine::Handle<ButtonS_UI> chatSettingsBtn;
    engine::Handle<engine::Object> infoText;
    // Bumped whenever the rows are cleared, so a picture arriving for an older fill is dropped.
    int fillGeneration = 0;
};

} // namespace pelluvia
