#pragma once

#include "app/ColorUtils.h"

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class Object;
class Texture;
} // namespace engine

namespace pelluvia
{

// A developer brush for trying a round brush of fixed radius straight on the texture of a picture
// quad with the pointer: a press on an object whose name holds "goPic" starts a stroke, and a new
// segment is painted each time the pointer has moved more than 10 world units from the segment's
// start. It writes the quad's main texture through the texture's pixel access (no byte canvas),
// and leaves opaque texels (line art) as they are. Placed on an object of a test scene; nothing
// creates it. World units are the main camera's; brush sizes are texels. Main thread only.
class testPaintBrash final : public engine::Component
{
public:
    // Brush radius of a stroke, texels.
    static constexpr float brushRadius = 60.0f;
    // World units the pointer moves before the next segment is painted.
    static constexpr float segmentStep = 10.0f;

    void Start() override;
    void Update() override;

    // Paints a line from p1 to p2 (p2 (0, 0): a dot at p1) of brushRadius in `colour`, then
    // uploads the texture.
    void Brush(engine::Vec2 p1, engine::Vec2 p2, const engine::Color& colour, std::int32_t alpha);
    // Every texel of `texture` whose centre lies within rad + 1 of the segment from..to (texel
    // units, y up) takes col, unless its alpha is exactly 1. The block is clipped to the texture.
    void PaintLine(engine::Texture& texture, engine::Vec2 from, engine::Vec2 to, float rad,
                   const engine::Color& col);
    // The point of the segment from..to nearest to `point` (its projection clamped to the
    // segment); `from` for a segment of no length.
    static engine::Vec2 NearestPointStrict(engine::Vec2 from, engine::Vec2 to, engine::Vec2 point);

    ColorUtils::DrawMode drawMode = ColorUtils::DrawMode::None;
    engine::Color selColor{1.0f, 0.0f, 0.0f, 1.0f};
    bool bmdown = false;
    bool isBrash = false;
    engine::Handle<engine::Object> selObjPng;
    std::shared_ptr<engine::Texture> text2d;
    engine::Vec2 clickPos{0.0f};
    std::int32_t paintAlfa = 0;
    engine::Vec3 posMouse{0.0f};
    engine::Vec3 posMouseWorld{0.0f};
    float texShiftX = 0.0f;
    float texShiftY = 0.0f;
    float mouseDragStartedPosX = 0.0f;
    float mouseDragStartedPosY = 0.0f;
    float dragAreaShiftPosX = 0.0f;
    float dragAreaShiftPosY = 0.0f;
    float mouseDragShiftX = 0.0f;
    float mouseDragShiftY = 0.0f;
    engine::Vec2 dragEndV{0.0f};
    engine::Vec2 preDragV{0.0f};
    float extent = 0.0f;
    float sqrRad2 = 0.0f;
    std::vector<engine::Color> pixels;

private:
    // The pointer's world point in the picture's texels.
    engine::Vec2 MappedPoint() const;
    void Press();
};

} // namespace pelluvia
