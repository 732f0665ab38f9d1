#pragma once

#include "social/ChatMessage.h"
#include "social/ChatView.h"
#include "social/DBMessage.h"

#include "engine/core/Handle.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class ButtonS_UI;
class IPelText;
class PelSprite;
struct ChooseItem;

// The screen of one open chat room: the room's messages as a vertical stack of ChatMessage rows
// with a date separator before each new day, live messages added at the bottom and older pages
// inserted on top, a small pop-up with edit and delete buttons on a tapped own row, stickers,
// the room's description and a join/leave button in an extendable header, and answer choices
// in place of the input row for the chat task. It reads and writes the store only for the
// current user and room, stickers and membership; sending and editing text, deleting records
// and paging are left to the opener through OnConfirm and OnRemoveMessage.
//
// Rows stack downward in the scroller's content, 0.5 padding apart; a separator takes its
// height + 2 padding. Main thread only.
class ChatRoom final : public ChatView
{
public:
    enum class ConfirmMode
    {
        Send = 0,
        Edit = 1,
    };
    enum class ChatRoomType
    {
        Public = 0,
        Private = 1,
    };

    static const std::array<engine::Color, 7>& membersColors();
    static constexpr engine::Color deletedUserColor{1.0f, 1.0f, 1.0f, 0.7f};
    static constexpr float deltaMinutesToShowIcon = 15.0f;
    static constexpr float animDuration = 0.3f;
    // How far, in paddings, the rows stand in from each side of the chat: bubbles a finger's
    // breadth from the window's edges instead of touching them.
    static constexpr float rowInset = 3.0f;
    // The answers offered to pick from: their letters, and their chips' least height.
    static constexpr float chooseFontSize = 32.0f;
    static constexpr float minChooseItemHeight = 76.0f;

    // Builds the view the first time, else only sets the title.
    void ShowChat(std::string_view id, std::string_view title, std::shared_ptr<engine::Texture> icon);
    int MessagesCount() const { return static_cast<int>(messagesList.size()); }
    // The row at the index (index 0 when the index is out of range); null for an empty list.
    ChatMessage* GetMessage(int index) const;
    // The last row with the id, or null.
    ChatMessage* GetMessage(std::string_view messageId) const;
    void HighlightMessage(std::string_view messageId, bool highlighted);
    // Appends a row at the bottom; returns its id ("" without the scroller).
    std::string AddMessage(ChatMessage::Content obj, ChatMessage::Direction dir,
                           std::shared_ptr<DBMessage> dbm, bool scrollTo);
    // Inserts an older message above the rows shown.
    void InsertOnTop(std::shared_ptr<DBMessage> m);
    std::string InsertOnTop(ChatMessage::Content obj, ChatMessage::Direction dir,
                            std::shared_ptr<DBMessage> dbm);
    // A live message from the store.
    void OnNewDBMessageHandler(std::shared_ptr<DBMessage> m);
    // Answer choices in place of the input row; the callback gets the chosen item's id.
    void AddChoose(const std::vector<ChooseItem>& items, bool shuffle, std::function<void(int)> callback);
    const std::vector<PelSprite*>& ChooseItems() const { return _chooseItems; }
    // Removes the row; false when no row has the id. With invokeCallback, OnRemoveMessage.
    bool RemoveMessage(std::string_view messageId, bool invokeCallback);
    void EditMessage(std::string_view messageId, std::u16string_view text);
    void ScrollToMessage(std::string_view messageId);
    void SubscribeOnRemoveMessage(std::function<void(std::shared_ptr<DBMessage>)> callback);
    void SubscribeOnConfirmButton(std::function<void(std::string, std::u16string, ConfirmMode)> callback);
    // A clear message in place of the rows (the room could not be read).
    void ShowError(std::string_view text);

    // The row tap; opens the edit and delete pop-up.
    void OnMessageClick(const std::string& messageId);
    void OnMessageUtilsButton(const std::string& messageId, ButtonTypes type);
    void HideMessageButtons(float duration);
    void ShowChatSettings(bool show);
    void OnJoinLeaveTap();
    const std::vector<engine::Handle<ButtonS_UI>>& PopupButtons() const { return msgUtilsBtns; }
    const std::vector<engine::Handle<ButtonS_UI>>& RoomButtons() const { return chatRoomButtons; }
    bool IsMember() const { return isMember; }
    bool ExtendedHeader() const { return extendedHeader; }
    ConfirmMode Mode() const { return mode; }

    void OnStickerSelect(const std::string& unicode) override;
    void OnKeyboardStatus(float pos, bool hidden) override;
    void Update() override;

    ChatRoomType chatRoomType = ChatRoomType::Private;
    // Member ids to display names, in insertion order (which gives each member a colour).
    std::vector<std::pair<std::string, std::u16string>> members;
    void AddMember(const std::string& id, std::u16string name);

    std::function<void(std::shared_ptr<DBMessage>)> OnRemoveMessage;
    std::function<void(std::string, std::u16string, ConfirmMode)> OnConfirm;

private:
    void OnConfirmClick(const std::string& messageId);
    // A row of the message (a new random id without a record), with the sender's name in a
    // Public room and the row tap; null for content of no kind.
    ChatMessage* MakeRow(ChatMessage::Content obj, ChatMessage::Direction dir,
                         std::shared_ptr<DBMessage> dbm);
    void StartEdit(const std::string& messageId);
    std::vector<engine::Handle<ButtonS_UI>> CreateMessageBtns(engine::Vec3 lPos, engine::Vec2 btnSize,
                                                              const std::vector<ButtonTypes>& types,
                                                              const std::string& messageId);
    engine::Color GetMemberColor(const std::string& memberId) const;
    std::u16string SenderName(const DBMessage* dbm) const;
    std::vector<PelSprite*> CreateChoose(const std::vector<ChooseItem>& items,
                                         std::function<void(int)> onClick);
    // Switches a row off farther than 1.5 screen heights from the screen's centre, or reaching
    // above `viewTop` (world units, the top mask's lower edge): a row partly under the header
    // would show as a cut bubble, a sliver or its time without its words, below it.
    void CheckMessageVisibility(ChatMessage& row, float viewTop);
    void UpdateContent();
    void Dispatch(const std::shared_ptr<DBMessage>& m, bool onTop);
    ChatMessage* RowOf(std::size_t index) const;
    static float RowHeight(const ChatMessage& row) { return row.Size().y; }
    // The rows' width: the chat's less the inset on both sides, units.
    float RowWidth() const;

    ConfirmMode mode = ConfirmMode::Send;
    std::vector<engine::Handle<ChatMessage>> messagesList;
    std::vector<engine::Handle<ButtonS_UI>> msgUtilsBtns;
    engine::Handle<PelSprite> chatOverlay;
    engine::Handle<ButtonS_UI> chatSettingsBtn;
    bool isMember = false;
    bool extendedHeader = false;
    engine::Handle<engine::Object> description;
    engine::Handle<engine::Object> errorText;
    std::vector<engine::Handle<ButtonS_UI>> chatRoomButtons;
    ChatDates::Local lastMessageDate{};
    bool hasLastMessage = false;
    std::string lastFrom;
    bool chooseMode = false;
    std::vector<PelSprite*> _chooseItems;
    // The scroll position the rows' visibility was last checked at; rows added since then are
    // checked in the next frame too.
    float checkedScrollY = 0.0f;
    bool rowsChanged = false;
};

} // namespace pelluvia
