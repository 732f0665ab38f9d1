/*
 * Draws a larger copy of a plate's own sliced sprite behind it to give the plate an edge; the
 * child's name marks the work as done, so a second call on the same plate adds nothing.
 */
#include "tasks/choice/PlateRim.h"

#include "tasks/choice/ChoiceTemplates.h"
#include "tasks/toolkit/ToolkitSprites.h"
#include "ui/drawing/SlicedSizing.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"

namespace pelluvia
{

void PlateRim::Add(engine::Object& plate)
{
    const auto* face = plate.GetComponent<engine::SlicedSprite>();
    if (!face || !face->GetSprite() || plate.FindChild("plateRim")) return;
    // A plate showing a lesson's picture instead of a plates' sprite has no look to repeat.
    if (!ToolkitSprites::UnitSprite(plate.GetWorld(), ChoiceTemplates::plateCollection,
                                    face->GetSprite()->name))
        return;
    // The width counts on both sides: a 200 by 100 plate gets a 206 by 106 rim.
    const engine::Vec2 size = face->Size() + engine::Vec2(2.0f * width);
    engine::Object& rim = plate.GetWorld().CreateObject("plateRim", &plate);
    engine::SlicedSprite& look =
        ToolkitSprites::AddFace(rim, ChoiceTemplates::plateCollection, face->GetSprite()->name, size, color);
    look.anchor = face->anchor;
    // The corner grows by the same width, from 12 to 15 for instance, which keeps the band even
    // round the bends.
    SlicedSizing::SetSizeWithCorner(look, size, SlicedSizing::Corner(*face) + width);
    rim.SetLocalPosition({0.0f, 0.0f, 0.5f});
}

} // namespace pelluvia
