/*
 * Builds materials from shader names or JSON text, and stores and looks up their properties by
 * name. Parse goes through Create, which resolves the name with FindShader, and then lays the JSON
 * settings over the result. Float and colour access by name passes through SetVector and
 * GetVector, so the redirect of "_Color" to the colour field sits in those two methods; the
 * texture pair does the same for "_MainTex". Other names live in two separate maps, one for
 * vectors and one for textures.
 */
#include "engine/render/Material.h"

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"

#include <array>
#include <string>
#include <utility>

namespace engine
{

namespace
{
constexpr std::string_view colorProperty = "_Color";
constexpr std::string_view mainTexProperty = "_MainTex";

// Names match exactly, including case. The array size must follow the list: with fewer entries
// than the size, the spare slots would hold an empty name that maps to Default.
constexpr std::array<std::pair<std::string_view, ShaderKind>, 14> shaderNames{{
    {"Default", ShaderKind::Default},
    {"UI/Default", ShaderKind::Default},
    {"Sprite", ShaderKind::Default},
    {"Sprites/Default", ShaderKind::Default},
    {"Unlit/Transparent", ShaderKind::Default},
    {"Particle", ShaderKind::Default},
    {"Greyscale", ShaderKind::Greyscale},
    {"Sprites/Greyscale", ShaderKind::Greyscale},
    {"RadialFill", ShaderKind::RadialFill},
    {"UI/RadialFill", ShaderKind::RadialFill},
    {"SoftMask", ShaderKind::SoftMask},
    {"UI/SoftMask", ShaderKind::SoftMask},
    {"DepthMask", ShaderKind::DepthMask},
    {"Mask/DepthOnly", ShaderKind::DepthMask},
}};
} // namespace

std::optional<ShaderKind> Material::FindShader(std::string_view shaderName)
{
    for (const auto& [name, kind] : shaderNames)
        if (name == shaderName) return kind;
    return std::nullopt;
}

std::shared_ptr<Material> Material::Create(std::string_view shaderName)
{
    const auto kind = FindShader(shaderName);
    if (!kind) Log::Warning("Shader \"" + std::string(shaderName) + "\" not found; using \"Default\"");
    auto material = std::make_shared<Material>(kind.value_or(ShaderKind::Default));
    // The requested name is kept even when the shader fell back to Default, so `name` does not
    // prove which variant is in use; `shader` does.
    material->name = std::string(shaderName);
    return material;
}

namespace
{
// Up to four numbers of a JSON array (or one number) over `fallback`.
Vec4 ReadVector(const Json& value, Vec4 fallback)
{
    // A bare number ignores the fallback: 0.5 gives (0.5, 0, 0, 0), the same layout SetFloat
    // stores.
    if (value.is_number()) return {JsonUtil::AsFloat(value), 0.0f, 0.0f, 0.0f};
    if (!value.is_array()) return fallback;
    // Elements the array lacks keep the fallback, and those past the fourth are ignored: a colour
    // [1, 0, 0] over white becomes (1, 0, 0, 1), still opaque.
    for (std::size_t i = 0; i < value.size() && i < 4; ++i)
        fallback[static_cast<int>(i)] = JsonUtil::AsFloat(value[i], fallback[static_cast<int>(i)]);
    return fallback;
}
} // namespace

std::shared_ptr<Material> Material::Parse(std::string_view json)
{
    const std::optional<Json> document = JsonUtil::Parse(json);
    if (!document || !document->is_object())
    {
        Log::Warning("Material: the resource is not a JSON object");
        return nullptr;
    }
    auto material = Create(JsonUtil::GetString(*document, "shader", "Default"));
    // A blend name that is not recognised leaves the material at Alpha without a warning.
    const std::string blend = JsonUtil::GetString(*document, "blend", "Alpha");
    if (blend == "Additive")
        material->blend = BlendMode::Additive;
    else if (blend == "Premultiplied")
        material->blend = BlendMode::Premultiplied;
    if (const Json* color = JsonUtil::Find(*document, "color"))
    {
        const Vec4 c = ReadVector(*color, {1.0f, 1.0f, 1.0f, 1.0f});
        material->color = {c.x, c.y, c.z, c.w};
    }
    if (const Json* scale = JsonUtil::Find(*document, "mainTextureScale"))
        material->mainTextureScale = Vec2(ReadVector(*scale, {1.0f, 1.0f, 0.0f, 0.0f}));
    if (const Json* offset = JsonUtil::Find(*document, "mainTextureOffset"))
        material->mainTextureOffset = Vec2(ReadVector(*offset, Vec4(0.0f)));
    // Applied last and through SetVector, so a "_Color" entry here replaces the "color" value read
    // above.
    if (const Json* properties = JsonUtil::GetObject(*document, "properties"))
        for (const auto& [name, value] : properties->items())
            material->SetVector(name, ReadVector(value, Vec4(0.0f)));
    return material;
}

void Material::SetFloat(std::string_view property, float value)
{
    // Overwrites the whole vector, so y, z and w of an earlier SetVector under the same name
    // become 0.
    SetVector(property, {value, 0.0f, 0.0f, 0.0f});
}

float Material::GetFloat(std::string_view property, float fallback) const
{
    return GetVector(property, {fallback, 0.0f, 0.0f, 0.0f}).x;
}

void Material::SetVector(std::string_view property, Vec4 value)
{
    if (property == colorProperty)
    {
        color = {value.x, value.y, value.z, value.w};
        return;
    }
    // The maps compare with std::less<>, so lookups take the string_view directly; only storing
    // needs a std::string key.
    vectors.insert_or_assign(std::string(property), value);
}

Vec4 Material::GetVector(std::string_view property, Vec4 fallback) const
{
    if (property == colorProperty) return {color.r, color.g, color.b, color.a};
    const auto it = vectors.find(property);
    return it == vectors.end() ? fallback : it->second;
}

void Material::SetColor(std::string_view property, const Color& value)
{
    SetVector(property, {value.r, value.g, value.b, value.a});
}

Color Material::GetColor(std::string_view property) const
{
    // An absent colour reads as opaque white, unlike GetVector, whose default is all zeros.
    const Vec4 v = GetVector(property, {1.0f, 1.0f, 1.0f, 1.0f});
    return {v.x, v.y, v.z, v.w};
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture)
{
    if (property == mainTexProperty)
    {
        mainTexture = std::move(texture);
        return;
    }
    textures.insert_or_assign(std::string(property), std::move(texture));
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const
{
    if (property == mainTexProperty) return mainTexture;
    const auto it = textures.find(property);
    // A null result means either that the property is absent or that null was stored; HasProperty
    // tells the two apart.
    return it == textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const
{
    // The two built-in names count as present even while the main texture is null.
    return property == colorProperty || property == mainTexProperty || vectors.contains(property) ||
           textures.contains(property);
}

std::shared_ptr<Material> Material::Clone() const
{
    // The copy gets its own property maps, but the shared_ptr values in them still point to the
    // same textures.
    return std::make_shared<Material>(*this);
}

} // namespace engine
