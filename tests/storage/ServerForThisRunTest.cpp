/*
 * Checks the server choice that holds for one run: which URLs Storage accepts, how the choice
 * shows in the API protocol, host and built URLs, and that it stays out of the saved settings. The
 * choice outlives the call that makes it, so the URL table resets the application state before
 * each row.
 */
#include "StorageFixture.h"

#include "settings/Settings.h"
#include "storage/Storage.h"

namespace
{

using pelluvia::Settings;
using pelluvia::Storage;

class ServerForThisRunTest : public test::StorageFixture
{
};

TEST_F(ServerForThisRunTest, UrlsAreAcceptedOnlyAsHostAndPortWithHttpsBeyondThisMachine)
{
    struct Row
    {
        const char* url;
        bool accepted;
        // Left empty in refused rows, where the loop moves on before reading it or the host.
        const char* proto;
        const char* host;
    };
    const Row rows[] = {
        {"http://127.0.0.1:3000", true, "http", "127.0.0.1:3000"},
        {"http://localhost:8080", true, "http", "localhost:8080"},
        {"https://content.example.org", true, "https", "content.example.org"},
        {"https://content.example.org:8443", true, "https", "content.example.org:8443"},
        {"http://content.example.org", false, "", ""},
        {"ftp://127.0.0.1", false, "", ""},
        {"127.0.0.1:3000", false, "", ""},
        {"https://", false, "", ""},
        {"https://host/path", false, "", ""},
        {"https://user@host", false, "", ""},
    };
    for (const Row& row : rows)
    {
        ::test::ResetAppState();
        // The returned text is the verdict: empty for an accepted URL, non-empty for a refused
        // one.
        const std::string error = Storage::SetServerForThisRun(row.url);
        EXPECT_EQ(error.empty(), row.accepted) << row.url << ": " << error;
        if (!row.accepted) continue;
        EXPECT_EQ(Storage::ApiProto(), row.proto) << row.url;
        EXPECT_EQ(Storage::ApiHost(), row.host) << row.url;
        EXPECT_EQ(Storage::GetUrlFromPath("/api/v6/a.json"),
                  std::string(row.proto) + "://" + row.host + "/api/v6/a.json");
    }
}

TEST_F(ServerForThisRunTest, ARefusedUrlKeepsTheEarlierChoice)
{
    ASSERT_EQ(Storage::SetServerForThisRun("http://127.0.0.1:3000"), "");
    EXPECT_FALSE(Storage::SetServerForThisRun("http://example.org").empty());
    EXPECT_EQ(Storage::ApiHost(), "127.0.0.1:3000");
}

TEST_F(ServerForThisRunTest, TheServerSettingOfThisRunIsNotStored)
{
    // A different server is stored first, so the last check can tell the stored value from the one
    // for this run.
    Settings::SetApiServer(static_cast<int>(Settings::ApiServerEnum::Staging));
    Settings::SetApiServerForThisRun(Settings::ApiServerEnum::Local);
    EXPECT_EQ(Settings::ApiServer(), static_cast<int>(Settings::ApiServerEnum::Local));
    EXPECT_EQ(Storage::ApiHost(), pelluvia::ServerHosts::local);
    // Reads the stored key directly; the -1 fallback would show up if the key had no value.
    EXPECT_EQ(Settings::GetInt("api-server", -1), static_cast<int>(Settings::ApiServerEnum::Staging));
}

} // namespace
