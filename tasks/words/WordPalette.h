#pragma once

#include "engine/core/Math.h"

namespace pelluvia
{

// The word colours of the word screens: seven bright colours by word index, an eighth one that
// only a colour drawn at random may take, and the neutral one.
class WordPalette final
{
public:
    WordPalette() = delete;
    static constexpr int count = 7;
    static constexpr int drawnCount = 8;
    // The colour of word `index`, repeating every `count` words.
    static engine::Color Word(int index);
    // The colour drawn as `index`, 0 to drawnCount - 1 (clamped).
    static engine::Color Drawn(int index);
    static engine::Color Neutral() { return {0.93f, 0.9f, 0.85f, 1.0f}; }
};

} // namespace pelluvia
