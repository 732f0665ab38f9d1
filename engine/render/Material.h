#pragma once

#include "engine/core/Colored.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// The shader variants the back ends implement. Properties each one reads:
//   Default     main texture x colour (the UI, sprite, unlit-transparent and particle role)
//   Greyscale   "_EffectAmount" 0..1 (default 1): how far the colour is turned grey
//   RadialFill  "_FillAmount" 0..1 (default 1), "_FillOrigin" degrees clockwise from the
//               top (default 0), "_FillClockwise" 1 or 0 (default 1); the fill turns about
//               the centre of the quad (uv2 0.5, 0.5); the rest is not drawn
//   SoftMask    "_AlphaUV".x: how far across the quad (uv2.x, 0..1) the picture shows,
//               with a soft edge 0.1 wide (0 hides all, 10 shows all); "_Max".x scales the
//               alpha; an optional "_MaskTex" multiplies by its alpha at uv2
//   DepthMask   writes depth only: hides what lies behind it (see engine/README.md)
enum class ShaderKind
{
    Default,
    Greyscale,
    RadialFill,
    SoftMask,
    DepthMask,
};

enum class BlendMode
{
    Alpha,
    Additive,
    // Colours already multiplied by their alpha (pictures the renderer drew off screen).
    Premultiplied,
};

// Drawing settings of a mesh or sprite: shader, tint, main texture with tiling and offset,
// and named float, vector and texture properties. Plain object, shared between renderers
// through std::shared_ptr (a change shows on every renderer using it; Clone() for one of
// your own). "_Color" and "_MainTex" name the colour and main texture.
class Material final : public Colored
{
public:
    explicit Material(ShaderKind kind = ShaderKind::Default) : shader(kind) {}

    // The variant for a shader name ("Default", "UI/Default", "Sprite", "Unlit/Transparent",
    // "Particle", "Greyscale", "RadialFill", "SoftMask", "DepthMask", ...), or nullopt.
    static std::optional<ShaderKind> FindShader(std::string_view shaderName);
    // A material of the named shader; an unknown name logs a warning and gives Default.
    static std::shared_ptr<Material> Create(std::string_view shaderName);
    // A material resource: a JSON object with "shader" (a name as for Create; "Default" when
    // absent), optional "blend" ("Alpha", "Additive", "Premultiplied"), "color" [r, g, b, a],
    // "mainTextureScale" and "mainTextureOffset" [x, y], and "properties" mapping names to a
    // number or an array of up to four numbers. Textures are not named in the file. nullptr,
    // with a warning, for text that is not such an object.
    static std::shared_ptr<Material> Parse(std::string_view json);

    std::string name;
    ShaderKind shader;
    BlendMode blend = BlendMode::Alpha;
    Color color{};
    std::shared_ptr<Texture> mainTexture; // null draws white
    Vec2 mainTextureScale{1.0f};
    Vec2 mainTextureOffset{0.0f};
    // For the DepthMask shader: drawn in z order among the renderers at its object's origin, as
    // DepthMask::inSceneOrder, so it hides only what is drawn after it.
    bool inSceneOrder = false;

    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }

    void SetFloat(std::string_view property, float value);
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    void SetVector(std::string_view property, Vec4 value);
    Vec4 GetVector(std::string_view property, Vec4 fallback = Vec4(0.0f)) const;
    void SetColor(std::string_view property, const Color& value);
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;

    std::shared_ptr<Material> Clone() const;

private:
    std::map<std::string, Vec4, std::less<>> vectors; // floats are stored in x
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> textures;
};

} // namespace engine
