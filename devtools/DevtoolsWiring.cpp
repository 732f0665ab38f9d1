#include "devtools/DevtoolsWiring.h"

#include "devtools/AutoTest.h"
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
}

} // namespace pelluvia
