#pragma once

#include "content/ScoreAndIsDone.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class LessonResult;

// Star and diamond totals per language: the per-lesson records of the current language, in
// memory. Nothing is written to or read from a score file: the file and totals calls do nothing.
class Scores final
{
public:
    using ScoreAndIsDone = ::pelluvia::ScoreAndIsDone;

    // The scores of the current language; null until something creates them.
    static inline std::unique_ptr<Scores> currLangScores;

    // The lesson's record at Settings::LevelOfDifficulty; all zero when unknown.
    ScoreAndIsDone GetLessonScoresAndIsDoneForCurrLevel(int lessonNumber) const;
    // Progress of that record, 0 when unknown.
    int GetLessonProgress(int lessonNumber) const;
    // Sets (adds or replaces) the lesson's per-level records in memory.
    void SaveScoresAndIsDoneByLevel(int lessonNumber, std::vector<ScoreAndIsDone> records);
    // Keeps the per-level text under the lesson number, in memory; an empty text is ignored.
    void SaveCurrentLangScoreByLessonNum(int lessonNumber, std::string levelText);
    // For every record its score, "+" when done, and ","; then the progress of every record
    // but the last, joined by ","; empty when the result has no per-level table.
    static std::string GetLevelsScoresString(const LessonResult& result);

    std::map<int, std::vector<ScoreAndIsDone>> lessonScores;
    std::map<int, std::string> lessonLevelTexts;

    // Would write that language's per-lesson score file (nullopt: the current language); does
    // nothing.
    static void SaveScoreJsonToLocal(std::optional<std::string_view> language, bool reset);
    // Would read the totals of every language again (isReset clearing them first); does nothing.
    static void InitTotalScores(bool isReset, bool isInitReward);
    // The stars shown to the user and the diamonds of all languages; no totals are kept: 0.
    static int TotalScores() { return 0; }
    static int TotalAdditionalScores() { return 0; }
};

} // namespace pelluvia
