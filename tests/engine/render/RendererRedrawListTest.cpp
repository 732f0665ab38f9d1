#include "engine/core/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ScreenCamera.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace
{

// Keeps its frame, as a window's back end does, and records what each frame hands it: the
// redraw rectangle, the list and the textures it took pixels of.
class KeepingBackend final : public engine::RenderBackend
{
public:
    std::string_view Name() const override { return "keeping"; }
    bool DrawsPixels() const override { return true; }
    bool KeepsFrame() const override { return true; }
    void BeginFrame(int, int, const engine::RectInt& redraw) override
    {
        ++frames;
        rect = redraw;
        lists.clear();
        uploaded.clear();
    }
    void DrawCamera(const engine::CameraPass&, const engine::DrawList& list) override
    {
        lists.push_back(list);
        for (const engine::DrawCommand& c : list.commands)
            if (c.state.texture && c.state.texture->HasPendingUpload())
            {
                c.state.texture->TakePendingUpload();
                uploaded.push_back(c.state.texture);
            }
    }
    void EndFrame() override {}
    bool ReadPixels(const engine::RenderTexture*, const engine::RectInt&, engine::Texture&, int, int) override
    {
        return true;
    }

    int frames = 0;
    engine::RectInt rect;
    std::vector<engine::DrawList> lists;
    std::vector<const engine::Texture*> uploaded;
};

struct RowScene
{
    RowScene()
    {
        auto keeping = std::make_unique<KeepingBackend>();
        backend = keeping.get();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(keeping));
        test::AddScreenCamera(driver.world);
        // A mask across the top, and a row of ten small sprites below it.
        engine::Object& m = driver.world.CreateObject("mask");
        m.SetLocalPosition({0, 100, -10});
        m.AddComponent<engine::DepthMask>().size = {320, 40};
        for (int i = 0; i < 10; ++i)
        {
            auto texture = engine::Texture::Solid(2, 2, {1, 1, 1, 1});
            textures.push_back(texture);
            engine::Object& o = driver.world.CreateObject("sprite");
            o.SetLocalPosition({-135.0f + 30.0f * static_cast<float>(i), 0, 0});
            auto& s = o.AddComponent<engine::SpriteRenderer>();
            s.SetSprite(engine::Sprite::Create(texture, {0.5f, 0.5f}, 0.1f)); // 20 x 20 units
            sprites.push_back(&s);
        }
        driver.Steps(3);
    }

    test::FrameDriver driver;
    KeepingBackend* backend = nullptr;
    engine::Renderer* renderer = nullptr;
    std::vector<std::shared_ptr<engine::Texture>> textures;
    std::vector<engine::SpriteRenderer*> sprites;
};

TEST(RendererRedrawListTest, ASmallChangeHandsTheBackEndOnlyWhatCanTouchItsRectangle)
{
    RowScene scene;
    ASSERT_EQ(scene.backend->lists.size(), 1u);
    const std::size_t allVertices = scene.backend->lists.front().vertices.size();
    ASSERT_EQ(allVertices, 4u + 10u * 4u);

    scene.sprites[3]->color = {1, 0, 0, 1};
    scene.driver.Step();
    ASSERT_EQ(scene.backend->lists.size(), 1u);
    const engine::DrawList& list = scene.backend->lists.front();
    EXPECT_LT(scene.backend->rect.width, 320);
    EXPECT_EQ(list.maskCommands.size(), 1u) << "the masks stay, with their vertices";
    ASSERT_EQ(list.vertices.size(), 4u + 4u) << "the mask's and the changed sprite's";
    EXPECT_EQ(list.vertices[4].color, (engine::Color32{255, 0, 0, 255}));
    std::uint32_t drawn = 0;
    for (const engine::DrawCommand& c : list.commands)
        drawn += c.indexCount;
    EXPECT_EQ(drawn, 6u);
    for (std::uint32_t i : list.indices)
        EXPECT_LT(i, list.vertices.size());

    // The whole screen, and with it the whole list, when the region is not used.
    scene.renderer->SetRedrawChangedRegion(false);
    scene.sprites[3]->color = {0, 1, 0, 1};
    scene.driver.Step();
    EXPECT_EQ(scene.backend->lists.front().vertices.size(), allVertices);
}

TEST(RendererRedrawListTest, PixelsWaitingForAnItemLeftOutStillReachTheDevice)
{
    RowScene scene;
    // The last sprite shows a corner of a larger texture, which gets new pixels where it does not
    // show them: it changes no pixel on the screen, yet the texture must reach the device.
    auto atlas = std::make_shared<engine::Texture>(16, 16);
    atlas->Fill({1, 1, 1, 1});
    atlas->Apply();
    scene.sprites[9]->SetSprite(
        std::make_shared<engine::Sprite>(atlas, engine::Rect{0, 0, 4, 4}, engine::Vec2(0.5f, 0.5f), 0.2f));
    scene.driver.Steps(2);
    atlas->SetPixel32(12, 12, {0, 0, 255, 255});
    atlas->Apply();
    scene.sprites[0]->color = {1, 0, 0, 1}; // a change far from it in the same frame
    scene.driver.Step();
    ASSERT_LT(scene.backend->rect.width, 160) << "only the first sprite's place is redrawn";
    EXPECT_FALSE(atlas->HasPendingUpload());
    scene.driver.Step();
    EXPECT_TRUE(scene.renderer->Stats().skipped) << "the frame is settled";
}

// A small sprite pulsing in the middle of the screen (20 x 20 units, one unit per pixel) and a
// plate drawn after it that may hide it.
struct Plate
{
    engine::Vec2 at{0.0f};
    engine::Vec2 size{100.0f, 60.0f};
    float z = -1.0f; // in front of the sprite at 0
    engine::Color color{1, 1, 1, 1};
    // A see-through texel of its 16 x 16 texture, at its middle or in a corner; none if negative.
    int clearTexel = -1;
    // Sliced with a border of 4 texels, 16 units wide, and see-through corner texels.
    bool sliced = false;
    // A mask in front of the plate over the sprite's right half, with the sprite before it and
    // the plate drawn last by its canvas.
    bool maskOverSprite = false;
    // The origin's z of a mask drawn in scene order over the sprite's right half, its surface 5
    // units nearer; none at 0.
    float sceneMaskZ = 0.0f;
};

struct PlateScene
{
    explicit PlateScene(const Plate& p)
    {
        auto keeping = std::make_unique<KeepingBackend>();
        backend = keeping.get();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(keeping));
        test::AddScreenCamera(driver.world);
        engine::Object& s = driver.world.CreateObject("pulse");
        s.SetLocalPosition({0, 0, p.maskOverSprite ? -20.0f : 0.0f});
        sprite = &s.AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(
            engine::Sprite::Create(engine::Texture::Solid(2, 2, {1, 0, 0, 1}), {0.5f, 0.5f}, 0.1f));
        auto texture = engine::Texture::Solid(16, 16, {1, 1, 1, 1});
        if (p.clearTexel >= 0) texture->SetPixel(p.clearTexel, p.clearTexel, {1, 1, 1, 0});
        if (p.sliced)
            for (const int corner : {0, 15})
            {
                texture->SetPixel(corner, 0, {1, 1, 1, 0});
                texture->SetPixel(corner, 15, {1, 1, 1, 0});
            }
        texture->Apply();
        plate = &driver.world.CreateObject("plate");
        plate->SetLocalPosition({p.at.x, p.at.y, p.z});
        auto& drawn = plate->AddComponent<engine::SpriteRenderer>();
        drawn.SetSprite(p.sliced ? std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 16, 16},
                                                                    engine::Vec2{0.5f, 0.5f}, 0.25f,
                                                                    engine::Vec4{4, 4, 4, 4})
                                 : engine::Sprite::Create(texture, {0.5f, 0.5f}, 1.0f));
        drawn.drawMode = engine::SpriteDrawMode::Sliced;
        drawn.size = p.size;
        drawn.color = p.color;
        if (p.maskOverSprite)
        {
            auto& canvas = plate->AddComponent<engine::Canvas>();
            canvas.overrideSorting = true;
            canvas.sortingOrder = 1;
            engine::Object& m = driver.world.CreateObject("mask");
            m.SetLocalPosition({15, 0, -10});
            m.AddComponent<engine::DepthMask>().size = {30, 60};
        }
        if (p.sceneMaskZ != 0.0f)
        {
            engine::Object& m = driver.world.CreateObject("scene mask");
            m.SetLocalPosition({15, 0, p.sceneMaskZ});
            auto& mask = m.AddComponent<engine::DepthMask>();
            mask.size = {30, 60};
            mask.depth = 5;
            mask.inSceneOrder = true;
        }
        driver.Steps(3);
    }

    test::FrameDriver driver;
    KeepingBackend* backend = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::SpriteRenderer* sprite = nullptr;
    engine::Object* plate = nullptr;
};

TEST(RendererRedrawListTest, AChangeWhollyUnderAnOpaquePlateThatStandsIsNotDrawnAndShowsOnceItGoes)
{
    struct Case
    {
        const char* what;
        Plate plate;
        bool hidden;
    };
    const Case cases[] = {
        {"wholly under an opaque plate", {}, true},
        {"under a plate whose see-through texel lies elsewhere", {.clearTexel = 0}, true},
        {"across the slices of a sliced plate", {.at = {0, 14}, .sliced = true}, true},
        {"under a plate drawn before a mask in scene order", {.sceneMaskZ = -2}, true},
        {"partly out of the plate", {.at = {40, 0}}, false},
        {"under a plate that is not quite opaque", {.color = {1, 1, 1, 0.95f}}, false},
        {"under a see-through texel of the plate", {.clearTexel = 8}, false},
        {"in front of the plate", {.z = 1}, false},
        {"where a mask hides the plate in front of it", {.maskOverSprite = true}, false},
        {"where a mask in scene order drawn before the plate hides it", {.sceneMaskZ = -0.5f}, false},
    };
    // The sprite's pixels at its largest, with the two pixels of rounding on each side.
    const engine::RectInt pulse{160 - 14, 120 - 14, 28, 28};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PlateScene scene(c.plate);
        const int drawn = scene.backend->frames;
        for (const float scale : {1.2f, 0.9f, 1.1f})
        {
            scene.sprite->GetObject().SetLocalScale({scale, scale, 1});
            scene.sprite->color = {scale - 0.5f, 0, 0, 1};
            scene.driver.Step();
            if (c.hidden)
            {
                EXPECT_TRUE(scene.renderer->Stats().skipped);
                EXPECT_EQ(scene.renderer->Stats().redrawnPixels, 0);
            }
            else
            {
                EXPECT_GT(scene.renderer->Stats().redrawnPixels, 0);
                EXPECT_LT(scene.renderer->Stats().redrawnPixels, 320 * 240 / 4);
            }
        }
        EXPECT_EQ(scene.backend->frames - drawn, c.hidden ? 0 : 3);
        if (!c.hidden) continue;
        // The plate goes: the sprite's place shows it as it is now.
        scene.plate->SetActive(false);
        scene.driver.Step();
        EXPECT_EQ(scene.backend->frames - drawn, 1);
        EXPECT_EQ(scene.backend->rect.Intersect(pulse), pulse);
        ASSERT_EQ(scene.backend->lists.size(), 1u);
        const std::vector<engine::DrawVertex>& vertices = scene.backend->lists.front().vertices;
        EXPECT_TRUE(std::any_of(vertices.begin(), vertices.end(),
                                [](const engine::DrawVertex& v)
                                { return v.color.r == 153 && v.position.x > 10.5f; }))
            << "the sprite at its last scale and colour";
    }
}

} // namespace
