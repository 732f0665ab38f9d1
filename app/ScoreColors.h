#pragma once

namespace pelluvia
{

// The colours of score texts.
enum class ScoreColors
{
    Yellow = 0,
    White,
    ColdGray,
};

} // namespace pelluvia
