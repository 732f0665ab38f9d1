/*
 * Keeps the app's settings in one preferences store and holds some of them in a single in-memory
 * state. Getters read through Store(), which opens the default file on first use; setters go
 * through WritableStore(), which drops the change when no store is open. The language and the
 * developer and test switches are also copied into CoreSettings, so they have to be changed
 * through the setters here to keep the copies equal. UpdateCachedFlags has to run before the
 * switch getters reflect the store, and UserAgeString before UserAge does. Lesson lists are kept
 * as text and rewritten whole.
 */
#include "settings/Settings.h"

#include "app/AppRoot.h"
#include "app/CoreSettings.h"
#include "app/Dbg.h"
#include "app/DeviceInfo.h"
#include "app/PackedMap.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "app/SharedFlag.h"
#include "app/TextUtils.h"
#include "platform/LogRedactor.h"
#include "settings/Features.h"
#include "settings/GpuSpeed.h"
#include "settings/LessonVersion.h"
#include "settings/Localization.h"

#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/io/Preferences.h"
#include "engine/text/Culture.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <memory>
#include <optional>
#include <unistd.h>
#include <vector>

namespace pelluvia
{
namespace
{
// .NET's message for a text that is not a number; the stored warnings quote it.
constexpr std::string_view parseErrorMessage = "Input string was not in a correct format.";

// What this code remembers between calls. A default-constructed value is the state of a fresh
// start, which is what ResetForTests assigns.
struct SettingsState
{
    // Owns the open store; CoreSettings::store only points to it, so both have to be changed
    // together.
    std::unique_ptr<engine::Preferences> store;
    // Set by the first opening attempt, successful or not, so a failure is not followed by a new
    // attempt on each read.
    bool triedDefault = false;
    bool warnedNoStore = false;
    std::string playerRole;
    std::string language;
    int userAge = 0;
    SharedFlag isDevApp;
    SharedFlag isDeveloperMode;
    SharedFlag isAutoTest;
    std::unique_ptr<LessonVersion> appVersion;
    std::string bestResolution;
    // Asset HTTP errors by path (memory only).
    std::map<std::string, Settings::httpErrorRec, std::less<>> httpErrors;
    // When set, it wins over the stored server. It is not written to the store and so ends with
    // the run.
    std::optional<int> apiServerForThisRun;
};

SettingsState& StateOfSettings()
{
    static SettingsState state;
    return state;
}

// Gives the store for a change, or null with one warning. OpenStore clears the warning flag, so a
// second failed opening is reported again.
engine::Preferences* WritableStore()
{
    engine::Preferences* store = Settings::Store();
    if (!store && !StateOfSettings().warnedNoStore)
    {
        StateOfSettings().warnedNoStore = true;
        engine::Log::Warning("Settings: the preferences store is not open; changes are not kept.");
    }
    return store;
}

float GetFloat(std::string_view key, float defaultValue)
{
    const engine::Preferences* store = Settings::Store();
    return store ? store->GetFloat(key, defaultValue) : defaultValue;
}

void SetFloat(std::string_view key, float value)
{
    if (auto* store = WritableStore()) store->SetFloat(key, value);
}

// Unlike GetString, this tells an absent key (none) from a stored empty text, which comes back as
// an empty string.
std::optional<std::string> GetOptionalString(std::string_view key)
{
    const engine::Preferences* store = Settings::Store();
    if (!store || !store->Has(key)) return std::nullopt;
    return store->GetString(key);
}

// None deletes the key, so that the next GetOptionalString gives none again instead of an empty
// text.
void SetOptionalString(std::string_view key, std::optional<std::string_view> value)
{
    auto* store = WritableStore();
    if (!store) return;
    if (value)
        store->SetString(key, *value);
    else
        store->DeleteKey(key);
}

// Only a stored "0" means off: an absent key, an empty text or any other value reads as on.
bool GetTextSwitch(std::string_view key)
{
    return Settings::GetString(key, "1") != "0";
}

void SetTextSwitch(std::string_view key, bool value)
{
    Settings::SetString(key, value ? "1" : "0");
}

std::int64_t GetEpoch(std::string_view key, int defaultValue)
{
    return Settings::GetInt(key, defaultValue);
}

// The stored format keeps 32 bits; wider values wrap as earlier versions wrote them.
void SetEpoch(std::string_view key, std::int64_t seconds)
{
    Settings::SetInt(key, static_cast<std::int32_t>(seconds));
}

std::string Join(const std::vector<std::string>& pieces, std::string_view separator)
{
    std::string text;
    for (std::size_t i = 0; i < pieces.size(); ++i)
    {
        if (i > 0) text.append(separator);
        text.append(pieces[i]);
    }
    return text;
}

void SetCulture(std::string_view language)
{
    Localization::currentCultureInfo = Localization::GetSpecificCulture(language);
}

void WritePackedEntry(std::string_view superKey, std::string_view key, std::string_view value)
{
    Settings::SetString(superKey, PackedMap::Write(Settings::GetString(superKey, ""), key, value));
}

std::optional<std::string> ReadPackedEntry(std::string_view superKey, std::string_view key)
{
    return PackedMap::Read(Settings::GetString(superKey, ""), key);
}

// Moves one old lesson-language list into per-language integer lists.
bool MigrateLessonList(std::string_view oldKey, std::string_view listName,
                       const Settings::LessonListWriter& write)
{
    // The old text holds number-language pairs: "3-en;5-en;2-ru" becomes 3 and 5 for "en" and 2
    // for "ru", provided both languages are acceptable. When the old key is absent there is
    // nothing to move, which counts as success.
    const engine::Preferences* store = Settings::Store();
    if (!store || !store->Has(oldKey)) return true;
    std::vector<std::pair<std::string, std::vector<std::int32_t>>> byLanguage;
    for (const std::string& piece : TextUtils::Split(store->GetString(oldKey), ';', true))
    {
        if (piece.empty()) continue;
        const auto parts = TextUtils::Split(piece, '-', true);
        // Pieces that are not number-language pairs, or whose language Localization does not
        // accept, are left out and go away with the old key.
        if (parts.size() != 2 || !Localization::IsLanguageAcceptable(parts[1])) continue;
        const int number = engine::Culture::ParseInt(parts[0]).value_or(0);
        if (number < 0) continue;
        auto it = std::find_if(byLanguage.begin(), byLanguage.end(),
                               [&](const auto& entry) { return entry.first == parts[1]; });
        if (it == byLanguage.end()) it = byLanguage.insert(byLanguage.end(), {parts[1], {}});
        it->second.push_back(number);
    }
    // The old key is deleted only after every list was written. When a write fails the key stays,
    // so a later call starts again with all languages, including those already written.
    for (const auto& [language, numbers] : byLanguage)
        if (!write(listName, language, numbers)) return false;
    Settings::DeleteKey(oldKey);
    return true;
}

// Creates the missing folders of `folder` readable by the user only. The app's own data folder
// is made private even when it already exists.
bool CreatePrivateFolders(const std::filesystem::path& folder)
{
    // Walks the path from its root, so each parent exists before its child is made: for "/a/b" the
    // prefixes are "/", "/a" and "/a/b".
    std::filesystem::path prefix;
    for (const auto& part : folder)
    {
        prefix /= part;
        // EEXIST is no failure: the folder may have been created between the check and mkdir.
        if (!engine::FileSystem::Exists(prefix) && ::mkdir(prefix.c_str(), 0700) != 0 && errno != EEXIST)
        {
            engine::Log::Warning("Settings: cannot create the folder " + prefix.string());
            return false;
        }
    }
    // Catches a plain file that stands where the folder is expected, since the loop tests
    // existence only.
    if (!engine::FileSystem::IsFolder(folder)) return false;
    if (folder == engine::FileSystem::DataFolder())
    {
        std::error_code error;
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace, error);
    }
    return true;
}

constexpr std::string_view savedVersionsKey = "saved-lesson-versions";
constexpr std::string_view lessonsViewedKey = "lessons-viewed";
constexpr std::string_view iconsVersionsKey = "icons_versions";
} // namespace

// ---- the store ----

bool Settings::OpenStore(const std::filesystem::path& file)
{
    // The old store is closed first and the pointer in CoreSettings is cleared with it, so an
    // early return leaves no store instead of a pointer to a destroyed one.
    auto& state = StateOfSettings();
    state.store.reset();
    CoreSettings::store = nullptr;
    // Marks the attempt for a given file too: if this opening fails, Store() does not quietly turn
    // to the default file.
    state.triedDefault = true;
    state.warnedNoStore = false;
    if (!CreatePrivateFolders(file.parent_path())) return false;
    // Created owner-only before the store opens it, so it is never readable by others.
    if (!engine::FileSystem::Exists(file))
    {
        // O_EXCL makes the call create the file or fail, so a file that appeared after the check
        // is left as it is. The descriptor is closed at once, as only an existing file with mode
        // 0600 is wanted.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) ::close(fd);
    }
    // Also narrows the rights of a file that existed before. A failure is only logged, and the
    // store is opened anyway.
    std::error_code error;
    std::filesystem::permissions(file,
                                 std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::replace, error);
    if (error) engine::Log::Warning("Settings: cannot make the preferences file private: " + error.message());
    state.store = engine::Preferences::Open(file);
    CoreSettings::store = state.store.get();
    return state.store != nullptr;
}

engine::Preferences* Settings::Store()
{
    auto& state = StateOfSettings();
    // After a failed opening the result stays null until OpenStore is called explicitly, and until
    // then readers give their callers' defaults.
    if (!state.store && !state.triedDefault) OpenStore(engine::Preferences::DefaultFile());
    return state.store.get();
}

int Settings::GetInt(std::string_view key, int defaultValue)
{
    const engine::Preferences* store = Store();
    return store ? store->GetInt(key, defaultValue) : defaultValue;
}

void Settings::SetInt(std::string_view key, int value)
{
    if (auto* store = WritableStore()) store->SetInt(key, value);
}

std::string Settings::GetString(std::string_view key, std::string_view defaultValue)
{
    const engine::Preferences* store = Store();
    return store ? store->GetString(key, defaultValue) : std::string(defaultValue);
}

void Settings::SetString(std::string_view key, std::string_view value)
{
    if (auto* store = WritableStore()) store->SetString(key, value);
}

void Settings::DeleteKey(std::string_view key)
{
    if (auto* store = WritableStore()) store->DeleteKey(key);
}

void Settings::ResetForTests()
{
    // Destroys the open store and clears triedDefault, so the next access opens the default file
    // unless a test has called OpenStore first.
    StateOfSettings() = SettingsState{};
    CoreSettings::ResetForTests();
}

const std::string& Settings::APP_VERSION()
{
    return DeviceInfo::applicationVersion;
}

const std::string& Settings::BUILD_VERSION()
{
    static const std::string code = PlatformAPIs::GetVersionCode();
    return code;
}

// ---- flags and cached switches ----

bool Settings::HasFlag(std::string_view flag)
{
    return GetInt(flag, 0) == 1;
}

void Settings::SetFlag(std::string_view flag, bool value)
{
    SetInt(flag, value ? 1 : 0);
}

void Settings::UpdateCachedFlags()
{
    // Run this after OpenStore: before it, the switches would be read from the default file. A
    // flag changed in the store by one of the _noCache setters shows in the cached getters only
    // after another call.
    auto& state = StateOfSettings();
    state.isAutoTest = AutoTest_noCache();
    state.isDevApp = DevApp_noCache();
    state.isDeveloperMode = DeveloperMode_noCache();
    CoreSettings::autoTest = state.isAutoTest;
    CoreSettings::devApp = state.isDevApp;
    CoreSettings::developerMode = state.isDeveloperMode;
}

bool Settings::DevApp()
{
    return StateOfSettings().isDevApp;
}

bool Settings::DeveloperMode()
{
    return StateOfSettings().isDeveloperMode;
}

void Settings::SetDeveloperMode(bool value)
{
    // The cached switch, CoreSettings and the store are changed together. With no store open the
    // new value still holds for this run.
    StateOfSettings().isDeveloperMode = value;
    CoreSettings::developerMode = value;
    SetDeveloperMode_noCache(value);
}

bool Settings::AutoTest()
{
    return StateOfSettings().isAutoTest;
}

void Settings::SetAutoTest(bool value)
{
    StateOfSettings().isAutoTest = value;
    CoreSettings::autoTest = value;
    SetAutoTest_noCache(value);
}

bool Settings::DevApp_noCache()
{
    // Decided by the application identifier alone, not by a stored flag. The match is
    // case-sensitive and may be anywhere in the text.
    return DeviceInfo::applicationIdentifier.find("debug") != std::string::npos;
}

bool Settings::DeveloperMode_noCache()
{
    return HasFlag("developer-mode");
}

void Settings::SetDeveloperMode_noCache(bool value)
{
    SetFlag("developer-mode", value);
}

bool Settings::AutoTest_noCache()
{
    return HasFlag(AutoTestFlag);
}

void Settings::SetAutoTest_noCache(bool value)
{
    SetFlag(AutoTestFlag, value);
}

bool Settings::ShowUniversalLevel()
{
    return DeveloperMode();
}

bool Settings::ProductionServer()
{
    return ApiServer() == static_cast<int>(ApiServerEnum::Production);
}

bool Settings::LoadAllFromWeb()
{
    return HasFlag("load-all-from-web");
}

void Settings::SetLoadAllFromWeb(bool value)
{
    SetFlag("load-all-from-web", value);
}

bool Settings::LoadAllFromWebOnly()
{
    return LoadAllFromWeb();
}

// ---- language ----

std::string Settings::Language()
{
    auto& state = StateOfSettings();
    if (state.language.empty()) state.language = GetString("language", "");
    if (state.language.empty())
    {
        // Before the languages are installed the default is returned without being cached or
        // stored, so the real choice is still made on a later call.
        if (!Localization::IsLanguagesInit()) return Localization::DefaultLanguage;
        // The choice is written to the store, so a later change of the system language does not
        // alter it.
        state.language = Localization::FindClosestMatchingLanguage(Localization::GetSystemLanguage());
        SetString("language", state.language);
        SetCulture(state.language);
    }
    CoreSettings::language = state.language;
    return state.language;
}

void Settings::SetLanguage(std::string_view code)
{
    if (!Localization::IsLanguageAcceptable(code))
    {
        Dbg::LogWarning("Failed to set `" + std::string(code) + "` as app language.");
        return;
    }
    SetString("language", code);
    StateOfSettings().language = std::string(code);
    CoreSettings::language = StateOfSettings().language;
    SetCulture(code);
}

std::string Settings::LanguageFullCode()
{
    return Localization::ToFullCode(Language());
}

void Settings::switchToLanguage(std::string_view newLanguage, bool isInitScores)
{
    const std::string oldLanguage = Language();
    if (newLanguage == oldLanguage) return;
    // A refused code changes nothing, so nothing is saved, reloaded or reported as changed.
    if (!Localization::IsLanguageAcceptable(newLanguage))
    {
        SetLanguage(newLanguage);
        return;
    }
    // Raised while Language() still gives the old code, so subscribers can finish work that
    // depends on it.
    languageLeaving.Raise(oldLanguage);
    AppRoot::SendEvent("languageChanged", {{"oldLanguage", oldLanguage},
                                           {"newLanguage", std::string(newLanguage)},
                                           {"osLanguage", PlatformAPIs::getLocale()},
                                           {"syslanguage", Localization::GetSystemLanguage()}});
    SetLanguage(newLanguage);
    languageSwitched.Raise(newLanguage, isInitScores);
    // The texts load after every subscriber has seen the new language, and the screens take
    // them last.
    Localization::SafeInit(newLanguage, "");
    AppRoot::UpdateLocalizableTexts();
    PelluviaController::InitFont();
}

bool Settings::IfLangNotAcceptableSwitchToDefault()
{
    if (Localization::IsLanguageAcceptable(Language())) return false;
    switchToLanguage(Localization::DefaultLanguage, true);
    return true;
}

// ---- age, role, levels ----

std::string Settings::UserAgeString()
{
    const std::string age = GetString("age", "");
    // An age such as "12+" counts as 12, and a text that does not parse counts as 0.
    std::string digits = age;
    std::erase(digits, '+');
    StateOfSettings().userAge = engine::Culture::ParseInt(digits).value_or(0);
    return age;
}

void Settings::SetUserAgeString(std::string_view age)
{
    SetString("age", age);
    // Called for its side effect: it refreshes the number that UserAge returns.
    UserAgeString();
}

int Settings::UserAge()
{
    // Reads the cached number only, so it is 0 until UserAgeString or SetUserAgeString has run.
    // Negative ages become 0.
    return std::max(0, StateOfSettings().userAge);
}

std::string Settings::PlayerRole()
{
    auto& state = StateOfSettings();
    if (state.playerRole.empty()) state.playerRole = GetString("PlayerRole", "child");
    return state.playerRole;
}

void Settings::SetPlayerRole(std::string_view role)
{
    StateOfSettings().playerRole = std::string(role);
    // An empty role only drops the cached one; the stored role stays, and the next PlayerRole call
    // reads it again.
    if (!role.empty()) SetString("PlayerRole", role);
}

int Settings::Level()
{
    // A text that is no number is replaced by "1" in the store, so its warning does not repeat. A
    // number outside 0 to 4 also gives 1 but stays stored, so each read warns again.
    const auto level = engine::Culture::ParseInt(GetString("level", "1"));
    if (!level)
    {
        Dbg::LogWarning("Level was saved not in correct format, error: “" + std::string(parseErrorMessage) +
                        "”.");
        SetString("level", "1");
        return 1;
    }
    if (*level >= 0 && *level <= 4) return *level;
    Dbg::LogWarning("Level is not in correct range.");
    return 1;
}

void Settings::SetLevel(int level)
{
    if (level < 0 || level > 4)
    {
        Dbg::LogWarning("Only levels from 0 to 4 are allowed.");
        return;
    }
    SetString("level", std::to_string(level));
}

int Settings::LevelOfDifficulty()
{
    const std::string stored = GetString("level_diff", "");
    int level = 0;
    // The first read takes the level from the current age and stores it; a later change of age no
    // longer moves it. The age text has to be parsed before that read, or the level is the one for
    // age 0.
    if (stored.empty())
    {
        level = GetLevelOfDifficultyFromAge(UserAge());
        SetString("level_diff", std::to_string(level));
    }
    else
    {
        level = engine::Culture::ParseInt(stored).value_or(0);
    }
    // The stored value is kept as it is and limited only in the answer: with 4 levels a stored 7
    // reads as 3. The inner max keeps the upper bound from falling below 0, because std::clamp
    // needs a lower bound that is not above the upper.
    const int count = Features::difficultyLevelsWithUniversal();
    return std::clamp(level, 0, std::max(0, count - 1));
}

void Settings::SetLevelOfDifficulty(int level)
{
    SetString("level_diff", std::to_string(level));
}

int Settings::GetLevelOfDifficultyFromAge(int age)
{
    // With 3 levels and maximum ages 4, 7 and 10, age 6 fails 4 >= 6, passes 7 >= 6 and gets index
    // 1. Age 12 passes no test and keeps the bound, 3.
    const int levels = Features::difficultyLevels;
    const auto& maxAges = Features::levelMaxAge;
    int index = 0;
    if (!maxAges.empty())
    {
        // The smaller of both sizes keeps the loop inside the table when it has fewer ages than
        // there are levels.
        const int bound = std::min(levels, static_cast<int>(maxAges.size()));
        index = bound;
        for (int i = 0; i < bound; ++i)
            if (maxAges[static_cast<std::size_t>(i)] >= age)
            {
                index = i;
                break;
            }
    }
    // The index after the last normal level belongs to the universal one, which exists only in
    // developer mode. Otherwise age 12 in the example above gets level 2.
    if (!ShowUniversalLevel() && index >= levels) index = levels - 1;
    return std::max(0, index);
}

bool Settings::IsUniversalLevel()
{
    // The universal level is the last of the combined count: with 4 in all it is index 3.
    return ShowUniversalLevel() && LevelOfDifficulty() + 1 == Features::difficultyLevelsWithUniversal();
}

std::string Settings::Avatar()
{
    return GetString("Avatar", "");
}

void Settings::SetAvatar(std::string_view avatar)
{
    SetString("Avatar", avatar);
}

std::string Settings::LangStrToResetScores()
{
    return GetString("forScoreReset", "");
}

void Settings::SetLangStrToResetScores(std::string_view codes)
{
    SetString("forScoreReset", codes);
}

std::string Settings::BibleTranslation()
{
    const std::string language = Language();
    std::string_view defaultTranslation;
    std::string_view alternative;
    if (language == "en")
    {
        defaultTranslation = "NIV";
        alternative = "KJV";
    }
    else if (language == "ru")
    {
        defaultTranslation = "RST";
        alternative = "MBO";
    }
    else
    {
        return "UNKNOWN";
    }
    // The key holds the language, so each language keeps its own choice. Only the alternative is
    // taken from the store: for "en" a stored KJV gives KJV, while anything else, an empty text
    // included, gives NIV.
    const std::string stored = GetString("bible-translation-" + language, "");
    return stored == alternative ? stored : std::string(defaultTranslation);
}

// ---- versions ----

const LessonVersion& Settings::AppVersion()
{
    auto& state = StateOfSettings();
    if (!state.appVersion) state.appVersion = std::make_unique<LessonVersion>(APP_VERSION());
    return *state.appVersion;
}

bool Settings::isMayUpdate()
{
    const std::string& server = DevApp() ? Features::currentDevVersionString : Features::currentVersionString;
    const LessonVersion serverVersion = server.empty() ? LessonVersion() : LessonVersion(server);
    const LessonVersion& app = AppVersion();
    // Both tests together mean strictly older: an equal version offers no update.
    return app.EqualsOrLessThan(serverVersion) && !app.Equals(serverVersion);
}

bool Settings::isMustUpdate()
{
    const auto parse = [](const std::string& text)
    { return text.empty() ? LessonVersion() : LessonVersion(text); };
    // Two separate reasons force an update: being at or below one announced version, that version
    // included, or being exactly another one.
    const LessonVersion& app = AppVersion();
    return app.EqualsOrLessThan(parse(Features::mustUpdateVersionString)) ||
           app.Equals(parse(Features::mustUpdateVersExactlyString));
}

// ---- audio ----

bool Settings::MusicOn()
{
    return GetTextSwitch("music");
}

void Settings::SetMusicOn(bool value)
{
    SetTextSwitch("music", value);
}

bool Settings::SoundOn()
{
    return GetTextSwitch("sound");
}

void Settings::SetSoundOn(bool value)
{
    SetTextSwitch("sound", value);
}

std::string Settings::BackgroundAudioPath()
{
    return GetString("bgAudioPath", "");
}

void Settings::SetBackgroundAudioPath(std::string_view path)
{
    SetString("bgAudioPath", path);
}

int Settings::BackgroundAudioListMode()
{
    return GetInt("bgAudioListMode", 0);
}

void Settings::SetBackgroundAudioListMode(int mode)
{
    SetInt("bgAudioListMode", mode);
}

std::string Settings::BackgroundAudioPlayList()
{
    return GetString("bgAudioPlayList", "");
}

void Settings::SetBackgroundAudioPlayList(std::string_view list)
{
    SetString("bgAudioPlayList", list);
}

float Settings::BackgroundAudioTime()
{
    return GetFloat("bgAudioTime", 0.0f);
}

void Settings::SetBackgroundAudioTime(float seconds)
{
    SetFloat("bgAudioTime", seconds);
}

// ---- reminders, engagement, app time ----

int Settings::UserNotifyMinute()
{
    return GetInt("notifyMinute", UserNotifyTimeNotYetSet);
}

void Settings::SetUserNotifyMinute(int minute)
{
    SetInt("notifyMinute", minute);
}

int Settings::UserNotifyHour()
{
    const int minute = UserNotifyMinute();
    // Negative values are markers, not times, and pass through unchanged. Adding 29 rounds to the
    // nearest hour, with the half hour going down: 570 gives 599 / 60 = 9, while 571 gives 600 /
    // 60 = 10.
    return minute >= 0 ? (minute + 29) / 60 : minute;
}

void Settings::SetUserNotifyHour(int hour)
{
    // Hour 9 is stored as 540 and reads back as 569 / 60 = 9. A negative marker is not multiplied,
    // as -1 would become -60.
    SetUserNotifyMinute(hour >= 0 ? hour * 60 : hour);
}

std::int64_t Settings::UserNotifyTimeActuallySetSecUtc()
{
    return GetEpoch("notifyTimeActuallySetSecUtc", -1);
}

void Settings::SetUserNotifyTimeActuallySetSecUtc(std::int64_t seconds)
{
    SetEpoch("notifyTimeActuallySetSecUtc", seconds);
}

int Settings::NotifyCount()
{
    return GetInt("notifyCount", 0);
}

void Settings::SetNotifyCount(int count)
{
    SetInt("notifyCount", count);
}

int Settings::UniversalNotifyNum()
{
    return GetInt("universalNotifyNum", 0);
}

void Settings::SetUniversalNotifyNum(int number)
{
    SetInt("universalNotifyNum", number);
}

std::int64_t Settings::WelcomeShownTimeSecUtc()
{
    return GetEpoch("welcomeShownTimeSecUtc", -1);
}

void Settings::SetWelcomeShownTimeSecUtc(std::int64_t seconds)
{
    SetEpoch("welcomeShownTimeSecUtc", seconds);
}

std::int64_t Settings::WelcomeRewardAcceptedTimeSecUtc()
{
    return GetEpoch("welcomeRewardAcceptedTimeSecUtc", -1);
}

void Settings::SetWelcomeRewardAcceptedTimeSecUtc(std::int64_t seconds)
{
    SetEpoch("welcomeRewardAcceptedTimeSecUtc", seconds);
}

std::int64_t Settings::LastTimeRunningInForeground()
{
    return GetEpoch(CoreSettings::lastForegroundKey, 0);
}

void Settings::SetLastTimeRunningInForeground(std::int64_t seconds)
{
    SetEpoch(CoreSettings::lastForegroundKey, seconds);
}

std::int64_t Settings::TimeCameToForeground()
{
    return GetEpoch("time-came-to-fg", 0);
}

void Settings::SetTimeCameToForeground(std::int64_t seconds)
{
    SetEpoch("time-came-to-fg", seconds);
}

std::int64_t Settings::TimePutToBackground()
{
    return GetEpoch("time-put-to-bg", 0);
}

void Settings::SetTimePutToBackground(std::int64_t seconds)
{
    SetEpoch("time-put-to-bg", seconds);
}

// ---- lessons, progress, downloaded content ----

int Settings::LastLessonId()
{
    return GetInt("last-lesson-id", 0);
}

void Settings::SetLastLessonId(int id)
{
    SetInt("last-lesson-id", id);
}

int Settings::LastTaskId()
{
    return GetInt("last-task-id", 0);
}

void Settings::SetLastTaskId(int id)
{
    SetInt("last-task-id", id);
}

int Settings::LessonNumberLast()
{
    return GetInt("lesson_num_last", 0);
}

void Settings::SetLessonNumberLast(int number)
{
    SetInt("lesson_num_last", number);
}

float Settings::LessonIconScrollPosY()
{
    return GetFloat("icons_scroll_pos", 0.0f);
}

void Settings::SetLessonIconScrollPosY(float y)
{
    SetFloat("icons_scroll_pos", y);
}

std::string Settings::TasksDimondShown()
{
    return GetString("tasks_dimond_shown", "");
}

void Settings::SetTasksDimondShown(std::string_view ids)
{
    SetString("tasks_dimond_shown", ids);
}

bool Settings::isPictureSharingAllowed()
{
    return HasFlag("is_pic_sharing_allowed");
}

void Settings::SetisPictureSharingAllowed(bool value)
{
    SetFlag("is_pic_sharing_allowed", value);
}

bool Settings::IconsDownloaded()
{
    return HasFlag("lesson-icons-downloaded");
}

void Settings::SetIconsDownloaded(bool value)
{
    SetFlag("lesson-icons-downloaded", value);
}

bool Settings::PreloadedAssetsUnpacked()
{
    return HasFlag(PRELOADED_KEY);
}

void Settings::SetPreloadedAssetsUnpacked(bool value)
{
    SetFlag(PRELOADED_KEY, value);
}

// ---- packed maps ----

std::optional<std::string> Settings::StringValueForKey(std::string_view superKey, std::string_view key,
                                                       std::optional<std::string_view> value)
{
    // A given value, even an empty one, means write, and the result is then none. Without a value
    // the entry is read.
    if (value)
    {
        WritePackedEntry(superKey, key, *value);
        return std::nullopt;
    }
    return ReadPackedEntry(superKey, key);
}

int Settings::IntValueForKey(std::string_view superKey, std::string_view key, int value)
{
    // The sign of value selects the operation: 0 or more writes and returns -1, a negative one
    // reads. A negative number can therefore not be stored through this method.
    if (value >= 0)
    {
        WritePackedEntry(superKey, key, std::to_string(value));
        return -1;
    }
    // A missing or empty entry gives -1, which differs from a stored 0. A text that is no number
    // gives 0 as well.
    const auto entry = ReadPackedEntry(superKey, key);
    if (!entry || entry->empty()) return -1;
    return engine::Culture::ParseInt(*entry).value_or(0);
}

void Settings::IntValueForKeyClearAll(std::string_view superKey)
{
    SetString(superKey, "");
}

int Settings::IconDownloadedVersion(int lessonNumber, int minorLessonVersion)
{
    // A negative minorLessonVersion asks for the recorded version, 0 or more records it. There is
    // one entry per lesson number, whatever the language.
    return IntValueForKey(iconsVersionsKey, std::to_string(lessonNumber), minorLessonVersion);
}

void Settings::ClearIconsDownloadedVersion()
{
    SetString(iconsVersionsKey, "");
}

// ---- lesson-language lists ----

bool Settings::IsKeyLessonLanguagePresent(std::string_view key, int lessonNumber, std::string_view language)
{
    // The list looks like "3-en;5-ru". Number and language both have to match, so lesson 5 in "en"
    // is not present there.
    const std::string text = GetString(key, "");
    if (text.empty()) return false;
    for (const std::string& piece : TextUtils::Split(text, ';', true))
    {
        const auto parts = TextUtils::Split(piece, '-', true);
        if (parts.size() < 2) continue;
        int number = 0;
        if (parts.size() == 2)
        {
            if (const auto parsed = engine::Culture::ParseInt(parts[0]))
                number = *parsed;
            else
                Dbg::LogWarning("Cannot parse lesson number from “" + piece + "”, error message: “" +
                                std::string(parseErrorMessage) + "”.");
        }
        if (number == lessonNumber && parts[1] == language) return true;
    }
    return false;
}

void Settings::SetKeyLessonLanguage(std::string_view key, int lessonNumber, std::string_view language,
                                    bool value)
{
    // Reads the list, rebuilds it piece by piece and stores the result. From "3-en;5-ru", removing
    // 5 for "ru" leaves "3-en", and adding 5 for "en" gives "3-en;5-ru;5-en".
    const std::string text = GetString(key, "");
    std::vector<std::string> kept;
    bool found = false;
    if (!text.empty())
        for (const std::string& piece : TextUtils::Split(text, ';', true))
        {
            const auto parts = TextUtils::Split(piece, '-', true);
            if (parts.size() != 2)
            {
                // Pieces that do not parse are dropped with a warning, so they are gone from the
                // list stored below.
                Dbg::LogWarning("Lesson and/or language in incorrect format: “" + piece + "”.");
                continue;
            }
            const auto number = engine::Culture::ParseInt(parts[0]);
            if (!number)
            {
                Dbg::LogWarning("Cannot parse lesson number: “" + std::string(parseErrorMessage) + "”.");
                continue;
            }
            if (*number < 1) continue;
            const bool matches = *number == lessonNumber && parts[1] == language;
            found = found || matches;
            if (matches && !value) continue;
            kept.push_back(std::to_string(*number) + "-" + parts[1]);
        }
    // Appended only if no piece matched, so setting the same entry twice does not repeat it.
    if (!found && value) kept.push_back(std::to_string(lessonNumber) + "-" + std::string(language));
    SetString(key, Join(kept, ";"));
}

bool Settings::IsLessonPreviouslyViewed(int lessonNumber)
{
    // The language is part of the entry, so a lesson viewed in one language still counts as not
    // viewed in another.
    return IsKeyLessonLanguagePresent(lessonsViewedKey, lessonNumber, Language());
}

void Settings::SetLessonAsPreviouslyViewed(int lessonNumber)
{
    SetKeyLessonLanguage(lessonsViewedKey, lessonNumber, Language(), true);
}

bool Settings::MigratePublishedLessons(const LessonListWriter& write)
{
    return MigrateLessonList("lessons-published", "NewlyPublishedList", write);
}

bool Settings::MigrateLessonAssetsDownloaded(const LessonListWriter& write)
{
    return MigrateLessonList("assets-downloaded-for", "AssetsDownloadedList", write);
}

// ---- saved lesson versions ----

std::optional<LessonVersion> Settings::SavedVersionForLesson(int lessonNumber)
{
    // Three answers are possible: none when nothing is stored or a piece is malformed, a default
    // LessonVersion when this lesson has no valid entry, else the stored version.
    const std::string text = GetString(savedVersionsKey, "");
    if (text.empty()) return std::nullopt;
    const std::string wanted = std::to_string(lessonNumber) + "-" + Language();
    std::optional<LessonVersion> result;
    for (const std::string& piece : TextUtils::Split(text, ';', true))
    {
        const auto parts = TextUtils::Split(piece, ':', true);
        // One malformed piece ends the search with none, even when a matching entry came before
        // it.
        if (parts.size() != 2) return std::nullopt;
        // A later valid entry for the same lesson and language replaces an earlier one; an entry
        // with an invalid version is passed over.
        if (parts[0] == wanted && LessonVersion::IsVersionStringValid(parts[1])) result.emplace(parts[1]);
    }
    if (!result) result.emplace();
    return result;
}

void Settings::SaveVersionForLesson(int lessonNumber, std::string_view language, std::string_view version)
{
    const std::string prefix = std::to_string(lessonNumber) + "-" + std::string(language);
    const std::string entry = prefix + ":" + std::string(version);
    const std::string text = GetString(savedVersionsKey, "");
    if (text.empty())
    {
        SetString(savedVersionsKey, entry);
        return;
    }
    auto pieces = TextUtils::Split(text, ';', true);
    const auto it =
        std::find_if(pieces.begin(), pieces.end(),
                     [&](const std::string& piece) { return !piece.empty() && piece.starts_with(prefix); });
    if (it != pieces.end())
    {
        *it = entry;
        SetString(savedVersionsKey, Join(pieces, ";"));
    }
    else
    {
        SetString(savedVersionsKey, Join(pieces, ";") + ";" + entry);
    }
}

void Settings::ClearSavedLessonVersions()
{
    SetString(savedVersionsKey, "");
}

// ---- asset HTTP errors ----

bool Settings::IsHttpErrorForAsset(std::string_view path, std::uint64_t ts)
{
    const auto& errors = StateOfSettings().httpErrors;
    const auto it = errors.find(path);
    // An error counts only for the timestamp it was recorded with, so an asset with a new ts is
    // not reported as failed.
    return it != errors.end() && it->second.ts == ts;
}

void Settings::SetHttpErrorForAsset(std::string_view path, std::uint64_t ts,
                                    std::optional<std::string_view> error)
{
    // At most one record exists per path. It is removed when error is none or when its ts differs:
    // a record with ts 5 survives a new error for 5 but gives way to one for 6.
    auto& errors = StateOfSettings().httpErrors;
    auto it = errors.find(path);
    if (it != errors.end() && (!error || it->second.ts != ts))
    {
        Dbg::Log("Removing httpError4Asset for " + std::string(path) +
                     ", ts=" + std::to_string(it->second.ts),
                 Dbg::Green, false);
        errors.erase(it);
        // erase invalidates the iterator, and the test below still reads it; end() also lets the
        // new record be added.
        it = errors.end();
    }
    // Stops when the call was only a removal, or when the same ts is already recorded, in which
    // case the first error text is kept.
    if (!error || it != errors.end()) return;
    errors.emplace(std::string(path), httpErrorRec{std::string(*error), ts});
    Dbg::Log("Adding httpError4Asset for " + std::string(path) + ", ts=" + std::to_string(ts), Dbg::Red,
             false);
}

void Settings::ClearDownloadedAssetsInfo()
{
    downloadedAssetsInfoClearing.Raise();
    StateOfSettings().httpErrors.clear();
}

// ---- back end and push service ----

std::optional<std::string> Settings::SessionKey()
{
    // The production server and the others use separate entries, so switching between them does
    // not overwrite the key of either side.
    auto key = GetOptionalString(ProductionServer() ? "session-key" : "session-key-s");
    if (key) LogRedactor::AddSecret(*key);
    return key;
}

void Settings::SetSessionKey(std::optional<std::string_view> key)
{
    if (key) LogRedactor::AddSecret(*key);
    SetOptionalString(ProductionServer() ? "session-key" : "session-key-s", key);
}

int Settings::BackendAccountId()
{
    return GetInt("backend-account-id", 0);
}

void Settings::SetBackendAccountId(int id)
{
    SetInt("backend-account-id", id);
}

std::optional<std::string> Settings::BackendEmailToken()
{
    auto token = GetOptionalString("backend-email-token");
    // Registered on reading too, since a token stored in an earlier run has not yet passed through
    // the setter in this one.
    if (token) LogRedactor::AddSecret(*token);
    return token;
}

void Settings::SetBackendEmailToken(std::optional<std::string_view> token)
{
    if (token) LogRedactor::AddSecret(*token);
    SetOptionalString("backend-email-token", token);
}

int Settings::BackendEmailReceived()
{
    return GetInt("backend-email-rxd", 0);
}

void Settings::SetBackendEmailReceived(int count)
{
    SetInt("backend-email-rxd", count);
}

std::string Settings::OneSignalUserId()
{
    return GetString("oneSignalUserId", "");
}

void Settings::SetOneSignalUserId(std::string_view id)
{
    SetString("oneSignalUserId", id);
}

// ---- device measurements ----

float Settings::minGpuSetPixelsDelay()
{
    return GetFloat("minGpuSetPixelsDelay", -1.0f);
}

void Settings::SetminGpuSetPixelsDelay(float milliseconds)
{
    SetFloat("minGpuSetPixelsDelay", milliseconds);
}

float Settings::minGpuReadPixelsDelay()
{
    return GetFloat("minGpuReadPixelsDelay", -1.0f);
}

void Settings::SetminGpuReadPixelsDelay(float milliseconds)
{
    SetFloat("minGpuReadPixelsDelay", milliseconds);
}

bool Settings::isSlowGPU4ReadPixels()
{
    // Without a stored measurement the delay is -1, which does not exceed a limit of 0 or more, so
    // the device then does not count as slow.
    return minGpuReadPixelsDelay() > static_cast<float>(Features::minGpuSpeedForReadPixels);
}

std::string Settings::BestResolution()
{
    return SetBestResolution();
}

std::string Settings::SetBestResolution()
{
    auto& state = StateOfSettings();
    // Chosen once and kept for the run. An empty answer is not kept as a choice, so the next call
    // asks again.
    if (state.bestResolution.empty()) state.bestResolution = GpuSpeed::ChooseBestResolution();
    return state.bestResolution;
}

void Settings::StartGPUSpeedEstimation()
{
    SetBestResolution();
    GpuSpeed::StartReadBackTest();
}

engine::Routine Settings::CanDoTransitionWithReadPixels(float size_x, float size_y)
{
    return GpuSpeed::ReadBackTest(size_x, size_y);
}

// ---- migrations ----

bool Settings::IsScoresMigrated()
{
    return HasFlag("scores_migrated");
}

void Settings::SetIsScoresMigrated(bool value)
{
    SetFlag("scores_migrated", value);
}

bool Settings::IsLvlBugMigrated()
{
    return HasFlag("lvlbug_migrated");
}

void Settings::SetIsLvlBugMigrated(bool value)
{
    SetFlag("lvlbug_migrated", value);
}

// ---- developer and test settings ----

int Settings::ApiServer()
{
    // The choice for this run is returned before the stored one is looked at, so SetApiServer does
    // not change the answer while it stands.
    if (const auto& chosen = StateOfSettings().apiServerForThisRun) return *chosen;
    return GetInt("api-server", 0);
}

void Settings::SetApiServerForThisRun(ApiServerEnum server)
{
    StateOfSettings().apiServerForThisRun = static_cast<int>(server);
}

void Settings::SetApiServer(int server)
{
    SetInt("api-server", server);
}

int Settings::ApiMode()
{
    return GetInt("api-mode", 0);
}

void Settings::SetApiMode(int mode)
{
    SetInt("api-mode", mode);
}

bool Settings::IsOffline()
{
    return HasFlag("offline-mode");
}

void Settings::SetIsOffline(bool value)
{
    SetFlag("offline-mode", value);
}

bool Settings::DisableCache()
{
    return HasFlag("disable_cache");
}

void Settings::SetDisableCache(bool value)
{
    SetFlag("disable_cache", value);
}

bool Settings::DisableCloudFlare()
{
    return HasFlag("disable_cf");
}

void Settings::SetDisableCloudFlare(bool value)
{
    SetFlag("disable_cf", value);
}

bool Settings::DisableCrashlyticsLogs()
{
    return HasFlag("disable_crashlytics_logs");
}

void Settings::SetDisableCrashlyticsLogs(bool value)
{
    SetFlag("disable_crashlytics_logs", value);
}

bool Settings::AutoTestSysScenes()
{
    return HasFlag("auto_test_welcome");
}

void Settings::SetAutoTestSysScenes(bool value)
{
    SetFlag("auto_test_welcome", value);
}

bool Settings::AccelerateTest()
{
    return HasFlag(AccelerateTestFlag);
}

void Settings::SetAccelerateTest(bool value)
{
    SetFlag(AccelerateTestFlag, value);
}

bool Settings::AutoTestOnlyOneLesson()
{
    return HasFlag(AutoTestOnlyOneLessonFlag);
}

void Settings::SetAutoTestOnlyOneLesson(bool value)
{
    SetFlag(AutoTestOnlyOneLessonFlag, value);
}

bool Settings::SendFailedTasksScreens()
{
    return HasFlag(SendFailedTasksScreensFlag);
}

void Settings::SetSendFailedTasksScreens(bool value)
{
    SetFlag(SendFailedTasksScreensFlag, value);
}

bool Settings::SendAllTaskScreens()
{
    return HasFlag(SendAllTaskScreensFlag);
}

void Settings::SetSendAllTaskScreens(bool value)
{
    SetFlag(SendAllTaskScreensFlag, value);
}

bool Settings::RestartAutotest()
{
    return HasFlag(RestartAutotestFlag);
}

void Settings::SetRestartAutotest(bool value)
{
    SetFlag(RestartAutotestFlag, value);
}

bool Settings::CameraCountdown()
{
    return HasFlag(CameraCountdownFlag);
}

void Settings::SetCameraCountdown(bool value)
{
    SetFlag(CameraCountdownFlag, value);
}

bool Settings::ShowSyntheticLessons()
{
    // The flag counts only in developer mode; leaving that mode turns the answer to false but
    // keeps the stored flag.
    return HasFlag(ShowSyntheticFlag) && DeveloperMode();
}

} // namespace pelluvia
