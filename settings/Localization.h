#pragma once

#include "app/AppConfig.h"
#include "app/CoreSettings.h"
#include "platform/SystemLanguage.h"
#include "settings/AppTextsFormat.h"
#include "settings/Language.h"

#include "engine/core/Signal.h"
#include "engine/io/JsonUtil.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine
{
class Texture;
}

namespace pelluvia
{

// The state of Localization, with its values before anything is loaded.
struct LocalizationState
{
    std::optional<AppTextsFormat::Tables> translations;
    std::optional<AppTextsFormat::ArrayTables> arrayTranslations;
    std::optional<AppTextsFormat::Tags> keyTags;
    std::map<std::string, std::string, std::less<>> missingTranslations;
    std::string currentAppTextsAnyString;
    std::string currentAppTextsLangString;
    std::string pathForFileDirectory = "/media/app_files/";
    std::string appTextsNameKey = "app_texts";
    std::string appTextsAnyFileName;
    std::string appTextsLangFileName;
    std::int64_t appTextsAnyFileRemoteTs = 0;
    std::int64_t appTextsLangFileRemoteTs = 0;
    bool appTextsOldMode = false;
    std::vector<std::string> availableLangShortCodes;
    std::vector<std::string> availableLangFullCodes;
    std::vector<std::string> localizedLocalesNames;
    std::vector<std::string> availableDevLangShortCodes;
    std::vector<std::string> availableDevLangFullCodes;
    std::vector<std::string> localizedDevLocalesNames;
    std::optional<std::vector<std::string>> langugesFlagsFileNames;
    std::map<std::string, std::string, std::less<>> htFlagsFileNames;
    std::optional<std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>> flagsTextures;
    bool isEnableDevLang = false;
    std::optional<SystemLanguage> lastSysLanguage;
};

// App texts and languages. Static, main thread only.
//
// App texts: every caption and message is looked up by key in one tab-separated table with a
// column per language (format: AppTextsFormat). Two files are loaded, the all-languages file
// ("app_texts.any.tsv") and on top of it the current language's ("app_texts.en-us.tsv"), each
// from a downloaded text, the stored copy (at the server's folder, "/media/app_files/") or the
// built-in copy ("Preloaded/app_texts.any", "Preloaded/app_texts.<full code>", last
// "Preloaded/app-texts"). A stored copy that does not load is deleted and the built-in one
// taken. The server announces newer files in the feature document; the storage layer fetches
// them (LocalizationFiles). An empty or null language argument means the all-languages file.
//
// Languages: the languages document ("languages.json") gives the released and dev-only
// languages, each under a client short code ("en", "gb", "at", "ua"; the stored language), a
// full code ("en-us", "de-at"; file names and catalogue paths) and a back-end name ("en", "de",
// "uk"; alphabet documents), with display names and flag images kept in the flags folder.
class Localization final
{
    static inline LocalizationState state;

public:
    Localization() = delete;

    // ==== app texts ====

    // Short code -> key -> text; none until the first load.
    static inline std::optional<AppTextsFormat::Tables>& translations = state.translations;
    static inline std::optional<AppTextsFormat::ArrayTables>& arrayTranslations = state.arrayTranslations;
    static inline std::optional<AppTextsFormat::Tags>& keyTags = state.keyTags;
    // Keys already reported missing, with the first language they were missing in.
    static inline std::map<std::string, std::string, std::less<>>& missingTranslations =
        state.missingTranslations;
    static inline std::string& currentAppTextsAnyString = state.currentAppTextsAnyString;
    static inline std::string& currentAppTextsLangString = state.currentAppTextsLangString;
    // Server-relative and local folder of both files.
    static inline std::string& pathForFileDirectory = state.pathForFileDirectory;
    static inline std::string& appTextsNameKey = state.appTextsNameKey;
    // File names and server timestamps announced by the feature document ("" / 0 when none).
    static inline std::string& appTextsAnyFileName = state.appTextsAnyFileName;
    static inline std::string& appTextsLangFileName = state.appTextsLangFileName;
    static inline std::int64_t& appTextsAnyFileRemoteTs = state.appTextsAnyFileRemoteTs;
    static inline std::int64_t& appTextsLangFileRemoteTs = state.appTextsLangFileRemoteTs;
    // Server flag "oldAppTextsFile": one single file "app_texts.tsv".
    static inline bool& appTextsOldMode = state.appTextsOldMode;
    // Culture name (engine::Culture) of the current language, for formatting dates and times.
    // Kept in the app core, whose text helpers use it.
    static inline std::string& currentCultureInfo = CoreSettings::state.cultureInfo;

    // The text of the key in the current language (Settings::Language), or in `language`:
    // missing in the language falls back to DefaultLanguage (one developer warning per key),
    // missing everywhere or an empty cell gives the key; the result is preprocessed for display.
    // Before any load, the key itself.
    static std::string Translate(std::string_view key);
    static std::string Translate(std::string_view key, std::string_view language);
    // The key's line array in the current language; [key] when missing (no fallback).
    static std::vector<std::string> ArrayTranslate(std::string_view key);
    // Number of consecutive keys prefix0, prefix1, ... in the default language.
    static int GetKeyCount(std::string_view prefix);
    // The key's tag; none when it has none or nothing is loaded.
    static std::optional<std::string> GetTagForKey(std::string_view key);
    static bool IsInitialized();
    // The language (a short code such as "ar") is written right to left: Arabic, Hebrew,
    // Persian and Urdu.
    static bool IsRightToLeftLanguage(std::string_view language);

    // The stored copies are files of the data folder, kept by the storage layer (StorageWiring):
    // raised to read one (a subscriber sets `text` when the file exists and reads), to replace
    // one with a text, and to delete one. Paths are relative to the data folder.
    static inline engine::Signal<std::string_view, std::optional<std::string>&> storedCopyReading;
    static inline engine::Signal<std::string_view, std::string_view> storedCopyWriting;
    static inline engine::Signal<std::string_view> storedCopyDeleting;

    // Loads both files; when that fails, the stored (then built-in) copies, deleting every
    // stored copy that does not load (its stored timestamp becomes 0, as does the named file's),
    // so the next refresh downloads it again. A given text that loaded becomes the stored copy.
    static void SafeInit(std::string_view language, std::string_view downloadedText);
    // With a language: the all-languages file, then that language's with `text`. Without: the
    // all-languages file with `text`, then the current language's. True when both loaded.
    static bool Init(std::string_view language, std::string_view text);
    // One file; an empty language is the all-languages file, which starts a full reload.
    static bool InitByLg(std::string_view language, std::string_view text);
    // The text a load parses: the given one, else the stored copy, else the built-in ones.
    static std::string GetSuitableTexts(std::string_view language, std::string_view downloadedText);
    // Takes the files' names, folder and timestamps from the feature document's root.
    static void ParseAppTextsFileNameFromJson(const engine::Json& root);
    // Longer than AppConfig::tsvLengthThreshold characters on the production server (half of
    // it elsewhere), holding "language_short_id", and for a language file "InputFeedBack" and
    // "TaskHasChanged".
    static bool VerifyTsvFile(std::string_view text, bool isLangFile);
    static bool IsRefreshNeeded(std::string_view language);
    static std::int64_t AppTextsFileTs(std::string_view language);
    // appTextsNameKey + "." + ("any" or the full code) + ".tsv".
    static std::string AppTextsFileNameByLang(std::string_view language);
    // The stored timestamp (preference appTextsNameKey + "." + X + "_ts"); 0 when absent.
    static std::int64_t GetAppTextsFileLocalTsByLang(std::string_view language);
    static void SetAppTextsFileLocalTsByLang(std::string_view language, std::int64_t ts);
    // Developer "clear all": forgets and deletes the stored files of every released language.
    static void ResetTextsFilesLocalTs();

    // ==== languages ====

    // The edition's default language (AppConfig::SetupLanguages sets it).
    static inline std::string& DefaultLanguage = AppConfig::state.defaultLanguage;
    static inline std::string& DefaultLanguageFullCode = AppConfig::state.defaultLanguageFullCode;
    static inline std::vector<std::string>& availableLangShortCodes = state.availableLangShortCodes;
    static inline std::vector<std::string>& availableLangFullCodes = state.availableLangFullCodes;
    static inline std::vector<std::string>& localizedLocalesNames = state.localizedLocalesNames;
    static inline std::vector<std::string>& availableDevLangShortCodes = state.availableDevLangShortCodes;
    static inline std::vector<std::string>& availableDevLangFullCodes = state.availableDevLangFullCodes;
    static inline std::vector<std::string>& localizedDevLocalesNames = state.localizedDevLocalesNames;
    // Flag file names (with query) of the released then dev-only languages; none before the
    // first install of this run.
    static inline std::optional<std::vector<std::string>>& langugesFlagsFileNames =
        state.langugesFlagsFileNames;
    // Short code -> flag file name without query (a repeated code gets its position appended).
    static inline std::map<std::string, std::string, std::less<>>& htFlagsFileNames = state.htFlagsFileNames;
    // File name -> decoded flag; exists only while everything loads from the web.
    static inline std::optional<std::map<std::string, std::shared_ptr<engine::Texture>, std::less<>>>&
        flagsTextures = state.flagsTextures;
    // Server flag "enableDevLang".
    static inline bool& isEnableDevLang = state.isEnableDevLang;

    // Parses and installs a languages document; false (lists untouched) when it is empty,
    // larger than engine::DocumentLimit::maxBytes (not parsed), not an object, has no
    // "languages" array, names no locale, or does not read.
    static bool UpdateLangugesJson(std::string_view json, bool checkFlags);
    static void InstallLanguages(const std::vector<Language>& languages, bool checkFlags);

    // Released short codes, then the dev-only ones in developer mode or with the server flag.
    static std::vector<std::string> GetAvailableLangShortCodes();
    static std::vector<std::string> GetAvailableLocalizLocaleNames();
    // Translate("language_name", code) per code, the document's name where no table has it.
    static std::vector<std::string> GetAvailableTranslatedLangNames();
    static bool IsLanguageAcceptable(std::string_view shortCode);
    static std::string FindClosestMatchingLanguage(std::string_view shortCode);
    // The released list exists and is not empty.
    static bool IsLanguagesInit();
    // The combined (released, then dev-only) short and full codes.
    static std::pair<std::vector<std::string>, std::vector<std::string>> GetLangNames();

    // By position in the combined lists; a code not listed gives the first entry. With no
    // languages installed: DefaultLanguageFullCode for DefaultLanguage (and back), else the code.
    static std::string ToFullCode(std::string_view shortCode);
    static std::string ToShortCode(std::string_view fullCode);
    // "en-us" -> "en", "en-gb" -> "gb", "de-de" -> "de", "de-at" -> "at", "uk-ua" -> "ua";
    // others: shortCode when given, else the part before the first "-".
    static std::string ToClientShortCode(std::string_view fullCode, std::string_view shortCode);
    // "gb" -> "en", "at" -> "de", "ua" -> "uk"; any other code unchanged.
    static std::string GetBackendLanguageName(std::string_view shortCode);
    // The device's system language as a client short code (DefaultLanguage when unmapped).
    static std::string GetSystemLanguage();
    // The culture name of a language: the platform's specific culture of its full code, else
    // the first whose name holds "-" + its region, else "en".
    static std::string GetSpecificCulture(std::string_view shortCode);

    // The built-in document's flag names; none when it is missing or does not read.
    static std::optional<std::vector<std::string>> GetFlagsFileNamesFromPreloaded();
    // Records the flag names of the installed languages and raises flagsInstalling, so that the
    // flag images in the flags folder are kept in step with them.
    static void TryInstallFlags(const std::vector<std::string>& releasedFlags,
                                const std::vector<std::string>& devFlags, bool checkFlags);
    // Raised by TryInstallFlags with the flag names (released, then dev-only), the names known
    // before (stored, else built-in; none when neither is) and checkFlags: the storage layer
    // fetches the missing flag images (LocalizationFiles).
    static inline engine::Signal<const std::vector<std::string>&,
                                 const std::optional<std::vector<std::string>>&, bool>
        flagsInstalling;
    // A flag name without its query ("flag-ru-ru.png?12" -> "flag-ru-ru.png").
    static std::string FlagFileName(std::string_view name);
    // Stores the names whose images are all in the flags folder, for the next start.
    static void KeepFlagsFileNames(const std::vector<std::string>& names);

    static void ResetForTests();

private:
    // The stored copy's name: "app_texts.tsv" in old mode, else AppTextsFileNameByLang. Stored
    // and read under the same name in both modes.
    static std::string StoredFileName(std::string_view language);
    // True when the text loads as a texts file.
    static bool Loads(std::string_view text);
    // The table used for `language` by Translate, with its warnings; nullptr when none.
    template <class Tables>
    static const typename Tables::mapped_type* GetTable(const std::optional<Tables>& tables,
                                                        std::string_view key, std::string_view language);
    // The system language seen by the last GetSystemLanguage.
    static inline std::optional<SystemLanguage>& lastSysLanguage = state.lastSysLanguage;
};

} // namespace pelluvia
