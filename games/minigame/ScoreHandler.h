#pragma once

#include "games/minigame/MCtrl.h"

namespace pelluvia::Korvel2d
{

// The points count and the HUD text that shows it.
struct ScoreHandlerShared
{
    int points = 0;
    engine::Handle<engine::Component> text; // the number's IPelText component
};

// The HUD's points counter; points never end the game. Process-wide, kept from run to run
// unless Init sets it.
class ScoreHandler final : public MCtrl
{
public:
    using Shared = ScoreHandlerShared;
    static inline Shared shared;
    static void ResetForTests() { shared = Shared(); }

    static void Init(int point);
    static void AddPoints(int count);

    void Awake() override;
};

} // namespace pelluvia::Korvel2d
