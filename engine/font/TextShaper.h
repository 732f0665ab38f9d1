#pragma once

#include "engine/core/Math.h"
#include "engine/font/Font.h"
#include "engine/font/RichText.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

struct hb_buffer_t;
struct UBiDi;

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
    // Bidirectional embedding level of the cluster (odd: right to left) and of its paragraph
    // (1 when the paragraph's first strong character is right to left, else 0).
    std::uint8_t level = 0;
    std::uint8_t paragraphLevel = 0;
};

// Clusters in logical (reading) order; the glyphs of one cluster are contiguous and in display
// order, left to right.
struct ShapedText
{
    std::vector<ShapedCluster> clusters;
    std::vector<ShapedGlyph> glyphs;
};

// Shapes shown text with HarfBuzz. Each character takes the first font of the chain that has it
// (spaces, punctuation, digits and marks stay with the font before them when it has them). The
// text is in logical order; the Unicode bidirectional algorithm (ICU) gives each unit its
// embedding level, paragraph by paragraph, and each run of one level is shaped in its own
// direction (Arabic and Hebrew right to left, digits and Latin within them left to right,
// brackets mirrored). Reordering the runs of a line for display is the layout's part, once lines
// are broken. Arabic already in presentation forms keeps them.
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
        std::uint8_t level;
    };

    // Fills unitLevel and unitParagraphLevel; all 0 (left to right) when ICU fails (logged once).
    void ResolveLevels(const std::u16string& visible);
    void ShapeRun(const RichText& text, const Run& run, const Font::Choice& choice, ShapedText& out);

    hb_buffer_t* buffer = nullptr;
    UBiDi* bidi = nullptr;
    bool warnedBidi = false;
    std::vector<std::uint8_t> unitLevel;
    std::vector<std::uint8_t> unitParagraphLevel;
    std::u16string shapingText;
    std::vector<int> unitFont;
    std::vector<std::uint32_t> unitScript;
};

} // namespace engine
