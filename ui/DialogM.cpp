#include "ui/DialogM.h"

#include "app/Dbg.h"

namespace pelluvia
{

DialogM::Content DialogM::content;

const DialogM::Content& DialogM::Shown()
{
    return content;
}

bool DialogM::Show(std::string_view type, std::string_view title, std::string_view description,
                   std::vector<std::string> buttonTitles, bool fromTop, int, bool)
{
    content = {std::string(type), std::string(title), std::string(description), std::move(buttonTitles),
               fromTop};
    shown = true;
    Dbg::Log("DialogM: " + content.title + " " + content.description);
    return true;
}

void DialogM::SubscribeToButtonClick(ButtonHandler handler)
{
    if (handler) handlers.push_back(std::move(handler));
}

void DialogM::UnSubscribeToButtonClick()
{
    handlers.clear();
    Destroy();
}

void DialogM::Destroy()
{
    if (!shown || isPreventDestroy) return;
    handlers.clear();
    shown = false;
}

void DialogM::ButtonPressed(int buttonId)
{
    if (!shown) return;
    if (handlers.empty())
    {
        Destroy();
        return;
    }
    // A handler may close the dialog or subscribe anew.
    const std::vector<ButtonHandler> running = handlers;
    for (const ButtonHandler& handler : running)
        handler(buttonId);
}

void DialogM::ResetForTests()
{
    isPreventDestroy = false;
    shown = false;
    content = {};
    handlers.clear();
}

} // namespace pelluvia
