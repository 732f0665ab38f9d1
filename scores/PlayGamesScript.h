#pragma once

#include "app/AchievementsIds.h"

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

    struct State
    {
        bool signedIn = false;
        std::map<AchievementsIds, std::string> achievementIds;
        // Ids reported, in order (tests).
        std::vector<std::string> reported;
    };
    static State state;

    // Reports 100 % progress of that games-service achievement.
    static void UnlockAchievement(std::string_view achievementId);

    // Signed out, no ids, nothing reported (tests).
    static void ResetForTests();
};

} // namespace pelluvia
