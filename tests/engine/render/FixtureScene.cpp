/*
 * Builds, in the constructor alone, a scene whose pixel colours follow from its coordinates, so
 * that rendering tests can sample known points. The objects are created in the caller's world;
 * tests reach and move them through the stored raw pointers, which the fixture never frees. The
 * placements rely on the screen and camera scale set first.
 */
#include "FixtureScene.h"

#include "engine/core/Camera.h"
#include "engine/render/Canvas.h"
#include "engine/render/DepthMask.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

#include <memory>

namespace test
{

namespace
{
engine::SpriteRenderer& Plate(engine::Object& object, std::shared_ptr<engine::Texture> texture,
                              engine::Vec2 size)
{
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    // One pixel per unit: the sprite is as many units as its texture has pixels.
    sprite.SetSprite(engine::Sprite::Create(std::move(texture), {0.5f, 0.5f}, 1.0f));
    // Sliced lets size set the extent, so the 4 x 4 white texture can fill a 200 x 24 row.
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    sprite.size = size;
    return sprite;
}
} // namespace

FixtureScene::FixtureScene(engine::World& world)
{
    world.GetScreen().width = width;
    world.GetScreen().height = height;

    camera = &world.CreateObject("Camera");
    camera->SetTag("MainCamera");
    camera->SetLocalPosition({0, 0, -100});
    auto& cam = camera->AddComponent<engine::Camera>();
    cam.orthographicSize = height / 2.0f;
    cam.backgroundColor = background;

    const auto white = engine::Texture::Solid(4, 4, {1, 1, 1, 1});

    engine::Object& view = world.CreateObject("ScrollView");
    engine::Object& content = world.CreateObject("Content", &view);
    for (int i = 0; i < 6; ++i)
    {
        engine::Object& row = world.CreateObject("Row" + std::to_string(i), &content);
        // Rows are 24 high on a pitch of 40. Row 1 at y 50 spans 38 to 62 and straddles the top
        // mask's edge at 60; row 4 at -70 spans -82 to -58 and straddles the lower edge at -60.
        row.SetLocalPosition({0.0f, 90.0f - 40.0f * static_cast<float>(i), -1.0f});
        Plate(row, white, {200, 24}).color = rowColor;
        rows.push_back(&row);
        engine::Object& label = world.CreateObject("Text" + std::to_string(i), &row);
        label.SetLocalPosition({0, 0, -0.1f});
        auto& text = label.AddComponent<engine::Text>();
        text.SetText(u"\u2588\u2588\u2588\u2588\u2588\u2588"); // full blocks: solid ink to sample
        text.settings.fontSize = 20;
        text.settings.width = 200;
        text.settings.height = 24;
        text.settings.alignment = engine::TextAlignment::MiddleCenter;
        text.settings.verticalOverflow =
            engine::VerticalOverflow::Overflow; // a line is taller than the plate
        text.settings.color = textColor;
        texts.push_back(&label);
    }

    auto mask = [&world, &view](const char* name, float y, engine::Anchor anchor)
    {
        engine::Object& o = world.CreateObject(name, &view);
        o.SetLocalPosition({0, y, 0});
        auto& m = o.AddComponent<engine::DepthMask>();
        m.size = {width, 80}; // past the screen's edge
        // The anchor names the edge that sits at y: LowerCenter at 60 covers 60 to 140,
        // UpperCenter at -60 covers -140 to -60.
        m.anchor = anchor;
        m.depth = 5; // surface at z -5, in front of the rows
        return &o;
    };
    topMask = mask("TopMask", 60, engine::Anchor::LowerCenter);
    bottomMask = mask("BottomMask", -60, engine::Anchor::UpperCenter);

    bubble = &world.CreateObject("Bubble");
    bubble->SetLocalPosition({60, 10, 0});
    auto& canvas = bubble->AddComponent<engine::Canvas>();
    // The canvas order must win over depth here: the bubble covers y -10 to 30, overlapping row 2
    // (y -2 to 22), which is nearer the camera.
    canvas.overrideSorting = true;
    canvas.sortingOrder = 1;
    Plate(*bubble, white, {80, 40}).color = bubbleColor;

    tile = &world.CreateObject("Tile");
    tile->SetLocalPosition({-130, -40, 0});
    tile->SetLocalEulerAngles({0, 180, 0});
    tileFront = &world.CreateObject("Front", tile);
    tileFront->SetLocalPosition({0, 0, -0.5f});
    Plate(*tileFront, engine::Texture::Solid(2, 2, {0, 0, 1, 1}), {40, 40});
    tileBack = &world.CreateObject("Back", tile);
    tileBack->SetLocalPosition({0, 0, 0.5f});
    // The tile's half turn brings this side to world z -0.5, nearer the camera. This second half
    // turn cancels the first, so the picture is not mirrored and texel 0 stays on the left.
    tileBack->SetLocalEulerAngles({0, 180, 0});
    auto backTexture = std::make_shared<engine::Texture>(2, 1);
    backTexture->filterMode = engine::FilterMode::Point;
    backTexture->SetPixel(0, 0, {1, 1, 0, 1});
    backTexture->SetPixel(1, 0, {1, 0, 1, 1});
    backTexture->Apply();
    auto& back = tileBack->AddComponent<engine::SpriteRenderer>();
    back.SetSprite(engine::Sprite::Create(backTexture, {0.5f, 0.5f}, 1.0f / 20.0f)); // 40 x 20 units
}

} // namespace test
