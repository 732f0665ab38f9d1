#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The single modal dialog's state: what is shown, the click handlers and the press of a button;
// no panel is drawn. All state is static; main thread only.
class DialogM final
{
public:
    DialogM() = delete;

    using ButtonHandler = std::function<void(int buttonId)>;

    // The texts of the dialog shown.
    struct Content
    {
        std::string type;
        std::string title;
        std::string description;
        std::vector<std::string> buttonTitles;
        bool fromTop = false;
    };

    // Shows the dialog (icon "icon-" + type, title, text, one button per title with ids 0, 1, ...);
    // a dialog already shown gets the new content in place. Returns true.
    static bool Show(std::string_view type, std::string_view title, std::string_view description,
                     std::vector<std::string> buttonTitles, bool fromTop, int verticalAlignment = 0,
                     bool isVertScroll = false);
    static bool isShown() { return state.shown; }
    static const Content& Shown();

    // The handler runs on every click; while one is set the dialog stays open after a click.
    static void SubscribeToButtonClick(ButtonHandler handler);
    // Drops the handlers and closes the dialog.
    static void UnSubscribeToButtonClick();
    // Closes the dialog unless closing is blocked; nothing when none is shown.
    static void Destroy();

    // A press of the button with that id: the handlers run, or, without one, the dialog closes.
    static void ButtonPressed(int buttonId);

    // While true, closing requests do nothing.
    static bool IsPreventDestroy() { return state.isPreventDestroy; }
    static void SetPreventDestroy(bool value) { state.isPreventDestroy = value; }

    // No dialog, no handlers, closing allowed (tests).
    static void ResetForTests();

private:
    struct State
    {
        bool isPreventDestroy = false;
        bool shown = false;
        Content content;
        std::vector<ButtonHandler> handlers;
    };
    static State state;
};

} // namespace pelluvia
