/*
 * Maps tween progress from 0 to 1 onto an eased value. Most families are written once as an "in"
 * curve, and Out and InOut derive the other two forms from it by mirroring. Bounce goes the other
 * way: its "out" curve is the written one. Back and elastic curves can leave the 0 to 1 range in
 * between, so callers must not assume a bounded result.
 */
#include "engine/tween/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine
{

namespace
{
constexpr float kPi = std::numbers::pi_v<float>;

// Four parabolas of equal steepness, each centred on its own low point. Since n equals d squared,
// neighbouring arcs meet at 1: at t = 2/d the second arc gives 0.25 + 0.75. The last one ends at
// 0.015625 + 0.984375 = 1.
float OutBounce(float t)
{
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d)
    {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d)
    {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The elastic "in" curve; out and in-out are built from it by symmetry.
float InElastic(float t, float amplitude, float period)
{
    // The formula gives about -0.0005 at t = 0 with amplitude 1 and period 0.3, so the ends are
    // pinned to exact values.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float shift;
    if (amplitude < 1.0f)
    {
        // An amplitude below 1 could not reach the end value, and asin below would have no result
        // for 1 / amplitude. A quarter period is what the other branch gives for amplitude 1.
        amplitude = 1.0f;
        shift = period / 4.0f;
    }
    else
    {
        // This shift makes the sine term equal 1 / amplitude at t = 1, so the curve arrives at 1
        // whatever the amplitude.
        shift = period / (2.0f * kPi) * std::asin(1.0f / amplitude);
    }
    const float u = t - 1.0f;
    return -(amplitude * std::pow(2.0f, 10.0f * u) * std::sin((u - shift) * (2.0f * kPi) / period));
}

// In-out curves: the "in" curve on the first half, mirrored on the second.
template <class In>
float InOut(float t, In in)
{
    // With the quadratic curve, t = 0.25 gives 0.125 and t = 0.75 gives 1 - 0.125 = 0.875. The
    // halves meet at 0.5 if in(1) is 1.
    return t < 0.5f ? in(2.0f * t) * 0.5f : 1.0f - in(2.0f - 2.0f * t) * 0.5f;
}

template <class In>
float Out(float t, In in)
{
    return 1.0f - in(1.0f - t);
}
} // namespace

float EaseValue(Ease ease, float t)
{
    const bool elastic = ease == Ease::InElastic || ease == Ease::OutElastic || ease == Ease::InOutElastic;
    // The third argument is an amplitude for elastic curves and an overshoot for back curves; the
    // rest ignore it. Period 0 selects the defaults in the switch.
    return EaseValue(ease, t, elastic ? 1.0f : 1.70158f, 0.0f);
}

float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period)
{
    t = std::clamp(t, 0.0f, 1.0f);
    const float s = overshootOrAmplitude;
    const auto sine = [](float x) { return 1.0f - std::cos(x * kPi / 2.0f); };
    const auto power = [](int n) { return [n](float x) { return std::pow(x, static_cast<float>(n)); }; };
    // Without the test the curve would start at 2^-10, about 0.001, instead of 0.
    const auto expo = [](float x) { return x <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * x - 10.0f); };
    const auto circ = [](float x) { return 1.0f - std::sqrt(std::max(0.0f, 1.0f - x * x)); };
    // Negative while x is below s / (s + 1), about 0.63 for the default, which is the pull back
    // before the move. An overshoot of 0 leaves a plain cubic.
    const auto back = [s](float x) { return x * x * ((s + 1.0f) * x - s); };
    // The in-out back curve pulls harder on each half so the whole keeps the same overshoot feel.
    const auto backInOut = [s](float x)
    {
        const float s2 = s * 1.525f;
        return x * x * ((s2 + 1.0f) * x - s2);
    };
    // Takes the period first and returns the curve, so the switch can choose a different default
    // for the in-out form.
    const auto elastic = [s](float p) { return [s, p](float x) { return InElastic(x, s, p); }; };
    const auto bounce = [](float x) { return 1.0f - OutBounce(1.0f - x); };

    switch (ease)
    {
    case Ease::Linear:
        return t;
    case Ease::InSine:
        return sine(t);
    case Ease::OutSine:
        return Out(t, sine);
    case Ease::InOutSine:
        return InOut(t, sine);
    case Ease::InQuad:
        return power(2)(t);
    case Ease::OutQuad:
        return Out(t, power(2));
    case Ease::InOutQuad:
        return InOut(t, power(2));
    case Ease::InCubic:
        return power(3)(t);
    case Ease::OutCubic:
        return Out(t, power(3));
    case Ease::InOutCubic:
        return InOut(t, power(3));
    case Ease::InQuart:
        return power(4)(t);
    case Ease::OutQuart:
        return Out(t, power(4));
    case Ease::InOutQuart:
        return InOut(t, power(4));
    case Ease::InQuint:
        return power(5)(t);
    case Ease::OutQuint:
        return Out(t, power(5));
    case Ease::InOutQuint:
        return InOut(t, power(5));
    case Ease::InExpo:
        return expo(t);
    case Ease::OutExpo:
        return Out(t, expo);
    case Ease::InOutExpo:
        return InOut(t, expo);
    case Ease::InCirc:
        return circ(t);
    case Ease::OutCirc:
        return Out(t, circ);
    case Ease::InOutCirc:
        return InOut(t, circ);
    case Ease::InBack:
        return back(t);
    case Ease::OutBack:
        return Out(t, back);
    case Ease::InOutBack:
        return InOut(t, backInOut);
    case Ease::InElastic:
        return elastic(period > 0.0f ? period : 0.3f)(t);
    case Ease::OutElastic:
        return Out(t, elastic(period > 0.0f ? period : 0.3f));
    case Ease::InOutElastic:
        return InOut(t, elastic(period > 0.0f ? period : 0.45f));
    case Ease::InBounce:
        return bounce(t);
    case Ease::OutBounce:
        return OutBounce(t);
    case Ease::InOutBounce:
        return InOut(t, bounce);
    }
    // Reached by a value that matches no case; it eases linearly.
    return t;
}

} // namespace engine
