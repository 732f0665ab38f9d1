#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// Stand-in: holds the last deep-link request for later work.
// The deep-link controller on the root object: the start-up and the platform bridge call its
// entry point (the bridge through PlatformAPIs::deepLinkFragment, as an exterior link, from
// Awake on), which logs the link and remembers it; it does not follow the link.
class DeepLinkCtrl final : public engine::Component
{
public:
    // Takes the link fragment ("/en-us/level1/97").
    void Goto(std::string_view hash, bool isSystemScene, bool isExDeepLink, bool withoutDialogs);
    void Goto(std::string_view hash) { Goto(hash, false, false, false); }

    void Awake() override;

    // Set by the home loader when home is shown.
    bool isGotoComplete = false;

    // The last request.
    std::string lastHash;
    bool lastIsSystemScene = false;
    bool lastIsExDeepLink = false;
    bool lastWithoutDialogs = false;
    int gotoCount = 0;
};

} // namespace pelluvia
