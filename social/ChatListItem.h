#pragma once

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

class IPelText;
class PelSprite;

// One row of the chat list: a full-width background named with the room id that reports a tap,
// the room picture (or its initials on a warm disc) at the left end and the title beside it.
// Scene units (padding = PelluviaController::padding). The row's objects live under the
// objects root until the list parents them; destroying Obj() removes the row. Main thread only.
class ChatListItem final
{
public:
    static constexpr float itemHeight = 60.0f;
    static constexpr int itemFontSize = 20;
    static constexpr engine::Vec2 iconSize{0.85f * itemHeight, 0.85f * itemHeight};

    // lastUpdate: the room's last update in server ticks (the list only orders by it).
    ChatListItem(std::string id, std::u16string name, float width,
                 std::shared_ptr<engine::Texture> iconTexture, std::int64_t lastUpdate,
                 std::function<void(const std::string&)> onClick);

    const std::string& Id() const { return _id; }
    const std::u16string& Name() const { return _name; }
    // The background's object, or null once it is destroyed.
    engine::Object* Obj() const;
    PelSprite* Icon() const { return _icon.Get(); }
    IPelText* Title() const;
    std::int64_t LastUpdate() const { return _lastUpdate; }
    // The background's size, (0, 0) when it is gone.
    engine::Vec2 Size() const;

    // The initials of a room name: first characters of the first two words (split at spaces)
    // when there are two or more, else its first two characters; upper-cased.
    static std::u16string Initials(std::u16string_view name);

private:
    std::string _id;
    std::u16string _name;
    engine::Handle<PelSprite> _obj;
    engine::Handle<engine::Object> t;
    engine::Handle<PelSprite> _icon;
    std::int64_t _lastUpdate = 0;
    engine::Color textColor{0.0f, 0.0f, 0.0f, 1.0f};
    float padding = 0.0f;
};

} // namespace pelluvia
