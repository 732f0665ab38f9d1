#include "ui/MessageBox.h"

#include "app/Dbg.h"

namespace pelluvia
{

MessageBox::Shown MessageBox::lastShown;
int MessageBox::shownCount = 0;

MessageBox* MessageBox::Show(std::string_view hint, std::string_view title, int iEffectMode,
                             std::string_view subhint, bool isProtected)
{
    lastShown = {std::string(hint), std::string(title), iEffectMode, std::string(subhint), isProtected};
    ++shownCount;
    Dbg::Log("MessageBox: " + std::string(title) + ": " + std::string(hint));
    return nullptr;
}

} // namespace pelluvia
