#pragma once

#include "engine/core/Math.h"
#include "engine/tween/TweenCore.h"

#include <functional>
#include <random>
#include <vector>

namespace engine::detail
{

// Shakes and punches: the value read at the start plus an offset that runs through a list of
// points at even intervals, starting from and ending on no offset. The setter is only called
// while the target is alive. Incremental loops restart.
class PathTween final : public TweenCore
{
public:
    using Getter = std::function<Vec3()>;
    using Setter = std::function<void(Vec3)>;

    PathTween(Handle<Instance> tweenTarget, Getter read, Setter write, std::vector<Vec3> points,
              double seconds);

    // Random offsets of up to `strength` per axis, one per 1/vibrato seconds (at least two).
    // Each turns away from the last by up to `randomness` degrees (0: straight back and forth)
    // and stays on the axes `strength` uses; `fadeOut` shrinks them towards the end.
    static std::vector<Vec3> ShakePoints(float seconds, Vec3 strength, int vibrato, float randomness,
                                         bool fadeOut, std::mt19937& random);
    // Out to `punch`, then back and forth with shrinking swings. `elasticity` (0..1) is how far
    // each backswing goes past the start, as a part of the swing out.
    static std::vector<Vec3> PunchPoints(float seconds, Vec3 punch, int vibrato, float elasticity);

protected:
    void CaptureStart() override;
    void Show(int loopIndex, double u, bool fire, const Pass& pass) override;
    void ShowStart() override;

private:
    void Write(double u);

    Getter getter;
    Setter setter;
    std::vector<Vec3> path;
    Vec3 from{0.0f};
};

} // namespace engine::detail
