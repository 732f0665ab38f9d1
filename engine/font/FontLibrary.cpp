/*
 * Turns font names into loaded faces and families, and keeps both until the library is destroyed.
 * A request runs down one path: AddFont asks LoadFace for up to four faces, LoadFace asks FindFile
 * for a path, and FindFile walks the directories only when a bare name needs it. Families hold
 * plain pointers into the face map, so a face must outlive the families that use it.
 */
#include "engine/font/FontLibrary.h"

#include "engine/core/Log.h"
#include "engine/font/LineBreaker.h"
#include "engine/font/TextShaper.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <system_error>

namespace engine
{

namespace
{

const char* const systemFontRoot = "/usr/share/fonts";

struct SystemFont
{
    const char* name;
    FontFiles files;
};

// File names as Debian 12 installs them.
const SystemFont systemFonts[] = {
    {"Noto Sans",
     {"NotoSans-Regular.ttf", "NotoSans-Bold.ttf", "NotoSans-Italic.ttf", "NotoSans-BoldItalic.ttf", 0}},
    {"Noto Sans Devanagari", {"NotoSansDevanagari-Regular.ttf", "NotoSansDevanagari-Bold.ttf", "", "", 0}},
    {"Noto Sans Arabic", {"NotoSansArabic-Regular.ttf", "NotoSansArabic-Bold.ttf", "", "", 0}},
    {"Noto Sans Hebrew", {"NotoSansHebrew-Regular.ttf", "NotoSansHebrew-Bold.ttf", "", "", 0}},
    {"DejaVu Sans",
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf", 0}},
    {"WenQuanYi Micro Hei", {"wqy-microhei.ttc", "", "", "", 0}},
};

} // namespace

FontLibrary::FontLibrary()
{
    if (FT_Init_FreeType(&freeType) != 0)
    {
        // With a null library FontFace::Load returns nullptr, so LoadFace and AddFont fail with
        // warnings while lookups still work.
        freeType = nullptr;
        Log::Error("FontLibrary: FreeType did not start; no font can be loaded");
    }
}

FontLibrary::~FontLibrary()
{
    shaper.reset();
    // Faces belong to the FreeType library and must go first.
    glyphs.Clear();
    // Families go before the faces they point to.
    fonts.clear();
    faces.clear();
    if (freeType != nullptr) FT_Done_FreeType(freeType);
}

LineBreaker& FontLibrary::Breaker()
{
    if (!breaker) breaker = std::make_unique<LineBreaker>();
    return *breaker;
}

TextShaper& FontLibrary::Shaper()
{
    if (!shaper) shaper = std::make_unique<TextShaper>();
    return *shaper;
}

void FontLibrary::AddSearchDirectory(const std::filesystem::path& directory)
{
    searchDirectories.push_back(directory);
    // Only marks the index stale, so adding several directories costs one walk, at the next
    // bare-name lookup.
    indexed = false;
}

void FontLibrary::IndexSearchDirectories()
{
    // Must start empty: try_emplace keeps the first entry, so an old hit from the system root
    // would otherwise beat a directory added since.
    fileIndex.clear();
    std::vector<std::filesystem::path> roots = searchDirectories;
    roots.emplace_back(systemFontRoot);
    for (const std::filesystem::path& root : roots)
    {
        std::error_code error;
        std::filesystem::recursive_directory_iterator it(
            root, std::filesystem::directory_options::skip_permission_denied, error);
        // A root that cannot be opened sets error and is skipped. increment overwrites error, so a
        // failed check of one entry does not end the walk.
        for (; !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error))
            if (it->is_regular_file(error)) fileIndex.try_emplace(it->path().filename().string(), it->path());
    }
    indexed = true;
}

std::filesystem::path FontLibrary::FindFile(std::string_view fileOrPath)
{
    if (fileOrPath.empty()) return {};
    const std::filesystem::path path(fileOrPath);
    std::error_code error;
    // An existing file wins over the index, even for a bare name, which is then relative to the
    // working directory.
    if (std::filesystem::is_regular_file(path, error)) return std::filesystem::absolute(path, error);
    // A name with a directory part is never searched for by its last component.
    if (path.has_parent_path()) return {};
    if (!indexed) IndexSearchDirectories();
    const auto it = fileIndex.find(fileOrPath);
    return it != fileIndex.end() ? it->second : std::filesystem::path();
}

const FontFace* FontLibrary::LoadFace(std::string_view fileOrPath, int faceIndex)
{
    const std::filesystem::path path = FindFile(fileOrPath);
    if (path.empty())
    {
        Log::Warning("FontLibrary: font file not found: " + std::string(fileOrPath));
        return nullptr;
    }
    // Keyed by the resolved path, so a bare name and the full path it resolves to share one face,
    // while indices 0 and 1 of one collection are two. Failures are not stored, and a later call
    // tries again.
    auto key = std::make_pair(path.string(), faceIndex);
    if (const auto it = faces.find(key); it != faces.end()) return it->second.get();
    std::unique_ptr<FontFace> face = FontFace::Load(freeType, path, faceIndex);
    if (!face) return nullptr;
    return faces.emplace(std::move(key), std::move(face)).first->second.get();
}

const Font* FontLibrary::AddFont(std::string name, const FontFiles& files)
{
    if (fonts.contains(name))
    {
        Log::Warning("FontLibrary: a font named " + name + " exists already");
        return nullptr;
    }
    const FontFace* regular = LoadFace(files.regular, files.faceIndex);
    if (regular == nullptr)
    {
        Log::Warning("FontLibrary: font " + name + " left out, its regular face is missing");
        return nullptr;
    }
    // An empty name gives nullptr silently; a named file that fails is warned about by LoadFace,
    // and the family is still registered.
    const auto optional = [&](const std::string& file)
    { return file.empty() ? nullptr : LoadFace(file, files.faceIndex); };
    // name is copied here because it is moved into the map key below.
    auto font = std::make_unique<Font>(name, regular, optional(files.bold), optional(files.italic),
                                       optional(files.boldItalic));
    const Font* added = font.get();
    fonts.emplace(std::move(name), std::move(font));
    // If no default is set and "Noto Sans" fails to load, AddSystemFonts makes the next family
    // that loads the default.
    if (defaultFont == nullptr) defaultFont = added;
    return added;
}

const Font* FontLibrary::GetFont(std::string_view name) const
{
    const auto it = fonts.find(name);
    return it != fonts.end() ? it->second.get() : nullptr;
}

void FontLibrary::AddFallback(const Font* font)
{
    if (font != nullptr && std::find(fallbacks.begin(), fallbacks.end(), font) == fallbacks.end())
        fallbacks.push_back(font);
}

int FontLibrary::AddSystemFonts()
{
    int loaded = 0;
    for (const SystemFont& system : systemFonts)
    {
        // A family already registered under this name is reused and counted, so a second call
        // returns at least the same number and adds no duplicate fallbacks.
        const Font* font = GetFont(system.name);
        if (font == nullptr) font = AddFont(system.name, system.files);
        if (font == nullptr) continue;
        AddFallback(font);
        ++loaded;
    }
    return loaded;
}

} // namespace engine
