/*
 * Builds the rows of a chat: a bubble holding text, a picture or a given sprite, placed to one
 * side of the row, and a centred pill for utility lines. CreateMessage stores the settings and the
 * message record first, lays out the content by its kind, and only then adds the avatar and the
 * button, which both need a bubble. LayoutString measures the text, name and date before it sizes
 * the bubble, and SetCaption runs it again on the same objects. Each finished layout leaves its
 * size in _msgSize, from which the avatar's place and later size changes are worked out. Message
 * times are held in server ticks and turned into local time when read.
 */
#include "social/ChatMessage.h"

#include "app/AppCamera.h"
#include "app/ColorUtils.h"
#include "app/EngineExtension.h"
#include "platform/TimeUtils.h"
#include "settings/Localization.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Texture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// The day separator's words: dark brown, clear of a rim, on its light pill.
constexpr engine::Color dayTextColor{0.29f, 0.23f, 0.19f, 1.0f};

// Scales the alpha the colour already has, so a colour that is partly transparent stays
// proportionally fainter than an opaque one.
engine::Color WithAlpha(engine::Color color, float factor)
{
    color.a *= factor;
    return color;
}

// Takes the server offset off before converting, the reverse of what SetUpdatedAt adds. A time
// below 1 counts as unset and becomes tick 0 without the offset, so it can't turn negative.
ChatDates::Local LocalOfTicks(std::int64_t ticks)
{
    const std::int64_t local = ticks < 1 ? 0 : ticks - FirebaseAuthUtils::ServerTimeOffset();
    return ChatDates::ToLocal(FirebaseAuthUtils::UnixMillisecondsFromTicks(local));
}

} // namespace

// Derived from the same theme yellow that LayoutString paints outgoing bubbles with, so the
// letters follow the theme along with their background.
engine::Color ChatMessage::OwnTextColor()
{
    return ColorUtils::DarkOutlineOf(ColorUtils::Theme(PelluviaColors::Yellow), 0.12f);
}

// Returns null when there is no world or when the content is a null sprite or picture. These
// checks come before the object is created, so a refused call leaves no empty row behind.
ChatMessage* ChatMessage::CreateMessage(Content obj, Direction dir, std::string_view id,
                                        std::shared_ptr<DBMessage> dbm, float viewWidth,
                                        std::u16string_view from,
                                        std::function<void(const std::string&)> callback, bool rightToLeft)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    if (const auto* sprite = std::get_if<PelSprite*>(&obj); sprite && !*sprite) return nullptr;
    if (const auto* picture = std::get_if<std::shared_ptr<engine::Texture>>(&obj); picture && !*picture)
        return nullptr;
    engine::Object& object = world->CreateObject("Message_" + std::string(id));
    ChatMessage& row = object.AddComponent<ChatMessage>();
    row._type = std::holds_alternative<std::u16string>(obj) ? Type::Text : Type::Image;
    row._direction = dir;
    row._rightToLeft = rightToLeft;
    row._id = std::string(id);
    // A view width of 40 or less is taken as not usable and replaced by the screen width. The text
    // limit follows from the result: a view of 400 gives lines of at most 300.
    row._viewWidth = viewWidth > 40.0f ? viewWidth : PelluviaController::ScreenWidth;
    row.messageMaxWidth = 0.75f * row._viewWidth;
    row.from = std::u16string(from);
    row.textColor = dir == Direction::Out ? OwnTextColor() : ColorUtils::Theme(PelluviaColors::White);
    // Must come before the layout, which writes the text into the record and reads the date from
    // it.
    row.SetDbm(std::move(dbm));
    if (const auto* text = std::get_if<std::u16string>(&obj))
        row.LayoutString(*text);
    else if (const auto* picture = std::get_if<std::shared_ptr<engine::Texture>>(&obj))
        row.LayoutPicture(*picture);
    else
        row.LayoutSprite(*std::get<PelSprite*>(obj));
    // Runs after the layout because it needs the finished bubble and _msgSize, and it shifts the
    // bubble inwards.
    row.AddSenderIcon();
    row.BindButton(std::move(callback));
    return &row;
}

// Reuses the text layout and then overrides its look. The order matters: LayoutString sets left
// alignment, the message font and the bubble colour, so the centring, day font and pill colour
// have to follow it. It gets neither an avatar nor a button.
ChatMessage* ChatMessage::CreateUtilityBubble(std::u16string_view msg, float viewWidth)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("utility");
    ChatMessage& row = object.AddComponent<ChatMessage>();
    row._type = Type::Utility;
    row._viewWidth = viewWidth > 40.0f ? viewWidth : PelluviaController::ScreenWidth;
    row.messageMaxWidth = 0.75f * row._viewWidth;
    row._dbm = std::make_shared<DBMessage>("utility", "");
    row.textColor = dayTextColor;
    row.LayoutString(msg);
    if (PelSprite* made = row.bubble.Get()) made->SetColor(ColorUtils::Theme(PelluviaColors::BrownTransp));
    if (IPelText* text = row.TextObj()) text->SetAlignment(IPelText::alignMiddleCenter);
    if (IPelText* text = row.TextObj()) text->FontSize(dayFontSize);
    const engine::Vec2 pill{row._viewWidth / 2.0f, dayPillHeight};
    // SetSize holds one edge of the bubble still, which leaves the pill off centre; the block
    // below puts x back to 0.
    row.SetSize(pill);
    if (PelSprite* made = row.bubble.Get())
    {
        const engine::Vec3 pos = made->GetObject().LocalPosition();
        made->GetObject().SetLocalPosition({0.0f, pos.y, pos.z});
        // Just behind the see-through bubble, an opaque white pill of its size: the day's dark
        // text reads on the pair alike whatever picture lies behind the room.
        if (PelSprite* under = PelSprite::CreateSpriteFromCollection("DayPlate", &made->GetObject(), pill,
                                                                     "ButtonIconCollection", "circleR40",
                                                                     false, false, 0.5f, 0.3f))
        {
            under->SetColor(ColorUtils::Theme(PelluviaColors::White));
            under->GetObject().SetLocalPosition({0.0f, 0.0f, 0.05f});
        }
    }
    // The text box is still as narrow as the measured words; at the pill's full size the centred
    // alignment refers to the pill itself.
    if (IPelText* text = row.TextObj()) text->SetTextContainerSize(pill);
    row.ShowTail(false);
    return &row;
}

// With two or more words the first characters of the first two are used, otherwise the first two
// characters of the name: "Ann Lee" gives "AL", "Ann" gives "AN", and an empty name gives an empty
// string.
std::u16string ChatMessage::Initials(std::u16string_view name, std::u16string_view separators)
{
    std::vector<std::u16string_view> parts;
    std::size_t start = 0;
    // Runs one step past the end so that the last word is closed without a separator after it.
    // Neighbouring separators give an empty stretch, which is not counted as a word.
    for (std::size_t i = 0; i <= name.size(); ++i)
        if (i == name.size() || separators.find(name[i]) != std::u16string_view::npos)
        {
            if (i > start) parts.push_back(name.substr(start, i - start));
            start = i + 1;
        }
    std::u16string initials;
    if (parts.size() >= 2)
        initials = std::u16string{parts[0].front(), parts[1].front()};
    else
        initials = std::u16string(name.substr(0, std::min<std::size_t>(2, name.size())));
    return EngineExtension::ToUpperS(initials);
}

// The icon is created under the objects root; AddSenderIcon then moves it under the bubble. The
// letters are its children and go with it. Null means that no sprite could be made.
PelSprite* ChatMessage::CreateAvatarIcon(std::u16string_view name, engine::Vec2 size)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection("Icon", PelluviaController::objectsTrf.Get(),
                                                              size, "ButtonIconCollection", "circleR40");
    if (!sprite) return nullptr;
    sprite->SetColor(ColorUtils::Theme(PelluviaColors::WarmGray));
    if (IPelText* text = UTextCreate::CreateUiTextGO(&sprite->GetObject(), "Text", false))
    {
        text->SetTextContainerSize(size);
        text->SetAlignment(IPelText::alignMiddleCenter);
        text->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
        text->FontSize(23.0f);
        text->SetText(Initials(name));
    }
    return sprite;
}

// A null record is replaced by an empty one for the current room, or with an empty room id when no
// room is open, so _dbm is non-null after this call.
void ChatMessage::SetDbm(std::shared_ptr<DBMessage> value)
{
    if (!value)
    {
        const std::shared_ptr<DBChatRoom>& room = DBChat::currentRoom();
        value = std::make_shared<DBMessage>(room ? room->Id() : std::string(), "");
    }
    _dbm = std::move(value);
}

ChatDates::Local ChatMessage::CreatedAt() const
{
    return LocalOfTicks(_dbm ? _dbm->created_at : 0);
}

ChatDates::Local ChatMessage::UpdatedAt() const
{
    return LocalOfTicks(_dbm ? _dbm->updated_at : 0);
}

// Takes UTC milliseconds and adds the server offset, so that UpdatedAt, which subtracts it, gives
// back the same moment. It changes only the record; the date shown follows at the next
// LayoutString.
void ChatMessage::SetUpdatedAt(std::int64_t utcMilliseconds)
{
    if (_dbm)
        _dbm->updated_at = FirebaseAuthUtils::TicksFromUnixMilliseconds(utcMilliseconds) +
                           FirebaseAuthUtils::ServerTimeOffset();
}

// Renames the bubble's object too, because BindButton gave it the id as its name and the two have
// to stay equal.
void ChatMessage::SetId(std::string value)
{
    _id = std::move(value);
    if (PelSprite* made = bubble.Get()) made->GetObject().SetName(_id);
}

IPelText* ChatMessage::TextObj() const
{
    return IPelText::Of(t);
}

IPelText* ChatMessage::DateText() const
{
    return IPelText::Of(dt);
}

IPelText* ChatMessage::FromText() const
{
    return IPelText::Of(ft);
}

// An unedited message shows just the time. An edited one puts the translated word for edited in
// front, then the word for today or the month and day, then the time.
std::u16string ChatMessage::DateLine(const DBMessage& message, const ChatDates::Local& updated)
{
    std::string line = ChatDates::ShortTime(updated);
    if (message.edited > 0)
    {
        const ChatDates::Local today = ChatDates::ToLocal(TimeUtils::UtcMilliseconds());
        // The year is compared as well, since the same day number comes round every year.
        const bool sameDay = today.dayOfYear == updated.dayOfYear && today.year == updated.year;
        line = Localization::Translate("edited") + " " +
               (sameDay ? Localization::Translate("today") : ChatDates::MonthDay(updated)) + " " + line;
    }
    return engine::Utf::ToUtf16(line);
}

// Enlarges a font that would fall below floorPixels on a small window. With 20 units and a floor
// of 14 pixels, 0.5 pixels per unit gives 28 units, while 2 pixels per unit needs only 7 and so
// keeps 20. An unknown scale of 0 keeps the units and avoids the division.
float ChatMessage::FontForWindow(float units, float floorPixels, float pixelsPerUnit)
{
    return pixelsPerUnit > 0.0f ? std::max(units, floorPixels / pixelsPerUnit) : units;
}

// Can run again on a finished row: each text, the bubble, the highlight and the tail is looked up
// through its handle and created only if it is not there.
void ChatMessage::LayoutString(std::u16string_view value)
{
    engine::Object& row = GetObject();
    const float p = PelluviaController::padding;
    const engine::Screen& screen = GetWorld().GetScreen();
    // Measured on the shorter side, so turning the window leaves the font sizes alone.
    const float pixelsPerUnit =
        static_cast<float>(std::min(screen.width, screen.height)) / AppCamera::shorterSideUnits;
    const float messageFont =
        FontForWindow(static_cast<float>(messageFontSize), messageFloorPixels, pixelsPerUnit);
    const float dateFont = FontForWindow(static_cast<float>(dateFontSize), dateFloorPixels, pixelsPerUnit);
    // Small labels are drawn at full strength, since fading would make them harder still to read;
    // larger ones get 0.7 of the text's alpha.
    const float labelFade =
        pixelsPerUnit > 0.0f && dateFont * pixelsPerUnit < fadedLabelFloorPixels ? 1.0f : 0.7f;
    IPelText* text = TextObj();
    if (!text)
    {
        text = UTextCreate::CreateUiTextGO(&row, "Text", false);
        if (!text) return;
        t = text->Object();
    }
    // The box gets the full allowed width before measuring, so the preferred size below is that of
    // text wrapped at messageMaxWidth. The box is then shrunk to the result.
    text->SetTextContainerSize({messageMaxWidth, 60.0f});
    text->FontSize(messageFont);
    text->SetAlignment(IPelText::alignMiddleLeft);
    text->SetNotBoxColliderForAllTextOnTextLink(true);
    if (_dbm) _dbm->text = engine::Utf::ToUtf8(value);
    text->SetText(value);
    engine::Vec2 textBox{std::clamp(text->PreferredWidth(), 40.0f, messageMaxWidth), text->PreferredHeight()};
    text->SetTextContainerSize(textBox);
    text->SetColor(textColor);

    engine::Vec2 nameBox{0.0f};
    // Only incoming text with a known sender carries a name. Otherwise nameBox stays zero and
    // drops out of the position formulas below.
    const bool withName = _direction == Direction::In && !from.empty() && _type == Type::Text;
    if (withName)
    {
        IPelText* name = FromText();
        if (!name)
        {
            name = UTextCreate::CreateUiTextGO(&row, "From", false);
            if (name) ft = name->Object();
        }
        if (name)
        {
            name->SetTextContainerSize({messageMaxWidth, 40.0f});
            name->SetAlignment(IPelText::alignMiddleLeft);
            name->FontSize(dateFont + 4.0f);
            name->SetColor(WithAlpha(textColor, labelFade));
            name->SetText(from);
            nameBox = {name->PreferredWidth(), name->PreferredHeight()};
            name->SetTextContainerSize(nameBox);
            // A name longer than the message widens the text box, up to the message limit, so that
            // a short reply under a long name still fills its bubble.
            if (nameBox.x > textBox.x)
            {
                textBox.x = std::min(nameBox.x, messageMaxWidth);
                text->SetTextContainerSize(textBox);
            }
        }
    }

    IPelText* date = DateText();
    if (!date)
    {
        date = UTextCreate::CreateUiTextGO(&row, "Date", false);
        if (date) dt = date->Object();
    }
    engine::Vec2 dateBox{0.0f};
    float overlap = 0.0f;
    if (date)
    {
        dateBox = date->TextContainerSize();
        if (_dbm && _dbm->updated_at >= 1)
        {
            // Right-aligned in a box as wide as the text, so the date ends where the text box
            // ends.
            date->SetTextContainerSize({textBox.x, 40.0f});
            date->SetAlignment(IPelText::alignLowerRight);
            date->FontSize(dateFont);
            date->SetText(DateLine(*_dbm, UpdatedAt()));
            const float dateWidth = date->PreferredWidth();
            float lastRight = 0.0f;
            // A message of one character skips the lookup and leaves lastRight at the box's
            // centre, 0.
            if (value.size() > 1)
            {
                const int lastIndex = static_cast<int>(value.size()) - 1;
                const TextBox last = text->GetPhraseBounds(lastIndex, lastIndex);
                // A right-to-left line ends at its left: its start fills the right, where the
                // date goes, so the date never moves up into it.
                if (text->IsRightToLeftAt(lastIndex))
                    lastRight = textBox.x;
                else if (!last.IsEmpty())
                    lastRight = last.center.x + last.size.x / 2.0f;
            }
            // Positions count from the box's centre, so its right edge is at half its width. With
            // a box of 300, a date of 60 and a padding of 10, a last line ending at 20 gives 90,
            // below 150, and the date moves up beside it; one ending at 100 gives 170 and the date
            // keeps a line of its own.
            if (dateWidth + lastRight + p < textBox.x / 2.0f) overlap = 0.8f * date->PreferredHeight();
            dateBox = {dateWidth, date->PreferredHeight()};
            date->SetColor(WithAlpha(textColor, labelFade));
            // The box must hold the date too, even under a very short text. The lower bound is
            // capped at messageMaxWidth because std::clamp needs its low limit not to exceed the
            // high one.
            textBox.x =
                std::clamp(text->PreferredWidth(), std::min(dateWidth, messageMaxWidth), messageMaxWidth);
            // The width was just computed anew from text and date, so the name's share has to be
            // applied a second time.
            textBox.x = std::max(textBox.x, withName ? std::min(nameBox.x, messageMaxWidth) : 0.0f);
            text->SetTextContainerSize(textBox);
            dateBox.x = textBox.x;
            date->SetTextContainerSize(dateBox);
        }
        else
        {
            // Clears what an earlier layout may have written when the record has no update time.
            date->SetText(u"");
        }
    }

    // With a text of 48, a date of 14 and a padding of 10, the height is 73 when the date has its
    // own line and 61.8 when it overlaps by 11.2.
    const float h = textBox.y + dateBox.y - overlap + 1.1f * p;
    // The letters keep a padding from the bubble's rounded sides.
    const float side = bubbleSideMargin * p;
    engine::Vec2 bubbleSize;
    if (withName)
    {
        bubbleSize.x = std::max(textBox.x, nameBox.x + p) + 2.0f * side;
        bubbleSize.y = std::max(h + nameBox.y / 2.0f, minBubbleHeight);
        // The bubble may have grown to fit the name, so the text is widened to everything between
        // the side margins, and the date below with it to stay at the right end.
        textBox.x = bubbleSize.x - 2.0f * side;
        text->SetTextContainerSize(textBox);
        if (date) date->SetTextContainerSize({textBox.x, dateBox.y});
    }
    else
    {
        bubbleSize = {textBox.x + 2.0f * side, std::max(h, minBubbleHeight)};
    }

    PelSprite* body = bubble.Get();
    if (!body)
    {
        body = PelSprite::CreateSpriteFromCollection(
            "MessageBubble", &row, bubbleSize, "ButtonIconCollection", "circleR40", true, false, 0.5f, 0.3f);
        if (!body) return;
        bubble = body;
    }
    else
    {
        body->SetSize(bubbleSize);
    }
    body->SetColor(_direction == Direction::In ? ColorUtils::HexToColor("544940")
                                               : ColorUtils::Theme(PelluviaColors::Yellow));
    // Has to follow the colouring of the texts and the bubble: it compares the two and may raise a
    // label's alpha.
    OutlineTexts(body->Color());
    engine::Object& bubbleObject = body->GetObject();
    // From here on the texts are children of the bubble and follow whenever it is moved. Their z
    // of -0.1 puts them in front of it, while the tail's 0.1 puts it behind.
    text->Object().SetParent(&bubbleObject, false);
    // Hangs the text from the bubble's top edge and lowers it by half the name's height, the same
    // half that was added to the bubble's height.
    text->Object().SetLocalPosition(
        {0.0f, bubbleSize.y / 2.0f - textBox.y / 2.0f - 0.65f * p - nameBox.y / 2.0f, -0.1f});
    if (date)
    {
        date->Object().SetParent(&bubbleObject, false);
        date->Object().SetLocalPosition({0.0f, dateBox.y / 2.0f - bubbleSize.y / 2.0f + 0.3f * p, -0.1f});
    }
    if (IPelText* name = FromText(); name && withName)
    {
        name->Object().SetParent(&bubbleObject, false);
        name->Object().SetLocalPosition({(nameBox.x - bubbleSize.x) / 2.0f + side,
                                         bubbleSize.y / 2.0f - nameBox.y / 2.0f - 0.1f * p, -0.1f});
    }
    // Stored before the bubble is placed, as SetSize and AddSenderIcon measure from this size.
    _msgSize = bubbleSize;
    PlaceBubble(bubbleSize.x);
    text->SetText(value);
    MakeHighlight(bubbleSize.y);

    // A tap anywhere on the row reaches the bubble.
    if (auto* collider = bubbleObject.GetComponent<engine::BoxCollider>())
    {
        collider->size.x = _viewWidth;
        // The centre is relative to the bubble, so the bubble's own offset is cancelled: at x = 80
        // the collider's centre becomes -80, the middle of the row. This needs the position that
        // PlaceBubble has just set.
        collider->center.x = -bubbleObject.LocalPosition().x;
    }

    PelSprite* tip = tail.Get();
    if (!tip)
    {
        tip = PelSprite::CreateSpriteFromCollection("Tail", &bubbleObject, tailSize, "ButtonIconCollection",
                                                    "bubbleTail");
        if (!tip) return;
        tail = tip;
    }
    tip->SetColor(body->Color());
    // Sits slightly inside the lower corner on the side the bubble stands at; position and
    // rotation are both mirrored for the other side.
    const float tailX = bubbleSize.x / 2.0f - 0.485f * p;
    tip->GetObject().SetLocalPosition(
        {StandsRight() ? tailX : -tailX, 0.485f * p - bubbleSize.y / 2.0f, 0.1f});
    tip->GetObject().SetLocalRotation(engine::QuatFromEuler({0.0f, 0.0f, StandsRight() ? 225.0f : 135.0f}));
}

// Counts one texture pixel as one unit and only ever shrinks, keeping the proportions: with a
// limit of 300, a 600 by 400 picture becomes 300 by 200 and a 200 by 100 one stays as it is.
void ChatMessage::LayoutPicture(const std::shared_ptr<engine::Texture>& picture)
{
    const float w = static_cast<float>(picture->Width());
    const float h = static_cast<float>(picture->Height());
    const float k = w > messageMaxWidth ? messageMaxWidth / w : 1.0f;
    const engine::Vec2 shown{k * w, k * h};
    if (!bubble)
        bubble = PelSprite::CreateSpriteFromTexture("Image", &GetObject(), shown, picture, true, false, 0.0f);
    _msgSize = shown;
    PlaceBubble(shown.x);
    MakeHighlight(shown.y);
}

// The caller's sprite itself becomes the bubble, at its own size, and is moved under this row, so
// it goes when the row's object is destroyed.
void ChatMessage::LayoutSprite(PelSprite& sprite)
{
    bubble = &sprite;
    sprite.GetObject().SetParent(&GetObject(), false);
    _msgSize = sprite.Size();
    PlaceBubble(_msgSize.x);
    MakeHighlight(_msgSize.y);
}

void ChatMessage::PlaceBubble(float width)
{
    PelSprite* body = bubble.Get();
    if (!body) return;
    // Leaves one padding to the row's end: a view of 400, a bubble of 200 and a padding of 10 give
    // x = 90, with the outer edge at 190 of 200. The left side is the mirror image.
    const float x = _viewWidth / 2.0f - width / 2.0f - PelluviaController::padding;
    body->GetObject().SetLocalPosition({StandsRight() ? x : -x, 0.0f, -1.0f});
}

// Spans the whole row and a little more than the bubble's height. An existing highlight is only
// resized, so a row that is highlighted stays so through a new layout.
void ChatMessage::MakeHighlight(float height)
{
    const engine::Vec2 wanted{_viewWidth, height + 0.5f * PelluviaController::padding};
    if (PelSprite* made = highlight.Get())
    {
        made->SetSize(wanted);
        return;
    }
    PelSprite* made = PelSprite::CreateSpriteFromCollection("MessageHightlight", &GetObject(), wanted,
                                                            "ButtonIconCollection", "square16x16");
    if (!made) return;
    highlight = made;
    // Starts fully transparent; SetHighlighted changes nothing but this alpha.
    made->SetColor({1.0f, 1.0f, 1.0f, 0.0f});
    made->GetObject().SetLocalPosition({0.0f, 0.0f, -0.5f});
}

void ChatMessage::AddSenderIcon()
{
    PelSprite* body = bubble.Get();
    // The check on icon keeps a second call from adding another avatar and shifting the bubble
    // again.
    if (_direction != Direction::In || from.empty() || !body || icon) return;
    const engine::Vec2 iconSize{45.0f, 45.0f};
    PelSprite* made = CreateAvatarIcon(from, iconSize);
    if (!made) return;
    icon = made;
    engine::Object& bubbleObject = body->GetObject();
    made->GetObject().SetParent(&bubbleObject, false);
    // On the bubble's outer side, the bubble moving inwards to make room.
    const float outward = StandsRight() ? 1.0f : -1.0f;
    // Half a padding separates the icon from the bubble, and their lower edges line up. As a child
    // of the bubble, the icon is placed relative to the bubble's centre.
    made->GetObject().SetLocalPosition(
        {outward * (_msgSize.x + iconSize.x + PelluviaController::padding) / 2.0f,
         (iconSize.y - _msgSize.y) / 2.0f, 0.0f});
    const engine::Vec3 pos = bubbleObject.LocalPosition();
    // The bubble moves in by the icon's width and that gap, so the icon's outer edge lands exactly
    // where the bubble's edge was.
    bubbleObject.SetLocalPosition(
        {pos.x - outward * (iconSize.x + 0.5f * PelluviaController::padding), pos.y, pos.z});
}

// Without a bubble there is nothing to press and the row stays passive. An empty callback still
// leaves the long press, which switches the highlight on and off.
void ChatMessage::BindButton(std::function<void(const std::string&)> callback)
{
    PelSprite* body = bubble.Get();
    if (!body) return;
    engine::Object& bubbleObject = body->GetObject();
    ButtonS& button = bubbleObject.AddComponent<ButtonS>();
    button.isScaleOnClick = true;
    bs = &button;
    bubbleObject.SetName(_id);
    if (callback) button.SubscribeOnButtonClick(*this, ButtonS::NameHandler(std::move(callback)));
    button.SubscribeOnButtonLongClick(*this, [this](const std::string&) { SetHighlighted(!_highlighted); });
}

// Going from 200 to 260 wide moves the centre by 30, from x = 90 to 60, and the right edge stays
// at 190. Text and utility bubbles are resized as well; for an image row only the position and the
// stored size change. The texts inside are not laid out again.
void ChatMessage::SetSize(engine::Vec2 value)
{
    PelSprite* body = bubble.Get();
    if (body)
    {
        const engine::Vec3 pos = body->GetObject().LocalPosition();
        // The edge at the row's end stays: the right one, the left one in a mirrored row.
        const float change = (value.x - _msgSize.x) / 2.0f;
        body->GetObject().SetLocalPosition({_rightToLeft ? pos.x + change : pos.x - change, pos.y, pos.z});
        if (_type == Type::Text || _type == Type::Utility) body->SetSize(value);
    }
    _msgSize = value;
}

std::u16string ChatMessage::Caption() const
{
    return _dbm ? engine::Utf::ToUtf16(_dbm->text) : std::u16string();
}

// Applies to text rows only. An unchanged caption returns early, so it neither counts as an edit
// nor renews the time.
void ChatMessage::SetCaption(std::u16string_view value)
{
    if (_type != Type::Text || !_dbm || Caption() == value) return;
    _dbm->edited += 1;
    _dbm->text = engine::Utf::ToUtf8(value);
    // The edit count and the time must be set before LayoutString, which builds the date line from
    // both.
    SetUpdatedAt(TimeUtils::UtcMilliseconds());
    LayoutString(value);
}

void ChatMessage::SetFromTextColor(const engine::Color& color)
{
    if (IPelText* name = FromText()) name->SetColor(color);
    if (PelSprite* made = icon.Get()) made->SetColor(color);
}

// Bubble and tail are separate sprites and must get the same colour to look like one shape. The
// outlines are then chosen anew for it. LayoutString colours the bubble by direction again, so a
// colour set here lasts until the next layout.
void ChatMessage::SetMessageColor(const engine::Color& color)
{
    if (_type != Type::Text) return;
    if (PelSprite* body = bubble.Get()) body->SetColor(color);
    if (PelSprite* tip = tail.Get()) tip->SetColor(color);
    OutlineTexts(color);
}

void ChatMessage::OutlineTexts(const engine::Color& bubbleColour)
{
    // Only white text is handled; the dark letters of outgoing messages and day pills keep their
    // look.
    if (!(textColor == ColorUtils::Theme(PelluviaColors::White))) return;
    const engine::Color outline = ColorUtils::DarkOutlineOf(bubbleColour);
    const engine::Color noRim{0.0f, 0.0f, 0.0f, 0.0f};
    const auto reads = [&bubbleColour](const engine::Color& c)
    {
        // Contrast is judged on the colour as it appears, mixed with the bubble by its alpha:
        // white at alpha 0.7 over a channel of 0.2 shows as 0.76.
        const engine::Color seen{c.r * c.a + bubbleColour.r * (1.0f - c.a),
                                 c.g * c.a + bubbleColour.g * (1.0f - c.a),
                                 c.b * c.a + bubbleColour.b * (1.0f - c.a), 1.0f};
        return ColorUtils::ContrastRatio(seen, bubbleColour) >= 4.5f;
    };
    // A faded time or name that would not read on the bubble is drawn in the full text colour
    // where that reads. A text that reads on the bubble keeps its letters clear of a rim, which
    // would fill the small date line's; else a rim it reads by, at least 2 units wide.
    for (IPelText* label : {TextObj(), DateText(), FromText()})
    {
        if (!label) continue;
        engine::Color c = label->Color();
        if (!reads(c) && c.a < textColor.a && reads(engine::Color{c.r, c.g, c.b, textColor.a}))
        {
            c.a = textColor.a;
            label->SetColor(c);
        }
        // Uses c after a possible rise in alpha, so a label that has just become readable gets no
        // rim.
        label->SetOutline(reads(c) ? noRim : outline, IPelText::ReadableRimShare(label->GetFontSize()));
    }
}

// Relative to the row, and zero once the bubble is gone, which can't be told from a bubble centred
// at the origin.
engine::Vec3 ChatMessage::bubblePos() const
{
    const PelSprite* body = bubble.Get();
    return body ? body->GetObject().LocalPosition() : engine::Vec3(0.0f);
}

// Hides by shrinking instead of deactivating, so the icon's object stays active. A row without an
// avatar returns at once and its name is left alone.
void ChatMessage::EnableIcon(bool value)
{
    PelSprite* made = icon.Get();
    if (!made) return;
    made->GetObject().SetLocalScale(value ? engine::Vec3(1.0f) : nearZeroVector);
    if (!value)
        if (IPelText* name = FromText()) name->Object().SetLocalScale(nearZeroVector);
}

// LayoutString is what creates the tail, so picture and sprite rows ignore this call.
void ChatMessage::ShowTail(bool value)
{
    if (PelSprite* tip = tail.Get()) tip->GetObject().SetActive(value);
}

// The flag is kept even when there is no highlight sprite, and the long press toggles from that
// flag.
void ChatMessage::SetHighlighted(bool value)
{
    _highlighted = value;
    if (PelSprite* made = highlight.Get()) made->SetColor({1.0f, 1.0f, 1.0f, value ? 0.55f : 0.0f});
}

} // namespace pelluvia
