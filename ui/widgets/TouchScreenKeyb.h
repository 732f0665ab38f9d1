#pragma once

#include "engine/core/Math.h"

#include <string>
#include <string_view>

namespace pelluvia
{

// The state of TouchScreenKeyb, with its values before any keyboard was opened.
struct TouchScreenKeybState
{
    // Last text read from or pushed to the keyboard.
    std::u16string tempTxt;
    // Length (UTF-16 units) of the keyboard text as last counted by getInputChar and setText.
    float keybTextLength_Last = 0.0f;
    // The keyboard text itself as last counted by getInputChar and setText: the base its diff
    // compares with.
    std::u16string inputCharTextLast;
    // Keyboard text as last seen by getInputStr or pushed by setText.
    std::u16string keyboardTextPrev;
    bool _active = false;
    bool _visible = false;
    // World y of the keyboard's top edge.
    float _PosY_top = -1000.0f;
    // Text was just pushed; the next getInputChar reports nothing.
    bool bIsSetText = false;
    // Screen pixels, as last reported.
    int keybHeight = 0;
    // The known-focus-loss mark as this bridge last set it.
    bool focusLossMarked = false;
};

// The static bridge to the system's soft keyboard (through AndroidPlugin; on the desktop its
// stand-in types the physical keyboard's text into its line while it is open). It keeps whether
// the app opened the keyboard, whether it is on screen, its top edge and the texts last seen.
// Texts are UTF-16; lengths count UTF-16 units. Main thread only.
class TouchScreenKeyb final
{
    static inline TouchScreenKeybState state;

public:
    TouchScreenKeyb() = delete;

    enum class KeybType
    {
        Default = 0,
    };

    // The text meaning "the keyboard line became empty" (one U+0000), as getInputStr returns it.
    static constexpr std::u16string_view emptiedMarker{u"\0", 1};

    // Opens the keyboard; only hideInput and fontColor reach it (a fully transparent black font
    // colour asks for the plug-in's lilac instead). Returns the plug-in's reply ("ok" when it
    // opened, then the bridge is active), "" without asking when already active. Any other reply
    // is logged as "AndroidKeyboardError: " + reply.
    static std::string Open(KeybType keybType, bool hideInput, bool autocorrection, bool multiline,
                            const engine::Color& fontColor);
    // Asks whether the keyboard is open and updates active, visible and the focus-loss mark.
    static bool IsClose();
    static bool Active() { return state._active; }
    // false also hides the keyboard and clears visible and the focus-loss mark.
    static void SetActive(bool value);
    static bool visible() { return state._visible; }
    // Pushes text into the keyboard line; "_active == false" (nothing pushed) while inactive,
    // else the plug-in's reply.
    static std::string setText(std::u16string_view text);
    // World y of the keyboard's top edge; the screen's bottom edge (and not visible) when the
    // reported height is below one pixel.
    static float getPosY_top();
    // The keyboard line's whole text when it changed since the last call, "" when it did not,
    // emptiedMarker when it became empty; "" while not visible. The argument is not used.
    static std::u16string getInputStr(int allText_length);
    // The key events since the last call, found by comparing the keyboard text with the text
    // last counted: one "\b" (U+0008) per character removed from the end of their common start,
    // then the characters that follow it in the new text. Two characters typed between two calls
    // give both; an autocorrect replacement gives its backspaces and the new word. "" while
    // inactive, when nothing changed, and on the first call after setText (whose text becomes
    // the base).
    static std::u16string getInputChar();
    // Sets PlatformAPIs' known-focus-loss mark when it differs from what this bridge last set,
    // so that the keyboard taking the focus is not read as the app being left (and a closed
    // keyboard polled every frame does not keep renewing the mark's grace time).
    static void SetKnownFocusLossFlag(bool value);

    static const TouchScreenKeybState& State() { return state; }
    static void ResetForTests() { state = TouchScreenKeybState(); }
};

} // namespace pelluvia
