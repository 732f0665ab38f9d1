/*
 * Turns a material and an optional texture into the plain state that draw commands carry and
 * compare by value.
 */
#include "engine/render/DrawList.h"

#include "engine/render/Texture.h"

namespace engine
{

DrawState DrawState::FromMaterial(const Material* material, const Texture* texture)
{
    DrawState state;
    if (!material)
    {
        state.texture = texture;
        return state;
    }
    state.shader = material->shader;
    state.blend = material->blend;
    // A given texture replaces only the image; tiling and offset still come from the material.
    state.texture = texture ? texture : material->mainTexture.get();
    state.uvTransform = {material->mainTextureScale.x, material->mainTextureScale.y,
                         material->mainTextureOffset.x, material->mainTextureOffset.y};
    // Properties are read only for the shader that uses them, and unused slots stay zero, so they
    // cannot make otherwise equal states differ and split a command.
    switch (material->shader)
    {
    case ShaderKind::Greyscale:
        state.params = {material->GetFloat("_EffectAmount", 1.0f), 0.0f, 0.0f, 0.0f};
        break;
    case ShaderKind::RadialFill:
        state.params = {material->GetFloat("_FillAmount", 1.0f), material->GetFloat("_FillOrigin", 0.0f),
                        material->GetFloat("_FillClockwise", 1.0f), 0.0f};
        break;
    case ShaderKind::SoftMask:
        state.params = {material->GetVector("_AlphaUV", {10.0f, 0, 0, 0}).x,
                        material->GetVector("_Max", {1.0f, 1.0f, 0, 0}).x, 0.0f, 0.0f};
        state.maskTexture = material->GetTexture("_MaskTex").get();
        break;
    case ShaderKind::Default:
    case ShaderKind::DepthMask:
        break;
    }
    // The material can still hold a texture that has been destroyed, so its pointer is dropped
    // here.
    if (state.texture && state.texture->IsDestroyed()) state.texture = nullptr;
    if (state.maskTexture && state.maskTexture->IsDestroyed()) state.maskTexture = nullptr;
    return state;
}

} // namespace engine
