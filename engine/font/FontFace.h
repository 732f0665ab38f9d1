#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

struct FT_LibraryRec_;
struct FT_FaceRec_;
struct hb_blob_t;
struct hb_font_t;

namespace engine
{

// A glyph rendered to 8-bit coverage, with a one-pixel empty border on every side so that
// bilinear sampling fades out at the quad's edge. Rows run bottom-up (row 0 is the bottom row).
// left and top place the bitmap's left and top edges relative to the pen on the baseline, in
// pixels, y up. An empty glyph (a space) has width and height 0.
struct GlyphBitmap
{
    int width = 0;
    int height = 0;
    int left = 0;
    int top = 0;
    std::vector<std::uint8_t> pixels;
};

// One face of a font file. The file is mapped into memory once and shared by FreeType (rendering)
// and HarfBuzz (shaping and metrics). Metrics are in ems (font units divided by units per em),
// unhinted, so that layout scales linearly with the font size. Owned by FontLibrary.
class FontFace final
{
public:
    // Reads the face at faceIndex of a font file (a .ttc holds several). Returns nullptr and
    // logs a warning when the file cannot be read or holds no such face.
    static std::unique_ptr<FontFace> Load(FT_LibraryRec_* library, const std::filesystem::path& path,
                                          int faceIndex);
    ~FontFace();
    FontFace(const FontFace&) = delete;
    FontFace& operator=(const FontFace&) = delete;

    const std::filesystem::path& Path() const { return path; }
    const std::string& FamilyName() const { return familyName; }
    const std::string& StyleName() const { return styleName; }

    // Distance from the baseline to the top (positive) and bottom (negative) of a line, and the
    // extra gap between lines, in ems.
    float Ascender() const { return ascender; }
    float Descender() const { return descender; }
    float LineGap() const { return lineGap; }

    // Glyph id of a code point in this face, 0 when the face lacks it.
    std::uint32_t GlyphIndex(char32_t codePoint) const;
    bool HasCodePoint(char32_t codePoint) const { return GlyphIndex(codePoint) != 0; }
    // Horizontal advance of a glyph in ems.
    float GlyphAdvance(std::uint32_t glyph) const;
    // Ink box of a glyph in ems relative to the pen on the baseline, y up; empty for a space.
    // Kept once read: reading it from the outline costs more than shaping the glyph.
    Rect GlyphExtents(std::uint32_t glyph) const;

    // Renders a glyph at pixelSize pixels per em. embolden thickens the outline by 1/24 em (the
    // synthetic bold of a face without a bold style). rim64 > 0 renders instead the glyph's outline
    // grown by rim64 / 64 pixels all round, with round corners: the rim drawn under the glyph.
    // Returns false and leaves out empty when FreeType cannot load, grow or render the glyph.
    bool Rasterize(std::uint32_t glyph, int pixelSize, bool embolden, int rim64, GlyphBitmap& out) const;

    // The HarfBuzz font at one font unit per unit (positions come back in font units).
    hb_font_t* ShapingFont() const { return hbFont; }
    float UnitsPerEm() const { return unitsPerEm; }

    // Thickening of the synthetic bold, in ems; the layout adds it to each glyph's advance.
    static constexpr float syntheticBoldStrength = 1.0f / 24.0f;

private:
    FontFace() = default;

    std::filesystem::path path;
    std::string familyName;
    std::string styleName;
    FT_FaceRec_* ftFace = nullptr;
    // The font file, mapped; FreeType and HarfBuzz both read it.
    hb_blob_t* hbBlob = nullptr;
    hb_font_t* hbFont = nullptr;
    float unitsPerEm = 1000.0f;
    float ascender = 0.8f;
    float descender = -0.2f;
    float lineGap = 0.0f;
    mutable std::unordered_map<std::uint32_t, Rect> extentsCache;
};

} // namespace engine
