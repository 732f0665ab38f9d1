#include "tasks/choice/ChoiceScrolling.h"

#include "app/PelluviaController.h"
#include "ui/scrolling/ScrollingHandler.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

namespace pelluvia
{

void ChoiceScrolling::ScrollHint(ScrollingHandler& scroller, std::function<void()> callback)
{
    const engine::Vec2 p = scroller.Position();
    const float unit = PelluviaController::padding;
    ScrollingHandler* handler = &scroller;
    handler->AnimToPos({p.x, p.y + PelluviaController::ScreenHeight / 10.0f}, 0.2f, false,
                       engine::Ease::Linear,
                       [handler, p, unit, callback] {
                           handler->AnimToPos({p.x, p.y - unit}, 0.2f, true, engine::Ease::Linear, callback);
                       });
}

void ChoiceScrolling::ScrollIntoView(ScrollingHandler& scroller, const engine::Object& area,
                                     const engine::Object& target, std::function<void()> then)
{
    const float top = area.Position().y + BoxHalfHeight(area);
    const float bottom = area.Position().y - BoxHalfHeight(area);
    const float e = BoxHalfHeight(target);
    const float k = target.Position().y;
    float shift = 0.0f;
    if (k + e > top)
        shift = k + e - top;
    else if (k - e < bottom)
        shift = k - e - bottom;
    const engine::Vec2 p = scroller.Position();
    scroller.AnimToPos({p.x, p.y - shift}, 0.2f, true, engine::Ease::OutQuad, std::move(then));
}

float ChoiceScrolling::BoxHalfHeight(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    return box ? box->size.y * object.LossyScale().y / 2.0f : 0.0f;
}

} // namespace pelluvia
