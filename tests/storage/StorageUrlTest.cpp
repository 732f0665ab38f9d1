/*
 * Checks how settings, probe flags and a deep-link host are turned into a server host, a protocol,
 * paths and full addresses, and how an address is cut back to a path. The fixture's loopback
 * address is replaced by fixed host names, so every expectation is plain text and the tests never
 * step the driver. The choices sit in static state of Settings, DownloadScript, ServerHosts and
 * Storage. Lines of one test therefore build on what earlier lines set, and a test that loops over
 * cases sets each input again per case.
 */
#include "StorageFixture.h"

#include "storage/Storage.h"

#include "engine/net/Url.h"

#include <regex>

namespace
{

using pelluvia::DownloadScript;
using pelluvia::ServerHosts;
using pelluvia::Settings;
using pelluvia::Storage;

class StorageUrlTest : public test::StorageFixture
{
protected:
    // The fixture's SetUp has to run first: it points the production host at the loopback server,
    // and in the other order that address would overwrite prod.example.
    void SetUp() override
    {
        StorageFixture::SetUp();
        ServerHosts::production = "prod.example";
        ServerHosts::direct = "direct.example";
        ServerHosts::mirror = "mirror.example";
        ServerHosts::staging = "staging.example";
        ServerHosts::testing = "testing.example";
        ServerHosts::temp = "temp.example";
        // The host string carries its port, and the host is expected back with the port still
        // attached.
        ServerHosts::local = "devbox:3000";
        ServerHosts::offline = "offline.invalid";
    }
};

// One row gives the complete input of the host choice and the host it must produce. Server numbers
// 0 to 4 are the five servers of the table, and 5 shows that a number beyond them falls back to
// production.
struct HostCase
{
    const char* name;
    int server;
    bool offline;
    bool disableCache;
    bool disableCf;
    bool cfNotReachable;
    bool ruReachable;
    const char* deepLink;
    const char* expected;
};

// The rows fix the order of precedence: a deep-link host beats offline, and offline beats the
// chosen server. A CDN found down overrides even staging, with the mirror preferred to the direct
// host when it is reachable. The bypass flag, by contrast, counts on production only.
TEST_F(StorageUrlTest, HostRuleTakesTheFirstMatchingRule)
{
    const HostCase cases[] = {
        {"production", 0, false, false, false, false, false, "", "prod.example"},
        {"out-of-range server is production", 5, false, false, false, false, false, "", "prod.example"},
        {"staging", 1, false, false, false, false, false, "", "staging.example"},
        {"testing", 2, false, false, false, false, false, "", "testing.example"},
        {"temp", 3, false, false, false, false, false, "", "temp.example"},
        {"local", 4, false, false, false, false, false, "", "devbox:3000"},
        {"offline beats the server choice", 1, true, false, false, false, false, "", "offline.invalid"},
        {"deep-link host beats offline", 0, true, false, false, false, false, "staging.example",
         "staging.example"},
        {"cache off on production uses the direct host", 0, false, true, false, false, false, "",
         "direct.example"},
        {"CDN bypass on production", 0, false, false, true, false, false, "", "direct.example"},
        {"CDN bypass ignored off production", 1, false, false, true, false, false, "", "staging.example"},
        {"probe found the CDN down: direct even on staging", 1, false, false, false, true, false, "",
         "direct.example"},
        {"probe found the CDN down and the mirror up", 1, false, false, false, true, true, "",
         "mirror.example"},
        {"mirror flag alone changes nothing", 0, false, false, false, false, true, "", "prod.example"},
    };
    // Each pass writes all the inputs, the false and empty ones too. They are static, so a value
    // left out would carry over from the row before and change the host.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings::SetApiServer(c.server);
        Settings::SetIsOffline(c.offline);
        Settings::SetDisableCache(c.disableCache);
        Settings::SetDisableCloudFlare(c.disableCf);
        DownloadScript::IsCFNotReachable = c.cfNotReachable;
        DownloadScript::IsRuServerReachable = c.ruReachable;
        // The empty string in most rows also clears the deep-link host that an earlier row had
        // set.
        Storage::SetTempServerFromDeepLink(c.deepLink);
        EXPECT_EQ(Storage::ApiHost(), c.expected);
    }
}

TEST_F(StorageUrlTest, DeepLinkHostMustBeAKnownServer)
{
    EXPECT_FALSE(Storage::SetTempServerFromDeepLink("evil.example"));
    EXPECT_FALSE(Storage::isTempServerFromDeepLink());
    EXPECT_EQ(Storage::ApiHost(), "prod.example");
    // Known hosts are matched without regard to case, but the host is kept as it was given: the
    // next check gets the capitals back.
    EXPECT_TRUE(Storage::SetTempServerFromDeepLink("TESTING.example"));
    EXPECT_EQ(Storage::ApiHost(), "TESTING.example");
    // A refused host leaves the accepted one in place.
    EXPECT_FALSE(Storage::SetTempServerFromDeepLink("prod.example.evil"));
    // The refused host begins with the known name prod.example, so the whole name has to match and
    // not just its start.
    EXPECT_EQ(Storage::ApiHost(), "TESTING.example");
    Storage::SetTempServerFromDeepLink("");
    EXPECT_FALSE(Storage::isTempServerFromDeepLink());
}

TEST_F(StorageUrlTest, ProtocolFollowsTheProbe)
{
    EXPECT_EQ(Storage::ApiProto(), "http");
    // The flag is read at each call, so the same production host gets https from here on, in
    // complete addresses as well.
    DownloadScript::IsOnlyHTTPSReachable = true;
    EXPECT_EQ(Storage::ApiProto(), "https");
    EXPECT_EQ(Storage::GetUrlFromPath("/a.json"), "https://prod.example/a.json");
}

// The development path names a language but no level, which is why both expected fields are equal
// in the development rows.
struct PathCase
{
    const char* name;
    int server;
    int mode;
    const char* expectedLevel1;
    const char* expectedLevel2;
};

// A development path needs both mode 1 and a server that allows it, here 2 or 4. Staging with mode
// 1 keeps the versioned path.
TEST_F(StorageUrlTest, CatalogueAndDocumentPathsDependOnTheServerMode)
{
    const PathCase cases[] = {
        {"production", 0, 0, "/api/v6/lessons/en-us/level1.json", "/api/v6/lessons/en-us/level2.json"},
        {"testing published", 2, 0, "/api/v6/lessons/en-us/level1.json", "/api/v6/lessons/en-us/level2.json"},
        {"testing development", 2, 1, "/api/dev/lessons/en-us.json", "/api/dev/lessons/en-us.json"},
        {"local development", 4, 1, "/api/dev/lessons/en-us.json", "/api/dev/lessons/en-us.json"},
        {"staging development is not a dev server", 1, 1, "/api/v6/lessons/en-us/level1.json",
         "/api/v6/lessons/en-us/level2.json"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Settings::SetApiServer(c.server);
        Settings::SetApiMode(c.mode);
        EXPECT_EQ(Storage::GetLessonsJsonPath("en", 1), c.expectedLevel1);
        // The level is passed as a number above and as text here; both forms must lead to the same
        // kind of path.
        EXPECT_EQ(Storage::GetLessonsJsonPath("en", "2"), c.expectedLevel2);
    }
    // The last row leaves staging with mode 1 behind, and the full address checked at the end
    // needs production.
    Settings::SetApiServer(0);
    Settings::SetApiMode(0);
    EXPECT_EQ(Storage::GetAddDataJsonPath(), "/api/v6/additional_data.json");
    EXPECT_EQ(Storage::GetLanguagesJsonPath(), "/api/v6/");
    // The code passed in is not always the one in the file name: gb becomes en and ua becomes uk.
    EXPECT_EQ(Storage::GetAlphabetJsonPath("gb"), "/api/v6/alphabets/alphabet-en.json");
    EXPECT_EQ(Storage::GetAlphabetJsonPath("ua"), "/api/v6/alphabets/alphabet-uk.json");
    EXPECT_EQ(Storage::GetLessonsJsonUrl("en", 1), "http://prod.example/api/v6/lessons/en-us/level1.json");
}

TEST_F(StorageUrlTest, LivePathsReplaceOnlyTheVersionSegment)
{
    EXPECT_EQ(Storage::GetLivePathFromPath("/api/v6/lessons/en-us/level1.json"),
              "/api/live/lessons/en-us/level1.json");
    // The segment v61 merely starts with v6, so the match must reach the closing slash, and the
    // path comes back unchanged.
    EXPECT_EQ(Storage::GetLivePathFromPath("/api/v61/x.json"), "/api/v61/x.json");
    EXPECT_EQ(Storage::GetConditionedPath("/api/v6/x.json"), "/api/v6/x.json");
    Settings::SetLoadAllFromWeb(true);
    EXPECT_EQ(Storage::GetConditionedPath("/api/v6/x.json"), "/api/live/x.json");
}

TEST_F(StorageUrlTest, CacheKeySuffix)
{
    // The timestamp is too large for 32 bits, so a narrower type anywhere on the way would change
    // the digits.
    EXPECT_EQ(Storage::GetUrlSuffixForTimestamp(1234567890123ull, false), "?file_ts=1234567890123");
    // The random form is the timestamp, then 03330, then six digits: 77 gives 7703330 and the
    // digits.
    const std::regex random(R"(\?file_ts=7703330\d{6})");
    // One draw could fall inside the range by luck, so fifty are taken. The lower bound of 100000
    // is what keeps the number six digits long.
    for (int i = 0; i < 50; ++i)
    {
        const std::string suffix = Storage::GetUrlSuffixForTimestamp(77, true);
        ASSERT_TRUE(std::regex_match(suffix, random)) << suffix;
        const int digits = std::stoi(suffix.substr(suffix.size() - 6));
        EXPECT_GE(digits, 100000);
        EXPECT_LT(digits, 777777);
    }
    // Turning the cache off forces the random form even when the caller passes false. It also
    // moves production to the direct host, as the address below shows; its 003330 is timestamp 0
    // followed by 03330.
    Settings::SetDisableCache(true);
    EXPECT_TRUE(std::regex_match(Storage::GetUrlSuffixForTimestamp(77, false), random));
    EXPECT_TRUE(Storage::GetUrlFromPathNoCache("/a").starts_with("http://direct.example/a?file_ts=003330"));
}

// The key is the time in seconds rounded down to a multiple of 2000. 1,700,001,999 gives
// 1,700,000,000, and one second later the next step, 1,700,002,000, begins.
TEST_F(StorageUrlTest, ShortCacheKeyChangesEvery2000Seconds)
{
    driver->clock.SetUtcMilliseconds(1'700'001'999'000);
    EXPECT_EQ(Storage::GetUrlFromPathShortCache("/t"), "http://prod.example/t?file_ts=1700000000");
    driver->clock.SetUtcMilliseconds(1'700'002'000'000);
    EXPECT_EQ(Storage::GetUrlFromPathShortCache("/t"), "http://prod.example/t?file_ts=1700002000");
}

TEST_F(StorageUrlTest, UrlBackToPath)
{
    // Only an address with the current protocol and exactly the current host is cut to its path
    // and loses its query. Anything else comes back whole, query included, such as the https row
    // while the protocol is http.
    const struct
    {
        const char* url;
        const char* expected;
    } cases[] = {
        {"http://prod.example/api/v6/a.json?file_ts=12", "/api/v6/a.json"},
        // Only the leading protocol and host go: the host text inside the path stays.
        {"http://prod.example/media/prod.example/http://x.png", "/media/prod.example/http://x.png"},
        {"https://prod.example/a.json?x=1", "https://prod.example/a.json?x=1"},
        {"http://other.example/a.json", "http://other.example/a.json"},
        {"http://prod.example.evil/a.json", "http://prod.example.evil/a.json"},
        {"/local/path.json?x", "/local/path.json?x"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(Storage::GetPathFromUrl(c.url), c.expected);
    }
    // A question mark in first place is not taken as the start of a query. Otherwise this call
    // cuts at the first one, while RemoveQueryString below cuts at the last: "/a?b?c" gives "/a"
    // here and "/a?b" there.
    EXPECT_EQ(Storage::GetPathWoTs("?only"), "?only");
    EXPECT_EQ(Storage::GetPathWoTs("/a?b?c"), "/a");
    EXPECT_EQ(Storage::GetPathWoTs(""), "");
    EXPECT_EQ(Storage::RemoveQueryString("/a?b?c"), "/a?b");
    EXPECT_EQ(Storage::GetFileName("/x/y/z.png?file_ts=1"), "z.png");
    EXPECT_EQ(Storage::GetDirectoryFromUrl("http://prod.example/x/y/z.png?t=1"), "/x/y");
}

// A file address is made only inside the data folder; a path that climbs out of it gets the
// folder's own address, with a warning.
TEST_F(StorageUrlTest, FileAddressesStayInsideTheDataFolder)
{
    const std::string root = engine::FileUrlFromPath(Storage::Directory());
    // The space is escaped but the slashes stay, so the folder structure survives in the address.
    EXPECT_EQ(Storage::GetUrlPathFromPath("/lessons/audios/4/a b.ogg"), root + "/lessons/audios/4/a%20b.ogg");
    // The second path goes down one folder and climbs two, so looking only at its start would not
    // catch it. The third has no leading slash.
    for (const char* path : {"/../secret.txt", "/lessons/../../secret.txt", "../../etc/passwd"})
    {
        SCOPED_TRACE(path);
        // Without this the warnings of earlier paths would be counted too, and the count of one
        // would fail on the second pass.
        log.Clear();
        EXPECT_EQ(Storage::GetUrlPathFromPath(path), root);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "Refusing a path outside the data folder"), 1);
    }
}

} // namespace
