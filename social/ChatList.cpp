#include "social/ChatList.h"

#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "settings/Localization.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"
#include "storage/Storage.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"

#include <algorithm>

namespace pelluvia
{

void ChatList::ShowList(std::string_view titleText, std::shared_ptr<engine::Texture> icon)
{
    if (!View())
    {
        CreateView(titleText, std::move(icon), ButtonTypes::Zoom,
                   [this](const std::string& name) { OnConfirmClick(name); });
        SetBottomAreaColor({0.0f, 0.0f, 0.0f, 0.0f});
        SetBackgroundColor(ColorUtils::Theme(PelluviaColors::DefaultBackground));
        contentHeight = 0.0f;
        chatSettingsBtn = CreateSettingsButton(
            &GetObject(),
            {(ScreenWidth - 40.0f) / 2.0f - padding, (ScreenHeight - 40.0f) / 2.0f - padding, -10.0f},
            ButtonTypes::Settings, [this](const std::string& name) { OnChatSetting(name); });
        if (PelInputText* field = InputText())
            field->SetDummyText(engine::Utf::ToUtf16(Localization::Translate("SearchDummyText")));
    }
    FillList();
}

IPelText* ChatList::InfoText() const
{
    engine::Object* object = infoText.Get();
    return object ? object->GetComponent<IPelText>() : nullptr;
}

void ChatList::EnsureInfoText()
{
    engine::Object* header = Header();
    if (infoText || !header) return;
    // Under the header, which comes before the text field's masks, at the frame's centre.
    IPelText* text = UTextCreate::CreateUiTextGO(header, "Text", false);
    if (!text) return;
    infoText = text->Object();
    const ScrollingHelper* scroller = ChatScroller();
    text->SetTextContainerSize({scroller ? scroller->ViewSize().x : ChatSize().x, 80.0f});
    text->SetAlignment(IPelText::alignMiddleCenter);
    text->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
    text->FontSize(25.0f);
    text->Object().SetLocalPosition({0.0f, -header->LocalPosition().y, 0.0f});
}

void ChatList::ClearItems()
{
    for (const std::unique_ptr<ChatListItem>& item : itemsList)
        if (engine::Object* object = item->Obj()) GetWorld().Destroy(*object);
    itemsList.clear();
    ++fillGeneration;
}

void ChatList::FillList()
{
    EnsureInfoText();
    ClearItems();
    if (IPelText* text = InfoText())
        text->SetText(Localization::Translate(
            FirebaseAuthUtils::HasFirebaseConnection() ? "ChatListHere" : "CheckNetworkHint"));
    if (PelInputText* field = InputText()) field->SetText(u"");
    const std::shared_ptr<DBUser> user = DBChat::currentUser();
    if (!user) return;
    if (shared.userRooms) FillByRooms(*shared.userRooms);
    engine::Handle<ChatList> self(*this);
    DBChat::GetRoomsForUser(
        *user,
        [self, user](std::vector<std::shared_ptr<DBChatRoom>> rooms, bool failed)
        {
            Dbg::Log("GetRoomsForUser: currentUser=" + user->name + " rooms=" + std::to_string(rooms.size()),
                     ColorUtils::HexToColor("FCEAC8"), false);
            // A failed read keeps what the cached list showed.
            if (failed) return;
            shared.userRooms = rooms;
            ChatList* list = self.Get();
            if (!list) return;
            list->ClearItems();
            list->FillByRooms(rooms);
        },
        shared.userRooms.has_value());
}

bool ChatList::HasNews(const DBChatRoom& room)
{
    const std::shared_ptr<DBUser>& user = DBChat::currentUser();
    if (!user || room.Id().empty()) return false;
    const auto visit = user->groups.find(room.Id());
    return visit != user->groups.end() && visit->second < room.last_update;
}

int ChatList::FillByRooms(const std::vector<std::shared_ptr<DBChatRoom>>& rooms)
{
    if (!View() || rooms.empty()) return static_cast<int>(itemsList.size());
    if (engine::Object* text = infoText.Get()) GetWorld().Destroy(*text);
    infoText.Reset();
    const auto open = [this](const std::string& id)
    {
        if (onItemClick) onItemClick(id);
    };
    for (const std::shared_ptr<DBChatRoom>& room : rooms)
    {
        if (!room || room->title.empty()) continue;
        const bool mark = HasNews(*room);
        std::u16string roomTitle = engine::Utf::ToUtf16(room->title);
        if (room->icon_path.empty() || !Storage::FileExists(room->icon_path))
        {
            AddItem(room->Id(), std::move(roomTitle), nullptr, room->last_update, mark, open);
            continue;
        }
        engine::Handle<ChatList> self(*this);
        const int generation = fillGeneration;
        Storage::GetTexture(
            room->icon_path,
            [self, generation, room, roomTitle, mark](std::shared_ptr<engine::Texture> texture)
            {
                ChatList* list = self.Get();
                // Rows of an older fill were replaced meanwhile.
                if (!list || list->fillGeneration != generation) return;
                list->AddItem(room->Id(), roomTitle, std::move(texture), room->last_update, mark,
                              [self](const std::string& id)
                              {
                                  if (ChatList* shown = self.Get(); shown && shown->onItemClick)
                                      shown->onItemClick(id);
                              });
            });
    }
    return static_cast<int>(itemsList.size());
}

ChatListItem* ChatList::AddItem(const std::string& id, std::u16string name,
                                std::shared_ptr<engine::Texture> iconTexture, std::int64_t lastUpdate,
                                bool showNewMessageMark, std::function<void(const std::string&)> onClick)
{
    auto item = std::make_unique<ChatListItem>(id, std::move(name), ChatSize().x, std::move(iconTexture),
                                               lastUpdate, std::move(onClick));
    ChatListItem* made = item.get();
    engine::Object* content = Content();
    if (!content)
    {
        // Unlisted: the row still belongs to this screen and goes with it.
        itemsList.push_back(std::move(item));
        return made;
    }
    if (engine::Object* row = made->Obj()) row->SetParent(content, false);
    if (PelSprite* icon = made->Icon(); icon && showNewMessageMark)
    {
        const engine::Vec2 iconSize = ChatListItem::iconSize;
        if (PelSprite* mark = PelSprite::CreateSpriteFromCollection(
                "mark", &icon->GetObject(), {15.0f, 15.0f}, "ButtonIconCollection", "circleR40"))
        {
            mark->SetColor(ColorUtils::Theme(PelluviaColors::Yellow));
            mark->GetObject().SetLocalPosition(
                {(iconSize.x - 18.0f) / 2.0f, (iconSize.y - 18.0f) / 2.0f, -2.0f});
            if (PelSprite* border = PelSprite::CreateSpriteFromCollection(
                    "markBorder", &mark->GetObject(), {18.0f, 18.0f}, "ButtonIconCollection", "circleR40"))
            {
                border->SetColor(icon->Color());
                border->GetObject().SetLocalPosition({0.0f, 0.0f, 0.2f});
            }
        }
    }
    itemsList.push_back(std::move(item));
    std::stable_sort(itemsList.begin(), itemsList.end(),
                     [](const std::unique_ptr<ChatListItem>& a, const std::unique_ptr<ChatListItem>& b)
                     { return a->LastUpdate() > b->LastUpdate(); });
    LayoutItems();
    return made;
}

void ChatList::LayoutItems()
{
    contentHeight = 0.0f;
    for (const std::unique_ptr<ChatListItem>& item : itemsList)
    {
        engine::Object* row = item->Obj();
        if (!row) continue;
        const float h = ChatListItem::itemHeight;
        row->SetLocalPosition({0.0f, -h / 2.0f - contentHeight, -1.0f});
        contentHeight += h + 0.5f * padding;
    }
    if (ScrollingHelper* scroller = ChatScroller())
        scroller->UpdateContentSize({ChatSize().x, contentHeight + 0.5f * padding}, true);
}

void ChatList::OnChatSetting(const std::string&)
{
    engine::Handle<ChatList> self(*this);
    const auto refill = [self](std::shared_ptr<DBUser>)
    {
        if (ChatList* list = self.Get()) list->FillList();
    };
    if (DBChat::currentUser())
        DBChat::SetNameDialogProcess(
            [self](std::shared_ptr<DBUser> user)
            {
                if (ChatList* list = self.Get(); list && !user) list->FillList();
            });
    else
        DBChat::GetFirebaseUser(refill);
}

void ChatList::OnConfirmClick(const std::string&)
{
    const PelInputText* field = InputText();
    const std::string pattern = field ? engine::Utf::ToUtf8(field->Text()) : std::string();
    engine::Handle<ChatList> self(*this);
    DBChat::SearchGroups(pattern,
                         [self](std::vector<std::shared_ptr<DBChatRoom>> found)
                         {
                             ChatList* list = self.Get();
                             if (!list) return;
                             if (list->onSearchBack)
                                 list->SubscribeOnBackButton(
                                     [self](int)
                                     {
                                         if (ChatList* shown = self.Get(); shown && shown->onSearchBack)
                                             shown->onSearchBack();
                                     });
                             list->ClearItems();
                             list->EnsureInfoText();
                             if (!found.empty())
                                 list->FillByRooms(found);
                             else if (IPelText* text = list->InfoText())
                                 text->SetText(Localization::Translate("nothingFound"));
                         });
}

void ChatList::Update()
{
    ChatView::Update();
    if (PelInputText* field = InputText(); field && field->IsSelected()) field->UpdateInputText();
}

} // namespace pelluvia
