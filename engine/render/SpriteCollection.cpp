/*
 * Fills a collection in one of two ways: Build packs separate textures into a new atlas, while
 * FromJson cuts regions out of atlases it is given. Both store their sprites through Add, which
 * replaces a same-named sprite in place, so indexes given out earlier keep their position. Name
 * lookups share the linear scan in IndexOf, and its -1 for a miss becomes nullptr in Get.
 */
#include "engine/render/SpriteCollection.h"

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"
#include "engine/render/AtlasPacker.h"

#include <optional>

namespace engine
{

std::shared_ptr<SpriteCollection> SpriteCollection::Build(std::string name, std::span<const Entry> entries,
                                                          const BuildOptions& options)
{
    std::vector<std::shared_ptr<Texture>> textures;
    // Each entry adds one element, even when its texture is null, because the packed rectangles
    // are read back by entry index.
    for (const Entry& e : entries)
        textures.push_back(e.texture && !e.region.Empty() ? e.texture->Cropped(e.region) : e.texture);
    auto atlas = AtlasPacker::PackTextures(textures, options.maxAtlasSize, options.padding);
    if (!atlas)
    {
        Log::Warning("SpriteCollection \"" + name + "\": the textures could not be packed");
        return nullptr;
    }
    atlas->texture->name = name;
    atlas->texture->filterMode = options.filterMode;
    // The name is moved away here, so the atlas texture has to take its copy first.
    auto collection = std::make_shared<SpriteCollection>(std::move(name));
    collection->AddAtlas(atlas->texture);
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        // At a scale of 0.5, a picture 100 pixels wide takes 50 atlas pixels; 100 pixels per unit
        // becomes 50, so it stays 1 unit wide, and a border of 10 becomes 5.
        const RectInt& r = atlas->pixelRects[i];
        // A shrunk picture keeps its size in scene units and its border in proportion.
        auto sprite = std::make_shared<Sprite>(
            atlas->texture, Rect{float(r.x), float(r.y), float(r.width), float(r.height)}, entries[i].pivot,
            options.pixelsPerUnit * atlas->scale, entries[i].border * atlas->scale);
        sprite->name = entries[i].name;
        // A repeated name replaces the earlier sprite, so the collection can end up shorter than
        // `entries`, with indexes that differ from theirs.
        collection->Add(std::move(sprite));
    }
    return collection;
}

std::shared_ptr<SpriteCollection> SpriteCollection::FromJson(std::string_view json,
                                                             std::vector<std::shared_ptr<Texture>> atlases)
{
    const std::optional<Json> doc = JsonUtil::Parse(json);
    // Points into `doc`, which must stay alive until the loop below is done.
    const Json* sprites = doc ? JsonUtil::GetArray(*doc, "sprites") : nullptr;
    if (!sprites)
    {
        Log::Warning("SpriteCollection: not a collection description");
        return nullptr;
    }
    // Accepts only an array of exactly `count` numbers. On failure `out` may be partly filled, so
    // the caller must not use it then.
    auto numbers = [](const Json* node, std::size_t count, std::vector<float>& out)
    {
        if (!node || !node->is_array() || node->size() != count) return false;
        out.clear();
        for (const Json& v : *node)
        {
            if (!v.is_number()) return false;
            out.push_back(JsonUtil::AsFloat(v));
        }
        return true;
    };
    auto collection = std::make_shared<SpriteCollection>(JsonUtil::GetString(*doc, "name"));
    // Moved in before the loop, which checks each atlas index against this list.
    collection->atlases = std::move(atlases);
    const float ppu = JsonUtil::GetFloat(*doc, "pixelsPerUnit", 100.0f);
    for (const Json& s : *sprites)
    {
        // The pivot and border defaults hold only when the key is absent; one that is present but
        // malformed rejects the entry.
        std::vector<float> rect, pivot{0.5f, 0.5f}, border{0, 0, 0, 0};
        // An entry that is not an object gets -1 and so fails the range test below.
        const int atlasIndex = s.is_object() ? JsonUtil::GetInt(s, "atlas", 0) : -1;
        const Json* name = JsonUtil::Find(s, "name");
        const Json* pivotNode = JsonUtil::Find(s, "pivot");
        const Json* borderNode = JsonUtil::Find(s, "border");
        if (!name || !name->is_string() || !numbers(JsonUtil::Find(s, "rect"), 4, rect) ||
            (pivotNode && !numbers(pivotNode, 2, pivot)) || (borderNode && !numbers(borderNode, 4, border)) ||
            atlasIndex < 0 || atlasIndex >= static_cast<int>(collection->atlases.size()))
        {
            Log::Warning("SpriteCollection \"" + collection->name + "\": a sprite entry is malformed");
            // One bad entry gives up the whole collection, including the sprites already added.
            return nullptr;
        }
        // The entry's own pixelsPerUnit wins over the document's, which itself defaults to 100.
        auto sprite = std::make_shared<Sprite>(
            collection->atlases[static_cast<std::size_t>(atlasIndex)],
            Rect{rect[0], rect[1], rect[2], rect[3]}, Vec2(pivot[0], pivot[1]),
            JsonUtil::GetFloat(s, "pixelsPerUnit", ppu), Vec4(border[0], border[1], border[2], border[3]));
        sprite->name = JsonUtil::AsString(*name);
        collection->Add(std::move(sprite));
    }
    return collection;
}

int SpriteCollection::Add(std::shared_ptr<Sprite> sprite)
{
    // Reads the name at once, so the sprite must not be null; IndexOf relies on that for each
    // stored one.
    const int existing = IndexOf(sprite->name);
    if (existing >= 0)
    {
        // Holders of the replaced sprite keep it alive and go on showing it until they look it up
        // again.
        sprites[static_cast<std::size_t>(existing)] = std::move(sprite);
        return existing;
    }
    sprites.push_back(std::move(sprite));
    return Count() - 1;
}

std::shared_ptr<Sprite> SpriteCollection::Get(int index) const
{
    if (index < 0 || index >= Count()) return nullptr;
    return sprites[static_cast<std::size_t>(index)];
}

std::shared_ptr<Sprite> SpriteCollection::Find(std::string_view spriteName) const
{
    return Get(IndexOf(spriteName));
}

int SpriteCollection::IndexOf(std::string_view spriteName) const
{
    for (std::size_t i = 0; i < sprites.size(); ++i)
        if (sprites[i]->name == spriteName) return static_cast<int>(i);
    return -1;
}

std::vector<std::string> SpriteCollection::Names() const
{
    // In index order, so names[i] belongs to Get(i).
    std::vector<std::string> names;
    for (const auto& s : sprites)
        names.push_back(s->name);
    return names;
}

} // namespace engine
