#include "scores/Scores.h"

#include "content/LessonResult.h"
#include "settings/Settings.h"

namespace pelluvia
{

Scores::ScoreAndIsDone Scores::GetLessonScoresAndIsDoneForCurrLevel(int lessonNumber) const
{
    const auto it = lessonScores.find(lessonNumber);
    const int level = Settings::LevelOfDifficulty();
    if (it == lessonScores.end() || level < 0 || level >= static_cast<int>(it->second.size())) return {};
    return it->second[static_cast<std::size_t>(level)];
}

int Scores::GetLessonProgress(int lessonNumber) const
{
    return GetLessonScoresAndIsDoneForCurrLevel(lessonNumber).progress;
}

void Scores::SaveScoresAndIsDoneByLevel(int lessonNumber, std::vector<ScoreAndIsDone> records)
{
    lessonScores[lessonNumber] = std::move(records);
}

void Scores::SaveCurrentLangScoreByLessonNum(int lessonNumber, std::string levelText)
{
    if (!levelText.empty()) lessonLevelTexts[lessonNumber] = std::move(levelText);
}

std::string Scores::GetLevelsScoresString(const LessonResult& result)
{
    if (!result.scoresAndIsDonePerLevel) return {};
    const std::vector<ScoreAndIsDone>& records = *result.scoresAndIsDonePerLevel;
    std::string text;
    for (const ScoreAndIsDone& record : records)
        text += std::to_string(record.score) + (record.isDone ? "+" : "") + ",";
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
        text += (i == 0 ? "" : ",") + std::to_string(records[i].progress);
    return text;
}

void Scores::SaveScoreJsonToLocal(std::optional<std::string_view>, bool)
{
}

void Scores::InitTotalScores(bool, bool)
{
}

} // namespace pelluvia
