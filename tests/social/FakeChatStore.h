#pragma once

#include "app/PelluviaController.h"
#include "platform/AuthService.h"
#include "platform/FakeAuthService.h"
#include "platform/FakeRtDatabase.h"
#include "platform/FakeRtServer.h"
#include "platform/RtDatabase.h"
#include "ui/widgets/PelSprite.h"
#include "settings/Settings.h"
#include "social/DBChat.h"
#include "social/FirebaseAuthUtils.h"

#include "engine/io/JsonUtil.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test
{

// The chat on an in-process store, as the app has it once the cloud services are ready: the
// chat switched on, a fake server with its rules, a sign-in client signed in anonymously as a
// child whose user record ("Kid") is stored, both installed as the app's default clients, and
// the chat store started. Install in SetUp; the destructor takes everything away again.
class FakeChatStore
{
public:
    void Install()
    {
        pelluvia::Settings::SetFlag(pelluvia::Settings::EnableChat, true);
        auto auth = std::make_unique<pelluvia::FakeAuthService>(accounts);
        auth->SignInAnonymously({});
        auth->Poll();
        ASSERT_TRUE(auth->CurrentUser());
        uid = auth->CurrentUser()->uid;
        server.Seed("users/" + uid, engine::Json{{"name", "Kid"}, {"type", 1}, {"verified", false}});
        pelluvia::FakeAuthService& signIn = *auth;
        pelluvia::AuthService::SetDefaultInstance(std::move(auth));
        pelluvia::RtDatabase::SetDefaultInstance(std::make_unique<pelluvia::FakeRtDatabase>(server, signIn));
        pelluvia::PelluviaController::firebaseReady = true;
        pelluvia::DBChat::InitDBChat();
        pelluvia::FirebaseAuthUtils::Init();
    }

    ~FakeChatStore()
    {
        pelluvia::DBChat::ResetForTests();
        pelluvia::FirebaseAuthUtils::ResetForTests();
        pelluvia::RtDatabase::SetDefaultInstance(nullptr);
        pelluvia::AuthService::SetDefaultInstance(nullptr);
        pelluvia::PelluviaController::firebaseReady = false;
    }

    // The messages stored at `path`, oldest first, as (from, text).
    std::vector<std::pair<std::string, std::string>> Messages(const std::string& path) const
    {
        std::vector<std::pair<std::int64_t, std::pair<std::string, std::string>>> ordered;
        const engine::Json node = server.Tree().Get(path);
        if (node.is_object())
            for (auto it = node.begin(); it != node.end(); ++it)
                ordered.push_back({it.value().value("created_at", std::int64_t{0}),
                                   {it.value().value("from", ""), it.value().value("text", "")}});
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        std::vector<std::pair<std::string, std::string>> found;
        for (const auto& entry : ordered)
            found.push_back(entry.second);
        return found;
    }

    pelluvia::FakeRtServer server;
    pelluvia::FakeAuthService::Accounts accounts;
    std::string uid;
};

} // namespace test
