#pragma once

#include <functional>

namespace engine
{

// Easing curves: map linear progress t in [0, 1] to eased progress. Every curve gives 0 at
// t = 0 and 1 at t = 1; back and elastic curves leave [0, 1] in between.
enum class Ease
{
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// A custom curve: linear progress in [0, 1] to eased progress (0 and 1 at the ends, by
// convention; values outside [0, 1] overshoot).
using EaseFunction = std::function<float(float)>;

// Eased progress of `ease` at t (clamped to [0, 1]) with the curve's usual shape: back
// curves overshoot by 1.70158, elastic curves have amplitude 1 and period 0.3 (0.45 in-out).
float EaseValue(Ease ease, float t);
// The same with a chosen shape: `overshootOrAmplitude` is the back curves' overshoot and the
// elastic curves' amplitude (below 1 counts as 1); `period` is the elastic period as a part of
// the whole curve (0 or less: the default). Other curves ignore both.
float EaseValue(Ease ease, float t, float overshootOrAmplitude, float period);

} // namespace engine
