#pragma once

namespace pelluvia
{

// The kinds of the app's letter keyboards, as task content names them; the scene keyboard
// (CustomKeyboard) draws them.
enum class KeybType
{
    // The system keyboard.
    None = 0,
    ColoredCircle = 1,
    WoodenSquare = 2,
};

} // namespace pelluvia
