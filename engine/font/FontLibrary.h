#pragma once

#include "engine/font/Font.h"
#include "engine/font/FontFace.h"
#include "engine/font/GlyphCache.h"

#include <filesystem>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

struct FT_LibraryRec_;

namespace engine
{

class LineBreaker;
class TextShaper;

// The font files a family is made of: a path, or a bare file name looked up in the search
// directories. regular is required; an empty name means the family has no such face. faceIndex
// picks the face inside a collection file (.ttc).
struct FontFiles
{
    FontFiles(std::string regularFile, std::string boldFile = {}, std::string italicFile = {},
              std::string boldItalicFile = {}, int collectionIndex = 0)
        : regular(std::move(regularFile)), bold(std::move(boldFile)), italic(std::move(italicFile)),
          boldItalic(std::move(boldItalicFile)), faceIndex(collectionIndex)
    {
    }

    std::string regular;
    std::string bold;
    std::string italic;
    std::string boldItalic;
    int faceIndex;
};

// Owns FreeType, every loaded face and font family, the fallback chain and the glyph cache with
// its atlas. Fonts and faces live as long as the library; layouts refer to them by pointer.
//
// Characters a font lacks are taken from the fallback fonts, in the order they were added; a
// character no font has is drawn as the font's missing-glyph box. AddSystemFonts registers the
// fonts of Debian's fonts-noto-core, fonts-dejavu-core and fonts-wqy-microhei, found under
// /usr/share/fonts. Missing files are logged as warnings and left out; nothing throws. Main thread
// only, like everything that draws.
class FontLibrary final
{
public:
    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Bare file names are looked up in these directories and their subdirectories, the ones added
    // here first, then /usr/share/fonts. The first file of that name found wins.
    void AddSearchDirectory(const std::filesystem::path& directory);
    // The full path of a font file: fileOrPath itself when it names an existing file, else the
    // first match in the search directories; empty when there is none.
    std::filesystem::path FindFile(std::string_view fileOrPath);

    // Loads a face once (later calls return the same face). nullptr with a warning when the file
    // is missing or unreadable.
    const FontFace* LoadFace(std::string_view fileOrPath, int faceIndex = 0);

    // Registers a family under name (replacing none: a second font of the same name is refused).
    // Returns nullptr with a warning when the regular face cannot be loaded; a missing optional
    // face is warned about and synthesised instead.
    const Font* AddFont(std::string name, const FontFiles& files);
    // nullptr when no font of that name was added.
    const Font* GetFont(std::string_view name) const;

    // The font used when a layout names none: the one set here, else the first font added.
    const Font* DefaultFont() const { return defaultFont; }
    void SetDefaultFont(const Font* font) { defaultFont = font; }

    // Appends a font to the fallback chain (once).
    void AddFallback(const Font* font);
    std::span<const Font* const> Fallbacks() const { return fallbacks; }

    // Adds "Noto Sans" (Latin, Greek, Cyrillic; the default font unless one was added before),
    // "Noto Sans Devanagari",
    // "Noto Sans Arabic", "Noto Sans Hebrew", "DejaVu Sans" and "WenQuanYi Micro Hei" (CJK), each
    // also appended to the fallback chain in that order. Returns how many of them loaded.
    int AddSystemFonts();

    GlyphCache& Glyphs() { return glyphs; }
    const GlyphAtlas& Atlas() const { return glyphs.Atlas(); }

    // The line breaker and the shaper that every layout of this library's fonts uses, made on
    // first use. They keep only working state between calls, and each holds ICU and HarfBuzz
    // objects of several KiB: one per text would make a screen of many texts cost that many times.
    LineBreaker& Breaker();
    TextShaper& Shaper();

private:
    void IndexSearchDirectories();

    FT_LibraryRec_* freeType = nullptr;
    std::vector<std::filesystem::path> searchDirectories;
    std::map<std::string, std::filesystem::path, std::less<>> fileIndex;
    bool indexed = false;
    std::map<std::pair<std::string, int>, std::unique_ptr<FontFace>> faces;
    std::map<std::string, std::unique_ptr<Font>, std::less<>> fonts;
    std::vector<const Font*> fallbacks;
    const Font* defaultFont = nullptr;
    GlyphCache glyphs;
    std::unique_ptr<LineBreaker> breaker;
    std::unique_ptr<TextShaper> shaper;
};

} // namespace engine
