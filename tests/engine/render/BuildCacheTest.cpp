/*
 * Tests that the renderer can reuse a drawable's earlier triangles without changing the picture. A
 * CacheScene wires a Renderer to a RecordingBackend that keeps the lists it is given, so tests can
 * inspect a frame's vertices, commands and statistics. CountingQuad shows when a build really ran;
 * line and sprite renderers are instead changed one input at a time, and the next frame is
 * compared with a build made from nothing. Scenes are stepped before a change, since a build has
 * to be kept before its reuse can be tested. The last test covers the key comparison on its own.
 */
#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/render/ClippedSprite.h"
#include "engine/render/DepthMask.h"
#include "engine/render/DrawBuilder.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/RenderBackend.h"
#include "engine/render/Renderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TiledSprite.h"
#include "tests/engine/render/ScreenCamera.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace
{

using engine::Vec2;
using engine::Vec3;

// Keeps the last list each frame draws, as a device would take it.
class RecordingBackend final : public engine::RenderBackend
{
public:
    std::string_view Name() const override { return "recording"; }
    bool DrawsPixels() const override { return true; }
    // Clearing happens only here, so a frame that never begins leaves the last drawn lists in
    // place for the tests to read.
    void BeginFrame(int, int, const engine::RectInt&) override { lists.clear(); }
    void DrawCamera(const engine::CameraPass&, const engine::DrawList& list) override
    {
        // Stores a copy, so the record does not depend on what the renderer does with its list
        // afterwards.
        lists.push_back(list);
        for (const engine::DrawCommand& c : list.commands)
            if (c.state.texture) c.state.texture->TakePendingUpload();
    }
    void EndFrame() override { ++shown; }
    bool ReadPixels(const engine::RenderTexture*, const engine::RectInt&, engine::Texture&, int, int) override
    {
        return true;
    }

    std::vector<engine::DrawList> lists;
    // Counts finished frames; a skipped frame must not raise it.
    int shown = 0;
};

// Counts its builds; draws one quad whose width is its key.
class CountingQuad final : public engine::Cloneable<CountingQuad, engine::Drawable>
{
public:
    float width = 10.0f;
    // Raised inside Build, which is const. FreshBuild would raise it too, so the counting tests do
    // not call that.
    mutable int builds = 0;

    void Build(engine::DrawBuilder& out) const override
    {
        ++builds;
        // Some tests set no material, so the pointer passed here may be null.
        out.SetState(engine::DrawState::FromMaterial(material.get()));
        out.Rectangle({0, 0}, {width, 10}, {0, 0}, {1, 1}, {255, 255, 255, 255});
    }
    // If width were left out, changing it from 10 to 12 would go on showing the old quad. The type
    // goes in as well, to keep apart two types that happen to write the same values.
    bool WriteBuildKey(engine::BuildKey& key) const override
    {
        key.AddType(typeid(*this));
        key.Add(width);
        return true;
    }
};

// One camera over a 320 x 240 screen; drawables added on their own objects.
struct CacheScene
{
    CacheScene()
    {
        engine::Log::SetEchoToStderr(false);
        auto recording = std::make_unique<RecordingBackend>();
        // Taken before the move: the renderer owns the backend from the next line on, and this
        // pointer is good for as long as the renderer keeps it.
        backend = recording.get();
        renderer = &driver.world.AddSystem<engine::Renderer>(driver.world, std::move(recording));
        camera = &test::AddScreenCamera(driver.world);
    }
    ~CacheScene() { engine::Log::SetEchoToStderr(true); }

    template <class T>
    T& Add(const std::string& name = "drawable")
    {
        return driver.world.CreateObject(name).AddComponent<T>();
    }
    // The frame's list as last drawn (one camera).
    const engine::DrawList& Drawn() const { return backend->lists.front(); }

    test::FrameDriver driver;
    RecordingBackend* backend = nullptr;
    engine::Renderer* renderer = nullptr;
    engine::Camera* camera = nullptr;
};

// What `drawable` builds now, from nothing, as the renderer's list holds it when it is drawn
// alone.
engine::DrawList FreshBuild(const engine::Drawable& drawable)
{
    engine::DrawList list;
    engine::DrawBuilder builder(list);
    // Set before Build, since drawables such as CountingQuad write their corners in local space.
    builder.SetLocalToWorld(drawable.GetObject().LocalToWorldMatrix());
    drawable.Build(builder);
    return list;
}

// Compares exactly, with no tolerance of its own: kept triangles must equal the built ones, not
// just come close.
void ExpectSameDrawing(const engine::DrawList& drawn, const engine::DrawList& fresh, const std::string& what)
{
    EXPECT_EQ(drawn.vertices, fresh.vertices) << what;
    EXPECT_EQ(drawn.indices, fresh.indices) << what;
    EXPECT_EQ(drawn.commands, fresh.commands) << what;
}

TEST(BuildCacheTest, AStandingKeyIsNotBuiltAgainAndWritesTheSameTriangles)
{
    CacheScene scene;
    auto texture = engine::Texture::Solid(2, 2, {1, 1, 1, 1});
    auto material = std::make_shared<engine::Material>();
    material->mainTexture = texture;
    // Two quads of one state: their triangles join one command, kept or built.
    auto& a = scene.Add<CountingQuad>("a");
    auto& b = scene.Add<CountingQuad>("b");
    a.material = b.material = material;
    // Moved clear of a, which covers x 0..10. Each quad writes four vertices, so a's are 0 to 3
    // and b's start at 4.
    b.GetObject().SetLocalPosition({20, 0, 0});
    scene.driver.Step();
    const engine::DrawList first = scene.Drawn();
    ASSERT_EQ(first.commands.size(), 1u);
    scene.driver.Steps(3);
    // Still the one build of the first frame, after four frames in all.
    EXPECT_EQ(a.builds, 1);
    EXPECT_EQ(b.builds, 1);
    EXPECT_TRUE(scene.renderer->Stats().skipped);

    // A moved neighbour is built again; the other is written from its last build.
    b.GetObject().SetLocalPosition({30, 0, 0});
    scene.driver.Step();
    EXPECT_EQ(a.builds, 1);
    EXPECT_EQ(b.builds, 2);
    ASSERT_EQ(scene.Drawn().commands.size(), 1u) << "kept triangles join the command as built ones do";
    // The quad's first corner is at local x 0, moved by 30.
    EXPECT_EQ(scene.Drawn().vertices[4].position.x, 30.0f);

    // A changed key builds again, and the old way builds every frame.
    a.width = 12.0f;
    scene.driver.Step();
    EXPECT_EQ(a.builds, 2);
    // Vertex 2 is a corner at full width, so it carries the new 12.
    EXPECT_EQ(scene.Drawn().vertices[2].position.x, 12.0f);
    scene.renderer->SetBuildCache(false);
    scene.driver.Steps(2);
    // Two builds so far, plus one for each of the two frames with the cache off.
    EXPECT_EQ(a.builds, 4);
}

TEST(BuildCacheTest, TheCameraAndAHiddenDrawableBuildAgain)
{
    CacheScene scene;
    auto& a = scene.Add<CountingQuad>();
    scene.driver.Steps(2);
    ASSERT_EQ(a.builds, 1);
    scene.camera->orthographicSize = 60; // other units per pixel and view box
    scene.driver.Step();
    EXPECT_EQ(a.builds, 2);
    // A drawable left out of a frame loses its kept build.
    a.SetEnabled(false);
    scene.driver.Step();
    a.SetEnabled(true);
    scene.driver.Step();
    // The disabled frame builds nothing; the frame after it has no kept build to use and makes the
    // third.
    EXPECT_EQ(a.builds, 3);
}

// Draws one quad in whatever state the drawable before it left set; writes no key.
class InheritingQuad final : public engine::Cloneable<InheritingQuad, engine::Drawable>
{
public:
    // Calls no SetState, so the quad takes its texture from whatever came before. That makes a
    // lost state change visible in its command.
    void Build(engine::DrawBuilder& out) const override
    {
        out.Rectangle({0, 0}, {10, 10}, {0, 0}, {1, 1}, {255, 255, 255, 255});
    }
};

// A kept build out of view is left out without its triangles, yet the frame is the one a build
// would make: the quad after it still draws in the state the kept build leaves set, and the
// frame is skipped as unchanged.
TEST(BuildCacheTest, AKeptBuildOutOfViewIsLeftOutAsABuildWouldBe)
{
    CacheScene scene;
    auto material = std::make_shared<engine::Material>();
    material->mainTexture = engine::Texture::Solid(2, 2, {1, 0, 0, 1});
    auto& away = scene.Add<CountingQuad>("away");
    away.material = material;
    away.GetObject().SetLocalPosition({1000, 0, 0});
    scene.Add<InheritingQuad>("after");
    scene.driver.Step();
    const engine::DrawList built = scene.Drawn();
    // The single command belongs to the second quad; the first was dropped as out of view, but its
    // texture is still the state in force.
    ASSERT_EQ(built.commands.size(), 1u);
    EXPECT_EQ(built.commands[0].state.texture, material->mainTexture.get());
    EXPECT_EQ(scene.renderer->Stats().culled, 1);

    // The first frame written from the kept build.
    scene.driver.Step();
    EXPECT_EQ(away.builds, 1);
    EXPECT_TRUE(scene.renderer->Stats().skipped) << "the kept path made another list";
    // The second frame never reached the backend's EndFrame.
    EXPECT_EQ(scene.backend->shown, 1);
    EXPECT_EQ(scene.renderer->Stats().culled, 1);
    EXPECT_EQ(scene.renderer->Stats().vertices, 4);

    // Back in view, it is written from its kept build.
    away.GetObject().SetLocalPosition({-20, 0, 0});
    scene.driver.Step();
    // The move itself costs one build; the frame after it reuses that one, so the count stays at 2
    // while the statistics cover both quads, 4 + 4 vertices.
    EXPECT_EQ(away.builds, 2);
    scene.driver.Step();
    EXPECT_EQ(away.builds, 2);
    EXPECT_EQ(scene.renderer->Stats().culled, 0);
    EXPECT_EQ(scene.renderer->Stats().vertices, 8);
}

// A camera turned half round its axis keeps its units per pixel and its view's box, so a kept
// build still stands; its box in view space is taken under the new view all the same. Behind a
// mask that turns with the camera, the quad that was clear of it is left out.
TEST(BuildCacheTest, AKeptBuildIsCulledUnderTheViewItIsDrawnIn)
{
    CacheScene scene;
    // A child of the camera, so it keeps its place in the view when the camera turns.
    engine::Object& maskObject = scene.driver.world.CreateObject("mask", &scene.camera->GetObject());
    maskObject.SetLocalPosition({-80, 0, 100});
    maskObject.AddComponent<engine::DepthMask>().size = {100, 100};
    auto& quad = scene.Add<CountingQuad>("quad");
    quad.GetObject().SetLocalPosition({70, 0, 1});
    scene.driver.Steps(3);
    ASSERT_EQ(scene.renderer->Stats().culled, 0);

    // Half a turn about z, the scalar coming first, as the identity (1, 0, 0, 0) below shows. In
    // view space the mask stays centred on x -80. For a camera at the origin, the quad goes from x
    // 70..80 to -80..-70, and so ends up behind the mask.
    scene.camera->GetObject().SetLocalRotation(engine::Quat(0.0f, 0.0f, 0.0f, 1.0f));
    scene.driver.Step();
    // If the turn caused a new build, the culling below would use fresh bounds and prove nothing
    // about the kept ones.
    ASSERT_EQ(quad.builds, 1) << "the kept build no longer stands: the case tests nothing";
    EXPECT_EQ(scene.renderer->Stats().culled, 1);
    for (const auto& record : scene.renderer->DrawOrder())
        EXPECT_NE(record.drawable.Get(), &quad);

    // Turning back must show the quad again from the same build: being culled does not lose it,
    // while being disabled does.
    scene.camera->GetObject().SetLocalRotation(engine::Quat(1.0f, 0.0f, 0.0f, 0.0f));
    scene.driver.Step();
    EXPECT_EQ(quad.builds, 1);
    EXPECT_EQ(scene.renderer->Stats().culled, 0);
}

TEST(BuildCacheTest, DrawablesThatChangePlacesInTheOrderKeepTheirOwnBuilds)
{
    CacheScene scene;
    auto& a = scene.Add<CountingQuad>("a");
    auto& b = scene.Add<CountingQuad>("b");
    b.width = 30.0f;
    scene.driver.Steps(2);
    // b comes first now: same transforms' x and y, so only the order differs.
    a.GetObject().SetLocalPosition({0, 0, -1});
    // Lowering a's z puts b first. A cache that went by place in the order would give b the build
    // made for a; the widths 10 and 30 tell them apart.
    scene.driver.Step();
    EXPECT_EQ(a.builds, 2) << "a moved";
    EXPECT_EQ(b.builds, 1);
    // Refers into the backend's own list, so it must not be read after the next Step.
    const engine::DrawList& drawn = scene.Drawn();
    ASSERT_EQ(drawn.vertices.size(), 8u);
    EXPECT_EQ(drawn.vertices[2].position.x, 30.0f) << "b's own quad, first";
    EXPECT_EQ(drawn.vertices[6].position.x, 10.0f) << "then a's";
    scene.driver.Step();
    EXPECT_EQ(a.builds, 2);
    EXPECT_EQ(b.builds, 1);
}

// One input of a drawable changed between frames.
template <class T>
struct Change
{
    std::string name;
    // Has to alter what is drawn: ExpectEveryChangeShows fails a change that leaves the fresh
    // build the same.
    std::function<void(T&)> apply;
};

// Draws `drawable` until its build is kept, changes one input, and checks that the next frame
// draws what a fresh build draws, which differs from before.
template <class T>
void ExpectEveryChangeShows(const std::function<T&(CacheScene&)>& make, const std::vector<Change<T>>& changes)
{
    // Each change gets its own scene, so none builds on another and a failure names a single
    // input.
    for (const Change<T>& change : changes)
    {
        CacheScene scene;
        T& drawable = make(scene);
        scene.driver.Steps(3);
        // Built outside the renderer, so the list that the renderer keeps is not involved.
        const engine::DrawList before = FreshBuild(drawable);
        change.apply(drawable);
        scene.driver.Step();
        const engine::DrawList after = FreshBuild(drawable);
        // Guards the test itself: if the change made no difference to a fresh build, a stale kept
        // build would pass unnoticed. ASSERT returns from this helper, so the remaining changes
        // are then not tried.
        ASSERT_FALSE(before.vertices == after.vertices && before.commands == after.commands &&
                     before.indices == after.indices)
            << change.name << " changes nothing drawn: the case tests nothing";
        ASSERT_FALSE(scene.backend->lists.empty()) << change.name << ": the frame was skipped";
        ExpectSameDrawing(scene.Drawn(), after, change.name);
        scene.driver.Steps(2); // kept again, and still right
        ExpectSameDrawing(scene.Drawn(), after, change.name + ", kept");
    }
}

// New on each call, so a change to one scene's material cannot reach another.
std::shared_ptr<engine::Material> TexturedMaterial()
{
    auto material = std::make_shared<engine::Material>();
    material->mainTexture = engine::Texture::Solid(2, 2, {1, 1, 1, 1});
    return material;
}

TEST(BuildCacheTest, EveryInputOfALineShowsInTheNextFrame)
{
    const auto make = [](CacheScene& scene) -> engine::LineRenderer&
    {
        auto& line = scene.Add<engine::LineRenderer>();
        line.points = {{-50, 0, 0}, {0, 30, 0}, {50, 0, 0}};
        line.startWidth = line.endWidth = 6.0f;
        line.capVertices = 3;
        line.cornerVertices = 2;
        line.startColor = line.endColor = line.color = {1, 1, 1, 1};
        line.material = TexturedMaterial();
        // Starts away from Default, so that the later switch to Default is a change.
        line.material->shader = engine::ShaderKind::Greyscale;
        // Keeps the object off the origin: at (0, 0) the points would be the same in local and
        // world space, and the "world space" case would change nothing.
        line.GetObject().SetLocalPosition({5, 5, 0});
        return line;
    };
    using L = engine::LineRenderer;
    // The type is spelled out because it cannot be deduced: a lambda is not yet a std::function,
    // and a braced list has no type.
    ExpectEveryChangeShows<L>(
        make,
        {
            {"a point", [](L& l) { l.points[1].y = 40; }},
            {"one point more",
             [](L& l) {
                 l.points.push_back({60, -20, 0});
             }},
            {"world space", [](L& l) { l.useWorldSpace = true; }},
            {"loop", [](L& l) { l.loop = true; }},
            {"start width", [](L& l) { l.startWidth = 9; }},
            {"end width", [](L& l) { l.endWidth = 2; }},
            {"start colour",
             [](L& l) {
                 l.startColor = {1, 0, 0, 1};
             }},
            {"end colour",
             [](L& l) {
                 l.endColor = {0, 0, 1, 1};
             }},
            {"gradient",
             [](L& l) {
                 l.colorGradient = engine::Gradient::Between({1, 0, 0, 1}, {0, 1, 0, 1});
             }},
            {"tint",
             [](L& l) {
                 l.color = {0.5f, 0.5f, 0.5f, 1};
             }},
            {"cap steps", [](L& l) { l.capVertices = 6; }},
            {"corner steps", [](L& l) { l.cornerVertices = 0; }},
            {"material colour",
             [](L& l) {
                 l.material->color = {0, 1, 0, 1};
             }},
            {"material shader", [](L& l) { l.material->shader = engine::ShaderKind::Default; }},
            {"material property", [](L& l) { l.material->SetFloat("_EffectAmount", 0.5f); }},
            {"material texture",
             [](L& l) {
                 l.material->mainTexture = engine::Texture::Solid(2, 2, {1, 0, 0, 1});
             }},
            {"another material", [](L& l) { l.material = nullptr; }},
            {"moved",
             [](L& l) {
                 l.GetObject().SetLocalPosition({7, 5, 0});
             }},
            {"turned",
             [](L& l) {
                 l.GetObject().SetLocalEulerAngles({0, 0, 30});
             }},
        });
}

// A 40 x 40 pixel sprite whose middle is clear (a frame of 8 pixel borders, their inner two
// pixels clear too, which filtering reaches), at 1 pixel per unit.
std::shared_ptr<engine::Texture> FrameTexture()
{
    auto texture = std::make_shared<engine::Texture>(40, 40);
    // Fills a ring 6 pixels wide, rows and columns 0 to 5 and 34 to 39, and leaves 6 to 33
    // untouched. With borders of 8 the middle slice is 8 to 31, with two clear pixels between it
    // and the ring.
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (x < 6 || x >= 34 || y < 6 || y >= 34) texture->SetPixel32(x, y, {255, 255, 255, 255});
    texture->Apply();
    return texture;
}

std::shared_ptr<engine::Sprite> FrameSprite(const std::shared_ptr<engine::Texture>& texture)
{
    return std::make_shared<engine::Sprite>(texture, engine::Rect{0, 0, 40, 40}, Vec2(0.5f, 0.5f), 1.0f,
                                            engine::Vec4(8, 8, 8, 8));
}

// What every sprite renderer reads.
template <class T>
std::vector<Change<T>> SpriteChanges()
{
    return {
        {"another sprite",
         [](T& s)
         {
             // The same texture under a new sprite half as wide, so the texture alone cannot tell
             // the two apart.
             s.SetSprite(std::make_shared<engine::Sprite>(s.GetSprite()->GetTexture(),
                                                          engine::Rect{0, 0, 20, 40}, Vec2(0.5f, 0.5f), 1.0f,
                                                          engine::Vec4(8, 8, 8, 8)));
         }},
        {"no sprite", [](T& s) { s.SetSprite(std::shared_ptr<engine::Sprite>()); }},
        {"pixels in the clear middle",
         [](T& s)
         {
             // Lies in the middle slice, 8 to 31, which was clear until now. The sprite and
             // texture stay the same objects and just the pixels differ, so a key made of pointers
             // and sizes would miss it.
             s.GetSprite()->GetTexture()->SetPixel32(20, 20, {0, 0, 0, 255});
             s.GetSprite()->GetTexture()->Apply();
         }},
        {"texture resized", [](T& s) { s.GetSprite()->GetTexture()->Resize(80, 80); }},
        {"texture destroyed", [](T& s) { s.GetSprite()->GetTexture()->Destroy(); }},
        {"tint",
         [](T& s) {
             s.color = {1, 0, 0, 1};
         }},
        {"flip x", [](T& s) { s.flipX = true; }},
        {"flip y", [](T& s) { s.flipY = true; }},
        {"material",
         [](T& s) { s.material = std::make_shared<engine::Material>(engine::ShaderKind::Greyscale); }},
        {"material colour",
         [](T& s)
         {
             s.material = std::make_shared<engine::Material>();
             s.material->color = {0, 0, 1, 1};
         }},
        {"moved",
         [](T& s) {
             s.GetObject().SetLocalPosition({3, 0, 0});
         }},
    };
}

template <class T>
std::vector<Change<T>> With(std::vector<Change<T>> changes, std::vector<Change<T>> own)
{
    // Both lists come by value, so extending the first changes this function's copy and not the
    // caller's.
    changes.insert(changes.end(), own.begin(), own.end());
    return changes;
}

template <class T>
T& MakeSprite(CacheScene& scene)
{
    auto& s = scene.Add<T>();
    // A new texture for each scene: some changes resize or destroy it, which must not spill into
    // the next scene.
    s.SetSprite(FrameSprite(FrameTexture()));
    return s;
}

TEST(BuildCacheTest, EveryInputOfASpriteRendererShowsInTheNextFrame)
{
    using S = engine::SpriteRenderer;
    const auto make = [](CacheScene& scene) -> S&
    {
        auto& s = MakeSprite<S>(scene);
        // Sliced at 100 x 60, larger than the 40 x 40 picture, so the size and the border scale
        // both show in the triangles.
        s.drawMode = engine::SpriteDrawMode::Sliced;
        s.size = {100, 60};
        return s;
    };
    ExpectEveryChangeShows<S>(
        make, With(SpriteChanges<S>(),
                   {
                       {"draw mode", [](S& s) { s.drawMode = engine::SpriteDrawMode::Tiled; }},
                       {"size",
                        [](S& s) {
                            s.size = {120, 60};
                        }},
                       {"border scale", [](S& s) { s.borderScale = 0.5f; }},
                   }));
}

TEST(BuildCacheTest, EveryInputOfASlicedSpriteShowsInTheNextFrame)
{
    using S = engine::SlicedSprite;
    const auto make = [](CacheScene& scene) -> S&
    {
        auto& s = MakeSprite<S>(scene);
        s.dimensions = {100, 60};
        s.border = {0.2f, 0.2f, 0.2f, 0.2f};
        return s;
    };
    ExpectEveryChangeShows<S>(make, With(SpriteChanges<S>(),
                                         {
                                             {"dimensions",
                                              [](S& s) {
                                                  s.dimensions = {120, 60};
                                              }},
                                             {"border",
                                              [](S& s) {
                                                  s.border = {0.1f, 0.2f, 0.2f, 0.2f};
                                              }},
                                             {"anchor", [](S& s) { s.anchor = engine::Anchor::LowerLeft; }},
                                             {"scale",
                                              [](S& s) {
                                                  s.scale = {0.5f, 1.0f};
                                              }},
                                         }));
}

TEST(BuildCacheTest, EveryInputOfATiledSpriteShowsInTheNextFrame)
{
    using S = engine::TiledSprite;
    const auto make = [](CacheScene& scene) -> S&
    {
        auto& s = MakeSprite<S>(scene);
        s.dimensions = {100, 60};
        return s;
    };
    // The shared pixel case is taken out again below: a tiled build would come out the same, and
    // ExpectEveryChangeShows fails a change that alters nothing.
    auto changes = With(SpriteChanges<S>(),
                        {
                            {"dimensions",
                             [](S& s) {
                                 s.dimensions = {120, 60};
                             }},
                            {"anchor", [](S& s) { s.anchor = engine::Anchor::LowerLeft; }},
                            {"scale",
                             [](S& s) {
                                 s.scale = {0.5f, 1.0f};
                             }},
                        });
    // Tiles read no pixels.
    std::erase_if(changes, [](const Change<S>& c) { return c.name == "pixels in the clear middle"; });
    ExpectEveryChangeShows<S>(make, changes);
}

TEST(BuildCacheTest, EveryInputOfAClippedSpriteShowsInTheNextFrame)
{
    using S = engine::ClippedSprite;
    auto changes = With(SpriteChanges<S>(),
                        {
                            {"clip",
                             [](S& s) {
                                 s.clipRect = {0.0f, 0.0f, 0.5f, 1.0f};
                             }},
                            {"scale",
                             [](S& s) {
                                 s.scale = {0.5f, 1.0f};
                             }},
                        });
    std::erase_if(changes, [](const Change<S>& c) { return c.name == "pixels in the clear middle"; });
    // MakeSprite already has the signature the helper wants, so no lambda wraps it; the clip and
    // the scale start from their defaults.
    ExpectEveryChangeShows<S>(MakeSprite<S>, changes);
}

} // namespace

// A key is reused frame after frame, its room kept from longer keys: only what was written since
// the last Clear counts.
TEST(BuildKeyTest, OnlyTheBytesWrittenSinceClearCount)
{
    struct Case
    {
        const char* what;
        std::vector<int> kept;
        std::vector<int> now;
        bool matches;
    };
    const std::vector<Case> cases = {
        {"the same values", {1, 2, 3}, {1, 2, 3}, true},
        {"a shorter key over longer room", {1, 2}, {1, 2, 3}, false},
        {"a longer key", {1, 2, 3, 4}, {1, 2, 3}, false},
        {"one value differs", {1, 2, 3}, {1, 5, 3}, false},
        {"both empty", {}, {}, true},
    };
    // Both keys outlive the loop, so each case writes over what the earlier ones left.
    engine::BuildKey kept;
    engine::BuildKey now;
    // Room left from a longer key written before.
    for (int i = 0; i < 64; ++i)
    {
        kept.Add(i);
        now.Add(i);
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        kept.Clear();
        now.Clear();
        for (int v : c.kept)
            kept.Add(v);
        for (int v : c.now)
            now.Add(v);
        // In the second case the kept key holds {1, 2}, with the 3 of the case before still in the
        // room behind it. A comparison that ignored the written length would read {1, 2, 3} and
        // match; the expected answer is no.
        EXPECT_EQ(now.Matches(kept), c.matches);
    }
}
