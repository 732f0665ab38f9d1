#pragma once

#include "engine/core/Instance.h"

namespace pelluvia
{

// Answers the developer test scenes' asks (BackendTestScene) with the back-end account and the
// feedback sender of the social layer, and uploads the pictures a colouring task sends to the
// back end (as "screenshot.png", reporting whether the server accepted it), for as long as
// `owner` lives (at start-up the root object). Call once per owner.
class SocialShellWiring final
{
public:
    SocialShellWiring() = delete;

    static void Connect(const engine::Instance& owner);
};

} // namespace pelluvia
