/*
 * Checks how interface texts get from tab-separated files into the translation tables, and which
 * copy of a file is used. InitByLg parses one text, Init loads the all-languages and the language
 * file, and SafeInit also repairs or updates the stored copies. The download tests add a test
 * server: a file is fetched when its remote timestamp is newer, must pass the acceptance check,
 * and only then has its timestamp recorded. Tables, file names and remote timestamps are static
 * members of Localization, which the tests set and read directly.
 */
#include "tests/app/ServicesFixture.h"

#include "settings/Localization.h"
#include "storage/LocalizationFiles.h"

#include "engine/io/Preferences.h"

namespace pelluvia::test
{
namespace
{

using Fault = ::test::TestServer::Fault;

// A texts file with the languages en and ru: the header, then one row per entry, then enough
// filler to pass the length rule (5000 characters off the production server) when `padded`.
std::string Tsv(std::vector<std::string> rows, bool padded = true)
{
    std::string text = "language_short_id\ten\tru\n";
    for (const std::string& row : rows)
        text += row + "\n";
    // This row alone has 5019 characters, which clears the 5000 limit whatever rows were passed.
    if (padded) text += "Filler\t" + std::string(5000, 'x') + "\t" + std::string(10, 'y') + "\n";
    return text;
}

class LocalizationTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        // The lists are matched by position, and with "ru" set as the language, lookups that name
        // none answer in Russian.
        InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
        Settings::SetLanguage("ru");
    }
    void StoreTexts(std::string_view name, std::string_view text)
    {
        ASSERT_TRUE(Storage::WriteString("/media/app_files/" + std::string(name), text));
    }
    std::string StoredTs(std::string_view key) { return Store().GetString(key); }
};

TEST_F(LocalizationTest, TheFileFormatGivesTextsTagsAndLineArrays)
{
    ASSERT_TRUE(Localization::InitByLg(
        {}, Tsv({"Hello%titleDescNext%\tHello\tПривет", "-\tskipped\tskipped", "",
                 "InfoLessonsText\tline 1\tстрока 1", "InfoLessonsText\tline 2\tстрока 2",
                 "Hello\tsecond\tвторой", "Empty\tfull\t"})));
    // The part between the percent signs is cut from the key and kept as its tag. The later
    // "Hello" row does not replace the first text, while the repeated "InfoLessonsText" rows
    // become a list in file order.
    EXPECT_EQ(Localization::Translate("Hello", "ru"), "Привет");
    EXPECT_EQ(Localization::Translate("Hello", "en"), "Hello");
    EXPECT_EQ(Localization::GetTagForKey("Hello"), "titleDescNext");
    EXPECT_FALSE(Localization::GetTagForKey("InfoLessonsText"));
    EXPECT_EQ(Localization::ArrayTranslate("InfoLessonsText"),
              std::vector<std::string>({"строка 1", "строка 2"}));
    EXPECT_EQ(Localization::translations->at("ru").count("-"), 0u);
    // The header row is stored like any other, so its own key gives the code of the column.
    EXPECT_EQ(Localization::Translate("language_short_id", "ru"), "ru");
    // An empty cell gives the key, not the default language's text.
    EXPECT_EQ(Localization::Translate("Empty", "ru"), "Empty");
}

TEST_F(LocalizationTest, AMissingKeyFallsBackToTheDefaultLanguageWithOneWarning)
{
    ASSERT_TRUE(Localization::InitByLg({}, "language_short_id\ten\tru\tde\nOnlyEn\tEnglish\t\t\n"));
    // The key has to be erased, because an empty cell counts as present and would give the key
    // itself instead of the English text.
    Localization::translations->at("ru").erase("OnlyEn");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(Localization::Translate("OnlyEn", "ru"), "English");
    // A key that no language has comes back unchanged, while a language without a table uses the
    // default one and is reported as a warning.
    EXPECT_EQ(Localization::Translate("Nowhere", "de"), "Nowhere");
    EXPECT_EQ(Localization::Translate("OnlyEn", "xx"), "English");
    // Three lookups of the same key leave one line, and the record keeps the language in which it
    // was missed.
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "The key `OnlyEn` not found"), 1);
    EXPECT_EQ(Localization::missingTranslations.at("OnlyEn"), "ru");
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Translations for `xx` language not found."), 1);
    EXPECT_EQ(Events("warning").size(), 0u); // analytics start later
}

TEST_F(LocalizationTest, LookupsBeforeAnyLoadGiveTheKey)
{
    EXPECT_EQ(Localization::Translate("NoInternet"), "NoInternet");
    EXPECT_EQ(Localization::ArrayTranslate("InfoLessonsText"), std::vector<std::string>({"InfoLessonsText"}));
    EXPECT_EQ(Localization::GetKeyCount("pn_"), 0);
    EXPECT_FALSE(Localization::GetTagForKey("x"));
    // Four calls leave two warnings between them, so some of these lookups answer without
    // reporting.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Localization was not initialized properly."), 2);
}

TEST_F(LocalizationTest, AShortRowEndsTheLoadAndKeepsTheRowsBefore)
{
    EXPECT_FALSE(Localization::InitByLg({}, "language_short_id\ten\tru\nA\ta\tа\nB\tb\tб\nC\tc\tв\nD\td\n"));
    EXPECT_EQ(Localization::Translate("C", "ru"), "в");
    EXPECT_EQ(Localization::translations->at("ru").count("D"), 0u);
    EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Error while init localization:line 5"), 1);
    // The first header cell must be exactly the expected key; neither another word nor a cut-off
    // one will do.
    EXPECT_FALSE(Localization::InitByLg({}, "language\ten\nA\ta\n"));
    EXPECT_FALSE(Localization::InitByLg({}, "language_sh\n"));
}

TEST_F(LocalizationTest, KeyCountStopsAtTheFirstGap)
{
    ASSERT_TRUE(Localization::InitByLg({}, Tsv({"pn_0\ta\tа", "pn_1\tb\tб", "pn_3\td\tг"}, false)));
    // Counting starts at pn_0 and ends at the missing pn_2, so pn_3 is not reached.
    EXPECT_EQ(Localization::GetKeyCount("pn_"), 2);
}

TEST_F(LocalizationTest, TheAllLanguagesFileWinsOverTheLanguageFile)
{
    SetResource("Preloaded/app_texts.any.tsv", Tsv({"Same\tany en\tany ru", "AnyOnly\ta\tа"}, false));
    SetResource("Preloaded/app_texts.ru-ru.tsv", Tsv({"Same\tlang en\tlang ru", "LangOnly\tl\tл"}, false));
    // One call loads both files. For a key found in both the all-languages text stays, and keys
    // found in only one are merged into the same table.
    ASSERT_TRUE(Localization::Init("ru", ""));
    EXPECT_EQ(Localization::Translate("Same", "ru"), "any ru");
    EXPECT_EQ(Localization::Translate("LangOnly", "ru"), "л");
    EXPECT_EQ(Localization::Translate("AnyOnly", "ru"), "а");
    EXPECT_EQ(Localization::currentCultureInfo, "ru-RU");
}

TEST_F(LocalizationTest, TheTextToLoadComesFromTheFirstSourceThatHasOne)
{
    SetResource("Preloaded/app-texts.tsv", "last resort");
    // Each step adds a source that ranks above the ones before, so the order from the weakest is:
    // the shared built-in file, the built-in language file, the stored file, and the text given by
    // the caller.
    EXPECT_EQ(Localization::GetSuitableTexts("ru", ""), "last resort");
    SetResource("Preloaded/app_texts.ru-ru.tsv", "built in");
    EXPECT_EQ(Localization::GetSuitableTexts("ru", ""), "built in");
    StoreTexts("app_texts.ru-ru.tsv", "stored");
    EXPECT_EQ(Localization::GetSuitableTexts("ru", ""), "stored");
    EXPECT_EQ(Localization::GetSuitableTexts("ru", "given"), "given");
    // In the old mode one file serves all languages, so the stored and built-in "ru-ru" files set
    // up above are passed over.
    Localization::appTextsOldMode = true;
    EXPECT_EQ(Localization::GetSuitableTexts("ru", ""), "last resort");
    StoreTexts("app_texts.tsv", "old stored");
    EXPECT_EQ(Localization::GetSuitableTexts({}, ""), "old stored");
}

TEST_F(LocalizationTest, AStoredCopyThatDoesNotLoadIsReplacedByTheBuiltInOne)
{
    SetResource("Preloaded/app_texts.any.tsv", Tsv({"Key\tbuilt-in\tвстроенный"}, false));
    SetResource("Preloaded/app_texts.ru-ru.tsv", Tsv({}, false));
    // The row has two cells under a header of three, so this copy fails to load.
    StoreTexts("app_texts.any.tsv", "language_short_id\ten\tru\nKey\tbroken\n");
    Store().SetString("app_texts.any_ts", "77");
    Localization::SafeInit("ru", "");
    EXPECT_EQ(Localization::Translate("Key", "ru"), "встроенный");
    // The bad copy is deleted and its timestamp set back from 77 to 0. Otherwise it would be
    // loaded again at the next start, and a refresh would take it for current.
    EXPECT_FALSE(engine::FileSystem::Exists(DataFile("/media/app_files/app_texts.any.tsv")));
    EXPECT_EQ(StoredTs("app_texts.any_ts"), "0");
    EXPECT_EQ(StoredTs("app_texts.ru-ru_ts"), "0");
}

TEST_F(LocalizationTest, ADownloadedTextBecomesTheStoredCopyOnlyWhenItLoaded)
{
    SetResource("Preloaded/app_texts.ru-ru.tsv", Tsv({}, false));
    // With no language given the text counts as the all-languages file, which decides the name it
    // is stored under.
    Localization::SafeInit({}, Tsv({"Key\tnew\tновый"}, false));
    EXPECT_EQ(Localization::Translate("Key", "ru"), "новый");
    const auto stored = engine::FileSystem::ReadText(DataFile("/media/app_files/app_texts.any.tsv"));
    ASSERT_TRUE(stored);
    EXPECT_NE(stored->find("новый"), std::string::npos);
    // This text has a short row and fails, so neither the stored copy nor the translations in use
    // may change.
    Localization::SafeInit({}, "language_short_id\ten\tru\nKey\tshort\n");
    EXPECT_EQ(*engine::FileSystem::ReadText(DataFile("/media/app_files/app_texts.any.tsv")), *stored);
    EXPECT_EQ(Localization::Translate("Key", "ru"), "новый");
}

TEST_F(LocalizationTest, AcceptanceOfADownloadedFile)
{
    const std::string required = "language_short_id InputFeedBack TaskHasChanged ";
    struct Case
    {
        const char* name;
        bool production;
        std::size_t length;
        bool languageFile;
        bool withKeys;
        bool accepted;
    };
    // The length must be above the limit, not equal to it: 10000 on production and 5000 elsewhere.
    // Only a language file must also contain the two extra keys.
    const Case cases[] = {
        {"production exactly 10000", true, 10000, false, true, false},
        {"production 10001", true, 10001, false, true, true},
        {"staging 5001", false, 5001, false, true, true},
        {"staging 5000", false, 5000, false, true, false},
        {"language file without its keys", false, 6000, true, false, false},
        {"language file with its keys", false, 6000, true, true, true},
        {"all-languages file without the language keys", false, 6000, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings::SetApiServer(static_cast<int>(c.production ? Settings::ApiServerEnum::Production
                                                             : Settings::ApiServerEnum::Staging));
        std::string text = c.withKeys ? required : std::string("language_short_id ");
        // The text is filled up with "x" to the exact length, so the keys need only appear
        // somewhere in it.
        text.resize(c.length, 'x');
        EXPECT_EQ(Localization::VerifyTsvFile(text, c.languageFile), c.accepted);
    }
    // The last case left the staging server set, so 6000 characters are long enough and the
    // refusal comes from the missing header key.
    EXPECT_FALSE(Localization::VerifyTsvFile(std::string(6000, 'x'), false));
}

TEST_F(LocalizationTest, FileNamesComeFromTheFeatureDocument)
{
    // Values set beforehand show whether the parser overwrites the language file's entry or leaves
    // it alone.
    Localization::appTextsLangFileName = "kept.ru-ru.tsv";
    Localization::appTextsLangFileRemoteTs = 5;
    const auto parse = [](std::string_view json)
    { Localization::ParseAppTextsFileNameFromJson(*engine::JsonUtil::Parse(json)); };
    parse(R"({"app_files_path":"/media/v2/","app_files":[{"file":"texts.any.tsv","ts":"40"},)"
          R"({"file":"texts.en-us.tsv","ts":41},{"file":"texts.ru-ru.tsv","ts":0}]})");
    EXPECT_EQ(Localization::appTextsAnyFileName, "texts.any.tsv");
    EXPECT_EQ(Localization::appTextsAnyFileRemoteTs, 40);
    // The name key is the part of the file name before the language.
    EXPECT_EQ(Localization::appTextsNameKey, "texts");
    EXPECT_EQ(Localization::pathForFileDirectory, "/media/v2/");
    // The entry for another language and the one with ts 0 leave the language file as it was.
    EXPECT_EQ(Localization::appTextsLangFileName, "kept.ru-ru.tsv");
    EXPECT_EQ(Localization::appTextsLangFileRemoteTs, 5);
    parse(R"({"app_files_path":"/media/v2/","app_files":[{"file":"texts.ru-ru.tsv","ts":"42"}]})");
    EXPECT_EQ(Localization::appTextsLangFileName, "texts.ru-ru.tsv");
    EXPECT_EQ(Localization::appTextsLangFileRemoteTs, 42);
    // A document without an all-languages entry clears that file's name, whereas a missing
    // language entry, as in the first document, keeps the old one.
    EXPECT_EQ(Localization::appTextsAnyFileName, "");
    parse(R"({"app_files_path":"","app_files":[{"file":"x.any.tsv","ts":"9"}]})");
    EXPECT_EQ(Localization::appTextsAnyFileRemoteTs, 0);
}

class LocalizationDownloadTest : public LocalizationTest
{
protected:
    void SetUp() override
    {
        LocalizationTest::SetUp();
        SetResource("Preloaded/app_texts.any.tsv", Tsv({"Key\tbuilt-in\tвстроенный"}, false));
        SetResource("Preloaded/app_texts.ru-ru.tsv", Tsv({}, false));
        // The feature document would normally supply these. The remote time of 300 is what a
        // successful download must record.
        Localization::appTextsAnyFileName = "app_texts.any.tsv";
        Localization::appTextsAnyFileRemoteTs = 300;
    }
    bool Download(std::string_view language)
    {
        bool done = false;
        LocalizationFiles::DownloadAppTextsAndInit(language, [&done] { done = true; });
        // Success needs both the callback and a finished refresh, since a refresh still marked as
        // running would turn the next one away.
        return RunUntil([&] { return done; }) && !LocalizationFiles::RefreshInProgress();
    }
};

TEST_F(LocalizationDownloadTest, ANewFileIsStoredWithItsTimestamp)
{
    server->SetFile("/media/app_files/app_texts.any.tsv", Tsv({"Key\tserver\tсервер"}));
    ASSERT_TRUE(Download({}));
    EXPECT_EQ(Localization::Translate("Key", "ru"), "сервер");
    EXPECT_EQ(StoredTs("app_texts.any_ts"), "300");
    // The stored time now equals the remote 300, so nothing is due.
    EXPECT_FALSE(Localization::IsRefreshNeeded({}));
    const auto requests = server->Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().path, "/media/app_files/app_texts.any.tsv");
    EXPECT_EQ(requests.back().query, "file_ts=300");
}

TEST_F(LocalizationDownloadTest, AnUnchangedFileStillRecordsItsTimestamp)
{
    const std::string text = Tsv({"Key\tserver\tсервер"});
    server->SetFile("/media/app_files/app_texts.any.tsv", text);
    // The same text is loaded first, so the download finds nothing to change. Its timestamp must
    // be recorded all the same.
    Localization::SafeInit({}, text);
    ASSERT_TRUE(Download({}));
    EXPECT_EQ(StoredTs("app_texts.any_ts"), "300");
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Got app texts for any lang, not need update"), 1);
    // So the next refresh does not fetch it again.
    bool called = false;
    server->ClearLog();
    // Making the remote time equal to the local one keeps the language file out of this refresh.
    // The callback then runs within the call itself, which is why the test does not wait for it.
    Localization::appTextsLangFileRemoteTs = Localization::GetAppTextsFileLocalTsByLang("ru");
    LocalizationFiles::RefreshTextsFileMaybe("ru", [&called] { called = true; });
    EXPECT_TRUE(called);
    EXPECT_TRUE(server->Requests().empty());
}

TEST_F(LocalizationDownloadTest, ARejectedFileKeepsTheTextsAndIsReported)
{
    struct Case
    {
        const char* name;
        std::function<void(::test::TestServer&)> script;
    };
    // The first file arrives but is far below the length limit, while the other two never arrive.
    // All three must end the same way.
    const Case cases[] = {
        {"too short", [](::test::TestServer& s)
         { s.SetFile("/media/app_files/app_texts.any.tsv", "language_short_id\ten"); }},
        {"missing",
         [](::test::TestServer& s) { s.Script("/media/app_files/app_texts.any.tsv", Fault::NotFound); }},
        {"server error",
         [](::test::TestServer& s) { s.Script("/media/app_files/app_texts.any.tsv", Fault::ServerError); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        server->ClearScripts();
        c.script(*server);
        log.Clear();
        ASSERT_TRUE(Download({}));
        // The fixture loads no texts, so the built-in ones come from the initialization that
        // follows the failed download.
        EXPECT_EQ(Localization::Translate("Key", "ru"), "встроенный");
        EXPECT_EQ(log.Count(engine::LogLevel::Log, "Failed to update new app texts. Received <<"), 1);
        // An unrecorded timestamp keeps the file due for a later attempt.
        EXPECT_NE(StoredTs("app_texts.any_ts"), "300");
    }
}

TEST_F(LocalizationDownloadTest, ARefreshFetchesWhatIsNewerAndCallsBackOnce)
{
    server->SetFile("/media/app_files/app_texts.any.tsv", Tsv({"Key\tserver\tсервер"}));
    // The language file carries the two keys that the acceptance check demands of it; the
    // all-languages file does not need them.
    server->SetFile("/media/app_files/app_texts.ru-ru.tsv",
                    Tsv({"InputFeedBack\ti\tи", "TaskHasChanged\tt\tт", "LangKey\tl\tл"}));
    Localization::appTextsLangFileName = "app_texts.ru-ru.tsv";
    Localization::appTextsLangFileRemoteTs = 400;
    int calls = 0;
    LocalizationFiles::RefreshTextsFileMaybe("ru", [&calls] { ++calls; });
    // A second refresh while one runs is answered at once.
    LocalizationFiles::RefreshTextsFileMaybe("ru", [&calls] { ++calls; });
    // This one call is the second refresh being turned away; the first reports only after its
    // downloads, which brings the count to 2.
    EXPECT_EQ(calls, 1);
    ASSERT_TRUE(RunUntil([&] { return calls == 2; }));
    // Further steps would reveal a callback that runs twice.
    driver.Steps(3);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(StoredTs("app_texts.any_ts"), "300");
    EXPECT_EQ(StoredTs("app_texts.ru-ru_ts"), "400");
    EXPECT_EQ(Localization::Translate("LangKey", "ru"), "л");
    EXPECT_EQ(server->Count("/media/app_files/app_texts.ru-ru.tsv"), 1);
}

TEST_F(LocalizationDownloadTest, ACancelledDownloadDoesNotBlockLaterRefreshes)
{
    server->SetFile("/media/app_files/app_texts.any.tsv", Tsv({"Key\tserver\tсервер"}));
    server->Script("/media/app_files/app_texts.any.tsv.zip", Fault::Stall);
    int calls = 0;
    LocalizationFiles::RefreshTextsFileMaybe("ru", [&calls] { ++calls; });
    driver.Steps(2);
    // The refresh is cut off while its download hangs, so it does not reach its normal end.
    DownloadScript::CancelAllDownloads();
    driver.Steps(2);
    // The stalled reply is let go and the script removed, so that the next request gets a normal
    // answer.
    server->Release();
    server->ClearScripts();
    LocalizationFiles::RefreshTextsFileMaybe("ru", [&calls] { ++calls; });
    ASSERT_TRUE(RunUntil([&] { return calls == 1; }));
    // Had the cancelled refresh stayed marked as running, the second one would have been answered
    // at once without fetching, and the server's text would not be here.
    EXPECT_EQ(Localization::Translate("Key", "ru"), "сервер");
}

TEST_F(LocalizationTest, ResettingForgetsEveryStoredFile)
{
    StoreTexts("app_texts.any.tsv", "a");
    StoreTexts("app_texts.ru-ru.tsv", "b");
    Store().SetString("app_texts.ru-ru_ts", "9");
    // The copy in memory has to go together with the files and timestamps, or later text could be
    // compared with a file that no longer exists.
    Localization::currentAppTextsAnyString = "a";
    Localization::ResetTextsFilesLocalTs();
    EXPECT_FALSE(engine::FileSystem::Exists(DataFile("/media/app_files/app_texts.any.tsv")));
    EXPECT_FALSE(engine::FileSystem::Exists(DataFile("/media/app_files/app_texts.ru-ru.tsv")));
    EXPECT_EQ(StoredTs("app_texts.ru-ru_ts"), "0");
    EXPECT_EQ(Localization::currentAppTextsAnyString, "");
}

} // namespace
} // namespace pelluvia::test
