#include "devtools/DevtoolsWiring.h"

#include "app/PelluviaController.h"
#include "devtools/AutoTest.h"
#include "devtools/Console.h"
#include "settings/Settings.h"

namespace pelluvia
{

void DevtoolsWiring::Connect(const engine::Instance& owner)
{
    Settings::languageSwitched.Subscribe(owner,
                                         [](std::string_view, bool)
                                         {
                                             if (Settings::AutoTest()) AutoTest::OnChangeLanguage();
                                         });
    PelluviaController::screenHeightMeasured.Subscribe(owner,
                                                       [](float height)
                                                       {
                                                           if (Console* console =
                                                                   PelluviaController::console.Get())
                                                               console->SetSliderValue(height);
                                                       });
}

} // namespace pelluvia
