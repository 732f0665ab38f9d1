#include "engine/render/Text.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/TextSystem.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace engine
{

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
    auto pass = [&](const std::vector<TextLayout::Glyph>& quads, Vec2 offset, const Color* effectColor)
    {
        for (const TextLayout::Glyph& g : quads)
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
    if (layout.shadow.enabled) pass(layout.glyphs, layout.shadow.distance, &layout.shadow.color);
    // A wide rim is each glyph grown, drawn once: copies of the glyph around it would add up
    // their soft edges into a wavy, unevenly dark rim.
    if (TextLayout::WideOutlineWidth(layout.outline) > 0.0f)
        pass(layout.rims, {0.0f, 0.0f}, &layout.outline.color);
    else if (layout.outline.enabled)
    {
        const Vec2 d = layout.outline.distance;
        for (const Vec2 offset : {Vec2(d.x, d.y), Vec2(-d.x, d.y), Vec2(d.x, -d.y), Vec2(-d.x, -d.y)})
            pass(layout.glyphs, offset, &layout.outline.color);
    }
    pass(layout.glyphs, {0.0f, 0.0f}, nullptr);
}

} // namespace engine
