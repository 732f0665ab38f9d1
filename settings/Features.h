#pragma once

#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// The server's feature switches: the feature document "additional_data.json" read into static
// state. Only the members named below are read; a missing or mistyped member leaves its field
// as it was (its default, or the value of an earlier document in this run). Nothing is written
// back.
//
// A document is read into temporaries and applied only when it reads whole: text that is not
// JSON, or a flag name listed twice, changes nothing (logged as a developer warning).
//
// Lookups try keys qualified by platform, app patch version and language before the key
// itself, so a qualified switch can only add: it cannot turn off one whose plain name is set.
// Static, main thread only.
class Features final
{
    // The typed fields' values before any document, restored by ResetForTests.
    static constexpr bool defaultShowBonusPanel = false;
    static constexpr int defaultScoreToShareColoring = 50;
    static constexpr std::string_view defaultHighlightedLessonsColor = "#93E88F";
    static constexpr int defaultDifficultyLevels = 4;
    static constexpr float defaultMinGpuSpeedFor1536 = 30.0f;
    static constexpr float defaultMinGpuSpeedFor768 = 61.0f;
    static constexpr int defaultMinGpuSpeedForReadPixels = 150;
    static constexpr int defaultWelcomebackReward = 100;

public:
    Features() = delete;

    // A name-to-group-list entry of "ab_experiments", in document order.
    using Experiments = std::vector<std::pair<std::string, std::string>>;

    // ---- the named switches ("data.flags", "data.numbers", "data.strings") ----
    // Flag name to the text "true".
    static inline std::map<std::string, std::string, std::less<>> flags;
    static inline std::map<std::string, std::int32_t, std::less<>> numbers;
    static inline std::map<std::string, std::string, std::less<>> strings;

    // ---- the typed fields ----
    static inline bool showBonusPanel = defaultShowBonusPanel;
    // Diamonds granted for sharing a picture.
    static inline int scoreToShareColoring = defaultScoreToShareColoring;
    static inline std::string mustUpdateVersionString;
    static inline std::string mustUpdateVersExactlyString;
    static inline std::string currentVersionString;
    static inline std::string currentDevVersionString;
    // "out_of_order_lessons": its first number is the lesson suggested first; none when absent.
    static inline std::optional<std::vector<std::int32_t>> outOfOrderLessons;
    // Lesson numbers whose icon frame is coloured with highlightedLessonsColor (hex text).
    static inline std::optional<std::vector<std::int32_t>> highlightedLessons;
    static inline std::string highlightedLessonsColor{defaultHighlightedLessonsColor};
    // Number of difficulty levels without the universal one.
    static inline int difficultyLevels = defaultDifficultyLevels;
    // Maximum age per difficulty level (difficultyLevels entries); empty until a document gives it.
    static inline std::vector<int> levelMaxAge;
    // "hints_cost" {"hand", "first_letter", "first_letter_time"}: diamonds (and the first-letter
    // cool-down in seconds) per difficulty level plus the universal level; none when absent.
    static inline std::optional<std::vector<int>> handHintCost;
    static inline std::optional<std::vector<int>> firstLetterHintCost;
    static inline std::optional<std::vector<int>> firstLetterHintTime;
    // "hand_show_count" and "hint_show_count": how often the hand or the first hint is shown
    // automatically per task view ("default" for every view).
    static inline std::map<std::string, int, std::less<>> taskTypesForHand;
    static inline std::map<std::string, int, std::less<>> taskTypesForHint;
    // "ab_experiments": experiment name to its group list ("ctrl.1,test.1"); none when absent.
    static inline std::optional<Experiments> tABexperiment;
    // Milliseconds.
    static inline float minGpuSpeedFor1536 = defaultMinGpuSpeedFor1536;
    static inline float minGpuSpeedFor768 = defaultMinGpuSpeedFor768;
    static inline int minGpuSpeedForReadPixels = defaultMinGpuSpeedForReadPixels;
    // Diamonds of the welcome-back reward.
    static inline int welcomeback_reward = defaultWelcomebackReward;

    // Reads a downloaded document. When the text is empty or does not read, the built-in copy
    // ("Preloaded/additional_data") is read instead; when that fails too the warning
    // "Preloaded Features init JSON Parse crashed!!!" is logged. True when the given text was
    // applied (or, for an empty text, the built-in copy): a text that failed gives false even
    // though the built-in copy then stands, so callers never store a document that did not read.
    static bool Init(std::string_view addJsonStr);
    // Reads one document; false (nothing applied) when it is not JSON or lists a flag twice.
    static bool UpdateFromJson(std::string_view addJsonStr);

    // True when a qualified form of the name is in flags.
    static bool HasFlag(std::string_view flag);
    // The value of the first qualified form found, else the default.
    static int GetInt(std::string_view key, int defaultValue);
    static std::string GetString(std::string_view key, std::string_view defaultValue);
    // The first of key.P.V, key.P, key.V, key.L, key present in `table` (P the platform name,
    // V the app's patch number, L the app language, or "notavail" before the language list is
    // loaded); none when no form is present.
    template <class Table>
    static std::optional<std::string> MatchingKey(const Table& table, std::string_view key)
    {
        for (const std::string& form : QualifiedForms(key))
            if (table.find(form) != table.end()) return form;
        return std::nullopt;
    }
    // The lookup forms of MatchingKey, in order.
    static std::vector<std::string> QualifiedForms(std::string_view key);
    // difficultyLevels, plus the universal level while it is shown (developer mode).
    static int difficultyLevelsWithUniversal();

    static void ResetForTests();

private:
    struct Document;
    static std::optional<Document> Read(std::string_view addJsonStr, std::string& error);
    static void Apply(Document& document);
    static void LogSummary();
};

} // namespace pelluvia
