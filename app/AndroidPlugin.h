#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

class SoftKeyboard;

// The calls into the app's soft-keyboard plug-in (the activity's field "keyb"), which also
// answers the music volume. Without an activity or plug-in every call logs a warning and
// gives its failure value, never an error: getMusicVolume -1, getKeyboardHeight 0 (hidden),
// OpenKeyboard and setText an error text (not "ok"), getText "", hideKeyboard -1, isActive false.
// Main thread only.
class AndroidPlugin final
{
public:
    AndroidPlugin() = delete;

    // The plug-in, or nullptr (with a warning). Not owned.
    static SoftKeyboard* keybObj();

    // The music stream volume 0..1.
    static float getMusicVolume();
    // Screen pixels of the keyboard plus the padding unit cut to a whole number; below 1 means
    // hidden.
    static int getKeyboardHeight();
    // "ok" when the keyboard opened, else an error text. Colours are 32-bit ARGB; heights and
    // font size in screen pixels.
    static std::string OpenKeyboard(bool hideInput, int fontColorARGB, int bgColorARGB, int iHeight_dp,
                                    int sizeFont_dp);
    static std::string getText();
    static std::string setText(std::string_view text);
    static int hideKeyboard();
    static bool isActive();

    static constexpr std::string_view missingPluginError = "no keyboard plug-in";
};

} // namespace pelluvia
