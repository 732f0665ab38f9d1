#pragma once

namespace pelluvia
{

// How a finished task shows that it is done.
enum class ShowDoneMode
{
    None = 0,
    Default,
    DoneButtonClick,
    UpButtonClick,
    ThumbnailEffect,
};

} // namespace pelluvia
