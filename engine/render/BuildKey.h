#pragma once

#include "engine/render/DrawList.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <span>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace engine
{

class Gradient;
class Material;
class Texture;

// Everything a drawable's Build reads besides its object's transform and the camera, written as
// bytes (Drawable::WriteBuildKey): two equal keys build the same triangles, so the renderer may
// draw the last build's triangles again instead of building. Textures whose pixels Build reads
// are held weakly as well, so that one freed and another made at its address never pass for the
// same. Reused from frame to frame; main thread only.
class BuildKey final
{
public:
    // Plain values (numbers, enums, pointers, glm vectors): their bytes.
    template <class T>
    void Add(const T& value)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Append(&value, sizeof value);
    }
    template <class T>
    void AddRange(std::span<const T> values)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        Add(values.size());
        Append(values.data(), values.size_bytes());
    }
    // The drawable's own class, so that another kind of drawable at the same address never
    // matches.
    void AddType(const std::type_info& type) { Add(&type); }
    void AddColor(const Color& color);
    void AddGradient(const Gradient& gradient);
    // The state a build under `material` with `texture` as its main texture starts from
    // (DrawState::FromMaterial), and the material's tint, which renderers multiply in.
    void AddMaterial(const Material* material, const Texture* texture);
    // Which texture, its size, format, sampling, whether it is destroyed and its pixels'
    // revision (Texture::PixelRevision): for a Build that reads its pixels.
    void AddTexture(const std::shared_ptr<Texture>& texture);

    void Clear();
    // The same bytes, and every texture held by `kept` (a key kept from an earlier frame) is
    // still alive.
    bool Matches(const BuildKey& kept) const;

private:
    // Inline, one copy into room kept from earlier keys: every frame writes the key of every
    // keyed drawable.
    void Append(const void* data, std::size_t size)
    {
        if (bytes.size() < used + size) bytes.resize(std::max(2 * bytes.size(), used + size));
        std::memcpy(bytes.data() + used, data, size);
        used += size;
    }

    // The key is the first `used` bytes; the rest is room.
    std::vector<std::byte> bytes;
    std::size_t used = 0;
    std::vector<std::weak_ptr<Texture>> textures;
};

} // namespace engine
