/*
 * Builds lists of offsets for shakes and punches and plays one back on top of a start value. Both
 * static builders leave the last point at zero, so the motion ends where it began. CaptureStart
 * stores the value in `from`, and Show and ShowStart then go through Write, which adds the
 * interpolated offset, so the capture has to come first.
 */
#include "engine/tween/PathTween.h"

#include "engine/tween/TweenValueOps.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine::detail
{

namespace
{
// Vibrato 10 over 0.5 s gives 5 points; over 0.1 s it gives 1, raised to 2 so that one swing fits
// before the closing zero.
int PointCount(float seconds, int vibrato)
{
    return std::max(
        2, static_cast<int>(std::lround(static_cast<float>(std::max(0, vibrato)) * std::max(0.0f, seconds))));
}

// A unit vector on the axes `mask` leaves (1 for a used axis, 0 for an unused one).
Vec3 RandomDirection(Vec3 mask, std::mt19937& random)
{
    std::uniform_real_distribution<float> unit(-1.0f, 1.0f);
    for (int attempt = 0; attempt < 16; ++attempt)
    {
        const Vec3 v = Vec3(unit(random), unit(random), unit(random)) * mask;
        const float length = glm::length(v);
        if (length > 1e-3f && length <= 1.0f) return v / length;
    }
    // `mask` needs a used axis here, as a zero vector cannot be normalized; ShakePoints returns
    // early in that case.
    return glm::normalize(mask);
}
} // namespace

PathTween::PathTween(Handle<Instance> tweenTarget, Getter read, Setter write, std::vector<Vec3> points,
                     double seconds)
    : TweenCore(tweenTarget, seconds), getter(std::move(read)), setter(std::move(write)),
      path(std::move(points))
{
}

std::vector<Vec3> PathTween::ShakePoints(float seconds, Vec3 strength, int vibrato, float randomness,
                                         bool fadeOut, std::mt19937& random)
{
    const int count = PointCount(seconds, vibrato);
    std::vector<Vec3> points(count, Vec3(0.0f));
    const Vec3 mask(strength.x != 0.0f, strength.y != 0.0f, strength.z != 0.0f);
    if (mask == Vec3(0.0f)) return points;
    std::uniform_real_distribution<float> turn(-std::abs(randomness), std::abs(randomness));
    Vec3 direction = RandomDirection(mask, random);
    for (int i = 0; i < count - 1; ++i)
    {
        if (i > 0)
        {
            // Turn the reverse of the last direction by a random angle, within the used axes.
            const Vec3 back = -direction;
            Vec3 side = RandomDirection(mask, random);
            // Keeps only the part at right angles to `back`. With a single used axis nothing is
            // left, and the direction simply reverses.
            side -= back * glm::dot(side, back);
            const float angle = glm::radians(turn(random));
            direction = glm::length(side) > 1e-3f
                            ? glm::normalize(back * std::cos(angle) + glm::normalize(side) * std::sin(angle))
                            : back;
        }
        const float decay = fadeOut ? static_cast<float>(count - i) / static_cast<float>(count) : 1.0f;
        points[i] = direction * strength * decay;
    }
    return points;
}

std::vector<Vec3> PathTween::PunchPoints(float seconds, Vec3 punch, int vibrato, float elasticity)
{
    const int count = PointCount(seconds, vibrato);
    elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    std::vector<Vec3> points(count, Vec3(0.0f));
    for (int i = 0; i < count - 1; ++i)
    {
        const float decay = static_cast<float>(count - i) / static_cast<float>(count);
        // With 5 points, a punch of 10 and elasticity 0.5, the list is 10, -4, 6, -2, 0.
        points[i] = i % 2 == 0 ? punch * decay : -punch * elasticity * decay;
    }
    return points;
}

void PathTween::CaptureStart()
{
    from = Alive() ? getter() : Vec3(0.0f);
}

void PathTween::Show(int, double u, bool, const Pass&)
{
    Write(u);
}

void PathTween::ShowStart()
{
    Write(0.0);
}

void PathTween::Write(double u)
{
    if (!Alive()) return;
    // Clamped because back and elastic curves leave [0, 1] and would index outside the path. With
    // 5 points, 0.5 gives position 2.5: halfway from point 1 to point 2.
    const double position = std::clamp(Eased(u), 0.0, 1.0) * static_cast<double>(path.size());
    // At progress 1 the position equals the point count, so the last segment is kept and its
    // fraction becomes 1.
    const auto segment = std::min(static_cast<std::size_t>(position), path.size() - 1);
    const Vec3 start = segment == 0 ? Vec3(0.0f) : path[segment - 1];
    const Vec3 offset =
        Mix(start, path[segment], static_cast<float>(position - static_cast<double>(segment)));
    setter(snapping ? Snap(from + offset) : from + offset);
}

} // namespace engine::detail
