#include "engine/font/FontFace.h"

#include "engine/core/Log.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H
#include <hb.h>

#include <algorithm>
#include <utility>

namespace engine
{

std::unique_ptr<FontFace> FontFace::Load(FT_LibraryRec_* library, const std::filesystem::path& path,
                                         int faceIndex)
{
    if (library == nullptr)
    {
        Log::Warning("FontFace: no FreeType library, cannot load " + path.string());
        return nullptr;
    }
    // The file is mapped, not read: only the tables and glyphs the texts use become resident,
    // and as pages of the file the system may drop again, not as memory of the app's own.
    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (blob == nullptr)
    {
        Log::Warning("FontFace: cannot read " + path.string());
        return nullptr;
    }
    std::unique_ptr<FontFace> face(new FontFace());
    face->path = path;
    face->hbBlob = blob;
    unsigned length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    if (length == 0 || FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data),
                                          static_cast<FT_Long>(length), faceIndex, &face->ftFace) != 0)
    {
        face->ftFace = nullptr;
        Log::Warning("FontFace: not a font, or no face " + std::to_string(faceIndex) + ": " + path.string());
        return nullptr;
    }
    face->familyName = face->ftFace->family_name != nullptr ? face->ftFace->family_name : "";
    face->styleName = face->ftFace->style_name != nullptr ? face->ftFace->style_name : "";

    hb_face_t* hbFace = hb_face_create(face->hbBlob, static_cast<unsigned>(faceIndex));
    face->hbFont = hb_font_create(hbFace);
    hb_face_destroy(hbFace);
    face->unitsPerEm = static_cast<float>(hb_face_get_upem(hb_font_get_face(face->hbFont)));
    // hb_font_create scales to font units, which keeps every position exact and unhinted.
    hb_font_extents_t extents{};
    if (hb_font_get_h_extents(face->hbFont, &extents) && extents.ascender > extents.descender)
    {
        face->ascender = static_cast<float>(extents.ascender) / face->unitsPerEm;
        face->descender = static_cast<float>(extents.descender) / face->unitsPerEm;
        face->lineGap = static_cast<float>(extents.line_gap) / face->unitsPerEm;
    }
    return face;
}

FontFace::~FontFace()
{
    // FreeType reads the blob's bytes until its face is done.
    if (hbFont != nullptr) hb_font_destroy(hbFont);
    if (ftFace != nullptr) FT_Done_Face(ftFace);
    if (hbBlob != nullptr) hb_blob_destroy(hbBlob);
}

std::uint32_t FontFace::GlyphIndex(char32_t codePoint) const
{
    hb_codepoint_t glyph = 0;
    return hb_font_get_nominal_glyph(hbFont, codePoint, &glyph) ? glyph : 0;
}

float FontFace::GlyphAdvance(std::uint32_t glyph) const
{
    return static_cast<float>(hb_font_get_glyph_h_advance(hbFont, glyph)) / unitsPerEm;
}

Rect FontFace::GlyphExtents(std::uint32_t glyph) const
{
    const auto [it, added] = extentsCache.try_emplace(glyph);
    hb_glyph_extents_t extents{};
    if (!added || !hb_font_get_glyph_extents(hbFont, glyph, &extents) || extents.width == 0 ||
        extents.height == 0)
        return it->second;
    // HarfBuzz gives the top-left corner and a negative height.
    const float x = static_cast<float>(extents.x_bearing) / unitsPerEm;
    const float top = static_cast<float>(extents.y_bearing) / unitsPerEm;
    const float width = static_cast<float>(extents.width) / unitsPerEm;
    const float height = static_cast<float>(-extents.height) / unitsPerEm;
    it->second = {x, top - height, width, height};
    return it->second;
}

namespace
{

// Copies FreeType's 8-bit coverage into out with a one-pixel empty border; left and top place the
// bitmap's top-left pixel relative to the pen.
void CopyBitmap(const FT_Bitmap& bitmap, int left, int top, GlyphBitmap& out)
{
    if (bitmap.width == 0 || bitmap.rows == 0 || bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return;
    const int width = static_cast<int>(bitmap.width);
    const int rows = static_cast<int>(bitmap.rows);
    out.width = width + 2;
    out.height = rows + 2;
    out.left = left - 1;
    out.top = top + 1;
    out.pixels.assign(static_cast<std::size_t>(out.width) * static_cast<std::size_t>(out.height), 0);
    for (int row = 0; row < rows; ++row)
    {
        // FreeType's rows run top-down; the atlas keeps textures bottom-up.
        const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
        std::uint8_t* target =
            out.pixels.data() + static_cast<std::size_t>(out.height - 2 - row) * out.width + 1;
        std::copy(source, source + width, target);
    }
}

// The outline of the glyph in slot grown by rim64 / 64 pixels, rendered into out.
bool RasterizeGrown(FT_GlyphSlot slot, int rim64, GlyphBitmap& out)
{
    FT_Stroker stroker = nullptr;
    if (FT_Stroker_New(slot->library, &stroker) != 0) return false;
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(rim64), FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND,
                   0);
    FT_Glyph glyph = nullptr;
    // The outside border of each contour, filled, is the glyph grown: one shape whose edge is
    // antialiased once, whatever the letter's curves.
    bool rendered = FT_Get_Glyph(slot, &glyph) == 0 && FT_Glyph_StrokeBorder(&glyph, stroker, 0, 1) == 0 &&
                    FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) == 0;
    if (rendered)
    {
        const auto* bitmapGlyph = reinterpret_cast<const FT_BitmapGlyphRec*>(glyph);
        CopyBitmap(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top, out);
    }
    if (glyph != nullptr) FT_Done_Glyph(glyph);
    FT_Stroker_Done(stroker);
    return rendered;
}

} // namespace

bool FontFace::Rasterize(std::uint32_t glyph, int pixelSize, bool embolden, int rim64, GlyphBitmap& out) const
{
    out = {};
    if (FT_Set_Pixel_Sizes(ftFace, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
    // Light hinting snaps only vertically, so the bitmaps keep the unhinted advances of the layout.
    if (FT_Load_Glyph(ftFace, glyph, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) != 0) return false;
    FT_GlyphSlot slot = ftFace->glyph;
    if (embolden && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_Embolden(&slot->outline, static_cast<FT_Pos>(pixelSize * 64 * syntheticBoldStrength));
    if (rim64 > 0) return slot->format == FT_GLYPH_FORMAT_OUTLINE && RasterizeGrown(slot, rim64, out);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return false;
    CopyBitmap(slot->bitmap, slot->bitmap_left, slot->bitmap_top, out);
    return true;
}

} // namespace engine
