/*
 * Mirrors the glyph atlas into page textures, using the atlas version to skip calls when nothing
 * changed and its generation to tell when the pages must be rebuilt from nothing.
 */
#include "engine/render/TextSystem.h"

#include "engine/core/Log.h"

namespace engine
{

TextSystem::TextSystem(World& world) : TextSystem(world, nullptr)
{
}

TextSystem::TextSystem(World&, std::unique_ptr<FontLibrary> fonts) : library(std::move(fonts))
{
    if (!library)
    {
        library = std::make_unique<FontLibrary>();
        if (library->AddSystemFonts() == 0) Log::Warning("No system fonts found; texts will show no glyphs");
    }
}

void TextSystem::SyncAtlas()
{
    GlyphAtlas& atlas = library->Glyphs().Atlas();
    if (atlas.Version() == syncedVersion) return;
    if (atlas.Generation() != syncedGeneration)
    {
        // Every region handed out before is void: start the page textures over.
        pages.clear();
        syncedGeneration = atlas.Generation();
    }
    const int size = atlas.PageSize();
    for (int page = 0; page < atlas.PageCount(); ++page)
    {
        // Pages are visited in order, so the new texture lands at index `page`.
        if (page >= static_cast<int>(pages.size()))
        {
            auto texture = std::make_shared<Texture>(size, size, TextureFormat::Alpha8);
            texture->name = "glyphs " + std::to_string(page);
            pages.push_back(std::move(texture));
        }
        const auto dirty = atlas.DirtyRegion(page);
        if (!dirty) continue;
        Texture& texture = *pages[static_cast<std::size_t>(page)];
        texture.LoadRawData(atlas.PagePixels(page), {dirty->x, dirty->y, dirty->width, dirty->height});
        texture.Apply();
        // Cleared only after the upload; otherwise the same region would be copied again at the
        // next version change.
        atlas.MarkClean(page);
    }
    // Recorded last, once every page has been brought up to date.
    syncedVersion = atlas.Version();
}

const Texture* TextSystem::PageTexture(int page) const
{
    if (page < 0 || page >= static_cast<int>(pages.size())) return nullptr;
    // The pointer is borrowed: `pages` holds the texture, and SyncAtlas lets go of it when the
    // generation changes.
    return pages[static_cast<std::size_t>(page)].get();
}

} // namespace engine
