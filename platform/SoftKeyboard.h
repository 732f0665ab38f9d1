#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// The desktop stand-in of the app's soft-keyboard plug-in (the activity's field "keyb"): the
// desktop keyboard types into its text line while it is open (Type, fed once per frame with
// the frame's typed text). The keyboard height is the configured one while open, 0 when hidden.
// Answers as the plug-in does: "ok" on success. Main thread only.
class SoftKeyboard final
{
public:
    // Opens the keyboard; colours are 32-bit ARGB, sizes in screen pixels. Always "ok" here.
    std::string OpenKeyboard(bool hideInput, int fontColorARGB, int bgColorARGB, int iHeight_dp,
                             int sizeFont_dp);
    std::string getText() const { return text; }
    std::string setText(std::string_view value);
    int hideKeyboard();
    bool isActive() const { return active; }
    // Screen pixels; 0 when hidden.
    int getKeyboardHeight() const;
    // The music stream volume, 0..1.
    float getMusicVolume() const;

    // Applies typed text while open: characters are appended, "\b" removes the last character,
    // "\n" and "\r" are ignored (the input line has one line).
    void Type(std::string_view typed);

    // What the last OpenKeyboard asked for (tests).
    bool inputHidden = false;
    int fontColor = 0;
    int backgroundColor = 0;
    int inputHeight = 0;
    int fontSize = 0;

private:
    std::string text;
    bool active = false;
};

} // namespace pelluvia
