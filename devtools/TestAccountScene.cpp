/*
 * Requests an account synchronization and logs the outcome; the failure callback holds the scene
 * through a handle, not a raw pointer.
 */
#include "devtools/TestAccountScene.h"

#include "app/Dbg.h"

namespace pelluvia
{

void TestAccountScene::OnSynchronize()
{
    const engine::Handle<BackendTestScene> self(*this);
    Request(
        Call::Synchronize, [] { Dbg::Log("Account probably synchronized."); },
        [self](int, const std::string& message)
        { ReportFailure(self, "Some error occurred while account sychronization.", message); });
}

} // namespace pelluvia
