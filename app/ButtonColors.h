#pragma once

namespace pelluvia
{

// The colours of the standard buttons.
enum class ButtonColors
{
    Red = 0,
    RedDisabled,
    Blue,
    BlueDisabled,
    Green,
    GreenDisabled,
    Yellow,
    YellowDisabled,
    Gray,
    Black,
    Brown = 10,
};

} // namespace pelluvia
