#pragma once

#include <algorithm>
#include <functional>

namespace engine
{

// What a tween does at the end of each loop but the last.
enum class LoopType
{
    Restart,     // jump back to the start values
    Yoyo,        // play the loop backwards, then forwards again
    Incremental, // continue from the end: each loop adds the change once more (sequences restart)
};

// How rotation tweens travel to an Euler target.
enum class RotateMode
{
    Shortest, // by the shortest way to the target orientation (at most 180 degrees per axis turn)
    Full,     // through the Euler values literally, so 0 -> 720 turns twice
};

// Tween and sequence callbacks; they run on the main thread, in the Tween phase or inside the
// control call that caused them.
using TweenCallback = std::function<void()>;

namespace detail
{
// Durations and positions given in seconds, with negatives taken as zero.
inline double AtLeastZero(float seconds)
{
    return std::max(0.0, static_cast<double>(seconds));
}
} // namespace detail

} // namespace engine
