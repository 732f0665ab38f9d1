#pragma once

#include "engine/core/Math.h"

#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The state of TaskUtilsLetters: its random generator.
struct TaskUtilsLettersState
{
    std::mt19937 rnd{std::random_device{}()};
};

// The task toolkit's letter-tile and grid helpers that the letter keyboard needs below the
// toolkit's layer: tiles of letters in a grid, existing objects laid into an area, the grid
// shape for a number of items, and the shuffles. Scene units; main thread only.
class TaskUtilsLetters final
{
    static inline TaskUtilsLettersState state;

public:
    TaskUtilsLetters() = delete;

    // The grid (columns, rows) for objCount items whose cells best keep the items' proportion in
    // an area (only the ratios of the sizes count); forceMinRemainder prefers an exactly filled
    // grid, forLastColumnFill puts spare cells in the last column.
    static engine::Vec2 GetOptimalColRowCount(engine::Vec2 areaSize, engine::Vec2 objSizeOnlyForRatio,
                                              int objCount, bool forLastColumnFill = false,
                                              bool forceMinRemainder = false);
    // columns = ceil(sqrt(n) x width / height), rows = ceil(n / that).
    static engine::Vec2 GetSimpleOptColRowCount(engine::Vec2 areaSize, int objCount);
    // A random order of 0..iCount - 1 that is never the identity (below 2: {0}).
    static std::vector<int> RandomInt(int iCount);
    // The characters shuffled so that at least one moves to a place holding another character
    // when the text allows it (up to 10 draws).
    static std::u16string RandomString(std::u16string_view strIn);
    // In place; for two or more elements no element keeps its place.
    template <class T>
    static void ShuffleArray(std::vector<T>& arr)
    {
        for (std::size_t i = arr.size(); i-- > 1;)
        {
            std::uniform_int_distribution<std::size_t> pick(0, i - 1);
            std::swap(arr[i], arr[pick(state.rnd)]);
        }
    }

    // One copy of instantObj per letter under areaParent, laid out in reading order with
    // columCount per row and fitted into areaParentRect (its width and height) with the
    // paddings, at z iconPosZ; each named name_base_Icons + "_" + the index in three digits, with
    // a text "letterMesh" (unless the copy has a text) showing the letter and an ItemAnim
    // (itemId, text); a space gives an empty cell (renderer and collider off). isIndexedColor
    // colours the tiles from the score palette (idxColor >= 0: that index; otherwise by index or,
    // with isRandom, by a random order). Empty with the warning "columCount = 0! , not create
    // letters!" when columCount is 0.
    static std::vector<engine::Object*>
    CreateLettersToArea(const engine::Object& instantObj, std::string_view name_base_Icons,
                        engine::Object& areaParent, engine::Vec4 areaParentRect, std::u16string_view arLetter,
                        bool isRandom, int columCount, engine::Vec2 iconPaddings, float iconPosZ,
                        bool isIndexedColor, bool isAnimTextMesh, float fontScale, bool alignUP,
                        int idxColor = -1, int iColorMode = 0, bool replaceDashes = true);
    // Lays existing objects into areaParent's area (its 3D or 2D box collider) in lines, each of
    // its own size, with spacing and padding (a true newLines entry ends a line after that
    // object), shifted for the anchor of the area's sliced sprite (ParentAnchorShift): names
    // them objsBaseName + "_" + index, parents and scales them, z -5, tag "item",
    // fills their ItemAnim; idxColor >= 0 colours text items from the palette.
    static void SetObjsInArea(const std::vector<engine::Object*>& objs, std::string_view objsBaseName,
                              const std::vector<engine::Vec2>& objsSizes, engine::Object* areaParent,
                              engine::Vec2 objsSpacing, engine::Vec2 objsPadding, int anchorToArea = 4,
                              const std::vector<bool>* newLines = nullptr, int idxColor = -1);

    // The size of an area object: its 3D box collider's, else its 2D one's, else (0, 0).
    static engine::Vec2 AreaSize(const engine::Object& area);
    // The shift that puts positions computed about an area's centre into the local space of a
    // sprite anchored at `anchor`: (0, -H / 2) for UpperCenter, (0, H / 2) for LowerCenter,
    // nothing for the centre and for the side columns.
    static engine::Vec2 ParentAnchorShift(int anchor, engine::Vec2 areaSize);

    // The toolkit's shared random generator.
    static std::mt19937& Rnd() { return state.rnd; }
    static void Seed(std::uint32_t seed) { state.rnd.seed(seed); }
    static void ResetForTests() { state = TaskUtilsLettersState(); }
};

} // namespace pelluvia
