#pragma once

#include "app/ComponentS.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

#include <string>

namespace engine
{
class BoxCollider;
class Object;
} // namespace engine

namespace pelluvia
{

// One tappable Bible link over the characters of a reference in a text: an object "TextLink"
// under the text object with a box collider of its size and an underline in the link colour
// along its lower edge. A press on it raises clicked with the link's search text and reference.
// Sizes are the text object's local units; the collider grows each frame, when the text is drawn
// small, to a finger's tap on screen (1/18 of the screen's shorter side each way). It goes with
// its text object.
class TextLinkObj final : public ComponentS
{
public:
    // A new "TextLink" under parentTrf at lpos of `size`, underlined in `color`; its search text
    // is bibleText. nullptr without a world.
    static TextLinkObj* CreateInstance(engine::Object* parentTrf, engine::Vec2 size, engine::Vec3 lpos,
                                       const engine::Color& color, std::u16string_view bibleText);

    // The handler for presses (search text, reference); it ends with owner and replaces the last.
    void SubscrOnClick(const engine::Instance& subscriber,
                       std::function<void(const std::u16string&, const std::u16string&)> textCallback);

    engine::Vec2 Size() const { return _size; }
    int Index() const { return index; }
    void SetIndex(int value) { index = value; }
    const std::u16string& SearchText() const { return searchText; }
    void SetSearchText(std::u16string value) { searchText = std::move(value); }
    const std::u16string& SearchRef() const { return searchRef; }
    void SetSearchRef(std::u16string value) { searchRef = std::move(value); }

    void OnMouseDownS() override;
    void LateUpdate() override;

private:
    void CreateObj(const engine::Color& color);
    // Sizes the collider to the characters, at least a finger's tap on screen at the current scale.
    void FitTapArea();

    engine::Vec2 _size{0.0f};
    int index = 0;
    engine::Handle<engine::BoxCollider> bc;
    std::u16string searchText;
    std::u16string searchRef;
    engine::Signal<const std::u16string&, const std::u16string&> clicked;
};

} // namespace pelluvia
