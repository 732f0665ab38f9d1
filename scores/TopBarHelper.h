#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace pelluvia
{

// Reports presses on the shared top bar of the score counters: the subscriber gets true when
// the bar rests half hidden and false when it rests shown (each within 0.01 padding units of
// ScorePanel's places, compared with the bar's local y); a press while the bar slides between
// them, or with nobody subscribed, is ignored. Needs a collider on the same object to get
// presses. Main thread only.
class TopBarHelper final : public engine::Component
{
public:
    // Replaces the previous subscriber; an empty callback unsubscribes.
    void SubscribeOnEvent(std::function<void(bool)> callback);

    void OnMouseDown() override;

private:
    std::function<void(bool)> action;
};

} // namespace pelluvia
