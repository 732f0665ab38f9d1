#pragma once

namespace pelluvia
{

// How the transition screen covers a change of screen.
enum class TransitionMode
{
    None = 0,
    ForceOverlay,
    Norm,
    GroupScore,
};

} // namespace pelluvia
