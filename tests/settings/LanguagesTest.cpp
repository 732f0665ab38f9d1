/*
 * Checks how the language catalogue becomes the lists and tables that the code conversions, the
 * language menu, the system language choice and the flag downloads rely on. A test installs a JSON
 * document through UpdateLangugesJson and then reads the static state of Localization, where the
 * short codes, full codes and names are matched by position. The flag tests add a test server and
 * a stored record of flag names with their timestamps, which decides what has to be fetched.
 */
#include "tests/app/ServicesFixture.h"

#include "platform/PlatformSettings.h"
#include "settings/Localization.h"
#include "settings/Settings.h"

#include "engine/io/Preferences.h"
#include "engine/io/ZipWriter.h"

namespace pelluvia::test
{
namespace
{

// Three released languages and one dev-only, with the fallbacks of the document's rules: a
// locale without "client_short_name", one without "client_name", one without "flag_name",
// one with an empty "flag" and two locales sharing a short code.
constexpr std::string_view languagesDocument = R"json({"languages":[
  {"id":1,"name":"en","localized_full_name":"English","locales":[
    {"name":"en-us","client_name":"en-us","client_short_name":"en","flag_name":"English (US)","flag":"flag-en-us.png","flag_ts":11},
    {"name":"en-gb","client_name":"en-gb","client_short_name":"gb","flag":"","flag_ts":12}]},
  {"id":2,"name":"ru","localized_full_name":"Русский","locales":[
    {"name":"ru-ru","flag_name":"Русский","flag":"flag-ru-ru.png","flag_ts":13}]},
  {"id":3,"name":"de","localized_full_name":"Deutsch","locales":[
    {"name":"de-at","client_name":"de-at","client_short_name":"at","dev_only":true,"flag":"flag-de-at.png","flag_ts":14},
    {"name":"de-xx","client_name":"de-xx","client_short_name":"gb","dev_only":true,"flag":"flag-de-xx.png","flag_ts":15}]}
]})json";

class LanguagesTest : public ServicesTest
{
protected:
    // The false leaves out the flag check that the flag tests ask for with true. A failed
    // ASSERT_TRUE here returns from this helper only, so the calling test still runs on.
    void Install() { ASSERT_TRUE(Localization::UpdateLangugesJson(languagesDocument, false)); }
};

TEST_F(LanguagesTest, TheDocumentGivesReleasedAndDevOnlyLists)
{
    Install();
    // Released locales keep the document's order, and index 1 is "gb", "en-gb" and "English" in
    // the three lists. The Russian locale gives only its name, so "ru" and "ru-ru" are derived
    // from the document, and en-gb without a flag name takes the full name of its language.
    EXPECT_EQ(Localization::availableLangShortCodes, std::vector<std::string>({"en", "gb", "ru"}));
    EXPECT_EQ(Localization::availableLangFullCodes, std::vector<std::string>({"en-us", "en-gb", "ru-ru"}));
    EXPECT_EQ(Localization::localizedLocalesNames,
              std::vector<std::string>({"English (US)", "English", "Русский"}));
    EXPECT_EQ(Localization::availableDevLangShortCodes, std::vector<std::string>({"at", "gb"}));
    // Flags of released locales come first and the dev-only ones follow. The entry for en-gb has
    // an empty flag, so its file name is built from the locale and its time becomes 0, not the 12
    // in the document.
    EXPECT_EQ(Localization::langugesFlagsFileNames,
              std::vector<std::string>({"flag-en-us.png?11", "flag-en-gb.png?0", "flag-ru-ru.png?13",
                                        "flag-de-at.png?14", "flag-de-xx.png?15"}));
    // The repeated short code keeps both flags apart by its position.
    EXPECT_EQ(Localization::htFlagsFileNames.at("gb"), "flag-en-gb.png");
    // The index counts from 0 over the whole flag list, in which de-xx is the fifth entry, hence
    // "gb4".
    EXPECT_EQ(Localization::htFlagsFileNames.at("gb4"), "flag-de-xx.png");
    EXPECT_EQ(Localization::htFlagsFileNames.at("ru"), "flag-ru-ru.png");
}

TEST_F(LanguagesTest, DevOnlyLanguagesShowInDeveloperModeOrWithTheServerFlag)
{
    Install();
    EXPECT_FALSE(Localization::IsLanguageAcceptable("at"));
    EXPECT_EQ(Localization::FindClosestMatchingLanguage("at"), "en");
    Localization::isEnableDevLang = true;
    EXPECT_TRUE(Localization::IsLanguageAcceptable("at"));
    EXPECT_EQ(Localization::GetAvailableLocalizLocaleNames().size(), 5u);
    // Switched off again so that developer mode alone has to make the language acceptable.
    Localization::isEnableDevLang = false;
    Settings::SetDeveloperMode(true);
    EXPECT_TRUE(Localization::IsLanguageAcceptable("at"));
    // The code tables know them whatever the visibility.
    Settings::SetDeveloperMode(false);
    EXPECT_EQ(Localization::ToFullCode("at"), "de-at");
}

TEST_F(LanguagesTest, CodesConvertByPositionAndTable)
{
    Install();
    struct Case
    {
        const char* from;
        std::string full;
        std::string shortCode;
    };
    // Each row goes one way and back: "gb" gives "en-gb", which gives "gb" again. An unknown code
    // such as "xx" ends at the default pair, so its way back gives "en" and not "xx".
    const Case cases[] = {
        {"ru", "ru-ru", "ru"},
        {"gb", "en-gb", "gb"},
        {"xx", "en-us", "en"},
        {"", "en-us", "en"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.from);
        EXPECT_EQ(Localization::ToFullCode(c.from), c.full);
        EXPECT_EQ(Localization::ToShortCode(c.full), c.shortCode);
    }
    EXPECT_EQ(Localization::ToShortCode("zz-zz"), "en");

    // Several of these locales are not in the installed document, so the answer does not depend on
    // it. The part before the hyphen is the rule, as "pt-br" gives "pt", with exceptions such as
    // "uk-ua" giving "ua". A short name passed as second argument wins over both.
    const std::pair<const char*, const char*> clientCodes[] = {
        {"en-us", "en"}, {"en-gb", "gb"}, {"de-de", "de"}, {"de-at", "at"},
        {"uk-ua", "ua"}, {"pt-br", "pt"}, {"zh", "zh"},
    };
    for (const auto& [full, expected] : clientCodes)
        EXPECT_EQ(Localization::ToClientShortCode(full, ""), expected);
    EXPECT_EQ(Localization::ToClientShortCode("pt-br", "br"), "br");
    // The reverse for the server side: client codes that are really regions go back to their
    // language, and others pass unchanged.
    const std::pair<const char*, const char*> backend[] = {
        {"gb", "en"}, {"at", "de"}, {"ua", "uk"}, {"ru", "ru"}};
    for (const auto& [code, expected] : backend)
        EXPECT_EQ(Localization::GetBackendLanguageName(code), expected);
}

TEST_F(LanguagesTest, WithoutLanguagesTheDefaultCodesStand)
{
    EXPECT_FALSE(Localization::IsLanguagesInit());
    EXPECT_EQ(Localization::ToFullCode("en"), "en-us");
    EXPECT_EQ(Localization::ToShortCode("en-us"), "en");
    // With no catalogue an unknown code comes back as it is; once one is installed, it would turn
    // into "en-us".
    EXPECT_EQ(Localization::ToFullCode("ru"), "ru");
}

TEST_F(LanguagesTest, RefusedDocumentsLeaveTheListsAsTheyWere)
{
    Install();
    // The texts fail at different depths: parsing, the type of the root, the type or emptiness of
    // the list, and an entry that has no locales or is no object. A good document is installed
    // first, so a count of 3 shows that a refusal does not clear the lists on its way out.
    const char* refused[] = {
        "",
        "not json",
        R"(["languages"])",
        R"({"languages":{}})",
        R"({"languages":[]})",
        R"({"languages":[{"name":"fr"}]})",
        R"({"languages":[7]})",
    };
    for (const char* text : refused)
    {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Localization::UpdateLangugesJson(text, false));
        EXPECT_EQ(Localization::availableLangShortCodes.size(), 3u);
    }
}

TEST_F(LanguagesTest, SystemLanguagesMapToClientCodes)
{
    struct Case
    {
        SystemLanguage language;
        const char* country;
        const char* expected;
    };
    // The country matters for English and German, where GB and AT have codes of their own. Some
    // languages go to a related or neighbouring one, as Belarusian to "ru" and Swedish to "no",
    // and the rest to "en". No catalogue is installed, so the mapping is not narrowed to offered
    // languages.
    const Case cases[] = {
        {SystemLanguage::English, "GB", "gb"},    {SystemLanguage::English, "US", "en"},
        {SystemLanguage::German, "AT", "at"},     {SystemLanguage::German, "DE", "de"},
        {SystemLanguage::Czech, "CZ", "cs"},      {SystemLanguage::Arabic, "EG", "ar"},
        {SystemLanguage::Afrikaans, "ZA", "en"},  {SystemLanguage::Bulgarian, "BG", "en"},
        {SystemLanguage::Catalan, "ES", "en"},    {SystemLanguage::Basque, "ES", "es"},
        {SystemLanguage::Belarusian, "BY", "ru"}, {SystemLanguage::ChineseTraditional, "TW", "zh"},
        {SystemLanguage::Swedish, "SE", "no"},    {SystemLanguage::SerboCroatian, "HR", "hr"},
        {SystemLanguage::Ukrainian, "UA", "ua"},  {SystemLanguage::Polish, "PL", "en"},
        {SystemLanguage::Unknown, "", "en"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(PlatformSettings::Name(c.language)) + " " + c.country);
        PlatformSettings::Instance().systemLanguage = c.language;
        PlatformSettings::Instance().country = c.country;
        EXPECT_EQ(Localization::GetSystemLanguage(), c.expected);
    }
    // One line per change of the system language.
    log.Clear();
    // The last case left Unknown in place, so this call sees no change. The switch to French
    // writes the one line, and the repeated call adds none.
    Localization::GetSystemLanguage();
    PlatformSettings::Instance().systemLanguage = SystemLanguage::French;
    Localization::GetSystemLanguage();
    Localization::GetSystemLanguage();
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "systemLanguage is "), 1);
}

// A first start (no language stored yet) takes the device's language when the catalogue offers
// it, so that the first-run wizard speaks it too; one the catalogue lacks gives the default.
TEST_F(LanguagesTest, AFirstStartTakesTheDevicesArabicWhenTheCatalogueOffersIt)
{
    const struct Case
    {
        const char* what;
        std::string_view document;
        const char* expected;
    } cases[] = {
        {"Arabic offered", R"json({"languages":[
          {"id":1,"name":"en","locales":[{"name":"en-us","client_name":"en-us","client_short_name":"en"}]},
          {"id":2,"name":"ar","locales":[{"name":"ar-eg","client_name":"ar-eg","client_short_name":"ar"}]}]})json",
         "ar"},
        {"Arabic not offered", languagesDocument, "en"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(Localization::UpdateLangugesJson(c.document, false));
        PlatformSettings::Instance().systemLanguage = SystemLanguage::Arabic;
        PlatformSettings::Instance().country = "EG";
        // The reset comes before Language() is read, so the language settled in the previous case
        // cannot answer for this one.
        Settings::ResetForTests();
        Settings::SetString("language", "");
        EXPECT_EQ(Settings::Language(), c.expected);
    }
}

TEST_F(LanguagesTest, CulturesComeFromTheFullCodeOrItsRegion)
{
    Install();
    // Short and full codes are matched by index, so each push to one list needs its partner in the
    // other.
    Localization::availableLangShortCodes.push_back("xx");
    Localization::availableLangFullCodes.push_back("xx-ru");
    Localization::availableLangShortCodes.push_back("yy");
    Localization::availableLangFullCodes.push_back("yy");
    EXPECT_EQ(Localization::GetSpecificCulture("ru"), "ru-RU");
    EXPECT_EQ(Localization::GetSpecificCulture("gb"), "en-GB");
    // "xx-ru" is no known culture, so one is looked up by its region. The test accepts any culture
    // of that region, as it does not fix which one is found. "yy" has no region to go by and gets
    // the default.
    const std::string byRegion = Localization::GetSpecificCulture("xx");
    EXPECT_NE(byRegion.find("-RU"), std::string::npos) << byRegion;
    EXPECT_EQ(Localization::GetSpecificCulture("yy"), "en");
}

TEST_F(LanguagesTest, TranslatedNamesFallBackToTheDocument)
{
    Install();
    ASSERT_TRUE(Localization::InitByLg(
        {}, "language_short_id\ten\tgb\tru\nlanguage_name\tEnglish\t\tРусский язык\n"));
    // An empty cell gives the key, so the document's name stands in.
    EXPECT_EQ(Localization::GetAvailableTranslatedLangNames(),
              std::vector<std::string>({"English", "English", "Русский язык"}));
    // A key that is missing altogether leads to the same fallback as an empty cell, so English now
    // shows the document's "English (US)".
    Localization::translations->at("en").erase("language_name");
    Localization::translations->at("ru").erase("language_name");
    EXPECT_EQ(Localization::GetAvailableTranslatedLangNames(),
              std::vector<std::string>({"English (US)", "English", "Русский"}));
    // A language the texts have no column for keeps its own name, not the default language's.
    Localization::availableLangShortCodes.push_back("ar");
    // The name goes in at the same index as the code pushed above, since the fallback finds it by
    // position.
    Localization::localizedLocalesNames.push_back("العربية");
    EXPECT_EQ(Localization::GetAvailableTranslatedLangNames().back(), "العربية");
}

class LanguageFlagsTest : public LanguagesTest
{
protected:
    // The content carries the file's name, so a test can tell that the right flag was stored under
    // the right path.
    void ServeFlags(const std::vector<std::string>& names)
    {
        for (const std::string& name : names)
            server->SetFile(Storage::GetLanguagesFlagsPath() + name, "png:" + name);
    }
    std::string StoredNames() { return Store().GetString("flags_file_names"); }
};

TEST_F(LanguageFlagsTest, NewFlagsAreDownloadedAndRecorded)
{
    ServeFlags({"flag-en-us.png", "flag-en-gb.png", "flag-ru-ru.png", "flag-de-at.png", "flag-de-xx.png"});
    Store().SetString("flags_file_names", "flag-en-us.png?11;");
    ASSERT_TRUE(Localization::UpdateLangugesJson(languagesDocument, true));
    // Downloads run while the driver steps, so the test waits for the record to differ from the
    // one it started with.
    ASSERT_TRUE(RunUntil([&] { return !StoredNames().empty() && StoredNames() != "flag-en-us.png?11;"; }));
    EXPECT_EQ(StoredNames(),
              "flag-en-us.png?11;flag-en-gb.png?0;flag-ru-ru.png?13;flag-de-at.png?14;flag-de-xx.png?15;");
    const auto flag =
        engine::FileSystem::ReadText(DataFile(Storage::GetLanguagesFlagsPath() + "flag-ru-ru.png"));
    ASSERT_TRUE(flag);
    EXPECT_EQ(*flag, "png:flag-ru-ru.png");
    const auto requests = server->Requests();
    const bool queried =
        std::any_of(requests.begin(), requests.end(),
                    [](const auto& r) { return r.path.ends_with("flag-ru-ru.png") && r.query == "13"; });
    EXPECT_TRUE(queried);
}

TEST_F(LanguageFlagsTest, AFailedFlagLeavesTheRecordForTheNextInstall)
{
    ServeFlags({"flag-en-us.png", "flag-en-gb.png", "flag-de-at.png", "flag-de-xx.png"});
    Store().SetString("flags_file_names", "flag-en-us.png?11;");
    ASSERT_TRUE(Localization::UpdateLangugesJson(languagesDocument, true));
    // The request count is part of the condition because the number of running downloads may also
    // be 0 before the first one starts.
    ASSERT_TRUE(RunUntil(
        [&] { return DownloadScript::ConcurentDownloads(-5) == 0 && server->Requests().size() >= 5; }));
    // A few more steps give a late write of the record the chance to show up.
    driver.Steps(5);
    EXPECT_EQ(StoredNames(), "flag-en-us.png?11;");
}

TEST_F(LanguageFlagsTest, FlagsAlreadyStoredAreNotFetchedAgain)
{
    for (const char* name :
         {"flag-en-us.png", "flag-en-gb.png", "flag-ru-ru.png", "flag-de-at.png", "flag-de-xx.png"})
        ASSERT_TRUE(Storage::WriteString(Storage::GetLanguagesFlagsPath() + name, "stored"));
    Store().SetString(
        "flags_file_names",
        "flag-en-us.png?11;flag-en-gb.png?0;flag-ru-ru.png?13;flag-de-at.png?14;flag-de-xx.png?15;");
    Install();
    driver.Steps(5);
    EXPECT_TRUE(server->Requests().empty());
    // A newer timestamp of one flag fetches that one only, when checking.
    ServeFlags({"flag-ru-ru.png"});
    std::string document(languagesDocument);
    // The search text is 12 characters long and occurs once, in the Russian entry, so the other
    // four flags keep their recorded times.
    document.replace(document.find("\"flag_ts\":13"), 12, "\"flag_ts\":99");
    ASSERT_TRUE(Localization::UpdateLangugesJson(document, true));
    ASSERT_TRUE(
        RunUntil([&] { return server->Count(Storage::GetLanguagesFlagsPath() + "flag-ru-ru.png") == 1; }));
    driver.Steps(5);
    // Nothing was requested before the change, so a total of 1 means that no other flag was
    // fetched.
    EXPECT_EQ(server->Requests().size(), 1u);
}

} // namespace
} // namespace pelluvia::test
