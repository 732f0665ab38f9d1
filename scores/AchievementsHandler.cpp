#include "scores/AchievementsHandler.h"

namespace pelluvia
{

void AchievementsHandler::UnlockAchievement(PelluviaController::AchievementsIds id, bool quiet)
{
    unlocked.insert(id);
}

void AchievementsHandler::TaskDone(const Task&)
{
}

} // namespace pelluvia
