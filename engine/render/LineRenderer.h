#pragma once

#include "engine/core/Colored.h"
#include "engine/render/Drawable.h"
#include "engine/render/Gradient.h"

#include <vector>

namespace engine
{

// A polyline of `points` (local space, or world space with useWorldSpace) drawn in the xy
// plane as a band whose width runs from startWidth to endWidth and whose colour runs from
// startColor to endColor (or along colorGradient when it has keys) by length. Corners are
// mitred, or rounded with cornerVertices steps; ends are square, or round with capVertices
// steps. `color` tints the whole line (fades drive it through Colored). Caps, corners and (with
// rounded corners) segments whose colour is clear throughout are left out: they show nothing.
class LineRenderer final : public Cloneable<LineRenderer, Drawable>, public Colored
{
public:
    std::vector<Vec3> points;
    bool useWorldSpace = false;
    bool loop = false;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor{};
    Color endColor{};
    Gradient colorGradient;
    Color color{};
    int capVertices = 0;
    int cornerVertices = 0;

    Color GetColor() const override { return color; }
    void SetColor(const Color& value) override { color = value; }

    void Build(DrawBuilder& out) const override;
    bool WriteBuildKey(BuildKey& key) const override;
};

} // namespace engine
