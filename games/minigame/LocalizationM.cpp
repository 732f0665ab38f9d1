/*
 * Holds one game's texts in a static state as a map from language to a table of key and text, and
 * looks translations up in it. Init empties the tables and has Read fill them from TAB-separated
 * rows. Translate asks GetTable for the language's table, falls back to "en" and finally returns
 * the key itself, so a lookup yields something to show even before Init.
 */
#include "games/minigame/LocalizationM.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"
#include "settings/Settings.h"

#include "engine/core/Ascii.h"
#include "engine/core/World.h"
#include "engine/resources/Resources.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace pelluvia::Korvel2d
{

void LocalizationM::Init(std::string_view miniGameName, const std::optional<std::string>& remoteTexts)
{
    if (IsInitialized() && state.gameName == miniGameName)
    {
        Dbg::Log("Localization seems to be initialized already.");
        return;
    }
    // Both maps are replaced by empty ones before reading: this drops the previous game's texts
    // and gives Read the maps it dereferences. If no text is found they stay empty, yet the class
    // counts as initialized and lookups return their keys.
    state.translations.emplace();
    state.arrayTranslations.emplace();
    state.gameName = std::string(miniGameName);
    std::optional<std::string> text = remoteTexts;
    if (!text)
        if (engine::World* world = engine::World::Current())
            text = world->GetOrAddSystem<engine::Resources>().LoadText(
                "Preloaded/" + engine::Ascii::Lower(miniGameName) + "_texts");
    if (text) Read(*text);
}

void LocalizationM::Read(std::string_view text)
{
    std::vector<std::string> lines = TextUtils::Split(text, '\n', true);
    // Files with CRLF line ends leave a "\r" on each line; kept, it would turn a last header cell
    // "en" into a language code that no lookup matches.
    for (std::string& line : lines)
        if (!line.empty() && line.back() == '\r') line.pop_back();
    if (lines.empty() || lines[0].size() < 11) return;
    const std::vector<std::string> header = TextUtils::Split(lines[0], '\t', true);
    if (header.empty() || header[0] != "language_short_id") return;
    // Each language gets its table even if no row follows, which lets GetTable tell an unknown
    // language from a missing key.
    for (std::size_t i = 1; i < header.size(); ++i)
    {
        (*state.translations)[header[i]];
        (*state.arrayTranslations)[header[i]];
    }
    for (const std::string& line : lines)
    {
        const std::vector<std::string> cells = TextUtils::Split(line, '\t', true);
        // "Level%1" is stored as "Level"; without a "%" the whole cell is the key.
        std::string key = cells[0].substr(0, cells[0].find('%'));
        if (key.empty() || key == "-") continue;
        for (std::size_t i = 1; i < header.size(); ++i)
        {
            Table& table = (*state.translations)[header[i]];
            // A short row is padded with empty cells.
            const std::string value = i < cells.size() ? cells[i] : std::string();
            // emplace keeps the first text of a repeated key, and the warning appears once per
            // language column.
            if (!table.emplace(key, value).second)
                Dbg::LogWarning("duplicate key " + key + " in localization file!");
        }
    }
}

bool LocalizationM::IsInitialized()
{
    return state.translations.has_value() && state.arrayTranslations.has_value();
}

std::string LocalizationM::Translate(std::string_view key)
{
    // The line break replacement below also applies to a key returned for want of a text; the
    // overload with a language leaves "/" as it is.
    std::string text = Translate(key, GetSuitableLanguage(Settings::Language()));
    std::replace(text.begin(), text.end(), '/', '\n');
    return text;
}

std::string LocalizationM::Translate(std::string_view key, std::string_view language)
{
    const auto* top = state.translations ? &*state.translations : nullptr;
    // A key absent from the language's table gives null here and leads to the "en" table. An empty
    // cell counts as present, so "en" is not tried and the key is returned.
    const Table* table = GetTable(language, top, key);
    if (!table)
    {
        if (!top) return std::string(key);
        const auto en = top->find("en");
        if (en == top->end()) return std::string(key);
        table = &en->second;
    }
    const auto it = table->find(key);
    return it == table->end() || it->second.empty() ? std::string(key) : it->second;
}

std::string LocalizationM::GetSuitableLanguage(std::string_view lang)
{
    return lang == "ru" || lang == "ua" ? "ru" : "en";
}

// Returns a table only if it contains the key. The pointer refers into topTable, so it must not be
// kept across an Init that replaces the tables.
const LocalizationM::Table* LocalizationM::GetTable(std::string_view language,
                                                    const std::map<std::string, Table, std::less<>>* topTable,
                                                    std::string_view key)
{
    if (!topTable)
    {
        Dbg::LogWarning("Korvel2d Localization was not initialized properly.");
        return nullptr;
    }
    const auto it = topTable->find(language);
    if (it == topTable->end())
    {
        Dbg::LogWarning("Korvel2d Translations for `" + std::string(language) + "` language not found.");
        return nullptr;
    }
    if (it->second.contains(key)) return &it->second;
    // A key is logged once whichever language misses it: after a report for "ru", the same key
    // missing in "en" stays silent.
    if (state.missingTranslations.try_emplace(std::string(key), std::string(language)).second)
        Dbg::LogWarning("Korvel2d The key `" + std::string(key) + "` not found for the `" +
                        std::string(language) + "` language.");
    return nullptr;
}

} // namespace pelluvia::Korvel2d
