#pragma once

#include "engine/core/Math.h"
#include "engine/font/Font.h"
#include "engine/font/RichText.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct hb_buffer_t;

namespace engine
{

// One glyph of a shaped cluster; positions and extents in ems of its cluster's size.
struct ShapedGlyph
{
    std::uint32_t glyph = 0;
    float advance = 0.0f;
    float offsetX = 0.0f;
    float offsetY = 0.0f;
    Rect extents;
};

// The smallest unit a line may break between: a run of shown text units that HarfBuzz shaped as
// one (a letter with its marks, a conjunct, a ligature, a surrogate pair).
struct ShapedCluster
{
    enum class Kind : std::uint8_t
    {
        Ink,
        // Whitespace that hangs past the end of a line without counting towards its width.
        Space,
        // Line breaks and other control characters: no advance, no glyphs.
        Control,
        // U+00AD: no advance or glyph unless it ends a line, where the layout shows a hyphen.
        SoftHyphen,
    };

    int start = 0;
    int end = 0;
    int firstGlyph = 0;
    int glyphCount = 0;
    float advance = 0.0f;
    const FontFace* face = nullptr;
    bool syntheticBold = false;
    bool syntheticItalic = false;
    std::uint16_t style = 0;
    Kind kind = Kind::Ink;
};

struct ShapedText
{
    std::vector<ShapedCluster> clusters;
    std::vector<ShapedGlyph> glyphs;
};

// Shapes shown text with HarfBuzz. Each character takes the first font of the chain that has it
// (spaces, punctuation, digits and marks stay with the font before them when it has them). Runs
// are laid out left to right in the order given, with no bidirectional reordering: a run of a
// right-to-left script (Arabic, Hebrew) is taken to be in display order already, as the app's text
// preprocessing leaves it; its letters still join and ligate as in reading order.
class TextShaper final
{
public:
    TextShaper();
    ~TextShaper();
    TextShaper(const TextShaper&) = delete;
    TextShaper& operator=(const TextShaper&) = delete;

    // chain[0] is the text's own font, the rest its fallbacks; an empty chain shapes nothing
    // (every cluster then has no face and no advance).
    void Shape(const RichText& text, std::span<const Font* const> chain, ShapedText& out);

private:
    struct Run
    {
        int start;
        int end;
        int font;
        std::uint32_t script;
    };

    void ShapeRun(const RichText& text, const Run& run, const Font::Choice& choice, ShapedText& out);

    hb_buffer_t* buffer = nullptr;
    std::u16string shapingText;
    std::vector<int> unitFont;
    std::vector<std::uint32_t> unitScript;
};

} // namespace engine
