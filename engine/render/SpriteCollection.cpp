#include "engine/render/SpriteCollection.h"

#include "engine/core/Log.h"
#include "engine/render/AtlasPacker.h"

#include <nlohmann/json.hpp>

namespace engine
{

std::shared_ptr<SpriteCollection> SpriteCollection::Build(std::string name, std::span<const Entry> entries,
                                                          const BuildOptions& options)
{
    std::vector<std::shared_ptr<Texture>> textures;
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
    auto collection = std::make_shared<SpriteCollection>(std::move(name));
    collection->AddAtlas(atlas->texture);
    for (std::size_t i = 0; i < entries.size(); ++i)
    {
        const RectInt& r = atlas->pixelRects[i];
        // A shrunk picture keeps its size in scene units and its border in proportion.
        auto sprite = std::make_shared<Sprite>(
            atlas->texture, Rect{float(r.x), float(r.y), float(r.width), float(r.height)}, entries[i].pivot,
            options.pixelsPerUnit * atlas->scale, entries[i].border * atlas->scale);
        sprite->name = entries[i].name;
        collection->Add(std::move(sprite));
    }
    return collection;
}

std::shared_ptr<SpriteCollection> SpriteCollection::FromJson(std::string_view json,
                                                             std::vector<std::shared_ptr<Texture>> atlases)
{
    const auto doc = nlohmann::json::parse(json, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("sprites") || !doc["sprites"].is_array())
    {
        Log::Warning("SpriteCollection: not a collection description");
        return nullptr;
    }
    auto numbers = [](const nlohmann::json& node, std::size_t count, std::vector<float>& out)
    {
        if (!node.is_array() || node.size() != count) return false;
        out.clear();
        for (const auto& v : node)
        {
            if (!v.is_number()) return false;
            out.push_back(v.get<float>());
        }
        return true;
    };
    auto collection = std::make_shared<SpriteCollection>(doc.value("name", std::string()));
    collection->atlases = std::move(atlases);
    const float ppu = doc.value("pixelsPerUnit", 100.0f);
    for (const auto& s : doc["sprites"])
    {
        std::vector<float> rect, pivot{0.5f, 0.5f}, border{0, 0, 0, 0};
        const int atlasIndex = s.is_object() ? s.value("atlas", 0) : -1;
        if (!s.is_object() || !s.contains("name") || !s["name"].is_string() ||
            !numbers(s.value("rect", nlohmann::json()), 4, rect) ||
            (s.contains("pivot") && !numbers(s["pivot"], 2, pivot)) ||
            (s.contains("border") && !numbers(s["border"], 4, border)) || atlasIndex < 0 ||
            atlasIndex >= static_cast<int>(collection->atlases.size()))
        {
            Log::Warning("SpriteCollection \"" + collection->name + "\": a sprite entry is malformed");
            return nullptr;
        }
        auto sprite = std::make_shared<Sprite>(collection->atlases[static_cast<std::size_t>(atlasIndex)],
                                               Rect{rect[0], rect[1], rect[2], rect[3]},
                                               Vec2(pivot[0], pivot[1]), s.value("pixelsPerUnit", ppu),
                                               Vec4(border[0], border[1], border[2], border[3]));
        sprite->name = s["name"].get<std::string>();
        collection->Add(std::move(sprite));
    }
    return collection;
}

int SpriteCollection::Add(std::shared_ptr<Sprite> sprite)
{
    const int existing = IndexOf(sprite->name);
    if (existing >= 0)
    {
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
    std::vector<std::string> names;
    for (const auto& s : sprites)
        names.push_back(s->name);
    return names;
}

} // namespace engine
