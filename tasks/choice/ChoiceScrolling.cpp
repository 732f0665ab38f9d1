/*
 * Works out how far a list has to move and hands the move to the handler's animation, with what
 * follows chained as its completion callback.
 */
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
                           // The return is measured from the position saved before the hint began.
                           // This runs after ScrollHint has returned, so its values are captured
                           // by copy and the scroller must still exist.
                           handler->AnimToPos({p.x, p.y - unit}, 0.2f, true, engine::Ease::Linear, callback);
                       });
}

void ChoiceScrolling::ScrollIntoView(ScrollingHandler& scroller, const engine::Object& area,
                                     const engine::Object& target, std::function<void()> then)
{
    ScrollSpanIntoView(scroller, area.Position().y - BoxHalfHeight(area),
                       area.Position().y + BoxHalfHeight(area), target.Position().y, BoxHalfHeight(target),
                       std::move(then));
}

void ChoiceScrolling::ScrollSpanIntoView(ScrollingHandler& scroller, float bottom, float top, float centre,
                                         float half, std::function<void()> then)
{
    float shift = 0.0f;
    // With a view from -50 to 50, a centre of 45 and a half of 10, the top sticks out by 5 and the
    // list's y drops by 5. A span overhanging both ends is aligned at the top.
    if (centre + half > top)
        shift = centre + half - top;
    else if (centre - half < bottom)
        shift = centre - half - bottom;
    const engine::Vec2 p = scroller.Position();
    scroller.AnimToPos({p.x, p.y - shift}, 0.2f, true, engine::Ease::OutQuad, std::move(then));
}

float ChoiceScrolling::BoxHalfHeight(const engine::Object& object)
{
    const auto* box = object.GetComponent<engine::BoxCollider>();
    return box ? box->size.y * object.LossyScale().y / 2.0f : 0.0f;
}

} // namespace pelluvia
