#pragma once

#include "app/PelluviaController.h"

#include <set>

namespace pelluvia
{

class Task;

// The app's achievements. Only unlocking is here so far, remembered in memory; the table,
// progress, rewards and popups come with the achievements work.
class AchievementsHandler final : public engine::Component
{
public:
    // Nothing when already unlocked; quiet adds the reward at once (no popup).
    void UnlockAchievement(PelluviaController::AchievementsIds id, bool quiet);
    bool IsUnlocked(PelluviaController::AchievementsIds id) const { return unlocked.count(id) > 0; }
    // Counts a done task of its type; the per-type thresholds come with the achievements work.
    void TaskDone(const Task& task);

private:
    std::set<PelluviaController::AchievementsIds> unlocked;
};

} // namespace pelluvia
