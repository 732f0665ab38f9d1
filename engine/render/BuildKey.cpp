/*
 * Flattens the inputs of a drawable's build into one byte string, so that comparing two builds is
 * a length check and one memcmp. Values go in without tags, in call order, so a writer has to add
 * the same things in the same order each time.
 */
#include "engine/render/BuildKey.h"

#include "engine/render/Gradient.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cstring>

namespace engine
{

void BuildKey::AddColor(const Color& color)
{
    Add(color.r);
    Add(color.g);
    Add(color.b);
    Add(color.a);
}

void BuildKey::AddGradient(const Gradient& gradient)
{
    // The count goes first, so that gradients with different numbers of keys cannot run together
    // into equal bytes.
    Add(gradient.ColorKeys().size());
    for (const Gradient::ColorKey& key : gradient.ColorKeys())
    {
        Add(key.time);
        AddColor(key.color);
    }
    Add(gradient.AlphaKeys().size());
    for (const Gradient::AlphaKey& key : gradient.AlphaKeys())
    {
        Add(key.time);
        Add(key.alpha);
    }
}

void BuildKey::AddMaterial(const Material* material, const Texture* texture)
{
    const DrawState state = DrawState::FromMaterial(material, texture);
    Add(state.shader);
    Add(state.blend);
    Add(state.texture);
    Add(state.maskTexture);
    Add(state.uvTransform);
    Add(state.params);
    // Tells no material from a material whose state equals the defaults.
    Add(material != nullptr);
    if (material) AddColor(material->color);
}

void BuildKey::AddTexture(const std::shared_ptr<Texture>& texture)
{
    const Texture* t = texture.get();
    Add(t);
    // Null adds no weak reference: an empty one counts as expired and would stop the key from ever
    // matching.
    if (!t) return;
    Add(t->Width());
    Add(t->Height());
    Add(t->Format());
    Add(t->filterMode);
    Add(t->wrapMode);
    Add(t->IsDestroyed());
    Add(t->IsRenderTarget());
    Add(t->PixelRevision());
    textures.push_back(texture);
}

void BuildKey::Clear()
{
    used = 0;
    textures.clear();
}

bool BuildKey::Matches(const BuildKey& kept) const
{
    return used == kept.used && (used == 0 || std::memcmp(bytes.data(), kept.bytes.data(), used) == 0) &&
           std::none_of(kept.textures.begin(), kept.textures.end(),
                        [](const std::weak_ptr<Texture>& t) { return t.expired(); });
}

} // namespace engine
