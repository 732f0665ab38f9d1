/*
 * Keeps one dialog's content, flags and click handlers in a single static state. Showing replaces
 * the content, a press runs the handlers or closes the dialog, and closing drops the handlers
 * unless it is blocked.
 */
#include "ui/DialogM.h"

#include "app/Dbg.h"

namespace pelluvia
{

DialogM::State DialogM::state;

const DialogM::Content& DialogM::Shown()
{
    return state.content;
}

bool DialogM::Show(std::string_view type, std::string_view title, std::string_view description,
                   std::vector<std::string> buttonTitles, bool fromTop, int, bool)
{
    // The handlers are left alone, so those subscribed before this call also serve the new
    // content.
    state.content = {std::string(type), std::string(title), std::string(description), std::move(buttonTitles),
                     fromTop};
    state.shown = true;
    Dbg::Log("DialogM: " + state.content.title + " " + state.content.description);
    return true;
}

void DialogM::SubscribeToButtonClick(ButtonHandler handler)
{
    if (handler) state.handlers.push_back(std::move(handler));
}

void DialogM::UnSubscribeToButtonClick()
{
    // Cleared here as well because Destroy returns early while closing is blocked; the dialog then
    // stays shown without handlers.
    state.handlers.clear();
    Destroy();
}

void DialogM::Destroy()
{
    if (!state.shown || state.isPreventDestroy) return;
    state.handlers.clear();
    state.shown = false;
}

void DialogM::ButtonPressed(int buttonId)
{
    if (!state.shown) return;
    if (state.handlers.empty())
    {
        Destroy();
        return;
    }
    // A handler may close the dialog or subscribe anew.
    const std::vector<ButtonHandler> running = state.handlers;
    for (const ButtonHandler& handler : running)
        handler(buttonId);
}

void DialogM::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
