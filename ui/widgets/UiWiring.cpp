/*
 * Subscribes a message box to the web view's disabled event, with the event's notice as the box's
 * text.
 */
#include "ui/widgets/UiWiring.h"

#include "content/TaskWebViewBehaviour.h"
#include "ui/dialogs/MessageBox.h"

namespace pelluvia
{

void UiWiring::Connect(const engine::Instance& owner)
{
    TaskWebViewBehaviour::webViewDisabled.Subscribe(owner, [](std::string_view notice)
                                                    { MessageBox::Show(notice, "WebView", 0, "", false); });
}

} // namespace pelluvia
