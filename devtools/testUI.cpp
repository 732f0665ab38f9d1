/*
 * Ties a button click to a text measurement and writes the measured sizes to the debug log.
 */
#include "devtools/testUI.h"

#include "app/Dbg.h"
#include "app/DeveloperBuild.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"

namespace pelluvia
{

void testUI::Start()
{
    // In other builds Start ends here, so it neither subscribes OnClick nor logs a width.
    if constexpr (!kDeveloperBuild) return;
    if (ButtonS* button = testButton.Get())
        button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int) { OnClick(); }));
    if (testText) Dbg::Log("size.y = " + std::to_string(testText->PreferredWidth()));
}

void testUI::OnClick()
{
    if (!testText) return;
    testText->SetText(std::string_view("ddjhg\r\nerwerw"));
    Dbg::Log("text width = " + std::to_string(testText->PreferredWidth()) +
             "   text height = " + std::to_string(testText->PreferredHeight()));
}

} // namespace pelluvia
