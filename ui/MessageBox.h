#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// The message box of the widget kit, as far as the frame needs it so far: Show logs the box
// and remembers it; the widget itself comes with the widget kit.
class MessageBox final
{
public:
    MessageBox() = delete;

    // The texts of one box.
    struct Shown
    {
        std::string hint;
        std::string title;
        int effectMode = 0;
        std::string subhint;
        bool isProtected = false;
    };

    // Returns nullptr until the widget exists.
    static MessageBox* Show(std::string_view hint, std::string_view title, int iEffectMode,
                            std::string_view subhint, bool isProtected);

    // The last box asked for, and how many were (tests).
    static Shown lastShown;
    static int shownCount;
};

} // namespace pelluvia
