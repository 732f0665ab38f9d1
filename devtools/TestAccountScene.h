#pragma once

#include "devtools/BackendTestScene.h"

namespace pelluvia
{

// The developer test scene of the back-end account (BackendTestScene): "Synchronize" sends the
// account's fields (Account::Synchronize); success logs "Account probably synchronized.", a
// failure shows its message as the status and warns.
class TestAccountScene final : public BackendTestScene
{
protected:
    void OnSynchronize() override;
};

} // namespace pelluvia
