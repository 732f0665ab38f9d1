/*
 * Starts a real DevServer on the loopback over a small content tree in a temporary folder and
 * checks its answers through an HTTP client. The fixture writes the files first, then loads the
 * tree, opens the recorder and starts the server, so each test begins with the same files and an
 * empty request log. Most checks are tables of request paths with the expected status, body and
 * headers; the back-end and push tests also read the recorder, the same object the server writes
 * to.
 */
#include "devserver/DevServer.h"

#include "devserver/BackendRecorder.h"
#include "devserver/ContentTree.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/JsonUtil.h"
#include "engine/io/ZipWriter.h"
#include "engine/net/HttpDate.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace pelluvia
{
namespace
{

namespace fs = std::filesystem;

// A small built tree on a free loopback port.
class DevServerTest : public ::testing::Test
{
protected:
    // A failed ASSERT here makes gtest skip the test's body, so no test uses a null client;
    // TearDown still runs.
    void SetUp() override
    {
        Write("server/api/v6/lessons/en-us/level1.json", "{\"lessons\":[]}");
        Write("server/api/v6/lessons/en-us/level1.json.zip", "PK-zip");
        Write("server/lessons/json/en-us/lesson-101.json", "{\"tasks\":[]}");
        // Nine bytes that are not a readable archive: enough for serving the file whole, and also
        // the damaged archive of the single-file test.
        Write("server/lessons/images/raster/101/320/images.zip", "PK-images");
        // Lies beside "server", not in it, so a path that climbs out of the served folder would
        // find a real file here.
        Write("secret.txt", "outside the tree");
        // Entries are named by their full path without the leading slash. The second one names a
        // file of the parent folder, though its archive lies in folder 101.
        WriteArchive("server/lessons/audios/101/audios-en-us.zip",
                     {{"lessons/audios/101/en-101-1.ogg", "OggS-voice"},
                      {"lessons/audios/elsewhere.ogg", "OggS-elsewhere"}});
        // The keys are request paths with a leading slash, without "server". The two times differ
        // by 100 s, so a test can tell which file's time was sent.
        Write("last-modified.json", "{\"/lessons/images/raster/101/320/images.zip\": 1735689600, "
                                    "\"/lessons/audios/101/audios-en-us.zip\": 1735689700}");
        ASSERT_TRUE(tree.Load(root));
        ASSERT_TRUE(recorder.Open(root / "backend.sqlite"));
        // Port 0 lets the system choose a free port, so the client can be made only after Start,
        // when Port() is known.
        ASSERT_TRUE(server.Start({"127.0.0.1"}, 0));
        client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
    }

    // Stops the server while the tree and the recorder it uses still exist.
    void TearDown() override { server.Stop(); }

    void Write(const std::string& relative, const std::string& text)
    {
        fs::create_directories((root / relative).parent_path());
        // Binary mode keeps the bytes as given, which archives and the Content-Length check need.
        // The temporary stream closes at the end of the statement, so the text is written out
        // before the next step reads it.
        std::ofstream(root / relative, std::ios::binary) << text;
    }

    // Returns void because gtest's ASSERT macros require it; a failed one ends this helper, not
    // its caller, but still fails the test.
    void WriteArchive(const std::string& relative,
                      const std::vector<std::pair<std::string, std::string>>& files)
    {
        engine::ZipWriter writer;
        for (const auto& [name, text] : files)
            ASSERT_TRUE(writer.AddFile(name, text));
        const auto bytes = writer.Finish();
        ASSERT_TRUE(bytes);
        Write(relative, std::string(bytes->begin(), bytes->end()));
    }

    engine::ScopedTempFolder folder{"pelluvia-devserver-test"};
    const fs::path& root = folder.Path();
    ContentTree tree;
    BackendRecorder recorder;
    // Declared after the tree and the recorder because it is built from them, and is therefore
    // destroyed before them.
    DevServer server{tree, recorder};
    std::unique_ptr<httplib::Client> client;
};

// The last two cases expect the bodies of level1.json and its .zip under api/v6: the language in a
// development path, "en-us.json", takes the place of the folder "en-us".
TEST_F(DevServerTest, AnswersBuiltPathsAndTheirZipVariantsOnly)
{
    struct Case
    {
        const char* path;
        int status;
        // Null where only the status matters.
        const char* body;
    };
    const Case cases[] = {
        {"/api/v6/lessons/en-us/level1.json", 200, "{\"lessons\":[]}"},
        {"/api/v6/lessons/en-us/level1.json.zip?file_ts=1735689600033301234", 200, "PK-zip"},
        {"/lessons/json/en-us/lesson-101.json", 200, "{\"tasks\":[]}"},
        // A real server has no ".zip" variant that was not built.
        {"/lessons/json/en-us/lesson-101.json.zip", 404, nullptr},
        {"/lessons/json/en-us/lesson-999.json", 404, nullptr},
        {"/lessons/json/en-us", 404, nullptr},
        {"/../secret.txt", 404, nullptr},
        {"/lessons/%2e%2e/%2e%2e/secret.txt", 404, nullptr},
        // A development server's paths come from the published tree.
        {"/api/dev/lessons/en-us.json", 200, "{\"lessons\":[]}"},
        {"/api/dev/lessons/en-us.json.zip", 200, "PK-zip"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const auto response = client->Get(c.path);
        // A result without a response, such as a refused connection, is false and must not be
        // dereferenced, so the test ends here.
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        if (c.body)
        {
            EXPECT_EQ(response->body, c.body);
        }
    }
}

// The .ogg files are not on disk by themselves: en-101-1.ogg exists only as an entry of
// audios-en-us.zip in the folder the path names.
TEST_F(DevServerTest, ServesASingleMediaFileOutOfTheArchivesOfItsFolder)
{
    struct Case
    {
        const char* path;
        int status;
        const char* body;
    };
    const Case cases[] = {
        {"/lessons/audios/101/en-101-1.ogg", 200, "OggS-voice"},
        {"/lessons/audios/101/en-101-1.ogg?file_ts=1735689700", 200, "OggS-voice"},
        {"/lessons/audios/101/./en-101-1.ogg", 200, "OggS-voice"},
        {"/lessons/audios/101/en-101-2.ogg", 404, nullptr},
        // Only the archives of the path's own folder are looked into.
        {"/lessons/audios/elsewhere.ogg", 404, nullptr},
        {"/lessons/audios/101/../../../secret.txt", 404, nullptr},
        // A folder's archive that is damaged holds nothing.
        {"/lessons/images/raster/101/320/boat.png", 404, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        const auto response = client->Get(c.path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        if (!c.body) continue;
        EXPECT_EQ(response->body, c.body);
        EXPECT_EQ(response->get_header_value("Content-Type"), "audio/ogg");
        // A missing or unreadable date gives an empty optional, which equals no number and so
        // fails the check.
        EXPECT_EQ(engine::ParseHttpDate(response->get_header_value("Last-Modified")), 1735689700)
            << "the archive's build time";
    }
}

// The web client's pages as a web server gives them: a folder by its page, under the folder's
// own address so that the page's relative links resolve inside it, and a page file kept under
// its address alone as a page.
TEST_F(DevServerTest, ServesTheWebClientsPagesAndFolders)
{
    // Written after the tree was loaded and the server started, so the cases also need files added
    // later to be found.
    Write("server/webclient/index.html", "<p>tasks</p>");
    Write("server/webclient/webclient.css", "body {}");
    Write("server/webclient/privacy/index.html", "<p>privacy</p>");
    Write("server/webclient/account", "<p>account</p>");
    struct Case
    {
        const char* path;
        int status;
        const char* body;
        const char* contentType;
        // Empty means that no Location header may be sent, since the client gives an empty string
        // for an absent header.
        const char* location;
    };
    const Case cases[] = {
        {"/webclient/", 200, "<p>tasks</p>", "text/html; charset=utf-8", ""},
        {"/webclient/index.html", 200, "<p>tasks</p>", "text/html; charset=utf-8", ""},
        {"/webclient/privacy/?lang=ru", 200, "<p>privacy</p>", "text/html; charset=utf-8", ""},
        {"/webclient/webclient.css", 200, "body {}", "text/css; charset=utf-8", ""},
        // A page file without an extension is a page.
        {"/webclient/account?lang=en", 200, "<p>account</p>", "text/html; charset=utf-8", ""},
        {"/webclient/privacy?lang=ru&age=7", 301, nullptr, nullptr, "/webclient/privacy/?lang=ru&age=7"},
        {"/webclient", 301, nullptr, nullptr, "/webclient/"},
        {"/webclient/../secret.txt", 404, nullptr, nullptr, ""},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        // The client does not follow redirects unless told to, so a 301 arrives here as it was
        // sent. For "/webclient/privacy?lang=ru&age=7" the slash must go in before the query,
        // which is kept whole.
        const auto response = client->Get(c.path);
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, c.status);
        EXPECT_EQ(response->get_header_value("Location"), c.location);
        // Skips the cases whose contentType is null too.
        if (!c.body) continue;
        EXPECT_EQ(response->body, c.body);
        EXPECT_EQ(response->get_header_value("Content-Type"), c.contentType);
    }
}

TEST_F(DevServerTest, SendsTheBuildTimestampAsLastModified)
{
    const auto response = client->Get("/lessons/images/raster/101/320/images.zip?file_ts=1735689600");
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    // The length of "PK-images".
    EXPECT_EQ(response->get_header_value("Content-Length"), "9");
    EXPECT_EQ(engine::ParseHttpDate(response->get_header_value("Last-Modified")), 1735689600);
    // Files the list does not name fall back to their own write time.
    const auto other = client->Get("/lessons/json/en-us/lesson-101.json");
    ASSERT_TRUE(other);
    // SetUp has just written this file, so its own time is later than the listed one; a missing
    // date counts as 0 and fails.
    EXPECT_GT(engine::ParseHttpDate(other->get_header_value("Last-Modified")).value_or(0), 1735689600);
}

TEST_F(DevServerTest, RecordsBackEndPostsAndAnswersWithCodeAndMessage)
{
    const auto response =
        client->Post("/api/session/start", httplib::Params{{"device_id", "abc"}, {"device_os", "Linux"}});
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 200);
    const auto reply = engine::JsonUtil::Parse(response->body);
    ASSERT_TRUE(reply);
    EXPECT_EQ((*reply)["error_code"], 0);
    EXPECT_EQ((*reply)["error_message"], "");
    EXPECT_FALSE((*reply)["session_key"].get<std::string>().empty());

    // Only the arrival of an answer is checked here; the counts below show that the request was
    // stored.
    ASSERT_TRUE(client->Post("/api/app_installed", httplib::Params{{"event", "install"}}));
    // A quote in a field reaches the database as data.
    ASSERT_TRUE(
        client->Post("/api/account/update", httplib::Params{{"name", "x'); DROP TABLE requests; --"}}));
    EXPECT_EQ(recorder.Count("/api/session/start"), 1);
    // One request each to session/start, app_installed and account/update; the count without a
    // path covers them all.
    EXPECT_EQ(recorder.Count(), 3);
}

TEST(DevServerAddressTest, ListensOnLoopbackAddressesOnly)
{
    EXPECT_TRUE(DevServer::IsLoopback("127.0.0.1"));
    EXPECT_TRUE(DevServer::IsLoopback("127.0.1.1"));
    EXPECT_FALSE(DevServer::IsLoopback("0.0.0.0"));
    EXPECT_FALSE(DevServer::IsLoopback("192.168.1.10"));
    // A host name is refused even though it usually resolves to a loopback address: only numeric
    // addresses pass.
    EXPECT_FALSE(DevServer::IsLoopback("localhost"));
    ContentTree tree;
    BackendRecorder recorder;
    DevServer server(tree, recorder);
    // Port 0 rules out a port already in use as the reason for the failure.
    EXPECT_FALSE(server.Start({"0.0.0.0"}, 0));
}

// A push sent to every device reaches each polling device once; one sent to a device reaches
// that device alone; a push without a body and a poll without a device are refused.
TEST_F(DevServerTest, QueuesPushesForThePollingApps)
{
    // Uses EXPECT because ASSERT cannot return from a lambda that gives a value; without a
    // readable reply it returns an empty object, so later lookups still work.
    auto post = [this](const std::string& path, const httplib::Params& fields)
    {
        const auto response = client->Post(path, fields);
        EXPECT_TRUE(response);
        const auto reply = response ? engine::JsonUtil::Parse(response->body) : std::nullopt;
        EXPECT_TRUE(reply && reply->is_object());
        return reply ? *reply : engine::Json::object();
    };
    // Each call is a real poll and takes the waiting pushes with it, so a second call for the same
    // player sees only what was sent in between.
    auto bodies = [&](const std::string& player)
    {
        std::vector<std::string> found;
        const engine::Json reply = post("/push/poll", {{"player_id", player}});
        if (const engine::Json* pushes = engine::JsonUtil::GetArray(reply, "pushes"))
            for (const engine::Json& push : *pushes)
                found.push_back(engine::JsonUtil::GetString(push, "body"));
        return found;
    };

    EXPECT_EQ(engine::JsonUtil::GetInt(post("/push/send", {{"title", "Pelluvia"}}), "error_code"), 91);
    EXPECT_EQ(engine::JsonUtil::GetInt(post("/push/poll", {}), "error_code"), 91);

    // Without a player_id the push goes to every device, including those that have not polled yet:
    // device-a first appears below.
    const engine::Json sent = post("/push/send", {{"body", "A new lesson!"}, {"url", "#/en/lesson/101"}});
    // The fallback of -1 keeps a reply without error_code from passing as success.
    EXPECT_EQ(engine::JsonUtil::GetInt(sent, "error_code", -1), 0);
    EXPECT_FALSE(engine::JsonUtil::GetString(sent, "id").empty());
    post("/push/send", {{"body", "Only for you"}, {"player_id", "device-b"}});

    EXPECT_EQ(bodies("device-a"), std::vector<std::string>{"A new lesson!"});
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces. Pushes come in the order sent, whether meant for all or for one device.
    EXPECT_EQ(bodies("device-b"), (std::vector<std::string>{"A new lesson!", "Only for you"}));
    EXPECT_TRUE(bodies("device-a").empty());
    EXPECT_TRUE(bodies("device-b").empty());

    const engine::Json reply = post("/push/send", {{"body", "With a link"}, {"url", "#/en/lesson/102"}});
    const engine::Json polled = post("/push/poll", {{"player_id", "device-a"}});
    const engine::Json* pushes = engine::JsonUtil::GetArray(polled, "pushes");
    // The polls above emptied device-a's queue, so only the push just sent may be in it.
    ASSERT_TRUE(pushes && pushes->size() == 1u);
    EXPECT_EQ(engine::JsonUtil::GetString((*pushes)[0], "id"), engine::JsonUtil::GetString(reply, "id"));
    EXPECT_EQ((*pushes)[0]["data"]["url"], "#/en/lesson/102");
    EXPECT_EQ(recorder.Count("/push/poll"), 0) << "polls are not recorded";
    // Three accepted sends and the one refused for lacking a body: refused sends are recorded as
    // well.
    EXPECT_EQ(recorder.Count("/push/send"), 4);
}

} // namespace
} // namespace pelluvia
