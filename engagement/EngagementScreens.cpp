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
    TaskScreens::Register("NotifyScene",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<NotifyScene>(); });
    TaskScreens::Register("RateScreen",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<RateScreen>(); });
    TaskScreens::Register("ShareScreen",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<ShareScreen>(); });
    TaskScreens::Register("PaperScene",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<PaperScene>(); });
    TaskScreens::Register("LabScene",
                          [](engine::Object& target, int) -> engine::Component&
                          { return target.AddComponent<LabScene>(); });
}

} // namespace pelluvia
