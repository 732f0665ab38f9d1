/*
 * Builds small scenes in a test world, steps one frame and compares the renderer's recorded draw
 * order and statistics with hand-worked results. The fixture's helpers add a camera and named 10 x
 * 10 quads, and the quads' names later stand for their draw records. Nothing is recorded until the
 * driver steps, so each test sets up or changes its scene first, steps, and only then reads the
 * order. Smaller z is nearer the camera, so a correct order runs from large z to small unless
 * canvases, masks or cameras change it.
 */
#include "FixtureScene.h"

#include "engine/core/Camera.h"
#include "engine/core/Routine.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/TileMapRenderer.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace
{

using engine::Object;

class RendererTest : public ::testing::Test
{
protected:
    // The renderer is a system of the driver's world, so `driver` must stay declared before
    // `renderer`: members are initialised in the order of their declaration.
    RendererTest() : renderer(driver.world.GetOrAddSystem<engine::Renderer>()) {}

    // Looks at the scene from z -100. An orthographic size of 360 is half the height of the view,
    // so it reaches from y -360 to 360 around the camera.
    engine::Camera& AddCamera()
    {
        engine::Object& cam = driver.world.CreateObject("Camera");
        cam.SetLocalPosition({0, 0, -100});
        auto& camera = cam.AddComponent<engine::Camera>();
        camera.orthographicSize = 360;
        return camera;
    }

    // Adds a centred 10 x 10 sprite, so one at x 50 covers 45 to 55. The position is local: under
    // a parent, the z that sorting sees is the sum of both.
    Object& Quad(const std::string& name, engine::Vec3 position, Object* parent = nullptr)
    {
        Object& o = driver.world.CreateObject(name, parent);
        o.SetLocalPosition(position);
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.SetSprite(engine::Sprite::Create(white, {0.5f, 0.5f}, 1.0f));
        // The shared texture is a single pixel, one unit wide; the sliced mode is what lets `size`
        // stretch it to ten units.
        s.drawMode = engine::SpriteDrawMode::Sliced;
        s.size = {10, 10};
        return o;
    }

    // Names either the mask records or the others, in draw order. With several cameras the names
    // follow one another camera by camera. Records without a drawable have no object to name and
    // are skipped.
    std::vector<std::string> Drawn(bool masks = false)
    {
        std::vector<std::string> names;
        for (const auto& record : renderer.DrawOrder())
            if (record.mask == masks && record.drawable) names.push_back(record.drawable->GetObject().Name());
        return names;
    }

    test::FrameDriver driver;
    engine::Renderer& renderer;
    std::shared_ptr<engine::Texture> white = engine::Texture::Solid(1, 1, {1, 1, 1, 1});
};

using Names = std::vector<std::string>;

TEST_F(RendererTest, FartherRenderersDrawFirstAndTiesFollowTheHierarchy)
{
    AddCamera();
    Quad("near", {0, 0, -5});
    Quad("far", {0, 0, 5});
    Object& tieA = Quad("tieA", {1, 0, 0});
    // At local z 0 under a parent at z 0 it ties with both tieA and tieB. Ties follow the tree
    // depth first: the parent, its child, then the parent's next sibling.
    Quad("tieChild", {0, 0, 0}, &tieA);
    Quad("tieB", {2, 0, 0});
    driver.Step();
    EXPECT_EQ(Drawn(), (Names{"far", "tieA", "tieChild", "tieB", "near"}));
}

// Sorting goes by canvas order first (-1, then 0, then 2), and only then by depth. Within order 0
// the depths are 30 for plainCanvas, 20 for the answer's group, 5 for the two labels and -90 for
// the popup; a group counts with the depth of its canvas, not of its members.
TEST_F(RendererTest, OverridingCanvasesOfOrderZeroSortAmongTheSceneByTheirCanvasDepth)
{
    AddCamera();
    auto canvas = [](Object& o, int order)
    {
        auto& c = o.AddComponent<engine::Canvas>();
        c.overrideSorting = true;
        c.sortingOrder = order;
    };
    Object& top = Quad("top", {0, 0, 50});
    canvas(top, 2);
    // Its world z is 50 + 60 = 110, so inside the group of order 2 it draws before top at 50.
    Quad("topChild", {0, 0, 60}, &top); // inherits the group, sorts by z inside it
    // By z alone it would draw after most of the scene; order -1 puts it first.
    Object& below = Quad("below", {0, 0, -50});
    canvas(below, -1);
    // An answer's text on a canvas of order 0 stands in front of the task, behind a popup.
    Object& answer = Quad("answerText", {0, 0, 20});
    canvas(answer, 0);
    // Its child lies far behind the scene but draws with its canvas, as one group.
    Quad("answerChild", {0, 0, 200}, &answer);
    Object& plain = Quad("plainCanvas", {0, 0, 30});
    plain.AddComponent<engine::Canvas>().sortingOrder = 9; // not overriding: plain z order
    Quad("popup", {0, 0, -90});
    // At the depth of a sprite, an overriding canvas draws above it, whatever the hierarchy.
    Object& label = Quad("labelText", {0, 0, 5});
    canvas(label, 0);
    Quad("labelSprite", {0, 0, 5});
    driver.Step();
    EXPECT_EQ(Drawn(), (Names{"below", "plainCanvas", "answerChild", "answerText", "labelSprite", "labelText",
                              "popup", "topChild", "top"}));
}

// The order kept from the last frame is taken again only while nothing it depends on changed:
// after each change the frame draws in the order a fresh sort gives.
TEST_F(RendererTest, AKeptDrawOrderFollowsEveryChangeAFreshSortSees)
{
    AddCamera();
    const auto canvas = [](Object& o, int order) -> engine::Canvas&
    {
        auto& c = o.AddComponent<engine::Canvas>();
        c.overrideSorting = true;
        c.sortingOrder = order;
        return c;
    };
    Object& top = Quad("top", {0, 0, 50});
    engine::Canvas& topCanvas = canvas(top, 2);
    Quad("topChild", {0, 0, 60}, &top);
    Object& below = Quad("below", {0, 0, -50});
    engine::Canvas& belowCanvas = canvas(below, -1);
    Object& answer = Quad("answer", {0, 0, 20});
    canvas(answer, 0);
    Object& far = Quad("far", {0, 0, 5});
    Object& mover = Quad("mover", {0, 0, 1});
    Quad("popup", {0, 0, -90});
    driver.Step();
    // Nothing changes between these two steps, so the second may already use the order kept from
    // the first.
    driver.Step();

    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    // The changes add up: each one works on the scene the previous ones left. For example, once
    // topCanvas drops to order -5 its two quads lead every later order, and the mover then joins
    // an answer canvas that has already moved to z -95.
    const std::vector<Change> changes = {
        {"a renderer moves in front",
         [&] {
             far.SetLocalPosition({0, 0, -10});
         }},
        {"a canvas's sorting order", [&] { topCanvas.sortingOrder = -5; }},
        {"a canvas stops overriding", [&] { belowCanvas.overrideSorting = false; }},
        {"an overriding canvas moves",
         [&] {
             answer.SetLocalPosition({0, 0, -95});
         }},
        {"a renderer joins a canvas", [&] { mover.SetParent(&answer); }},
        {"a renderer is added",
         [&] {
             Quad("added", {0, 0, 100});
         }},
        {"a renderer is disabled", [&] { far.GetComponent<engine::SpriteRenderer>()->SetEnabled(false); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.what);
        // Taken before the change, to prove below that the change really alters the order;
        // otherwise a stale order could pass unnoticed.
        const Names before = Drawn();
        change.apply();
        driver.Step();
        const Names kept = Drawn();
        // Without reuse the same unchanged scene is sorted afresh, which gives the order the kept
        // one has to match.
        renderer.SetReuseSortedOrder(false);
        driver.Step();
        const Names sorted = Drawn();
        // Reuse must be on again before the next change, or that change would be compared with
        // another fresh sort.
        renderer.SetReuseSortedOrder(true);
        EXPECT_NE(sorted, before);
        EXPECT_EQ(kept, sorted);
    }
}

// Only the quad outside the view counts as culled. The disabled one, the one under an inactive
// parent and the one on a hidden layer are left out without being counted.
TEST_F(RendererTest, DisabledInactiveAndCulledLayersAreNotDrawn)
{
    // Clears bit 5 alone, so the camera sees every layer except the one given to otherLayer.
    AddCamera().cullingMask = ~(1u << 5);
    Quad("shown", {0, 0, 0});
    Quad("disabled", {0, 0, 0}).GetComponent<engine::SpriteRenderer>()->SetEnabled(false);
    Object& parent = driver.world.CreateObject("inactiveParent");
    Quad("underInactive", {0, 0, 0}, &parent);
    parent.SetActive(false);
    Object& layered = Quad("otherLayer", {0, 0, 0});
    layered.SetLayer(5);
    Quad("outOfView", {5000, 0, 0});
    driver.Step();
    EXPECT_EQ(Drawn(), (Names{"shown"}));
    EXPECT_EQ(renderer.Stats().culled, 1);
}

// With alpha 0, normal and additive blending add nothing to the picture, so those two quads are
// skipped and make up the culled count of 2. An alpha of 0.01 is still drawn.
TEST_F(RendererTest, FullyTransparentRenderersAreNotDrawnUnlessTheirColourIsPremultiplied)
{
    AddCamera();
    Quad("shown", {0, 0, 0});
    Quad("transparent", {0, 0, 0}).GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0};
    Quad("faint", {0, 0, 0}).GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0.01f};
    auto& additive = *Quad("additive", {0, 0, 0}).GetComponent<engine::SpriteRenderer>();
    additive.color = {1, 1, 1, 0};
    additive.material = std::make_shared<engine::Material>();
    additive.material->blend = engine::BlendMode::Additive;
    // Premultiplied colour adds itself whatever its alpha: it must be drawn.
    auto& premultiplied = *Quad("premultiplied", {0, 0, 0}).GetComponent<engine::SpriteRenderer>();
    premultiplied.color = {1, 0, 0, 0};
    premultiplied.material = std::make_shared<engine::Material>();
    premultiplied.material->blend = engine::BlendMode::Premultiplied;
    driver.Step();
    EXPECT_EQ(Drawn(), (Names{"shown", "faint", "premultiplied"}));
    EXPECT_EQ(renderer.Stats().culled, 2);

    // Being skipped must not stick: with its alpha back, the quad returns to its place among the
    // ties, by hierarchy and not at the end.
    driver.world.Find("transparent")->GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 1};
    driver.Step();
    EXPECT_EQ(Drawn(), (Names{"shown", "transparent", "faint", "premultiplied"}))
        << "shown again once visible";
}

// The camera sees 1280 units across: of 100 cells of 10 units from x -1000, those it meets
// are built (four vertices each; a cell touching the view's edge counts as met).
TEST_F(RendererTest, ATileMapBuildsOnlyTheCellsInView)
{
    engine::Camera& camera = AddCamera();
    Object& map = driver.world.CreateObject("map");
    map.SetLocalPosition({-1000, -5, 0});
    auto& tiles = map.AddComponent<engine::TileMapRenderer>();
    tiles.atlas = engine::Texture::Solid(32, 32, {1, 1, 1, 1});
    tiles.tileSize = {10, 10};
    tiles.SetTiles(100, 1, std::vector<int>(100, 0));
    struct Case
    {
        float cameraX;
        float scale;
        int vertices;
    };
    // Camera at 0: the view starts at -640, so cells 36 to 99 are built, 64 in all. At -1000 it
    // ends at -360, where cell 64 begins, so cells 0 to 64 make 65. With scale 2 the cells are 20
    // wide and the view ends at 140, where cell 57 begins: 58 cells. At 3000 the view starts at
    // 2360, past the map's end at 0.
    for (const Case c : {Case{0, 1, 64 * 4}, Case{-1000, 1, 65 * 4}, Case{-500, 2, 58 * 4}, Case{3000, 1, 0}})
    {
        SCOPED_TRACE(c.cameraX);
        camera.GetObject().SetLocalPosition({c.cameraX, 0, -100});
        map.SetLocalScale({c.scale, 1, 1});
        driver.Step();
        EXPECT_EQ(renderer.Stats().vertices, c.vertices);
    }
}

// The mask covers -50 to 50 both ways at depth 0. Only behindInside is both farther than that and
// wholly within; the quad at x 50 reaches to 55 and must be drawn, since part of it may show.
TEST_F(RendererTest, MaskSkipsOnlyRenderersWhollyBehindItInsideItsRectangle)
{
    AddCamera();
    Object& maskObject = driver.world.CreateObject("mask");
    auto& mask = maskObject.AddComponent<engine::DepthMask>();
    mask.size = {100, 100};
    mask.depth = 0;
    Quad("behindInside", {0, 0, 1});
    Quad("atMaskDepth", {0, 0, 0});
    Quad("inFront", {0, 0, -1});
    Quad("behindStraddling", {50, 0, 1});
    Quad("behindOutside", {200, 0, 1});
    driver.Step();
    EXPECT_EQ(Drawn(true), (Names{"mask"}));
    EXPECT_EQ(Drawn(), (Names{"behindStraddling", "behindOutside", "atMaskDepth", "inFront"}));
}

// The far quad lies behind the mask and inside its rectangle, so a mask drawn ahead of the scene
// would hide it. In scene order it is already drawn when the mask's turn comes, and must stay in
// the list.
TEST_F(RendererTest, AMaskInSceneOrderDrawsAtItsZAndSparesWhatLiesFarther)
{
    AddCamera();
    Quad("far", {0, 0, 5});
    Quad("tie", {0, 0, 0});
    Object& maskObject = driver.world.CreateObject("mask");
    auto& mask = maskObject.AddComponent<engine::DepthMask>();
    mask.size = {100, 100};
    mask.depth = 2;
    mask.inSceneOrder = true;
    Quad("near", {0, 0, -5});
    driver.Step();
    Names all;
    for (const auto& record : renderer.DrawOrder())
        if (record.drawable) all.push_back(record.drawable->GetObject().Name());
    EXPECT_EQ(all, (Names{"far", "mask", "tie", "near"})) << "before renderers of equal z";
    EXPECT_EQ(Drawn(true), (Names{"mask"}));
}

// A mesh drawn with the DepthMask shader takes its place in the z order when its material says so,
// sparing what lies farther (a picture behind a notch cut into a nearer one); without it, it
// draws before everything.
TEST_F(RendererTest, AMeshMaskWhoseMaterialIsInSceneOrderDrawsAtItsZ)
{
    AddCamera();
    for (const bool inSceneOrder : {true, false})
    {
        SCOPED_TRACE(inSceneOrder);
        Object& far = Quad("far", {0, 0, 5});
        Object& maskObject = driver.world.CreateObject("mask");
        auto& mesh = maskObject.AddComponent<engine::MeshRenderer>();
        mesh.mesh = engine::Mesh::Quad(100, 100);
        mesh.material = std::make_shared<engine::Material>(engine::ShaderKind::DepthMask);
        mesh.material->inSceneOrder = inSceneOrder;
        Object& near = Quad("near", {0, 0, -5});
        driver.Step();
        Names all;
        for (const auto& record : renderer.DrawOrder())
            if (record.drawable) all.push_back(record.drawable->GetObject().Name());
        // Drawn first, the 100 x 100 mesh covers the far quad completely, so that quad is missing
        // from the second list and not merely moved.
        EXPECT_EQ(all, inSceneOrder ? (Names{"far", "mask", "near"}) : (Names{"mask", "near"}));
        // Both passes share one world, so the objects are destroyed and a frame is stepped before
        // the next pass builds its own under the same names.
        for (Object* done : {&far, &maskObject, &near})
            driver.world.Destroy(*done);
        driver.Step();
    }
}

// Each camera sees one layer holding one quad, so the order of the names is the order of the
// cameras. The camera with a texture target has the highest depth, 9, and still comes first; the
// other two follow by rising depth.
TEST_F(RendererTest, CamerasDrawByDepthAndRenderTextureCamerasFirst)
{
    engine::Camera& front = AddCamera();
    front.depth = 5;
    front.GetObject().SetLayer(1);
    front.cullingMask = 1u << 1;
    engine::Camera& back = AddCamera();
    back.cullingMask = 1u << 2;
    engine::Camera& toTexture = AddCamera();
    toTexture.depth = 9;
    toTexture.cullingMask = 1u << 3;
    toTexture.GetObject().AddComponent<engine::CameraTarget>().target =
        std::make_shared<engine::RenderTexture>(4, 4);
    Quad("forFront", {0, 0, 0}).SetLayer(1);
    Quad("forBack", {0, 0, 0}).SetLayer(2);
    Quad("forTexture", {0, 0, 0}).SetLayer(3);
    driver.Step();
    EXPECT_EQ(renderer.Stats().cameras, 3);
    EXPECT_EQ(Drawn(), (Names{"forTexture", "forBack", "forFront"}));
}

// Masks and other records are read separately, so this checks the order within each list but not
// where the masks stand among the rows.
TEST_F(RendererTest, FixtureSceneHidesMaskedRowsAndSortsTheBubbleLast)
{
    test::FixtureScene scene(driver.world);
    driver.Step();
    // Row0 lies wholly in the top mask and Row5 in the bottom one; Row1 and Row4 straddle.
    // The tile's faces sort by their turned z: the front now lies behind the back.
    EXPECT_EQ(Drawn(), (Names{"Front", "Back", "Row1", "Row2", "Row3", "Row4", "Text1", "Text2", "Text3",
                              "Text4", "Bubble"}));
    EXPECT_EQ(Drawn(true), (Names{"TopMask", "BottomMask"}));
}

TEST_F(RendererTest, EndOfFrameRoutineReadsTheFrameJustDrawn)
{
    AddCamera().backgroundColor = {0, 0, 1, 1};
    driver.world.GetScreen().width = 8;
    driver.world.GetScreen().height = 4;
    // `shot` stays null until the routine has passed its wait, so a non-null texture shows that
    // the end of the frame was reached within a single step.
    struct Reader final : engine::Component
    {
        std::shared_ptr<engine::Texture> shot;
        engine::Routine Capture()
        {
            co_await engine::EndOfFrame();
            shot = GetWorld().GetSystem<engine::Renderer>()->CaptureScreen();
        }
    };
    auto& reader = driver.world.CreateObject("reader").AddComponent<Reader>();
    reader.StartRoutine(reader.Capture());
    driver.Step();
    ASSERT_NE(reader.shot, nullptr);
    EXPECT_EQ(reader.shot->Width(), 8);
    // Nothing but the background is in view, so any pixel inside the 8 x 4 screen has the camera's
    // blue.
    EXPECT_EQ(reader.shot->GetPixel32(3, 2), (engine::Color32{0, 0, 255, 255}));
}

} // namespace
