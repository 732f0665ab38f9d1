#pragma once

#include "engine/render/Texture.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// One page of an atlas: a picture file named in the atlas text and the texture that holds it.
struct AtlasPage
{
    std::string name; // the file name as written in the atlas text
    std::shared_ptr<Texture> texture;
    int width = 0; // pixels, from "size" or the texture
    int height = 0;
};

// A named rectangle on a page. Pixel values are as the atlas text gives them (origin at the
// page's top left); u, v, u2, v2 are the packed rectangle as fractions of the page, v from the
// top. `width` x `height` is the picture as shown (before a 90 degree turn in the page); a
// trimmed picture keeps `originalWidth` x `originalHeight` with its packed part `offsetX`
// from the left and `offsetY` from the bottom.
struct AtlasRegion
{
    std::string name;
    int page = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int originalWidth = 0;
    int originalHeight = 0;
    int offsetX = 0;
    int offsetY = 0;
    // Stored turned 90 degrees clockwise in the page.
    bool rotate = false;
    float u = 0.0f;
    float v = 0.0f;
    float u2 = 0.0f;
    float v2 = 0.0f;
};

// Pages and regions read from atlas text. A page line (a file name) opens each page after a
// blank line; "key: value" lines set the page or the current region; any other line names a
// region. Keys read: page "size", and "filter" (Nearest gives point sampling); region
// "rotate" (true, false or 90), "xy", "size", "orig", "offset", and the compact "bounds"
// (x, y, width, height) and "offsets" (x, y, original width, original height); other keys
// are ignored. Immutable once read; shared by the skeleton data built on it.
class Atlas final
{
public:
    // Reads `text` and matches each page to the texture whose name is the page's file name
    // without folder and extension. Null with the reason in `error` when a page has no
    // texture, a region lies outside its page, a line cannot be read or the text holds more
    // than 100,000 regions.
    static std::shared_ptr<const Atlas> Read(std::string_view text,
                                             const std::vector<std::shared_ptr<Texture>>& textures,
                                             std::string* error = nullptr);

    const AtlasRegion* FindRegion(std::string_view name) const;
    const std::vector<AtlasPage>& Pages() const { return pages; }
    const std::vector<AtlasRegion>& Regions() const { return regions; }

private:
    std::vector<AtlasPage> pages;
    std::vector<AtlasRegion> regions;
};

} // namespace engine
