#include "devtools/AutoTest.h"

namespace pelluvia
{

void AutoTest::OnChangeLanguage()
{
}

} // namespace pelluvia
