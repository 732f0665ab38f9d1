#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace pelluvia::Korvel2d
{

// The mini-game's own text table: rows of TAB-separated cells, the header "language_short_id"
// followed by language codes; each row a key (cut at its first "%") and its texts in header
// order. A "/" in a text is a line break. Keys are Russian texts, so a missing translation
// shows the Russian text.
//
// The table is read per game: Init for another game than the one read reads that game's table
// (the first game's texts are not kept for the next). Short rows count as padded with empty
// cells (their key then shows itself in the missing languages).
class LocalizationM final
{
public:
    using Table = std::map<std::string, std::string, std::less<>>;

    LocalizationM() = delete;

    // Reads the game's table from `remoteTexts`, or without it from the packed resource
    // "Preloaded/" + lower-case name + "_texts". Again for the same game: logs and keeps it.
    static void Init(std::string_view miniGameName, const std::optional<std::string>& remoteTexts);
    static bool IsInitialized();
    // For the app's language ("ru" for "ru" and "ua", else "en"), "/" made a line break.
    static std::string Translate(std::string_view key);
    static std::string Translate(std::string_view key, std::string_view language);
    static std::string GetSuitableLanguage(std::string_view lang);
    static const Table* GetTable(std::string_view language,
                                 const std::map<std::string, Table, std::less<>>* topTable,
                                 std::string_view key);

    struct State
    {
        std::optional<std::map<std::string, Table, std::less<>>> translations;
        std::optional<std::map<std::string, Table, std::less<>>> arrayTranslations;
        // Keys already reported as missing, each with the language that missed it first.
        std::map<std::string, std::string, std::less<>> missingTranslations;
        std::string gameName;
    };
    static inline State state;
    static void ResetForTests() { state = State(); }

private:
    static void Read(std::string_view text);
};

} // namespace pelluvia::Korvel2d
