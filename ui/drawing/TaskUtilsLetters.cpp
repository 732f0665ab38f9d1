/*
 * Chooses grid shapes, shuffles, and lays tiles or existing objects out in an area. Both layout
 * functions let CalcScaleIcon compute one common scale and a list of positions, then parent, scale
 * and place each object and record the result in its ItemAnim. The shuffles and the random tile
 * colours draw from one shared generator, so after seeding, the results depend on the order of the
 * calls. The grid functions are pure arithmetic and touch no state.
 */
#include "ui/drawing/TaskUtilsLetters.h"

#include "app/ColorUtils.h"
#include "ui/drawing/CalcScaleIcon.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Anchor.h"
#include "engine/render/Drawable.h"
#include "engine/render/SlicedSprite.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numeric>

namespace pelluvia
{
namespace
{

// A trial shape in whole cells, so that its cell count can be compared with the item count
// exactly.
struct Grid
{
    int c = 0;
    int r = 0;
};

// "x - 1" of the grid rules: one less, but never below 1.
int Less(int x)
{
    return x > 1 ? x - 1 : x;
}

// Pads with zeros so that names sort in index order: 7 gives "007". From 1000 on the number simply
// grows longer, which the buffer has room for.
std::string Index3(int i)
{
    char digits[16];
    std::snprintf(digits, sizeof digits, "%03d", i);
    return digits;
}

} // namespace

// Starts from the real-valued grid that matches the proportions, rounds it, and then corrects the
// rounding by small steps. Throughout, e is the number of spare cells: negative means too few, 0
// an exact fit. It has to be recomputed after c or r changes. Both sizes must be positive, since
// they are divided by.
engine::Vec2 TaskUtilsLetters::GetOptimalColRowCount(engine::Vec2 areaSize, engine::Vec2 objSizeOnlyForRatio,
                                                     int objCount, bool forLastColumnFill,
                                                     bool forceMinRemainder)
{
    const int n = objCount;
    const float ax = areaSize.x / objSizeOnlyForRatio.x;
    const float ay = areaSize.y / objSizeOnlyForRatio.y;
    const float ratio = ax / ay;
    // Solves c * r = n with c / r = ratio. Eight square items in a 400 x 200 area give ratio 2, r0
    // = 2 and so 4 columns by 2 rows.
    const float r0 = std::sqrt(static_cast<float>(n) / ratio);
    // Halves to the even neighbour (the default rounding mode).
    int c = static_cast<int>(std::nearbyint(ratio * r0));
    int r = static_cast<int>(std::nearbyint(r0));
    int e = c * r - n;
    const auto excess = [n](Grid g) { return g.c * g.r - n; };
    bool finalRule = true;
    if (forceMinRemainder)
    {
        if (e == 0) return {static_cast<float>(c), static_cast<float>(r)};
        // The neighbouring shapes one step away; the loop below keeps just those that hold exactly
        // n cells. The comparison there is strict, so on equal distance the earlier entry wins and
        // the order of this list matters.
        const Grid candidates[] = {{c + 1, Less(r)}, {Less(c), r + 1}, {Less(c), r},
                                   {c, Less(r)},     {c + 1, r},       {c, r + 1}};
        const Grid* best = nullptr;
        float bestDistance = 777.0f;
        for (const Grid& g : candidates)
        {
            if (excess(g) != 0) continue;
            const float distance = std::fabs(static_cast<float>(g.c / g.r) - ratio);
            if (distance < bestDistance)
            {
                bestDistance = distance;
                best = &g;
            }
        }
        if (best) return {static_cast<float>(best->c), static_cast<float>(best->r)};
        if (e < 0)
        {
            // No exact neighbour and too few cells: grow by one column or row at a time, three
            // times at most. Each pass takes the next trial shape, built from the current c and r.
            // Five items at ratio 1 start as 2 x 2; the trial 1 x 3 gives t below ratio, so a
            // column is added and 3 x 2 holds them.
            for (int j = 0; j < 3 && e < 0; ++j)
            {
                const Grid growth[] = {{Less(c), r + 1}, {Less(c), r}, {c, Less(r)}};
                const Grid g = growth[j];
                const float t = (ax * static_cast<float>(g.c)) / (ay * static_cast<float>(g.r));
                if (t > ratio)
                    ++r;
                else
                    ++c;
                e = c * r - n;
            }
            if (e < 0) return {static_cast<float>(c), static_cast<float>(r)};
        }
    }
    else
    {
        // The spare cells make up one whole row, which can go. Six items at ratio 0.4 round to 2 x
        // 4 with 2 spare, and become an exact 2 x 3.
        if (e == c)
        {
            r -= 1;
            if (e == r) c -= 1;
        }
        e = c * r - n;
        // Rounding down may leave too few cells. A column is added while the grid is narrower than
        // the area asks for, at most two cells are lacking, or there are fewer than five columns;
        // otherwise a row. Five items at ratio 1 go from 2 x 2 to 3 x 2.
        for (int step = 0; step < 3 && e < 0; ++step)
        {
            if (static_cast<float>(c) / static_cast<float>(r) <= ratio || e >= -2 || c < 5)
                ++c;
            else
                ++r;
            e = c * r - n;
        }
        if (e < 0) return {static_cast<float>(c), static_cast<float>(r)};
        // An exact fit needs no trimming at the end.
        if (e == 0) finalRule = false;
        if (e > 0)
        {
            // Line length per spare cell: a low value means that much of a line stays empty, and
            // only then are other shapes tried.
            const float u = static_cast<float>(forLastColumnFill ? r : c) / static_cast<float>(e);
            const float limit = forLastColumnFill ? 1.3f : 1.5f;
            if (u <= limit)
            {
                // Higher is better: an exact fit beats the rest with 7777, and a shape too small
                // for n scores 0, so it can't be chosen.
                const auto score = [&](Grid g)
                {
                    const int x = excess(g);
                    if (x >= 1)
                        return static_cast<float>(forLastColumnFill ? g.r : g.c) / static_cast<float>(x);
                    return x == 0 ? 7777.0f : 0.0f;
                };
                const Grid a{c + 1, Less(r)};
                const Grid b{Less(c), r + 1};
                const float sa = score(a);
                const float sb = score(b);
                // Ties go to the wider shape. Seven items at ratio 1 start as 3 x 3 with 2 spare,
                // u = 1.5; 4 x 2 and 2 x 4 both score 4, so 4 x 2 is taken. With forLastColumnFill
                // the limit is 1.3 and 3 x 3 stays.
                if (sa > u && sa >= sb)
                {
                    c = a.c;
                    r = a.r;
                }
                else if (sb > sa && sb > u)
                {
                    c = b.c;
                    r = b.r;
                }
                e = c * r - n;
            }
        }
    }
    // A single row or column needs no spare cells, so its length becomes exactly n.
    if (finalRule && e >= 1)
    {
        if (r == 1) c = n;
        if (c == 1) r = n;
    }
    return {static_cast<float>(c), static_cast<float>(r)};
}

engine::Vec2 TaskUtilsLetters::GetSimpleOptColRowCount(engine::Vec2 areaSize, int objCount)
{
    // The rows are derived from the unrounded q, so the grid is never too small but may hold a
    // spare row: 10 items in 300 x 200 give q = 4.74, hence 5 columns and ceil(2.11) = 3 rows.
    const float q = std::sqrt(static_cast<float>(objCount)) * areaSize.x / areaSize.y;
    return {std::ceil(q), std::ceil(static_cast<float>(objCount) / q)};
}

std::vector<int> TaskUtilsLetters::RandomInt(int iCount)
{
    // Even a count of 0 gives one entry, so callers must loop by their own count and not by the
    // size of the result.
    if (iCount < 2) return {0};
    std::vector<int> order(static_cast<std::size_t>(iCount));
    std::iota(order.begin(), order.end(), 0);
    // Fisher-Yates from the back: each step fixes the last open place with a pick from those still
    // open, itself included, which is why the untouched order can come up.
    for (int m = iCount; m >= 2; --m)
    {
        std::uniform_int_distribution<int> pick(0, m - 1);
        std::swap(order[static_cast<std::size_t>(pick(state.rnd))], order[static_cast<std::size_t>(m - 1)]);
    }
    bool identity = true;
    for (int i = 0; i < iCount && identity; ++i)
        identity = order[static_cast<std::size_t>(i)] == i;
    // The untouched order is replaced by the reversed one: 0, 1, 2 becomes 2, 1, 0. With an odd
    // count the middle element still keeps its place.
    if (identity)
        for (int i = 0; i < iCount; ++i)
            order[static_cast<std::size_t>(i)] = iCount - 1 - i;
    return order;
}

std::u16string TaskUtilsLetters::RandomString(std::u16string_view strIn)
{
    const int n = static_cast<int>(strIn.size());
    std::vector<int> order;
    // A changed order need not change the text: in "aab" swapping the two a's shows nothing, so
    // the order is drawn again. For "aa" all ten draws fail and the text comes back as it was.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        order = RandomInt(n);
        bool moved = false;
        for (int k = 0; k < n && !moved; ++k)
            moved = strIn[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])] !=
                    strIn[static_cast<std::size_t>(k)];
        if (moved) break;
    }
    std::u16string result;
    result.reserve(strIn.size());
    for (int k = 0; k < n; ++k)
        result.push_back(strIn[static_cast<std::size_t>(order[static_cast<std::size_t>(k)])]);
    return result;
}

// Scale and positions are computed once for all letters before the first copy is made; the loop
// then builds one tile per letter, in the order of arLetter. The template itself is left
// unchanged.
std::vector<engine::Object*> TaskUtilsLetters::CreateLettersToArea(
    const engine::Object& instantObj, std::string_view name_base_Icons, engine::Object& areaParent,
    engine::Vec4 areaParentRect, std::u16string_view arLetter, bool isRandom, int columCount,
    engine::Vec2 iconPaddings, float iconPosZ, bool isIndexedColor, bool isAnimTextMesh, float fontScale,
    bool alignUP, int idxColor, int iColorMode, bool)
{
    if (columCount == 0)
    {
        engine::Log::Warning("columCount = 0! , not create letters!");
        return {};
    }
    engine::World& world = areaParent.GetWorld();
    const int n = static_cast<int>(arLetter.size());
    const PelSprite* tile = instantObj.GetComponent<PelSprite>();
    const engine::Vec2 size = tile ? tile->Size() : engine::Vec2(1.0f);
    // Divided as floats so that a part-filled last row counts: 10 letters in 4 columns need 3
    // rows.
    const int rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(columCount)));
    std::vector<engine::Vec2> positions(static_cast<std::size_t>(std::max(n, 1)));
    const float s =
        CalcScaleIcon::GetObjsScaleToFitArea(size, n, columCount, rows, alignUP, iconPaddings, iconPaddings,
                                             engine::Rect{0.0f, 0.0f, areaParentRect.z, areaParentRect.w},
                                             1.0f, positions, CalcScaleIcon::Anchor::MiddleCenter, false);
    // Drawn even when isRandom is off, so a call with two or more letters moves the shared
    // generator on in either case.
    const std::vector<int> order = RandomInt(n);
    // Whole font sizes from 6 to 180: fontScale 1.25 gives 75.
    const float fontSize = std::floor(60.0f * std::clamp(fontScale, 0.1f, 3.0f));
    std::uniform_real_distribution<float> oneToSeven(1.0f, 7.0f);

    std::vector<engine::Object*> tiles;
    tiles.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
    {
        const char16_t letter = arLetter[static_cast<std::size_t>(i)];
        engine::Object& copy = world.Instantiate(instantObj);
        copy.SetLocalPosition(engine::Vec3(0.0f));
        if (!name_base_Icons.empty()) copy.SetName(std::string(name_base_Icons) + "_" + Index3(i));
        IPelText* text = copy.GetComponentInChildren<IPelText>(true);
        if (!text)
        {
            text = UTextCreate::CreateUiTextGO(&copy, "letterMesh", true);
            if (text)
            {
                text->SetColor(ColorUtils::HexToColor("#853900FF", "TaskUtils"));
                text->SetShadow({0.5f, 0.5f, 0.5f, 1.0f}, engine::Vec2(0.0f));
            }
        }
        if (text)
        {
            text->SetTextContainerSize(size);
            text->Object().SetLocalPosition({0.0f, 0.0f, -4.0f});
            text->FontSize(fontSize);
            text->SetAlignByGeometry(true);
            text->SetText(std::u16string(1, letter));
        }
        copy.SetLocalScale({s, s, s});
        copy.SetParent(&areaParent, false);
        const engine::Vec2 at = positions[static_cast<std::size_t>(i)];
        copy.SetLocalPosition({at.x, at.y, iconPosZ});

        // Either the letter alone or the whole tile moves. Without a text the tile takes over, so
        // there is something to animate in both modes.
        engine::Object& animated = (isAnimTextMesh && text) ? text->Object() : copy;
        // A copy may bring an ItemAnim along from the template; it is reused so that the object
        // doesn't carry two.
        ItemAnim& anim = animated.GetComponent<ItemAnim>() ? *animated.GetComponent<ItemAnim>()
                                                           : animated.AddComponent<ItemAnim>();
        anim.itemId = i;
        anim.text = std::u16string(1, letter);
        if (isIndexedColor)
        {
            const int c = isRandom ? order[static_cast<std::size_t>(i)] : i;
            int index = 0;
            // A fixed index is capped at 7. In mode 0 the eight colours repeat, so 9 gives 1. In
            // other modes seven repeat, 9 giving 2, except that 7 itself gets a random index from
            // 1 to 6.
            if (idxColor >= 0)
                index = std::min(idxColor, 7);
            else if (iColorMode == 0)
                index = c % 8;
            else
                index = (c == 7 ? 7 - static_cast<int>(oneToSeven(state.rnd)) : c) % 7;
            // The tile's own ItemAnim is coloured if it has one, even when the letter is what
            // moves; otherwise the one set up above.
            if (ItemAnim* coloured = copy.GetComponent<ItemAnim>())
                coloured->SetColorScore_8(index, iColorMode, true);
            else
                anim.SetColorScore_8(index, iColorMode, true);
        }
        // The hidden tile still takes its cell and its place in the result, so indices keep
        // matching arLetter.
        if (letter == u' ')
        {
            if (auto* renderer = copy.GetComponentInChildren<engine::Drawable>(true))
                renderer->SetEnabled(false);
            if (auto* collider = copy.GetComponentInChildren<engine::BoxCollider>(true))
                collider->SetEnabled(false);
        }
        // Taken last, once scale, parent and position are final. The target is the world's origin,
        // expressed in the moving object's own space.
        anim.startPosition = animated.LocalPosition();
        anim.targetPosition = animated.InverseTransformPoint(engine::Vec3(0.0f));
        tiles.push_back(&copy);
    }
    return tiles;
}

engine::Vec2 TaskUtilsLetters::AreaSize(const engine::Object& area)
{
    // The 3D collider wins when an area has both. An area with neither yields a zero size, which
    // the layout then has to work with.
    if (const auto* box = area.GetComponent<engine::BoxCollider>()) return {box->size.x, box->size.y};
    if (const auto* box = area.GetComponent<engine::BoxCollider2D>()) return box->size;
    return engine::Vec2(0.0f);
}

engine::Vec2 TaskUtilsLetters::ParentAnchorShift(int anchor, engine::Vec2 areaSize)
{
    switch (static_cast<engine::Anchor>(anchor))
    {
    // The upper edge is the origin, so the centre lies half the height below it: a 200 high area
    // shifts positions by -100.
    case engine::Anchor::UpperCenter:
        return {0.0f, -areaSize.y / 2.0f};
    // The lower edge is the origin: positions about the centre move up by half the height.
    case engine::Anchor::LowerCenter:
        return {0.0f, areaSize.y / 2.0f};
    default:
        return {0.0f, 0.0f};
    }
}

void TaskUtilsLetters::SetObjsInArea(const std::vector<engine::Object*>& objs, std::string_view objsBaseName,
                                     const std::vector<engine::Vec2>& objsSizes, engine::Object* areaParent,
                                     engine::Vec2 objsSpacing, engine::Vec2 objsPadding, int anchorToArea,
                                     const std::vector<bool>* newLines, int idxColor)
{
    if (objs.empty())
    {
        engine::Log::Warning("SetObjsInArea: objs = null!  Need set objs!");
        return;
    }
    if (!areaParent)
    {
        engine::Log::Warning("SetObjsInArea: areaParent = null!  Need set areaParent!");
        return;
    }
    // One slot per size, not per object: objsSizes must run parallel to objs, and objects beyond
    // its end are left untouched.
    std::vector<engine::Vec2> positions(objsSizes.size());
    const engine::Vec2 area = AreaSize(*areaParent);
    const float s = CalcScaleIcon::GetObjsScaleToFitArea(
        objsSizes, objsSpacing, engine::Rect{0.0f, 0.0f, area.x, area.y}, positions, objsPadding, 2.0f,
        static_cast<CalcScaleIcon::Anchor>(anchorToArea), newLines, false, false);
    // Positions come back about the area's centre, while children count from the sprite's anchor.
    // An area without a sliced sprite is taken as centred and needs no shift.
    const auto* areaSprite = areaParent->GetComponent<engine::SlicedSprite>();
    const engine::Vec2 shift = ParentAnchorShift(areaSprite ? static_cast<int>(areaSprite->anchor)
                                                            : static_cast<int>(engine::Anchor::MiddleCenter),
                                                 area);
    for (std::size_t i = 0; i < objsSizes.size() && i < objs.size(); ++i)
    {
        engine::Object* object = objs[i];
        // A null entry is skipped but keeps its slot, so the names and itemIds after it still
        // match the caller's indices.
        if (!object) continue;
        object->SetName(std::string(objsBaseName) + "_" + std::to_string(i));
        object->SetParent(areaParent, false);
        object->SetLocalScale({s, s, s});
        const engine::Vec2 at = shift + positions[i];
        object->SetLocalPosition({at.x, at.y, -5.0f});
        object->SetTag("item");
        ItemAnim& anim = object->GetComponent<ItemAnim>() ? *object->GetComponent<ItemAnim>()
                                                          : object->AddComponent<ItemAnim>();
        // Stored after placing, so that animations can return the object to its place and to the
        // fitted scale.
        anim.startPosition = object->LocalPosition();
        anim.defaultScale = s;
        anim.itemId = static_cast<int>(i);
        if (idxColor >= 0 && object->GetComponentInChildren<IPelText>(true))
            anim.SetColorScore_8(std::min(idxColor, 7), 0, true);
    }
}

} // namespace pelluvia
