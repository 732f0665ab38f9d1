#include "engine/render/Material.h"

#include "engine/core/Log.h"

#include <array>
#include <string>
#include <utility>

namespace engine
{

namespace
{
constexpr std::string_view colorProperty = "_Color";
constexpr std::string_view mainTexProperty = "_MainTex";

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
    material->name = std::string(shaderName);
    return material;
}

void Material::SetFloat(std::string_view property, float value)
{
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
    return it == textures.end() ? nullptr : it->second;
}

bool Material::HasProperty(std::string_view property) const
{
    return property == colorProperty || property == mainTexProperty || vectors.contains(property) ||
           textures.contains(property);
}

std::shared_ptr<Material> Material::Clone() const
{
    return std::make_shared<Material>(*this);
}

} // namespace engine
