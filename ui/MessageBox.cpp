/*
 * Keeps the last requested box and a running count in one static record; each Show overwrites the
 * texts and raises the count, so no earlier box can be read back.
 */
#include "ui/MessageBox.h"

#include "app/Dbg.h"

namespace pelluvia
{

MessageBox::State MessageBox::state;

MessageBox* MessageBox::Show(std::string_view hint, std::string_view title, int iEffectMode,
                             std::string_view subhint, bool isProtected)
{
    state.lastShown = {std::string(hint), std::string(title), iEffectMode, std::string(subhint), isProtected};
    ++state.shownCount;
    Dbg::Log("MessageBox: " + std::string(title) + ": " + std::string(hint));
    return nullptr;
}

void MessageBox::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
