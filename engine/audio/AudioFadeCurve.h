#pragma once

namespace engine
{

// How a volume fade moves from its start to its target over its duration.
enum class AudioFadeCurve
{
    Linear,
    InCirc, // slow start, fast end: 1 - sqrt(1 - t^2)
};

} // namespace engine
