#pragma once

namespace pelluvia
{

// How an image is fitted into its frame.
enum class Fit
{
    Best = 0,
    Height,
    Width,
    Stretch,
};

} // namespace pelluvia
