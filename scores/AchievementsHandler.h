#pragma once

#include "app/AchievementsIds.h"

#include "engine/core/Component.h"

#include <optional>
#include <set>

namespace pelluvia
{

class Task;

// The app's achievements: which are unlocked, remembered in memory, and the rule by which
// listening earns the collection achievements.
class AchievementsHandler final : public engine::Component
{
public:
    // Nothing when already unlocked; quiet adds the reward at once (no popup).
    void UnlockAchievement(AchievementsIds id, bool quiet);
    bool IsUnlocked(AchievementsIds id) const { return unlocked.count(id) > 0; }
    // Counts a done task of its type; no type has a threshold, so it unlocks nothing.
    void TaskDone(const Task& task);

    // Reports the achievement to the games service when signed in and it has a games id, then
    // unlocks it in the app's handler (quiet when signed in); nothing there without a handler.
    static void Earn(AchievementsIds id);
    // The achievement that counting a track as listened earns: `listened` names of the story
    // list (isStory) or the music list have been listened to, of `total`. Five earns the
    // five-of-a-kind one, the first one its own, the whole list the collection; nothing
    // without a list.
    static std::optional<AchievementsIds> ListeningAchievement(bool isStory, int listened, int total);

private:
    std::set<AchievementsIds> unlocked;
};

} // namespace pelluvia
