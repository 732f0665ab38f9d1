/*
 * Checks the static Settings interface against its key-value store: defaults, stored encodings,
 * packed text formats, repairs, migrations and the values cached beside the store. A typical test
 * writes raw text with Store(), calls Settings, then compares both the returned value and the text
 * left behind, so reading and storing are pinned separately. Many tests loop over a table of cases
 * within one test body, and those cases share one store and the same static state, so what a case
 * writes is still there for the next unless it is overwritten or reset. Static fields of Features,
 * DeviceInfo and Lesson serve as further inputs and are set before the call that reads them.
 * Warnings are part of the contract too, and are counted through the captured log.
 */
#include "settings/Settings.h"

#include "app/DeviceInfo.h"
#include "content/ContentWiring.h"
#include "content/Lesson.h"
#include "platform/LogRedactor.h"
#include "settings/Features.h"
#include "settings/LessonVersion.h"
#include "settings/Localization.h"
#include "storage/Storage.h"
#include "tests/app/AppTestFixture.h"

#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <functional>
#include <sys/stat.h>

namespace pelluvia
{
namespace
{

using engine::LogLevel;

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class SettingsTest : public test::AppTest
{
};

// ---- defaults and encodings ----

struct DefaultCase
{
    // Used only as the trace label of a failure, so it has no effect on what is read.
    const char* property;
    // Returns text whatever the real type is, so that switches, numbers, strings and optionals fit
    // in one table.
    std::function<std::string()> read;
    // Compared as text, so floating-point defaults appear with the six decimals of std::to_string,
    // such as "-1.000000".
    std::string expected;
};

// Gives words because std::to_string would turn a bool into 1 or 0, which reads like a number in a
// failure message.
std::string Text(bool value)
{
    return value ? "true" : "false";
}

// All reads run in table order on one store, so a getter that stored its default could also change
// what a later getter sees. The two checks after the loop catch that for the music switch and the
// session key.
TEST_F(SettingsTest, AnEmptyStoreGivesEveryDefault)
{
    const DefaultCase cases[] = {
        {"UserAgeString", [] { return Settings::UserAgeString(); }, ""},
        {"UserAge", [] { return std::to_string(Settings::UserAge()); }, "0"},
        {"Level", [] { return std::to_string(Settings::Level()); }, "1"},
        {"PlayerRole", [] { return Settings::PlayerRole(); }, "child"},
        {"Avatar", [] { return Settings::Avatar(); }, ""},
        {"LangStrToResetScores", [] { return Settings::LangStrToResetScores(); }, ""},
        {"MusicOn", [] { return Text(Settings::MusicOn()); }, "true"},
        {"SoundOn", [] { return Text(Settings::SoundOn()); }, "true"},
        {"BackgroundAudioPath", [] { return Settings::BackgroundAudioPath(); }, ""},
        {"BackgroundAudioListMode", [] { return std::to_string(Settings::BackgroundAudioListMode()); }, "0"},
        {"BackgroundAudioPlayList", [] { return Settings::BackgroundAudioPlayList(); }, ""},
        {"BackgroundAudioTime", [] { return std::to_string(Settings::BackgroundAudioTime()); }, "0.000000"},
        {"UserNotifyMinute", [] { return std::to_string(Settings::UserNotifyMinute()); }, "-1"},
        {"UserNotifyHour", [] { return std::to_string(Settings::UserNotifyHour()); }, "-1"},
        {"UserNotifyTimeActuallySetSecUtc",
         [] { return std::to_string(Settings::UserNotifyTimeActuallySetSecUtc()); }, "-1"},
        {"NotifyCount", [] { return std::to_string(Settings::NotifyCount()); }, "0"},
        {"UniversalNotifyNum", [] { return std::to_string(Settings::UniversalNotifyNum()); }, "0"},
        {"WelcomeShownTimeSecUtc", [] { return std::to_string(Settings::WelcomeShownTimeSecUtc()); }, "-1"},
        {"WelcomeRewardAcceptedTimeSecUtc",
         [] { return std::to_string(Settings::WelcomeRewardAcceptedTimeSecUtc()); }, "-1"},
        {"LastTimeRunningInForeground",
         [] { return std::to_string(Settings::LastTimeRunningInForeground()); }, "0"},
        {"TimeCameToForeground", [] { return std::to_string(Settings::TimeCameToForeground()); }, "0"},
        {"TimePutToBackground", [] { return std::to_string(Settings::TimePutToBackground()); }, "0"},
        {"LastLessonId", [] { return std::to_string(Settings::LastLessonId()); }, "0"},
        {"LastTaskId", [] { return std::to_string(Settings::LastTaskId()); }, "0"},
        {"LessonNumberLast", [] { return std::to_string(Settings::LessonNumberLast()); }, "0"},
        {"LessonIconScrollPosY", [] { return std::to_string(Settings::LessonIconScrollPosY()); }, "0.000000"},
        {"TasksDimondShown", [] { return Settings::TasksDimondShown(); }, ""},
        {"isPictureSharingAllowed", [] { return Text(Settings::isPictureSharingAllowed()); }, "false"},
        {"IconsDownloaded", [] { return Text(Settings::IconsDownloaded()); }, "false"},
        {"PreloadedAssetsUnpacked", [] { return Text(Settings::PreloadedAssetsUnpacked()); }, "false"},
        {"SessionKey", [] { return Settings::SessionKey().value_or("<none>"); }, "<none>"},
        {"BackendAccountId", [] { return std::to_string(Settings::BackendAccountId()); }, "0"},
        {"BackendEmailToken", [] { return Settings::BackendEmailToken().value_or("<none>"); }, "<none>"},
        {"BackendEmailReceived", [] { return std::to_string(Settings::BackendEmailReceived()); }, "0"},
        {"OneSignalUserId", [] { return Settings::OneSignalUserId(); }, ""},
        {"minGpuSetPixelsDelay", [] { return std::to_string(Settings::minGpuSetPixelsDelay()); },
         "-1.000000"},
        {"minGpuReadPixelsDelay", [] { return std::to_string(Settings::minGpuReadPixelsDelay()); },
         "-1.000000"},
        {"isSlowGPU4ReadPixels", [] { return Text(Settings::isSlowGPU4ReadPixels()); }, "false"},
        {"IsScoresMigrated", [] { return Text(Settings::IsScoresMigrated()); }, "false"},
        {"IsLvlBugMigrated", [] { return Text(Settings::IsLvlBugMigrated()); }, "false"},
        {"DeveloperMode_noCache", [] { return Text(Settings::DeveloperMode_noCache()); }, "false"},
        {"AutoTest_noCache", [] { return Text(Settings::AutoTest_noCache()); }, "false"},
        {"ApiServer", [] { return std::to_string(Settings::ApiServer()); }, "0"},
        {"ProductionServer", [] { return Text(Settings::ProductionServer()); }, "true"},
        {"ApiMode", [] { return std::to_string(Settings::ApiMode()); }, "0"},
        {"LoadAllFromWeb", [] { return Text(Settings::LoadAllFromWeb()); }, "false"},
        {"IsOffline", [] { return Text(Settings::IsOffline()); }, "false"},
        {"DisableCache", [] { return Text(Settings::DisableCache()); }, "false"},
        {"DisableCloudFlare", [] { return Text(Settings::DisableCloudFlare()); }, "false"},
        {"DisableCrashlyticsLogs", [] { return Text(Settings::DisableCrashlyticsLogs()); }, "false"},
        {"AutoTestSysScenes", [] { return Text(Settings::AutoTestSysScenes()); }, "false"},
        {"AccelerateTest", [] { return Text(Settings::AccelerateTest()); }, "false"},
        {"AutoTestOnlyOneLesson", [] { return Text(Settings::AutoTestOnlyOneLesson()); }, "false"},
        {"SendFailedTasksScreens", [] { return Text(Settings::SendFailedTasksScreens()); }, "false"},
        {"SendAllTaskScreens", [] { return Text(Settings::SendAllTaskScreens()); }, "false"},
        {"RestartAutotest", [] { return Text(Settings::RestartAutotest()); }, "false"},
        {"CameraCountdown", [] { return Text(Settings::CameraCountdown()); }, "false"},
        {"ShowSyntheticLessons", [] { return Text(Settings::ShowSyntheticLessons()); }, "false"},
        {"BibleTranslation", [] { return Settings::BibleTranslation(); }, "NIV"},
    };
    for (const DefaultCase& c : cases)
    {
        // Every case fails on the same source line, so the label is what tells them apart.
        SCOPED_TRACE(c.property);
        EXPECT_EQ(c.read(), c.expected);
    }
    // Only the reads that are specified to store something did.
    EXPECT_FALSE(Store().Has("music"));
    EXPECT_FALSE(Store().Has("session-key"));
}

// Reading the difficulty is not a pure read: when no level is stored yet, it works one out from
// the age and saves it as decimal text.
TEST_F(SettingsTest, TheFirstDifficultyReadStoresTheLevelDerivedFromTheAge)
{
    // Each number is the highest age of the level at its index. Age 9 is above 5 and 8 but not
    // above 11, so it falls on index 2.
    Features::levelMaxAge = {5, 8, 11, 99};
    Store().SetString("age", "9");
    // The age went straight into the store, past the setter, so the text is read once to let
    // Settings pick up the number. The returned string is not needed.
    Settings::UserAgeString();
    EXPECT_EQ(Settings::LevelOfDifficulty(), 2);
    EXPECT_EQ(Store().GetString("level_diff"), "2");
}

// One setter call together with the exact key, type and text it must leave in the store. Existing
// installations depend on these encodings, so a changed key or type would make old data
// unreadable.
struct EncodingCase
{
    const char* what;
    std::function<void()> write;
    const char* key;
    std::string storedText; // the text form of the stored value
    // Chooses between GetInt and GetString. The type matters because a flag stored as text does
    // not count as on.
    bool isInt;
};

TEST_F(SettingsTest, SettersWriteTheStoredEncoding)
{
    // The derived values are: 4294967296 + 5 is 2^32 + 5, whose low 32 bits are 5; hour 19 is
    // stored as 19 * 60 = 1140 minutes; the "never" hour is stored as -2 and is not multiplied by
    // 60. The switches for music and sound are text, while the other flags are integers.
    const EncodingCase cases[] = {
        {"text switch off", [] { Settings::SetMusicOn(false); }, "music", "0", false},
        {"text switch on", [] { Settings::SetSoundOn(true); }, "sound", "1", false},
        {"flag on", [] { Settings::SetIconsDownloaded(true); }, "lesson-icons-downloaded", "1", true},
        {"flag off", [] { Settings::SetIsOffline(false); }, "offline-mode", "0", true},
        {"decimal text", [] { Settings::SetLevel(3); }, "level", "3", false},
        {"difficulty text", [] { Settings::SetLevelOfDifficulty(2); }, "level_diff", "2", false},
        {"epoch seconds", [] { Settings::SetWelcomeShownTimeSecUtc(1767225600); }, "welcomeShownTimeSecUtc",
         "1767225600", true},
        {"epoch seconds past 2038 wrap to 32 bits",
         [] { Settings::SetTimePutToBackground(4294967296LL + 5); }, "time-put-to-bg", "5", true},
        {"notify hour as minutes", [] { Settings::SetUserNotifyHour(19); }, "notifyMinute", "1140", true},
        {"notify hour never", [] { Settings::SetUserNotifyHour(Settings::UserNotifyTimeSetToNever); },
         "notifyMinute", "-2", true},
        {"preloaded flag key", [] { Settings::SetPreloadedAssetsUnpacked(true); },
         "preloaded-assets-unpacked-19", "1", true},
        {"developer mode", [] { Settings::SetDeveloperMode(true); }, "developer-mode", "1", true},
        {"auto test", [] { Settings::SetAutoTest(true); }, "Enable AutoTest(AT)", "1", true},
        {"accelerate", [] { Settings::SetAccelerateTest(true); }, "AT_Accelerate option", "1", true},
        {"camera countdown", [] { Settings::SetCameraCountdown(true); }, "Camera Countdown", "1", true},
        {"looped", [] { Settings::SetRestartAutotest(true); }, "LoopedAutotest", "1", true},
    };
    for (const EncodingCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.write();
        // Checked first so that a wrong key is reported as missing rather than as a wrong value. A
        // failure here ends the whole test, including the cases still to come.
        ASSERT_TRUE(Store().Has(c.key));
        // The fallback -99 is not an expected value of any case, so it cannot pass for a stored
        // one.
        EXPECT_EQ(c.isInt ? std::to_string(Store().GetInt(c.key, -99)) : Store().GetString(c.key),
                  c.storedText);
    }
}

struct ReadCase
{
    const char* what;
    // Writes the raw value without going through a setter, which allows values that the setters
    // would not produce.
    std::function<void(engine::Preferences&)> store;
    std::function<bool()> read;
    bool expected;
};

// Flags and text switches follow different rules. A flag is on for the integer 1 but not for 2 or
// for the text "1", whereas the music switch accepts "yes" and is turned off by "0".
TEST_F(SettingsTest, FlagsAndSwitchesReadByTheirExactRules)
{
    // The first three cases overwrite the same key, the third changing its type from integer to
    // text. The last one leaves developer mode off, so a stored 1 alone is not enough to show
    // synthetic lessons.
    const ReadCase cases[] = {
        {"flag 1 is on", [](auto& s) { s.SetInt("TeacherMode", 1); },
         [] { return Settings::HasFlag("TeacherMode"); }, true},
        {"flag 2 is off", [](auto& s) { s.SetInt("TeacherMode", 2); },
         [] { return Settings::HasFlag("TeacherMode"); }, false},
        {"flag stored as text is off", [](auto& s) { s.SetString("TeacherMode", "1"); },
         [] { return Settings::HasFlag("TeacherMode"); }, false},
        {"music yes is on", [](auto& s) { s.SetString("music", "yes"); }, [] { return Settings::MusicOn(); },
         true},
        {"music 0 is off", [](auto& s) { s.SetString("music", "0"); }, [] { return Settings::MusicOn(); },
         false},
        {"synthetic needs developer mode", [](auto& s) { s.SetInt("ShowSynthetic", 1); },
         [] { return Settings::ShowSyntheticLessons(); }, false},
    };
    for (const ReadCase& c : cases)
    {
        SCOPED_TRACE(c.what);
        c.store(Store());
        EXPECT_EQ(c.read(), c.expected);
    }
}

// These switches are served from cached copies, so raw store writes and a new application
// identifier stay unseen until UpdateCachedFlags runs. Code that changes the sources directly has
// to call it afterwards.
TEST_F(SettingsTest, CachedSwitchesFollowTheirSourcesOnlyWhenRefreshed)
{
    Store().SetInt("developer-mode", 1);
    Store().SetInt("Enable AutoTest(AT)", 1);
    DeviceInfo::applicationIdentifier = "com.Pelluvia.Pelluvia.debug";
    // Reads the old answers on purpose, before the refresh, to prove that the getters do not go
    // back to their sources.
    EXPECT_FALSE(Settings::DeveloperMode());
    EXPECT_FALSE(Settings::DevApp());
    Settings::UpdateCachedFlags();
    EXPECT_TRUE(Settings::DeveloperMode());
    EXPECT_TRUE(Settings::AutoTest());
    EXPECT_TRUE(Settings::DevApp());
    EXPECT_TRUE(Settings::ShowUniversalLevel());
}

// ---- packed maps ----

TEST_F(SettingsTest, PackedMapsFindTheLastEntryThatStartsAnEntry)
{
    struct Case
    {
        const char* text;
        const char* key;
        // An empty optional means that no entry was found, which differs from an entry with an
        // empty value.
        std::optional<std::string> expected;
    };
    // Entries have the form key==value and end with ";;". A key matches only at the start of an
    // entry: the last "1_en==" in the first text lies inside "11_en==7", yet the answer must be 4.
    // Among duplicates the last one wins, so 7 reads as 2, and the final entry may lack its ";;".
    const Case cases[] = {
        {"1_en==4;;11_en==7;;", "1_en", "4"},
        {"1_en==4;;11_en==7;;", "11_en", "7"},
        {"1_en==4;;11_en==7;;", "en", std::nullopt},
        {"7==1;;7==2;;", "7", "2"},
        {"12==3;;7==1", "7", "1"},
        {"12==3;;", "2", std::nullopt},
        {"", "7", std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.text) + " / " + c.key);
        Store().SetString("map", c.text);
        // Passing no value as the third argument makes this call a lookup; passing one makes it a
        // write.
        EXPECT_EQ(Settings::StringValueForKey("map", c.key, std::nullopt), c.expected);
    }
}

// A write cuts out the entry that a lookup would have found and appends the new one, so the order
// of the map changes with each update.
TEST_F(SettingsTest, PackedMapWritesMoveTheEntryToTheEnd)
{
    struct Case
    {
        const char* before;
        const char* key;
        const char* value;
        const char* after;
    };
    // With duplicates only the last is replaced: "7==1;;7==2;;" becomes "7==1;;7==3;;", and the
    // older entry stays but is hidden by the newer. An unterminated last entry is found as well,
    // and its replacement gets the closing ";;".
    const Case cases[] = {
        {"1_en==4;;11_en==7;;", "1_en", "5", "11_en==7;;1_en==5;;"},
        {"7==1;;7==2;;", "7", "3", "7==1;;7==3;;"},
        {"12==3;;7==1", "7", "9", "12==3;;7==9;;"},
        {"", "l4", "1", "l4==1;;"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        Store().SetString("map", c.before);
        // A write returns nothing even when it replaces an existing value, so callers cannot use
        // it to learn the old one.
        EXPECT_EQ(Settings::StringValueForKey("map", c.key, std::string_view(c.value)), std::nullopt);
        EXPECT_EQ(Store().GetString("map"), c.after);
    }
}

// The third argument doubles as a mode: -1 reads, and another number is written. A write returns
// -1 itself, so that result does not tell a fresh write from a failed lookup.
TEST_F(SettingsTest, IntValueForKeyReadsMinusOneForMissingAndZeroForText)
{
    Store().SetString("y7", "l3==x;;l4==;;l5==2;;");
    // An entry whose value is not a number gives 0, while an entry with no value gives -1, just
    // like a key that is not there.
    EXPECT_EQ(Settings::IntValueForKey("y7", "l3", -1), 0);
    EXPECT_EQ(Settings::IntValueForKey("y7", "l4", -1), -1);
    EXPECT_EQ(Settings::IntValueForKey("y7", "l9", -1), -1);
    EXPECT_EQ(Settings::IntValueForKey("y7", "l5", -1), 2);
    // This call stores 3 and returns -1; the next call reads the 3 back.
    EXPECT_EQ(Settings::IntValueForKey("y7", "l6", 3), -1);
    EXPECT_EQ(Settings::IntValueForKey("y7", "l6", -1), 3);
    // Follows the same convention on its own map, with the lesson number as the key: 4 is written,
    // -1 is returned.
    EXPECT_EQ(Settings::IconDownloadedVersion(12, 4), -1);
    EXPECT_EQ(Store().GetString("icons_versions"), "12==4;;");
    Settings::ClearIconsDownloadedVersion();
    EXPECT_EQ(Settings::IconDownloadedVersion(12, -1), -1);
}

// ---- lesson-language lists ----

TEST_F(SettingsTest, LessonListsAreRepairedWhenSet)
{
    // Holds one good entry and three bad ones: a number that does not parse, lesson 0, and an
    // entry with a third part.
    Store().SetString("lessons-viewed", "5-en;x-en;0-ru;5-en-x");
    // Setting one lesson parses and rewrites the whole list, and this is what removes the bad
    // entries along the way.
    Settings::SetKeyLessonLanguage("lessons-viewed", 6, "en", true);
    EXPECT_EQ(Store().GetString("lessons-viewed"), "5-en;6-en");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Lesson and/or language in incorrect format: “5-en-x”."), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning, "Cannot parse lesson number: “"), 1);
    // Three entries were dropped but only two warnings appear, so lesson 0 is removed silently.
    EXPECT_EQ(log.Count(LogLevel::Warning), 2);
}

// The unit of the list is the pair of lesson and language: adding 12-en leaves 12-ru in place, and
// adding a pair already present makes no duplicate.
TEST_F(SettingsTest, LessonListsAddAndRemoveOneLessonLanguage)
{
    struct Case
    {
        const char* before;
        int lesson;
        const char* language;
        bool value;
        const char* after;
    };
    // Numbers are compared and written back as integers, so "03-en" counts as lesson 3 and comes
    // out as "3-en" instead of gaining a second entry.
    const Case cases[] = {
        {"", 3, "en", true, "3-en"},
        {"", 3, "en", false, ""},
        {"3-en;12-ru", 12, "ru", false, "3-en"},
        {"3-en;12-ru", 12, "ru", true, "3-en;12-ru"},
        {"3-en;12-ru", 12, "en", true, "3-en;12-ru;12-en"},
        {"03-en", 3, "en", true, "3-en"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        Store().SetString("list", c.before);
        Settings::SetKeyLessonLanguage("list", c.lesson, c.language, c.value);
        EXPECT_EQ(Store().GetString("list"), c.after);
        // The lookup must agree with the value just set, both after adding and after removing.
        EXPECT_EQ(Settings::IsKeyLessonLanguagePresent("list", c.lesson, c.language), c.value);
    }
}

// The lookup is looser than the setter. Where the setter drops a malformed entry, the lookup keeps
// it as lesson 0, so "4-ru-x" answers for lesson 0 in "ru" and not for lesson 4.
TEST_F(SettingsTest, PresenceCountsUnreadableNumbersAsLessonZero)
{
    Store().SetString("list", "x-en;4-ru-x");
    EXPECT_TRUE(Settings::IsKeyLessonLanguagePresent("list", 0, "en"));
    EXPECT_TRUE(Settings::IsKeyLessonLanguagePresent("list", 0, "ru"));
    EXPECT_FALSE(Settings::IsKeyLessonLanguagePresent("list", 4, "ru"));
    // Only a lower bound, because the same list is parsed by several lookups and each may warn
    // again.
    EXPECT_GE(log.Count(LogLevel::Warning, "Cannot parse lesson number from “x-en”"), 1);
}

TEST_F(SettingsTest, ViewedLessonsAreKeptPerLanguage)
{
    // The list of languages comes first, since SetLanguage refuses a code that is not acceptable.
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    Settings::SetLanguage("ru");
    // Takes no language argument: the current language becomes part of the entry, here "7-ru",
    // which is why the same lesson looks unseen after the switch to "en".
    Settings::SetLessonAsPreviouslyViewed(7);
    EXPECT_TRUE(Settings::IsLessonPreviouslyViewed(7));
    Settings::SetLanguage("en");
    EXPECT_FALSE(Settings::IsLessonPreviouslyViewed(7));
    EXPECT_EQ(Store().GetString("lessons-viewed"), "7-ru");
}

// Splits one old text list into an integer list per installed language and deletes the old key, so
// a later run finds nothing to convert.
TEST_F(SettingsTest, OldListsMigrateIntoStoredIntegerListsOnce)
{
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    // Of these entries, "3-en", "4-ru" and "7-en" are kept as they are, and "x-en" is kept as
    // lesson 0. The empty entry is skipped, and "9-ru-x" has too many parts. "-1-en" is dropped
    // too: its leading dash is also the separator, so it does not split into two parts.
    Store().SetString("assets-downloaded-for", "3-en;;x-en;4-ru;5-zz;-1-en;7-en;9-ru-x");
    // The function that stores a list is passed in, and the result is read back below through its
    // counterpart in Storage.
    ASSERT_TRUE(Settings::MigrateLessonAssetsDownloaded(Storage::SerealizeObj));
    EXPECT_FALSE(Store().Has("assets-downloaded-for"));
    EXPECT_EQ(Storage::DeSerealizeObj("AssetsDownloadedList", "en"), (std::vector<std::int32_t>{3, 0, 7}));
    EXPECT_EQ(Storage::DeSerealizeObj("AssetsDownloadedList", "ru"), (std::vector<std::int32_t>{4}));
    // No published list was prepared in this test, and the migration still has to report success.
    EXPECT_TRUE(Settings::MigratePublishedLessons(Storage::SerealizeObj));
}

// ---- saved lesson versions ----

TEST_F(SettingsTest, SavedVersionsReadPerLessonAndLanguage)
{
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    Settings::SetLanguage("en");
    Lesson three;
    three.number = 3;
    Lesson twelve;
    twelve.number = 12;

    EXPECT_FALSE(Settings::SavedVersionForLesson(three.number).has_value());
    // Lesson 3 occurs twice for "en", and the later entry wins, giving 1.3.0. Lesson 12 is saved
    // only for "ru", so for the current language it gets the fallback version 1.1.1.
    Store().SetString("saved-lesson-versions", "3-en:1.2.0;12-ru:2.0.1;3-en:1.3.0");
    // Guards the arrow on the next line, which must not be used on an empty optional.
    ASSERT_TRUE(Settings::SavedVersionForLesson(three.number).has_value());
    EXPECT_EQ(Settings::SavedVersionForLesson(three.number)->ToString(), "1.3.0");
    EXPECT_EQ(Settings::SavedVersionForLesson(twelve.number)->ToString(), "1.1.1");

    // One malformed entry discards the whole list: lesson 3 loses its valid 1.0.0, and lesson 12
    // does not even get the 1.1.1 fallback. An unreadable list is thus treated like one that was
    // never saved.
    Store().SetString("saved-lesson-versions", "3-en:1.0.0;garbage");
    EXPECT_FALSE(Settings::SavedVersionForLesson(three.number).has_value());
    EXPECT_FALSE(Settings::SavedVersionForLesson(twelve.number).has_value());
}

// Saving keeps one entry per lesson and language and leaves the others alone. In these cases the
// replaced entry is the last in the list, so they do not settle whether it keeps its place or
// moves to the end.
TEST_F(SettingsTest, SavingAVersionReplacesTheLessonsEntry)
{
    struct Case
    {
        const char* before;
        int lesson;
        const char* language;
        const char* version;
        const char* after;
    };
    const Case cases[] = {
        {"", 3, "en", "1.1.0", "3-en:1.1.0"},
        {"3-en:1.0.0", 3, "en", "1.1.0", "3-en:1.1.0"},
        {"3-en:1.0.0;12-en:2.0.1", 12, "en", "2.1.0", "3-en:1.0.0;12-en:2.1.0"},
        {"3-en:1.0.0", 4, "en", "1.0.0", "3-en:1.0.0;4-en:1.0.0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.before);
        Store().SetString("saved-lesson-versions", c.before);
        Settings::SaveVersionForLesson(c.lesson, c.language, c.version);
        EXPECT_EQ(Store().GetString("saved-lesson-versions"), c.after);
    }
    Settings::ClearSavedLessonVersions();
    // The fallback "x" would show up if the key had been deleted instead of cleared.
    EXPECT_EQ(Store().GetString("saved-lesson-versions", "x"), "");
}

// ---- profile and levels ----

TEST_F(SettingsTest, LevelRepairsOnlyUnreadableText)
{
    // A number outside the range reads as 1 with a warning, but the stored text is left alone.
    Store().SetString("level", "7");
    EXPECT_EQ(Settings::Level(), 1);
    EXPECT_EQ(Store().GetString("level"), "7");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level is not in correct range."), 1);

    // Text that is no number is handled differently: it also reads as 1, but the store is
    // overwritten with "1".
    Store().SetString("level", "x");
    EXPECT_EQ(Settings::Level(), 1);
    EXPECT_EQ(Store().GetString("level"), "1");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Level was saved not in correct format, error: “"), 1);

    // The setter refuses the value and keeps the earlier level; it does not clamp 5 to 4.
    Settings::SetLevel(5);
    EXPECT_EQ(Store().GetString("level"), "1");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Only levels from 0 to 4 are allowed."), 1);
    // Zero is the lower bound and a valid level, so it must not be mistaken for "not set".
    Settings::SetLevel(0);
    EXPECT_EQ(Settings::Level(), 0);
}

TEST_F(SettingsTest, DifficultyFromAgeUsesTheServerAges)
{
    struct Case
    {
        std::vector<int> maxAges;
        int levels;
        bool developerMode;
        int age;
        int expected;
    };
    // The result is the index of the first maximum age that is not below the age, so 11 in {5, 8,
    // 11} gives 2. An age above all of them is limited to the last level: 9 with {5, 8} and two
    // levels gives 1, or 2 in developer mode, which allows one level more. Without any ages the
    // result is 0.
    const Case cases[] = {
        {{5, 8}, 2, false, 4, 0},      {{5, 8}, 2, false, 6, 1}, {{5, 8}, 2, false, 9, 1},
        {{5, 8}, 2, true, 9, 2},       {{}, 4, false, 30, 0},    {{6, 6, 6, 6}, 4, false, 7, 3},
        {{5, 8, 11}, 4, false, 11, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message()
                     << "age " << c.age << " levels " << c.levels << " dev " << c.developerMode);
        // All three inputs are static state, so each case sets every one of them rather than
        // inheriting from the case before.
        Features::levelMaxAge = c.maxAges;
        Features::difficultyLevels = c.levels;
        Settings::SetDeveloperMode(c.developerMode);
        EXPECT_EQ(Settings::GetLevelOfDifficultyFromAge(c.age), c.expected);
    }
}

// The limit is applied on reading only. Because the stored 9 survives, the same text gives 3
// normally and 4, the universal level, once developer mode is on.
TEST_F(SettingsTest, DifficultyIsClampedWithoutRewritingTheStore)
{
    Store().SetString("level_diff", "9");
    EXPECT_EQ(Settings::LevelOfDifficulty(), 3);
    EXPECT_EQ(Store().GetString("level_diff"), "9");
    EXPECT_FALSE(Settings::IsUniversalLevel());
    Settings::SetDeveloperMode(true);
    EXPECT_EQ(Settings::LevelOfDifficulty(), 4);
    EXPECT_TRUE(Settings::IsUniversalLevel());
    // Unreadable text gives the lowest level, not the highest as an oversized number does.
    Store().SetString("level_diff", "x");
    EXPECT_EQ(Settings::LevelOfDifficulty(), 0);
}

TEST_F(SettingsTest, AgeTextKeepsItsPlusAndCachesTheNumber)
{
    // The text is kept exactly as given, while the number comes from its leading digits: "50+"
    // yields 50.
    Settings::SetUserAgeString("50+");
    EXPECT_EQ(Settings::UserAgeString(), "50+");
    EXPECT_EQ(Settings::UserAge(), 50);
    Settings::SetUserAgeString("");
    EXPECT_EQ(Settings::UserAge(), 0);
    Store().SetString("age", "-4");
    // The setter was bypassed, so reading the text is what brings the cached number up to date; a
    // negative age counts as 0.
    Settings::UserAgeString();
    EXPECT_EQ(Settings::UserAge(), 0);
}

TEST_F(SettingsTest, AnEmptyRoleKeepsTheStoredRole)
{
    Settings::SetPlayerRole("teacher");
    Settings::SetPlayerRole("");
    EXPECT_EQ(Store().GetString("PlayerRole"), "teacher");
    EXPECT_EQ(Settings::PlayerRole(), "teacher");
}

// A stored translation is honoured only if it is the alternative known for the current language;
// other text falls back to that language's default.
TEST_F(SettingsTest, BibleTranslationHonoursOnlyTheKnownAlternative)
{
    InstallLanguages({"en", "ru", "de"}, {"en-us", "ru-ru", "de-de"});
    struct Case
    {
        const char* language;
        // A null pointer means that the key is absent, as opposed to stored with some text.
        const char* stored;
        const char* expected;
    };
    // "KJV" is accepted for "en" but has no effect for "de", which has no translation of its own
    // and reports "UNKNOWN".
    const Case cases[] = {
        {"en", nullptr, "NIV"}, {"en", "KJV", "KJV"}, {"en", "XYZ", "NIV"},
        {"ru", "MBO", "MBO"},   {"ru", "", "RST"},    {"de", "KJV", "UNKNOWN"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.language) + " " + (c.stored ? c.stored : "absent"));
        Settings::SetLanguage(c.language);
        // The choice is stored per language, for example under "bible-translation-en", so
        // switching languages does not carry it over.
        const std::string key = std::string("bible-translation-") + c.language;
        if (c.stored)
            Store().SetString(key, c.stored);
        else
            Store().DeleteKey(key);
        EXPECT_EQ(Settings::BibleTranslation(), c.expected);
    }
}

// ---- language ----

TEST_F(SettingsTest, LanguageBeforeTheListIsLoadedIsTheDefaultAndNotStored)
{
    // With no list to check against, the default is returned but not saved; otherwise a
    // provisional answer would later look like the user's choice.
    EXPECT_EQ(Settings::Language(), "en");
    EXPECT_FALSE(Store().Has("language"));
    // "ru" comes first here, which shows that the default is not simply the first language of the
    // list.
    InstallLanguages({"ru", "en"}, {"ru-ru", "en-us"});
    EXPECT_EQ(Settings::Language(), "en");
    // The read just above stored the language, now that the list is known.
    EXPECT_EQ(Store().GetString("language"), "en");
    EXPECT_EQ(Localization::currentCultureInfo, "en-US");
    EXPECT_EQ(Settings::LanguageFullCode(), "en-us");
}

// A refused language leaves the current one in force and produces one warning.
TEST_F(SettingsTest, AnUnacceptableLanguageIsRefused)
{
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    Settings::SetLanguage("ru");
    Settings::SetLanguage("xx");
    EXPECT_EQ(Settings::Language(), "ru");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Failed to set `xx` as app language."), 1);
}

TEST_F(SettingsTest, SwitchingLanguageReportsTheChangeOnce)
{
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    AppRoot::session.didStart = true;
    // Sets the starting point without reporting an event, as the empty event list below confirms.
    Settings::SetLanguage("en");
    // Neither switching to the language already in use nor to one that is not acceptable may count
    // as a change.
    Settings::switchToLanguage("en", true);
    Settings::switchToLanguage("xx", true);
    EXPECT_TRUE(AnalyticsClient::Instance().Events().empty());
    Settings::switchToLanguage("ru", true);
    EXPECT_EQ(Settings::Language(), "ru");
    ASSERT_EQ(AnalyticsClient::Instance().Events().size(), 1u);
    const auto& event = AnalyticsClient::Instance().Events().front();
    EXPECT_EQ(event.name, "languageChanged");
    // Keeps the indexed accesses below within bounds while allowing further properties after the
    // first four.
    ASSERT_GE(event.properties.size(), 4u);
    EXPECT_EQ(event.properties[0].first, "oldLanguage");
    // std::get throws if the property holds another type, so this checks the type as well as the
    // text.
    EXPECT_EQ(std::get<std::string>(event.properties[0].second), "en");
    EXPECT_EQ(std::get<std::string>(event.properties[1].second), "ru");
    EXPECT_EQ(event.properties[2].first, "osLanguage");
    EXPECT_EQ(event.properties[3].first, "syslanguage");
}

TEST_F(SettingsTest, AnUnacceptableStoredLanguageSwitchesToTheDefault)
{
    InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
    // Written directly because SetLanguage would refuse "de"; a stored code can end up like this
    // when the list of languages changes.
    Store().SetString("language", "de");
    EXPECT_TRUE(Settings::IfLangNotAcceptableSwitchToDefault());
    EXPECT_EQ(Settings::Language(), "en");
    // The result tells whether a switch was made, so a second call has nothing left to do and
    // returns false.
    EXPECT_FALSE(Settings::IfLangNotAcceptableSwitchToDefault());
}

// ---- back end ----

TEST_F(SettingsTest, SessionKeysAreKeptPerKindOfServer)
{
    // The server number selects the key: 1 uses "session-key-s" and 0 uses "session-key". Each
    // session call below works only on the server selected at that moment.
    Settings::SetApiServer(1);
    Settings::SetSessionKey(std::string_view("staging-session-0001"));
    EXPECT_EQ(Store().GetString("session-key-s"), "staging-session-0001");
    Settings::SetApiServer(0);
    EXPECT_FALSE(Settings::SessionKey().has_value());
    Settings::SetSessionKey(std::string_view("production-session-0002"));
    Settings::SetApiServer(1);
    EXPECT_EQ(Settings::SessionKey(), "staging-session-0001");
    // Passing no value deletes the entry of the selected server only; the production session must
    // survive.
    Settings::SetSessionKey(std::nullopt);
    EXPECT_FALSE(Store().Has("session-key-s"));
    EXPECT_TRUE(Store().Has("session-key"));
}

TEST_F(SettingsTest, SecretsTouchedThroughSettingsAreRedactedFromLogs)
{
    Store().SetString("session-key", "stored-session-abcdef");
    // Called for its side effect: reading a stored session key is enough to register it for
    // redaction. The email token is registered by its setter, and both must happen before the text
    // is redacted.
    Settings::SessionKey();
    Settings::SetBackendEmailToken(std::string_view("token-1234567"));
    EXPECT_EQ(LogRedactor::Redact("key=stored-session-abcdef tok token-1234567"),
              "key=<secret> tok <secret>");
}

TEST_F(SettingsTest, TheStoreFileIsPrivate)
{
    const auto file = root / "private" / "prefs.sqlite";
    ASSERT_TRUE(Settings::OpenStore(file));
    Settings::SetMusicOn(false);
    // The struct keyword is required because stat is also the name of the function called below.
    struct stat fileStat
    {
    };
    ASSERT_EQ(::stat(file.c_str(), &fileStat), 0);
    // The mask strips the file type bits. The rest must be exactly 0600, read and write for the
    // owner and nothing for others.
    EXPECT_EQ(fileStat.st_mode & 0777, 0600u);
    struct stat folderStat
    {
    };
    ASSERT_EQ(::stat(file.parent_path().c_str(), &folderStat), 0);
    // Looks only at the bits for group and others, so 0700 passes while 0750 would leave 0050 and
    // fail.
    EXPECT_EQ(folderStat.st_mode & 0077, 0u);
}

TEST_F(SettingsTest, WithoutAStoreReadsGiveDefaultsAndWritesWarnOnce)
{
    // On Linux, /proc accepts no new directories, so opening fails there whatever rights the test
    // runs with.
    ASSERT_FALSE(Settings::OpenStore("/proc/no-such-place/prefs.sqlite"));
    EXPECT_TRUE(Settings::MusicOn());
    Settings::SetMusicOn(false);
    Settings::SetLevel(2);
    // The earlier write of false was lost, so the default comes back; nothing is held in memory in
    // place of the store.
    EXPECT_TRUE(Settings::MusicOn());
    // Two writes were attempted, but the warning is given once and not per write.
    EXPECT_EQ(log.Count(LogLevel::Warning, "changes are not kept"), 1);
}

// ---- asset HTTP errors ----

TEST_F(SettingsTest, AssetErrorsMatchOnlyTheirTimestamp)
{
    // One error is kept per asset path along with a timestamp, and it applies only when the caller
    // asks with that same timestamp.
    Settings::SetHttpErrorForAsset("/lessons/a.png", 10, std::string_view("404 Not Found"));
    EXPECT_TRUE(Settings::IsHttpErrorForAsset("/lessons/a.png", 10));
    EXPECT_FALSE(Settings::IsHttpErrorForAsset("/lessons/a.png", 11));
    // Repeating the path and timestamp adds nothing new, even with a different error text, so the
    // log still shows a single addition.
    Settings::SetHttpErrorForAsset("/lessons/a.png", 10, std::string_view("500"));
    EXPECT_EQ(log.Count(LogLevel::Log, "Adding httpError4Asset for /lessons/a.png, ts=10"), 1);
    // A different timestamp replaces the record: the one for 10 is removed and logged, and from
    // now on only 11 matches.
    Settings::SetHttpErrorForAsset("/lessons/a.png", 11, std::string_view("404 Not Found"));
    EXPECT_FALSE(Settings::IsHttpErrorForAsset("/lessons/a.png", 10));
    EXPECT_TRUE(Settings::IsHttpErrorForAsset("/lessons/a.png", 11));
    EXPECT_EQ(log.Count(LogLevel::Log, "Removing httpError4Asset for /lessons/a.png, ts=10"), 1);
    Settings::SetHttpErrorForAsset("/lessons/a.png", 11, std::nullopt);
    EXPECT_FALSE(Settings::IsHttpErrorForAsset("/lessons/a.png", 11));

    // Connected before the clearing call below, whose effect is checked in two places: the errors
    // held by Settings and the list held by the lesson catalogue.
    ContentWiring::Connect(driver.world.CreateObject("Wiring"));
    Settings::SetHttpErrorForAsset("/lessons/b.png", 1, std::string_view("404 Not Found"));
    Lesson::catalogue.assetsDownloadedForLessonList = {3, 4};
    Settings::ClearDownloadedAssetsInfo();
    EXPECT_FALSE(Settings::IsHttpErrorForAsset("/lessons/b.png", 1));
    EXPECT_TRUE(Lesson::catalogue.assetsDownloadedForLessonList.empty());
}

// ---- versions ----

TEST_F(SettingsTest, UpdateChecksCompareWithTheServerVersions)
{
    struct Case
    {
        const char* app;
        const char* current;
        // Inclusive upper bound: an app at this version or older has to update.
        const char* mustUpTo;
        // Forces the update for this one version alone, independently of the bound above.
        const char* mustExactly;
        bool may;
        bool must;
    };
    // An optional update needs a server version strictly newer than the app, so 2.0.451 offers one
    // to 2.0.450, but an equal version or 1.9.0 does not. An app at 2.0.450 is past the bound
    // 2.0.449, so there the exact version decides: 2.0.450 forces the update and 2.0.451 does not.
    const Case cases[] = {
        {"2.0.450", "2.0.451", "", "", true, false},
        {"2.0.450", "2.0.450", "", "", false, false},
        {"2.0.450", "", "", "", false, false},
        {"2.0.450", "1.9.0", "2.0.450", "", false, true},
        {"2.0.450", "", "2.0.449", "2.0.450", false, true},
        {"2.0.450", "", "2.0.449", "2.0.451", false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.app + std::string(" vs ") + c.current);
        // The reset comes before opening the store, so each case starts without state that
        // Settings kept from the one before.
        Settings::ResetForTests();
        ASSERT_TRUE(Settings::OpenStore(root / "data" / "prefs.sqlite"));
        DeviceInfo::applicationVersion = c.app;
        Features::currentVersionString = c.current;
        Features::mustUpdateVersionString = c.mustUpTo;
        Features::mustUpdateVersExactlyString = c.mustExactly;
        EXPECT_EQ(Settings::isMayUpdate(), c.may);
        EXPECT_EQ(Settings::isMustUpdate(), c.must);
    }
}

} // namespace
} // namespace pelluvia
