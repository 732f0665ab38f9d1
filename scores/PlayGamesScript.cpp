#include "scores/PlayGamesScript.h"

namespace pelluvia
{

PlayGamesScript::State PlayGamesScript::state;

void PlayGamesScript::UnlockAchievement(std::string_view achievementId)
{
    if (!achievementId.empty()) state.reported.emplace_back(achievementId);
}

void PlayGamesScript::ResetForTests()
{
    state = State{};
}

} // namespace pelluvia
