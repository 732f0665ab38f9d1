#pragma once

#include "content/TaskBehaviour.h"

namespace pelluvia
{

// The behaviour of the error task and of every type without a behaviour class: when the
// engine starts it (the frame after it was added) it hangs the error task screen under its
// object, keeping the screen's world position.
class TaskErrorBehaviour final : public TaskBehaviour
{
public:
    void Start() override;
};

} // namespace pelluvia
