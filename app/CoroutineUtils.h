#pragma once

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <exception>
#include <functional>

namespace engine
{
class Component;
}

namespace pelluvia
{

// Runs a routine so that an exception inside it ends it and is handed to `done` instead of
// going further; `done` gets null after a normal end.
class CoroutineUtils final
{
public:
    CoroutineUtils() = delete;
    using DoneCallback = std::function<void(std::exception_ptr)>;

    static engine::RoutineHandle StartThrowingCoroutine(engine::Component& owner, engine::Routine enumerator,
                                                        DoneCallback done);
};

} // namespace pelluvia
