/*
 * Builds a configured line renderer on an object from a list of points. Lines and circles both go
 * through _DrawLine, which sets shape, material and a plain colour. A list of two or more colours
 * then adds a gradient on top, with one colour key and one alpha key per colour. The gradient can
 * also be replaced later through SetLineColors on the returned renderer.
 */
#include "ui/drawing/DrawingUtils.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{

engine::LineRenderer* DrawingUtils::_DrawLine(engine::Object& instance,
                                              const std::vector<engine::Vec3>& linePosList,
                                              const engine::Color& color, float startWidth, float endWidth)
{
    auto& line = instance.AddComponent<engine::LineRenderer>();
    line.startWidth = startWidth;
    // Only a negative end width repeats the start width; 0 is kept and tapers the line to a point.
    line.endWidth = endWidth < 0.0f ? startWidth : endWidth;
    line.capVertices = 5;
    if (linePosList.size() > 2) line.cornerVertices = 1;
    line.points = linePosList;
    line.useWorldSpace = false;
    // Texture, material and line colour are all white; the requested colour goes only into
    // startColor and endColor.
    auto material = std::make_shared<engine::Material>(engine::ShaderKind::Default);
    material->mainTexture = engine::Texture::Solid(2, 2, {1.0f, 1.0f, 1.0f, 1.0f});
    material->color = {1.0f, 1.0f, 1.0f, 1.0f};
    line.material = std::move(material);
    line.color = {1.0f, 1.0f, 1.0f, 1.0f};
    line.startColor = color;
    line.endColor = color;
    return &line;
}

engine::LineRenderer* DrawingUtils::DrawLine(engine::Object& instance,
                                             const std::vector<engine::Vec3>& linePosList,
                                             const engine::Color& lineColor, float startWidth, float endWidth)
{
    return _DrawLine(instance, linePosList, lineColor, startWidth, endWidth);
}

engine::LineRenderer* DrawingUtils::DrawLine(engine::Object& instance,
                                             const std::vector<engine::Vec3>& linePosList,
                                             const std::vector<engine::Color>& colList, float startWidth,
                                             float endWidth)
{
    // The empty position list makes _CreateGradient spread the colours evenly.
    return DrawLine(instance, linePosList, colList, std::vector<float>{}, startWidth, endWidth);
}

engine::LineRenderer* DrawingUtils::DrawLine(engine::Object& instance,
                                             const std::vector<engine::Vec3>& linePosList,
                                             const std::vector<engine::Color>& colList,
                                             const std::vector<float>& colPosList, float startWidth,
                                             float endWidth)
{
    // front() needs at least one colour. A single colour stays the plain start and end colour,
    // with no gradient set.
    engine::LineRenderer* line = _DrawLine(instance, linePosList, colList.front(), startWidth, endWidth);
    if (colList.size() >= 2) SetLineColors(*line, colList, colPosList);
    return line;
}

engine::LineRenderer* DrawingUtils::DrawCircle(engine::Object& instance, float radius,
                                               const engine::Color& color, float width, float rotationDeg)
{
    // The radius is truncated before 4 is added: 10.9 gives 14 points, 1 is raised to 6 and 50 is
    // held at 42.
    const int k = std::clamp(static_cast<int>(radius) + 4, 6, 42);
    std::vector<engine::Vec3> points;
    points.reserve(static_cast<std::size_t>(k));
    for (int i = 0; i < k; ++i)
    {
        // Dividing by k - 1 puts the last point a full turn after the first, which closes the
        // circle. With k = 6 the step is 72 degrees, so five distinct corners are drawn.
        const float phi =
            glm::radians(rotationDeg + static_cast<float>(i) * 360.0f / static_cast<float>(k - 1));
        points.push_back({std::sin(phi) * radius, std::cos(phi) * radius, -0.1f});
    }
    return _DrawLine(instance, points, color, width, width);
}

void DrawingUtils::SetLineColors(engine::LineRenderer& line, const engine::Color& lineColor)
{
    // Two equal ends make a uniform gradient, which replaces the one set before.
    line.colorGradient = engine::Gradient::Between(lineColor, lineColor);
}

void DrawingUtils::SetLineColors(engine::LineRenderer& line, const std::vector<engine::Color>& colList,
                                 const std::vector<float>& colPosList)
{
    line.colorGradient = _CreateGradient(colList, colPosList);
}

engine::Gradient DrawingUtils::_CreateGradient(const std::vector<engine::Color>& gradientColors,
                                               const std::vector<float>& gradientColorsPos)
{
    // Compared with the full colour list, before it is cut down; a position list of another length
    // is ignored without a message.
    const bool usePositions = !gradientColorsPos.empty() && gradientColorsPos.size() == gradientColors.size();
    std::size_t count = gradientColors.size();
    if (count > engine::Gradient::maxKeys)
    {
        engine::Log::Info("Warning! _CreateGradient: number of colors=" + std::to_string(count) +
                          " reduced to 8");
        // Keeps the first colours and drops the rest. Even spacing uses the reduced count, so with
        // ten colours the eighth lands at time 1; given positions stay as they are.
        count = engine::Gradient::maxKeys;
    }
    std::vector<engine::Gradient::ColorKey> colorKeys;
    std::vector<engine::Gradient::AlphaKey> alphaKeys;
    for (std::size_t k = 0; k < count; ++k)
    {
        // A single colour sits at time 0.
        const float time = usePositions
                               ? gradientColorsPos[k]
                               : (count > 1 ? static_cast<float>(k) / static_cast<float>(count - 1) : 0.0f);
        // Three colours without positions get times 0, 0.5 and 1. The alpha key shares the time,
        // so opacity changes along with the colour.
        colorKeys.push_back({time, gradientColors[k]});
        alphaKeys.push_back({time, gradientColors[k].a});
    }
    engine::Gradient gradient;
    gradient.SetKeys(std::move(colorKeys), std::move(alphaKeys));
    return gradient;
}

} // namespace pelluvia
