#pragma once

#include "games/minigame/MCtrl.h"

namespace engine
{
class ClippedSprite;
}

namespace pelluvia
{
class IPelText;
}

namespace pelluvia::Korvel2d
{

// The health count and the HUD parts that show it.
struct HealthHandlerShared
{
    int points = 100;
    engine::Handle<engine::ClippedSprite> heartUpSpr;
    engine::Handle<engine::Component> text; // the number's IPelText component
};

// The HUD's health counter with the heart's fill. Health below 0 ends the game: the player
// glides back to its start in 2 s, then the game exits. The count is process-wide and kept
// from run to run unless Init sets it.
class HealthHandler final : public MCtrl
{
public:
    using Shared = HealthHandlerShared;
    static inline Shared shared;
    static void ResetForTests() { shared = Shared(); }

    static void Init(int point);
    static void AddPoints(int count);

    void Awake() override;

    // Where a counter's number stands on a panel centred on its position (the score's): right-
    // aligned inside the panel that hangs below the position, in front of its picture. The heart
    // panel lies left of its position and takes the number half a panel (2 units) further left.
    static constexpr engine::Vec3 counterTextPosition{1.6f, -1.0f, -0.5f};
    static constexpr float heartPanelShift = -2.0f;
    // The width of the number's dark rim, a share of its em (the level's 1-unit font is about a
    // twenty-sixth of the screen height, so 0.08 of it is some 2 pixels at 720).
    static constexpr float counterRimShare = 0.08f;
    // The counters' number: a text "ScoreText" on `object`, white, aligned middle right, moved
    // shiftX units along x.
    static IPelText* CreateCounterText(engine::Object& object, float shiftX = 0.0f);

private:
    static void Show();
};

} // namespace pelluvia::Korvel2d
