/*
 * Sets a list of text items as wrapped, centred lines of tiles, at sizes reduced until the block
 * fits an area or the limits are reached. Lay measures the items with one temporary text object
 * and breaks them into lines in reading order, again for each smaller size. Only then does
 * SetInDisplayOrder place the items of each line from left to right as the text direction shows
 * them, and the tiles are made at those positions.
 */
#include "tasks/words/WordFlow.h"

#include "tasks/words/WordTiles.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/TextLayout.h"
#include "engine/render/Text.h"
#include "engine/text/TextDirection.h"

#include <algorithm>

namespace pelluvia
{

// Rewrites xOf and lineWidths for the order in which items are seen; the line of each item stays
// as given. Items of one line have to be neighbours in the list.
void WordFlow::SetInDisplayOrder(const std::vector<Item>& items, const std::vector<float>& widths,
                                 float space, const std::vector<int>& lineOf, std::vector<float>& xOf,
                                 std::vector<float>& lineWidths)
{
    std::u16string all;
    for (const Item& item : items)
        all += item.text + u' ';
    // One direction is taken from the whole text, so a line holding only words of the other
    // direction still runs like the lines around it.
    const bool rightToLeft = engine::TextDirection::IsRightToLeft(all);
    for (std::size_t first = 0; first < items.size();)
    {
        std::size_t end = first;
        while (end < items.size() && lineOf[end] == lineOf[first])
            ++end;
        // The line as text, an empty item standing as a space, and where each item starts.
        std::u16string line;
        std::vector<std::size_t> startOf;
        for (std::size_t i = first; i < end; ++i)
        {
            if (i > first && !items[i].glue) line += u' ';
            startOf.push_back(line.size());
            line += items[i].text.empty() ? std::u16string(u" ") : items[i].text;
        }
        startOf.push_back(line.size());
        const std::vector<std::size_t> order = engine::TextDirection::VisualOrder(line, rightToLeft);
        // Turns the order round, from the unit shown at each place to the place of each unit: with
        // order 2, 1, 0, unit 2 gets rank 0, the leftmost.
        std::vector<std::size_t> rank(line.size());
        for (std::size_t k = 0; k < order.size(); ++k)
            rank[order[k]] = k;
        // An item stands where its leftmost unit is shown.
        std::vector<std::size_t> shown(end - first);
        std::vector<std::size_t> leftmost(end - first);
        for (std::size_t k = 0; k < shown.size(); ++k)
        {
            shown[k] = first + k;
            // The range is never empty, as an empty item was given a space above.
            leftmost[k] = *std::min_element(rank.begin() + static_cast<std::ptrdiff_t>(startOf[k]),
                                            rank.begin() + static_cast<std::ptrdiff_t>(startOf[k + 1]));
        }
        std::sort(shown.begin(), shown.end(),
                  [&](std::size_t a, std::size_t b) { return leftmost[a - first] < leftmost[b - first]; });
        float x = 0.0f;
        for (std::size_t k = 0; k < shown.size(); ++k)
        {
            if (k > 0)
            {
                // Neighbours on screen may stand in either order: items 3 and 4 shown as 4, 3 give
                // later = 4, and the glue of item 4 still closes the gap.
                const std::size_t later = std::max(shown[k - 1], shown[k]);
                const bool glued = later == std::min(shown[k - 1], shown[k]) + 1 && items[later].glue;
                if (!glued) x += space;
            }
            xOf[shown[k]] = x;
            x += widths[shown[k]];
        }
        lineWidths[static_cast<std::size_t>(lineOf[first])] = x;
        first = end;
    }
}

std::vector<engine::Object*> WordFlow::Lay(engine::Object& parent, engine::Vec2 area,
                                           const std::vector<Item>& items, const engine::Color& fg)
{
    return Lay(parent, area, items, fg, Fit{});
}

// Returns the tiles in item order; an empty list gives an empty result. When the limits of fit are
// reached first, the last sizes tried are used and the block may be larger than the area.
std::vector<engine::Object*> WordFlow::Lay(engine::Object& parent, engine::Vec2 area,
                                           const std::vector<Item>& items, const engine::Color& fg,
                                           const Fit& fit)
{
    float fontSize = fit.fontSize;
    const float minFontSize = fit.minFontSize, readableSize = fit.readableSize, leastShare = fit.leastShare;
    engine::World& world = parent.GetWorld();
    engine::Object& root = world.CreateObject("VerseText", &parent);
    root.SetLocalPosition({0.0f, 0.0f, -1.0f});
    IPelText* probe = UTextCreate::CreateUiTextGO(&root, "probe", false);
    if (!probe) return {};
    probe->SetHorizontalOverflow(1);
    probe->SetVerticalOverflow(1);
    std::vector<float> widths(items.size());
    std::vector<float> fonts(items.size());
    std::vector<float> heights(items.size());
    float space = 0.0f;
    std::vector<int> lineOf(items.size());
    std::vector<float> xOf(items.size());
    std::vector<float> lineWidths;
    std::vector<float> lineHeights;
    const bool scaled =
        std::any_of(items.begin(), items.end(), [](const Item& item) { return item.scale > 1.0f; });
    // The share of each item's scale above 1 it keeps: large items give up their size before the
    // text around them shrinks below the readable size.
    float share = 1.0f;
    int shrinks = 0;
    for (;;)
    {
        probe->SetTextContainerSize({area.x * 4.0f, area.y});
        probe->FontSize(fontSize);
        probe->SetText(u"a a");
        const float twoA = probe->PreferredWidth();
        probe->SetText(u"aa");
        // A space is as wide as the difference of the two strings, at least a tenth of the font
        // size, then a fifth wider: at size 30 a difference of 8 gives 9.6.
        space = std::max(twoA - probe->PreferredWidth(), fontSize * 0.1f) * 1.2f;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            // Only the part of the scale above 1 shrinks with share: at font size 20, scale 2 and
            // share 0.5 give 30, while scale 1 stays at 20.
            const float size = fontSize * (1.0f + (items[i].scale - 1.0f) * share);
            fonts[i] = items[i].maxFontSize > 0.0f ? std::min(size, items[i].maxFontSize) : size;
            probe->FontSize(fonts[i]);
            probe->SetText(u"Ag");
            heights[i] = probe->PreferredHeight() * lineShare;
            probe->SetText(items[i].text.empty() ? std::u16string_view(u" ")
                                                 : std::u16string_view(items[i].text));
            widths[i] = probe->PreferredWidth();
        }
        lineWidths.assign(1, 0.0f);
        lineHeights.assign(1, 0.0f);
        float widestRun = 0.0f;
        for (std::size_t i = 0; i < items.size(); ++i)
        {
            const float gap = (i == 0 || items[i].glue || lineWidths.back() == 0.0f) ? 0.0f : space;
            // A glued run wraps as one piece: the line breaks before the run's first item.
            std::size_t runEnd = i + 1;
            while (runEnd < items.size() && items[runEnd].glue)
                ++runEnd;
            float runWidth = 0.0f;
            for (std::size_t k = i; k < runEnd; ++k)
                runWidth += widths[k];
            if (!items[i].glue) widestRun = std::max(widestRun, runWidth);
            // An empty line takes the item whatever its width, so an oversized run leaves no blank
            // line before it. In an area 100 wide with 70 used, a gap of 10 and a run of 25 make
            // 105, and a new line starts.
            if (lineWidths.back() > 0.0f &&
                (items[i].lineStart || (!items[i].glue && lineWidths.back() + gap + runWidth > area.x)))
            {
                lineWidths.push_back(0.0f);
                lineHeights.push_back(0.0f);
                xOf[i] = 0.0f;
            }
            else
                xOf[i] = lineWidths.back() + gap;
            lineOf[i] = static_cast<int>(lineWidths.size()) - 1;
            lineWidths.back() = xOf[i] + widths[i];
            // Dividing by lineShare takes back the factor held in heights, so the line's height is
            // the measured one times fit.lineHeight.
            lineHeights.back() = std::max(lineHeights.back(), heights[i] * fit.lineHeight / lineShare);
        }
        float total = 0.0f;
        for (const float height : lineHeights)
            total += height;
        const bool fits = total <= area.y && widestRun <= area.x;
        const bool canShrink = fontSize > minFontSize && shrinks < maxShrinks;
        const bool canShare = scaled && share > minShare;
        const bool canShareMore = scaled && share > std::min(leastShare, minShare);
        // Leaving after the measuring and before a further change keeps widths, fonts and line
        // breaks matched to the same sizes.
        if (fits || (!canShrink && !canShareMore)) break;
        // The font shrinks while its next size stays readable, then share falls to minShare, then
        // the font goes on to minFontSize, and last share falls to leastShare. Reaching maxShrinks
        // ends the font steps early; a text without scaled items has no share steps.
        if (canShrink && (!canShare || fontSize * shrinkStep >= std::max(minFontSize, readableSize)))
        {
            fontSize = std::max(fontSize * shrinkStep, minFontSize);
            ++shrinks;
        }
        else if (canShare)
            share = std::max(share - 0.25f, minShare);
        else
            share = std::max(share - leastShareStep, leastShare);
    }
    // How far each item's baseline lies below its tile's middle, in scene units (the probe's
    // layout is in its own units, which its scale takes to the font's size): a line's small words
    // stand on the baseline of its large ones instead of floating at their middle.
    std::vector<float> drops(items.size());
    probe->SetAlignment(4);
    probe->SetAlignByGeometry(false);
    probe->SetText(u"x");
    auto* probeText = probe->Object().GetComponent<engine::Text>();
    for (std::size_t i = 0; i < items.size() && probeText; ++i)
    {
        probe->FontSize(fonts[i]);
        const engine::TextLayout& layout = probeText->Layout();
        if (!layout.lines.empty()) drops[i] = -layout.lines.front().baseline * probe->Object().LocalScale().y;
    }
    world.Destroy(probe->Object());
    // Display order moves items within a line, not between lines, so it is applied once, after the
    // sizes are settled.
    SetInDisplayOrder(items, widths, space, lineOf, xOf, lineWidths);
    // Each line's middle, from the top of the block, which is centred on the root.
    std::vector<float> middleOf(lineHeights.size());
    float total = 0.0f;
    for (std::size_t line = 0; line < lineHeights.size(); ++line)
    {
        middleOf[line] = total + lineHeights[line] / 2.0f;
        total += lineHeights[line];
    }
    // Each line's baseline below its middle: that of its tallest item.
    std::vector<float> lineDrop(lineHeights.size(), 0.0f);
    std::vector<float> tallest(lineHeights.size(), 0.0f);
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const std::size_t line = static_cast<std::size_t>(lineOf[i]);
        if (heights[i] < tallest[line]) continue;
        tallest[line] = heights[i];
        lineDrop[line] = drops[i];
    }
    std::vector<engine::Object*> tiles;
    for (std::size_t i = 0; i < items.size(); ++i)
    {
        const std::size_t line = static_cast<std::size_t>(lineOf[i]);
        // A narrow or empty item still gets a tile, based on at least 0.3 of its height. Its place
        // is reckoned from widths, so the extra moves no neighbour.
        const float w = std::max(widths[i], heights[i] * 0.3f);
        engine::Object* tile =
            WordTiles::Tile(root, "word_" + std::to_string(i), {w / 0.88f, heights[i] * 0.95f}, items[i].text,
                            items[i].bg, fg, fonts[i]);
        // A skipped item shifts those after it, so a place in the result need not be the item's
        // index.
        if (!tile) continue;
        WordTiles::KeepBaseline(*tile);
        const float lineStart = -lineWidths[line] / 2.0f;
        // Every baseline of a line ends at one height: with a line drop of 10 and an item drop of
        // 4, the tile's middle lies 6 below the line's middle and its baseline 10 below.
        tile->SetLocalPosition({lineStart + xOf[i] + widths[i] / 2.0f,
                                total / 2.0f - middleOf[line] - lineDrop[line] + drops[i], -1.0f});
        tiles.push_back(tile);
    }
    return tiles;
}

} // namespace pelluvia
