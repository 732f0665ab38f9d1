#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine
{
class Material;
class Object;
} // namespace engine

namespace pelluvia
{

class IPelText;
class WheelAiming;

// A combination lock of two to six wheels side by side, the first at the left (at the right
// when the items are of a right-to-left script), or stacked in the vertical mode: one
// drum picker (WheelAiming) per wheel, each with a ring of text items; the item at the front of
// each drum is its selection, and the selection string joins them. A row of wheels turns up and
// down, a column sideways; the drums take the pointer themselves (InputS) and snap to an item
// when released. Sizes are scene units; the lock lives on its own object and owns its wheels.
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
    // How far in from its edge the frame's fill ends, in scene units: the frame's picture is a
    // ring 4 to 16 units in from its edge (one unit a pixel, its corners kept at any size), and
    // 15 units lie under the ring along its sides and at its rounded corners.
    static constexpr float frameRingInset = 15.0f;

    // A lock object "CodeLockObject" under parent at `localPosition` with one wheel per item list
    // (lists beyond the sixth are left out); a zero size means ScreenWidth - padding by
    // ScreenWidth / 2 - padding; a zero text colour takes the theme's default text, a zero frame
    // colour white. The first wheel carries the light when isLight; a null material takes
    // "Materials/LineMeter3". Null with fewer than two lists.
    static CodeLock* Create(engine::Object& parent, engine::Vec3 localPosition,
                            const std::vector<std::vector<ItemPoint>>& itemPoints, engine::Vec2 size,
                            const engine::Color& textColor, const engine::Color& frameColor,
                            bool verticalMode, bool isLight = true,
                            std::shared_ptr<engine::Material> wheelMat = nullptr);
    // A horizontal lock of lockItemsCount wheels of wheelPointsCount items "." with ids 0, 1, 2 ...
    static CodeLock* Create(engine::Object& parent, engine::Vec3 localPosition, int wheelPointsCount,
                            int lockItemsCount, engine::Vec2 size);

    // New texts for the wheel's items, with ids 0, 1, 2 ...
    void SetItemTexts(int itemNum, const std::vector<std::u16string>& texts);
    // New texts and ids for the wheel's items, in ring order; nothing for a wheel that does not
    // exist or a list shorter than the wheel (items beyond the wheel's are left out).
    void SetItemTexts(int itemNum, const std::vector<ItemPoint>& itemPoints);
    // The wheels' selected texts joined with the connector, line feeds removed.
    std::u16string Selection() const;
    // The wheel's selected text; nullopt for a wheel that does not exist.
    std::optional<std::u16string> GetItemSelectedText(int itemNum) const;
    // Turn the wheel to the first item whose text, tag ("wheel_item") or id matches; nothing when
    // the wheel or the item does not exist. A disabled wheel is turned too.
    void SelectItemPointByText(int itemNum, std::u16string_view pointText);
    void SelectItemPointByTag(int itemNum, std::string_view pointTag);
    void SelectItemPointById(int itemNum, int id);
    // To item pointNum of the wheel when it is below the first wheel's item count.
    void SelectItemPointByNum(int itemNum, int pointNum);
    // Pauses (false) or resumes (true) the wheel's drum.
    void EnableItem(int itemNum, bool enable);
    // Called with the wheel index whenever a wheel brings another item to the front; replaces any
    // earlier callback.
    void SubscribeOnSelection(std::function<void(int)> callback);
    // The wheel's drum object, named "CodeLockItem" + index (its collider is where the finger
    // turns it), or null.
    engine::Object* WheelObject(int itemNum) const;
    WheelAiming* Wheel(int itemNum) const;
    int ItemsCount() const { return static_cast<int>(wheels.size()); }
    engine::Vec2 Size() const { return _size; }
    bool VerticalMode() const { return _verticalMode; }
    // The wheel's items (ids and texts) in ring order.
    const std::vector<ItemPoint>& Items(int itemNum) const
    {
        return wheels[static_cast<std::size_t>(itemNum)].items;
    }
    bool EqualItemSizes() const { return _equalItemSizes; }
    void SetEqualItemSizes(bool value);
    // Fixes every item text to the smallest font size any of them needs.
    void SetEqualItemSizes();

    std::u16string selectionConnector;

private:
    struct LockWheel
    {
        std::vector<ItemPoint> items;
        engine::Handle<WheelAiming> picker;
        std::vector<IPelText*> texts;
    };

    void CreateObj(const std::vector<std::vector<ItemPoint>>& itemPoints,
                   std::shared_ptr<engine::Material> wheelMat, bool withLight, const engine::Color& textColor,
                   const engine::Color& frameColor);
    void SelectIndex(int itemNum, int index);

    int _itemsCount = 2;
    int _itemPointsCount = 2;
    std::vector<LockWheel> wheels;
    engine::Vec2 _size{0.0f};
    bool _verticalMode = false;
    bool _equalItemSizes = false;
    std::function<void(int)> onSelection;
};

} // namespace pelluvia
