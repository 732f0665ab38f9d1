#pragma once

#include "engine/core/Component.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The deep-link controller on the root object. Only the entry point the start-up and the
// platform bridge call is here so far; following a link (parsing the fragment, switching
// language and level, opening the lesson or task) comes with the deep-link work. Until then a
// link is logged and remembered.
class DeepLinkCtrl final : public engine::Component
{
public:
    // Follows the link fragment ("/en-us/level1/97").
    void Goto(std::string_view hash, bool isSystemScene, bool isExDeepLink, bool withoutDialogs);
    void Goto(std::string_view hash) { Goto(hash, false, false, false); }

    // Set by the home loader when home is shown.
    bool isGotoComplete = false;

    // The last request (until links are followed).
    std::string lastHash;
    bool lastIsSystemScene = false;
    bool lastIsExDeepLink = false;
    bool lastWithoutDialogs = false;
    int gotoCount = 0;
};

} // namespace pelluvia
