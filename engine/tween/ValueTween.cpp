/*
 * Animates one value: CaptureStart reads the start and fixes both ends, then Write blends them by
 * the eased progress and hands the result to the setter.
 */
#include "engine/tween/ValueTween.h"

#include "engine/tween/TweenValueOps.h"

#include <utility>

namespace engine::detail
{

template <class T>
ValueTween<T>::ValueTween(Handle<Instance> tweenTarget, Getter read, Setter write, T endValue, double seconds)
    : TweenCore(tweenTarget, seconds), getter(std::move(read)), setter(std::move(write)), requested(endValue)
{
}

template <class T>
void ValueTween<T>::CaptureStart()
{
    from = Alive() ? getter() : T{};
    to = relative ? Add(from, requested) : requested;
    change = Change(from, to);
}

template <class T>
double ValueTween<T>::Distance() const
{
    return detail::Distance(from, to);
}

template <class T>
void ValueTween<T>::Show(int loopIndex, double u, bool, const Pass&)
{
    Write(loopIndex, u);
}

template <class T>
void ValueTween<T>::ShowStart()
{
    Write(0, 0.0);
}

template <class T>
void ValueTween<T>::Write(int loopIndex, double u)
{
    if (!Alive()) return;
    T value = Mix(from, to, static_cast<float>(Eased(u)));
    // From 2 to 5 the change is 3, so halfway through loop index 2 a linear tween shows 3.5 + 3 *
    // 2 = 9.5.
    if (loopType == LoopType::Incremental && loopIndex > 0) value = Shift(value, change, loopIndex);
    // Rounded after the loop shift, so the stored ends and change stay exact.
    setter(snapping ? Snap(value) : value);
}

template class ValueTween<float>;
template class ValueTween<Vec2>;
template class ValueTween<Vec3>;
template class ValueTween<Color>;
template class ValueTween<Quat>;

} // namespace engine::detail
