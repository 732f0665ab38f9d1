#pragma once

#include "tests/storage/StorageFixture.h"

#include "social/Account.h"
#include "social/Feedback.h"

#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace test
{

// StorageFixture with a back end on the loopback server: each POST path answers the replies
// queued for it in turn (Queue), then its usual reply (a new session key, account id 5, a
// session end, a new e-mail token "tok-N", a token not yet e-mailed, an accepted feedback). A fresh Account
// and Feedback for each test.
class SocialFixture : public StorageFixture
{
protected:
    struct Reply
    {
        int status = 200;
        std::string body;
    };

    void SetUp() override
    {
        StorageFixture::SetUp();
        pelluvia::Account::ResetForTests();
        pelluvia::Feedback::ResetForTests();
        server = std::make_unique<TestServer>(folder / "backend");
        server->Route("POST", "/api/.*",
                      [this](const httplib::Request& request, httplib::Response& response)
                      {
                          const Reply reply = Next(request.path);
                          response.status = reply.status;
                          response.set_content(reply.body, "application/json");
                      });
        server->Start();
        pelluvia::ServerHosts::production = server->Host();
    }

    void TearDown() override
    {
        StorageFixture::TearDown();
        pelluvia::Account::ResetForTests();
        pelluvia::Feedback::ResetForTests();
    }

    void Queue(const std::string& path, Reply reply)
    {
        const std::lock_guard lock(mutex);
        queued[path].push_back(std::move(reply));
    }

    // The form of the index-th request of `path`.
    std::multimap<std::string, std::string> Form(std::string_view path, std::size_t index = 0) const
    {
        std::size_t seen = 0;
        for (const TestServer::Request& request : server->Requests())
            if (request.path == path && seen++ == index) return request.form;
        ADD_FAILURE() << "no request " << index << " of " << path;
        return {};
    }

    // Which of the two callbacks ran, and with what.
    struct Outcome
    {
        int successes = 0;
        int failures = 0;
        int code = 0;
        std::string message;
        bool Done() const { return successes + failures > 0; }
    };
    pelluvia::Backend::VoidCallback Succeeded(Outcome& outcome)
    {
        return [&outcome] { ++outcome.successes; };
    }
    pelluvia::Backend::ErrorCallback Failed(Outcome& outcome)
    {
        return [&outcome](int code, std::string message)
        {
            ++outcome.failures;
            outcome.code = code;
            outcome.message = std::move(message);
        };
    }
    // Waits for the outcome, then a few frames more, so that a second callback would show.
    void Await(const Outcome& outcome)
    {
        ASSERT_TRUE(RunUntil([&outcome] { return outcome.Done(); }));
        driver->Steps(3);
        EXPECT_EQ(outcome.successes + outcome.failures, 1) << "exactly one callback, once";
    }

private:
    Reply Next(const std::string& path)
    {
        const std::lock_guard lock(mutex);
        if (auto found = queued.find(path); found != queued.end() && !found->second.empty())
        {
            Reply reply = std::move(found->second.front());
            found->second.pop_front();
            return reply;
        }
        if (path == pelluvia::Account::sessionStartUrl)
            return {200, "{\"session_key\":\"session-key-" + std::to_string(++sessions) +
                             "\",\"account\":{\"id\":3}}"};
        if (path == pelluvia::Account::accountCreateUrl || path == pelluvia::Account::accountUpdateUrl)
            return {200, "{\"error_code\":0,\"error_message\":\"\",\"account\":{\"id\":5}}"};
        if (path == pelluvia::Account::sessionEndUrl) return {200, "{\"success\":true}"};
        if (path == pelluvia::Account::createNewToken)
            return {200, "{\"error_code\":0,\"token\":\"tok-" + std::to_string(++tokens) + "\"}"};
        if (path == pelluvia::Account::checkTokenEmailed)
            return {200, "{\"error_code\":0,\"emailed\":false}"};
        return {200, "{\"error_code\":0,\"error_message\":\"\"}"};
    }

    std::mutex mutex;
    std::map<std::string, std::deque<Reply>> queued;
    int sessions = 0;
    int tokens = 0;
};

} // namespace test
