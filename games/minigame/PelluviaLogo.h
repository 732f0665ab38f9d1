#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"

namespace pelluvia::Korvel2d
{

// The maker's logo on the menu's about screen: pressed it grows to 1.2 times, released it
// returns to its size at creation, tapped it opens the maker's web page behind the parental
// gate. The gate lives above this layer: gateAsked asks for it and OnGateResult answers.
class PelluviaLogo final : public engine::Component
{
public:
    static inline engine::Signal<PelluviaLogo&> gateAsked;

    engine::Vec3 scaleDef{1.0f};

    // A passed gate opens the maker's page (ProductSite); a failed one does nothing.
    void OnGateResult(bool passed);

    void Awake() override;
    void OnMouseDown() override;
    void OnMouseUp() override;
    void OnMouseUpAsButton() override;
};

} // namespace pelluvia::Korvel2d
