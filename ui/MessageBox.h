#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// The message box: Show logs the box and remembers it; no widget is drawn.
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

    // Returns nullptr: there is no widget object.
    static MessageBox* Show(std::string_view hint, std::string_view title, int iEffectMode,
                            std::string_view subhint, bool isProtected);

    // The last box asked for, and how many were (tests).
    static const Shown& LastShown() { return state.lastShown; }
    static int ShownCount() { return state.shownCount; }
    // No box remembered, none counted (tests).
    static void ResetForTests();

private:
    struct State
    {
        Shown lastShown;
        int shownCount = 0;
    };
    static State state;
};

} // namespace pelluvia
