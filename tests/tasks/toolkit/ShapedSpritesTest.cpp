/*
 * Checks the components that put a picture on a shape: a masked sprite, template pictures, a flat
 * quad and a disc. Each test builds a few objects in the screen world, calls the component and
 * reads back the material, mesh or renderer it left there. For template and flat pictures the main
 * rule is ownership: each draws with its own copy of the material it was given, so setting one
 * picture changes neither its neighbour nor the original.
 */
#include "tasks/toolkit/CircleSprite.h"
#include "tasks/toolkit/SpriteWithMask.h"
#include "tasks/toolkit/createSprite.h"
#include "tasks/toolkit/roundedSprite.h"

#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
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
    // Hidden sets both values to 0. Half and Full share a _Max of 1 and differ only in _AlphaUV.
    // The sprite starts in Full, so ending with Full also proves that it can come back from
    // Hidden.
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

TEST_F(ShapedSpritesTest, TemplatePicturesEachShowTheirOwnTexture)
{
    // A template item with its material; each copy draws with a copy of it of its own.
    engine::Object& prefab = World().CreateObject("answer");
    // Template parts are added before Instantiate, so both copies receive their own renderer and
    // their own conturSel child.
    prefab.AddComponent<engine::MeshRenderer>();
    engine::Object& contour = World().CreateObject("conturSel", &prefab);
    contour.AddComponent<engine::MeshRenderer>();
    auto& shared = prefab.AddComponent<roundedSprite>();
    shared.customMaterial = std::make_shared<engine::Material>(engine::ShaderKind::Greyscale);
    engine::Object& first = World().Instantiate(prefab);
    engine::Object& second = World().Instantiate(prefab);
    auto* a = first.GetComponent<roundedSprite>();
    auto* b = second.GetComponent<roundedSprite>();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    // No frame has been stepped yet: the copied material must be ready as soon as Instantiate
    // returns.
    ASSERT_NE(a->cusMaterial, nullptr);
    EXPECT_NE(a->cusMaterial, b->cusMaterial);
    EXPECT_NE(a->cusMaterial, shared.customMaterial);
    // The renderer and the component must hold the same material object, otherwise a texture set
    // through setTexture would never be drawn.
    EXPECT_EQ(first.GetComponent<engine::MeshRenderer>()->material, a->cusMaterial);
    EXPECT_EQ(a->cusMaterial->shader, engine::ShaderKind::Greyscale);
    auto red = engine::Texture::Solid(2, 2, {1, 0, 0, 1});
    auto blue = engine::Texture::Solid(2, 2, {0, 0, 1, 1});
    a->setTexture({10, 10}, red);
    b->setTexture({10, 10}, blue);
    EXPECT_EQ(first.GetComponent<engine::MeshRenderer>()->material->mainTexture, red);
    EXPECT_EQ(second.GetComponent<engine::MeshRenderer>()->material->mainTexture, blue);
    // The template's material stays without a picture, so later copies do not start with red or
    // blue.
    EXPECT_EQ(shared.customMaterial->mainTexture, nullptr);
    // The 10 x 10 passed to setTexture does not show up here; GetSize still gives zero.
    EXPECT_EQ(a->GetSize(), engine::Vec2(0.0f));

    // Points at this copy's own child, so selecting it cannot switch the template's or the second
    // copy's contour.
    a->conturSel = first.FindChild("conturSel");
    a->SelectButton(false);
    EXPECT_FALSE(first.FindChild("conturSel")->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(a->isSelect);
    a->SelectButton(true);
    EXPECT_TRUE(first.FindChild("conturSel")->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_TRUE(a->isSelect);
}

TEST_F(ShapedSpritesTest, FlatPicturesTakeAQuadAndACopyOfTheirMaterial)
{
    engine::Object& item = World().CreateObject("item");
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Greyscale);
    auto picture = engine::Texture::Solid(2, 2, {0, 1, 0, 1});
    // The item has no renderer or mesh beforehand; setCircSprite has to supply both.
    item.AddComponent<createSprite>().setCircSprite({40, 20}, picture, material);
    const auto* renderer = item.GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->mesh, nullptr);
    EXPECT_EQ(renderer->mesh->vertices.size(), 4u);
    // The quad is centred on the item, so a 40 x 20 size gives corners at plus and minus 20 and
    // 10.
    EXPECT_EQ(renderer->mesh->vertices[0], engine::Vec3(-20, -10, 0));
    EXPECT_EQ(renderer->mesh->vertices[3], engine::Vec3(20, 10, 0));
    ASSERT_NE(renderer->material, nullptr);
    // A different object with the same shader: the picture goes on the copy, and the caller's
    // material stays free for other items.
    EXPECT_NE(renderer->material, material);
    EXPECT_EQ(renderer->material->shader, engine::ShaderKind::Greyscale);
    EXPECT_EQ(renderer->material->mainTexture, picture);
    EXPECT_EQ(material->mainTexture, nullptr);
}

TEST_F(ShapedSpritesTest, TallPicturesAreCutToTheirBottomSquare)
{
    engine::Texture tall(100, 150);
    tall.name = "/lessons/images/raster/104/1536/boat.png";
    // Row 0 is the bottom, so (10, 10) lies in the part that is kept and must have the same
    // coordinates in the square. A cut from the top would show the old row 60 there instead. Row
    // 120 is in the part that is dropped.
    tall.SetPixel32(10, 10, {1, 2, 3, 4});
    tall.SetPixel32(10, 120, {9, 9, 9, 9});
    const auto square = CircleSprite::cutTexture(tall);
    ASSERT_TRUE(square);
    EXPECT_EQ(square->Width(), 100);
    EXPECT_EQ(square->Height(), 100);
    EXPECT_EQ(square->GetPixel32(10, 10), (engine::Color32{1, 2, 3, 4}));
    EXPECT_EQ(square->name, tall.name) << "the cut square is still the lesson's picture";

    engine::Object& item = World().CreateObject("item");
    engine::Object& contour = World().CreateObject("contour", &item);
    contour.SetLocalPosition({0, 0, -2});
    contour.AddComponent<engine::MeshRenderer>();
    CircleSprite& circle = item.AddComponent<CircleSprite>();
    // One child serves both as the selection contour and as the contour object, so the calls below
    // all act on it.
    circle.conturSel = &contour;
    circle.conturObj = &contour;
    engine::Object* disc =
        circle.CreateTexture(40, std::make_shared<engine::Texture>(100, 102), {0, 0}, {0, 0, 0});
    // Ten units beyond the contour's z of -2.
    EXPECT_EQ(disc->Position().z, -12.0f);
    // A picture only slightly taller than wide, 100 x 102, is kept whole; the 100 x 150 one below
    // is cut to 100. The exact limit between them is not pinned here.
    EXPECT_EQ(circle.cusMaterial->mainTexture->Height(), 102);
    EXPECT_EQ(disc->GetComponent<engine::MeshRenderer>()->mesh->vertices.size(), 122u);
    circle.CreateTexture(40, std::make_shared<engine::Texture>(100, 150), {0, 0}, {0, 0, 0});
    EXPECT_EQ(circle.cusMaterial->mainTexture->Height(), 100);
    circle.SelectEffect(false);
    EXPECT_FALSE(contour.GetComponent<engine::MeshRenderer>()->Enabled());
    circle.SetCounturPos(true);
    // Moved from -2 to the other side of the item's own plane; the renderer switched off above is
    // not involved.
    EXPECT_EQ(contour.LocalPosition().z, 15.0f);
}

} // namespace
} // namespace pelluvia::test
