/*
 * Tightens a laid-out grid of cards and, separately, finds the column and row counts that show
 * items largest. Gather copies positions and drawn sizes into records, sorts them into rows, and
 * derives one horizontal pitch and the row heights from them. It moves the objects only in its
 * last loop, so every measurement refers to the layout as it was found. LargestCells tries each
 * column count in turn and needs nothing from Gather.
 */
#include "tasks/choice/CardGrid.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

namespace
{

struct Card
{
    engine::Object* object = nullptr;
    engine::Vec3 at{0.0f};
    engine::Vec2 size{0.0f};
};

} // namespace

void CardGrid::Gather(const std::vector<engine::Object*>& cards, float maxGap)
{
    std::vector<Card> boxed;
    for (engine::Object* object : cards)
        if (const auto* box = object ? object->GetComponent<engine::BoxCollider>() : nullptr)
        {
            const engine::Vec3 scale = object->LocalScale();
            // A mirrored card has a negative scale; without abs its left and right edges would
            // swap and spoil the bounds below.
            boxed.push_back({object,
                             object->LocalPosition(),
                             {std::abs(box->size.x * scale.x), std::abs(box->size.y * scale.y)}});
        }
    // The code below takes the first and last row without checking, so it relies on there being
    // cards here.
    if (boxed.size() < 2) return;

    // Rows from the top (cards within half a unit of a row's first stand in it), each from the
    // left; sorting by height alone keeps the order strict.
    std::sort(boxed.begin(), boxed.end(), [](const Card& a, const Card& b) { return a.at.y > b.at.y; });
    // Rows point into boxed, so boxed must not be sorted again or grow from here on.
    std::vector<std::vector<Card*>> rows;
    for (Card& card : boxed)
    {
        if (rows.empty() || std::abs(rows.back().front()->at.y - card.at.y) > 0.5f) rows.emplace_back();
        rows.back().push_back(&card);
    }
    for (std::vector<Card*>& row : rows)
        std::sort(row.begin(), row.end(), [](const Card* a, const Card* b) { return a->at.x < b->at.x; });

    constexpr float none = std::numeric_limits<float>::max();
    float left = none, right = -none, top = -none, bottom = none;
    for (const Card& card : boxed)
    {
        left = std::min(left, card.at.x - card.size.x / 2.0f);
        right = std::max(right, card.at.x + card.size.x / 2.0f);
        top = std::max(top, card.at.y + card.size.y / 2.0f);
        bottom = std::min(bottom, card.at.y - card.size.y / 2.0f);
    }
    const float centreX = (left + right) / 2.0f;
    const float centreY = (top + bottom) / 2.0f;

    // The widest row keeps its pitch up to maxGap between cards; the other rows take that pitch
    // too, so their cards stand under the widest row's columns.
    std::size_t widest = 0;
    // On a tie the upper row sets the pitch.
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (rows[r].size() > rows[widest].size()) widest = r;
    float pitchX = none;
    for (std::size_t i = 1; i < rows[widest].size(); ++i)
    {
        const Card& a = *rows[widest][i - 1];
        const Card& b = *rows[widest][i];
        // Cards 2 wide standing 5 apart with maxGap 0.5 get min(5, 2.5) = 2.5; cards already 2.2
        // apart keep 2.2. The smallest pair value serves the whole grid.
        pitchX = std::min(pitchX, std::min(b.at.x - a.at.x, (a.size.x + b.size.x) / 2.0f + maxGap));
    }

    std::vector<float> rowY(rows.size());
    std::vector<float> rowHeight(rows.size(), 0.0f);
    for (std::size_t r = 0; r < rows.size(); ++r)
        for (const Card* card : rows[r])
            rowHeight[r] = std::max(rowHeight[r], card->size.y);
    float y = 0.0f;
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        if (r > 0)
        {
            const float was = rows[r - 1].front()->at.y - rows[r].front()->at.y;
            // Rows are stacked downwards from y = 0 and moved into place afterwards by shiftY.
            y -= std::min(was, (rowHeight[r - 1] + rowHeight[r]) / 2.0f + maxGap);
        }
        rowY[r] = y;
    }
    // Two rows 2 high at 0 and -2.5 span 1 to -3.5, so their middle is -1.25 and the shift is
    // centreY + 1.25.
    const float shiftY =
        centreY - (rowY.front() + rowHeight.front() / 2.0f + rowY.back() - rowHeight.back() / 2.0f) / 2.0f;

    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const std::vector<Card*>& row = rows[r];
        // With one card in each row no pair set a pitch; a zero step then puts each card on the
        // centre line.
        const float step = pitchX < none ? pitchX : 0.0f;
        const float first = centreX - step * static_cast<float>(row.size() - 1) / 2.0f;
        for (std::size_t i = 0; i < row.size(); ++i)
            row[i]->object->SetLocalPosition(
                {first + step * static_cast<float>(i), rowY[r] + shiftY, row[i]->at.z});
    }
}

engine::Vec2 CardGrid::LargestCells(engine::Vec2 areaSize, engine::Vec2 itemSize, int count)
{
    if (count < 1 || areaSize.x <= 0.0f || areaSize.y <= 0.0f || itemSize.x <= 0.0f || itemSize.y <= 0.0f)
        return {1.0f, 1.0f};
    engine::Vec2 best{1.0f, 1.0f};
    float bestScale = -1.0f;
    int bestEmpty = 0;
    for (int columns = 1; columns <= count; ++columns)
    {
        // Division rounded up: 7 items in 3 columns need (7 + 2) / 3 = 3 rows.
        const int rows = (count + columns - 1) / columns;
        const float scale = std::min(areaSize.x / static_cast<float>(columns) / itemSize.x,
                                     areaSize.y / static_cast<float>(rows) / itemSize.y);
        const int empty = columns * rows - count;
        // A hundredth larger counts as larger; within that, the fuller grid wins.
        if (scale > bestScale * 1.01f || (scale >= bestScale * 0.99f && empty < bestEmpty))
        {
            best = {static_cast<float>(columns), static_cast<float>(rows)};
            // Keeping the larger scale stops a run of near-ties from lowering the bar by a
            // hundredth each time.
            bestScale = std::max(scale, bestScale);
            bestEmpty = empty;
        }
    }
    return best;
}

} // namespace pelluvia
