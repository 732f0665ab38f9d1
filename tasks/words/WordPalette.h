#pragma once

#include "engine/core/Math.h"

namespace pelluvia
{

// The word colours of the word screens: seven bright colours by word index, and the neutral one.
class WordPalette final
{
public:
    WordPalette() = delete;
    static constexpr int count = 7;
    static engine::Color Word(int index);
    static engine::Color Neutral() { return {0.93f, 0.9f, 0.85f, 1.0f}; }
};

} // namespace pelluvia
