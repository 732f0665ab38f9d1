#pragma once

#include "engine/render/Sprite.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Named sprites cut from one or more atlas textures, looked up by name or index (indexes
// follow the order of adding). Shared by the sprites that show it (std::shared_ptr).
class SpriteCollection final
{
public:
    // One picture of a collection built at run time.
    struct Entry
    {
        std::string name;
        std::shared_ptr<Texture> texture;
        // The part of the texture to use, in its pixels; empty for all of it.
        RectInt region;
        Vec2 pivot{0.5f, 0.5f};
        Vec4 border{0.0f}; // pixels of the source texture
    };
    struct BuildOptions
    {
        int maxAtlasSize = 2048;
        int padding = 2;
        float pixelsPerUnit = 100.0f;
        FilterMode filterMode = FilterMode::Bilinear;
    };

    explicit SpriteCollection(std::string collectionName = {}) : name(std::move(collectionName)) {}

    // Packs the textures into one atlas (shrinking them when they do not fit) and makes one
    // sprite per entry. nullptr, with a warning, when packing fails.
    static std::shared_ptr<SpriteCollection> Build(std::string name, std::span<const Entry> entries,
                                                   const BuildOptions& options);
    static std::shared_ptr<SpriteCollection> Build(std::string name, std::span<const Entry> entries)
    {
        return Build(std::move(name), entries, BuildOptions{});
    }
    // From a description of regions in the given atlases:
    //   {"name": "...", "pixelsPerUnit": 100, "sprites": [{"name": "circle", "atlas": 0,
    //    "rect": [x, y, w, h], "pivot": [0.5, 0.5], "border": [l, b, r, t]}, ...]}
    // rect is in atlas pixels from the lower-left corner; atlas, pivot, border and
    // pixelsPerUnit are optional. nullptr, with a warning, on bad JSON or a bad atlas index.
    static std::shared_ptr<SpriteCollection> FromJson(std::string_view json,
                                                      std::vector<std::shared_ptr<Texture>> atlases);

    std::string name;

    // Adds a sprite under its name (a sprite of the same name is replaced in place) and
    // returns its index.
    int Add(std::shared_ptr<Sprite> sprite);
    int Count() const { return static_cast<int>(sprites.size()); }
    // nullptr when out of range or not found.
    std::shared_ptr<Sprite> Get(int index) const;
    std::shared_ptr<Sprite> Find(std::string_view spriteName) const;
    // -1 when not found.
    int IndexOf(std::string_view spriteName) const;
    bool Has(std::string_view spriteName) const { return IndexOf(spriteName) >= 0; }
    std::vector<std::string> Names() const;
    const std::vector<std::shared_ptr<Texture>>& Atlases() const { return atlases; }
    void AddAtlas(std::shared_ptr<Texture> atlas) { atlases.push_back(std::move(atlas)); }

private:
    std::vector<std::shared_ptr<Sprite>> sprites;
    std::vector<std::shared_ptr<Texture>> atlases;
};

} // namespace engine
