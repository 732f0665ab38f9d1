/*
 * Keeps the scores of each language in memory and on disk: two totals per language, each in a
 * small file of its own, and one string per lesson, gathered in that language's JSON text. The
 * shared state holds one object per language, points at the current one and sums the totals of the
 * others. At start InitTotalScores has to run before InitLessonsScores, which judges by the loaded
 * stars total whether older per-lesson files still need merging. Lesson strings change in memory
 * first and reach the disk with SaveScoreJsonToLocal, while totals are written at once. The
 * migration routines rebuild strings and totals from lesson results, one language after the other.
 */
#include "scores/Scores.h"

#include "app/AppRoot.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "platform/TimeUtils.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "storage/Storage.h"

#include "engine/core/Log.h"
#include "engine/io/JsonUtil.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

namespace pelluvia
{
namespace
{

// Takes the text only as a whole: "12" and "-3" give numbers, while "", "12+", " 12" and a value
// too big for int give nullopt. Callers turn nullopt into 0, so a damaged entry counts as no
// score.
std::optional<int> ParseInt(std::string_view text)
{
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc{} || ptr != end) return std::nullopt;
    return value;
}

// Decides where a value is stored: the two totals have files of their own, any other key goes into
// the language's JSON.
bool IsTotalKey(std::string_view key)
{
    return key == Scores::totalScoreKeyName || key == Scores::totalAdditionalScoreKeyName;
}

// Key "12" gives ".../score-12.json". The totals use this pattern as their regular place; for
// lessons it names the older files that get merged into the JSON.
std::string LegacyFilePath(std::string_view language, std::string_view key)
{
    return LessonResult::GetStoragePathByLanguage(language) + "/score-" + std::string(key) + ".json";
}

std::string ScoresJsonPath(std::string_view language)
{
    return LessonResult::GetStoragePathByLanguage(language) + std::string(Scores::scoresFileName);
}

// Puts the stored language and the loaded catalogue back as they were when the migration
// began, however it ends: normally, by an error, or with its owner destroyed mid-way.
class MigrationRestore final
{
public:
    // Copies the catalogue, because each language's pass loads its own lessons into
    // Lesson::catalogue.
    MigrationRestore() : language(Settings::Language()), catalogue(Lesson::catalogue) {}
    ~MigrationRestore()
    {
        if (Settings::Language() != language) Settings::SetLanguage(language);
        Lesson::catalogue = std::move(catalogue);
    }
    // Not copyable: a second object would put language and catalogue back once more, at the end of
    // its own life.
    MigrationRestore(const MigrationRestore&) = delete;
    MigrationRestore& operator=(const MigrationRestore&) = delete;

    const std::string language;

private:
    Lesson::Catalogue catalogue;
};

// Rethrows to get at the exception's type. The pointer must not be null; the callers pass
// std::current_exception() from inside a handler.
std::string ErrorText(std::exception_ptr error)
{
    try
    {
        std::rethrow_exception(error);
    }
    catch (const std::exception& e)
    {
        return e.what();
    }
    catch (...)
    {
        return "unknown error";
    }
}

} // namespace

Scores::State Scores::state;
// An alias into state, so state has to be defined above it. Assigning a new State, as
// ResetForTests does, keeps the alias bound to the same member.
Scores*& Scores::currLangScores = Scores::state.currLangScores;

Scores::Scores(std::string language) : superKey(std::move(language))
{
}

// ==== one language ====

int Scores::TotalByKey(std::string_view key, bool warn) const
{
    // A missing key and a text that is no number both read as 0; the warning covers only the
    // missing key, and only for the stars total.
    const auto it = ScoresPerKey.find(key);
    if (it == ScoresPerKey.end())
    {
        if (warn)
            engine::Log::Warning("CurrentLangTotalScore - " + superKey + "- ScoresPerKey not contains " +
                                 std::string(key) + " key! ");
        return 0;
    }
    return ParseInt(it->second).value_or(0);
}

int Scores::CurrentLangTotalScore() const
{
    return TotalByKey(totalScoreKeyName, true);
}

void Scores::SetCurrentLangTotalScore(int value)
{
    SaveCurrentLangScoreByKey(totalScoreKeyName, value);
}

int Scores::CurrentLangTotalAdditionalScore() const
{
    return TotalByKey(totalAdditionalScoreKeyName, false);
}

void Scores::SetCurrentLangTotalAdditionalScore(int value)
{
    SaveCurrentLangScoreByKey(totalAdditionalScoreKeyName, value);
}

void Scores::SaveCurrentLangScoreByKey(std::string_view key, int value)
{
    SaveCurrentLangScoreByKey(key, std::to_string(value));
}

void Scores::SaveCurrentLangScoreByKey(std::string_view key, std::string_view value)
{
    // An empty value is ignored, so this cannot blank an entry; SetCurrLangScoreByKey can, in
    // memory.
    if (value.empty()) return;
    ScoresPerKey.insert_or_assign(std::string(key), std::string(value));
    // Totals are only set on the current language's object: the migration makes a language
    // current before it writes that language's totals.
    if (IsTotalKey(key))
        SaveTotalScoreToLocal(Settings::Language(), key, value);
    else
        ToJson(key, value, this);
}

// Changes memory alone, neither the JSON nor a file. It suits values that were just read from
// disk, and the blanking of a lesson on reset.
void Scores::SetCurrLangScoreByKey(std::string_view key, std::string_view value)
{
    ScoresPerKey.insert_or_assign(std::string(key), std::string(value));
}

std::string Scores::GetCurrLangScoreByKey(std::string_view key) const
{
    const auto it = ScoresPerKey.find(key);
    return it == ScoresPerKey.end() ? std::string() : it->second;
}

void Scores::SaveCurrentLangScoreByLessonNum(int lessonNumber, std::string_view value)
{
    SaveCurrentLangScoreByKey(std::to_string(lessonNumber), value);
}

// An unknown lesson, or a level outside the stored records, gives an empty record instead of an
// error, so callers need no check of their own.
Scores::ScoreAndIsDone Scores::GetLessonScoresAndIsDoneByLevel(int lessonNumber, int level) const
{
    const auto it = ScoreAndIsDoneHashT.find(lessonNumber);
    if (it == ScoreAndIsDoneHashT.end() || level < 0 || level >= static_cast<int>(it->second.size()))
        return {};
    return it->second[static_cast<std::size_t>(level)];
}

Scores::ScoreAndIsDone Scores::GetLessonScoresAndIsDoneForCurrLevel(int lessonNumber) const
{
    return GetLessonScoresAndIsDoneByLevel(lessonNumber, Settings::LevelOfDifficulty());
}

int Scores::GetLessonProgress(int lessonNumber) const
{
    return GetLessonScoresAndIsDoneForCurrLevel(lessonNumber).progress;
}

int Scores::GetScoreByLessonNum(int lessonNumber) const
{
    return GetLessonScoresAndIsDoneForCurrLevel(lessonNumber).score;
}

// Reads the record at index Features::difficultyLevels, whatever level is selected in Settings.
int Scores::GetUniversalScoreByLessonNum(int lessonNumber) const
{
    return GetLessonScoresAndIsDoneByLevel(lessonNumber, Features::difficultyLevels).score;
}

// Replaces all the records of the lesson in memory. The lesson's string and the JSON stay as they
// are; they are set through the key-based savers.
void Scores::SaveScoresAndIsDoneByLevel(int lessonNumber, std::vector<ScoreAndIsDone> records)
{
    ScoreAndIsDoneHashT[lessonNumber] = std::move(records);
}

// Reads the file on first use and hands out the held text itself, so ToJson can edit it in place.
// A missing or unreadable file gives "".
std::string& Scores::HeldJson()
{
    if (!heldJsonRead)
    {
        // Set before reading, so a file that is missing or empty is not looked for again on each
        // call. Text that is already held wins over the file.
        heldJsonRead = true;
        const std::string path = ScoresJsonPath(superKey);
        if (scoresJsonByLg.empty() && Storage::FileExists(path))
            scoresJsonByLg = Storage::ReadString(path).value_or("");
    }
    return scoresJsonByLg;
}

// ==== the whole store ====

Scores& Scores::LangScores(std::string_view language)
{
    // Creates the object on first use. It lives behind a unique_ptr, so the reference and
    // currLangScores stay valid until the list is cleared. FindLangScores is the variant that
    // creates nothing.
    auto it = state.langScoresList.find(language);
    if (it == state.langScoresList.end())
        it = state.langScoresList
                 .emplace(std::string(language), std::make_unique<Scores>(std::string(language)))
                 .first;
    return *it->second;
}

Scores* Scores::FindLangScores(std::string_view language)
{
    const auto it = state.langScoresList.find(language);
    return it == state.langScoresList.end() ? nullptr : it->second.get();
}

const std::map<std::string, std::unique_ptr<Scores>, std::less<>>& Scores::LangScoresList()
{
    return state.langScoresList;
}

// The current language's total is read live and is not part of the other languages' sum, so it
// counts once: others 30, rewards 5, current 12 give 47. Before a current language is set its
// share is 0.
int Scores::TotalScores()
{
    return state.otherLangTotalScore + RewardScores() +
           (state.currLangScores ? state.currLangScores->CurrentLangTotalScore() : 0);
}

int Scores::TotalAdditionalScores()
{
    return state.otherLangTotalAdditionalScore +
           (state.currLangScores ? state.currLangScores->CurrentLangTotalAdditionalScore() : 0);
}

int Scores::RewardScores()
{
    return state.rewardScore;
}

// Held in memory only; a negative value becomes 0.
void Scores::SetRewardScores(int value)
{
    state.rewardScore = std::max(value, 0);
}

const std::vector<int>& Scores::LessonsDoneCountByLevel()
{
    return state.lessonsDoneCountByLevel;
}

// Serves both as the index of the diamonds record and as the number of level records before it; a
// full set of records therefore has one more entry than this.
int Scores::LvlForAdditScore()
{
    return Features::difficultyLevelsWithUniversal();
}

// While this is false, ReadScoreFromLocal still looks for a lesson's older file before it turns to
// the JSON.
bool Scores::IsJsonFileMigrated()
{
    return state.isJsonFileMigrated;
}

// True once a string from an older file was merged in memory, until SaveScoreJsonToLocal goes on
// to write.
bool Scores::IsMigrationScoreToJson()
{
    return state.isMigrationScoreToJson;
}

std::string Scores::FilePath(std::string_view language, std::string_view key)
{
    return LegacyFilePath(language, key);
}

void Scores::InitTotalScores(bool isReset, bool isInitReward)
{
    if (isReset)
    {
        state.langScoresList.clear();
        // Cleared together with the list, whose objects it points into; InitTotalScoresByKey sets
        // it again. The save below then finds no object and just empties the current language's
        // JSON file.
        state.currLangScores = nullptr;
        SaveScoreJsonToLocal(Settings::Language(), true);
    }
    InitTotalScoresByKey(totalScoreKeyName, isReset);
    InitTotalScoresByKey(totalAdditionalScoreKeyName, isReset);
    if (isInitReward) SetRewardScores(0);
}

void Scores::InitTotalScoresByKey(std::string_view key, bool isReset)
{
    // Picks the sum that belongs to the key and rebuilds it from 0, so repeated calls do not add
    // up.
    int& otherSum =
        key == totalScoreKeyName ? state.otherLangTotalScore : state.otherLangTotalAdditionalScore;
    otherSum = 0;
    const std::vector<std::string> codes = Localization::GetAvailableLangShortCodes();
    const std::string language = Settings::Language();
    if (isReset)
        for (const std::string& code : codes)
            SaveTotalScoreToLocal(code, key, "0");
    // The current language counts even when the list does not hold it (yet).
    std::vector<std::string> walk = codes;
    if (std::find(walk.begin(), walk.end(), language) == walk.end()) walk.push_back(language);
    for (const std::string& code : walk)
    {
        const bool current = code == language;
        // A missing file, an unreadable number and a negative value all count as 0. With "en"
        // current at 20 and "de" at 7, "en" keeps "20" in its object and the sum of the others
        // becomes 7.
        const int v = std::max(ParseInt(ReadScoreFromLocal(code, key, nullptr)).value_or(0), 0);
        Scores& scores = LangScores(code);
        scores.SetCurrLangScoreByKey(key, std::to_string(v));
        if (current)
        {
            state.currLangScores = &scores;
            // The current language always ends with both total files.
            if (v <= 0) scores.SaveCurrentLangScoreByKey(key, 0);
        }
        else
        {
            otherSum += v;
        }
    }
}

// Prepares the current language's lesson records and done counts, merges older files where needed,
// and carries out a reset that was asked for now or noted in Settings earlier.
void Scores::InitLessonsScores(bool isReset)
{
    const std::string language = Settings::Language();
    Scores& current = LangScores(language);
    state.currLangScores = &current;
    bool reset = isReset;
    if (isReset)
    {
        // Notes each language whose object holds a stars total, for example "en,de,". Those
        // entries come from InitTotalScores, and the note lets a language be reset later, when it
        // becomes the current one.
        std::string list;
        for (const std::string& code : Localization::GetAvailableLangShortCodes())
            if (const Scores* scores = FindLangScores(code);
                scores && scores->ScoresPerKey.count(totalScoreKeyName) > 0)
                list += code + ",";
        Settings::SetLangStrToResetScores(list);
    }
    const std::string resetList = Settings::LangStrToResetScores();
    // A plain text search, as the list has always been read.
    if (resetList.find(language) != std::string::npos) reset = true;

    const std::string path = ScoresJsonPath(language);
    const bool fileExists = Storage::FileExists(path);
    // With a total of 0 there is nothing to merge, so older files are not looked for even when the
    // JSON file is missing. A total that was not loaded yet reads as 0 too, which is why
    // InitTotalScores has to come first.
    state.isJsonFileMigrated = fileExists || current.CurrentLangTotalScore() == 0;
    current.HeldJson();

    if (Lesson::Count() < 1) return;
    // One counter per level; the diamonds record gets none. Starting from 0 here matters, since
    // CountDone only adds.
    state.lessonsDoneCountByLevel.assign(static_cast<std::size_t>(LvlForAdditScore()), 0);
    for (const auto& lesson : Lesson::catalogue.lessons)
        if (lesson) InitOneLessonScores(*lesson, reset);
    if (reset) current.ScoreAndIsDoneHashT.clear();
    // Written once after the loop, not per lesson: each merge has changed only the held text so
    // far.
    if (state.isMigrationScoreToJson) SaveScoreJsonToLocal(std::nullopt, false);
    if (reset)
    {
        std::string list = resetList;
        // Takes the language off the list so that the next start does not reset it again. The
        // commas stay: with "en" current, "en,de," becomes ",de,".
        for (std::size_t at = list.find(language); at != std::string::npos; at = list.find(language))
            list.erase(at, language.size());
        Settings::SetLangStrToResetScores(list);
    }
}

// Adds 1 for each level at which the lesson is both done and visible. The bound on levels leaves
// out the diamonds record: with 4 records and 3 counters the last record is not counted.
void Scores::CountDone(const Lesson& lesson, const std::vector<ScoreAndIsDone>& records)
{
    const int levels = static_cast<int>(state.lessonsDoneCountByLevel.size());
    for (int i = 0; i < static_cast<int>(records.size()) && i < levels; ++i)
        if (records[static_cast<std::size_t>(i)].isDone && lesson.IsVisibleByLevel(i))
            ++state.lessonsDoneCountByLevel[static_cast<std::size_t>(i)];
}

// Needs state.currLangScores to be set, which InitLessonsScores does before its loop. A lesson
// visible at the current level gets its records kept; one visible only at other levels is decoded
// just for the done counts.
void Scores::InitOneLessonScores(const Lesson& lesson, bool isReset)
{
    if (lesson.isSynthetic) return;
    Scores& current = *state.currLangScores;
    const std::string key = std::to_string(lesson.number);
    const auto records = current.ScoreAndIsDoneHashT.find(lesson.number);
    const bool hasRecords = records != current.ScoreAndIsDoneHashT.end();
    const int count = LvlForAdditScore() + 1;
    if (lesson.IsVisible())
    {
        if (hasRecords && !isReset)
        {
            CountDone(lesson, records->second);
            return;
        }
        // A reset blanks the string in memory and counts nothing, so the done counters stay at 0;
        // the caller drops the records after the loop.
        if (isReset)
        {
            current.SetCurrLangScoreByKey(key, "");
            return;
        }
        // Passing the object lets the read fall back on its JSON, and an older file is merged
        // straight into that JSON. The string is then put into ScoresPerKey below.
        const std::string text = ReadScoreFromLocal(current.superKey, key, &current);
        if (text.empty()) return;
        current.SetCurrLangScoreByKey(key, text);
        std::vector<ScoreAndIsDone> decoded = DecodeLevelString(text, count);
        CountDone(lesson, decoded);
        current.ScoreAndIsDoneHashT[lesson.number] = std::move(decoded);
        return;
    }
    if (isReset || !lesson.IsVisibleAtLeastAtSomeLevel()) return;
    if (hasRecords)
        CountDone(lesson, records->second);
    else
        CountDone(lesson, DecodeLevelString(ReadScoreFromLocal(current.superKey, key, &current), count));
}

// Writes L scores, "+" marking a done one, then L - 1 progress values, since the last record
// (diamonds) has no progress. Records 10 done with progress 50, 0 with progress 20, and 3 diamonds
// give the entries 10+, 0, 3, 50, 20. DecodeLevelString relies on this order.
std::string Scores::GetLevelsScoresString(const LessonResult& result)
{
    if (!result.scoresAndIsDonePerLevel) return {};
    const std::vector<ScoreAndIsDone>& records = *result.scoresAndIsDonePerLevel;
    std::string text;
    for (const ScoreAndIsDone& record : records)
        text += std::to_string(record.score) + (record.isDone ? "+" : "") + separator;
    for (std::size_t i = 0; i + 1 < records.size(); ++i)
        text += (i == 0 ? "" : std::string(1, separator)) + std::to_string(records[i].progress);
    return text;
}

void Scores::SaveScoreJsonToLocal(std::optional<std::string_view> language, bool isReset)
{
    const std::string code = language ? std::string(*language) : Settings::Language();
    Scores* scores = FindLangScores(code);
    // Without a reset and with nothing held there is nothing to write, and an existing file is
    // left alone rather than emptied.
    if (!isReset && (!scores || scores->scoresJsonByLg.empty())) return;
    const bool written =
        Storage::WriteString(ScoresJsonPath(code), isReset ? std::string_view() : scores->scoresJsonByLg);
    state.isMigrationScoreToJson = false;
    if (scores && isReset) scores->scoresJsonByLg.clear();
    // After a failed write the older files stay on disk and stay listed, so a later save that
    // succeeds can still remove them.
    if (!written || !scores) return;
    // The merged legacy files go only now that the file holding their strings is on disk.
    for (const std::string& legacy : scores->mergedLegacyFiles)
        Storage::DeleteFile(legacy);
    scores->mergedLegacyFiles.clear();
}

void Scores::SaveTotalScoreToLocal(std::string_view language, std::string_view key, std::string_view text)
{
    Storage::WriteString(FilePath(language, key), text);
}

// Creates the language's object when needed. For a total, the file written is that of the language
// in Settings, so the two must match.
void Scores::SaveScoreByLang(std::string_view language, std::string_view key, std::string_view value)
{
    LangScores(language).SaveCurrentLangScoreByKey(key, value);
}

void Scores::SaveScoreByLang(std::string_view language, std::string_view key, int value)
{
    SaveScoreByLang(language, key, std::to_string(value));
}

// Looks only at objects already in memory: a language that was not loaded gives "", and no object
// is created for it.
std::string Scores::GetScoreByLang(std::string_view language, std::string_view key)
{
    const Scores* scores = FindLangScores(language);
    return scores ? scores->GetCurrLangScoreByKey(key) : std::string();
}

// Looks in up to three places: a total comes from its own file, a lesson from its older file while
// merging is still due, and otherwise from the JSON. The JSON is consulted only when an object is
// passed; with null a lesson that has no older file gives "".
std::string Scores::ReadScoreFromLocal(std::string_view language, std::string_view key, Scores* scores)
{
    const std::string path = FilePath(language, key);
    if (IsTotalKey(key)) return Storage::FileExists(path) ? Storage::ReadString(path).value_or("") : "";
    if (!state.isJsonFileMigrated && Storage::FileExists(path))
    {
        const std::optional<std::string> read = Storage::ReadString(path);
        const std::string text = read.value_or("");
        Scores& target = scores ? *scores : LangScores(language);
        // ToJson touches the JSON alone and leaves ScoresPerKey to the caller, while
        // SaveScoreByLang updates both. An empty text is ignored by either.
        if (scores)
            ToJson(key, text, scores);
        else
            SaveScoreByLang(language, key, text);
        state.isMigrationScoreToJson = true;
        // An empty file holds nothing to lose: it goes at once, one with a string (or one that
        // could not be read) only once "scores.json" holds it.
        if (read && read->empty())
            Storage::DeleteFile(path);
        else if (!text.empty())
            target.mergedLegacyFiles.push_back(path);
        return text;
    }
    if (scores && !scores->HeldJson().empty()) return UpdateFromJson(key, scores->scoresJsonByLg);
    return {};
}

// Empty pieces are dropped, so a separator at the end adds no entry and "" gives an empty list.
// Two separators in a row would move later entries one place forward.
std::vector<std::string> Scores::SplitLevelString(std::string_view text)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// "10+" gives 10 and done, "7" gives 7 and not done. An index past the end gives 0 and not done,
// which lets short strings be decoded without a check.
int Scores::GetScoreFromStr(const std::vector<std::string>& parts, int index, bool& isDone)
{
    isDone = false;
    if (index < 0 || index >= static_cast<int>(parts.size())) return 0;
    std::string_view entry = parts[static_cast<std::size_t>(index)];
    if (const std::size_t plus = entry.find('+'); plus != std::string_view::npos)
    {
        isDone = true;
        entry = entry.substr(0, plus);
    }
    return ParseInt(entry).value_or(0);
}

// Turns a level string into exactly count records (at least one, so that back() exists), even when
// it was written with another number of levels. Scores and progress go to the level records, and
// the diamonds land in the last one.
std::vector<Scores::ScoreAndIsDone> Scores::DecodeLevelString(std::string_view text, int count)
{
    std::vector<ScoreAndIsDone> records(static_cast<std::size_t>(std::max(count, 1)));
    const std::vector<std::string> parts = SplitLevelString(text);
    const int m = static_cast<int>(parts.size());
    // A whole string has 2L - 1 entries, the progress ones never done: L is then its own.
    int written = static_cast<int>(records.size());
    if (m >= 3 && m % 2 == 1)
    {
        // Entries 10+, 0, 3, 50, 20 read with count 4: m is 5, own is 3, and neither 50 nor 20 has
        // a "+", so written becomes 3. Records 0 and 1 get 10 with 50 and 0 with 20, record 2
        // stays empty, and the 3 diamonds go to record 3. Using count here would have taken 50 for
        // the diamonds.
        const int own = (m + 1) / 2;
        const bool progressPlain =
            std::none_of(parts.begin() + own, parts.end(),
                         [](const std::string& p) { return p.find('+') != std::string::npos; });
        if (progressPlain) written = own;
    }
    // The smaller of both sizes, less the diamonds entry: levels the string lacks stay empty, and
    // levels beyond the records are dropped.
    const int levels = std::min(written, static_cast<int>(records.size())) - 1;
    for (int i = 0; i < levels; ++i)
    {
        ScoreAndIsDone& record = records[static_cast<std::size_t>(i)];
        record.score = GetScoreFromStr(parts, i, record.isDone);
        bool unused = false;
        record.progress = GetScoreFromStr(parts, written + i, unused);
    }
    ScoreAndIsDone& diamonds = records.back();
    diamonds.score = GetScoreFromStr(parts, written - 1, diamonds.isDone);
    return records;
}

// Parses the whole held text, sets one member and dumps it again, replacing an earlier string for
// the key. The file is untouched until SaveScoreJsonToLocal runs.
void Scores::ToJson(std::string_view key, std::string_view text, Scores* scores)
{
    if (!scores || text.empty()) return;
    std::string& held = scores->HeldJson();
    std::string error;
    std::optional<engine::Json> root = engine::JsonUtil::Parse(held.empty() ? "{}" : held, &error);
    if (!root || !root->is_object())
    {
        // What does not parse holds no score a reader could use; the merge starts afresh.
        engine::Log::Warning("Unable to parse scoreByLvl JSON key = " + std::string(key) + " error:" + error);
        root = engine::Json::object();
    }
    (*root)[std::string(key)] = std::string(text);
    held = engine::JsonUtil::Dump(*root);
}

std::string Scores::UpdateFromJson(std::string_view key, std::string_view json)
{
    std::string error;
    const std::optional<engine::Json> root = engine::JsonUtil::Parse(json, &error);
    if (!root || !root->is_object())
    {
        engine::Log::Warning("Unable to parse scoreByLvl JSON key = " + std::string(key) + " error:" + error);
        engine::Log::Info("Incorrect JSON = " + std::string(json));
        return {};
    }
    // A missing key, or a member that is not a string, gives "" without a warning; only text that
    // is no JSON object is logged.
    const engine::Json* member = engine::JsonUtil::Find(*root, key);
    return member && member->is_string() ? member->get<std::string>() : std::string();
}

// ==== migrations ====

const Scores::MigrationStats& Scores::Migration()
{
    return state.migration;
}

// Handles the other languages first and the starting one last, so the run ends on the user's
// language. The first failure stops it and is thrown on as a runtime_error. With isScoresMigrate
// strings and totals are rebuilt from results; without it only certain level strings are repaired.
engine::Routine Scores::MigrateAllFromLessons(bool isScoresMigrate)
{
    MigrationStats& stats = state.migration;
    stats.timeFromStartMigration = static_cast<float>(TimeUtils::RealtimeSinceStartup());
    stats.totalLessonCount = 0;
    stats.languagesCount = 0;
    // Lives in the coroutine's frame, so its destructor also runs when the routine is destroyed
    // while suspended. startLanguage refers into it.
    const MigrationRestore restore;
    const std::string& startLanguage = restore.language;

    std::string failure;
    for (const std::string& code : Localization::GetAvailableLangShortCodes())
    {
        if (code == startLanguage || !LessonResult::IsAtLeastOneResultFileExists(code)) continue;
        stats.exStr.clear();
        try
        {
            co_await MigrateAllFromLanguage(code, isScoresMigrate);
        }
        catch (...)
        {
            // Only the text is kept, so that the failed language is still counted before the loop
            // ends.
            stats.exStr = ErrorText(std::current_exception());
        }
        ++stats.languagesCount;
        if (!stats.exStr.empty())
        {
            failure = stats.exStr;
            break;
        }
    }
    if (!failure.empty())
    {
        Settings::switchToLanguage(startLanguage, false);
        throw std::runtime_error("Migration threw exception: " + failure);
    }

    // The passes of the other languages kept their records in the current object.
    if (state.currLangScores) state.currLangScores->ScoreAndIsDoneHashT.clear();
    stats.exStr.clear();
    try
    {
        co_await MigrateAllFromLanguage(startLanguage, isScoresMigrate);
    }
    catch (...)
    {
        stats.exStr = ErrorText(std::current_exception());
    }
    ++stats.languagesCount;
    if (!stats.exStr.empty()) throw std::runtime_error("Migration threw exception: " + stats.exStr);

    Settings::switchToLanguage(startLanguage, false);
    AppRoot::SendEvent(
        "scoresMigrationStat",
        {{"totalLessonCount", stats.totalLessonCount},
         {"migrationDuration", static_cast<double>(static_cast<float>(TimeUtils::RealtimeSinceStartup()) -
                                                   stats.timeFromStartMigration)},
         {"languagesCount", stats.languagesCount}});
    if (isScoresMigrate)
    {
        LessonResult::Clear();
        // The passes wrote new totals to the files, but the sum over the other languages still
        // dates from before; this reads it anew. Rewards are kept.
        InitTotalScores(false, false);
    }
}

// Takes the string by value: the coroutine keeps its own copy across suspensions, where a view
// could outlive its text. The language is switched first because totals are saved under the one in
// Settings.
engine::Routine Scores::MigrateAllFromLanguage(std::string language, bool isScoresMigrate)
{
    Settings::SetLanguage(language);
    co_await MigrateFromLessonResults(language, isScoresMigrate);
}

engine::Routine Scores::MigrateFromLessonResults(std::string language, bool isScoresMigrate)
{
    const std::string path = Storage::GetLessonsJsonPath(language, Settings::Level());
    const std::optional<std::string> text =
        Storage::FileExists(path) ? Storage::GetStringFromStorage(path) : std::nullopt;
    // A language without usable lesson data is passed over without an error, so it does not stop
    // the run.
    if (!text || text->empty() || !Lesson::InitializeLessonsFromJson(*text, true)) co_return;
    if (isScoresMigrate)
    {
        // Each pass counts only its own language's results.
        LessonResult::Clear();
        if (!LessonResult::ReadAllFromLocal() || LessonResult::results.empty()) co_return;
        co_await MigrateScoresToGlobal(language);
    }
    else
    {
        co_await MigrateLvlBugFromLessons(language);
    }
}

// Rebuilds the level string of each lesson that has a result and leaves them, by lesson number, in
// the migration state for MigrateScoresToGlobal. Clearing first keeps the previous language's
// strings out. Returns how many lessons were handled.
int Scores::UpdateScoresOfAllLessonsForCurrLevel()
{
    std::map<int, std::string>& strings = state.migration.scoresStringsForAllLevel;
    strings.clear();
    int count = 0;
    for (const auto& lesson : Lesson::catalogue.lessons)
    {
        if (!lesson || !lesson->IsVisibleAtLeastAtSomeLevel() || lesson->isSynthetic) continue;
        LessonResult* result = LessonResult::GetLessonResult(lesson->number);
        if (!result) continue;
        if (!lesson->UpdateFromLocalStorage())
        {
            engine::Log::Warning("Result Migration: lesson# = " + std::to_string(lesson->number) +
                                 "  not UpdateFromLocalStorage!");
            continue;
        }
        // Comes after the lesson's own data was loaded; a lesson whose load failed was skipped
        // above and gets no string.
        result->UpdateScoreAndIsDone(false, true);
        strings[lesson->number] = GetLevelsScoresString(*result);
        ++count;
    }
    return count;
}

engine::Routine Scores::MigrateScoresToGlobal(std::string language)
{
    state.migration.totalLessonCount += UpdateScoresOfAllLessonsForCurrLevel();
    const int diamondIndex = LvlForAdditScore();
    int stars = 0;
    int diamonds = 0;
    for (const auto& [number, text] : state.migration.scoresStringsForAllLevel)
    {
        if (text.empty()) continue;
        SaveScoreByLang(language, std::to_string(number), text);
        const std::vector<std::string> parts = SplitLevelString(text);
        if (diamondIndex < static_cast<int>(parts.size()))
        {
            bool done = false;
            // Stars come from the entry just before the diamonds, not from a sum over the levels.
            // With diamondIndex 3, entries 10, 20, 30+, 5 add 30 stars and 5 diamonds. A string
            // without a diamonds entry adds nothing.
            stars += GetScoreFromStr(parts, diamondIndex - 1, done);
            diamonds += GetScoreFromStr(parts, diamondIndex, done);
        }
    }
    SaveScoreJsonToLocal(language, false);
    // Both totals are overwritten, not added to, and go to disk at once.
    SaveScoreByLang(language, totalScoreKeyName, stars);
    SaveScoreByLang(language, totalAdditionalScoreKeyName,
                    diamonds + LessonResult::GetAdditionalScoreOnStartAndOnReplay());
    co_await engine::NextFrame{};
}

// Rebuilds the strings of lessons visible at level 3 whose entry 3 is positive and whose stored
// result has a score of at least 1 and a tasks progress of at least 2. Other strings stay as they
// were read.
engine::Routine Scores::MigrateLvlBugFromLessons(std::string language)
{
    for (const auto& lesson : Lesson::catalogue.lessons)
    {
        if (!lesson || !lesson->IsVisibleAtLeastAtSomeLevel() || lesson->isSystem || lesson->isSynthetic)
            continue;
        const std::string key = std::to_string(lesson->number);
        // Read before the level check, so older files are merged for every lesson that gets this
        // far, repaired or not. With no object passed, strings that are already in the JSON are
        // not returned, and those lessons are skipped.
        const std::string text = ReadScoreFromLocal(language, key, nullptr);
        if (!lesson->IsVisibleByLevel(3) || text.empty()) continue;
        const std::vector<std::string> parts = SplitLevelString(text);
        if (parts.size() < 4)
        {
            // Repairing needs entry 3; the string itself stays as it was merged.
            engine::Log::Warning("LvlBug migration: lesson# = " + key + " level string too short: " + text);
            continue;
        }
        // ParseInt refuses a "+", so an entry marked done, such as "5+", counts as 0 here and its
        // lesson is skipped.
        if (ParseInt(parts[3]).value_or(0) <= 0) continue;
        std::unique_ptr<LessonResult> result = LessonResult::GetResultFromLocalByLesson(lesson->number);
        if (!result || result->score < 1 || result->GetTasksProgress() < 2) continue;
        if (!lesson->UpdateFromLocalStorage())
        {
            engine::Log::Warning("Result Migration: lesson# = " + key + "  not UpdateFromLocalStorage!");
            continue;
        }
        result->UpdateScoreAndIsDone(false, true);
        SaveScoreByLang(language, key, GetLevelsScoresString(*result));
        ++state.migration.totalLessonCount;
    }
    // Needed even when nothing was repaired, since reading may have merged older files into the
    // held text.
    SaveScoreJsonToLocal(language, false);
    co_await engine::NextFrame{};
}

void Scores::ResetForTests()
{
    // Destroys all language objects and sets the counts, sums and flags back to their initial
    // values; currLangScores, being an alias, follows.
    state = State{};
}

} // namespace pelluvia
