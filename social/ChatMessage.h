#pragma once

#include "app/PelluviaController.h"
#include "social/ChatDates.h"
#include "social/DBMessage.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class ButtonS;
class IPelText;
class PelSprite;

// One row of a chat room: a speech bubble with the text, a small date line and a tail (Text),
// a picture or an emoji sticker (Image), or a centred date separator (Utility); in public
// rooms incoming rows carry the sender's name and a round icon with the sender's initials. It
// holds the message record, lays itself out from the text and fonts and reports its size
// (Size) to the room, which stacks the rows. Own rows (Out) sit on the right in the theme's
// yellow, others (In) on the left in a dark brown-grey.
//
// Scene units (padding = PelluviaController::padding). The row object "Message_" + id (or
// "utility") carries the component and is destroyed by the room. Main thread only.
class ChatMessage final : public PelluviaController
{
public:
    enum class Type
    {
        Text = 0,
        Image = 1,
        Link = 2,
        Choose = 3,
        Utility = 4,
    };
    enum class Direction
    {
        Out = 0,
        In = 1,
    };
    // What a row shows: a text, a picture, or a sprite that becomes the bubble (a sticker).
    using Content = std::variant<std::u16string, std::shared_ptr<engine::Texture>, PelSprite*>;

    static constexpr engine::Vec2 tailSize{30.0f, 15.0f};
    // A message reads as a line of a children's book on a screen 720 units high.
    static constexpr int messageFontSize = 30;
    // The time under a message (and, 4 larger, a sender's name): smaller than the message, yet
    // big enough to read at a glance.
    static constexpr int dateFontSize = 24;
    // The day between the rows: its words and its pill's height, units.
    static constexpr float dayFontSize = 28.0f;
    static constexpr float dayPillHeight = 46.0f;
    static constexpr float minBubbleHeight = 45.0f;
    // Room between a text bubble's sides and its letters, paddings on each side.
    static constexpr float bubbleSideMargin = 1.0f;
    // The fewest pixels a message's letters and its time are drawn with. The scene is 720 units
    // across the window's shorter side at every window size, so a window of fewer pixels (640 x
    // 360 shows half a pixel per unit) draws each unit smaller: there a font grows to its floor
    // when its units fall below it. At 720 pixels and more the sizes above stand.
    static constexpr float messageFloorPixels = 14.0f;
    static constexpr float dateFloorPixels = 12.0f;
    // The time and a sender's name are faded to 0.7 of the text's alpha only where they are
    // drawn with at least this many pixels: thinner strokes come out lighter than their colour
    // and a faded line falls below 4.5 : 1 on its bubble, so there it takes the full colour.
    static constexpr float fadedLabelFloorPixels = 16.0f;

    // A font of `units` scene units raised so that it is drawn with at least `floorPixels` at
    // `pixelsPerUnit` (none when that is not above 0).
    static float FontForWindow(float units, float floorPixels, float pixelsPerUnit);

    // Builds a row under no parent (the room parents it). A null record gets an empty one of
    // the current room. The callback gets the message id on a tap. Null for a null sprite or
    // a null picture. A right-to-left room mirrors the row: own messages on the left, other
    // people's on the right, tails and sender icons turned with them.
    static ChatMessage* CreateMessage(Content obj, Direction dir, std::string_view id,
                                      std::shared_ptr<DBMessage> dbm, float viewWidth,
                                      std::u16string_view from,
                                      std::function<void(const std::string&)> callback,
                                      bool rightToLeft = false);
    // The letters of own messages (and of the answers a child picks to send): the theme's
    // yellow of their bubbles darkened to a deep brown, which reads on it at 8 : 1 and more, the
    // time line at 0.7 of it at 4.5 : 1; white letters read there only on a rim that fills the
    // small time line.
    static engine::Color OwnTextColor();
    // A centred date separator, half the row wide and 25 high, without tail.
    static ChatMessage* CreateUtilityBubble(std::u16string_view msg, float viewWidth);
    // A round icon with the initials of `name` under the objects root.
    static PelSprite* CreateAvatarIcon(std::u16string_view name, engine::Vec2 size);
    // The initials: first letters of the first two parts when `name` splits (at any of the
    // separators: space, '_' and '.' for a sender) into two or more, else its first two
    // characters; upper-cased.
    static std::u16string Initials(std::u16string_view name, std::u16string_view separators = u" _.");

    const std::shared_ptr<DBMessage>& dbm() const { return _dbm; }
    void SetDbm(std::shared_ptr<DBMessage> value);
    // Local creation and edit times (server ticks less the server offset).
    ChatDates::Local CreatedAt() const;
    ChatDates::Local UpdatedAt() const;
    // Stores the UTC ticks of `utcMilliseconds` plus the server offset.
    void SetUpdatedAt(std::int64_t utcMilliseconds);

    Type MessageType() const { return _type; }
    const std::string& Id() const { return _id; }
    void SetId(std::string value);
    bool Output() const { return _direction == Direction::Out; }
    // Whether the bubble stands at the row's right end: own messages, unless mirrored.
    bool StandsRight() const { return Output() != _rightToLeft; }
    engine::Vec2 Size() const { return _msgSize; }
    // Moves the bubble by half the width change (its right edge stays) and resizes Text and
    // Utility bubbles.
    void SetSize(engine::Vec2 value);
    bool Removable() const { return _removable; }
    int Modified() const { return _dbm ? _dbm->edited : 0; }
    std::u16string Caption() const;
    // Text rows only, and only a different text: counts an edit, stamps the edit time and lays
    // the row out again (its height may change).
    void SetCaption(std::u16string_view value);
    void SetFromTextColor(const engine::Color& color);
    void SetMessageColor(const engine::Color& color);
    engine::Vec3 bubblePos() const;
    void EnableIcon(bool value);
    void ShowTail(bool value);
    bool Highlighted() const { return _highlighted; }
    void SetHighlighted(bool value);

    IPelText* TextObj() const;
    IPelText* DateText() const;
    IPelText* FromText() const;
    PelSprite* Bubble() const { return bubble.Get(); }
    PelSprite* Tail() const { return tail.Get(); }
    PelSprite* Icon() const { return icon.Get(); }

private:
    void LayoutString(std::u16string_view text);
    void LayoutPicture(const std::shared_ptr<engine::Texture>& picture);
    void LayoutSprite(PelSprite& sprite);
    void PlaceBubble(float width);
    void AddSenderIcon();
    void MakeHighlight(float height);
    // A white text, date line and sender name stand on a dark outline of the bubble's colour,
    // so that they read on a light bubble (the yellow of an own message, a task's question
    // colour); a dark text needs none.
    void OutlineTexts(const engine::Color& bubbleColour);
    void BindButton(std::function<void(const std::string&)> callback);
    static std::u16string DateLine(const DBMessage& message, const ChatDates::Local& updated);

    std::shared_ptr<DBMessage> _dbm;
    Type _type = Type::Text;
    std::string _id;
    Direction _direction = Direction::Out;
    bool _rightToLeft = false;
    engine::Vec2 _msgSize{0.0f};
    bool _removable = true;
    std::u16string from;
    float _viewWidth = 0.0f;
    float messageMaxWidth = 0.0f;
    engine::Handle<engine::Object> t;
    engine::Handle<engine::Object> dt;
    engine::Handle<engine::Object> ft;
    engine::Color textColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Handle<PelSprite> bubble;
    engine::Handle<PelSprite> highlight;
    engine::Handle<PelSprite> icon;
    engine::Handle<PelSprite> tail;
    engine::Handle<ButtonS> bs;
    bool _highlighted = false;
};

} // namespace pelluvia
