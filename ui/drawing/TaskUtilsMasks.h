#pragma once

#include "engine/core/Math.h"

#include <array>
#include <string>

namespace engine
{
class DepthMask;
class Object;
} // namespace engine

namespace pelluvia
{

// The task toolkit's depth masks that widgets need below the toolkit's layer: rectangles that
// hide whatever lies behind them (texts included), so that a scrolled view is clipped at its
// edges. Scene units; anchors are 0 lower left .. 8 upper right; main thread only; nullptr
// without a world.
class TaskUtilsMasks final
{
public:
    TaskUtilsMasks() = delete;

    // A mask `Name` ("Mask" when empty) of size placed by anchor at lPos under parentTrf, its
    // surface maskDepth in front of its origin; with is3dProtect a 3D collider of its size also
    // catches touches. A fadeLineColor other than transparent black draws a 40-unit band fading
    // from that colour to alpha 0.06, placed by fadeLineAnchor: 1 from the origin up, 7 from the
    // origin down, 3 and 5 from the left or right side inward (others: none).
    static engine::DepthMask* CreateTK2DMask(std::string Name, engine::Object* parentTrf, engine::Vec2 size,
                                             engine::Vec3 lPos, float maskDepth, int anchor,
                                             bool is3dProtect = false,
                                             engine::Color fadeLineColor = {0.0f, 0.0f, 0.0f, 0.0f},
                                             int fadeLineAnchor = 7);
    // Two masks under parentTrf that hide what a vertical view shows above its top edge (local
    // y 0 with isUpper, else viewSize.y / 2) and below its bottom edge, each reaching past that
    // edge of the whole screen (heights from the parent's world y, or its y in parentBaseTrf's
    // space when given); {top "oMaskTk2dTop", bottom "oMaskTk2dBot"}.
    static std::array<engine::DepthMask*, 2>
    AddVerticalMaskForView(engine::Object* parentTrf, engine::Vec2 viewSize, float MaskDepth,
                           bool isUpper = true, engine::Object* parentBaseTrf = nullptr,
                           bool isBotProtect = false, bool isTopProtect = false,
                           engine::Color fadeColor = {0.0f, 0.0f, 0.0f, 0.0f});
};

} // namespace pelluvia
