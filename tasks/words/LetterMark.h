#pragma once

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <vector>

namespace pelluvia
{

// The marks of one letter-grid tile (FindWordsLetterGrid), on the tile's object, added the first
// time the tile is marked: the ids of the selections that hold it and, when tinted, the tile's
// colour by their number (defColor without ids, selectedColor with one, doubleSelectedColor with
// two or more), reached by a tweenSeconds tween that runs to its end before the next one starts.
// An untinted mark only keeps the ids (grids whose owners colour their tiles themselves).
class LetterMark final : public engine::Component
{
public:
    static constexpr float tweenSeconds = 0.3f;

    std::vector<int> idMarkList;
    engine::Color defColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color selectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color doubleSelectedColor{1.0f, 1.0f, 1.0f, 1.0f};
    bool tinted = false;

    bool Holds(int idMark) const;
    // The colour the tile goes to for its ids now.
    const engine::Color& TargetColor() const;
    void Update() override;

private:
    engine::TweenHandle colorTw;
};

} // namespace pelluvia
