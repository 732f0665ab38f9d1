/*
 * Keeps isStay in step with trigger contacts: a stay sets it, an exit clears it, and objects
 * IsTarget rejects change nothing.
 */
#include "tasks/choice/DropScript.h"

#include "engine/core/Object.h"

namespace pelluvia
{

bool DropScript::IsTarget(const engine::Component& other)
{
    return other.GetObject().Name().find("imagePlaceholder") != std::string::npos;
}

void DropScript::OnTriggerStay(engine::Component& other)
{
    if (IsTarget(other)) isStay = true;
}

void DropScript::OnTriggerExit(engine::Component& other)
{
    if (IsTarget(other)) isStay = false;
}

} // namespace pelluvia
