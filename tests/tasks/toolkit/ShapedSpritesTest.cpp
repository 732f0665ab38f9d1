#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/SpriteWithMask.h"

#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class ShapedSpritesTest : public ScreenWorldTest
{
};

TEST_F(ShapedSpritesTest, MaskedSpritesSetTheShaderPropertiesOfTheirMode)
{
    SpriteWithMask* star =
        SpriteWithMask::CreateSpriteFromTexture("", nullptr, {50, 50}, "Textures/none_such", true);
    ASSERT_NE(star, nullptr);
    EXPECT_EQ(star->GetObject().Name(), "PelSpriteObj");
    EXPECT_EQ(star->CurrentDisplayMode(), SpriteWithMask::DisplayMode::Full);
    EXPECT_EQ(star->Material()->shader, engine::ShaderKind::SoftMask);
    EXPECT_NE(star->GetObject().GetComponent<engine::BoxCollider>(), nullptr);
    struct Case
    {
        SpriteWithMask::DisplayMode mode;
        float alphaUv;
        float max;
    };
    for (const Case c : {Case{SpriteWithMask::DisplayMode::Hidden, 0.0f, 0.0f},
                         Case{SpriteWithMask::DisplayMode::Half, 0.73f, 1.0f},
                         Case{SpriteWithMask::DisplayMode::Full, 10.0f, 1.0f}})
    {
        star->SetDisplayMode(c.mode);
        EXPECT_EQ(star->CurrentDisplayMode(), c.mode);
        EXPECT_FLOAT_EQ(star->Material()->GetVector("_AlphaUV").x, c.alphaUv);
        EXPECT_FLOAT_EQ(star->Material()->GetVector("_Max").y, c.max);
    }
}

TEST_F(ShapedSpritesTest, TallPicturesAreCutToTheirBottomSquare)
{
    engine::Texture tall(100, 150);
    tall.SetPixel32(10, 10, {1, 2, 3, 4});
    tall.SetPixel32(10, 120, {9, 9, 9, 9});
    const auto square = CircleSprite::cutTexture(tall);
    EXPECT_EQ(square->Width(), 100);
    EXPECT_EQ(square->Height(), 100);
    EXPECT_EQ(square->GetPixel32(10, 10), (engine::Color32{1, 2, 3, 4}));

    engine::Object& item = World().CreateObject("item");
    engine::Object& contour = World().CreateObject("contour", &item);
    contour.SetLocalPosition({0, 0, -2});
    contour.AddComponent<engine::MeshRenderer>();
    CircleSprite& circle = item.AddComponent<CircleSprite>();
    circle.conturSel = &contour;
    circle.conturObj = &contour;
    engine::Object* disc =
        circle.CreateTexture(40, std::make_shared<engine::Texture>(100, 102), {0, 0}, {0, 0, 0});
    EXPECT_EQ(disc->Position().z, -12.0f);
    EXPECT_EQ(circle.cusMaterial->mainTexture->Height(), 102);
    EXPECT_EQ(disc->GetComponent<engine::MeshRenderer>()->mesh->vertices.size(), 122u);
    circle.CreateTexture(40, std::make_shared<engine::Texture>(100, 150), {0, 0}, {0, 0, 0});
    EXPECT_EQ(circle.cusMaterial->mainTexture->Height(), 100);
    circle.SelectEffect(false);
    EXPECT_FALSE(contour.GetComponent<engine::MeshRenderer>()->Enabled());
    circle.SetCounturPos(true);
    EXPECT_EQ(contour.LocalPosition().z, 15.0f);
}

} // namespace
} // namespace pelluvia::test
