#pragma once

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace engine
{
class Object;
}

namespace pelluvia
{

// Lays words out as running text in an area: one tile per item (its text in the middle), items
// kept apart by a space unless glued to the one before, lines wrapped at the area's width (and
// before an item that starts a line), centred and set in display order (a text of a
// right-to-left script from the right, a number or Latin name inside it left to right), the font shrunk step
// by step until the lines fit the area's height and the widest glued run its width (never below the least
// size: a text laid at one fixed size may run past the area). A line is as high as its largest item,
// and its items share that item's baseline.
// Scene units; font sizes in text size units.
class WordFlow final
{
public:
    struct Item
    {
        std::u16string text;
        // No space before this item (a letter of the same word, a mark after a word).
        bool glue = false;
        engine::Color bg{0.0f, 0.0f, 0.0f, 0.0f};
        // The item starts a new line (a line feed of the text before it).
        bool lineStart = false;
        // The item's font as a multiple of the flow's, shrunk with it.
        float scale = 1.0f;
        // The most the scaled font may reach; 0 for no bound.
        float maxFontSize = 0.0f;
    };

    WordFlow() = delete;

    // Below this font size (text size units, unless Lay is given another) the flow first takes
    // scaled items down towards minShare of their scale above 1 before it shrinks the text further.
    // A flow given a leastShare under minShare takes them further down, to leastShare, once the
    // text has shrunk to its least size, in steps of leastShareStep: a verse that can fit keeps
    // all its lines in its area, its large items as large as that leaves them.
    static constexpr float readableFontSize = 28.0f;
    static constexpr float minShare = 0.25f;
    static constexpr float leastShareStep = 0.05f;
    // Each step of the fit takes the font down to this share of the step before, at most
    // maxShrinks times.
    static constexpr float shrinkStep = 0.85f;
    static constexpr int maxShrinks = 9;
    // A line's height as a multiple of its tallest item's own line height: room for the ink mark
    // round a word without the lines drifting apart.
    static constexpr float lineShare = 1.2f;

    // How Lay fits the flow to its area: the first and the least font size and the readable size
    // (text size units), the least share of their scale that large items keep (see above), and
    // the distance between lines as a multiple of their tallest items' own line height (the
    // tiles keep lineShare of it, so closer lines may overlap their tiles' rims).
    struct Fit
    {
        float fontSize = 48.0f;
        float minFontSize = 0.0f;
        float readableSize = readableFontSize;
        float leastShare = minShare;
        float lineHeight = lineShare;
    };

    // The tiles, in item order, under a new object "VerseText" of parent.
    static std::vector<engine::Object*> Lay(engine::Object& parent, engine::Vec2 area,
                                            const std::vector<Item>& items, const engine::Color& fg,
                                            const Fit& fit);
    // The same with the default fit.
    static std::vector<engine::Object*> Lay(engine::Object& parent, engine::Vec2 area,
                                            const std::vector<Item>& items, const engine::Color& fg);

private:
    // Moves each line's items (item i on line lineOf[i], `widths[i]` wide) to their display
    // order: xOf[i] becomes the item's left edge from its line's start, lineWidths the lines'
    // widths with `space` between items not glued.
    static void SetInDisplayOrder(const std::vector<Item>& items, const std::vector<float>& widths,
                                  float space, const std::vector<int>& lineOf, std::vector<float>& xOf,
                                  std::vector<float>& lineWidths);
};

} // namespace pelluvia
