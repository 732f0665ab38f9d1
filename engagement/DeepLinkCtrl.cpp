#include "engagement/DeepLinkCtrl.h"

#include "app/Dbg.h"
#include "app/PlatformAPIs.h"

namespace pelluvia
{

void DeepLinkCtrl::Awake()
{
    PlatformAPIs::deepLinkFragment.Subscribe(*this, [this](std::string_view fragment)
                                             { Goto(fragment, false, true, false); });
}

void DeepLinkCtrl::Goto(std::string_view hash, bool isSystemScene, bool isExDeepLink, bool withoutDialogs)
{
    Dbg::Log("DeepLinkCtrl.Goto " + std::string(hash));
    lastHash = std::string(hash);
    lastIsSystemScene = isSystemScene;
    lastIsExDeepLink = isExDeepLink;
    lastWithoutDialogs = withoutDialogs;
    ++gotoCount;
}

} // namespace pelluvia
