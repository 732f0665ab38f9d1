#pragma once

#include "engine/tween/BasicTweenHandle.h"

#include <cstdint>

namespace engine
{

// A tween, as TweenManager returns it; see TweenHandleBase for its lifetime. A default handle
// names no tween. Sequences convert to it, so one field can keep either.
class TweenHandle final : public BasicTweenHandle<TweenHandle>
{
public:
    TweenHandle() = default;

private:
    friend class TweenManager;
    friend class SequenceHandle;
    TweenHandle(std::uint32_t managerSerial, std::uint64_t tweenId) : BasicTweenHandle(managerSerial, tweenId)
    {
    }
};

} // namespace engine
