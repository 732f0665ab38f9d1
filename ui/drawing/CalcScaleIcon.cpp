/*
 * Places objects inside an area and finds the scale at which they fit. One layout is an even grid,
 * the other fills lines with objects of different sizes; both are repeated slightly smaller until
 * they fit or the limit is reached. A third wraps words at a fixed size. The running scale,
 * greatest height and row count are shared state, reset at the start of a calculation and read by
 * the steps after it, so calculations must not overlap. Results are object centres with y pointing
 * up, and CenteringPosX shifts finished rows sideways as the last horizontal step.
 */
#include "ui/drawing/CalcScaleIcon.h"

#include "settings/Settings.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

bool IsLeft(CalcScaleIcon::Anchor anchor)
{
    return anchor == CalcScaleIcon::Anchor::LowerLeft || anchor == CalcScaleIcon::Anchor::MiddleLeft ||
           anchor == CalcScaleIcon::Anchor::UpperLeft;
}

bool IsCentre(CalcScaleIcon::Anchor anchor)
{
    return anchor == CalcScaleIcon::Anchor::LowerCenter || anchor == CalcScaleIcon::Anchor::MiddleCenter ||
           anchor == CalcScaleIcon::Anchor::UpperCenter;
}

// Shrinking stops at a factor just under this.
constexpr float shrinkLimit = 0.02f;

} // namespace

// s is the size of a cell, pad the margin around the block and q the gap between cells; all three
// shrink together. The caller sets state.fSumScale to 1 first, and the result is that factor
// without any start scale. positions may be null when only the scale is wanted.
float CalcScaleIcon::CalculateObjsGridScaleAndPosition(int n, int cols, int rows, engine::Vec2 s,
                                                       engine::Vec2 pad, engine::Vec2 q, engine::Vec2 area,
                                                       bool isParentAlignUP, Anchor anchor,
                                                       std::vector<engine::Vec2>* positions)
{
    // At least one column, because cols divides here and in the placement below. Zero rows means
    // as many as needed: 7 objects in 3 columns give 3.
    cols = std::max(cols, 1);
    if (rows == 0) rows = static_cast<int>(std::ceil(static_cast<float>(n) / static_cast<float>(cols)));
    float blockW = 0.0f;
    float blockH = 0.0f;
    // Shrinking by 0.98 until the block fits (at most 194 steps), as a loop.
    while (true)
    {
        // Subtracting q.x leaves one gap fewer than columns: 3 columns of 100 with gap 10 and
        // margin 5 take 10 + 330 - 10 = 330.
        blockW = 2 * pad.x + static_cast<float>(cols) * (s.x + q.x) - q.x;
        blockH = 2 * pad.y + static_cast<float>(rows) * s.y + static_cast<float>(rows - 1) * q.y;
        // A block 330 wide in an area of 300 takes five steps, ending at a factor of about 0.904
        // and a width of about 298. At the limit the block is accepted even if it still sticks
        // out.
        if ((blockW > area.x || blockH > area.y) && state.fSumScale > shrinkLimit)
        {
            state.fSumScale *= 0.98f;
            s *= 0.98f;
            pad *= 0.98f;
            q *= 0.98f;
            continue;
        }
        break;
    }
    // Right anchors centre like the others; only UpperCenter keeps the block at the top.
    const float startX = IsLeft(anchor) ? -area.x / 2 : -blockW / 2;
    // The origin is the top edge of the area when aligned up, otherwise its middle.
    const float ref = isParentAlignUP ? 0.0f : area.y / 2;
    const float d = anchor == Anchor::UpperCenter ? 0.0f : (area.y - blockH) / 2;
    // Centre of the first row. Area height 200, two rows of 50, gap 10 and margin 5 make a block
    // of 120, so the rows lie at 100 - 40 - 5 - 25 = 30 and at -30.
    const float top = ref - d - pad.y - s.y / 2;
    if (positions)
    {
        // The vector only grows; entries beyond n keep their values.
        if (static_cast<int>(positions->size()) < n) positions->resize(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i)
        {
            // Filled row by row: in 3 columns index 4 is column 1 of row 1.
            const int c = i % cols;
            const int r = i / cols;
            (*positions)[static_cast<std::size_t>(i)] = {startX + pad.x + s.x / 2 +
                                                             static_cast<float>(c) * (s.x + q.x),
                                                         top - static_cast<float>(r) * (s.y + q.y)};
        }
    }
    return state.fSumScale;
}

float CalcScaleIcon::GetObjsScaleToFitArea(engine::Vec2 objSize, int objsCount, int countColumn, int rowCount,
                                           bool isParentAlignUP, engine::Vec2 objsPadding,
                                           engine::Vec2 objsSpacing, engine::Rect rectParentArea,
                                           float startScale, std::vector<engine::Vec2>& objsPosition,
                                           Anchor anchor, bool isCenteringLastRow)
{
    state.fSumScale = 1.0f;
    state.maxHieghtIcon = 0.0f;
    // With both columns and rows given the whole grid is laid out, so 5 objects in 3 by 2 yield 6
    // positions. Otherwise the object count decides.
    const int cells = countColumn >= 1 && rowCount >= 1
                          ? countColumn * rowCount
                          : (objsCount != 0 ? objsCount : countColumn * rowCount);
    const int objects = objsCount != 0 ? objsCount : countColumn * rowCount;
    const engine::Vec2 area{rectParentArea.width, rectParentArea.height};
    // startScale goes into the object size only, not into padding or spacing, and is multiplied
    // into the result at the end. Centring rows needs a layout that starts at the left, which is
    // why it overrides the anchor.
    const float s = CalculateObjsGridScaleAndPosition(
        cells, countColumn, rowCount, objSize * startScale, objsPadding, objsSpacing, area, isParentAlignUP,
        isCenteringLastRow ? Anchor::MiddleLeft : anchor, &objsPosition);
    if (isCenteringLastRow)
    {
        // Laid out from the left edge, then every row (a shorter last row too) centred alone.
        const std::vector<engine::Vec2> sizes(static_cast<std::size_t>(std::max(objects, 0)),
                                              objSize * startScale * s);
        // Padding and spacing take s alone, as in the grid, while the sizes also carry startScale.
        // At most rowCount rows are centred.
        CenteringPosX(objsPosition, rowCount, objects, sizes, objsPadding * s, objsSpacing * s, area.x,
                      Anchor::MiddleCenter, nullptr);
    }
    return s * startScale;
}

// Asks for the scale alone: no objects and no positions. Here startScale also applies to the
// padding, which serves as the spacing too.
float CalcScaleIcon::GetObjsScaleToFitArea(engine::Vec2 objSize, int countColumn, int rowCount,
                                           engine::Vec2 objsPadding, engine::Rect rectParentArea,
                                           float startScale, bool)
{
    state.fSumScale = 1.0f;
    state.maxHieghtIcon = 0.0f;
    return CalculateObjsGridScaleAndPosition(0, countColumn, rowCount, objSize * startScale,
                                             objsPadding * startScale, objsPadding * startScale,
                                             {rectParentArea.width, rectParentArea.height}, false,
                                             Anchor::MiddleCenter, nullptr) *
           startScale;
}

// In a grid of one cell the spacing cancels out, so only the padding counts. The position is
// computed but dropped.
float CalcScaleIcon::GetOneObjScaleToFitArea(engine::Vec2 objSize, engine::Vec2 objsPadding,
                                             engine::Vec2 parentAreaSize, float startScale)
{
    std::vector<engine::Vec2> position(1);
    return GetObjsScaleToFitArea(objSize, 1, 1, 1, false, objsPadding, objsPadding,
                                 engine::Rect{0, 0, parentAreaSize.x, parentAreaSize.y}, startScale,
                                 position);
}

// Fills lines from the left and shrinks sizes in place until all fits; q and pad keep their size.
// positions must be at least as long as sizes. newLines marks objects that end a line, and
// bNotScale accepts the first pass as it is.
float CalcScaleIcon::CalculateObjsScaleAndPosition(std::vector<engine::Vec2>& positions,
                                                   std::vector<engine::Vec2>& sizes, engine::Vec2 q,
                                                   engine::Vec2 pad, engine::Vec2 area, bool bNotScale,
                                                   const std::vector<bool>* newLines)
{
    const std::size_t n = sizes.size();
    // Shrinking by 0.96 until the lines fit (at most 96 steps), as a loop.
    while (true)
    {
        float curX = 0.0f;
        float curY = 0.0f;
        bool failure = false;
        // Every object is placed even once the lines overflow: the last pass, when no smaller
        // scale is tried, is the layout shown.
        for (std::size_t i = 0; i < n; ++i)
        {
            // Zero means not yet measured. All lines share this greatest height, which is later
            // shrunk along with the sizes instead of being measured again.
            if (state.maxHieghtIcon == 0.0f)
                for (const engine::Vec2& size : sizes)
                    state.maxHieghtIcon = std::max(state.maxHieghtIcon, size.y);
            // A zero cursor stands for the start of a line or of the block, where the padding
            // applies.
            const float x0 = curX == 0.0f ? pad.x : curX;
            const float y0 = curY == 0.0f ? pad.y : curY;
            curY = y0;
            // Turns a cursor running from the top left into a centre around the area's middle.
            // Area 200 by 100, padding 10 and an object of 40 by 20 give (-70, 30).
            positions[i] = {x0 + sizes[i].x / 2 - area.x / 2, area.y / 2 - state.maxHieghtIcon / 2 - y0};
            curX = x0 + q.x + sizes[i].x;
            // Looks ahead to the next object. Width 200, padding 10, gap 5 and objects of 60:
            // after the second one the cursor is at 140, and 10 + 140 + 60 = 210 breaks the line.
            // The last object has no successor and never overflows.
            const bool overflow = i + 1 < n && pad.x + curX + sizes[i + 1].x > area.x;
            bool lineBreak = false;
            if (overflow)
            {
                // With given lines only a smaller scale may help.
                if (newLines)
                    failure = true;
                else
                    lineBreak = true;
            }
            else if (newLines && i < newLines->size() && (*newLines)[i])
                lineBreak = true;
            else if (pad.y + y0 + state.maxHieghtIcon > area.y)
                failure = true;
            if (lineBreak)
            {
                // Moves down one line; curX back at 0 makes the next object start at the padding.
                curY = y0 + q.y + state.maxHieghtIcon;
                curX = 0.0f;
                if (pad.y + curY > area.y) failure = true;
            }
        }
        // The look-ahead never tests the first object's own width, so the widest object is
        // compared with the area separately.
        if (!failure)
        {
            if (state.objWidthMax == 0.0f)
                for (const engine::Vec2& size : sizes)
                    state.objWidthMax = std::max(state.objWidthMax, size.x);
            if (state.objWidthMax >= area.x) failure = true;
        }
        // The cached maxima shrink with the sizes, or the next pass would measure against the old
        // scale.
        if (failure && state.fSumScale > shrinkLimit && !bNotScale)
        {
            state.fSumScale *= 0.96f;
            for (engine::Vec2& size : sizes)
                size *= 0.96f;
            state.objWidthMax *= 0.96f;
            state.maxHieghtIcon *= 0.96f;
            continue;
        }
        // The rows are counted whether they fit or not, so that an overflowing block stays
        // centred on the area.
        float lowest = 7777777.0f;
        // Each y lower than those before is a new row. The count is added to the state, so the
        // caller has to zero it first.
        for (std::size_t i = 0; i < n; ++i)
            if (positions[i].y < lowest)
            {
                lowest = positions[i].y;
                ++state.rowCount;
            }
        return state.fSumScale;
    }
}

float CalcScaleIcon::GetObjsScaleToFitArea(const std::vector<engine::Vec2>& objsSizes,
                                           engine::Vec2 objSpacing, engine::Rect rectParentArea,
                                           std::vector<engine::Vec2>& objPosition, engine::Vec2 objsPadding,
                                           float startScale, Anchor anchor, const std::vector<bool>* newLines,
                                           bool bNotScale, bool isParentAlignUP)
{
    // positions must already have one entry per object. On bad input they are left untouched and
    // the scale is 1.
    if (objsSizes.empty() || objPosition.size() != objsSizes.size() || startScale <= 0.0f)
    {
        engine::Log::Warning("Not set all argument!");
        return 1.0f;
    }
    state.fSumScale = 1.0f;
    state.objWidthMax = 0.0f;
    state.maxHieghtIcon = 0.0f;
    state.rowCount = 0;
    const engine::Vec2 area{rectParentArea.width, rectParentArea.height};
    std::vector<engine::Vec2> sizes;
    for (const engine::Vec2& size : objsSizes)
        sizes.push_back(size * startScale);
    if (objsSizes.size() == 1)
        // A single object is only ever shrunk, on its natural size.
        return CalculateObjsGridScaleAndPosition(1, 1, 1, objsSizes[0], objsPadding, objsPadding, area, false,
                                                 anchor, &objPosition);

    // From here s includes startScale, and the sizes for centring are taken afresh from the
    // natural ones.
    const float s = CalculateObjsScaleAndPosition(objPosition, sizes, objSpacing, objsPadding, area,
                                                  bNotScale, newLines) *
                    startScale;
    std::vector<engine::Vec2> scaled;
    for (const engine::Vec2& size : objsSizes)
        scaled.push_back(size * s);
    const float rows = static_cast<float>(state.rowCount);
    // Half the height left over, by which the block moves down. Area height 100, padding 10 and
    // two rows of 20 with gap 5 leave 80 - 45 = 35, so rows at 30 and 5 end at 12.5 and -12.5.
    const float off =
        ((area.y - 2 * objsPadding.y) - (state.maxHieghtIcon * rows + objSpacing.y * (rows - 1))) / 2;
    for (engine::Vec2& position : objPosition)
    {
        position.y -= off;
        // Moves the origin from the area's middle to its top edge.
        if (isParentAlignUP) position.y -= area.y / 2;
    }
    CenteringPosX(objPosition, state.rowCount, static_cast<int>(objPosition.size()), scaled, objsPadding,
                  objSpacing, area.x, anchor, nullptr);
    return s;
}

// Wraps at a fixed size, keeping words whole: a space or a new line flag ends a word. y starts at
// 0 on the top edge and falls. The flag lists may be shorter than sizes; missing flags count as
// false.
std::vector<engine::Vec2> CalcScaleIcon::CalculateObjsPosition(const std::vector<engine::Vec2>& sizes,
                                                               engine::Vec2 q, engine::Vec2 pad, float width,
                                                               const std::vector<bool>& isSpaceChar,
                                                               const std::vector<bool>& newLines)
{
    const std::size_t n = sizes.size();
    std::vector<engine::Vec2> positions(n, engine::Vec2{0.0f});
    state.maxHieghtIcon = 0.0f;
    for (const engine::Vec2& size : sizes)
        state.maxHieghtIcon = std::max(state.maxHieghtIcon, size.y);
    state.rowCount = 1;
    float curX = pad.x;
    float curY = pad.y;
    int knownLines = 1;
    int restarts = 0;
    std::size_t lastRestart = 0;
    const auto flag = [](const std::vector<bool>& flags, std::size_t i)
    { return i < flags.size() && flags[i]; };
    const auto place = [&](std::size_t k) {
        positions[k] = {curX - width / 2 + sizes[k].x / 2, -curY - state.maxHieghtIcon / 2};
    };

    std::size_t k = 0;
    while (k < n)
    {
        // Line ends only raise the row count; the cursor moves down here, before the next object
        // is placed.
        if (state.rowCount > knownLines)
        {
            knownLines = state.rowCount;
            curY += q.y + state.maxHieghtIcon;
        }
        // A new line flag enters the breaking branch even when the object would fit.
        const bool overflow = pad.x + curX + sizes[k].x > width || flag(newLines, k);
        if (!overflow)
        {
            place(k);
            curX += q.x + sizes[k].x;
            ++k;
            continue;
        }
        // A space may therefore reach past the width, where it isn't seen.
        if (flag(isSpaceChar, k) || flag(newLines, k))
        {
            // The breaking object stays on this line; the next starts the next one.
            place(k);
            ++state.rowCount;
            curX = pad.x;
            ++k;
            continue;
        }
        // Gives up on a word that is longer than a line. Objects not reached keep their zero
        // position.
        if (restarts > 2)
        {
            engine::Log::Warning("Word too long !!!");
            if (Settings::DeveloperMode() && !Settings::AutoTest()) wordTooLong.Raise();
            break;
        }
        // The first object has nothing before it to break at, and k - 1 below would wrap around.
        if (k == 0)
        {
            ++k;
            continue;
        }
        // If no earlier break is found, the object is passed over without a position.
        std::size_t next = k + 1;
        // For "ab cde" overflowing at index 5, the space at 2 is found and the word starts again
        // from index 3, overwriting its earlier positions.
        for (std::size_t l = k - 1; l >= 1; --l)
            if (flag(isSpaceChar, l) || flag(newLines, l))
            {
                // The whole word again, on a fresh line.
                ++state.rowCount;
                curX = pad.x;
                next = l + 1;
                break;
            }
        // Returning to the same word means a fresh line did not help. Starting from a count of 0,
        // such a word is restarted four times and given up at its fifth overflow.
        if (next == lastRestart) ++restarts;
        lastRestart = next;
        k = next;
    }
    return positions;
}

// Expects rows laid out from the left, in order of falling y, and sizes at their final scale. Each
// row moves right by half its free width; anchors that aren't centred leave the positions alone.
void CalcScaleIcon::CenteringPosX(std::vector<engine::Vec2>& positions, int rows, int n,
                                  const std::vector<engine::Vec2>& sizes, engine::Vec2 pad, engine::Vec2 q,
                                  float width, Anchor anchor, const std::vector<bool>* isSpaceChar)
{
    if (!IsCentre(anchor) || n <= 0 || positions.empty()) return;
    const auto isSpace = [&](int i)
    {
        return isSpaceChar && i < static_cast<int>(isSpaceChar->size()) &&
               (*isSpaceChar)[static_cast<std::size_t>(i)];
    };
    int row = 0;
    float sum = 0.0f;
    float rowY = positions[0].y;
    std::vector<int> members;
    // False once a row beyond `rows` ended: centring stops there.
    const auto endRow = [&]() -> bool
    {
        // A space ending the row is taken out of its width, so that the visible part is centred.
        if (!members.empty() && isSpace(members.back()))
            sum -= q.x + sizes[static_cast<std::size_t>(members.back())].x;
        if (sum > 0.0f)
        {
            if (row >= rows) return false;
            // sum holds one gap too many. Width 200, padding 10 and two objects of 60 with gap 5
            // give 180 - 125 = 55, a shift of 27.5. Rows with 1 unit or less to spare stay put.
            const float free = width - 2 * pad.x - (sum - q.x);
            if (free > 1.0f)
                for (int i : members)
                    positions[static_cast<std::size_t>(i)].x += free / 2;
        }
        return true;
    };
    // The shortest of the three bounds the loop, so neither vector is read past its end.
    const int count = std::min(n, static_cast<int>(std::min(positions.size(), sizes.size())));
    for (int i = 0; i < count; ++i)
    {
        const float y = positions[static_cast<std::size_t>(i)].y;
        // Exact comparison works because the objects of a row got their y from the same
        // calculation. An object higher than the current row, such as one left at zero by the
        // wrapping, is passed over.
        if (i > 0 && y < rowY)
        {
            if (!endRow()) return;
            ++row;
            rowY = y;
            sum = 0.0f;
            members.clear();
        }
        else if (i > 0 && y != rowY)
            continue;
        if (isSpace(i) && sum == 0.0f)
        {
            sum -= q.x;
            continue;
        }
        sum += q.x + sizes[static_cast<std::size_t>(i)].x;
        members.push_back(i);
    }
    // No lower object follows the last row, so it is closed here.
    endRow();
}

// Positions for wrapped text at its natural size, measured from the top edge of the view. Empty
// input or a width that isn't positive gives no result.
std::optional<std::vector<engine::Vec2>>
CalcScaleIcon::GetObjsPosToFitWidth(const std::vector<engine::Vec2>& objsSizes,
                                    const std::vector<bool>& isSpaceChar, const std::vector<bool>& newLines,
                                    engine::Vec2 viewSize, engine::Vec2 objSpacing, engine::Vec2 objsPadding,
                                    Anchor objsAlign, bool, bool)
{
    if (objsSizes.empty() || viewSize.x <= 0.0f)
    {
        engine::Log::Warning("GetObjsPosToFitWidth: Not set all argument!");
        return std::nullopt;
    }
    std::vector<engine::Vec2> positions =
        CalculateObjsPosition(objsSizes, objSpacing, objsPadding, viewSize.x, isSpaceChar, newLines);
    // Relies on the row count just left in the state by CalculateObjsPosition.
    CenteringPosX(positions, state.rowCount, static_cast<int>(positions.size()), objsSizes, objsPadding,
                  objSpacing, viewSize.x, objsAlign, &isSpaceChar);
    // Height from the first to the last row plus one object: rows at -20 and -45, height 20 and
    // padding 10 use 65 of 100, so the text moves down 17.5. Text too tall for the view stays at
    // the top.
    const float free =
        viewSize.y - (2 * objsPadding.y + (positions.front().y - positions.back().y + objsSizes.front().y));
    if (free > 0.0f)
        for (engine::Vec2& position : positions)
            position.y -= free / 2;
    return positions;
}

} // namespace pelluvia
