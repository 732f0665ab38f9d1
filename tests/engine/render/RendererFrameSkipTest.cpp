#include "CountingBackend.h"

#include "engine/core/Camera.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/ScreenCamera.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace
{

// A sprite, a mask and a text under one camera, drawn by a counting back end.
struct StillScene
{
    StillScene()
    {
        auto counting = std::make_unique<test::CountingBackend>();
        backend = counting.get();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(counting));
        camera = &test::AddScreenCamera(driver.world);

        texture = std::make_shared<engine::Texture>(2, 2);
        texture->Fill({1, 1, 1, 1});
        texture->Apply();
        engine::Object& s = driver.world.CreateObject("sprite");
        sprite = &s.AddComponent<engine::SpriteRenderer>();
        sprite->SetSprite(engine::Sprite::Create(texture, {0.5f, 0.5f}, 0.1f));

        engine::Object& m = driver.world.CreateObject("mask");
        m.SetLocalPosition({0, 100, -10});
        mask = &m.AddComponent<engine::DepthMask>();
        mask->size = {320, 40};

        engine::Object& t = driver.world.CreateObject("text");
        text = &t.AddComponent<engine::Text>();
        text->SetText("Still");
        text->settings.width = 200;
        text->settings.height = 40;
        text->settings.fontSize = 20;
    }

    // Frames until one is skipped; false when none is within a few.
    bool Settle()
    {
        for (int i = 0; i < 5; ++i)
        {
            driver.Step();
            if (renderer->Stats().skipped) return true;
        }
        return false;
    }

    test::FrameDriver driver;
    test::CountingBackend* backend = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
    std::shared_ptr<engine::Texture> texture;
    engine::SpriteRenderer* sprite = nullptr;
    engine::DepthMask* mask = nullptr;
    engine::Text* text = nullptr;
};

// Each change in the table must make the next frame reach the back end, and the scene must
// settle again after it.
class RendererFrameSkipTest : public ::testing::Test
{
protected:
    StillScene scene;
    test::FrameDriver& driver = scene.driver;
    test::CountingBackend*& backend = scene.backend;
    engine::Renderer*& renderer = scene.renderer;
    bool Settle() { return scene.Settle(); }
};

TEST_F(RendererFrameSkipTest, AStillSceneIsDrawnOnceThenSkippedWhileTheFrameGoesOn)
{
    driver.Step();
    EXPECT_FALSE(renderer->Stats().skipped) << "the first frame is always drawn";
    ASSERT_TRUE(Settle());
    const int shown = backend->shown;
    const int passes = backend->passes;
    driver.Steps(30);
    EXPECT_EQ(backend->shown, shown);
    EXPECT_EQ(backend->passes, passes);
    EXPECT_TRUE(renderer->Stats().skipped);
    EXPECT_EQ(renderer->Stats().drawn, 3) << "the skipped frame is still built and described";
    EXPECT_EQ(renderer->DrawOrder().size(), 3u);
}

TEST_F(RendererFrameSkipTest, EveryChangeOfWhatIsDrawnIsShownInTheNextFrame)
{
    struct Change
    {
        const char* what;
        std::function<void(StillScene&)> apply;
    };
    const Change changes[] = {
        {"object moved",
         [](StillScene& t) {
             t.sprite->GetObject().SetLocalPosition({1, 0, 0});
         }},
        {"object turned",
         [](StillScene& t) {
             t.sprite->GetObject().SetLocalEulerAngles({0, 0, 10});
         }},
        {"object scaled",
         [](StillScene& t) {
             t.sprite->GetObject().SetLocalScale({2, 2, 1});
         }},
        {"parent moved",
         [](StillScene& t)
         {
             engine::Object& parent = t.driver.world.CreateObject("parent");
             t.driver.Step();
             t.text->GetObject().SetParent(&parent);
             t.driver.Step();
             EXPECT_TRUE(t.Settle());
             parent.SetLocalPosition({0, 5, 0});
         }},
        {"sprite colour",
         [](StillScene& t) {
             t.sprite->color = {1, 0, 0, 1};
         }},
        {"sprite flipped", [](StillScene& t) { t.sprite->flipX = true; }},
        {"sprite resized",
         [](StillScene& t)
         {
             t.sprite->drawMode = engine::SpriteDrawMode::Sliced;
             t.sprite->size = {50, 50};
         }},
        {"text string", [](StillScene& t) { t.text->SetText("Moved"); }},
        {"text colour",
         [](StillScene& t) {
             t.text->SetColor({0, 0, 1, 1});
         }},
        {"text size", [](StillScene& t) { t.text->settings.fontSize = 24; }},
        {"mask moved",
         [](StillScene& t) {
             t.mask->GetObject().SetLocalPosition({0, 90, -10});
         }},
        {"mask resized",
         [](StillScene& t) {
             t.mask->size = {320, 60};
         }},
        {"camera moved",
         [](StillScene& t) {
             t.camera->GetObject().SetLocalPosition({3, 0, -100});
         }},
        {"camera zoomed", [](StillScene& t) { t.camera->orthographicSize = 100; }},
        {"camera background",
         [](StillScene& t) {
             t.camera->backgroundColor = {0, 1, 0, 1};
         }},
        {"camera viewport",
         [](StillScene& t) {
             t.camera->viewport = {0, 0, 0.5f, 1};
         }},
        {"texture pixels applied",
         [](StillScene& t)
         {
             t.texture->SetPixel(0, 0, {0, 0, 0, 1});
             t.texture->Apply();
         }},
        {"texture sampling", [](StillScene& t) { t.texture->filterMode = engine::FilterMode::Point; }},
        {"texture replaced",
         [](StillScene& t)
         {
             t.sprite->SetSprite(
                 engine::Sprite::Create(engine::Texture::Solid(2, 2, {1, 1, 1, 1}), {0.5f, 0.5f}, 0.1f));
         }},
        {"material property",
         [](StillScene& t)
         {
             t.sprite->material = engine::Material::Create("RadialFill");
             t.driver.Step();
             EXPECT_TRUE(t.Settle());
             t.sprite->material->SetFloat("_FillAmount", 0.5f);
         }},
        {"object hidden", [](StillScene& t) { t.sprite->GetObject().SetActive(false); }},
        {"drawable disabled", [](StillScene& t) { t.text->SetEnabled(false); }},
        {"object added",
         [](StillScene& t) { t.driver.world.CreateObject("more").AddComponent<engine::DepthMask>(); }},
        {"object destroyed",
         [](StillScene& t)
         {
             t.driver.world.Destroy(t.sprite->GetObject());
             t.driver.Step(); // destroys happen at the end of the frame
         }},
        {"sibling order", [](StillScene& t) { t.sprite->GetObject().SetAsLastSibling(); }},
        {"screen resized", [](StillScene& t) { t.driver.world.GetScreen().width = 400; }},
        {"window exposed", [](StillScene& t) { t.backend->redrawRequested = true; }},
        {"render texture drawn by hand",
         [](StillScene& t)
         {
             engine::RenderTexture target(4, 4);
             t.renderer->RenderCamera(*t.camera, target);
         }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        StillScene still;
        ASSERT_TRUE(still.Settle());
        change.apply(still);
        const int shown = still.backend->shown;
        still.driver.Step();
        EXPECT_FALSE(still.renderer->Stats().skipped);
        EXPECT_EQ(still.backend->shown, shown + 1);
        EXPECT_TRUE(still.Settle()) << "the changed scene settles again";
    }
}

TEST_F(RendererFrameSkipTest, RunningParticlesAndTargetCamerasKeepDrawing)
{
    engine::Object& o = driver.world.CreateObject("sparks");
    auto& sparks = o.AddComponent<engine::ParticleEmitter>();
    sparks.rateOverTime = 30;
    driver.Steps(10);
    const int shown = backend->shown;
    driver.Steps(10);
    EXPECT_EQ(backend->shown, shown + 10) << "moving particles change every frame";

    o.SetActive(false);
    ASSERT_TRUE(Settle());
    engine::Object& t = driver.world.CreateObject("toTexture");
    t.AddComponent<engine::Camera>().orthographicSize = 120;
    t.AddComponent<engine::CameraTarget>().target = std::make_shared<engine::RenderTexture>(8, 8);
    driver.Step();
    EXPECT_FALSE(renderer->Stats().skipped) << "a new camera";
    ASSERT_TRUE(Settle()) << "a still target camera settles too";
}

TEST_F(RendererFrameSkipTest, TheOldWayDrawsEveryFrame)
{
    renderer->SetSkipUnchangedFrames(false);
    driver.Steps(3);
    const int shown = backend->shown;
    driver.Steps(5);
    EXPECT_EQ(backend->shown, shown + 5);
    EXPECT_FALSE(renderer->Stats().skipped);
}

TEST_F(RendererFrameSkipTest, AScreenDrawIntervalThinsChangedFramesButShowsTheLastOneAndWhatIsRead)
{
    renderer->SetScreenDrawInterval(4);
    ASSERT_TRUE(Settle());
    int shown = backend->shown;
    // A sprite moving every frame: one frame in four reaches the back end.
    for (int i = 1; i <= 10; ++i)
    {
        scene.sprite->GetObject().SetLocalPosition({static_cast<float>(i), 0, 0});
        driver.Step();
    }
    EXPECT_EQ(backend->shown, shown + 2);
    EXPECT_TRUE(renderer->Stats().thinned);

    // Once it stops, its last place is drawn within the interval and then the scene settles.
    shown = backend->shown;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(backend->shown, shown + 1) << "the frame left undrawn is shown once";

    // Reading the screen after a thinned frame draws that frame first.
    scene.sprite->GetObject().SetLocalPosition({40, 0, 0});
    driver.Step();
    ASSERT_TRUE(renderer->Stats().thinned);
    shown = backend->shown;
    engine::Texture into(4, 4);
    EXPECT_TRUE(renderer->ReadScreenPixels(into, {0, 0, 4, 4}));
    EXPECT_EQ(backend->shown, shown + 1);
    EXPECT_TRUE(renderer->ReadScreenPixels(into, {0, 0, 4, 4}));
    EXPECT_EQ(backend->shown, shown + 1) << "a frame already shown is not drawn again";

    // A texture given new pixels every frame is thinned too, and its last pixels are shown.
    ASSERT_TRUE(Settle());
    shown = backend->shown;
    for (int i = 1; i <= 7; ++i)
    {
        scene.texture->Fill({1, 1, 1.0f / static_cast<float>(i), 1});
        scene.texture->Apply();
        driver.Step();
    }
    EXPECT_LE(backend->shown, shown + 2) << "one frame in four at most";
    shown = backend->shown;
    ASSERT_TRUE(Settle());
    EXPECT_EQ(backend->shown, shown + 1) << "the last pixels are drawn once";
    EXPECT_FALSE(scene.texture->HasPendingUpload());

    // A camera drawing into a texture keeps every frame drawn.
    engine::Object& t = driver.world.CreateObject("toTexture");
    t.AddComponent<engine::Camera>().orthographicSize = 120;
    t.AddComponent<engine::CameraTarget>().target = std::make_shared<engine::RenderTexture>(8, 8);
    driver.Step();
    shown = backend->shown;
    for (int i = 1; i <= 4; ++i)
    {
        scene.sprite->GetObject().SetLocalPosition({static_cast<float>(i), 10, 0});
        driver.Step();
    }
    EXPECT_EQ(backend->shown, shown + 4);
}

} // namespace
