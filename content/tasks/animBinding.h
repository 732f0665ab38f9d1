#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One animation of a skeleton that starts another; delays in seconds.
class animBinding final : public TaskPart
{
public:
    animBinding() = default;
    explicit animBinding(const engine::Json& node);

    int skeleton_inx_caller = 0;
    std::string anim_caller;
    float caller_delay = 0.0f;
    float called_delay = 0.0f;
    int skeleton_inx_called = 0;
    std::string anim_called;
};

} // namespace pelluvia
