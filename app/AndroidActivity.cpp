/*
 * Asks the platform for its activity on each call, so a null answer is logged and passed on.
 */
#include "app/AndroidActivity.h"

#include "app/Dbg.h"
#include "platform/DesktopActivity.h"

namespace pelluvia
{

DesktopActivity* AndroidActivity::activityObj()
{
    DesktopActivity* activity = DesktopActivity::Current();
    if (!activity) Dbg::LogWarning("AndroidActivity: the platform has no current activity");
    return activity;
}

} // namespace pelluvia
