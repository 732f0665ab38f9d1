#pragma once

#include "engine/core/Colored.h"
#include "engine/font/TextGenerator.h"
#include "engine/font/TextSettings.h"
#include "engine/render/Drawable.h"

#include <memory>
#include <string>
#include <string_view>

namespace engine
{

class TextSystem;

// A text drawn in its rectangle: glyph quads of the layout that TextGenerator makes for
// `settings` (see TextLayout for units and the character table), drawn with their shadow and
// outline, in the glyph atlas textures of the world's TextSystem (added on first use). One
// layout unit is one local unit. Glyphs are rendered for the camera's pixel density by
// default (pixelsPerUnit from the drawing camera, or the main camera for Layout(), and the
// object's scale, in powers of two), so
// they stay sharp without re-rendering on every small scale change. A text sorts, hides
// behind masks and joins canvases like every drawable; Colored drives settings.color.
class Text final : public Cloneable<Text, Drawable>, public Colored
{
public:
    Text() = default;
    // Copies the text and settings; the layout cache is the copy's own.
    Text(const Text& other);

    TextSettings settings;
    // Set false to keep settings.pixelsPerUnit as given.
    bool autoPixelsPerUnit = true;

    const std::u16string& GetText() const { return text; }
    void SetText(std::u16string value) { text = std::move(value); }
    void SetText(std::string_view utf8);

    Color GetColor() const override { return settings.color; }
    void SetColor(const Color& value) override { settings.color = value; }

    // The layout as drawn now (laid out on demand, cached while text and settings stay).
    const TextLayout& Layout();
    void Build(DrawBuilder& out) const override;
    bool CachesPicture() const override { return true; }
    // Changes when the layout for that density is made anew (text, settings or glyph atlas
    // changed) or the material's state or colour changed.
    std::uint64_t GeometryRevision(float unitsPerPixel) const override;

private:
    // settings, with pixelsPerUnit for a camera of this many world units per pixel.
    TextSettings DrawSettings(float unitsPerPixel) const;
    const TextLayout& LayoutFor(const TextSettings& drawSettings) const;

    TextSystem& Fonts() const;

    std::u16string text;
    // What the last GeometryRevision saw, and the revision it gave. The layout stays the same
    // while the generator returns the same one without making any layout in between.
    struct Drawn
    {
        const TextLayout* layout = nullptr;
        std::uint64_t layoutsMade = 0;
        DrawState state;
        Color color;
        std::uint64_t revision = 0;
    };
    mutable Drawn drawn;
    mutable std::unique_ptr<TextGenerator> generator;
    mutable TextSystem* fonts = nullptr; // the world's, which outlives its components
};

} // namespace engine
