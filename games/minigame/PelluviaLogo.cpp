/*
 * Enlarges the logo while it is pressed, and opens the page only after OnGateResult reports a
 * pass.
 */
#include "games/minigame/PelluviaLogo.h"

#include "app/ProductSite.h"
#include "platform/SystemBrowser.h"

#include "engine/core/Object.h"

#include <string>

namespace pelluvia::Korvel2d
{

void PelluviaLogo::Awake()
{
    // Kept once, so every press scales from this size and repeated presses don't add up.
    scaleDef = GetObject().LocalScale();
}

void PelluviaLogo::OnMouseDown()
{
    GetObject().SetLocalScale(scaleDef * 1.2f);
}

void PelluviaLogo::OnMouseUp()
{
    GetObject().SetLocalScale(scaleDef);
}

void PelluviaLogo::OnMouseUpAsButton()
{
    gateAsked.Raise(*this);
}

void PelluviaLogo::OnGateResult(bool passed)
{
    if (passed && !ProductSite::baseUrl.empty()) SystemBrowser::Open(std::string(ProductSite::baseUrl));
}

} // namespace pelluvia::Korvel2d
