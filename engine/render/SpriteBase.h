#pragma once

#include "engine/core/Colored.h"
#include "engine/render/Drawable.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCollection.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{

// Shared part of the sprite renderers: the sprite shown (on its own, or picked by name or
// index from a collection), its tint and flips. FlipX and flipY mirror the picture inside
// its own rectangle; the rectangle stays where it is. Without a sprite nothing is drawn.
class SpriteBase : public Drawable, public Colored
{
public:
    std::shared_ptr<SpriteCollection> collection;
    Color color{};
    bool flipX = false;
    bool flipY = false;

    const std::shared_ptr<Sprite>& GetSprite() const { return sprite; }
    void SetSprite(std::shared_ptr<Sprite> value) { sprite = std::move(value); }
    // From the collection; false (and the sprite stays) when it has no such sprite.
    bool SetSprite(std::string_view spriteName);
    bool SetSprite(int index);
    // Empty without a sprite.
    std::string SpriteName() const { return sprite ? sprite->name : std::string(); }
    // The sprite's index in the collection, or -1.
    int SpriteIndex() const;

    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }

protected:
    SpriteBase() = default;
    SpriteBase(const SpriteBase&) = default;

    // The key of what every sprite renderer reads (the sprite, its texture's pixels, which
    // ShowsNothing reads, the tint, flips and material); subclasses add their own fields.
    void WriteSpriteKey(BuildKey& key) const;
    // Sets the builder's state for the sprite's texture and the material.
    void BeginSprite(DrawBuilder& out) const;
    // The tint times the material's colour.
    Color32 Tint() const;
    // One textured piece of the picture whose whole rectangle is `whole`, with the flips
    // applied and uv2 running 0..1 across `whole`.
    void Piece(DrawBuilder& out, const Rect& whole, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
               Color32 tint) const;
    // True when the part of the sprite's texture between `uvLo` and `uvHi` draws no pixel with
    // the material: every texel sampling there reaches is clear (Texture::IsClear) and the
    // blending leaves a clear texel's pixel as it was.
    bool ShowsNothing(Vec2 uvLo, Vec2 uvHi) const;
    // The sprite stretched over `whole`, keeping unstretched the borders (left, bottom,
    // right, top) that are `fraction` of the sprite's rect and `border` local units wide;
    // borders wider than the rectangle shrink in proportion. A middle that ShowsNothing is left out.
    void NineSlice(DrawBuilder& out, const Rect& whole, Vec4 border, Vec4 fraction) const;
    // The sprite repeated from the lower-left corner of `whole` in tiles of `tile` local
    // units; the last row and column are cut.
    void Tiles(DrawBuilder& out, const Rect& whole, Vec2 tile) const;

    std::shared_ptr<Sprite> sprite;
};

} // namespace engine
