#include "app/ComponentS.h"

#include "app/NeverSleep.h"
#include "settings/Settings.h"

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
    if (Settings::AutoTest()) NeverSleep::SetNeverSleep();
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
