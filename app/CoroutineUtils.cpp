/*
 * Starts a guarded routine on the owner, putting a no-op in place of an empty callback, so an
 * exception then ends the routine unreported.
 */
#include "app/CoroutineUtils.h"

#include "engine/core/Component.h"

namespace pelluvia
{

engine::RoutineHandle CoroutineUtils::StartThrowingCoroutine(engine::Component& owner,
                                                             engine::Routine enumerator, DoneCallback done)
{
    if (!done) done = [](std::exception_ptr) {};
    return owner.StartGuardedRoutine(std::move(enumerator), std::move(done));
}

} // namespace pelluvia
