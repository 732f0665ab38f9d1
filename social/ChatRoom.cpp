/*
 * Turns chat message records into a vertical stack of bubble rows and keeps that stack consistent
 * while rows are added at either end, edited, removed, highlighted or scrolled to. A record goes
 * through Dispatch, which picks the side and the content, then to AddMessage or InsertOnTop. Both
 * build the row with MakeRow, place it, and add day separators. messagesList runs from oldest to
 * newest, separators included, and has to agree with the rows' y positions and with contentHeight,
 * so code that changes one changes all three. Update hides rows outside the view. Tapping a row
 * opens edit and delete buttons, and the confirm button sends or edits according to mode.
 */
#include "social/ChatRoom.h"

#include "app/ColorUtils.h"
#include "app/PelId.h"
#include "app/TextUtils.h"
#include "content/tasks/ChooseItem.h"
#include "settings/Localization.h"
#include "social/DBChat.h"
#include "storage/Storage.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DepthMask.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Minutes turned into seconds, because the gaps between messages are computed in seconds.
constexpr float maxIconGapSeconds = ChatRoom::deltaMinutesToShowIcon * 60.0f;

// Moves along y only. Rows are stacked downwards, so a negative dy pushes a row towards the newer
// end and a positive one lifts it.
void MoveYBy(engine::Object& object, float dy)
{
    const engine::Vec3 at = object.LocalPosition();
    object.SetLocalPosition({at.x, at.y + dy, at.z});
}

bool SameDay(const ChatDates::Local& a, const ChatDates::Local& b)
{
    // The year counts too: the same day of another year gets its own separator.
    return a.dayOfYear == b.dayOfYear && a.year == b.year;
}

// With no current user the answer is false, so ShowChat then treats the viewer as a non-member.
bool IsMemberOf(const std::string& roomId)
{
    const std::shared_ptr<DBUser>& user = DBChat::currentUser();
    return user && user->groups.count(roomId) > 0;
}

} // namespace

// GetMemberColor indexes this palette by a member's place in the members list, so reordering the
// entries changes the colours people are shown in. The array is built once, on the first call.
const std::array<engine::Color, 7>& ChatRoom::membersColors()
{
    static const std::array<engine::Color, 7> colors{
        ColorUtils::HexToColor("EBA80A"), ColorUtils::HexToColor("F4B5D7"), ColorUtils::HexToColor("FF9A00"),
        ColorUtils::HexToColor("B786FF"), ColorUtils::HexToColor("7FE8BE"), ColorUtils::HexToColor("85C9FA"),
        ColorUtils::HexToColor("A2E15B")};
    return colors;
}

// Can be called again for the same room: an existing view only gets its new title and the icon is
// not used. The part after the view is built runs at the first call that finds a current room and
// a header, and the settings button then marks it as done.
void ChatRoom::ShowChat(std::string_view, std::string_view titleText, std::shared_ptr<engine::Texture> icon)
{
    if (View())
    {
        if (IPelText* text = Title()) text->SetText(titleText);
    }
    else
    {
        CreateView(titleText, std::move(icon), ButtonTypes::UpArrow,
                   [this](const std::string& messageId) { OnConfirmClick(messageId); });
        SetBottomAreaColor({0.0f, 0.0f, 0.0f, 0.0f});
    }
    // A room opened from the list is built while its record still loads: the settings button
    // and the membership follow once the room is current.
    const std::shared_ptr<DBChatRoom>& room = DBChat::currentRoom();
    engine::Object* header = Header();
    if (!room || !header || chatSettingsBtn) return;
    chatSettingsBtn =
        CreateSettingsButton(header, {HeaderEndButtonX(headerButtonSide), 0.0f, -0.1f}, ButtonTypes::GroupV,
                             [this](const std::string&) { ShowChatSettings(!extendedHeader); });
    // Has to be set before ShowChatSettings, which picks the caption and colour of the join or
    // leave button from it.
    isMember = IsMemberOf(room->Id());
    if (!isMember)
    {
        // A non-member starts with the header unfolded, where a public room offers its join
        // button, and without the input area.
        ShowChatSettings(true);
        HideBottomArea(true);
    }
}

// Unfolds the header to show the description and, in public rooms, the join or leave button, or
// folds it back. Folding destroys those objects and restores the height of the top area; unfolding
// builds them anew, so they take the membership and description of that moment.
void ChatRoom::ShowChatSettings(bool show)
{
    engine::World& world = GetWorld();
    const float headerH = TopAreaSize().y;
    const float headerW = TopAreaSize().x;
    if (!show)
    {
        if (engine::Object* text = description.Get()) world.Destroy(*text);
        // The list keeps its handles after this, so those of destroyed buttons yield null. That is
        // why loops over chatRoomButtons test each handle first.
        for (const engine::Handle<ButtonS_UI>& button : chatRoomButtons)
            if (ButtonS_UI* made = button.Get()) world.Destroy(made->GetObject());
        SetHeaderHeight(headerH);
        extendedHeader = false;
        return;
    }
    const std::shared_ptr<DBChatRoom>& room = DBChat::currentRoom();
    engine::Object* header = Header();
    if (room && header)
    {
        IPelText* titleText = Title();
        // Running distance from the header's centre down to the lower edge of what is placed so
        // far. With a title 40 high, a description 24 high and padding 10: a starts at 20, the
        // description is centred at -32 and a becomes 54. The 40-high button is then centred at
        // -84 and a ends at 114.
        float a = titleText ? titleText->PreferredHeight() / 2.0f : 0.0f;
        if (!room->description.empty())
            if (IPelText* text = UTextCreate::CreateUiTextGO(header, "Description", false))
            {
                description = text->Object();
                text->SetTextContainerSize({0.9f * headerW, 40.0f});
                text->FontSize(24.0f);
                text->SetAlignment(IPelText::alignMiddleCenter);
                text->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
                text->SetText(room->description);
                // The height is known only once the text is set, so the container is first given a
                // provisional 40 units and then cut to the measured height.
                const float half = text->PreferredHeight() / 2.0f;
                text->SetTextContainerSize({0.9f * headerW, 2.0f * half});
                a += half;
                text->Object().SetLocalPosition({0.0f, -a, 0.0f});
                a += half + padding;
            }
        if (room->type == DBChatRoom::ChatRoomType::Public)
        {
            const std::string caption = Localization::Translate(isMember ? "leaveGroup" : "joinGroup");
            // The 20 is half the button's height of 40: added before it to reach its centre and
            // again after it to reach its lower edge, with a padding on either side.
            a += padding + 20.0f;
            if (ButtonS_UI* button = ButtonS_UI::CreateButtonS(
                    header, {0.0f, -a, 1.0f}, ButtonTypes::NoIcon, {0.6f * headerW, 40.0f},
                    isMember ? ButtonColors::Red : ButtonColors::Blue, caption, 0.0f, 45))
            {
                button->SubscribeOnButtonClick(
                    *this, ButtonS::NameHandler([this](const std::string&) { OnJoinLeaveTap(); }));
                chatRoomButtons.emplace_back(button);
            }
            a += padding + 20.0f;
        }
        // The distance a is measured from the title's centre, so the upper half of the normal
        // header is added. With a = 114 and a top area 80 high the header becomes 154 high.
        SetHeaderHeight(a + headerH / 2.0f);
    }
    extendedHeader = show;
}

// Toggles the membership in two chained steps: the user record is updated first, then the room's
// own entry. isMember, the button and the input area change only when the second step reports
// success; on a failure they stay as they were.
void ChatRoom::OnJoinLeaveTap()
{
    // Copies of the shared pointers, not references, so both records stay alive here even if the
    // current user or room is replaced during the calls.
    const std::shared_ptr<DBUser> user = DBChat::currentUser();
    const std::shared_ptr<DBChatRoom> room = DBChat::currentRoom();
    if (!user || !room) return;
    const bool join = !isMember;
    if (join)
    {
        // The local record is changed before UpdateUser, which is handed that record. An entry
        // that already exists keeps its value, since emplace does not overwrite.
        user->groups.emplace(room->Id(), 0);
        ShowChatSettings(false);
    }
    else
    {
        user->groups.erase(room->Id());
    }
    // The callbacks hold a handle instead of this, because the screen may be destroyed before they
    // run.
    engine::Handle<ChatRoom> self(*this);
    DBChat::UpdateUser(*user,
                       [self, room, join]
                       {
                           // Membership is one child of the room, added or removed by the store; leaving
                           // takes the user out of the room's members too, so the room stops listing them.
                           DBChat::SetRoomMembership(
                               *room, join,
                               [self, join](const RtResult& result)
                               {
                                   ChatRoom* screen = self.Get();
                                   if (!screen || !result.Ok()) return;
                                   screen->isMember = join;
                                   // After a join the header was already folded and its button
                                   // destroyed, so these handles are usually empty. If the header
                                   // was unfolded again before the answer came, its new button was
                                   // built while isMember still had the old value, and here it
                                   // gets the right caption and colour.
                                   for (const engine::Handle<ButtonS_UI>& handle : screen->chatRoomButtons)
                                       if (ButtonS_UI* button = handle.Get())
                                       {
                                           button->SetButtonCaptionText(
                                               Localization::Translate(join ? "leaveGroup" : "joinGroup"));
                                           button->FadeButtonColor(
                                               join ? ButtonColors::Red : ButtonColors::Blue, 0.0f);
                                       }
                                   screen->HideBottomArea(!join);
                               });
                       });
}

// A keyboard coming up folds the header; hiding the keyboard leaves the header as it is.
void ChatRoom::OnKeyboardStatus(float pos, bool hidden)
{
    ChatView::OnKeyboardStatus(pos, hidden);
    if (!hidden) ShowChatSettings(false);
}

// Null for an index past the end as well as for a row that has been destroyed, so callers have one
// case to check.
ChatMessage* ChatRoom::RowOf(std::size_t index) const
{
    return index < messagesList.size() ? messagesList[index].Get() : nullptr;
}

// An index that is negative or past the end falls back to row 0, the oldest entry, which is
// normally a day separator. Null comes back for an empty list or a destroyed row.
ChatMessage* ChatRoom::GetMessage(int index) const
{
    if (messagesList.empty()) return nullptr;
    const std::size_t at = index >= 0 && static_cast<std::size_t>(index) < messagesList.size()
                               ? static_cast<std::size_t>(index)
                               : 0;
    return RowOf(at);
}

// Searches from the newest row backwards, so with duplicate ids the latest one is returned.
ChatMessage* ChatRoom::GetMessage(std::string_view messageId) const
{
    for (auto it = messagesList.rbegin(); it != messagesList.rend(); ++it)
        if (ChatMessage* row = it->Get(); row && row->Id() == messageId) return row;
    return nullptr;
}

void ChatRoom::HighlightMessage(std::string_view messageId, bool highlighted)
{
    if (ChatMessage* row = GetMessage(messageId)) row->SetHighlighted(highlighted);
}

// Empty outside public rooms, where rows then carry no sender name. A sender who is not in the
// members list is shown as a deleted user, so members have to be added before their messages are
// turned into rows.
std::u16string ChatRoom::SenderName(const DBMessage* dbm) const
{
    if (chatRoomType != ChatRoomType::Public || !dbm) return {};
    for (const auto& [id, name] : members)
        if (id == dbm->from) return name;
    return u"Deleted user";
}

// The first name stored for an id stays; a later call with the same id changes nothing. The
// position taken here also decides the member's colour.
void ChatRoom::AddMember(const std::string& id, std::u16string name)
{
    for (const auto& member : members)
        if (member.first == id) return;
    members.emplace_back(id, std::move(name));
}

// The palette repeats after seven members: the eighth, at index 7, gets 7 % 7 = 0, the first
// colour again. Ids that are not in the list share deletedUserColor.
engine::Color ChatRoom::GetMemberColor(const std::string& memberId) const
{
    for (std::size_t i = 0; i < members.size(); ++i)
        if (members[i].first == memberId) return membersColors()[i % membersColors().size()];
    return deletedUserColor;
}

// The inset is taken off both sides, and a view narrower than the two insets gives 0 rather than a
// negative width.
float ChatRoom::RowWidth() const
{
    return std::max(ChatSize().x - 2.0f * rowInset * padding, 0.0f);
}

ChatMessage* ChatRoom::MakeRow(ChatMessage::Content obj, ChatMessage::Direction dir,
                               std::shared_ptr<DBMessage> dbm)
{
    // The name and the id are taken out first because dbm is moved into CreateMessage below. A
    // missing record or one without an id gets a generated id, so the row can still be found.
    const std::u16string name = SenderName(dbm.get());
    const std::string id = dbm && !dbm->Id().empty() ? dbm->Id() : PelId::GetUUID(PelId::defaultLength);
    return ChatMessage::CreateMessage(
        std::move(obj), dir, id, std::move(dbm), RowWidth(), name,
        [this](const std::string& tapped) { OnMessageClick(tapped); }, HeaderRightToLeft());
}

// Appends a row under the newest one, preceded by a separator when its day differs from the last
// message's. Returns the row's id, or an empty string when there is no content object or the row
// could not be built.
std::string ChatRoom::AddMessage(ChatMessage::Content obj, ChatMessage::Direction dir,
                                 std::shared_ptr<DBMessage> dbm, bool scrollTo)
{
    engine::Object* content = Content();
    if (!content) return {};
    const float rowW = RowWidth();
    // Copied before dbm is moved away, since the sender is still needed below for the icon and the
    // colour.
    const std::string from = dbm ? dbm->from : std::string();
    ChatMessage* row = MakeRow(std::move(obj), dir, std::move(dbm));
    if (!row) return {};
    const std::string id = row->Id();
    const float rowH = RowHeight(*row);
    const ChatDates::Local created = row->CreatedAt();
    if (!hasLastMessage || !SameDay(created, lastMessageDate))
        if (ChatMessage* separator =
                ChatMessage::CreateUtilityBubble(engine::Utf::ToUtf16(ChatDates::MonthDay(created)), rowW))
        {
            const float sepH = RowHeight(*separator);
            separator->GetObject().SetParent(content, false);
            if (!messagesList.empty())
            {
                // Between rows, contentHeight is the top of the free space. The separator takes
                // its own height plus a padding above and one below.
                separator->GetObject().SetLocalPosition(
                    {0.0f, -sepH / 2.0f - padding - contentHeight, -1.0f});
                contentHeight += sepH + 2.0f * padding;
            }
            else
            {
                // The first separator goes above the place of the first row, whose height is
                // lifted out of the stack below. With contentHeight 0, padding 10, a row 60 high
                // and a separator 20 high, the separator's centre is at 80 and the row will span
                // 60 down to 0. contentHeight is left alone here.
                separator->GetObject().SetLocalPosition(
                    {0.0f, rowH - contentHeight + sepH / 2.0f + padding, -1.0f});
            }
            messagesList.emplace_back(*separator);
        }
    if (chatRoomType == ChatRoomType::Public && !row->Output() && !from.empty())
    {
        // Measured against the previous message, so it must be read before lastMessageDate and
        // lastFrom are overwritten below.
        const float gapSeconds =
            static_cast<float>(created.localMilliseconds - lastMessageDate.localMilliseconds) / 1000.0f;
        // The icon is dropped when the previous message came from the same sender within the
        // allowed gap. The first message of the room keeps it.
        row->EnableIcon(!(hasLastMessage && from == lastFrom && gapSeconds <= maxIconGapSeconds));
        row->SetFromTextColor(GetMemberColor(from));
    }
    lastFrom = from;
    row->GetObject().SetParent(content, false);
    // Only the separator is in the list, so this is the first message: taking its height off first
    // puts its top edge at the old contentHeight plus rowH. The height is added back below, so the
    // first row adds just half a padding in total.
    if (messagesList.size() == 1 && RowOf(0) && RowOf(0)->MessageType() == ChatMessage::Type::Utility)
        contentHeight -= rowH;
    const float y = -rowH / 2.0f - contentHeight;
    row->GetObject().SetLocalPosition({0.0f, y, -1.0f});
    messagesList.emplace_back(*row);
    lastMessageDate = created;
    hasLastMessage = true;
    // Half a padding separates neighbouring rows. If contentHeight is 5 and padding 10, a row 40
    // high is centred at -25, spans -5 to -45 and leaves contentHeight at 50.
    contentHeight += rowH + 0.5f * padding;
    UpdateContent();
    // Makes the next Update check the visibility of the rows even though nothing was scrolled.
    rowsChanged = true;
    if (scrollTo) ScrollTo(y, rowH);
    return id;
}

void ChatRoom::UpdateContent()
{
    if (ScrollingHelper* scroller = ChatScroller())
        scroller->UpdateContentSize({ChatSize().x, contentHeight + 0.5f * padding}, true);
}

void ChatRoom::InsertOnTop(std::shared_ptr<DBMessage> m)
{
    if (m) Dispatch(m, true);
}

// Adds an older message above the present ones. The row is first placed over the top row, then the
// stack is moved down by the space it needs and the scroll position follows by the same amount, so
// what the user is reading does not jump. Needs a separator and one row already in place;
// otherwise it returns an empty string.
std::string ChatRoom::InsertOnTop(ChatMessage::Content obj, ChatMessage::Direction dir,
                                  std::shared_ptr<DBMessage> dbm)
{
    engine::Object* content = Content();
    // The oldest rows must be in place: the top separator and the row under it.
    if (!content || messagesList.size() < 2 || !RowOf(0) || !RowOf(1)) return {};
    const float rowW = RowWidth();
    const std::string from = dbm ? dbm->from : std::string();
    ChatMessage* row = MakeRow(std::move(obj), dir, std::move(dbm));
    if (!row) return {};
    const std::string id = row->Id();
    const float rowH = RowHeight(*row);
    // How far the stack will move down: the row and its half-padding gap, plus the separator's
    // share if one is added.
    float s = rowH + 0.5f * padding;
    const ChatDates::Local created = row->CreatedAt();
    std::size_t start = 0;
    if (SameDay(created, RowOf(1)->CreatedAt()))
    {
        // Same day as the oldest message, so the existing separator stays on top. It is raised by
        // s here and lowered by s in the loop below, which leaves it where it was while the other
        // rows move down.
        MoveYBy(RowOf(0)->GetObject(), s);
    }
    else if (ChatMessage* separator =
                 ChatMessage::CreateUtilityBubble(engine::Utf::ToUtf16(ChatDates::MonthDay(created)), rowW))
    {
        const float sepH = RowHeight(*separator);
        separator->GetObject().SetParent(content, false);
        separator->GetObject().SetLocalPosition(
            {0.0f, RowOf(0)->GetObject().LocalPosition().y - sepH / 2.0f + padding, -1.0f});
        messagesList.insert(messagesList.begin(), engine::Handle<ChatMessage>(*separator));
        // The new separator is already at its final height, so the loop below must skip it.
        start = 1;
        // With padding 10, a row 40 high and a separator 20 high, s is 45 + 40 = 85.
        s += sepH + 2.0f * padding;
    }
    // Read after the possible insertion above: on the same day this is the oldest message, on a
    // new day it is the previous top separator, now at index 1. The new row goes right above it in
    // both cases.
    ChatMessage& below = *RowOf(1);
    row->GetObject().SetParent(content, false);
    const float y1 = below.GetObject().LocalPosition().y;
    row->GetObject().SetLocalPosition(
        {0.0f, y1 + RowHeight(below) / 2.0f + rowH / 2.0f + 0.5f * padding, -1.0f});
    messagesList.insert(messagesList.begin() + 1, engine::Handle<ChatMessage>(*row));
    if (!row->Output())
    {
        // The row below drops its icon only when the same sender wrote it soon after: another
        // sender's row keeps the icon that tells who wrote it.
        if (ChatMessage* next = RowOf(2);
            next && messagesList.size() > 2 && next->dbm() && next->dbm()->from == from)
        {
            const float gapSeconds =
                static_cast<float>(next->CreatedAt().localMilliseconds - created.localMilliseconds) / 1000.0f;
            if (gapSeconds < maxIconGapSeconds) next->EnableIcon(false);
        }
        row->SetFromTextColor(GetMemberColor(from));
    }
    for (std::size_t i = start; i < messagesList.size(); ++i)
        if (ChatMessage* moved = RowOf(i)) MoveYBy(moved->GetObject(), -s);
    // Grows by the distance the rows were moved, which keeps the next AddMessage in step with the
    // lowest row.
    contentHeight += s;
    UpdateContent();
    rowsChanged = true;
    if (ScrollingHelper* scroller = ChatScroller())
    {
        // The rows have moved down by s, so the view moves by s with them.
        const engine::Vec2 pos = scroller->Position();
        scroller->SetPosition({pos.x, pos.y + s});
    }
    return id;
}

// Entry point for messages that arrive while the room is open. The first one fixes the bound
// onNewMessageEndAt if none is set yet, and a message whose id already has a row is not added
// again.
void ChatRoom::OnNewDBMessageHandler(std::shared_ptr<DBMessage> m)
{
    if (!m) return;
    if (DBChat::onNewMessageEndAt() == DBChat::noBound) DBChat::onNewMessageEndAt() = m->created_at;
    if (GetMessage(m->Id())) return;
    Dispatch(m, false);
}

// Own messages go out, all others come in, also when there is no current user. What becomes the
// row's content depends on the message type; a sticker sprite or a picture that cannot be had adds
// no row.
void ChatRoom::Dispatch(const std::shared_ptr<DBMessage>& m, bool onTop)
{
    const std::shared_ptr<DBUser>& user = DBChat::currentUser();
    const ChatMessage::Direction dir =
        user && m->from == user->Id() ? ChatMessage::Direction::Out : ChatMessage::Direction::In;
    // Captures this directly, which is fine for the text and sticker cases because they call it
    // before Dispatch returns.
    const auto place = [this, dir, onTop, m](ChatMessage::Content obj)
    {
        if (onTop)
            InsertOnTop(std::move(obj), dir, m);
        else
            AddMessage(std::move(obj), dir, m, true);
    };
    switch (m->type)
    {
    case DBMessage::MessageType::Text:
        place(engine::Utf::ToUtf16(m->text));
        break;
    case DBMessage::MessageType::Sticker:
        if (PelSprite* sticker = PelSprite::CreateSpriteFromCollection("Sticker", nullptr, {128.0f, 128.0f},
                                                                       "ChatEmojiCollection", m->text, true))
            place(sticker);
        break;
    case DBMessage::MessageType::TaskMedia:
    {
        // The picture may arrive after the screen is gone, so this case holds a handle and checks
        // it instead of using the lambda above. The row is placed when the picture arrives,
        // relative to the rows present at that time.
        engine::Handle<ChatRoom> self(*this);
        Storage::GetTexture(m->path_to_media,
                            [self, dir, onTop, m](std::shared_ptr<engine::Texture> picture)
                            {
                                ChatRoom* screen = self.Get();
                                if (!screen || !picture) return;
                                if (onTop)
                                    screen->InsertOnTop(std::move(picture), dir, m);
                                else
                                    screen->AddMessage(std::move(picture), dir, m, true);
                            });
        break;
    }
    // Messages of this type are left without a row.
    case DBMessage::MessageType::Media:
        break;
    }
}

// Destroys the row and closes the gap by raising the rows below it. Day separators stay in place.
// Returns false, without calling back, when no row has this id.
bool ChatRoom::RemoveMessage(std::string_view messageId, bool invokeCallback)
{
    for (std::size_t i = messagesList.size(); i-- > 0;)
    {
        ChatMessage* row = RowOf(i);
        if (!row || row->Id() != messageId) continue;
        // The same height and gap that AddMessage added for the row, read while the row still
        // exists.
        const float s = RowHeight(*row) + 0.5f * padding;
        // A shared copy keeps the record alive past the row's destruction, for the callback at the
        // end.
        std::shared_ptr<DBMessage> record = row->dbm();
        GetWorld().Destroy(row->GetObject());
        messagesList.erase(messagesList.begin() + static_cast<std::ptrdiff_t>(i));
        contentHeight -= s;
        // After the erase, index i is the row that followed the removed one.
        for (std::size_t j = i; j < messagesList.size(); ++j)
            if (ChatMessage* moved = RowOf(j)) MoveYBy(moved->GetObject(), s);
        UpdateContent();
        if (invokeCallback && OnRemoveMessage) OnRemoveMessage(record);
        return true;
    }
    return false;
}

// Changes a row's text while its top edge stays put. If the row grows from 40 to 70, its centre
// goes down by 15, the rows below go down by 30 and contentHeight gains 30. A row whose caption
// does not change keeps its height, so nothing moves.
void ChatRoom::EditMessage(std::string_view messageId, std::u16string_view text)
{
    for (std::size_t i = messagesList.size(); i-- > 0;)
    {
        ChatMessage* row = RowOf(i);
        if (!row || row->Id() != messageId) continue;
        const float h0 = RowHeight(*row);
        row->SetCaption(text);
        const float h1 = RowHeight(*row);
        const engine::Vec3 at = row->GetObject().LocalPosition();
        row->GetObject().SetLocalPosition({at.x, at.y + (h0 - h1) / 2.0f, -1.0f});
        for (std::size_t j = i + 1; j < messagesList.size(); ++j)
            if (ChatMessage* moved = RowOf(j)) MoveYBy(moved->GetObject(), -(h1 - h0));
        contentHeight += h1 - h0;
        UpdateContent();
        return;
    }
}

// Highlights the row and, when the content is taller than the view, scrolls so that the row comes
// to the view's lower end. An unknown id does nothing.
void ChatRoom::ScrollToMessage(std::string_view messageId)
{
    for (const engine::Handle<ChatMessage>& handle : messagesList)
    {
        ChatMessage* row = handle.Get();
        if (!row || row->Id() != messageId) continue;
        row->SetHighlighted(true);
        ScrollingHelper* scroller = ChatScroller();
        if (scroller && contentHeight > scroller->ViewSize().y)
        {
            const float viewH = scroller->ViewSize().y;
            const float y = row->GetObject().LocalPosition().y;
            // The row's lower edge plus half a padding, less the view's height. For y = -1000, a
            // row 60 high, padding 10 and a view 500 high: 1000 + 30 + 5 - 500 = 535.
            scroller->AnimToPos({0.0f, -(y + viewH - RowHeight(*row) / 2.0f - 0.5f * padding)}, 0.18f);
        }
        return;
    }
}

// There is one callback: a new one replaces the previous one.
void ChatRoom::SubscribeOnRemoveMessage(std::function<void(std::shared_ptr<DBMessage>)> callback)
{
    OnRemoveMessage = std::move(callback);
}

void ChatRoom::SubscribeOnConfirmButton(
    std::function<void(std::string, std::u16string, ConfirmMode)> callback)
{
    OnConfirm = std::move(callback);
}

// The text object is created on the first call and reused afterwards, so a later message replaces
// the earlier one.
void ChatRoom::ShowError(std::string_view text)
{
    engine::Object* header = Header();
    if (!header) return;
    // Under the header, which comes before the text field's masks, at the frame's centre.
    if (!errorText)
        if (IPelText* made = UTextCreate::CreateUiTextGO(header, "Error", false))
        {
            errorText = made->Object();
            made->SetTextContainerSize({0.8f * ChatSize().x, 80.0f});
            made->FontSize(25.0f);
            made->SetAlignment(IPelText::alignMiddleCenter);
            made->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
            // The text is a child of the header, so the header's own offset is taken back to reach
            // the centre.
            made->Object().SetLocalPosition({0.0f, -header->LocalPosition().y, 0.0f});
        }
    if (engine::Object* object = errorText.Get())
        if (IPelText* made = object->GetComponent<IPelText>()) made->SetText(text);
}

// Sends the trimmed input or applies a running edit, then goes back to Send mode. In Edit mode
// messageId has to be the row's id, which StartEdit gives the confirm button as its object name.
void ChatRoom::OnConfirmClick(const std::string& messageId)
{
    PelInputText* field = InputText();
    const std::u16string text = field ? TextUtils::Trim(field->Text()) : std::u16string();
    if (!text.empty())
    {
        if (mode == ConfirmMode::Edit)
        {
            EditMessage(messageId, text);
            if (ButtonS_UI* button = ConfirmButton()) button->ButtonType(ButtonTypes::UpArrow);
        }
        for (const engine::Handle<ChatMessage>& handle : messagesList)
            if (ChatMessage* row = handle.Get()) row->SetHighlighted(false);
        // Called while mode still holds Edit or Send, so the subscriber learns which one it was,
        // and after the row already shows the edited text.
        if (OnConfirm) OnConfirm(messageId, text, mode);
        if (field) field->SetText(u"");
    }
    else if (mode == ConfirmMode::Edit)
    {
        // Confirming a blank field ends the edit and leaves the message unchanged.
        if (ButtonS_UI* button = ConfirmButton()) button->ButtonType(ButtonTypes::UpArrow);
    }
    mode = ConfirmMode::Send;
}

// Loads the row's text into the input field and switches the confirm button over to editing. With
// an unknown id the mode is left alone.
void ChatRoom::StartEdit(const std::string& messageId)
{
    ChatMessage* row = GetMessage(messageId);
    if (!row) return;
    mode = ConfirmMode::Edit;
    if (ButtonS_UI* button = ConfirmButton())
    {
        button->ButtonType(ButtonTypes::CheckMark);
        button->GetObject().SetName(messageId);
    }
    if (PelInputText* field = InputText())
    {
        field->SetText(row->Caption());
        field->Select();
    }
}

// Opens the edit and delete buttons above a tapped row. The tap is ignored during a scroll, while
// the keyboard is up, and while the room waits for a choice.
void ChatRoom::OnMessageClick(const std::string& messageId)
{
    const ScrollingHelper* scroller = ChatScroller();
    if ((scroller && scroller->IsScrolling()) || !KeyboardHidden() || chooseMode) return;
    ChatMessage* row = GetMessage(messageId);
    engine::Object* header = Header();
    if (!row || !header) return;
    const float rowH = RowHeight(*row);
    const engine::Vec3 world = row->GetObject().Position();
    // The buttons are 40 high, so 20 is half of one, and they overlap the row by a padding. For a
    // row 60 high at y = 100 with padding 10 the centre is 140 and the buttons span 120 to 160,
    // while the row ends at 130.
    const float y = world.y + rowH / 2.0f + 20.0f - padding;
    // No buttons when they would reach more than a padding into the header.
    if (y + 20.0f - padding > header->Position().y - TopAreaSize().y / 2.0f) return;
    float x = row->bubblePos().x;
    const float width = row->Size().x;
    // A bubble narrower than 80 is treated as 80 wide with its outer edge kept. A bubble 50 wide
    // at the right end moves the centre 15 to the left, so the buttons stay inside the row.
    if (width < 80.0f) x += (row->StandsRight() ? -1.0f : 1.0f) * (40.0f - width / 2.0f);
    std::vector<ButtonTypes> types;
    if (row->Output()) types.push_back(ButtonTypes::EditPen);
    // In a private room both sides' messages can be deleted, elsewhere only one's own. An incoming
    // message in a public room therefore has no button, and the method returns before showing the
    // overlay.
    if (row->Removable() && (chatRoomType == ChatRoomType::Private || row->Output()))
        types.push_back(ButtonTypes::Bin);
    if (types.empty()) return;
    const engine::Vec3 local = GetObject().InverseTransformPoint({world.x + x, y, world.z});
    // Zero duration removes the buttons of an earlier tap at once, before their list is
    // overwritten.
    HideMessageButtons(0.0f);
    msgUtilsBtns = CreateMessageBtns(local, {40.0f, 40.0f}, types, messageId);
    if (PelSprite* overlay = TaskUtils::OverlayFadeIn(&GetObject(), GetObject().LocalPosition().z - 90.0f,
                                                      0.15f, animDuration))
        chatOverlay = overlay;
}

std::vector<engine::Handle<ButtonS_UI>> ChatRoom::CreateMessageBtns(engine::Vec3 lPos, engine::Vec2 btnSize,
                                                                    const std::vector<ButtonTypes>& types,
                                                                    const std::string& messageId)
{
    std::vector<engine::Handle<ButtonS_UI>> made;
    const float step = btnSize.x + 0.5f * padding;
    // Half the width of the button row. With buttons 40 wide and padding 10 the step is 45, so two
    // buttons give 45 and are centred 22.5 to either side of the given point.
    const float half = types.size() == 1 ? btnSize.x / 2.0f : step * static_cast<float>(types.size()) / 2.0f;
    const float worldX = std::abs(GetObject().TransformPoint(lPos).x);
    // How far the button row would stick out over the nearer screen edge. On a screen 400 wide, a
    // centre at 180 with half 45 reaches 225, so the row is shifted 25 towards the middle.
    const float excess = half + worldX - ScreenWidth / 2.0f;
    const float shift = excess > 0.0f ? (lPos.x >= 0.0f ? excess : -excess) : 0.0f;
    float x = lPos.x - shift - half + step / 2.0f;
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    for (ButtonTypes type : types)
    {
        ButtonS_UI* button = ButtonS_UI::CreateButtonS(&GetObject(), {x, lPos.y, lPos.z - 100.0f}, type,
                                                       btnSize, ButtonColors::Blue, "", 0.0f, 45);
        x += step;
        if (!button) continue;
        button->GetObject().SetName(messageId);
        // The button takes no taps until it has grown to full size.
        button->SetEnabled(false);
        button->GetObject().SetLocalScale(nearZeroVector);
        // The button can be destroyed before its animation ends, so the completion looks it up
        // through a handle.
        engine::Handle<ButtonS_UI> handle(*button);
        tweens.Scale(button->GetObject(), 1.0f, animDuration)
            .OnComplete(
                [handle]
                {
                    if (ButtonS_UI* grown = handle.Get()) grown->SetEnabled(true);
                });
        button->SubscribeOnButtonClick(*this,
                                       ButtonS::NameHandler([this, messageId, type](const std::string&)
                                                            { OnMessageUtilsButton(messageId, type); }));
        made.push_back(handle);
    }
    return made;
}

void ChatRoom::OnMessageUtilsButton(const std::string& messageId, ButtonTypes type)
{
    if (type == ButtonTypes::EditPen) StartEdit(messageId);
    if (type == ButtonTypes::Bin) RemoveMessage(messageId, true);
    // Hiding comes last and with a duration: the pressed button, whose handler is still running,
    // is destroyed when its shrinking ends and not in the middle of this call.
    HideMessageButtons(0.6f * animDuration);
}

// Closes the overlay and the message buttons. With a duration of zero or less the buttons are
// destroyed at once, otherwise they shrink first and are destroyed at the end.
void ChatRoom::HideMessageButtons(float duration)
{
    TaskUtils::OverlayFadeOut(chatOverlay.Get(), duration);
    // Also tells Update to stop looking for taps on the overlay.
    chatOverlay.Reset();
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    for (const engine::Handle<ButtonS_UI>& handle : msgUtilsBtns)
    {
        ButtonS_UI* button = handle.Get();
        if (!button) continue;
        // A shrinking button must not be pressed a second time.
        button->SetEnabled(false);
        if (duration <= 0.0f)
        {
            GetWorld().Destroy(button->GetObject());
            continue;
        }
        engine::Handle<engine::Object> object(button->GetObject());
        tweens.Scale(button->GetObject(), nearZeroVector, duration)
            .OnComplete(
                [object]
                {
                    if (engine::Object* gone = object.Get()) gone->GetWorld().Destroy(*gone);
                });
    }
    msgUtilsBtns.clear();
}

// A sticker is stored as a message whose text is the sticker's name; Dispatch looks that text up
// in the emoji collection. No row is added here.
void ChatRoom::OnStickerSelect(const std::string& unicode)
{
    const std::shared_ptr<DBUser>& user = DBChat::currentUser();
    DBChat::InsertMessage(DBChat::currentRoom().get(), unicode, 0, user ? user->Id() : std::string(),
                          DBMessage::MessageType::Sticker, "", nullptr);
}

// Replaces the input area with a panel of answers and passes the chosen item's id to the callback,
// which may be empty. chooseMode also keeps taps on rows from opening their buttons.
void ChatRoom::AddChoose(const std::vector<ChooseItem>& items, bool shuffle,
                         std::function<void(int)> callback)
{
    _chooseItems = CreateChoose(items,
                                [callback = std::move(callback)](int id)
                                {
                                    if (callback) callback(id);
                                });
    HideBottomArea(true);
    chooseMode = true;
    const float h = EnableChoosePanel(true, _chooseItems, shuffle);
    // The choices stand in the input row's place, right on the navigation bar: a padding over
    // them and two under them keep them clear of its edge.
    ShowBottomPanel(true, std::clamp(h + 3.0f * padding, 40.0f, 200.0f));
}

// Builds one tappable sprite per item: a chip with a caption, a picture, or a chip holding both.
// An item with nothing to show is skipped, so the result can be shorter than items, and a button
// is matched to its item by id, not by position.
std::vector<PelSprite*> ChatRoom::CreateChoose(const std::vector<ChooseItem>& items,
                                               std::function<void(int)> onClick)
{
    std::vector<PelSprite*> sprites;
    const float maxW = 0.7f * ScreenWidth - padding;
    for (const ChooseItem& item : items)
    {
        // With a picture only imageText counts as the caption; without one, text comes first and
        // imageText fills in when it is empty.
        const std::u16string& caption =
            item.picture ? item.imageText : (item.text.empty() ? item.imageText : item.text);
        PelSprite* background = nullptr;
        IPelText* text = nullptr;
        if (!caption.empty())
        {
            text = UTextCreate::CreateUiTextGO(nullptr, "Text", false);
            if (text)
            {
                text->SetTextContainerSize({maxW - padding, 60.0f});
                text->FontSize(chooseFontSize);
                text->SetAlignment(IPelText::alignMiddleCenter);
                text->SetNotBoxColliderForAllTextOnTextLink(true);
                text->SetText(caption);
                const engine::Vec2 box{std::clamp(text->PreferredWidth(), 40.0f, maxW),
                                       text->PreferredHeight()};
                text->SetTextContainerSize(box);
                // A chip is a finger's tap high at least, with room at its ends.
                const engine::Vec2 chip{box.x + 2.0f * padding,
                                        std::max(box.y + padding, minChooseItemHeight)};
                background = PelSprite::CreateSpriteFromCollection("ChooseItem_" + std::to_string(item.id),
                                                                   nullptr, chip, "ButtonIconCollection",
                                                                   "circleR40", true, false, 0.5f, 0.3f);
                if (background)
                {
                    // Without a colour of its own an answer is yellow with dark letters, as the
                    // own message it becomes; on a colour of its own its letters are dark or
                    // white, whichever reads there, clear of a rim.
                    const bool noColour = item.color == engine::Color(0.0f, 0.0f, 0.0f, 0.0f);
                    background->SetColor(noColour ? ColorUtils::Theme(PelluviaColors::Yellow) : item.color);
                    text->SetColor(ColorUtils::ReadableOn(ChatMessage::OwnTextColor(), background->Color()));
                    text->Object().SetParent(&background->GetObject(), false);
                    text->Object().SetLocalPosition({0.0f, 0.0f, -0.1f});
                }
            }
        }
        PelSprite* result = background;
        if (item.picture)
        {
            const float w = static_cast<float>(item.picture->Width());
            const float h = static_cast<float>(item.picture->Height());
            // A picture that is too wide is scaled down with its proportions kept; smaller ones
            // are not enlarged. At maxW 500, a picture of 1000 by 600 becomes 500 by 300.
            const float k = w > maxW ? maxW / w : 1.0f;
            PelSprite* image = PelSprite::CreateSpriteFromTexture("Image", nullptr, {k * w, k * h},
                                                                  item.picture, background == nullptr);
            if (image && background)
            {
                const engine::Vec2 bg = background->Size();
                const engine::Vec2 pic = image->Size();
                // The chip grows to hold the picture above the caption, each half a padding from
                // its outer edge. With padding 10, a caption 30 high in a chip 40 high and a
                // picture 100 high, the total is 145. The picture is centred at 17.5 and the
                // caption at -52.5, with 5 units between them.
                background->SetSize({std::max(pic.x, bg.x), bg.y + pic.y + 0.5f * padding});
                const float total = background->Size().y;
                image->GetObject().SetParent(&background->GetObject(), false);
                image->GetObject().SetLocalPosition({0.0f, (total - pic.y - padding) / 2.0f, -0.1f});
                if (text)
                    text->Object().SetLocalPosition(
                        {0.0f, (text->PreferredHeight() - total + padding) / 2.0f, -0.1f});
            }
            else if (image)
            {
                result = image;
            }
        }
        if (!result)
        {
            // The text was created without a parent and found no chip to belong to, so it has to
            // be destroyed here.
            if (text) GetWorld().Destroy(text->Object());
            continue;
        }
        // A one-line caption's choice is drawn lower than a finger: it answers taps over half the
        // gap to the rows above and below it as well (the panel spaces rows one padding apart).
        if (engine::BoxCollider* tap = result->Collider3d()) tap->size.y = result->Size().y + padding;
        ButtonS& button = result->GetObject().AddComponent<ButtonS>();
        button.SetId(item.id);
        button.SubscribeOnButtonClick(*this, ButtonS::IdHandler(onClick));
        sprites.push_back(result);
    }
    return sprites;
}

// Hides a row as a whole once its top edge passes viewTop or its centre is more than one and a
// half screen heights from the middle. With viewTop 300, a row 60 high is shown at y = 271 and
// hidden at 272.
void ChatRoom::CheckMessageVisibility(ChatMessage& row, float viewTop)
{
    const float y = row.GetObject().Position().y;
    // A unit of slack: a row that fits the view exactly stays.
    const bool visible =
        y > -1.5f * ScreenHeight && y < 1.5f * ScreenHeight && y + row.Size().y / 2.0f <= viewTop + 1.0f;
    if (row.GetObject().ActiveSelf() != visible) row.GetObject().SetActive(visible);
}

void ChatRoom::Update()
{
    ChatView::Update();
    if (PelInputText* field = InputText(); field && field->IsSelected()) field->UpdateInputText();
    // While the message buttons are open, a press that hits the overlay closes them. The overlay
    // is recognised by its object name, so that name has to keep containing "Overlay".
    if (chatOverlay && InputS::GetMouseButtonDown(0))
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        engine::Physics* physics = GetWorld().GetSystem<engine::Physics>();
        if (camera && physics)
        {
            const engine::Vec3 pointer = InputS::mousePosition();
            const auto hit = physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}),
                                              PelluviaController::RayDistance);
            if (hit && hit->object && hit->object->Name().find("Overlay") != std::string::npos)
                HideMessageButtons(0.6f * animDuration);
        }
    }
    // A scroll by a drag or by an animation moves the rows; only then (or after new rows) is
    // their visibility checked.
    const ScrollingHelper* scroller = ChatScroller();
    const float scrollY = scroller ? scroller->Position().y : 0.0f;
    if (didScrolling || rowsChanged || scrollY != checkedScrollY)
    {
        // Used when there is no mask at the top: the limit is then so high that just the distance
        // from the middle matters.
        float viewTop = 1.5f * ScreenHeight;
        if (const engine::DepthMask* mask = scroller ? scroller->TopMask() : nullptr)
            viewTop = mask->GetObject().TransformPoint({0.0f, mask->LocalRect().y, 0.0f}).y;
        // Goes through hidden rows as well, since this is where they are shown again when they
        // come back into view.
        for (const engine::Handle<ChatMessage>& handle : messagesList)
            if (ChatMessage* row = handle.Get()) CheckMessageVisibility(*row, viewTop);
        checkedScrollY = scrollY;
        rowsChanged = false;
    }
}

} // namespace pelluvia
