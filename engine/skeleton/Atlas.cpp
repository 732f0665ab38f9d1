/*
 * Reads the text in one pass, line by line, steered by two variables: expectPage says whether a
 * name opens a page, and region points at the region that settings go to, or is null while they go
 * to the page. A second pass then checks each region against its page and works out its texture
 * fractions. It has to wait for the whole text, because a region's settings may come in any order.
 * The first error stops the reading and gives null.
 */
#include "engine/skeleton/Atlas.h"

#include <charconv>
#include <filesystem>

namespace engine
{
namespace
{

constexpr std::size_t maxRegions = 100000;

std::string_view Trim(std::string_view s)
{
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// Up to `count` comma-separated integers; false when one does not read.
bool ReadInts(std::string_view value, int* out, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const std::size_t comma = value.find(',');
        const std::string_view part = Trim(value.substr(0, comma));
        const auto [end, ec] = std::from_chars(part.data(), part.data() + part.size(), out[i]);
        // The whole part must be a number, so "12px" and an empty part both fail. Too few values
        // fail as well, while values after the last one wanted are ignored. A failed call may
        // already have written some of out.
        if (ec != std::errc{} || end != part.data() + part.size()) return false;
        if (comma == std::string_view::npos) return i == count - 1;
        value.remove_prefix(comma + 1);
    }
    return true;
}

bool Fail(std::string* error, const std::string& why)
{
    if (error) *error = why;
    return false;
}

} // namespace

std::shared_ptr<const Atlas>
Atlas::Read(std::string_view text, const std::vector<std::shared_ptr<Texture>>& textures, std::string* error)
{
    auto atlas = std::make_shared<Atlas>();
    bool expectPage = true;
    AtlasRegion* region = nullptr;
    int lineNumber = 0;
    // Holds lineNumber by reference, so the message names the line being read at the time of the
    // call.
    const auto bad = [&](const std::string& why)
    {
        Fail(error, "atlas line " + std::to_string(lineNumber) + ": " + why);
        return nullptr;
    };
    while (!text.empty())
    {
        const std::size_t eol = text.find('\n');
        const std::string_view line = Trim(text.substr(0, eol));
        // A last line without a newline takes the rest of the text, which ends the loop.
        text.remove_prefix(eol == std::string_view::npos ? text.size() : eol + 1);
        ++lineNumber;
        if (line.empty())
        {
            expectPage = true;
            region = nullptr;
            continue;
        }
        const std::size_t colon = line.find(':');
        if (colon == std::string_view::npos)
        {
            if (expectPage)
            {
                AtlasPage page;
                page.name = std::string(line);
                const std::string stem = std::filesystem::path(page.name).stem().string();
                // The search does not stop at a match, so of several textures with the same name
                // the last one is used.
                for (const auto& texture : textures)
                    if (texture && texture->name == stem) page.texture = texture;
                if (!page.texture)
                    return bad("no texture named \"" + stem + "\" for page \"" + page.name + "\"");
                // The texture's own size stands until a "size" line replaces it. Regions are
                // measured against the page size, so their fractions still fit a texture loaded at
                // another resolution.
                page.width = page.texture->Width();
                page.height = page.texture->Height();
                atlas->pages.push_back(std::move(page));
                expectPage = false;
                region = nullptr;
                continue;
            }
            if (atlas->pages.empty()) return bad("a region before any page");
            if (atlas->regions.size() >= maxRegions) return bad("more than 100000 regions");
            AtlasRegion r;
            r.name = std::string(line);
            r.page = static_cast<int>(atlas->pages.size()) - 1;
            atlas->regions.push_back(std::move(r));
            // Adding a region may move the whole list, so this pointer is taken again after each
            // push_back and never kept across one.
            region = &atlas->regions.back();
            continue;
        }
        if (atlas->pages.empty()) return bad("a setting before any page");
        // A setting right after a blank line goes to the last page, and the next name is then a
        // region on it.
        expectPage = false;
        const std::string_view key = Trim(line.substr(0, colon));
        const std::string_view value = Trim(line.substr(colon + 1));
        int v[4] = {0, 0, 0, 0};
        if (!region)
        {
            AtlasPage& page = atlas->pages.back();
            // "filter" changes the shared texture itself, so other users of that texture get point
            // sampling too.
            if (key == "size")
            {
                if (!ReadInts(value, v, 2) || v[0] <= 0 || v[1] <= 0) return bad("page size");
                page.width = v[0];
                page.height = v[1];
            }
            else if (key == "filter" && value.starts_with("Nearest"))
                page.texture->filterMode = FilterMode::Point;
            continue;
        }
        if (key == "rotate")
            region->rotate = value == "true" || value == "90";
        else if (key == "xy" || key == "size" || key == "orig" || key == "offset")
        {
            if (!ReadInts(value, v, 2)) return bad("region " + std::string(key));
            if (key == "xy") region->x = v[0], region->y = v[1];
            if (key == "size") region->width = v[0], region->height = v[1];
            if (key == "orig") region->originalWidth = v[0], region->originalHeight = v[1];
            if (key == "offset") region->offsetX = v[0], region->offsetY = v[1];
        }
        else if (key == "bounds" || key == "offsets")
        {
            if (!ReadInts(value, v, 4)) return bad("region " + std::string(key));
            if (key == "bounds")
                region->x = v[0], region->y = v[1], region->width = v[2], region->height = v[3];
            else
                region->offsetX = v[0], region->offsetY = v[1], region->originalWidth = v[2],
                region->originalHeight = v[3];
        }
    }
    for (AtlasRegion& r : atlas->regions)
    {
        const AtlasPage& page = atlas->pages[static_cast<std::size_t>(r.page)];
        // Without an original size the picture counts as untrimmed.
        if (r.originalWidth == 0 && r.originalHeight == 0)
        {
            r.originalWidth = r.width;
            r.originalHeight = r.height;
        }
        // A turned picture swaps its sides in the page: one of 30 x 50 takes up 50 across and 30
        // down.
        const int packedWidth = r.rotate ? r.height : r.width;
        const int packedHeight = r.rotate ? r.width : r.height;
        // Passing this also proves that the page and original sizes are above zero, which the
        // divisions below and those in Attachment rely on.
        if (r.width <= 0 || r.height <= 0 || r.x < 0 || r.y < 0 || r.x + packedWidth > page.width ||
            r.y + packedHeight > page.height || r.originalWidth < r.width || r.originalHeight < r.height)
        {
            Fail(error, "atlas region \"" + r.name + "\" does not fit its page \"" + page.name + "\"");
            return nullptr;
        }
        r.u = static_cast<float>(r.x) / static_cast<float>(page.width);
        r.v = static_cast<float>(r.y) / static_cast<float>(page.height);
        r.u2 = static_cast<float>(r.x + packedWidth) / static_cast<float>(page.width);
        r.v2 = static_cast<float>(r.y + packedHeight) / static_cast<float>(page.height);
    }
    return atlas;
}

// A linear search by exact name; the first of several equal names wins. The pointer is into this
// atlas and lasts only as long as it does.
const AtlasRegion* Atlas::FindRegion(std::string_view name) const
{
    for (const AtlasRegion& r : regions)
        if (r.name == name) return &r;
    return nullptr;
}

} // namespace engine
