/*
 * Checks materials from three sides: looking up shaders by name, setting properties by name, and
 * turning a material into the draw state used for rendering. Materials are made directly, through
 * Create, or parsed from JSON text, and the results are compared field by field. Where a warning
 * is expected, a temporary log listener catches it while the echo is off.
 */
#include "engine/core/Log.h"
#include "engine/render/DrawList.h"
#include "engine/render/Material.h"

#include <gtest/gtest.h>

#include <string>

namespace
{

using engine::Material;
using engine::ShaderKind;

TEST(MaterialTest, ShaderNamesFindTheirVariantsAndUnknownOnesFallBackWithAWarning)
{
    EXPECT_EQ(Material::FindShader("UI/Default"), ShaderKind::Default);
    EXPECT_EQ(Material::FindShader("Greyscale"), ShaderKind::Greyscale);
    EXPECT_EQ(Material::FindShader("DepthMask"), ShaderKind::DepthMask);
    EXPECT_FALSE(Material::FindShader("Nope"));
    std::string warning;
    engine::Log::SetEchoToStderr(false);
    const int id = engine::Log::AddListener(
        [&warning](std::string_view m, engine::LogLevel level, std::string_view)
        {
            // The message arrives as a view, so it is copied into the string to be readable after
            // the call.
            if (level == engine::LogLevel::Warning) warning = m;
        });
    const auto material = Material::Create("Nope");
    // The listener refers to a local string, so it must be removed before the test ends; a later
    // message would otherwise write to a string that is gone.
    engine::Log::RemoveListener(id);
    engine::Log::SetEchoToStderr(true);
    EXPECT_EQ(material->shader, ShaderKind::Default);
    EXPECT_NE(warning.find("Nope"), std::string::npos);
}

TEST(MaterialTest, NamedPropertiesAndTheColourAndMainTextureAliases)
{
    Material m;
    m.SetColor("_Color", {1, 0, 0, 0.5f});
    EXPECT_EQ(m.GetColor(), (engine::Color{1, 0, 0, 0.5f}));
    auto texture = engine::Texture::Solid(1, 1, {1, 1, 1, 1});
    m.SetTexture("_MainTex", texture);
    // The named setter and the public field reach the same value, so code using either sees the
    // other's changes.
    EXPECT_EQ(m.mainTexture, texture);
    m.SetFloat("_EffectAmount", 0.25f);
    EXPECT_EQ(m.GetFloat("_EffectAmount"), 0.25f);
    EXPECT_EQ(m.GetFloat("_Missing", 3.0f), 3.0f);
    EXPECT_TRUE(m.HasProperty("_EffectAmount"));
    const auto copy = m.Clone();
    copy->SetFloat("_EffectAmount", 1.0f);
    EXPECT_EQ(m.GetFloat("_EffectAmount"), 0.25f) << "a clone is independent";
}

TEST(MaterialTest, DrawStateCarriesTilingAndEachVariantsProperties)
{
    Material fill(ShaderKind::RadialFill);
    fill.mainTextureScale = {2, 1};
    fill.mainTextureOffset = {0.5f, 0};
    fill.SetFloat("_FillAmount", 0.3f);
    fill.SetFloat("_FillClockwise", 0);
    const auto state = engine::DrawState::FromMaterial(&fill);
    // The scale goes into x and y and the offset into z and w.
    EXPECT_EQ(state.uvTransform, engine::Vec4(2, 1, 0.5f, 0));
    EXPECT_EQ(state.params, engine::Vec4(0.3f, 0, 0, 0));

    Material soft(ShaderKind::SoftMask);
    EXPECT_EQ(engine::DrawState::FromMaterial(&soft).params, engine::Vec4(10, 1, 0, 0))
        << "shows all by default";
    soft.SetVector("_AlphaUV", {0.73f, 0, 0, 0});
    // Setting the property replaces the default of 10 seen above in params.x.
    EXPECT_EQ(engine::DrawState::FromMaterial(&soft).params.x, 0.73f);

    auto destroyed = engine::Texture::Solid(1, 1, {1, 1, 1, 1});
    destroyed->Destroy();
    Material plain;
    plain.mainTexture = destroyed;
    // The material still owns the texture object here, so a null check on its pointer would not be
    // enough: the draw state has to notice that the texture was destroyed.
    EXPECT_EQ(engine::DrawState::FromMaterial(&plain).texture, nullptr) << "a destroyed texture draws white";
}

TEST(MaterialTest, ParsedResourcesSetShaderBlendColourTilingAndProperties)
{
    const auto mask =
        Material::Parse(R"({"shader": "SoftMask", "blend": "Additive", "color": [1, 0.5, 0, 0.25],
        "mainTextureScale": [2, 3], "mainTextureOffset": [0.5, 0],
        "properties": {"_AlphaUV": [10, 0], "_EffectAmount": 0.5}})");
    ASSERT_NE(mask, nullptr);
    EXPECT_EQ(mask->shader, ShaderKind::SoftMask);
    EXPECT_EQ(mask->blend, engine::BlendMode::Additive);
    EXPECT_EQ(mask->color, (engine::Color{1, 0.5f, 0, 0.25f}));
    EXPECT_EQ(mask->mainTextureScale, engine::Vec2(2, 3));
    EXPECT_EQ(mask->mainTextureOffset, engine::Vec2(0.5f, 0));
    // The JSON gives two numbers for a vector of four; the remaining components become 0.
    EXPECT_EQ(mask->GetVector("_AlphaUV"), engine::Vec4(10, 0, 0, 0));
    EXPECT_EQ(mask->GetFloat("_EffectAmount"), 0.5f);

    // An empty object is valid and leaves the defaults in place.
    const auto plain = Material::Parse("{}");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->shader, ShaderKind::Default);
    EXPECT_EQ(plain->color, engine::Color{});
    EXPECT_EQ(plain->mainTextureScale, engine::Vec2(1.0f));

    engine::Log::SetEchoToStderr(false);
    // Valid JSON that is not an object is refused just like text that is not JSON.
    EXPECT_EQ(Material::Parse("[1, 2]"), nullptr);
    EXPECT_EQ(Material::Parse("not json"), nullptr);
    engine::Log::SetEchoToStderr(true);
}

} // namespace
