#pragma once

#include "engine/tween/TweenCore.h"

#include <functional>

namespace engine::detail
{

// A tween from the value a getter reads at the start to an end value, written through a
// setter. Instantiated for float, Vec2, Vec3, Color and Quat. The setter is only called while
// the target is alive.
template <class T>
class ValueTween final : public TweenCore
{
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(T)>;

    ValueTween(Handle<Instance> tweenTarget, Getter read, Setter write, T endValue, double seconds);

protected:
    void CaptureStart() override;
    double Distance() const override;
    void Show(int loopIndex, double u, bool fire, const Pass& pass) override;
    void ShowStart() override;

private:
    void Write(int loopIndex, double u);

    Getter getter;
    Setter setter;
    T requested; // the end value, or the change when relative
    T from{};
    T to{};
    T change{};
};

} // namespace engine::detail
