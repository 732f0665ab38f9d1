#pragma once

#include "engine/core/Math.h"

#include <cmath>

// Arithmetic the value tweens need, one overload per tweenable type. Internal to the tween
// library. Quaternions compose instead of adding: a "change" is a rotation, applied on the left.
namespace engine::detail
{

inline float Mix(float a, float b, float t)
{
    return a + (b - a) * t;
}
inline Vec2 Mix(Vec2 a, Vec2 b, float t)
{
    return glm::mix(a, b, t);
}
inline Vec3 Mix(Vec3 a, Vec3 b, float t)
{
    return glm::mix(a, b, t);
}
inline Color Mix(const Color& a, const Color& b, float t)
{
    return Color::Lerp(a, b, t);
}
// Shortest way; t outside [0, 1] extrapolates along the same arc.
inline Quat Mix(const Quat& a, const Quat& b, float t)
{
    return glm::slerp(a, b, t);
}

// `value` moved by `by` (relative targets).
template <class T>
T Add(const T& value, const T& by)
{
    return value + by;
}
inline Color Add(const Color& value, const Color& by)
{
    return {value.r + by.r, value.g + by.g, value.b + by.b, value.a + by.a};
}
inline Quat Add(const Quat& value, const Quat& by)
{
    return glm::normalize(value * by);
}

// The change from `from` to `to`, in the form Shift takes.
template <class T>
T Change(const T& from, const T& to)
{
    return to - from;
}
inline Color Change(const Color& from, const Color& to)
{
    return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
}
inline Quat Change(const Quat& from, const Quat& to)
{
    const Quat change = glm::normalize(to * glm::inverse(from));
    return change.w < 0.0f ? -change : change; // the short way round
}

// `value` moved `times` times by `change` (incremental loops).
template <class T>
T Shift(const T& value, const T& change, int times)
{
    return value + change * static_cast<float>(times);
}
inline Color Shift(const Color& value, const Color& change, int times)
{
    const float k = static_cast<float>(times);
    return {value.r + change.r * k, value.g + change.g * k, value.b + change.b * k, value.a + change.a * k};
}
inline Quat Shift(const Quat& value, const Quat& change, int times)
{
    const float angle = glm::angle(change);
    if (angle < 1e-6f) return value;
    return glm::normalize(glm::angleAxis(angle * static_cast<float>(times), glm::axis(change)) * value);
}

// Distance for speed-based tweens: units, colour-space units, or degrees.
inline double Distance(float a, float b)
{
    return std::abs(b - a);
}
inline double Distance(Vec2 a, Vec2 b)
{
    return glm::distance(a, b);
}
inline double Distance(Vec3 a, Vec3 b)
{
    return glm::distance(a, b);
}
inline double Distance(const Color& a, const Color& b)
{
    return glm::distance(Vec4(a.r, a.g, a.b, a.a), Vec4(b.r, b.g, b.b, b.a));
}
inline double Distance(const Quat& a, const Quat& b)
{
    const float angle = glm::degrees(glm::angle(Change(a, b)));
    return angle > 180.0f ? 360.0f - angle : angle;
}

// Whole units (the snapping option); colours and rotations are left as they are.
inline float Snap(float v)
{
    return std::round(v);
}
inline Vec2 Snap(Vec2 v)
{
    return glm::round(v);
}
inline Vec3 Snap(Vec3 v)
{
    return glm::round(v);
}
inline Color Snap(const Color& v)
{
    return v;
}
inline Quat Snap(const Quat& v)
{
    return v;
}

} // namespace engine::detail
