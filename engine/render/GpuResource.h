#pragma once

namespace engine
{

// A render back end's copy of something on the graphics device (a texture, a render
// target). Owned by the object it mirrors and released with it; a back end that has gone
// away leaves the device copy alone when it is released.
class GpuResource
{
public:
    virtual ~GpuResource() = default;
};

} // namespace engine
