/*
 * Paints straight into the texture of a picture object while the mouse is dragged over it. Press
 * casts a ray, picks the objects whose name contains "goPic" and stores the texture and the
 * offsets that MappedPoint needs. Update then turns mouse movement into segments, which Brush
 * hands to PaintLine and applies to the texture. isBrash marks a drag in progress, and bmdown
 * blocks a second press until release.
 */
#include "tasks/drawing/testPaintBrash.h"

#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

namespace
{

// Rays of the brush reach this far, world units.
constexpr float rayLength = 1000.0f;

} // namespace

void testPaintBrash::Start()
{
    drawMode = ColorUtils::DrawMode::Paint;
}

// Converts the world mouse position to a texture point with the offsets stored by Press, then
// divides by the picture's scale. For x 30, drag shift 10, texture shift 50 and scale 2 this gives
// (30 - 10 + 50) / 2 = 35. A scale of zero counts as 1 to avoid dividing by it.
engine::Vec2 testPaintBrash::MappedPoint() const
{
    const engine::Object* picture = selObjPng.Get();
    const engine::Vec3 scale = picture ? picture->LocalScale() : engine::Vec3(1.0f);
    const float sx = scale.x != 0.0f ? scale.x : 1.0f;
    const float sy = scale.y != 0.0f ? scale.y : 1.0f;
    return {(posMouseWorld.x - dragAreaShiftPosX + texShiftX) / sx,
            (posMouseWorld.y - dragAreaShiftPosY + texShiftY) / sy};
}

void testPaintBrash::Update()
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    posMouse = InputS::mousePosition();
    if (camera) posMouseWorld = camera->ScreenToWorldPoint({posMouse.x, posMouse.y, 0.0f});
    if (InputS::GetMouseButtonDown(0) && !bmdown) Press();
    if (InputS::GetMouseButtonUp(0))
    {
        isBrash = false;
        bmdown = false;
        // Zero stands for no previous point; Brush relies on this.
        preDragV = dragEndV = engine::Vec2(0.0f);
    }
    if (!isBrash) return;
    mouseDragShiftX = mouseDragStartedPosX - posMouseWorld.x;
    mouseDragShiftY = mouseDragStartedPosY - posMouseWorld.y;
    // A segment is painted only after the mouse has moved more than segmentStep on one axis since
    // the last one, which saves a texture upload on each small move.
    if (std::abs(mouseDragShiftX) > segmentStep || std::abs(mouseDragShiftY) > segmentStep)
    {
        dragEndV = MappedPoint();
        if (drawMode == ColorUtils::DrawMode::Paint) Brush(dragEndV, preDragV, selColor, paintAlfa);
        mouseDragStartedPosX = posMouseWorld.x;
        mouseDragStartedPosY = posMouseWorld.y;
    }
    preDragV = dragEndV;
}

void testPaintBrash::Press()
{
    bmdown = true;
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    const float X = posMouseWorld.x;
    const float Y = posMouseWorld.y;
    const engine::Vec3 self = GetObject().Position();
    // Each matching hit overwrites the stored picture, texture and offsets, so the last match in
    // the list stays selected.
    if (camera && physics)
        for (const engine::RaycastHit& hit :
             physics->RaycastAll(camera->ScreenPointToRay({posMouse.x, posMouse.y}), rayLength))
        {
            if (!hit.object || hit.object->Name().find("goPic") == std::string::npos) continue;
            engine::Object& picture = *hit.object;
            selObjPng = picture;
            const engine::Bounds box = hit.collider ? hit.collider->Bounds() : engine::Bounds{};
            const float width = box.size.x;
            const float height = box.size.y;
            texShiftX = width / 2.0f - picture.Position().x;
            texShiftY = height / 2.0f + picture.Position().y;
            const auto* renderer = picture.GetComponent<engine::MeshRenderer>();
            text2d = renderer && renderer->material ? renderer->material->mainTexture : nullptr;
            if (!text2d) continue;
            clickPos = {std::floor(hit.textureCoord.x * static_cast<float>(text2d->Width())),
                        std::floor(hit.textureCoord.y * static_cast<float>(text2d->Height()))};
            paintAlfa = text2d->GetPixel32(static_cast<int>(clickPos.x), static_cast<int>(clickPos.y)).a;
            if (drawMode == ColorUtils::DrawMode::PaintC) isBrash = true;
            if (drawMode == ColorUtils::DrawMode::Paint)
            {
                const engine::Object* parent = picture.Parent();
                texShiftX = X + (parent ? parent->LocalPosition().x : 0.0f) + width / 2.0f;
                texShiftY = Y + picture.LocalPosition().y + height / 2.0f;
                mouseDragStartedPosX = X;
                mouseDragStartedPosY = Y;
                dragAreaShiftPosX = X - self.x;
                dragAreaShiftPosY = Y - self.y;
                // Must follow the assignments above, which MappedPoint reads.
                dragEndV = MappedPoint();
                // One pixel off on both axes, so the first dab is a short segment.
                preDragV = dragEndV + engine::Vec2(1.0f);
                Brush(dragEndV, preDragV, selColor, paintAlfa);
                isBrash = true;
            }
        }
    // Also set when no picture was hit.
    mouseDragStartedPosX = X;
    mouseDragStartedPosY = Y;
    dragAreaShiftPosX = X - self.x;
    dragAreaShiftPosY = Y - self.y;
}

void testPaintBrash::Brush(engine::Vec2 p1, engine::Vec2 p2, const engine::Color& colour, std::int32_t)
{
    if (!text2d) return;
    if (p2.x == 0.0f && p2.y == 0.0f) p2 = p1;
    PaintLine(*text2d, p1, p2, brushRadius, colour);
    text2d->Apply();
}

// Colours the pixels near the segment, working on a copy of the smallest block that holds it. The
// block is cut to the texture: from x 10 to 20 with radius 3 it covers columns 7 to 22, as the end
// is exclusive.
void testPaintBrash::PaintLine(engine::Texture& texture, engine::Vec2 from, engine::Vec2 to, float rad,
                               const engine::Color& col)
{
    extent = rad;
    const float w = static_cast<float>(texture.Width());
    const float h = static_cast<float>(texture.Height());
    const int x0 = static_cast<int>(std::clamp(std::min(from.x, to.x) - rad, 0.0f, w));
    const int x1 = static_cast<int>(std::clamp(std::max(from.x, to.x) + rad, 0.0f, w));
    const int y0 = static_cast<int>(std::clamp(std::min(from.y, to.y) - rad, 0.0f, h));
    const int y1 = static_cast<int>(std::clamp(std::max(from.y, to.y) + rad, 0.0f, h));
    // A segment wholly outside the texture leaves no block to read.
    if (x1 <= x0 || y1 <= y0) return;
    const engine::RectInt block{x0, y0, x1 - x0, y1 - y0};
    // Squared once so the loop needs no root; radius 3 gives 16.
    sqrRad2 = (rad + 1.0f) * (rad + 1.0f);
    pixels = texture.GetPixels(block);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            // Distances are measured from the pixel's centre.
            const engine::Vec2 c{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const engine::Vec2 nearest = NearestPointStrict(from, to, c);
            const float dx = c.x - nearest.x;
            const float dy = c.y - nearest.y;
            // The index counts from the block's corner, not the texture's.
            engine::Color& texel = pixels[static_cast<std::size_t>((y - y0) * block.width + (x - x0))];
            // Texels with alpha exactly 1 are kept, so one painted with such a colour is not
            // repainted later.
            if (dx * dx + dy * dy <= sqrRad2 && texel.a != 1.0f) texel = col;
        }
    texture.SetPixels(block, pixels);
}

// Projects the point onto the line and clamps the result to the segment: for (0, 0) to (10, 0),
// the point (12, 3) gives (10, 0). This rounds the ends of the stroke.
engine::Vec2 testPaintBrash::NearestPointStrict(engine::Vec2 from, engine::Vec2 to, engine::Vec2 point)
{
    const engine::Vec2 segment = to - from;
    const float length = std::sqrt(segment.x * segment.x + segment.y * segment.y);
    // Equal ends have no direction, and the division below would fail.
    if (length <= 0.0f) return from;
    const engine::Vec2 d = segment / length;
    const engine::Vec2 rel = point - from;
    return from + d * std::clamp(rel.x * d.x + rel.y * d.y, 0.0f, length);
}

} // namespace pelluvia
