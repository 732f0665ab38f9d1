/*
 * Builds picture objects in a stepped world and checks their size, colliders, colour, textures and
 * resources. A PelSprite is one of two kinds: a quad with its own mesh and material, or a
 * collection sprite drawn by a SpriteRenderer. Both share one interface, in which calls meant for
 * the other kind leave the picture as it was. The later tests follow what surrounds the sprites:
 * the collections in WidgetParts that supply them, the cell that stacks them, and the framed
 * panel. Objects belong to the world of the fixture's driver.
 */
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"

#include "app/PelluviaController.h"
#include "ui/drawing/CellHelper.h"
#include "ui/dialogs/PanelBase.h"
#include "ui/widgets/PelSprite.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/GpuResource.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <utility>

namespace
{

using pelluvia::PelSprite;
using pelluvia::WidgetParts;

class PelSpriteTest : public ::testing::Test
{
protected:
    // The body of a destructor runs before the members are destroyed, so the static controller is
    // reset while the driver and its world still exist.
    ~PelSpriteTest() override { pelluvia::PelluviaController::ResetForTests(); }

    // Makes a quad without a parent or a texture, so it is plain white; the world owns it, and the
    // reference is good as long as its object lives.
    PelSprite& Quad(engine::Vec2 size, bool collider3d = false, bool collider2d = false)
    {
        PelSprite* sprite = PelSprite::CreateSpriteFromTexture("Quad", nullptr, size, "", collider3d,
                                                               collider2d, engine::Vec4(0.0f), false,
                                                               engine::Anchor::MiddleCenter, false);
        EXPECT_NE(sprite, nullptr);
        return *sprite;
    }

    // The width and height of the quad's mesh.
    static engine::Vec2 MeshSize(const PelSprite& sprite)
    {
        const engine::MeshRenderer* renderer = sprite.QuadRenderer();
        EXPECT_NE(renderer, nullptr);
        // Without a mesh the size is zero, so the caller's comparison fails with a message instead
        // of the test crashing.
        if (!renderer || !renderer->mesh) return engine::Vec2(0.0f);
        return engine::Vec2(renderer->mesh->GetBounds().Size());
    }

    test::FrameDriver driver;
};

TEST_F(PelSpriteTest, BothCollidersPutTheTwoDimensionalOneOnAProtChildAndFollowTheSize)
{
    PelSprite& sprite = Quad({100.0f, 50.0f}, true, true);
    ASSERT_NE(sprite.Collider3d(), nullptr);
    ASSERT_NE(sprite.Collider2d(), nullptr);
    EXPECT_EQ(&sprite.Collider3d()->GetObject(), &sprite.GetObject());
    // With both kinds asked for, the 3D collider stays on the sprite's object and the 2D one goes
    // to a child named after it, "Quad" + "Prot2d". Code looking for the 2D collider should ask
    // the sprite, since the object itself has none.
    EXPECT_EQ(sprite.Collider2d()->GetObject().Name(), "QuadProt2d");
    EXPECT_EQ(sprite.Collider2d()->GetObject().Parent(), &sprite.GetObject());
    EXPECT_EQ(sprite.GetObject().GetComponent<engine::BoxCollider2D>(), nullptr);

    // A single SetSize has to carry the mesh and both colliders along; if one lagged behind, the
    // touch area would no longer match the picture.
    sprite.SetSize({300.0f, 80.0f});
    EXPECT_EQ(sprite.Collider3d()->size, engine::Vec3(300.0f, 80.0f, 0.0f));
    EXPECT_EQ(sprite.Collider2d()->size, engine::Vec2(300.0f, 80.0f));
    EXPECT_EQ(MeshSize(sprite), engine::Vec2(300.0f, 80.0f));
    EXPECT_EQ(sprite.QuadRenderer()->mesh->GetBounds().Center(), engine::Vec3(0.0f));
}

// An instantiated template (a keyboard key, a letter tile) keeps its picture object, whose
// colliders are the copy's own.
TEST_F(PelSpriteTest, ACopyOfTheObjectKeepsTheSpriteWithItsOwnColliders)
{
    PelSprite& sprite = Quad({100.0f, 50.0f}, true, true);
    // Capturing starts before the copy is made, since a component that cannot be cloned is only
    // told of in the log.
    engine::LogCapture capture;
    engine::Object& copy = driver.world.Instantiate(sprite.GetObject());
    EXPECT_FALSE(capture.Mentions("cannot be cloned"));
    PelSprite* copied = copy.GetComponent<PelSprite>();
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied->Collider3d(), nullptr);
    ASSERT_NE(copied->Collider2d(), nullptr);
    // The copy's pointers must lead to its own colliders. If they still led to the template's,
    // resizing the copy would resize the template, which the last check rules out.
    EXPECT_EQ(&copied->Collider3d()->GetObject(), &copy);
    EXPECT_EQ(copied->Collider2d()->GetObject().Parent(), &copy);
    copied->SetSize({20.0f, 10.0f});
    EXPECT_EQ(copied->Collider3d()->size, engine::Vec3(20.0f, 10.0f, 0.0f));
    EXPECT_EQ(copied->Collider2d()->size, engine::Vec2(20.0f, 10.0f));
    EXPECT_EQ(sprite.Collider3d()->size, engine::Vec3(100.0f, 50.0f, 0.0f)) << "the template keeps its size";
}

TEST_F(PelSpriteTest, OneColliderKindStaysOnTheSprite)
{
    PelSprite& flat = Quad({10.0f, 10.0f}, false, true);
    // With just one kind there is no need for a child: the collider sits on the sprite's own
    // object.
    EXPECT_EQ(flat.Collider2d(), flat.GetObject().GetComponent<engine::BoxCollider2D>());
    EXPECT_EQ(flat.Collider3d(), nullptr);
    PelSprite& deep = Quad({10.0f, 10.0f}, true, false);
    EXPECT_NE(deep.Collider3d(), nullptr);
    EXPECT_EQ(deep.Collider2d(), nullptr);
}

TEST_F(PelSpriteTest, FadesClampTheAlpha)
{
    const struct
    {
        float value;
        float alpha;
    } cases[] = {{1.5f, 1.0f}, {-1.0f, 0.0f}, {0.25f, 0.25f}};
    for (const auto& row : cases)
    {
        SCOPED_TRACE(row.value);
        PelSprite& sprite = Quad({10.0f, 10.0f});
        // Starts from half alpha, so each target, 1, 0 and 0.25, is a real change.
        sprite.SetColor({1.0f, 1.0f, 1.0f, 0.5f});
        sprite.DoFade(row.value, 0.2f);
        // Thirty steps outlast the 0.2 seconds of the fade, so the alpha read is the final one.
        driver.Steps(30);
        EXPECT_NEAR(sprite.Color().a, row.alpha, 1e-4f);
    }
}

TEST_F(PelSpriteTest, ASecondFadeOnAQuadCompletesTheFirstWithItsCallback)
{
    PelSprite& sprite = Quad({10.0f, 10.0f});
    int firstDone = 0;
    sprite.DoFade(0.0f, 1.0f, [&] { ++firstDone; });
    driver.Steps(5);
    // The first fade is only five steps into its second when this one replaces it. Its callback
    // runs inside this call, as the count is checked before any further step, so callers must
    // expect it there.
    sprite.DoFade(1.0f, 1.0f);
    EXPECT_EQ(firstDone, 1);
    driver.Steps(90);
    EXPECT_NEAR(sprite.Color().a, 1.0f, 1e-4f);
}

TEST_F(PelSpriteTest, TilingRepeatsTheTextureByScaleAcrossAndByTheAspectUp)
{
    PelSprite& sprite = Quad({200.0f, 100.0f});
    const auto tile = engine::Texture::Solid(32, 32, engine::Color{});
    // The scale counts the repeats across: 2 over a width of 200 makes square tiles of 100. The
    // height of 100 then holds 2 x 100 / 200 = 1.
    sprite.SetTilingTexture(tile, 2.0f);
    const engine::Material& material = *sprite.QuadRenderer()->material;
    EXPECT_EQ(material.mainTexture, tile);
    // The wrap mode is a property of the texture, not of the material, so others using the same
    // texture see it too.
    EXPECT_EQ(tile->wrapMode, engine::WrapMode::Repeat);
    EXPECT_NEAR(material.mainTextureScale.x, 2.0f, 1e-4f);
    EXPECT_NEAR(material.mainTextureScale.y, 1.0f, 1e-4f);
}

TEST_F(PelSpriteTest, QuadOperationsAndCollectionOperationsIgnoreTheOtherKind)
{
    PelSprite& quad = Quad({10.0f, 10.0f});
    EXPECT_EQ(quad.SprRenderer(), nullptr);
    const auto before = quad.QuadRenderer()->material->mainTexture;
    engine::LogCapture log;
    // A picture that cannot be found is logged and the quad keeps the texture it had.
    quad.SetTexture(std::string_view("Textures/no_such_picture"));
    EXPECT_TRUE(log.Mentions("There is no textureResurcePath = Textures/no_such_picture"));
    EXPECT_EQ(quad.QuadRenderer()->material->mainTexture, before);
    // Flipping and choosing a sprite belong to the collection kind. On a quad they must neither
    // add a SpriteRenderer nor touch its texture.
    quad.FlipX(true);
    quad.SetSprite(std::string_view("circleR40"));
    EXPECT_EQ(quad.GetObject().GetComponent<engine::SpriteRenderer>(), nullptr);
    EXPECT_EQ(quad.QuadRenderer()->material->mainTexture, before);

    PelSprite* atlas = PelSprite::CreateSpriteFromCollection("Icon", nullptr, {64.0f, 64.0f},
                                                             "ButtonIconCollection", "circleR40");
    ASSERT_NE(atlas, nullptr);
    EXPECT_TRUE(atlas->IsFromAtlas());
    EXPECT_EQ(atlas->SprRenderer()->SpriteName(), "circleR40");
    atlas->FlipY(true);
    EXPECT_TRUE(atlas->SprRenderer()->flipY);
    atlas->SetSprite(std::string_view("square16x16"));
    EXPECT_EQ(atlas->SprRenderer()->SpriteName(), "square16x16");
    const auto kept = atlas->SprRenderer()->GetSprite();
    // The reverse case: a texture given to a collection sprite is ignored, and no quad renderer
    // appears.
    atlas->SetTexture(engine::Texture::Solid(4, 4, engine::Color{}));
    EXPECT_EQ(atlas->SprRenderer()->GetSprite(), kept);
    EXPECT_EQ(atlas->QuadRenderer(), nullptr);
}

TEST_F(PelSpriteTest, QuadsAreMeshesWithTheirOwnDefaultMaterialAndWhiteWithoutATexture)
{
    PelSprite& a = Quad({10.0f, 10.0f});
    PelSprite& b = Quad({10.0f, 10.0f});
    const engine::MeshRenderer& renderer = *a.QuadRenderer();
    ASSERT_NE(renderer.material, nullptr);
    EXPECT_EQ(renderer.material->shader, engine::ShaderKind::Default);
    ASSERT_NE(renderer.material->mainTexture, nullptr);
    // White leaves the tint unchanged when the two are multiplied, so an untextured quad shows
    // just its colour.
    EXPECT_EQ(renderer.material->mainTexture->GetPixel(0, 0), (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(renderer.material->mainTextureOffset, engine::Vec2(0.0f));
    EXPECT_EQ(renderer.mesh->vertices.size(), 4u);
    // The colour is written to the material. Were it shared between quads, tinting one would tint
    // the other.
    a.SetColor({1.0f, 0.0f, 0.0f, 0.5f});
    EXPECT_EQ(renderer.material->color, (engine::Color{1.0f, 0.0f, 0.0f, 0.5f}));
    EXPECT_EQ(b.Color(), (engine::Color{1, 1, 1, 1})) << "each quad tints its own material";

    const auto picture = engine::Texture::Solid(4, 4, {0, 0, 1, 1});
    a.SetTexture(picture);
    EXPECT_EQ(renderer.material->mainTexture, picture);
    // An empty pointer does not clear the picture. The explicit type selects the texture overload
    // and not the one taking a name.
    a.SetTexture(std::shared_ptr<engine::Texture>());
    EXPECT_EQ(renderer.material->mainTexture, picture);
}

TEST_F(PelSpriteTest, AZeroSideFollowsTheTexturesProportion)
{
    // The width of 0 is worked out from the texture: 50 x 256 / 128 = 100.
    PelSprite* sprite = PelSprite::CreateSpriteFromTexture("Pic", nullptr, {0.0f, 50.0f},
                                                           engine::Texture::Solid(256, 128, engine::Color{}));
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), engine::Vec2(100.0f, 50.0f));
    EXPECT_EQ(MeshSize(*sprite), engine::Vec2(100.0f, 50.0f));
}

TEST_F(PelSpriteTest, RoundedQuadsKeepTheirCornersWhenResized)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromTexture(
        "Round", nullptr, {200.0f, 100.0f}, std::shared_ptr<engine::Texture>(), false, false, 0.5f);
    ASSERT_NE(sprite, nullptr);
    const engine::Mesh& mesh = *sprite->QuadRenderer()->mesh;
    // The numbers fit a fan: one centre vertex and 32 on the rim, with 32 triangles of three
    // indices each. The rim therefore starts at index 1.
    EXPECT_EQ(mesh.vertices.size(), 33u);
    EXPECT_EQ(mesh.triangles.size(), 96u);
    // The top-left arc starts on the left edge a radius (0.5 x 50) below the top.
    EXPECT_NEAR(mesh.vertices[1].x, -100.0f, 1e-3f);
    EXPECT_NEAR(mesh.vertices[1].y, 25.0f, 1e-3f);
    EXPECT_EQ(MeshSize(*sprite), engine::Vec2(200.0f, 100.0f));

    sprite->SetSize({100.0f, 100.0f});
    // The mesh is fetched again after the resize, because a reference taken earlier need not be
    // the one in use now.
    const engine::Mesh& resized = *sprite->QuadRenderer()->mesh;
    EXPECT_EQ(resized.vertices.size(), 33u);
    // The shorter side is still 100, so the radius remains 0.5 x 50 = 25 and the arc starts at 50
    // - 25 = 25. Merely stretching the old mesh would have squeezed the corners across.
    EXPECT_NEAR(resized.vertices[1].y, 25.0f, 1e-3f);
    EXPECT_EQ(MeshSize(*sprite), engine::Vec2(100.0f, 100.0f));
}

TEST_F(PelSpriteTest, CustomShadersFallBackToTheDefaultWithAWarning)
{
    engine::Object& object = driver.world.CreateObject("Masked");
    auto& sprite = object.AddComponent<PelSprite>();
    sprite.CreateSprite(nullptr, nullptr, {10.0f, 10.0f}, false, false, 0.0f, "SoftMask");
    EXPECT_EQ(sprite.QuadRenderer()->material->shader, engine::ShaderKind::SoftMask);
    engine::LogCapture log;
    // Called a second time on the same component, which rebuilds the quad. An unknown shader name
    // still gives a usable quad, so a misspelt one shows up only in the log.
    sprite.CreateSprite(nullptr, nullptr, {10.0f, 10.0f}, false, false, 0.0f, "NoSuchShader");
    EXPECT_TRUE(log.Mentions("Not find shader: NoSuchShader"));
    EXPECT_EQ(sprite.QuadRenderer()->material->shader, engine::ShaderKind::Default);
}

TEST_F(PelSpriteTest, SetMaterialReplacesTheQuadsMaterialFromAResource)
{
    const std::filesystem::path root = std::filesystem::temp_directory_path() / "pel_sprite_materials";
    std::filesystem::create_directories(root / "Materials");
    // The stream is a temporary that closes at the end of the statement, so the file is complete
    // before it is loaded.
    std::ofstream(root / "Materials" / "Tint.json") << R"({"shader": "Greyscale", "color": [1, 0, 0, 1]})";
    // Points the world's resources at the temporary folder, so "Materials/Tint" resolves to the
    // file just written.
    driver.world.GetOrAddSystem<engine::Resources>().SetRoot(root);

    PelSprite& quad = Quad({10.0f, 10.0f});
    quad.SetMaterial("Materials/Tint");
    EXPECT_EQ(quad.QuadRenderer()->material->shader, engine::ShaderKind::Greyscale);
    // The sprite's colour is read from its material, so replacing the material changes it as well.
    EXPECT_EQ(quad.Color(), (engine::Color{1, 0, 0, 1}));

    const auto kept = quad.QuadRenderer()->material;
    engine::LogCapture log;
    quad.SetMaterial("Materials/Missing");
    EXPECT_TRUE(log.Mentions("There is no materialResourcePath = Materials/Missing"));
    // The same pointer, not merely an equal material: a missing resource leaves the quad
    // untouched.
    EXPECT_EQ(quad.QuadRenderer()->material, kept);
    std::filesystem::remove_all(root);
}

TEST_F(PelSpriteTest, CollectionSpriteIsDrawnAtTheAskedSizeWithItsBorderScaled)
{
    PelSprite* sprite = PelSprite::CreateSpriteFromCollection(
        "Icon", nullptr, {80.0f, 40.0f}, "ButtonIconCollection", "circleR40", true, false, 0.0f, 2.0f);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->Size(), engine::Vec2(80.0f, 40.0f));
    // The sprite scale shrinks or grows the border, never the rectangle the caller asked for.
    EXPECT_EQ(sprite->SprRenderer()->size, engine::Vec2(80.0f, 40.0f));
    EXPECT_EQ(sprite->SprRenderer()->borderScale, 2.0f);
    EXPECT_EQ(sprite->Collider3d()->size, engine::Vec3(80.0f, 40.0f, 0.0f));
}

// No collection name takes the sprite from the default collection, not a white stand-in.
TEST_F(PelSpriteTest, AnEmptyCollectionNameIsTheDefaultCollection)
{
    engine::World& world = *engine::World::Current();
    const auto fromDefault =
        WidgetParts::CollectionSprite(world, "", "wood-panel", engine::Anchor::MiddleCenter);
    const auto named = WidgetParts::CollectionSprite(world, WidgetParts::defaultCollection, "wood-panel",
                                                     engine::Anchor::MiddleCenter);
    ASSERT_NE(fromDefault, nullptr);
    ASSERT_NE(named, nullptr);
    // The two calls are compared by texture and pixel area, since they may hand out separate
    // sprite objects for the same picture.
    EXPECT_EQ(fromDefault->GetTexture(), named->GetTexture());
    EXPECT_EQ(fromDefault->PixelRect(), named->PixelRect());
}

// Stands in for a texture's copy on the graphics device, so the release of its pixels can be
// tested without a device.
struct FakeDeviceCopy final : engine::GpuResource
{
};

// A collection decoded ahead on a worker is the one its first use would have loaded; asking
// again once it is loaded changes nothing, and a missing one is still told at its use. Either
// way the atlas's pixels leave memory once the device holds it and read the same after.
TEST_F(PelSpriteTest, CollectionsDecodedAheadMatchTheirPictureFiles)
{
    engine::World& world = *engine::World::Current();
    engine::LogCapture log;
    // One named collection, the default one by its empty name, and one that does not exist. The
    // missing one is passed over silently here and is only logged when a sprite is asked of it.
    WidgetParts::PreloadCollections(world, {"ButtonIconCollection", "", "NoSuchCollection"});
    EXPECT_FALSE(log.Mentions("NoSuchCollection"));
    const auto button = WidgetParts::CollectionSprite(world, "ButtonIconCollection", "circleR40",
                                                      engine::Anchor::MiddleCenter);
    const auto panel = WidgetParts::CollectionSprite(world, "", "wood-panel", engine::Anchor::MiddleCenter);
    // Left out of the preload on purpose of comparison: it is loaded at this first use and must
    // meet the same checks as the other two.
    const auto frame = WidgetParts::CollectionSprite(world, "FrameCollection", "texture_stroke",
                                                     engine::Anchor::MiddleCenter);
    ASSERT_NE(button, nullptr);
    ASSERT_NE(panel, nullptr);
    const auto& resources = world.GetOrAddSystem<engine::Resources>();
    for (const auto& [texture, file] :
         {std::pair{button->GetTexture(), "Collections/ButtonIconCollection"},
          std::pair{panel->GetTexture(), "Collections/Icon1Collection"},
          std::pair{frame ? frame->GetTexture() : nullptr, "Collections/FrameCollection"}})
    {
        SCOPED_TRACE(file);
        ASSERT_NE(texture, nullptr);
        // The expected pixels are decoded here straight from the picture file, independently of
        // the collections.
        const auto bytes = resources.LoadBytes(file, {".png"});
        ASSERT_TRUE(bytes);
        const auto decoded = engine::ImageCodec::Decode(*bytes);
        ASSERT_NE(decoded, nullptr);
        const std::span<const std::uint8_t> expected = decoded->RawData();
        // The order matters: memory is compared first, because the second pass gives the pixels
        // away.
        for (const bool onDevice : {false, true})
        {
            if (onDevice)
            {
                // Once the texture has a device copy and its pending upload has been taken, it
                // lets go of its pixels. Reading them below must still give the same bytes.
                texture->SetGpu(std::make_unique<FakeDeviceCopy>());
                texture->TakePendingUpload();
                EXPECT_FALSE(texture->HoldsPixels());
            }
            const std::span<const std::uint8_t> got = std::as_const(*texture).RawData();
            EXPECT_TRUE(std::equal(expected.begin(), expected.end(), got.begin(), got.end())) << onDevice;
        }
    }
    // Preloading a loaded collection again must keep the texture that sprites already point to,
    // hence the comparison by pointer.
    WidgetParts::PreloadCollections(world, {"ButtonIconCollection"});
    EXPECT_EQ(WidgetParts::CollectionSprite(world, "ButtonIconCollection", "circleR40",
                                            engine::Anchor::MiddleCenter)
                  ->GetTexture(),
              button->GetTexture());
    EXPECT_EQ(WidgetParts::CollectionSprite(world, "NoSuchCollection", "any", engine::Anchor::MiddleCenter),
              nullptr);
    EXPECT_TRUE(log.Mentions("no sprite collection \"NoSuchCollection\""));
}

TEST_F(PelSpriteTest, CellStacksPicturesFromTheTopWithoutGaps)
{
    engine::Object& cell = driver.world.CreateObject("Cell");
    auto& helper = cell.AddComponent<pelluvia::CellHelper>();
    helper.SetCellSize({100.0f, 100.0f});
    const float heights[] = {30.0f, 20.0f, 10.0f};
    // The cell's top is at 50. The first picture spans 50 to 20 with its centre at 35, the second
    // 20 to 0 with 10, the third 0 to -10 with -5.
    const float centres[] = {35.0f, 10.0f, -5.0f};
    std::vector<PelSprite*> pictures;
    for (float height : heights)
    {
        pictures.push_back(&Quad({40.0f, height}));
        // A scale of 3 that the cell has to reset to 1; otherwise the pictures would be drawn
        // three times as tall as the stacking reckons and overlap.
        pictures.back()->GetObject().SetLocalScale(engine::Vec3(3.0f));
        helper.AddNewSpr(pictures.back()->GetObject());
    }
    for (std::size_t i = 0; i < pictures.size(); ++i)
    {
        SCOPED_TRACE(i);
        EXPECT_EQ(pictures[i]->GetObject().Parent(), &cell);
        EXPECT_EQ(pictures[i]->GetObject().LocalScale(), engine::Vec3(1.0f));
        // The z of -1 puts the pictures in front of the cell.
        EXPECT_EQ(pictures[i]->GetObject().LocalPosition(), engine::Vec3(0.0f, centres[i], -1.0f));
    }
}

// A minimal panel that lets the test call CreatePrefab with a height of its choice.
class TestPanel final : public pelluvia::PanelBase
{
public:
    void Build(float height) { CreatePrefab(height); }
};

TEST_F(PelSpriteTest, FramedPanelWaitsAtTheRightBorder)
{
    // Set before the panel is built, because both its place and its width are derived from it.
    pelluvia::PelluviaController::ScreenWidth = 1280.0f;
    engine::Object& parent = driver.world.CreateObject("Screen");
    engine::Object* panel = pelluvia::PanelBase::CreateGO("Extra", &parent);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Extra");
    EXPECT_EQ(panel->Parent(), &parent);
    ASSERT_NE(panel->FindChild("Circle"), nullptr);
    EXPECT_EQ(panel->FindChild("Circle")->LocalPosition().z, -1.0f);
    // CreateGO has made only the object and its circle; the frame, the collider and the waiting
    // place are checked after this call.
    panel->AddComponent<TestPanel>().Build(200.0f);

    EXPECT_EQ(panel->LocalPosition(), engine::Vec3(1280.0f, 0.0f, -20.0f));
    const auto* collider = panel->GetComponent<engine::BoxCollider2D>();
    ASSERT_NE(collider, nullptr);
    // One and a half screens wide: 1.5 x 1280 = 1920.
    EXPECT_EQ(collider->size, engine::Vec2(1920.0f, 200.0f));
    // The pivot is at the middle of the left edge, so the collider, which is centred on its
    // offset, is moved right by half the width, 960, to cover the frame.
    EXPECT_EQ(collider->offset, engine::Vec2(960.0f, 0.0f));
    const auto* renderer = panel->GetComponent<engine::SpriteRenderer>();
    EXPECT_EQ(renderer->size, engine::Vec2(1920.0f, 200.0f));
    EXPECT_EQ(renderer->GetSprite()->Pivot(), engine::Vec2(0.0f, 0.5f));
}

} // namespace
