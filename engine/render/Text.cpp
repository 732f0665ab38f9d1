#include "engine/render/Text.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/TextSystem.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>

namespace engine
{

namespace
{
// Outlines wider than this (layout units) are drawn as a closed ring.
constexpr float wideOutline = 2.0f;
} // namespace

Text::Text(const Text& other)
    : Cloneable(other), settings(other.settings), autoPixelsPerUnit(other.autoPixelsPerUnit), text(other.text)
{
}

void Text::SetText(std::string_view utf8)
{
    text = Utf::ToUtf16(utf8);
}

TextSettings Text::DrawSettings(float unitsPerPixel) const
{
    TextSettings s = settings;
    if (!autoPixelsPerUnit) return s;
    const float scale = std::abs(GetObject().LossyScale().y);
    if (unitsPerPixel <= 0.0f || scale <= 0.0f) return s;
    // Powers of two keep the layout cache and the atlas from churning during scale tweens.
    const float density = std::clamp(scale / unitsPerPixel, 1.0f / 16.0f, 16.0f);
    s.pixelsPerUnit = std::exp2(std::ceil(std::log2(density)));
    return s;
}

TextSystem& Text::Fonts() const
{
    if (!fonts) fonts = &GetWorld().GetOrAddSystem<TextSystem>();
    return *fonts;
}

const TextLayout& Text::LayoutFor(const TextSettings& drawSettings) const
{
    if (!generator) generator = std::make_unique<TextGenerator>(Fonts().Library());
    return generator->Generate(text, drawSettings);
}

const TextLayout& Text::Layout()
{
    const Camera* camera = GetWorld().MainCamera();
    return LayoutFor(DrawSettings(camera ? camera->UnitsPerPixel() : 0.0f));
}

std::uint64_t Text::GeometryRevision(float unitsPerPixel) const
{
    if (text.empty()) return 0;
    const TextLayout& layout = LayoutFor(DrawSettings(unitsPerPixel));
    TextSystem& system = Fonts();
    // Glyphs new to the atlas reach their pages even when the text is not built.
    system.SyncAtlas();
    const DrawState state = DrawState::FromMaterial(material.get());
    const Color color = material ? material->color : Color{};
    const std::uint64_t made = generator->CacheMisses();
    if (drawn.revision == 0 || drawn.layout != &layout || drawn.layoutsMade != made ||
        !(drawn.state == state) || drawn.color != color)
        drawn = {&layout, made, state, color, system.NewRevision()};
    return drawn.revision;
}

void Text::Build(DrawBuilder& out) const
{
    if (text.empty()) return;
    const TextLayout& layout = LayoutFor(DrawSettings(out.UnitsPerPixel()));
    if (layout.glyphs.empty()) return;
    TextSystem& system = Fonts();
    system.SyncAtlas();
    const Color m = material ? material->color : Color{};
    DrawState state = DrawState::FromMaterial(material.get());
    state.uvTransform = {1.0f, 1.0f, 0.0f, 0.0f};
    const Texture* materialTexture = state.texture;
    // The state changes only with the page, so it is handed over once per run of glyphs on
    // one page rather than per glyph.
    bool stateGiven = false;
    auto pass = [&](Vec2 offset, const Color* effectColor)
    {
        for (const TextLayout::Glyph& g : layout.glyphs)
        {
            if (!layout.characters[static_cast<std::size_t>(g.character)].visible) continue;
            // Pages belong to the text system and are never destroyed; a missing one falls back
            // to the material's texture.
            const Texture* page = system.PageTexture(g.page);
            const Texture* texture = page ? page : materialTexture;
            if (!stateGiven || texture != state.texture)
            {
                state.texture = texture;
                out.SetState(state);
                stateGiven = true;
            }
            // An effect keeps its own colour but fades with the glyph it follows.
            const Color c = effectColor ? Color{effectColor->r, effectColor->g, effectColor->b,
                                                effectColor->a * g.color.a}
                                        : g.color;
            const Color32 tint = Color32::From({c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a});
            // Layout corners run lower-left, upper-left, upper-right, lower-right.
            const std::uint32_t v0 = out.Vertex({g.positions[0] + offset, 0.0f}, g.uvs[0], {0, 0}, tint);
            const std::uint32_t v1 = out.Vertex({g.positions[1] + offset, 0.0f}, g.uvs[1], {0, 1}, tint);
            const std::uint32_t v2 = out.Vertex({g.positions[2] + offset, 0.0f}, g.uvs[2], {1, 1}, tint);
            const std::uint32_t v3 = out.Vertex({g.positions[3] + offset, 0.0f}, g.uvs[3], {1, 0}, tint);
            out.Triangle(v0, v1, v3);
            out.Triangle(v2, v3, v1);
        }
    };
    if (layout.shadow.enabled) pass(layout.shadow.distance, &layout.shadow.color);
    if (layout.outline.enabled)
    {
        const Vec2 d = layout.outline.distance;
        if (std::max(std::abs(d.x), std::abs(d.y)) > wideOutline)
        {
            // A wide rim is a ring of copies around the glyph. Four diagonal copies would stand a
            // third further out than the rim's width and, with copies a whole rim apart, leave
            // notches at the strokes' ends (a ragged rim round large digits): copies every
            // 22.5 degrees at the full width and every 45 at half of it close a round rim.
            constexpr int around = 16;
            constexpr float step = 6.28318530718f / static_cast<float>(around);
            for (int i = 0; i < around; ++i)
                pass({d.x * std::cos(step * static_cast<float>(i)),
                      d.y * std::sin(step * static_cast<float>(i))},
                     &layout.outline.color);
            for (int i = 0; i < around; i += 2)
                pass({0.5f * d.x * std::cos(step * static_cast<float>(i + 1)),
                      0.5f * d.y * std::sin(step * static_cast<float>(i + 1))},
                     &layout.outline.color);
        }
        else
            for (const Vec2 offset : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)})
                pass(offset, &layout.outline.color);
    }
    pass({0.0f, 0.0f}, nullptr);
}

} // namespace engine
