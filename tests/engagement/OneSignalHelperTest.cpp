#include "engagement/OneSignalHelper.h"

#include "tests/support/LogCapture.h"

#include "app/AppRoot.h"
#include "app/PlatformAPIs.h"
#include "engagement/EngagementFlow.h"
#include "engagement/PushDevServerLink.h"
#include "platform/AnalyticsClient.h"
#include "platform/DeepLinkEvents.h"
#include "platform/PlatformSettings.h"
#include "platform/PushClient.h"
#include "settings/Settings.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The push helper on a root object of the fake clock, with the desktop's notification service
// replaced by a recorder.
class OneSignalHelperTest : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        AppRoot::session.didStart = true;
        PushClient::SetDisplay(
            [this](const PushNotification& push, std::function<void()> onTap)
            {
                onDesktop.push_back(push.body);
                taps.push_back(std::move(onTap));
                return true;
            });
        helper = &driver.world.CreateObject("Root").AddComponent<OneSignalHelper>();
    }

    void Start(bool isAutoPrompt)
    {
        helper->StartRoutine(helper->InitPushNotifications(isAutoPrompt));
        driver.Steps(5 * 60);
    }
    int PushReceivedEvents() const
    {
        int count = 0;
        for (const auto& event : AnalyticsClient::Instance().Events())
            count += event.name == "pushReceived" ? 1 : 0;
        return count;
    }
    static PushNotification Push(std::string body, std::string url = {})
    {
        PushNotification push;
        push.body = std::move(body);
        push.additionalData = engine::Json::object();
        if (!url.empty()) push.additionalData["url"] = url;
        return push;
    }

    OneSignalHelper* helper = nullptr;
    std::vector<std::string> onDesktop;
    std::vector<std::function<void()>> taps;
};

// A production build never asks at start-up; a developer build asks 3 s after the set-up. The
// push user id is stored and stays the same over starts.
TEST_F(OneSignalHelperTest, OnlyADeveloperBuildAsksAtStartUpAndTheUserIdIsKept)
{
    Start(false);
    ASSERT_TRUE(PushClient::IsInitialized());
    const std::string id = Settings::OneSignalUserId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_FALSE(OneSignalHelper::DidAskForPushNotificationPermission());
    EXPECT_FALSE(PlatformAPIs::isPushNotificationsPermissionGiven());

    PushClient::ResetForTests();
    Settings::SetOneSignalUserId("");
    PushClient::SetDisplay([](const PushNotification&, std::function<void()>) { return true; });
    Start(true);
    EXPECT_EQ(Settings::OneSignalUserId(), id) << "the id is kept in the data folder";
    EXPECT_TRUE(OneSignalHelper::DidAskForPushNotificationPermission());
    EXPECT_TRUE(PlatformAPIs::isPushNotificationsPermissionGiven());
    EXPECT_FALSE(PushClient::RequiresUserPrivacyConsent());
    EXPECT_FALSE(PushClient::Subscription().pushDisabled);
}

// What each answer leaves: the asked flag is stored for every answer, not for a failed prompt;
// once asked and given, a second agreement asks no more.
TEST_F(OneSignalHelperTest, EveryAnswerButAFailureStoresTheAskedFlag)
{
    struct Case
    {
        const char* answer;
        bool asked;
        bool given;
    };
    const Case cases[] = {{"denied", true, false},
                          {"not_determined", true, false},
                          {"fail", false, false},
                          {"authorized", true, true}};
    Start(false);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.answer);
        Settings::SetInt(OneSignalHelper::askedKey, 0);
        PlatformSettings::Instance().pushPermission = c.answer;
        helper->RegisterForPushNotificationsNow();
        driver.Steps(2);
        EXPECT_EQ(OneSignalHelper::DidAskForPushNotificationPermission(), c.asked);
        EXPECT_EQ(PlatformAPIs::isPushNotificationsPermissionGiven(), c.given);
    }
    PlatformSettings::Instance().pushPermission = "denied";
    helper->RegisterForPushNotificationsNow();
    driver.Steps(2);
    EXPECT_TRUE(PlatformAPIs::isPushNotificationsPermissionGiven()) << "no second prompt";
}

// A push in front is reported once and shown; one behind is shown by the desktop without the
// app's handler; a tap is logged and opens nothing, not even a link in the push's data.
TEST_F(OneSignalHelperTest, PushesInFrontAndBehindAndATapOpeningNothing)
{
    engine::LogCapture captured;
    Start(false);
    std::vector<std::string> links;
    const int subscription =
        DeepLinkEvents::SubscribeDeepLinkActivated([&](const std::string& url) { links.push_back(url); });

    PushClient::Receive(Push("A new lesson!", "#/en/lesson/101"), true);
    EXPECT_EQ(PushReceivedEvents(), 1);
    const auto events = AnalyticsClient::Instance().Events();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(std::get<std::string>(events.back().properties.front().second), "A new lesson!");
    PushClient::Receive(Push("Come back and play"), false);
    EXPECT_EQ(PushReceivedEvents(), 1) << "behind, the app's handler does not run";
    EXPECT_EQ(onDesktop, (std::vector<std::string>{"A new lesson!", "Come back and play"}));
    ASSERT_EQ(PushClient::Shown().size(), 2u);

    taps[1]();
    EXPECT_TRUE(links.empty());
    taps[0]();
    EXPECT_TRUE(links.empty()) << "the push's data does not steer the app";
    EXPECT_FALSE(captured.Containing("OneSignalHelper: push opened: A new lesson!").empty());
    EXPECT_TRUE(PushClient::Shown().empty());
    EXPECT_FALSE(PushClient::Tap("local-1")) << "a push is tapped once";
    DeepLinkEvents::UnsubscribeDeepLinkActivated(subscription);
}

// The development server's poll reply hands its pushes over; anything else hands none.
TEST_F(OneSignalHelperTest, APollReplyHandsItsPushesToTheClient)
{
    Start(false);
    EXPECT_EQ(PushDevServerLink::Deliver(R"({"error_code":0,"pushes":[{"id":"push-1","title":"Pelluvia",)"
                                         R"("body":"One","data":{"url":"#/en/lesson/101"}},{"id":"push-2",)"
                                         R"("body":"Two","data":{}}]})",
                                         false),
              2);
    EXPECT_EQ(onDesktop, (std::vector<std::string>{"One", "Two"}));
    ASSERT_EQ(PushClient::Shown().size(), 2u);
    EXPECT_EQ(PushClient::Shown()[0].notificationId, "push-1");
    EXPECT_EQ(engine::JsonUtil::GetString(PushClient::Shown()[0].additionalData, "url"), "#/en/lesson/101");
    EXPECT_EQ(PushDevServerLink::Deliver("not json", true), 0);
    EXPECT_EQ(PushDevServerLink::Deliver(R"({"error_code":10})", true), 0);
}

// The reminder prompt's answer: a chosen time asks for push permission, "never" does not.
TEST_F(OneSignalHelperTest, ARemindersAnswerOfNeverAsksNoPermission)
{
    int asked = 0;
    EngagementFlow::pushRegistrationRequested.Subscribe(*helper, [&] { ++asked; });
    EngagementFlow::pushPermissionAskedQuery.Subscribe(
        *helper, [](bool& was) { was = OneSignalHelper::DidAskForPushNotificationPermission(); });
    EngagementFlow::OnSystemSceneEnd("notify", true, "timeSet", "NEVER");
    EXPECT_EQ(asked, 0);
    EngagementFlow::OnSystemSceneEnd("notify", true, "timeSet", "22.00");
    EXPECT_EQ(asked, 1);
}

} // namespace
} // namespace pelluvia::test
