#include "engagement/DeepLinkCtrl.h"

#include "app/Dbg.h"

namespace pelluvia
{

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
