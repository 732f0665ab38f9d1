/*
 * Funnels engine pointer reports and simulated calls into the same overridable handlers, keeping
 * the screen awake on real presses.
 */
#include "app/ComponentS.h"

#include "app/CoreSettings.h"
#include "app/NeverSleep.h"

namespace pelluvia
{

void ComponentS::SetMouseDown()
{
    OnMouseDownS();
}

void ComponentS::SetMouseUp()
{
    OnMouseUpS();
}

void ComponentS::SetMouseUpAsButton()
{
    OnMouseDownS();
    OnMouseUpAsButtonS();
    OnMouseUpS();
    // Simulated clicks count as activity only during an automatic test.
    if (CoreSettings::autoTest) NeverSleep::SetNeverSleep();
}

void ComponentS::OnMouseDown()
{
    OnMouseDownS();
    NeverSleep::SetNeverSleep();
}

void ComponentS::OnMouseUp()
{
    OnMouseUpS();
}

void ComponentS::OnMouseUpAsButton()
{
    OnMouseUpAsButtonS();
}

} // namespace pelluvia
