#pragma once

#include "games/minigame/MCtrl.h"

namespace pelluvia::Korvel2d
{

// One walker of the menu's demo parade: it walks to the far side and back, ten legs in all,
// mirrored at the end of each leg, and is destroyed after the last.
class DemoAnimator final : public MCtrl
{
public:
    // Legs of a walk; the walk of one leg takes (menu camera aspect / 0.7) x n seconds.
    static constexpr int legs = 10;

    // n: the walker's pace, a whole number from 10 to 17 chosen by the menu.
    void Play(int n);
};

} // namespace pelluvia::Korvel2d
