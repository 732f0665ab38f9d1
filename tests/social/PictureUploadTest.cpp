/*
 * Follows a coloured picture from the task's upload request to the HTTP post and back to the
 * task's answer. Send raises the task's static event, the shell's wiring turns it into an upload,
 * the route handler records the file parts and replies, and the result returns through the
 * callback given with the event. The tests then compare that answer with the server's request log
 * and with the captured warnings.
 */
#include "tests/storage/StorageFixture.h"

#include "settings/Settings.h"
#include "social/Account.h"
#include "shell/SocialShellWiring.h"
#include "tasks/drawing/TaskColorizeImageScript.h"

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <vector>

namespace
{

using pelluvia::Account;
using pelluvia::Settings;
using pelluvia::TaskColorizeImageScript;

// A colouring task's send, as the running app answers it: the shell's wiring uploads the
// picture to the loopback back end and tells the task whether the server took it. The back end
// answers each upload with the next queued reply (else an accepted one) and keeps the file
// parts' names and types.
class PictureUploadTest : public test::StorageFixture
{
protected:
    struct Reply
    {
        int status = 200;
        std::string body;
    };
    // Kept apart from the request log's form, which is read for field values but not for a part's
    // file name and type.
    struct FilePart
    {
        std::string fileName;
        std::string contentType;
    };

    void SetUp() override
    {
        // The base comes first because the folder and driver used below belong to it.
        StorageFixture::SetUp();
        Account::ResetForTests();
        server = std::make_unique<test::TestServer>(folder / "backend");
        server->Route("POST", std::string(Account::attachmentSendUrl),
                      [this](const httplib::Request& request, httplib::Response& response)
                      {
                          // The handler runs on a server thread while the test queues replies and
                          // reads the parts on its own, so both sides take this lock.
                          const std::lock_guard lock(mutex);
                          for (const auto& [name, field] : request.files)
                              if (!field.filename.empty())
                                  fileParts.emplace(name, FilePart{field.filename, field.content_type});
                          Reply reply{200, R"({"error_code":0,"error_message":""})"};
                          // A queued reply is used up by one upload; with the queue empty, the
                          // accepted reply above stands.
                          if (!replies.empty())
                          {
                              reply = replies.front();
                              replies.pop_front();
                          }
                          response.status = reply.status;
                          response.set_content(reply.body, "application/json");
                      });
        server->Start();
        // The host is known only once the server has started, and it has to be set before the
        // first upload is requested.
        pelluvia::ServerHosts::production = server->Host();
        pelluvia::SocialShellWiring::Connect(driver->world.CreateObject("Root"));
    }

    void TearDown() override
    {
        StorageFixture::TearDown();
        Account::ResetForTests();
    }

    // Asks for the upload as the task does; the answer once it came (nullopt: none).
    std::optional<bool> Send(const std::vector<std::uint8_t>& png)
    {
        int answers = 0;
        std::optional<bool> sent;
        // The callback writes to locals by reference, so Send keeps running frames until the
        // answer is in.
        TaskColorizeImageScript::pictureUploadRequested.Raise(png,
                                                              [&](bool ok)
                                                              {
                                                                  ++answers;
                                                                  sent = ok;
                                                              });
        // EXPECT is needed here because ASSERT works only in functions that return void. If no
        // answer comes, the caller gets nullopt, which equals neither true nor false and so fails
        // its comparison.
        EXPECT_TRUE(RunUntil([&] { return sent.has_value(); }));
        // A few frames more, so that a second answer would be counted.
        driver->Steps(3);
        EXPECT_EQ(answers, 1) << "exactly one answer";
        return sent;
    }

    // The field `name` of the last upload; "" when there was none.
    std::string LastField(const std::string& name) const
    {
        // The result is a local copy that must outlive the lookup, because `found` points into it.
        const auto requests = server->Requests();
        if (requests.empty()) return {};
        const auto found = requests.back().form.find(name);
        return found != requests.back().form.end() ? found->second : std::string();
    }

    std::mutex mutex;
    std::deque<Reply> replies;
    std::multimap<std::string, FilePart> fileParts;
};

TEST_F(PictureUploadTest, ASentPictureReachesTheServerAsAPngFileOfTheSession)
{
    Settings::SetSessionKey("stored-session-1");
    // The zero byte in the middle checks that the picture travels as binary: text handling that
    // stops at a zero would deliver 4 of the 7 bytes.
    const std::vector<std::uint8_t> png{0x89, 'P', 'N', 'G', 0, 1, 2};
    ASSERT_EQ(Send(png), true);
    ASSERT_EQ(server->Count("/api/result/attachment/save"), 1);
    EXPECT_EQ(LastField("session_key"), "stored-session-1");
    // 36 characters is the length of a UUID in its usual text form, 32 hex digits and 4 hyphens.
    EXPECT_EQ(LastField("uid").size(), 36u);
    EXPECT_EQ(LastField("attachment"), std::string(png.begin(), png.end()));
    const std::lock_guard lock(mutex);
    ASSERT_EQ(fileParts.count("attachment"), 1u);
    EXPECT_EQ(fileParts.find("attachment")->second.fileName, "screenshot.png");
    EXPECT_EQ(fileParts.find("attachment")->second.contentType, "image/png");
    EXPECT_TRUE(log.Containing("stored-session-1").empty()) << "the key is never logged";
}

TEST_F(PictureUploadTest, OnlyAnAcceptedUploadIsReportedAsSent)
{
    // A reply without an error_code counts as accepted. The same body "{}" is refused when it
    // comes with status 500, so the HTTP status is judged as well.
    const struct Case
    {
        const char* name;
        std::optional<Reply> reply; // nullopt: no session key, nothing is posted
        bool sent;
        const char* warning;
    } cases[] = {
        {"accepted", Reply{200, R"({"error_code":0,"error_message":""})"}, true, nullptr},
        {"accepted without fields", Reply{200, "{}"}, true, nullptr},
        {"server error message", Reply{200, R"({"error_code":4,"error_message":"too big"})"}, false,
         "Got error while sending attachment"},
        {"unparsable reply", Reply{200, "<html>busy</html>"}, false, "Exception while parsing JSON"},
        {"HTTP failure", Reply{500, "{}"}, false, "got NULL response"},
        {"no session", std::nullopt, false, "session key is NULL"},
    };
    std::set<std::string> uids;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Both logs are emptied for each case; otherwise an earlier upload or warning could
        // satisfy the checks below.
        server->ClearLog();
        log.Clear();
        // Without a reply the stored key is removed, which makes the upload fail before anything
        // is posted.
        Settings::SetSessionKey(c.reply ? std::optional<std::string_view>("stored-session-1") : std::nullopt);
        if (c.reply)
        {
            const std::lock_guard lock(mutex);
            replies.push_back(*c.reply);
        }
        EXPECT_EQ(Send({0x89, 'P', 'N', 'G'}), c.sent);
        EXPECT_EQ(server->Count("/api/result/attachment/save"), c.reply ? 1 : 0);
        // Refused uploads count too, since they did reach the server. Only the case without a
        // session has no uid to read.
        if (c.reply) uids.insert(LastField("uid"));
        if (c.warning)
        {
            EXPECT_FALSE(log.Containing(c.warning).empty());
        }
    }
    // Five of the six cases post, and a set drops duplicates, so a size of 5 means that no uid was
    // used twice.
    EXPECT_EQ(uids.size(), 5u) << "every upload has a new uid";
}

} // namespace
