#pragma once

#include "app/PelluviaController.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The games-service bridge. This desktop has no games service: the app is never signed in and
// reports are remembered in memory. The table of games-service achievement ids is configuration
// of the service, empty until configured.
class PlayGamesScript final
{
public:
    PlayGamesScript() = delete;

    static inline bool signedIn = false;
    static inline std::map<PelluviaController::AchievementsIds, std::string> achievementIds;
    // Ids reported, in order (tests).
    static inline std::vector<std::string> reported;

    // Reports 100 % progress of that games-service achievement.
    static void UnlockAchievement(std::string_view achievementId);
};

} // namespace pelluvia
