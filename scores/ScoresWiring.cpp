/*
 * Joins events raised in other layers to the score and achievement classes. LessonResultScores
 * adds its own subscriptions first, then small handlers are bound here to the same owner. When an
 * event is raised, its handler passes the data on to static score functions or to the current
 * achievements object, so the classes raising the events need no knowledge of scores.
 */
#include "scores/ScoresWiring.h"

#include "app/PelluviaController.h"
#include "audio/AudioControlBase.h"
#include "content/TaskBehaviour.h"
#include "scores/AchievementsHandler.h"
#include "scores/LessonResultScores.h"
#include "scores/Scores.h"
#include "settings/Settings.h"

namespace pelluvia
{

void ScoresWiring::Connect(const engine::Instance& owner)
{
    LessonResultScores::Connect(owner);
    AudioControlBase::trackListened.Subscribe(
        owner,
        [](bool isStory, int listened, int total)
        {
            // An empty result means that this listened count earns nothing, so Earn runs only with
            // a real id.
            if (const auto id = AchievementsHandler::ListeningAchievement(isStory, listened, total))
                AchievementsHandler::Earn(*id);
        });
    TaskBehaviour::taskDone.Subscribe(owner,
                                      [](const Task& task)
                                      {
                                          // Looked up again at each event, not captured at
                                          // connection, so a task done while there is no
                                          // achievements object is not counted.
                                          if (AchievementsHandler* achievements =
                                                  PelluviaController::achievementHandler.Get())
                                              achievements->TaskDone(task);
                                      });
    // The scores of the language being left are saved before anything else changes.
    Settings::languageLeaving.Subscribe(owner, [](std::string_view)
                                        { Scores::SaveScoreJsonToLocal(std::nullopt, false); });
    Settings::languageSwitched.Subscribe(owner,
                                         [](std::string_view, bool isInitScores)
                                         {
                                             if (isInitScores) Scores::InitTotalScores(false, false);
                                         });
}

} // namespace pelluvia
