#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Math.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

class IPelText;

// A combination lock of two to six wheels side by side (or stacked, in the vertical mode), each
// with a ring of text items; the item in each wheel's window is its selection, and the
// selection string joins them. A wheel turns by one item per item-height the finger drags
// along it, or by one for a tap on either half; a disabled wheel never turns. The lock reads
// the pointer through InputS. Sizes are scene units; the lock lives on its own object.
class CodeLock final : public PelluviaController
{
public:
    struct ItemPoint
    {
        std::u16string text;
        int id = 0;
    };

    static constexpr int minWheels = 2;
    static constexpr int maxWheels = 6;

    // A lock object "CodeLockObject" under parent at `localPosition` with one wheel per item list
    // (lists beyond the sixth are left out); a zero size means ScreenWidth - padding by
    // ScreenWidth / 2 - padding; zero colours take the theme's text and white. Null with fewer
    // than two lists.
    static CodeLock* Create(engine::Object& parent, engine::Vec3 localPosition,
                            const std::vector<std::vector<ItemPoint>>& itemPoints, engine::Vec2 size,
                            const engine::Color& textColor, const engine::Color& frameColor,
                            bool verticalMode);

    void Update() override;

    // The wheels' selected texts joined with the connector, line feeds removed.
    std::u16string Selection() const;
    // The wheel's selected text; nullopt for a wheel that does not exist.
    std::optional<std::u16string> GetItemSelectedText(int itemNum) const;
    void SelectItemPointByText(int itemNum, std::u16string_view text);
    void SelectItemPointById(int itemNum, int id);
    void EnableItem(int itemNum, bool enable);
    // Turns the wheel by `steps` items (negative: back); the selection callback follows.
    void Turn(int itemNum, int steps);
    // Called with the wheel index whenever a wheel shows another item.
    void SubscribeOnSelection(std::function<void(int)> callback) { onSelection = std::move(callback); }
    // The wheel's object (its collider is the area the finger turns it in).
    engine::Object* WheelObject(int itemNum) const;
    int ItemsCount() const { return static_cast<int>(wheels.size()); }
    engine::Vec2 Size() const { return size_; }
    bool VerticalMode() const { return verticalMode_; }
    // The item nearest the window shows (ids and texts), front first.
    const std::vector<ItemPoint>& Items(int itemNum) const
    {
        return wheels[static_cast<std::size_t>(itemNum)].items;
    }
    int SelectedIndex(int itemNum) const { return wheels[static_cast<std::size_t>(itemNum)].selected; }
    // Fixes every item text to the smallest font size any of them needs.
    void SetEqualItemSizes();

    std::u16string selectionConnector;

private:
    struct Wheel
    {
        std::vector<ItemPoint> items;
        int selected = 0;
        bool enabled = true;
        engine::Object* object = nullptr;
        // Labels for the items before, at and after the window.
        std::vector<IPelText*> labels;
    };

    void Build(const std::vector<std::vector<ItemPoint>>& itemPoints, const engine::Color& textColor,
               const engine::Color& frameColor);
    void Show(Wheel& wheel);
    int WheelUnderPointer(engine::Vec3 pointer) const;

    std::vector<Wheel> wheels;
    engine::Vec2 size_{0.0f};
    bool verticalMode_ = false;
    std::function<void(int)> onSelection;
    int heldWheel = -1;
    float heldStart = 0.0f;
    int heldSteps = 0;
    bool heldMoved = false;
};

} // namespace pelluvia
