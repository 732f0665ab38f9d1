/*
 * Works out from the laid-out glyphs how much line spacing a text needs so that the ink of
 * neighbouring lines does not meet, and applies it. SpacingFor only measures; KeepLinesApart
 * writes the result back when it is larger than the present value. Spacing is therefore raised,
 * never lowered, and a text already spaced widely enough is left as it is.
 */
#include "ui/text/TextLineGap.h"

#include "engine/font/TextLayout.h"
#include "engine/render/Text.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace pelluvia
{

float TextLineGap::SpacingFor(IPelText& text, float gapEm)
{
    const float current = text.LineSpacing();
    engine::Text* engineText = text.Object().GetComponent<engine::Text>();
    if (!engineText) return current;
    const engine::TextLayout& layout = engineText->Layout();
    const std::size_t lines = layout.lines.size();
    if (lines < 2) return current;
    // Per line, how far its ink reaches above and below its baseline.
    std::vector<float> above(lines, 0.0f);
    std::vector<float> below(lines, 0.0f);
    for (const engine::TextLayout::Character& c : layout.characters)
    {
        if (c.isTag || !c.visible || c.bounds.width <= 0.0f || c.bounds.height <= 0.0f) continue;
        if (c.line < 0 || static_cast<std::size_t>(c.line) >= lines) continue;
        const float baseline = layout.lines[static_cast<std::size_t>(c.line)].baseline;
        above[static_cast<std::size_t>(c.line)] =
            std::max(above[static_cast<std::size_t>(c.line)], c.bounds.YMax() - baseline);
        below[static_cast<std::size_t>(c.line)] =
            std::max(below[static_cast<std::size_t>(c.line)], baseline - c.bounds.y);
    }
    float spacing = current;
    for (std::size_t i = 1; i < lines; ++i)
    {
        const float height = layout.lines[i].height;
        if (height <= 0.0f) continue;
        // With 12 below, 30 above, gapEm 0.1 and font size 40, the lines need 46 units; at a line
        // height of 40 that is a spacing of 1.15.
        const float needed = below[i - 1] + above[i] + gapEm * layout.fontSize;
        spacing = std::max(spacing, needed / height);
    }
    return spacing;
}

bool TextLineGap::KeepLinesApart(IPelText& text, float gapEm)
{
    const float spacing = SpacingFor(text, gapEm);
    if (spacing <= text.LineSpacing()) return false;
    text.SetLineSpacing(spacing);
    return true;
}

} // namespace pelluvia
