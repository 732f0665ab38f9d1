#include "scores/AchievementsHandler.h"

#include "app/PelluviaController.h"
#include "scores/PlayGamesScript.h"

namespace pelluvia
{

void AchievementsHandler::UnlockAchievement(AchievementsIds id, bool quiet)
{
    unlocked.insert(id);
}

void AchievementsHandler::TaskDone(const Task&)
{
}

void AchievementsHandler::Earn(AchievementsIds id)
{
    const bool signedIn = PlayGamesScript::state.signedIn;
    if (signedIn)
    {
        const auto gamesId = PlayGamesScript::state.achievementIds.find(id);
        if (gamesId != PlayGamesScript::state.achievementIds.end())
            PlayGamesScript::UnlockAchievement(gamesId->second);
    }
    if (AchievementsHandler* handler = PelluviaController::achievementHandler.Get())
        handler->UnlockAchievement(id, signedIn);
}

std::optional<AchievementsIds> AchievementsHandler::ListeningAchievement(bool isStory, int listened,
                                                                         int total)
{
    // Without a list (the music scene never wrote one) nothing was collected.
    if (total == 0) return std::nullopt;
    // The checks run in this order, so a list of five earns the five-of-a-kind one, not the
    // collection.
    if (listened == 5) return isStory ? AchievementsIds::GoodListener : AchievementsIds::GoodMusicList;
    if (listened == 1) return isStory ? AchievementsIds::AnotherStory : AchievementsIds::AnotherSong;
    if (listened == total) return isStory ? AchievementsIds::StoryCollection : AchievementsIds::MusicLover;
    return std::nullopt;
}

} // namespace pelluvia
