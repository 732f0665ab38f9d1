#pragma once

namespace pelluvia
{

// The app's letter keyboards. Only the kinds that task content names are here so far; the
// keyboard comes with the widget kit.
class CustomKeyboard
{
public:
    enum class KeybType
    {
        // The system keyboard.
        None = 0,
        ColoredCircle = 1,
        WoodenSquare = 2,
    };
};

} // namespace pelluvia
