#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/font/FontLibrary.h"
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{

class World;

// The world's fonts for Text components: owns the FontLibrary (by default with Debian's
// system fonts, see FontLibrary::AddSystemFonts) and one Alpha8 texture per glyph atlas
// page, kept in step with the atlas: new pages are copied whole, changed ones by their
// dirty rectangle, at most one upload per page and frame. Owned by the world:
//   world.GetOrAddSystem<TextSystem>()                       system fonts
//   world.AddSystem<TextSystem>(world, std::move(library))   fonts of your own
class TextSystem final : public FrameSystem
{
public:
    explicit TextSystem(World& world);
    // A null library gets the system fonts.
    TextSystem(World& world, std::unique_ptr<FontLibrary> library);

    FontLibrary& Library() { return *library; }

    // Copies what changed in the atlas into the page textures. Text components call it
    // after laying out, before their glyphs are drawn; cheap when nothing changed.
    void SyncAtlas();
    // nullptr for a page the atlas does not have.
    const Texture* PageTexture(int page) const;
    // A number no text of this world was given before (Text::GeometryRevision).
    std::uint64_t NewRevision() { return ++revisions; }

private:
    std::unique_ptr<FontLibrary> library;
    std::vector<std::shared_ptr<Texture>> pages;
    std::uint64_t syncedVersion = ~0ull;
    std::uint64_t syncedGeneration = ~0ull;
    std::uint64_t revisions = 0;
};

} // namespace engine
