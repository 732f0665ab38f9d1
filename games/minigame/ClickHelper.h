#pragma once

#include "engine/core/Component.h"

#include <functional>

namespace pelluvia::Korvel2d
{

// A tappable HUD object: a tap on its collider calls its one subscriber, or without one
// shows the menu in continue mode when a menu is in use.
class ClickHelper final : public engine::Component
{
public:
    std::function<void()> OnClick;

    void SubscribeOnClick(std::function<void()> callback) { OnClick = std::move(callback); }
    void OnMouseUpAsButton() override;
};

} // namespace pelluvia::Korvel2d
