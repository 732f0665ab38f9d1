/*
 * Turns a press on the bar into true or false for one stored callback, by comparing the bar's
 * height with the two resting places in ScorePanel::shared.
 */
#include "scores/TopBarHelper.h"

#include "app/PelluviaController.h"
#include "scores/ScorePanel.h"

#include "engine/core/Object.h"

#include <cmath>
#include <utility>

namespace pelluvia
{

void TopBarHelper::SubscribeOnEvent(std::function<void(bool)> callback)
{
    action = std::move(callback);
}

void TopBarHelper::OnMouseDown()
{
    if (!action) return;
    const float y = GetObject().LocalPosition().y;
    // Scales with the padding: at 50, the bar may be 0.5 off.
    const float tolerance = PelluviaController::padding * 0.01f;
    if (std::fabs(y - ScorePanel::shared.yHalfHiddenPosition) < tolerance)
        action(true);
    else if (std::fabs(y - ScorePanel::shared.yShownPosition) < tolerance)
        action(false);
}

} // namespace pelluvia
