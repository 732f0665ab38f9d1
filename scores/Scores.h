#pragma once

#include "content/ScoreAndIsDone.h"

#include "engine/core/Routine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class Component;
}

namespace pelluvia
{

class Lesson;
class LessonResult;

// The store of earned points, one object per language: the star total ("TotalScore"), the
// diamond total ("TotalAdditionalScore") and one level string per lesson, kept in the
// language's results folder F = LessonResult::GetStoragePathByLanguage(language):
//   F/score-TotalScore.json, F/score-TotalAdditionalScore.json  decimal integer text only;
//   F/scores.json  one JSON object, lesson number -> level string (a zero-length file holds none);
//   F/score-<lesson>.json  legacy level string, only read, merged into scores.json and deleted
//                          once scores.json holding it is written.
// Every file is replaced whole (a temporary renamed over it). The current language also keeps
// the decoded per-level records of its lessons, from which the home screen and the lesson
// scene read a lesson's state.
//
// A level string holds, for each of its L records (one per difficulty level, then the diamond
// record): the score, "+" when done, and ","; then the progress of every record but the last,
// joined by ",": "6+,4,0,2,100,40,0" for three levels. L is read from the string itself when its
// entry count is 2L - 1 (so a string written with another level count keeps its stars as
// stars and its diamonds as diamonds), otherwise the current count is assumed.
//
// The held text of "scores.json" is read from the file before the first merge into it, so a
// write never drops the lessons that the merge did not touch.
//
// The migrations rebuild the store of older installations at start-up (MigrateAllFromLessons).
// Main thread only; storage failures are logged by Storage and not reported further.
class Scores final
{
public:
    using ScoreAndIsDone = ::pelluvia::ScoreAndIsDone;

    static constexpr std::string_view rewardKeyName = "Reward";
    static constexpr std::string_view totalScoreKeyName = "TotalScore";
    static constexpr std::string_view totalAdditionalScoreKeyName = "TotalAdditionalScore";
    static constexpr char separator = ',';
    static constexpr std::string_view scoresFileName = "/scores.json";

    explicit Scores(std::string language);
    Scores(const Scores&) = delete;
    Scores& operator=(const Scores&) = delete;

    std::string superKey;
    // "TotalScore" and "TotalAdditionalScore" -> the total in decimal; a lesson number in
    // decimal -> its level string ("" after a reset).
    std::map<std::string, std::string, std::less<>> ScoresPerKey;
    // Lesson number -> per-level records; filled for the current language only.
    std::map<int, std::vector<ScoreAndIsDone>> ScoreAndIsDoneHashT;
    // The text of this language's "scores.json" held in memory; "" when nothing is held.
    std::string scoresJsonByLg;

    // ---- one language's values ----

    // 0 when absent (the star total warns then).
    int CurrentLangTotalScore() const;
    void SetCurrentLangTotalScore(int value);
    int CurrentLangTotalAdditionalScore() const;
    void SetCurrentLangTotalAdditionalScore(int value);
    // Keeps the value; a total is written to the current language's total file at once, a
    // lesson's level string merged into the held JSON text (written by SaveScoreJsonToLocal).
    void SaveCurrentLangScoreByKey(std::string_view key, std::string_view value);
    void SaveCurrentLangScoreByKey(std::string_view key, int value);
    // Keeps the value, writes nothing.
    void SetCurrLangScoreByKey(std::string_view key, std::string_view value);
    // "" when absent.
    std::string GetCurrLangScoreByKey(std::string_view key) const;
    void SaveCurrentLangScoreByLessonNum(int lessonNumber, std::string_view value);

    // The lesson's record at that level; zeros when it has none or level is out of range.
    ScoreAndIsDone GetLessonScoresAndIsDoneByLevel(int lessonNumber, int level) const;
    // The same at Settings::LevelOfDifficulty.
    ScoreAndIsDone GetLessonScoresAndIsDoneForCurrLevel(int lessonNumber) const;
    int GetLessonProgress(int lessonNumber) const;
    int GetScoreByLessonNum(int lessonNumber) const;
    // The record at index Features::difficultyLevels: the universal level while it is shown,
    // else the diamond record.
    int GetUniversalScoreByLessonNum(int lessonNumber) const;
    // Sets (adds or replaces) the lesson's per-level records.
    void SaveScoresAndIsDoneByLevel(int lessonNumber, std::vector<ScoreAndIsDone> records);

    // ---- the whole store ----

    // The current language's object; null until InitTotalScores (or a test) sets it. It is
    // owned by langScoresList.
    static Scores*& currLangScores;
    // The language's object, created and entered in langScoresList when missing.
    static Scores& LangScores(std::string_view language);
    // Null when the language has none.
    static Scores* FindLangScores(std::string_view language);
    static const std::map<std::string, std::unique_ptr<Scores>, std::less<>>& LangScoresList();

    // The stars shown everywhere: the other languages' stars, the achievements' reward points
    // and the current language's stars.
    static int TotalScores();
    // The diamonds of all languages.
    static int TotalAdditionalScores();
    static int RewardScores();
    // Stores max(value, 0).
    static void SetRewardScores(int value);
    // Lessons done at each difficulty level among those visible at it (one entry per level).
    static const std::vector<int>& LessonsDoneCountByLevel();
    // The index of the diamond record in a level string of the current level count.
    static int LvlForAdditScore();
    static bool IsJsonFileMigrated();
    static bool IsMigrationScoreToJson();

    // Reads the totals of every available language (isReset writing "0" and an empty
    // "scores.json" first); the current language always ends with both total files.
    static void InitTotalScores(bool isReset, bool isInitReward);
    // Decodes the level strings of the catalogue's lessons into the current language's
    // records and counts the done lessons per level; isReset (or the current code in
    // Settings::LangStrToResetScores) clears them instead.
    static void InitLessonsScores(bool isReset);
    // The level string of the result's per-level records; "" when it has none.
    static std::string GetLevelsScoresString(const LessonResult& result);
    // Writes the language's held "scores.json" (nullopt: Settings::Language); isReset writes an
    // empty file. Nothing without a held text, unless isReset. Legacy files merged into the
    // held text are deleted after the write succeeded.
    static void SaveScoreJsonToLocal(std::optional<std::string_view> language, bool isReset);
    static void SaveTotalScoreToLocal(std::string_view language, std::string_view key, std::string_view text);
    static void SaveScoreByLang(std::string_view language, std::string_view key, std::string_view value);
    static void SaveScoreByLang(std::string_view language, std::string_view key, int value);
    // "" when the language has no object or no value.
    static std::string GetScoreByLang(std::string_view language, std::string_view key);
    // A total's file text, or a lesson's level string: from the legacy file while
    // IsJsonFileMigrated is false and one exists (merged into `scores` when given, else into
    // the language's object), else from the held JSON of `scores`; "" when none.
    static std::string ReadScoreFromLocal(std::string_view language, std::string_view key, Scores* scores);
    // Entry `index` of a split level string: its integer before any "+" (0 when it does not
    // parse or index is beyond the list), isDone when it carries "+".
    static int GetScoreFromStr(const std::vector<std::string>& parts, int index, bool& isDone);
    // The level string split at ",", empty entries dropped.
    static std::vector<std::string> SplitLevelString(std::string_view text);
    // Decodes a level string into `count` records (see the class comment).
    static std::vector<ScoreAndIsDone> DecodeLevelString(std::string_view text, int count);
    // Merges key -> text into the held JSON of `scores` (nothing when null or text empty).
    static void ToJson(std::string_view key, std::string_view text, Scores* scores);
    // The string member `key` of the JSON text; "" when absent or the text does not parse.
    static std::string UpdateFromJson(std::string_view key, std::string_view json);

    // ---- migrations at start-up (main thread, one step a frame at most) ----

    // The whole migration over every language with results, the starting language last;
    // isScoresMigrate rebuilds every lesson's level string and both totals from the result
    // files, otherwise only lessons with a legacy score file are repaired. Throws
    // std::runtime_error("Migration threw exception: ...") on a step's error. The stored
    // language and the loaded catalogue are those it started with when it ends, also after an
    // error.
    static engine::Routine MigrateAllFromLessons(bool isScoresMigrate);
    static engine::Routine MigrateAllFromLanguage(std::string language, bool isScoresMigrate);
    static engine::Routine MigrateFromLessonResults(std::string language, bool isScoresMigrate);
    static engine::Routine MigrateScoresToGlobal(std::string language);
    static engine::Routine MigrateLvlBugFromLessons(std::string language);
    // Rebuilds the level strings of the loaded catalogue's lessons that have a result into
    // the migration's table; returns their number.
    static int UpdateScoresOfAllLessonsForCurrLevel();

    struct MigrationStats
    {
        float timeFromStartMigration = 0.0f; // seconds since start-up
        int totalLessonCount = 0;
        int languagesCount = 0;
        std::string exStr;
        std::map<int, std::string> scoresStringsForAllLevel;
    };
    static const MigrationStats& Migration();

    // Clears the whole store (tests).
    static void ResetForTests();

private:
    struct State
    {
        std::map<std::string, std::unique_ptr<Scores>, std::less<>> langScoresList;
        Scores* currLangScores = nullptr;
        int otherLangTotalScore = 0;
        int otherLangTotalAdditionalScore = 0;
        int rewardScore = 0;
        std::vector<int> lessonsDoneCountByLevel;
        bool isJsonFileMigrated = false;
        bool isMigrationScoreToJson = false;
        MigrationStats migration;
    };
    static State state;

    // The total of the key; `warn` logs a missing key.
    int TotalByKey(std::string_view key, bool warn) const;
    // The held JSON text, read from the file at its first use.
    std::string& HeldJson();
    static void InitTotalScoresByKey(std::string_view key, bool isReset);
    static void InitOneLessonScores(const Lesson& lesson, bool isReset);
    static void CountDone(const Lesson& lesson, const std::vector<ScoreAndIsDone>& records);
    static std::string FilePath(std::string_view language, std::string_view key);

    // Legacy files merged into the held text, deleted once scores.json is written.
    std::vector<std::string> mergedLegacyFiles;
    bool heldJsonRead = false;
};

} // namespace pelluvia
