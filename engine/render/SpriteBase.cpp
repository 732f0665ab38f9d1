/*
 * Turns a sprite, its tint and its flips into quads for a DrawBuilder, and writes the same inputs
 * into a build key. BeginSprite hands over the texture and material state before any quad is made.
 * NineSlice and Tiles then cut the rectangle into parts and give each to Piece, which applies the
 * flips and emits one quad. ShowsNothing, NineSlice and Tiles use the sprite without a null check,
 * so their callers must have one set.
 */
#include "engine/render/SpriteBase.h"

#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Tiles beyond this count are dropped rather than stalling a frame.
constexpr int maxTiles = 16384;
} // namespace

bool SpriteBase::SetSprite(std::string_view spriteName)
{
    // A missing collection takes the same path as an unknown name: a warning, false, and the
    // current sprite untouched.
    auto found = collection ? collection->Find(spriteName) : nullptr;
    if (!found)
    {
        Log::Warning("Sprite \"" + std::string(spriteName) + "\" not found in collection \"" +
                     (collection ? collection->name : std::string()) + "\"");
        return false;
    }
    sprite = std::move(found);
    return true;
}

bool SpriteBase::SetSprite(int index)
{
    auto found = collection ? collection->Get(index) : nullptr;
    if (!found)
    {
        Log::Warning("Sprite index " + std::to_string(index) + " out of range");
        return false;
    }
    sprite = std::move(found);
    return true;
}

int SpriteBase::SpriteIndex() const
{
    // The match is by name, so a sprite set directly reports the index of a same-named one in the
    // collection.
    return collection && sprite ? collection->IndexOf(sprite->name) : -1;
}

void SpriteBase::WriteSpriteKey(BuildKey& key) const
{
    // typeid of *this gives the most derived class, so two renderer classes with equal fields
    // still get different keys.
    key.AddType(typeid(*this));
    key.Add(sprite != nullptr);
    if (sprite)
    {
        key.AddTexture(sprite->GetTexture());
        key.Add(sprite->PixelRect());
        key.Add(sprite->Pivot());
        key.Add(sprite->PixelsPerUnit());
        key.Add(sprite->Border());
    }
    key.AddColor(color);
    key.Add(flipX);
    key.Add(flipY);
    key.AddMaterial(material.get(), sprite ? sprite->GetTexture().get() : nullptr);
}

void SpriteBase::BeginSprite(DrawBuilder& out) const
{
    // A sprite can be set and still have no texture, so both are tested.
    const Texture* texture = sprite && sprite->GetTexture() ? sprite->GetTexture().get() : nullptr;
    DrawState state = DrawState::FromMaterial(material.get(), texture);
    if (texture && texture->IsDestroyed()) state.texture = nullptr;
    state.uvTransform = {1.0f, 1.0f, 0.0f, 0.0f}; // sprites address their atlas directly
    out.SetState(state);
}

Color32 SpriteBase::Tint() const
{
    const Color m = material ? material->color : Color{};
    return Color32::From({color.r * m.r, color.g * m.g, color.b * m.b, color.a * m.a});
}

void SpriteBase::Piece(DrawBuilder& out, const Rect& whole, Vec2 lo, Vec2 hi, Vec2 uvLo, Vec2 uvHi,
                       Color32 tint) const
{
    if (flipX)
    {
        // Mirrors the span about the middle of `whole`: with `whole` from 0 to 10, a piece at 0..2
        // moves to 8..10. The old hi becomes the new lo, so lo stays the smaller, and both are
        // computed before either is overwritten. Swapping the uv ends then turns the picture
        // itself around.
        const float a = whole.x + whole.XMax() - hi.x, b = whole.x + whole.XMax() - lo.x;
        lo.x = a, hi.x = b;
        std::swap(uvLo.x, uvHi.x);
    }
    if (flipY)
    {
        const float a = whole.y + whole.YMax() - hi.y, b = whole.y + whole.YMax() - lo.y;
        lo.y = a, hi.y = b;
        std::swap(uvLo.y, uvHi.y);
    }
    auto local = [&whole](Vec2 p)
    {
        // A rectangle without width or height gets 0 here instead of a division by zero.
        return Vec2(whole.width != 0.0f ? (p.x - whole.x) / whole.width : 0.0f,
                    whole.height != 0.0f ? (p.y - whole.y) / whole.height : 0.0f);
    };
    const Vec2 corners[4] = {{lo.x, lo.y}, {lo.x, hi.y}, {hi.x, lo.y}, {hi.x, hi.y}};
    const Vec2 uv[4] = {{uvLo.x, uvLo.y}, {uvLo.x, uvHi.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}};
    // Taken from the corners after flipping, so uv2 still rises from left to right and bottom to
    // top while uv may run backwards.
    const Vec2 uv2[4] = {local(corners[0]), local(corners[1]), local(corners[2]), local(corners[3])};
    out.Quad(corners, uv, uv2, tint);
}

bool SpriteBase::ShowsNothing(Vec2 uvLo, Vec2 uvHi) const
{
    const Texture* texture = sprite->GetTexture().get();
    // False means the piece gets drawn, so it is the answer whenever the texels cannot be
    // examined.
    if (!texture || texture->IsDestroyed() || uvHi.x <= uvLo.x || uvHi.y <= uvLo.y) return false;
    // Premultiplied colour adds even at alpha 0, and a depth mask writes wherever it covers.
    if (material &&
        (material->shader == ShaderKind::DepthMask || material->blend == BlendMode::Premultiplied))
        return false;
    // Every texel that sampling anywhere in the piece can reach: bilinear filtering reaches
    // half a texel beyond its edges.
    const float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
    // Texel centres lie at half positions, hence the 0.5. In a texture 64 wide, uv 0.25..0.75
    // spans 16..48: the low end gives floor(15.5) = 15 and the high end floor(47.5) + 1 = 48.
    const int x0 = static_cast<int>(std::floor(uvLo.x * w - 0.5f));
    const int y0 = static_cast<int>(std::floor(uvLo.y * h - 0.5f));
    const int x1 = static_cast<int>(std::floor(uvHi.x * w - 0.5f)) + 1;
    const int y1 = static_cast<int>(std::floor(uvHi.y * h - 0.5f)) + 1;
    // Both ends are included, so 15..48 is 34 texels wide.
    const RectInt reach{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    // Beyond the edges a repeating texture wraps to texels the block does not hold.
    if (texture->wrapMode == WrapMode::Repeat && !(reach.Intersect(texture->Bounds()) == reach)) return false;
    return texture->IsClear(reach);
}

void SpriteBase::NineSlice(DrawBuilder& out, const Rect& whole, Vec4 border, Vec4 fraction) const
{
    const Rect uvRect = sprite->UvRect();
    const Vec4 uvBorder{fraction.x * uvRect.width, fraction.y * uvRect.height, fraction.z * uvRect.width,
                        fraction.w * uvRect.height};
    const float w = std::abs(whole.width), h = std::abs(whole.height);
    // Negative borders count as none.
    Vec4 b = glm::max(border, Vec4(0.0f));
    // Borders of 4 and 8 in a width of 6 give k = 0.5 and become 2 and 4, leaving a middle column
    // of no width. The uv borders are not scaled, so the corners are squeezed rather than cropped.
    // The sum exceeds w, which is at least 0, so the division is never by zero.
    if (b.x + b.z > w)
    {
        const float k = w / (b.x + b.z);
        b.x *= k, b.z *= k;
    }
    if (b.y + b.w > h)
    {
        const float k = h / (b.y + b.w);
        b.y *= k, b.w *= k;
    }
    // Four cut lines per axis bound three columns and three rows; positions and uvs share the same
    // indexes.
    const float xs[4] = {whole.x, whole.x + b.x, whole.XMax() - b.z, whole.XMax()};
    const float ys[4] = {whole.y, whole.y + b.y, whole.YMax() - b.w, whole.YMax()};
    const float us[4] = {uvRect.x, uvRect.x + uvBorder.x, uvRect.XMax() - uvBorder.z, uvRect.XMax()};
    const float vs[4] = {uvRect.y, uvRect.y + uvBorder.y, uvRect.YMax() - uvBorder.w, uvRect.YMax()};
    const Color32 tint = Tint();
    // A frame's middle is often wholly transparent: filling it would cost the rasterizer its
    // pixels and change none.
    const bool hollow = ShowsNothing({us[1], vs[1]}, {us[2], vs[2]});
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
        {
            // A zero border, or borders that fill the rectangle, leave cells without area.
            if (xs[col + 1] - xs[col] <= 0.0f || ys[row + 1] - ys[row] <= 0.0f) continue;
            if (row == 1 && col == 1 && hollow) continue;
            Piece(out, whole, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
                  {us[col + 1], vs[row + 1]}, tint);
        }
}

void SpriteBase::Tiles(DrawBuilder& out, const Rect& whole, Vec2 tile) const
{
    if (tile.x <= 0.0f || tile.y <= 0.0f) return;
    const Rect uvRect = sprite->UvRect();
    // The small subtraction absorbs rounding: a ratio of 3.00001 gives 3 tiles, where a plain ceil
    // would add a fourth sliver.
    const int cols = static_cast<int>(std::ceil(whole.width / tile.x - 1e-4f));
    const int rows = static_cast<int>(std::ceil(whole.height / tile.y - 1e-4f));
    if (cols <= 0 || rows <= 0) return;
    // Widened before multiplying, since the product of two large ints could overflow and slip
    // under the limit.
    if (static_cast<long long>(cols) * rows > maxTiles)
    {
        Log::Warning("TiledSprite: too many tiles; nothing drawn");
        return;
    }
    const Color32 tint = Tint();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
        {
            const Vec2 lo{whole.x + c * tile.x, whole.y + r * tile.y};
            // With a width of 2.5 and tiles 1 wide, the third tile covers 2..2.5, so part.x is 0.5
            // and only the left half of the sprite's uvs is used. Piece mirrors about `whole`, so
            // under flipX the cut column lands on the left.
            const Vec2 hi{std::min(lo.x + tile.x, whole.XMax()), std::min(lo.y + tile.y, whole.YMax())};
            const Vec2 part{(hi.x - lo.x) / tile.x, (hi.y - lo.y) / tile.y};
            Piece(out, whole, lo, hi, {uvRect.x, uvRect.y},
                  {uvRect.x + uvRect.width * part.x, uvRect.y + uvRect.height * part.y}, tint);
        }
}

} // namespace engine
