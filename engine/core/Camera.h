#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine
{

// An orthographic camera looking along its object's +z. orthographicSize is half the view
// height in world units; the width follows the aspect (the screen's, unless overridden).
// Screen points are pixels from the lower-left corner; their z is the distance in front of
// the camera. Cameras draw in ascending depth.
class Camera final : public Cloneable<Camera>
{
public:
    float orthographicSize = 5.0f;
    Color backgroundColor{0.0f, 0.0f, 0.0f, 1.0f};
    bool clearColor = true;
    float depth = 0.0f;
    std::uint32_t cullingMask = 0xFFFFFFFFu;
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    // Normalised viewport within the screen.
    Rect viewport{0.0f, 0.0f, 1.0f, 1.0f};

    float Aspect() const;
    void SetAspect(float value) { aspectOverride = value; }
    void ResetAspect() { aspectOverride = 0.0f; }

    Rect PixelRect() const;
    // World units per pixel, vertically.
    float UnitsPerPixel() const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;
    Vec3 ViewportToWorldPoint(Vec3 viewportPoint) const;
    // Starts on the near plane and runs along the camera's forward.
    Ray ScreenPointToRay(Vec2 screen) const;

    Mat4 ViewMatrix() const;
    Mat4 ProjectionMatrix() const;

    void Awake() override;
    void OnDestroy() override;

private:
    float aspectOverride = 0.0f;
};

} // namespace engine
