#include "platform/CloudServicesSystem.h"

#include "platform/AuthService.h"
#include "platform/RtDatabase.h"

namespace pelluvia
{

void CloudServicesSystem::OnPhase(engine::FramePhase phase)
{
    if (phase != engine::FramePhase::PreUpdate) return;
    // The sign-in first: the database client reads its token when it (re)connects.
    if (AuthService* auth = AuthService::DefaultInstance()) auth->Poll();
    if (RtDatabase* database = RtDatabase::DefaultInstance()) database->Poll();
}

} // namespace pelluvia
