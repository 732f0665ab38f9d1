/*
 * Subscribes four handlers to the lesson result events and passes their data on to the score store
 * or the achievements. The store is looked up when an event fires, not when Connect runs, so the
 * handlers follow a later change of Scores::currLangScores.
 */
#include "scores/LessonResultScores.h"

#include "app/AchievementsIds.h"
#include "content/LessonResult.h"
#include "scores/AchievementsHandler.h"
#include "scores/Scores.h"

namespace pelluvia
{

void LessonResultScores::Connect(const engine::Instance& owner)
{
    LessonResult::levelScoresComputed.Subscribe(
        owner,
        [](int lessonNumber, const std::vector<ScoreAndIsDone>& records)
        {
            if (Scores::currLangScores)
                Scores::currLangScores->SaveScoresAndIsDoneByLevel(lessonNumber, records);
        });
    LessonResult::saved.Subscribe(owner,
                                  [](const LessonResult& result)
                                  {
                                      std::string levelText = Scores::GetLevelsScoresString(result);
                                      // An empty level text is not saved, so it cannot replace a
                                      // text stored before.
                                      if (!levelText.empty() && Scores::currLangScores)
                                          Scores::currLangScores->SaveCurrentLangScoreByLessonNum(
                                              result.lessonNo, std::move(levelText));
                                  });
    LessonResult::currentLevelScoreAsked.Subscribe(
        owner,
        [](int lessonNumber, ScoreAndIsDone& record)
        {
            // The record is filled in place for the asker; without a store it keeps the values the
            // asker gave it.
            if (Scores::currLangScores)
                record = Scores::currLangScores->GetLessonScoresAndIsDoneForCurrLevel(lessonNumber);
        });
    LessonResult::completedLessonRepeated.Subscribe(
        owner, [] { AchievementsHandler::Earn(AchievementsIds::RepeatLesson); });
}

} // namespace pelluvia
