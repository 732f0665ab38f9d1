#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

class LessonResult;

// Star and diamond totals per language. Only the calls the app frame makes so far are here;
// the score store comes with the scores work, and until then both calls do nothing.
class Scores final
{
public:
    // One difficulty level of one lesson; a lesson has one record per level plus a last
    // record that holds the lesson's diamonds.
    struct ScoreAndIsDone
    {
        bool isDone = false;
        int score = 0;
        int taskCount = 0;
        int doneTaskCount = 0;
        int progress = 0; // percent
    };

    // The scores of the current language; null until the score store creates it.
    static inline std::unique_ptr<Scores> currLangScores;

    // The lesson's record at Settings::LevelOfDifficulty; all zero when unknown.
    ScoreAndIsDone GetLessonScoresAndIsDoneForCurrLevel(int lessonNumber) const;
    // Progress of that record, 0 when unknown.
    int GetLessonProgress(int lessonNumber) const;
    // Sets (adds or replaces) the lesson's per-level records in memory.
    void SaveScoresAndIsDoneByLevel(int lessonNumber, std::vector<ScoreAndIsDone> records);
    // Keeps the per-level text under the lesson number; an empty text is ignored. Writing it
    // into the language's scores file comes with the score store.
    void SaveCurrentLangScoreByLessonNum(int lessonNumber, std::string levelText);
    // For every record its score, "+" when done, and ","; then the progress of every record
    // but the last, joined by ","; empty when the result has no per-level table.
    static std::string GetLevelsScoresString(const LessonResult& result);

    std::map<int, std::vector<ScoreAndIsDone>> lessonScores;
    std::map<int, std::string> lessonLevelTexts;

    // Writes that language's per-lesson score file (nullopt: the current language).
    static void SaveScoreJsonToLocal(std::optional<std::string_view> language, bool reset);
    // Reads the totals of every language again; isReset clears them first.
    static void InitTotalScores(bool isReset, bool isInitReward);
    // The stars shown to the user and the diamonds of all languages; 0 until the score store
    // keeps the totals.
    static int TotalScores() { return 0; }
    static int TotalAdditionalScores() { return 0; }
};

} // namespace pelluvia
