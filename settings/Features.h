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

// The values every document sets (Features), with their values before any document.
struct FeaturesState
{
    std::map<std::string, std::string, std::less<>> flags;
    std::map<std::string, std::int32_t, std::less<>> numbers;
    std::map<std::string, std::string, std::less<>> strings;
    bool showBonusPanel = false;
    int scoreToShareColoring = 50;
    std::string mustUpdateVersionString;
    std::string mustUpdateVersExactlyString;
    std::string currentVersionString;
    std::string currentDevVersionString;
    std::optional<std::vector<std::int32_t>> outOfOrderLessons;
    std::optional<std::vector<std::int32_t>> highlightedLessons;
    std::string highlightedLessonsColor = "#93E88F";
    int difficultyLevels = 4;
    std::vector<int> levelMaxAge;
    std::optional<std::vector<int>> handHintCost;
    std::optional<std::vector<int>> firstLetterHintCost;
    std::optional<std::vector<int>> firstLetterHintTime;
    std::map<std::string, int, std::less<>> taskTypesForHand;
    std::map<std::string, int, std::less<>> taskTypesForHint;
    std::optional<std::vector<std::pair<std::string, std::string>>> tABexperiment;
    float minGpuSpeedFor1536 = 30.0f;
    float minGpuSpeedFor768 = 61.0f;
    int minGpuSpeedForReadPixels = 150;
    int welcomeback_reward = 100;
};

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
    static inline FeaturesState state;

public:
    Features() = delete;

    // A name-to-group-list entry of "ab_experiments", in document order.
    using Experiments = std::vector<std::pair<std::string, std::string>>;

    // The fields below name the parts of the one state (ResetForTests assigns a fresh one).

    // ---- the named switches ("data.flags", "data.numbers", "data.strings") ----
    // Flag name to the text "true".
    static inline auto& flags = state.flags;
    static inline auto& numbers = state.numbers;
    static inline auto& strings = state.strings;

    // ---- the typed fields ----
    static inline auto& showBonusPanel = state.showBonusPanel;
    // Diamonds granted for sharing a picture.
    static inline auto& scoreToShareColoring = state.scoreToShareColoring;
    static inline auto& mustUpdateVersionString = state.mustUpdateVersionString;
    static inline auto& mustUpdateVersExactlyString = state.mustUpdateVersExactlyString;
    static inline auto& currentVersionString = state.currentVersionString;
    static inline auto& currentDevVersionString = state.currentDevVersionString;
    // "out_of_order_lessons": its first number is the lesson suggested first; none when absent.
    static inline auto& outOfOrderLessons = state.outOfOrderLessons;
    // Lesson numbers whose icon frame is coloured with highlightedLessonsColor (hex text).
    static inline auto& highlightedLessons = state.highlightedLessons;
    static inline auto& highlightedLessonsColor = state.highlightedLessonsColor;
    // Number of difficulty levels without the universal one.
    static inline auto& difficultyLevels = state.difficultyLevels;
    // Maximum age per difficulty level (difficultyLevels entries); empty until a document gives it.
    static inline auto& levelMaxAge = state.levelMaxAge;
    // "hints_cost" {"hand", "first_letter", "first_letter_time"}: diamonds (and the first-letter
    // cool-down in seconds) per difficulty level plus the universal level; none when absent.
    static inline auto& handHintCost = state.handHintCost;
    static inline auto& firstLetterHintCost = state.firstLetterHintCost;
    static inline auto& firstLetterHintTime = state.firstLetterHintTime;
    // "hand_show_count" and "hint_show_count": how often the hand or the first hint is shown
    // automatically per task view ("default" for every view).
    static inline auto& taskTypesForHand = state.taskTypesForHand;
    static inline auto& taskTypesForHint = state.taskTypesForHint;
    // "ab_experiments": experiment name to its group list ("ctrl.1,test.1"); none when absent.
    static inline auto& tABexperiment = state.tABexperiment;
    // Milliseconds.
    static inline auto& minGpuSpeedFor1536 = state.minGpuSpeedFor1536;
    static inline auto& minGpuSpeedFor768 = state.minGpuSpeedFor768;
    static inline auto& minGpuSpeedForReadPixels = state.minGpuSpeedForReadPixels;
    // Diamonds of the welcome-back reward.
    static inline auto& welcomeback_reward = state.welcomeback_reward;

    // Reads a downloaded document. When the text is empty or does not read, the built-in copy
    // ("Preloaded/additional_data") is read instead; when that fails too the warning
    // "Preloaded Features init JSON Parse crashed!!!" is logged. True when the given text was
    // applied (or, for an empty text, the built-in copy): a text that failed gives false even
    // though the built-in copy then stands, so callers never store a document that did not read.
    static bool Init(std::string_view addJsonStr);
    // Reads one document; false (nothing applied) when it is larger than
    // engine::DocumentLimit::maxBytes (refused unparsed, with a warning), not JSON or lists a
    // flag twice.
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
