#include "scores/PlayGamesScript.h"

namespace pelluvia
{

void PlayGamesScript::UnlockAchievement(std::string_view achievementId)
{
    if (!achievementId.empty()) reported.emplace_back(achievementId);
}

} // namespace pelluvia
