#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <algorithm>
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
// when released. In a row, each drum's front item stands on a plate as wide as every other
// drum's, so that the front items read as one line. Each drum is shaded towards its rims; while
// it rests, a ring of fewer than six items (whose neighbours stand edge-on at the rims) shows
// them faint and small on either side of the front item, and an empty item shows as a faint
// dash. Sizes are scene units; the lock lives on its own object and owns its wheels, their
// plates and their marks.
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
    // The largest font of the item texts, which are fitted down to itemFontMin: itemFontMax, or on a drum
    // more than itemFontMax / itemFontShare (about 188) units across the turn that share of its
    // width, so that a large drum does not show a syllable a fifth of its height; the faint
    // neighbours, at neighbourOffset, keep clear of a front item of that size.
    static constexpr float itemFontMax = 60.0f;
    static constexpr float itemFontMin = 18.0f;
    static constexpr float itemFontShare = 0.32f;
    // A ring of fewer items shows its resting neighbours as faint copies (NeighbourText).
    static constexpr int neighbourItemsBelow = 6;
    // The faint neighbours: their distance from the drum's middle and their box across the turn,
    // as shares of the drum's width across (its diameter), and their font as a share of the
    // front item's.
    static constexpr float neighbourOffset = 0.36f;
    static constexpr float neighbourBox = 0.22f;
    static constexpr float neighbourFont = 0.68f;
    // The faint neighbours never read smaller than this (scene units) while the front item's
    // font allows it: words a child reads beside the front one, not a texture.
    static constexpr float neighbourFontMin = 28.0f;
    // The front items' plates: their height in lines of the items' font, and how deep a shade of
    // the drum's rim colour they take (CreateBlankSlot's strength).
    static constexpr float plateLines = 1.4f;
    static constexpr float plateStrength = 0.6f;
    // A drum fitted to its words (LengthForWords): the lock's widest word and this many paddings
    // across (its plate's four, half a padding to either divider and one spare), and at least
    // this share of the drum's width across the turn, so that a lock of syllables keeps the shape
    // of a drum.
    static constexpr float fittedDrumPaddings = 6.0f;
    static constexpr float fittedDrumLeast = 0.6f;
    // The neighbours' font for front items of `front` scene units.
    static float NeighbourFontFor(float front)
    {
        return std::min(front, std::max(neighbourFont * front, neighbourFontMin));
    }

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

    // A blank slot "BlankSlot" under parent: a rounded plate of `size` scene units a shade of ink
    // deeper than its ground, on a rim deeper still (strength 1 the full shade, less fainter);
    // it stands for an empty place and is owned by parent. Null without a world.
    static engine::Object* CreateBlankSlot(engine::Object& parent, engine::Vec3 localPosition,
                                           engine::Vec2 size, const engine::Color& ground,
                                           const engine::Color& ink, float strength = 1.0f);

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
    // The faint copy of the wheel's resting neighbour on the side the drum turns from: before
    // (above in a row, left in a column) or after the front item; null when the wheel does not
    // exist or its ring shows its neighbours itself. Hidden while the drum turns.
    IPelText* NeighbourText(int itemNum, bool before) const;
    // The faint dash "CodeLockEmptyMark" standing for an empty item: at the front (place 0), or
    // at the neighbour before (1) or after (2); null when there is none. Shown only while the drum
    // rests on an empty item there.
    engine::Object* EmptyMark(int itemNum, int place) const;
    // The plate behind the wheel's front item in a row of wheels, a little deeper than the drum:
    // every wheel's is as wide, centred on its drum, so the front words read as one row of
    // windows; null in the vertical mode or for a wheel that does not exist.
    engine::Object* WordPlate(int itemNum) const;
    // Whether the drum stands still on its front item (its front point within 3 % of the drum's
    // radius of the middle).
    bool WheelRests(int itemNum) const;
    void Update() override;
    // The length along a row of wheels (scene units) at which every drum is only as wide as the
    // lock's widest word needs at the items' shared font: at most the lock's own length, which
    // it is in a column or before SetEqualItemSizes has run.
    float LengthForWords() const;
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
        // The side the item texts lean to on the screen: -1 left, 0 middle, 1 right.
        float lean = 0.0f;
        // The neighbours before and after; empty handles on a ring that shows its own.
        engine::Handle<engine::Object> neighbours[2];
        // The empty items' dashes at the front, before and after.
        engine::Handle<engine::Object> marks[3];
        // The item texts' box (scene units).
        engine::Vec2 itemBox{0.0f};
        // The plate behind the front item; empty in the vertical mode.
        engine::Handle<engine::Object> plate;
        // The drum's width along the row, between the dividers (scene units).
        float drumWidth = 0.0f;
    };

    void CreateObj(const std::vector<std::vector<ItemPoint>>& itemPoints,
                   std::shared_ptr<engine::Material> wheelMat, bool withLight, const engine::Color& textColor,
                   const engine::Color& frameColor);
    void SelectIndex(int itemNum, int index);
    // The drum's shading and, on a small ring, the faint neighbours; the empty items' dashes (lock
    // units: the wheel's centre, the item box, the drum's width across, colours of the items and
    // of the drum).
    void AddWheelMarks(LockWheel& wheel, engine::Vec3 centre, engine::Vec2 itemBox, float across,
                       const engine::Color& text, const engine::Color& drum);
    // Narrows a leaning wheel's item boxes (and its neighbours') to the wheel's own widest word at
    // the items' fixed font and a padding, at most its plate's width less a padding, centred on
    // the drum; nothing on a wheel that does not lean.
    static void CentreLeaningWords(LockWheel& wheel);
    // An empty item's dash for items of that font size (scene units), at the front or beside it.
    static engine::Vec2 MarkSize(const LockWheel& wheel, float font, bool neighbour);
    // Sizes the dashes to items of that font size (scene units).
    void SizeMarks(LockWheel& wheel, float font);
    // Sizes the wheel's plate to `width` by items of that font size (scene units), at most
    // PlateWidthMax.
    static void SizePlate(LockWheel& wheel, float width, float font);
    // The widest plate the wheel's drum holds, half a padding clear of the dividers on either side
    // (scene units).
    static float PlateWidthMax(const LockWheel& wheel);
    // Fixes every item text to `font` scene units and its rim to match; the widest item text as
    // rendered (scene units).
    float FixItemFont(float font);
    // Whether the drum's front point (an index into its points, checked) stands within 3 % of
    // its radius of the middle.
    bool FrontRests(const WheelAiming& picker, const std::vector<engine::Object*>& points, int front) const;
    // Shows the neighbours and dashes of a resting drum, hides them while it turns.
    void ShowWheelMarks(LockWheel& wheel);

    // The items' largest font on these drums (scene units).
    float itemFontTop = itemFontMax;
    // The widest item text at the shared font (scene units); 0 until the items share one.
    float widestWord = 0.0f;
    int _itemsCount = 2;
    int _itemPointsCount = 2;
    std::vector<LockWheel> wheels;
    engine::Vec2 _size{0.0f};
    bool _verticalMode = false;
    bool _equalItemSizes = false;
    std::function<void(int)> onSelection;
};

} // namespace pelluvia
