/*
 * Converts between world, viewport and screen pixels for an orthographic camera, and builds its
 * matrices. Viewport coordinates run from 0 to 1 across the camera's rectangle, and the screen
 * methods add PixelRect on top of them. An active camera is listed in its World from Awake to
 * OnDestroy.
 */
#include "engine/core/Camera.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace engine
{

void Camera::Awake()
{
    GetWorld().cameras.push_back(this);
}

void Camera::OnDestroy()
{
    // The list holds plain pointers, so the camera must leave it before it goes away.
    std::erase(GetWorld().cameras, this);
}

float Camera::Aspect() const
{
    // An override changes the visible width only; PixelRect stays as it is.
    if (aspectOverride > 0.0f) return aspectOverride;
    const Rect px = PixelRect();
    return px.height > 0.0f ? px.width / px.height : 1.0f;
}

Rect Camera::PixelRect() const
{
    const Screen& screen = GetWorld().GetScreen();
    const auto w = static_cast<float>(screen.width);
    const auto h = static_cast<float>(screen.height);
    return {viewport.x * w, viewport.y * h, viewport.width * w, viewport.height * h};
}

float Camera::UnitsPerPixel() const
{
    const Rect px = PixelRect();
    // `orthographicSize` is half the visible height: size 5 over 1000 pixels gives 0.01 units per
    // pixel.
    return px.height > 0.0f ? orthographicSize * 2.0f / px.height : 0.0f;
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const
{
    const Vec3 local = GetObject().InverseTransformPoint(world);
    // Scale of the camera object does not zoom; undo it.
    const Vec3 scale = GetObject().LossyScale();
    const Vec3 p = local * scale;
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    // With size 5 and aspect 2, `halfW` is 10, so p.x = 5 gives (0.5 + 1) * 0.5 = 0.75. z stays a
    // distance in front of the camera.
    return {(p.x / halfW + 1.0f) * 0.5f, (p.y / halfH + 1.0f) * 0.5f, p.z};
}

Vec3 Camera::ViewportToWorldPoint(Vec3 v) const
{
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    const Vec3 scale = GetObject().LossyScale();
    // The inverse of WorldToViewportPoint: TransformPoint will apply the scale, so it is divided
    // out first. An axis scaled to 0 skips the division.
    auto divide = [](float a, float b) { return b != 0.0f ? a / b : a; };
    const Vec3 local{divide((v.x * 2.0f - 1.0f) * halfW, scale.x),
                     divide((v.y * 2.0f - 1.0f) * halfH, scale.y), divide(v.z, scale.z)};
    return GetObject().TransformPoint(local);
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const
{
    const Vec3 v = WorldToViewportPoint(world);
    const Rect px = PixelRect();
    return {px.x + v.x * px.width, px.y + v.y * px.height, v.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const
{
    const Rect px = PixelRect();
    // An empty rectangle gives 0 rather than a division by zero.
    const float vx = px.width > 0.0f ? (screen.x - px.x) / px.width : 0.0f;
    const float vy = px.height > 0.0f ? (screen.y - px.y) / px.height : 0.0f;
    return ViewportToWorldPoint({vx, vy, screen.z});
}

Ray Camera::ScreenPointToRay(Vec2 screen) const
{
    // Starts on the near plane; all rays are parallel, as the projection has no perspective.
    return {ScreenToWorldPoint({screen.x, screen.y, nearClip}), glm::normalize(GetObject().Forward())};
}

Mat4 Camera::ViewMatrix() const
{
    const Object& o = GetObject();
    // Built from position and rotation alone, so the object's scale does not zoom here either.
    const Mat4 placement = glm::translate(Mat4(1.0f), o.Position()) * glm::mat4_cast(o.Rotation());
    return glm::inverse(placement);
}

Mat4 Camera::ProjectionMatrix() const
{
    const float halfH = orthographicSize;
    const float halfW = orthographicSize * Aspect();
    // View space looks along +z; map near..far to the GL depth range.
    Mat4 projection = glm::ortho(-halfW, halfW, -halfH, halfH, nearClip, farClip);
    // glm::ortho expects a view along -z, so z is negated before it is applied.
    return projection * glm::scale(Mat4(1.0f), Vec3(1.0f, 1.0f, -1.0f));
}

} // namespace engine
