/*
 * Holds the app's translated texts and the list of languages on offer. Texts come from an
 * all-languages file and a file for one language; SafeInit takes each from a download, a stored
 * copy or the built-in resources and reads them into shared tables that Translate looks up. The
 * languages document fills parallel lists of codes, names and flags, which drive the code
 * conversions, and these in turn name the text files. Stored copies and flag pictures are handled
 * through signals, so a listener has to be connected for copies to be read, written or deleted.
 */
#include "settings/Localization.h"

#include "app/AppConfig.h"
#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "app/PlatformAPIs.h"
#include "app/TextUtils.h"
#include "platform/PlatformSettings.h"
#include "settings/Settings.h"

#include "engine/core/Ascii.h"
#include "engine/core/World.h"
#include "engine/io/DocumentLimit.h"
#include "engine/io/Preferences.h"
#include "engine/resources/Resources.h"
#include "engine/text/Culture.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cctype>

namespace pelluvia
{
namespace
{

// Gives nullopt without a current world or when no resource of that name exists with one of the
// three extensions. A resource that exists but is empty gives an empty text instead, so callers
// test for both.
std::optional<std::string> BuiltInText(std::string_view name)
{
    engine::World* world = engine::World::Current();
    if (!world) return std::nullopt;
    auto& resources = world->GetOrAddSystem<engine::Resources>();
    if (!resources.Exists(name, {".tsv", ".txt", ".json"})) return std::nullopt;
    return resources.LoadText(name);
}

std::string JoinWithSemicolons(const std::vector<std::string>& names)
{
    std::string text;
    // The last name gets its semicolon too: "a" and "b" become "a;b;".
    for (const std::string& name : names)
        text += name + ";";
    return text;
}

// Released entries come first, dev entries after them. Codes, names and flags are all joined in
// this order, so one index means the same locale in each joined list; changing the order for one
// of them would mix up languages.
std::vector<std::string> Combined(const std::vector<std::string>& released,
                                  const std::vector<std::string>& dev)
{
    std::vector<std::string> all = released;
    all.insert(all.end(), dev.begin(), dev.end());
    return all;
}

// The entry of `to` at the position of `code` in `from`; the first entry for a code not listed.
std::string ByPosition(const std::vector<std::string>& from, const std::vector<std::string>& to,
                       std::string_view code)
{
    // A code that is not found gives the index from.size(), which is past the end of an equally
    // long `to` and so selects the first entry. `to` must not be empty, since front() needs an
    // element; both callers check that first.
    const auto it = std::find(from.begin(), from.end(), code);
    const auto index = static_cast<std::size_t>(it - from.begin());
    return index < to.size() ? to[index] : to.front();
}

std::string Preprocessed(std::string_view text, std::string_view language)
{
    // PreprocessText works on UTF-16 while the texts here are UTF-8, hence the conversion there
    // and back.
    return engine::Utf::ToUtf8(TextUtils::PreprocessText(engine::Utf::ToUtf16(text), language));
}

// The flag file name of a locale: "flag" + "?" + "flag_ts", or "flag-" + code + fallbackTail.
std::string FlagName(const engine::Json& locale, std::string_view code, std::string_view fallbackTail)
{
    const std::string flag = engine::JsonUtil::GetString(locale, "flag");
    if (flag.empty()) return "flag-" + std::string(code) + std::string(fallbackTail);
    // The timestamp is part of the name, so a changed picture under the same file name still gives
    // a different entry: "x.png" with flag_ts 12 becomes "x.png?12". FlagFileName cuts that tail
    // off again.
    return flag + "?" + std::to_string(engine::JsonUtil::GetInt64(locale, "flag_ts", 0));
}

} // namespace

// ==== app texts ====

template <class Tables>
const typename Tables::mapped_type* Localization::GetTable(const std::optional<Tables>& tables,
                                                           std::string_view key, std::string_view language)
{
    // The optional is dereferenced unchecked, so a caller must first make sure that the tables are
    // loaded. A non-null result guarantees that the key is in the returned table.
    const auto table = tables->find(language);
    if (table == tables->end())
    {
        Dbg::LogWarning("Translations for `" + std::string(language) + "` language not found.");
        return nullptr;
    }
    if (table->second.find(key) != table->second.end()) return &table->second;
    // missingTranslations is keyed by the text key alone, so a key is reported once, for the first
    // language that lacks it. An absent language table is logged on each call instead.
    if (missingTranslations.find(key) == missingTranslations.end())
    {
        missingTranslations.emplace(std::string(key), std::string(language));
        Dbg::LogDevWarning("The key `" + std::string(key) + "` not found for the `" + std::string(language) +
                               "` language.",
                           "appTxtNotTranslated", key, false);
    }
    return nullptr;
}

std::string Localization::Translate(std::string_view key)
{
    return Translate(key, Settings::Language());
}

std::string Localization::Translate(std::string_view key, std::string_view language)
{
    // Before the first load the raw key comes back, without preprocessing, so a screen drawn too
    // early shows keys and does not fail.
    if (!translations)
    {
        Dbg::LogWarning("Localization was not initialized properly.");
        return std::string(key);
    }
    const AppTextsFormat::Table* table = GetTable(translations, key, language);
    if (!table)
    {
        // The default language steps in when the wanted language has no table or its table lacks
        // the key. A key that is present with an empty text does not come here: GetTable returns
        // the own table, and the key itself is shown.
        const auto fallback = translations->find(DefaultLanguage);
        if (fallback == translations->end()) return std::string(key);
        table = &fallback->second;
    }
    const auto text = table->find(key);
    const bool missing = text == table->end() || text->second.empty();
    // The wanted language is passed on even when the text was taken from the default language's
    // table.
    return Preprocessed(missing ? key : std::string_view(text->second), language);
}

std::vector<std::string> Localization::ArrayTranslate(std::string_view key)
{
    if (!arrayTranslations)
    {
        Dbg::LogWarning("Localization was not initialized properly.");
        return {std::string(key)};
    }
    const AppTextsFormat::ArrayTable* table = GetTable(arrayTranslations, key, Settings::Language());
    if (!table) return {std::string(key)};
    // The lookup needs no check of its own because GetTable returns a table just when it contains
    // the key.
    return table->find(key)->second;
}

int Localization::GetKeyCount(std::string_view prefix)
{
    if (!translations) return 0;
    const auto table = translations->find(DefaultLanguage);
    if (table == translations->end()) return 0;
    int count = 0;
    // Counts numbered keys from 0 up to the first gap, in the default language: with tip0, tip1
    // and tip3 the prefix "tip" gives 2. Numbered keys must therefore be contiguous to be counted.
    while (table->second.find(std::string(prefix) + std::to_string(count)) != table->second.end())
        ++count;
    return count;
}

std::optional<std::string> Localization::GetTagForKey(std::string_view key)
{
    if (!keyTags) return std::nullopt;
    const auto tag = keyTags->find(key);
    if (tag == keyTags->end()) return std::nullopt;
    return tag->second;
}

bool Localization::IsInitialized()
{
    return translations.has_value() && arrayTranslations.has_value();
}

bool Localization::IsRightToLeftLanguage(std::string_view language)
{
    return language == "ar" || language == "he" || language == "fa" || language == "ur";
}

std::string Localization::AppTextsFileNameByLang(std::string_view language)
{
    // An empty language stands for the all-languages file, named "any". With the name key
    // app_texts, "en" becomes app_texts.en-us.tsv once the language lists map "en" to "en-us". The
    // name depends on those lists, so installing other lists can change which file and timestamp
    // belong to a language.
    return appTextsNameKey + "." + (language.empty() ? std::string("any") : ToFullCode(language)) + ".tsv";
}

std::string Localization::StoredFileName(std::string_view language)
{
    // In the old mode one file serves every language, so the argument does not matter there. The
    // timestamp keys still use AppTextsFileNameByLang and stay separate for each language.
    return appTextsOldMode ? std::string("app_texts.tsv") : AppTextsFileNameByLang(language);
}

std::int64_t Localization::GetAppTextsFileLocalTsByLang(std::string_view language)
{
    const engine::Preferences* store = Settings::Store();
    // Without a preferences store the answer is 0, the same value that SafeInit and
    // ResetTextsFilesLocalTs write to ask for a new download.
    if (!store) return 0;
    const std::string name = AppTextsFileNameByLang(language);
    // Drops the four characters of ".tsv": app_texts.any.tsv keeps its timestamp under
    // app_texts.any_ts. The setter builds the key the same way, and the two must stay alike.
    const std::string key = name.substr(0, name.size() - 4) + "_ts";
    std::int64_t ts = 0;
    engine::Culture::TryParseInt64(store->GetString(key), ts);
    return ts;
}

void Localization::SetAppTextsFileLocalTsByLang(std::string_view language, std::int64_t ts)
{
    engine::Preferences* store = Settings::Store();
    if (!store) return;
    const std::string name = AppTextsFileNameByLang(language);
    store->SetString(name.substr(0, name.size() - 4) + "_ts", std::to_string(ts));
}

std::string Localization::GetSuitableTexts(std::string_view language, std::string_view downloadedText)
{
    // The sources are tried from newest to oldest: the download, the stored copy, the built-in
    // file for this language and last the built-in file for all languages. The first hit is
    // returned without being parsed; a broken one shows up later, in InitByLg.
    if (!downloadedText.empty()) return std::string(downloadedText);
    std::optional<std::string> stored;
    // The listener fills `stored` during the call. With no listener, or no such file, it stays
    // empty and the built-in texts are used.
    storedCopyReading.Raise(pathForFileDirectory + StoredFileName(language), stored);
    if (stored) return *stored;
    const std::string builtIn = appTextsOldMode    ? std::string("Preloaded/app-texts")
                                : language.empty() ? std::string("Preloaded/app_texts.any")
                                                   : "Preloaded/app_texts." + ToFullCode(language);
    if (auto text = BuiltInText(builtIn); text && !text->empty()) return *text;
    if (auto text = BuiltInText("Preloaded/app-texts"); text && !text->empty()) return *text;
    Dbg::LogWarning("Error: no apptexts loaded !!!");
    return {};
}

bool Localization::InitByLg(std::string_view language, std::string_view text)
{
    const std::string texts = GetSuitableTexts(language, text);
    if (texts.empty())
    {
        Dbg::LogWarning("Failed InitByLg !!! language = " +
                        (language.empty() ? std::string("NULL") : std::string(language)) +
                        " is remoteTexts = " + (engine::Utf::ToUtf16(text).size() > 10 ? "true" : "false"));
        return false;
    }
    // The raw text is kept before it is parsed, so it is replaced even when Read then fails.
    const bool allLanguages = language.empty();
    (allLanguages ? currentAppTextsAnyString : currentAppTextsLangString) = texts;
    // Loading the all-languages file starts from empty tables, while a language file is read into
    // the existing ones. That is why Init loads the all-languages file first: the other way round,
    // the language's own texts would be thrown away.
    if (allLanguages || !translations)
    {
        translations.emplace();
        arrayTranslations.emplace();
        keyTags.emplace();
    }
    std::string error;
    if (!AppTextsFormat::Read(texts, *translations, *arrayTranslations, *keyTags, error))
    {
        if (!error.empty()) Dbg::LogWarning("Error while init localization:" + error);
        return false;
    }
    // The culture follows the language in Settings, not the `language` argument, which is empty
    // for the all-languages file.
    currentCultureInfo = GetSpecificCulture(Settings::Language());
    return true;
}

bool Localization::Init(std::string_view language, std::string_view text)
{
    if (!language.empty())
    {
        // Both loads run before the results are combined; writing the calls straight into the &&
        // would skip the language file whenever the all-languages file fails. The text belongs to
        // the file named by `language`, and the other file comes from a stored or built-in copy.
        const bool any = InitByLg({}, {});
        const bool own = InitByLg(language, text);
        return any && own;
    }
    const bool any = InitByLg({}, text);
    const bool own = InitByLg(Settings::Language(), {});
    return any && own;
}

void Localization::SafeInit(std::string_view language, std::string_view downloadedText)
{
    // Tries the downloaded text first and stores it once it has loaded, so a broken download does
    // not replace a working copy. If it fails, Init runs again without it, and if that fails too,
    // the broken stored copies are deleted and a last Init can reach the built-in texts.
    if (Init(language, downloadedText))
    {
        if (!downloadedText.empty())
            storedCopyWriting.Raise(pathForFileDirectory + StoredFileName(language), downloadedText);
        return;
    }
    if (!Init(language, {}))
    {
        // Every stored copy that does not load goes, the all-languages one too: a broken one
        // would otherwise fail every later load, as a language switch never replaces it.
        const std::string languageFile = language.empty() ? Settings::Language() : std::string(language);
        for (const std::string& file : {std::string(), languageFile})
        {
            const std::string path = pathForFileDirectory + StoredFileName(file);
            std::optional<std::string> stored;
            storedCopyReading.Raise(path, stored);
            // A stored copy that is empty counts as broken as well, since Loads refuses empty
            // text. Left in place, it would hide the built-in texts, because GetSuitableTexts
            // takes any stored copy it is given.
            if (!stored || Loads(*stored)) continue;
            storedCopyDeleting.Raise(path);
            SetAppTextsFileLocalTsByLang(file, 0);
        }
        Init(language, {});
    }
    // Reached whenever the first Init failed. A zero differs from every announced timestamp, as
    // entries below 1 are skipped when the file list is read, so IsRefreshNeeded asks for the file
    // again.
    SetAppTextsFileLocalTsByLang(language, 0);
}

bool Localization::Loads(std::string_view text)
{
    // Parses into throwaway tables, so testing a text leaves the texts in use unchanged.
    AppTextsFormat::Tables scratch;
    AppTextsFormat::ArrayTables arrays;
    AppTextsFormat::Tags tags;
    std::string error;
    return !text.empty() && AppTextsFormat::Read(text, scratch, arrays, tags, error);
}

void Localization::ParseAppTextsFileNameFromJson(const engine::Json& root)
{
    // The all-languages entry is cleared first, so a document without a usable one leaves an empty
    // name and timestamp 0, not those of an earlier document.
    appTextsAnyFileName.clear();
    appTextsAnyFileRemoteTs = 0;
    const std::string folder = engine::JsonUtil::GetString(root, "app_files_path");
    const engine::Json* list = engine::JsonUtil::GetArray(root, "app_files");
    if (!list || list->empty() || folder.empty()) return;
    for (const engine::Json& entry : *list)
    {
        if (!entry.is_object())
        {
            Dbg::LogWarning("Error while init localization:an \"app_files\" entry is not an object");
            continue;
        }
        const std::string file = engine::JsonUtil::GetString(entry, "file");
        std::int64_t ts = 0;
        if (const engine::Json* value = engine::JsonUtil::Find(entry, "ts"))
        {
            // The timestamp may be a number or a text holding one. Any other kind leaves 0, and
            // the entry is then skipped below.
            if (value->is_number_integer())
                ts = engine::JsonUtil::AsInt64(*value);
            else if (value->is_string())
                engine::Culture::TryParseInt64(value->get<std::string>(), ts);
        }
        if (ts < 1) continue;
        const std::size_t firstDot = file.find('.');
        const std::size_t lastDot = file.rfind('.');
        // The code is what stands between the first and the last point: "app_texts.en-us.tsv" has
        // points at 9 and 15 and gives "en-us". A name with no point, a single point or two
        // adjacent points gives an empty code.
        const std::string code = firstDot == std::string::npos || lastDot <= firstDot + 1
                                     ? std::string()
                                     : file.substr(firstDot + 1, lastDot - firstDot - 1);
        if (file.find(".any.") != std::string::npos || (code.empty() && appTextsOldMode))
        {
            appTextsAnyFileName = file;
            appTextsAnyFileRemoteTs = ts;
            // This entry also sets the name key and the folder used for all later file names, so
            // stored copies and timestamps are looked up under the new names from here on.
            appTextsNameKey = file.substr(0, firstDot);
            pathForFileDirectory = folder;
            // In the old mode this one file holds everything, so the remaining entries do not
            // matter.
            if (appTextsOldMode) return;
        }
        else if (!code.empty() && ToClientShortCode(code, {}) == Settings::Language())
        {
            appTextsLangFileName = file;
            appTextsLangFileRemoteTs = ts;
        }
    }
}

std::int64_t Localization::AppTextsFileTs(std::string_view language)
{
    return language.empty() ? appTextsAnyFileRemoteTs : appTextsLangFileRemoteTs;
}

bool Localization::IsRefreshNeeded(std::string_view language)
{
    // Any difference counts, not just a newer remote file, so a file put back to an earlier
    // timestamp is fetched as well.
    return GetAppTextsFileLocalTsByLang(language) != AppTextsFileTs(language);
}

bool Localization::VerifyTsvFile(std::string_view text, bool isLangFile)
{
    // The length is counted in UTF-16 units, not bytes, so a Cyrillic letter counts as 1 although
    // it takes 2 bytes in UTF-8. It must exceed the threshold, which is halved off the production
    // server.
    const std::size_t length = engine::Utf::ToUtf16(text).size();
    const double threshold =
        Settings::ProductionServer() ? AppConfig::tsvLengthThreshold : AppConfig::tsvLengthThreshold * 0.5;
    if (text.empty() || static_cast<double>(length) <= threshold) return false;
    if (text.find(AppTextsFormat::headerKey) == std::string_view::npos) return false;
    // A language file must also contain both of these texts, so a file cut off before them is
    // refused; the all-languages file needs just the header key.
    return !isLangFile || (text.find("InputFeedBack") != std::string_view::npos &&
                           text.find("TaskHasChanged") != std::string_view::npos);
}

void Localization::ResetTextsFilesLocalTs()
{
    // The empty name at the front stands for the all-languages file.
    std::vector<std::string> languages{std::string()};
    languages.insert(languages.end(), availableLangShortCodes.begin(), availableLangShortCodes.end());
    for (const std::string& language : languages)
    {
        SetAppTextsFileLocalTsByLang(language, 0);
        storedCopyDeleting.Raise(pathForFileDirectory + StoredFileName(language));
    }
    // Just the raw texts are cleared. The parsed tables stay, so Translate goes on working until
    // the next load.
    currentAppTextsAnyString.clear();
    currentAppTextsLangString.clear();
}

// ==== languages ====

bool Localization::UpdateLangugesJson(std::string_view json, bool checkFlags)
{
    if (json.empty())
    {
        Dbg::LogWarning("Language JSON is EMPTY !!!");
        return false;
    }
    // The size limit is checked before parsing, so an oversized document is not parsed at all.
    if (!engine::DocumentLimit::Allows(json, "languages.json")) return false;
    const auto root = engine::JsonUtil::Parse(json);
    if (!root || !root->is_object())
    {
        Dbg::LogWarning("UpdateLangugesJson failed !!!");
        return false;
    }
    const engine::Json* list = engine::JsonUtil::GetArray(*root, "languages");
    if (!list) return false;
    // Languages are collected in a local list and installed at the very end. A malformed entry can
    // therefore return early and leave the previous lists as they were, with no half-read mixture.
    std::vector<Language> languages;
    for (const engine::Json& language : *list)
    {
        if (!language.is_object())
        {
            Dbg::LogWarning("Error parse UpdateLangugesJson:a language is not an object");
            return false;
        }
        const std::string name = engine::JsonUtil::GetString(language, "name");
        const std::string localizedFullName = engine::JsonUtil::GetString(language, "localized_full_name");
        const engine::Json* locales = engine::JsonUtil::GetArray(language, "locales");
        // A language without a locales array is skipped, while an entry that is not an object
        // rejects the whole document.
        if (!locales) continue;
        for (const engine::Json& locale : *locales)
        {
            if (!locale.is_object())
            {
                Dbg::LogWarning("Error parse UpdateLangugesJson:a locale of " + name + " is not an object");
                return false;
            }
            std::string shortCode = engine::JsonUtil::GetString(locale, "client_short_name");
            // Each value has a fallback: the client's short code falls back to the language's
            // name, the full code to the locale's name, and the display name to the language's
            // localized name. Without a flag, the full code "fr-fr" gives "flag-fr-fr.png?0".
            if (shortCode.empty()) shortCode = name;
            std::string fullCode = engine::JsonUtil::GetString(locale, "client_name");
            if (fullCode.empty()) fullCode = engine::JsonUtil::GetString(locale, "name");
            std::string displayName = engine::JsonUtil::GetString(locale, "flag_name");
            if (displayName.empty()) displayName = localizedFullName;
            std::string flag = FlagName(locale, fullCode, ".png?0");
            languages.emplace_back(fullCode, shortCode, Preprocessed(displayName, shortCode), std::move(flag),
                                   engine::JsonUtil::GetBool(locale, "dev_only")
                                       ? Language::Availability::Dev
                                       : Language::Availability::Normal);
        }
    }
    // Installing no language would leave the app without any; keep the previous lists.
    if (languages.empty())
    {
        Dbg::LogWarning("Error parse UpdateLangugesJson:the document lists no locale");
        return false;
    }
    InstallLanguages(languages, checkFlags);
    return true;
}

void Localization::InstallLanguages(const std::vector<Language>& languages, bool checkFlags)
{
    htFlagsFileNames.clear();
    // Four lists are filled in step, so position i in each describes the same locale. The lookups
    // by position rely on this, so an entry must be added to all four or to none.
    std::vector<std::string> shortCodes, fullCodes, names, flags;
    std::vector<std::string> devShortCodes, devFullCodes, devNames, devFlags;
    for (const Language& language : languages)
    {
        // Tests for the Normal flag, so a language marked Total would be listed as released.
        const bool released = language.IsAvailableFor(Language::Availability::Normal);
        (released ? shortCodes : devShortCodes).push_back(language.shortCode);
        (released ? fullCodes : devFullCodes).push_back(language.fullCode);
        (released ? names : devNames).push_back(language.localizedName);
        (released ? flags : devFlags).push_back(language.flagFileName);
    }
    availableLangShortCodes = std::move(shortCodes);
    availableLangFullCodes = std::move(fullCodes);
    localizedLocalesNames = std::move(names);
    availableDevLangShortCodes = std::move(devShortCodes);
    availableDevLangFullCodes = std::move(devFullCodes);
    localizedDevLocalesNames = std::move(devNames);
    // Has to come after the lists are in place, because TryInstallFlags pairs the flags with the
    // codes that GetLangNames reads from them.
    TryInstallFlags(flags, devFlags, checkFlags);
}

void Localization::TryInstallFlags(const std::vector<std::string>& releasedFlags,
                                   const std::vector<std::string>& devFlags, bool checkFlags)
{
    const std::vector<std::string> names = Combined(releasedFlags, devFlags);
    // The earlier names are saved before being overwritten, so the listener can compare old with
    // new. They come from memory, else from the preferences, else from the built-in document, and
    // may still be missing after all three.
    std::optional<std::vector<std::string>> previous = langugesFlagsFileNames;
    if (!previous)
    {
        std::vector<std::string> parts =
            TextUtils::Split(Settings::GetString("flags_file_names", ""), ';', false);
        if (!parts.empty())
            previous = std::move(parts);
        else
            previous = GetFlagsFileNamesFromPreloaded();
    }
    langugesFlagsFileNames = names;

    const std::vector<std::string> codes = GetLangNames().first;
    for (std::size_t i = 0; i < names.size() && i < codes.size(); ++i)
    {
        // A short code that occurs again gets its position appended: "en" at 0 and at 3 gives the
        // keys "en" and "en3", so the first picture is not overwritten.
        const std::string key = htFlagsFileNames.find(codes[i]) == htFlagsFileNames.end()
                                    ? codes[i]
                                    : codes[i] + std::to_string(i);
        htFlagsFileNames[key] = FlagFileName(names[i]);
    }
    // The new names are handed over but not saved here; KeepFlagsFileNames writes them to the
    // preferences as a separate step.
    flagsInstalling.Raise(names, previous, checkFlags);
}

std::string Localization::FlagFileName(std::string_view name)
{
    return std::string(name.substr(0, name.find('?')));
}

void Localization::KeepFlagsFileNames(const std::vector<std::string>& names)
{
    if (engine::Preferences* store = Settings::Store())
        store->SetString("flags_file_names", JoinWithSemicolons(names));
}

std::optional<std::vector<std::string>> Localization::GetFlagsFileNamesFromPreloaded()
{
    const auto text = BuiltInText("Preloaded/languages_data");
    if (!text || text->empty()) return std::nullopt;
    std::string error;
    const auto root = engine::JsonUtil::Parse(*text, &error);
    if (!root)
    {
        Dbg::LogWarning("Error parse GetFlagsFromCurJson:" + error);
        return std::nullopt;
    }
    const engine::Json* list = root->is_object() ? engine::JsonUtil::GetArray(*root, "languages") : nullptr;
    if (!list) return std::nullopt;
    std::vector<std::string> names;
    for (const engine::Json& language : *list)
        if (const engine::Json* locales = engine::JsonUtil::GetArray(language, "locales"))
            for (const engine::Json& locale : *locales)
            {
                std::string code = engine::JsonUtil::GetString(locale, "client_name");
                if (code.empty()) code = engine::JsonUtil::GetString(locale, "name");
                // Names are collected in document order, not released before dev as in
                // TryInstallFlags. A locale without a flag gets the tail ".png" here, without the
                // "?0" that UpdateLangugesJson adds.
                names.push_back(FlagName(locale, code, ".png"));
            }
    return names;
}

std::vector<std::string> Localization::GetAvailableLangShortCodes()
{
    // GetAvailableLocalizLocaleNames uses the same condition, which keeps codes and names the same
    // length and in the same order. Change both together.
    if (Settings::DeveloperMode() || isEnableDevLang)
        return Combined(availableLangShortCodes, availableDevLangShortCodes);
    return availableLangShortCodes;
}

std::vector<std::string> Localization::GetAvailableLocalizLocaleNames()
{
    if (Settings::DeveloperMode() || isEnableDevLang)
        return Combined(localizedLocalesNames, localizedDevLocalesNames);
    return localizedLocalesNames;
}

std::vector<std::string> Localization::GetAvailableTranslatedLangNames()
{
    const std::vector<std::string> codes = GetAvailableLangShortCodes();
    const std::vector<std::string> documentNames = GetAvailableLocalizLocaleNames();
    std::vector<std::string> names;
    for (std::size_t i = 0; i < codes.size(); ++i)
    {
        // A language whose texts are not loaded would get the default language's name.
        const bool ownTexts = translations && translations->find(codes[i]) != translations->end();
        std::string name = ownTexts ? Translate("language_name", codes[i]) : "language_name";
        // Translate answers a missing or empty text with the key, so getting "language_name" back
        // means that there is no translated name and the document's name takes its place.
        if (name == "language_name" && i < documentNames.size()) name = documentNames[i];
        names.push_back(std::move(name));
    }
    return names;
}

bool Localization::IsLanguageAcceptable(std::string_view shortCode)
{
    const auto codes = GetAvailableLangShortCodes();
    return std::find(codes.begin(), codes.end(), shortCode) != codes.end();
}

std::string Localization::FindClosestMatchingLanguage(std::string_view shortCode)
{
    return IsLanguageAcceptable(shortCode) ? std::string(shortCode) : DefaultLanguage;
}

bool Localization::IsLanguagesInit()
{
    return !availableLangShortCodes.empty();
}

std::pair<std::vector<std::string>, std::vector<std::string>> Localization::GetLangNames()
{
    // Dev languages are included whatever the mode, so their codes convert even when they are not
    // offered for selection.
    return {Combined(availableLangShortCodes, availableDevLangShortCodes),
            Combined(availableLangFullCodes, availableDevLangFullCodes)};
}

std::string Localization::ToFullCode(std::string_view shortCode)
{
    const auto [shortCodes, fullCodes] = GetLangNames();
    // Before any language is installed there is nothing to look up: the default language gets its
    // fixed full code and any other code is returned unchanged.
    if (fullCodes.empty())
        return shortCode == DefaultLanguage ? DefaultLanguageFullCode : std::string(shortCode);
    return ByPosition(shortCodes, fullCodes, shortCode);
}

std::string Localization::ToShortCode(std::string_view fullCode)
{
    const auto [shortCodes, fullCodes] = GetLangNames();
    if (shortCodes.empty())
        return fullCode == DefaultLanguageFullCode ? DefaultLanguage : std::string(fullCode);
    return ByPosition(fullCodes, shortCodes, fullCode);
}

std::string Localization::ToClientShortCode(std::string_view fullCode, std::string_view shortCode)
{
    // These pairs win over a given short code, as the client names some variants by country. Other
    // codes use the given short code, or else the part before the dash: "fr-fr" gives "fr". The
    // comparison is case-sensitive, so "en-GB" without a short code gives "en", not "gb".
    if (fullCode == "en-us") return "en";
    if (fullCode == "en-gb") return "gb";
    if (fullCode == "de-de") return "de";
    if (fullCode == "de-at") return "at";
    if (fullCode == "uk-ua") return "ua";
    if (!shortCode.empty()) return std::string(shortCode);
    return std::string(fullCode.substr(0, fullCode.find('-')));
}

std::string Localization::GetBackendLanguageName(std::string_view shortCode)
{
    // Turns the client's country-style codes back into language codes. "gb" and "en" both end up
    // as "en", so the result cannot be mapped back to one client code.
    if (shortCode == "gb") return "en";
    if (shortCode == "at") return "de";
    if (shortCode == "ua") return "uk";
    return std::string(shortCode);
}

std::string Localization::GetSystemLanguage()
{
    const SystemLanguage language = PlatformSettings::Instance().SystemLanguageNow();
    const std::string country = PlatformAPIs::getLocale();
    const std::string lowerCountry = engine::Ascii::Lower(country);
    const bool gb = lowerCountry.find("gb") != std::string::npos;
    // Logs when the language differs from the last one seen, so repeated calls do not fill the
    // log.
    if (lastSysLanguage != language)
    {
        Dbg::Log("systemLanguage is " + std::string(PlatformSettings::Name(language)) +
                 ", native Locale is " + country + ": " + lowerCountry +
                 " contains gb = " + ExtensionMethods::TrueFalse(gb));
        lastSysLanguage = language;
    }
    // The result is not checked against the installed languages; FindClosestMatchingLanguage does
    // that for a given code.
    switch (language)
    {
    // Only Czech: the other languages listed with it in the old table are not Czech.
    case SystemLanguage::Czech:
        return "cs";
    // Arabic is offered: a device set to Arabic starts in it when the catalogue has it.
    case SystemLanguage::Arabic:
        return "ar";
    case SystemLanguage::Basque:
    case SystemLanguage::Spanish:
        return "es";
    case SystemLanguage::Belarusian:
    case SystemLanguage::Russian:
        return "ru";
    case SystemLanguage::Chinese:
    case SystemLanguage::ChineseSimplified:
    case SystemLanguage::ChineseTraditional:
        return "zh";
    case SystemLanguage::English:
        return gb ? "gb" : "en";
    case SystemLanguage::French:
        return "fr";
    case SystemLanguage::German:
        // The search covers the whole locale text in lower case: "de_AT" becomes "de_at", contains
        // "at" and gives Austrian German.
        return lowerCountry.find("at") != std::string::npos ? "at" : "de";
    case SystemLanguage::Italian:
        return "it";
    case SystemLanguage::Norwegian:
    case SystemLanguage::Swedish:
        return "no";
    case SystemLanguage::Portuguese:
        return "pt";
    case SystemLanguage::Romanian:
        return "ro";
    case SystemLanguage::SerboCroatian:
        return "hr";
    case SystemLanguage::Turkish:
        return "tr";
    case SystemLanguage::Ukrainian:
        return "ua";
    default:
        return DefaultLanguage;
    }
}

std::string Localization::GetSpecificCulture(std::string_view shortCode)
{
    const std::string full = engine::Ascii::Lower(ToFullCode(shortCode));
    // An exact match that ignores case is tried first and returns the culture's own spelling.
    // Failing that, the first culture in the list containing a dash and the region is taken, even
    // if its language differs.
    const std::vector<std::string>& cultures = engine::Culture::SpecificCultureNames();
    for (const std::string& culture : cultures)
        if (engine::Ascii::Lower(culture) == full) return culture;
    const std::size_t dash = full.find('-');
    // A code without a dash serves as its own region, so "de" looks for "-de" and can find
    // "de-DE".
    const std::string region = dash == std::string::npos ? full : full.substr(dash + 1);
    if (!region.empty())
        for (const std::string& culture : cultures)
            if (engine::Ascii::Lower(culture).find("-" + region) != std::string::npos) return culture;
    return "en";
}

void Localization::ResetForTests()
{
    // Replaces the whole state in one assignment, so a value kept outside LocalizationState would
    // carry over from one test to the next.
    state = LocalizationState{};
}

} // namespace pelluvia
