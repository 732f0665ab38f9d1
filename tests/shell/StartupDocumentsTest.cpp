#include "tests/app/ServicesFixture.h"

#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "shell/AppWiring.h"
#include "shell/InstallReport.h"

#include "engine/io/Preferences.h"
#include "engine/io/ZipWriter.h"

namespace pelluvia::test
{
namespace
{

using Fault = ::test::TestServer::Fault;

std::string FeatureDocument(int reward)
{
    return R"({"data":{"taps_to_share_coloring":1,"welcomeback_reward":)" + std::to_string(reward) + "}}";
}

constexpr std::string_view languages = R"({"languages":[{"name":"en","localized_full_name":"English",
  "locales":[{"name":"en-us","client_name":"en-us","client_short_name":"en","flag":"f.png","flag_ts":1}]},
  {"name":"ru","localized_full_name":"Русский","locales":[{"name":"ru-ru","flag":"r.png","flag_ts":1}]}]})";

std::string Catalogue(int lessons)
{
    std::string list;
    for (int i = 1; i <= lessons; ++i)
        list += (i > 1 ? "," : "") + std::string(R"({"number":)") + std::to_string(i) + "}";
    return R"({"lessons":[)" + list +
           R"(],"icons":{"paths":{"raster":{"128":"/lessons/icons/128/"}}},"additional_data":{}})";
}

class StartupDocumentsTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        AppWiring::Connect(main->GetObject());
    }

    // Runs a routine of the root component to its end, with frames of `fakeSeconds`. The
    // routines wait for the server within windows of fake time: each frame leaves it 1 ms.
    bool Run(engine::Routine routine, double fakeSeconds = 1.0 / 60.0)
    {
        const engine::RoutineHandle handle = main->StartRoutine(std::move(routine));
        return RunUntil([&] { return !handle.IsRunning(); }, fakeSeconds, std::chrono::milliseconds(1));
    }
    std::string FeaturesPath() const { return Storage::GetAddDataJsonPath(); }
    std::optional<std::string> Stored(std::string_view path)
    {
        return engine::FileSystem::Exists(DataFile(path)) ? engine::FileSystem::ReadText(DataFile(path))
                                                          : std::nullopt;
    }
};

// ---- the feature document ----

TEST_F(StartupDocumentsTest, TheFeatureDocumentFetchAndItsFallbacks)
{
    SetResource("Preloaded/additional_data.json", FeatureDocument(11));
    struct Case
    {
        const char* name;
        std::optional<std::string> stored;
        std::function<void(::test::TestServer&)> script;
        bool reachable;
        int reward;
        std::optional<std::string> storedAfter;
    };
    const std::string fresh = FeatureDocument(22), old = FeatureDocument(33);
    const Case cases[] = {
        {"a new document is stored", std::nullopt,
         [&](::test::TestServer& s) { s.SetFile(FeaturesPath(), fresh); }, true, 22, fresh},
        {"the same document is kept", old, [&](::test::TestServer& s) { s.SetFile(FeaturesPath(), old); },
         true, 33, old},
        {"captive portal HTML", old,
         [&](::test::TestServer& s) { s.SetFile(FeaturesPath(), "<html>Sign in to the Wi-Fi</html>"); }, true,
         33, old},
        {"broken JSON without a stored copy", std::nullopt,
         [&](::test::TestServer& s) { s.SetFile(FeaturesPath(), R"({"data":{)"); }, true, 11, std::nullopt},
        {"server error", old, [&](::test::TestServer& s) { s.Script(FeaturesPath(), Fault::ServerError); },
         false, 33, old},
        {"no document", std::nullopt, [](::test::TestServer&) {}, false, 11, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Features::ResetForTests();
        server->ClearScripts();
        engine::FileSystem::DeleteFile(DataFile(FeaturesPath()));
        engine::FileSystem::DeleteFile(server->Root() / FeaturesPath().substr(1));
        if (c.stored)
        {
            ASSERT_TRUE(Storage::WriteString(FeaturesPath(), *c.stored));
        }
        c.script(*server);
        main->isHostReachable = !c.reachable;
        ASSERT_TRUE(Run(main->GetAdditionalDataJsonIe()));
        EXPECT_EQ(main->isHostReachable, c.reachable);
        EXPECT_EQ(Features::welcomeback_reward, c.reward);
        EXPECT_EQ(Stored(FeaturesPath()), c.storedAfter);
    }
}

// The same document is applied again but is not new: nothing is written and the result is false,
// while the server still counts as reachable.
TEST_F(StartupDocumentsTest, TheSameFeatureDocumentIsAppliedButNotWrittenAgain)
{
    const std::string old = FeatureDocument(33);
    ASSERT_TRUE(Storage::WriteString(FeaturesPath(), old));
    const auto written = std::filesystem::file_time_type::clock::now() - std::chrono::hours(5);
    std::filesystem::last_write_time(DataFile(FeaturesPath()), written);
    main->isHostReachable = false;
    EXPECT_FALSE(main->FeaturesInit(old, old));
    EXPECT_TRUE(main->isHostReachable);
    EXPECT_EQ(Features::welcomeback_reward, 33);
    EXPECT_EQ(std::filesystem::last_write_time(DataFile(FeaturesPath())), written);
}

TEST_F(StartupDocumentsTest, FeaturesInitReportsTheDocumentAppliedEvenWhenItCannotBeStored)
{
    struct Case
    {
        const char* name;
        std::optional<std::string> fetched;
        bool applied;
        int reward;
    };
    const Case cases[] = {
        {"a new document", FeatureDocument(22), true, 22},
        {"broken JSON", std::string(R"({"data":{)"), false, 11},
        {"no answer", std::nullopt, false, 11},
    };
    SetResource("Preloaded/additional_data.json", FeatureDocument(11));
    // A folder where the stored copy goes, so writing it fails.
    ASSERT_TRUE(engine::FileSystem::CreateFolders(DataFile(FeaturesPath())));
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Features::ResetForTests();
        EXPECT_EQ(main->FeaturesInit(std::nullopt, c.fetched), c.applied);
        EXPECT_EQ(Features::welcomeback_reward, c.reward);
    }
}

TEST_F(StartupDocumentsTest, AnUnreachableServerEndsTheWaitAndTheBuiltInFeaturesStand)
{
    SetResource("Preloaded/additional_data.json", FeatureDocument(11));
    ServerHosts::staging = server->AddRefusingHost();
    ASSERT_TRUE(Run(main->GetAdditionalDataJsonIe()));
    EXPECT_FALSE(main->isHostReachable);
    EXPECT_EQ(Features::welcomeback_reward, 11);
}

TEST_F(StartupDocumentsTest, ALateFeatureDocumentIsAppliedAfterTheWindow)
{
    server->SetFile(FeaturesPath(), FeatureDocument(44));
    server->Script(FeaturesPath() + ".zip", Fault::Delay, 0.3);
    // 15 frames of a third of a second: the 5 s window closes long before the answer.
    const engine::RoutineHandle handle = main->StartRoutine(main->GetAdditionalDataJsonIe());
    driver.Steps(16, 1.0 / 3.0);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_FALSE(main->isHostReachable);
    ASSERT_TRUE(RunUntil([&] { return main->isHostReachable; }));
    EXPECT_EQ(Features::welcomeback_reward, 44);
    EXPECT_TRUE(Stored(FeaturesPath()));
}

TEST_F(StartupDocumentsTest, OnTheProductionServerTheHostProbeBringsTheDocument)
{
    Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Production));
    ServerHosts::production = server->Host();
    ServerHosts::mirror = server->AddRefusingHost();
    ServerHosts::direct = server->AddRefusingHost();
    ServerHosts::pingTargets.assign(8, server->Host());
    engine::ZipWriter zip;
    zip.AddFile("additional_data.json", std::string_view(FeatureDocument(55)));
    server->SetFile(FeaturesPath() + ".zip", *zip.Finish());
    ASSERT_TRUE(Run(main->GetAdditionalDataJsonIe()));
    EXPECT_TRUE(main->isHostReachable);
    EXPECT_EQ(Features::welcomeback_reward, 55);
    EXPECT_TRUE(Stored(FeaturesPath()));
    RunUntil([&] { return driver.world.Find("HostProbe") == nullptr; });
}

// ---- the language list and the app texts ----

TEST_F(StartupDocumentsTest, TheLanguageListComesFromTheServerElseTheStoredElseTheBuiltInCopy)
{
    const std::string path = Storage::GetLanguagesJsonPath() + "languages.json";
    SetResource("Preloaded/languages_data.json", languages);
    struct Case
    {
        const char* name;
        bool reachable;
        bool served;
        bool stored;
        std::size_t count;
        bool storedAfter;
    };
    const Case cases[] = {
        {"new list from the server", true, true, false, 2, true},
        {"server has none: the built-in copy", true, false, false, 2, true},
        {"unreachable: the stored copy", false, true, true, 1, true},
        {"unreachable, nothing stored: the built-in copy", false, true, false, 2, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Localization::ResetForTests();
        engine::FileSystem::DeleteFile(DataFile(path));
        engine::FileSystem::DeleteFile(server->Root() / path.substr(1));
        if (c.served) server->SetFile(path, languages);
        if (c.stored)
        {
            ASSERT_TRUE(Storage::WriteString(
                path,
                R"({"languages":[{"name":"de","locales":[{"name":"de-de","client_short_name":"de"}]}]})"));
        }
        main->isHostReachable = c.reachable;
        log.Clear();
        ASSERT_TRUE(Run(main->GetLanguagesJsonIe()));
        EXPECT_EQ(Localization::availableLangShortCodes.size(), c.count);
        EXPECT_EQ(engine::FileSystem::Exists(DataFile(path)), c.storedAfter);
    }
}

TEST_F(StartupDocumentsTest, AppTextsWaitAtMostFiveHundredFrames)
{
    SetResource("Preloaded/app_texts.any.tsv", "language_short_id\ten\nKey\tbuilt-in\n");
    SetResource("Preloaded/app_texts.en-us.tsv", "language_short_id\ten\n");
    server->SetFile("/media/app_files/app_texts.any.tsv", "language_short_id\ten\nKey\tserver\n");
    server->Script("/media/app_files/app_texts.any.tsv.zip", Fault::Stall);
    main->isHostReachable = true;
    const engine::RoutineHandle handle = main->StartRoutine(main->GetAppTextsAndInitIe());
    driver.Steps(499);
    EXPECT_TRUE(handle.IsRunning());
    driver.Steps(2);
    EXPECT_FALSE(handle.IsRunning());
    EXPECT_EQ(Localization::Translate("Key", "en"), "built\u2010in");
    server->Release();

    Localization::ResetForTests();
    main->isHostReachable = false;
    ASSERT_TRUE(Run(main->GetAppTextsAndInitIe()));
    EXPECT_TRUE(Localization::IsInitialized());
}

// ---- the catalogue refresh ----

class CatalogueRefreshTest : public StartupDocumentsTest
{
protected:
    void SetUp() override
    {
        StartupDocumentsTest::SetUp();
        InstallLanguages({"en", "ru"}, {"en-us", "ru-ru"});
        Settings::SetLanguage("en");
        path = Storage::GetLessonsJsonPath("en", Settings::Level());
        server->SetFile(FeaturesPath(), FeatureDocument(1));
        server->SetFile(path, Catalogue(2));
    }
    // Starts a refresh; the result lands in `result` (none until it calls back).
    void Refresh(bool missingOldJson, bool force, std::uint64_t jumpTs = 0)
    {
        result.reset();
        main->TryToUpdateLessonsJson(missingOldJson, force, jumpTs, [this](bool ok) { result = ok; });
    }
    bool Answered()
    {
        return RunUntil([&] { return result.has_value(); });
    }
    void FetchedMinutesAgo(int minutes)
    {
        Settings::IntValueForKey("L1CacheTsMin", "en", AppRoot::CurrentMinute() - minutes);
    }

    std::string path;
    std::optional<bool> result;
};

TEST_F(CatalogueRefreshTest, TheCacheRules)
{
    struct Case
    {
        const char* name;
        bool stored;
        std::optional<int> minutesAgo;
        bool developer;
        bool cacheDisabled;
        bool force;
        bool fetched;
    };
    const Case cases[] = {
        {"nothing stored", false, 30, false, false, false, true},
        {"fresh enough", true, 30, false, false, false, false},
        {"over an hour old", true, 61, false, false, false, true},
        {"exactly an hour old", true, 60, false, false, false, false},
        {"never fetched", true, std::nullopt, false, false, false, true},
        {"developer mode, a minute old", true, 1, true, false, false, true},
        {"developer mode, just fetched", true, 0, true, false, false, false},
        {"cache disabled", true, 5, false, true, false, true},
        {"forced", true, 5, false, false, true, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings::IntValueForKeyClearAll("L1CacheTsMin");
        if (c.minutesAgo) FetchedMinutesAgo(*c.minutesAgo);
        engine::FileSystem::DeleteFile(DataFile(path));
        if (c.stored)
        {
            ASSERT_TRUE(Storage::WriteString(path, Catalogue(1)));
        }
        Settings::SetDeveloperMode(c.developer);
        Settings::SetDisableCache(c.cacheDisabled);
        server->ClearLog();
        Refresh(false, c.force);
        ASSERT_TRUE(Answered());
        EXPECT_EQ(*result, c.fetched);
        EXPECT_EQ(server->Count(path) > 0, c.fetched);
        if (c.fetched)
        {
            EXPECT_EQ(Settings::IntValueForKey("L1CacheTsMin", "en", -1), AppRoot::CurrentMinute());
            EXPECT_EQ(*Stored(path), Catalogue(2));
            EXPECT_TRUE(main->isLessonsJsonUpdated);
        }
        EXPECT_FALSE(main->isUpdatingL1("en"));
        driver.Steps(2);
    }
}

// A stored catalogue fresh enough to skip the download is the server's: the refresh says the
// language's catalogue in use is current, as a fetch that found it the same does. One of a
// language no longer chosen is not the one in use.
TEST_F(CatalogueRefreshTest, ACatalogueKeptByTheCacheCountsAsFetched)
{
    engine::Object& listener = driver.world.CreateObject("Listener");
    std::vector<std::string> fetched;
    HomeRequests::catalogueFetched.Subscribe(listener, [&](std::string_view language)
                                             { fetched.emplace_back(language); });
    ASSERT_TRUE(Storage::WriteString(path, Catalogue(1)));
    FetchedMinutesAgo(30);
    Refresh(false, false);
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(*result);
    EXPECT_EQ(server->Count(path), 0);
    EXPECT_EQ(fetched, std::vector<std::string>{"en"});
    driver.Steps(2);

    fetched.clear();
    Settings::SetLanguage("ru");
    main->StartRoutine(main->DoTryToUpdateLessonsJsonIe(false, false, "en", 0, nullptr));
    driver.Steps(20);
    EXPECT_TRUE(fetched.empty());
}

TEST_F(CatalogueRefreshTest, TheCacheKeyChangesOncePerHour)
{
    Refresh(true, false);
    ASSERT_TRUE(Answered());
    for (const auto& request : server->Requests())
        if (request.path == path)
        {
            EXPECT_EQ(request.query, "file_ts=" + std::to_string(AppRoot::CurrentMinute() / 60));
        }
    driver.Steps(2);
    server->ClearLog();
    Refresh(true, false, 1234);
    ASSERT_TRUE(Answered());
    EXPECT_EQ(server->Requests().back().query, "file_ts=1234");
}

TEST_F(CatalogueRefreshTest, ASecondRequestWhileOneRunsIsDropped)
{
    Refresh(true, false);
    int second = 0;
    main->TryToUpdateLessonsJson(true, false, 0, [&second](bool) { ++second; });
    ASSERT_TRUE(Answered());
    driver.Steps(5);
    EXPECT_EQ(second, 0);
}

TEST_F(CatalogueRefreshTest, ARefreshOfALanguageUnderWayIsSkipped)
{
    ASSERT_TRUE(main->addToUpdatingL1Table("en", 7));
    std::optional<bool> direct;
    main->StartRoutine(
        main->DoTryToUpdateLessonsJsonIe(false, true, "en", 0, [&direct](bool ok) { direct = ok; }));
    ASSERT_TRUE(RunUntil([&] { return direct.has_value(); }));
    EXPECT_FALSE(*direct);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "/level1.json update due to existing request"), 1);
    EXPECT_TRUE(main->isUpdatingL1("en"));
    EXPECT_FALSE(main->addToUpdatingL1Table("en", 8));
    EXPECT_TRUE(main->removeFromUpdatingL1Table("en"));
    EXPECT_FALSE(main->removeFromUpdatingL1Table("en"));
}

TEST_F(CatalogueRefreshTest, ACancelDropsTheLateAnswerAndForgetsEveryFetchMinute)
{
    Settings::IntValueForKey("L1CacheTsMin", "ru", 5);
    server->Script(path + ".zip", Fault::Stall);
    Refresh(true, true);
    ASSERT_TRUE(RunUntil([&] { return server->Count(path + ".zip") == 1; }));
    main->CancelUpdateLessonsJson("");
    EXPECT_FALSE(main->isUpdatingL1("en"));
    EXPECT_EQ(Settings::IntValueForKey("L1CacheTsMin", "ru", -1), -1);
    server->Release();
    ASSERT_TRUE(Answered());
    EXPECT_FALSE(*result);
    EXPECT_FALSE(Stored(path));
}

TEST_F(CatalogueRefreshTest, AnAnswerAfterTheRoutineGaveUpIsStillApplied)
{
    server->Script(path + ".zip", Fault::Stall);
    Refresh(true, true);
    driver.Steps(501);
    EXPECT_FALSE(main->TryToUpdateLessonsJsonCo.IsRunning());
    EXPECT_FALSE(result.has_value());
    server->Release();
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(*result);
    EXPECT_EQ(*Stored(path), Catalogue(2));
}

TEST_F(CatalogueRefreshTest, ACatalogueForALanguageNoLongerChosenIsStoredButNotShown)
{
    server->Script(path + ".zip", Fault::Stall);
    Refresh(true, true);
    ASSERT_TRUE(RunUntil([&] { return server->Count(path + ".zip") == 1; }));
    Settings::SetLanguage("ru");
    server->Release();
    ASSERT_TRUE(Answered());
    EXPECT_TRUE(*result);
    EXPECT_TRUE(Stored(path));
    EXPECT_FALSE(main->isLessonsJsonUpdated);
    EXPECT_EQ(log.Count(engine::LogLevel::Log, "Ignoring new en/level1.json as user switched to ru now"), 1);
}

TEST_F(CatalogueRefreshTest, AnInvalidCatalogueIsNeitherStoredNorCounted)
{
    const char* invalid[] = {
        R"({"lessons":[]})", "<html>portal</html>",
        R"({"lessons":[],"icons":{"paths":{"raster":{"128":"short"}}},"additional_data":{}})"};
    for (const char* text : invalid)
    {
        SCOPED_TRACE(text);
        server->SetFile(path, text);
        Refresh(true, true);
        ASSERT_TRUE(Answered());
        EXPECT_FALSE(*result);
        EXPECT_FALSE(Stored(path));
        EXPECT_EQ(Settings::IntValueForKey("L1CacheTsMin", "en", -1), -1);
        EXPECT_FALSE(main->isUpdatingL1("en"));
        driver.Steps(2);
    }
}

// ---- the install report ----

class InstallReportTest : public StartupDocumentsTest
{
protected:
    void SetUp() override
    {
        StartupDocumentsTest::SetUp();
        // The report's own host: no other server is chosen.
        Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Production));
        ServerHosts::production = server->Host();
        AppRoot::session.didStart = true;
        server->SetFile("/api/app_installed", R"({"error_code":0})");
    }
    int Sent() { return Store().GetInt("app_installed_event_sent", 0); }
    std::vector<::test::TestServer::Request> Posts() const
    {
        std::vector<::test::TestServer::Request> posts;
        for (const auto& request : server->Requests())
            if (request.path == "/api/app_installed" && request.method == "POST") posts.push_back(request);
        return posts;
    }
};

TEST_F(InstallReportTest, AFreshInstallIsReportedOnce)
{
    main->isFreshAppInstall = true;
    main->ReportAppInstall();
    EXPECT_EQ(Sent(), 1);
    ASSERT_TRUE(RunUntil(
        [&] { return Posts().size() == 1 && log.Count(engine::LogLevel::Log, "returned Ok!") == 1; }));
    const auto events = Events("AppInstalled");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(Text(events[0].properties, "isUpdate"), "1");
    const auto posts = Posts();
    ASSERT_EQ(posts.size(), 1u);
    std::vector<std::string> fields;
    for (const auto& [name, value] : posts[0].form)
        fields.push_back(name);
    std::sort(fields.begin(), fields.end());
    EXPECT_EQ(fields, std::vector<std::string>({"advertiser_tracking_enabled", "application_tracking_enabled",
                                                "bundle_id", "bundle_version", "device_id", "device_os",
                                                "device_system_info", "event", "time"}));
    EXPECT_EQ(posts[0].form.find("event")->second, "MOBILE_APP_INSTALL");
    EXPECT_EQ(posts[0].form.find("advertiser_tracking_enabled")->second, "0");
    // A later start has nothing to report.
    main->isFreshAppInstall = false;
    main->ReportAppInstall();
    driver.Steps(5);
    EXPECT_EQ(Posts().size(), 1u);
}

// The report is made once per installation whatever its outcome: a request the back end did not
// accept is not repeated at the next start, and neither is the event. A start after an update on
// a device that never reported sends it once.
TEST_F(InstallReportTest, AReportTheBackEndDidNotAcceptIsNotRetried)
{
    main->isFreshAppUpdate = true;
    server->Script("/api/app_installed", Fault::ServerError);
    main->ReportAppInstall();
    EXPECT_EQ(Sent(), 1);
    EXPECT_EQ(Store().GetInt("app_installed_analytics_sent", 0), 1);
    ASSERT_TRUE(RunUntil(
        [&] { return Posts().size() == 1 && log.Count(engine::LogLevel::Log, "returned Error") == 1; }));
    EXPECT_EQ(Text(Events("AppInstalled")[0].properties, "isUpdate"), "0");

    server->ClearScripts();
    main->isFreshAppUpdate = false;
    main->ReportAppInstall();
    driver.Steps(10);
    EXPECT_EQ(Posts().size(), 1u);
    EXPECT_EQ(Events("AppInstalled").size(), 1u);

    // A fresh install always runs the report, but the request was made already.
    main->isFreshAppInstall = true;
    main->ReportAppInstall();
    driver.Steps(10);
    EXPECT_EQ(Posts().size(), 1u);
}

TEST_F(InstallReportTest, ARunAgainstTheLocalServerReportsThereAndNotToProduction)
{
    ServerHosts::production = "production.invalid";
    ServerHosts::local = server->Host();
    Settings::SetApiServerForThisRun(Settings::ApiServerEnum::Local);
    main->isFreshAppInstall = true;
    main->ReportAppInstall();
    ASSERT_TRUE(RunUntil([&] { return Posts().size() == 1; }));
}

struct ServerChoiceCase
{
    const char* name;
    void (*choose)();
    const char* address;
};

class InstallReportAddressTest : public InstallReportTest,
                                 public ::testing::WithParamInterface<ServerChoiceCase>
{
};

TEST_P(InstallReportAddressTest, TheAddressFollowsTheServerChosen)
{
    ServerHosts::production = "backend.example";
    ServerHosts::staging = "staging.example";
    ServerHosts::local = "127.0.0.1:3000";
    GetParam().choose();
    EXPECT_EQ(InstallReport::Address(), GetParam().address);
}

INSTANTIATE_TEST_SUITE_P(
    Servers, InstallReportAddressTest,
    ::testing::Values(
        ServerChoiceCase{"NothingChosen", [] {}, "https://backend.example/api/app_installed"},
        ServerChoiceCase{"ProdForThisRun",
                         [] { Settings::SetApiServerForThisRun(Settings::ApiServerEnum::Production); },
                         "https://backend.example/api/app_installed"},
        ServerChoiceCase{"LocalForThisRun",
                         [] { Settings::SetApiServerForThisRun(Settings::ApiServerEnum::Local); },
                         "http://127.0.0.1:3000/api/app_installed"},
        ServerChoiceCase{"UrlForThisRun",
                         [] { ASSERT_EQ(Storage::SetServerForThisRun("https://content.example:8443"), ""); },
                         "https://content.example:8443/api/app_installed"},
        ServerChoiceCase{"StoredDeveloperChoice",
                         [] { Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging)); },
                         "https://staging.example/api/app_installed"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(InstallReportTest, TheTimeCarriesTheLocalOffset)
{
    EXPECT_EQ(InstallReport::LocalRoundTripTime(1767225600000, 180), "2026-01-01T03:00:00.0000000+03:00");
    EXPECT_EQ(InstallReport::LocalRoundTripTime(1767225600000, -90), "2025-12-31T22:30:00.0000000-01:30");
    EXPECT_EQ(InstallReport::Address(), "http://" + server->Host() + "/api/app_installed");
    ServerHosts::production = "backend.example";
    EXPECT_EQ(InstallReport::Address(), "https://backend.example/api/app_installed");
}

} // namespace
} // namespace pelluvia::test
