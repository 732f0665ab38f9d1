/*
 * Ties each engagement scene class to the screen name it is looked up by. The names are the lookup
 * keys, so a renamed screen must be changed here as well.
 */
#include "engagement/EngagementScreens.h"

#include "content/TaskScreens.h"
#include "engagement/LabScene.h"
#include "engagement/NotifyScene.h"
#include "engagement/PaperScene.h"
#include "engagement/RateScreen.h"
#include "engagement/ShareScreen.h"

#include "engine/core/Object.h"

namespace pelluvia
{

void EngagementScreens::RegisterScreens()
{
    TaskScreens::RegisterComponent<NotifyScene>("NotifyScene");
    TaskScreens::RegisterComponent<RateScreen>("RateScreen");
    TaskScreens::RegisterComponent<ShareScreen>("ShareScreen");
    TaskScreens::RegisterComponent<PaperScene>("PaperScene");
    TaskScreens::RegisterComponent<LabScene>("LabScene");
}

} // namespace pelluvia
