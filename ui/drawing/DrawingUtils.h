#pragma once

#include "engine/core/Math.h"
#include "engine/render/Gradient.h"

#include <vector>

namespace engine
{
class LineRenderer;
class Object;
} // namespace engine

namespace pelluvia
{

// Lines, circles and colour gradients drawn by a line renderer added to the given object.
// Points are in the object's local space; widths in scene units (an end width below 0 repeats
// the start width). Lines have round caps (5 steps) and, past two points, rounded corners.
// Main thread only.
class DrawingUtils final
{
public:
    DrawingUtils() = delete;

    static engine::LineRenderer* DrawLine(engine::Object& instance,
                                          const std::vector<engine::Vec3>& linePosList,
                                          const engine::Color& lineColor, float startWidth = 10.0f,
                                          float endWidth = -1.0f);
    // In the list's first colour, or a gradient over all of them (the list must not be empty).
    static engine::LineRenderer* DrawLine(engine::Object& instance,
                                          const std::vector<engine::Vec3>& linePosList,
                                          const std::vector<engine::Color>& colList, float startWidth = 10.0f,
                                          float endWidth = -1.0f);
    // The same with the gradient keys at colPosList (used when it has one entry per colour).
    static engine::LineRenderer* DrawLine(engine::Object& instance,
                                          const std::vector<engine::Vec3>& linePosList,
                                          const std::vector<engine::Color>& colList,
                                          const std::vector<float>& colPosList, float startWidth = 10.0f,
                                          float endWidth = -1.0f);
    // A closed circle of clamp(radius + 4, 6, 42) points starting at the top, clockwise,
    // turned by rotationDeg, at local z -0.1.
    static engine::LineRenderer* DrawCircle(engine::Object& instance, float radius,
                                            const engine::Color& color, float width,
                                            float rotationDeg = 0.0f);
    static void SetLineColors(engine::LineRenderer& line, const engine::Color& lineColor);
    static void SetLineColors(engine::LineRenderer& line, const std::vector<engine::Color>& colList,
                              const std::vector<float>& colPosList = {});
    static engine::LineRenderer* _DrawLine(engine::Object& instance,
                                           const std::vector<engine::Vec3>& linePosList,
                                           const engine::Color& color, float startWidth = 10.0f,
                                           float endWidth = -1.0f);
    // Keys at gradientColorsPos when it has one entry per colour, else spread evenly over
    // 0..1. At most 8 colours count (logged); the caller's list is left as it is.
    static engine::Gradient _CreateGradient(const std::vector<engine::Color>& gradientColors,
                                            const std::vector<float>& gradientColorsPos = {});
};

} // namespace pelluvia
