#pragma once

#include "content/TaskBehaviour.h"

namespace pelluvia
{

// The behaviour of a task type whose screen depends only on its model: Init builds the screen
// that Derived::ScreenFor picks for the current task, or the error screen when the current task
// is not a Model or, where Derived has a Playable(model), when that says the task has nothing
// to do; then hangs it under this object.
template <class Model, class Derived>
class ModelScreenBehaviour : public TaskBehaviour
{
public:
    void Init() override
    {
        const auto* model = dynamic_cast<const Model*>(CurrentTask());
        bool playable = model != nullptr;
        if constexpr (requires { Derived::Playable(*model); })
            playable = playable && Derived::Playable(*model);
        BuildScreen(playable ? Derived::ScreenFor(*model) : ScreenChoice::ErrorScreen());
        TaskBehaviour::Init();
    }
};

} // namespace pelluvia
