/*
 * Links the object to its task and reads nothing from the JSON.
 */
#include "content/tasks/TEventObject.h"

namespace pelluvia
{

void TEventObject::UpdateFromJson(Task& t, const engine::Json& /*obj*/)
{
    task = &t;
}

} // namespace pelluvia
