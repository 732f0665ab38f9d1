/*
 * Drives the two developer scenes through their buttons and checks what they log, show and send.
 * SetUp builds the object tree; each test then adds its scene component to sceneRoot, steps the
 * driver and uses PressUntil to tap a button and wait for a log line. Results are read from the
 * status label, the stored settings and the form fields the server received.
 */
#include "tests/social/SocialFixture.h"

#include "app/DeveloperBuild.h"
#include "devtools/TestAccountScene.h"
#include "devtools/TestFeedbackScene.h"
#include "settings/Settings.h"
#include "shell/SocialShellWiring.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"

namespace
{

using pelluvia::BackendTestScene;
using pelluvia::Settings;

// The developer test scenes wired to the real account and feedback sender, against the
// loopback back end.
class BackendTestSceneRoadTest : public test::SocialFixture
{
protected:
    void SetUp() override
    {
        SocialFixture::SetUp();
        // GTEST_SKIP returns from SetUp, so sceneRoot stays null; gtest then leaves out the test
        // body, which would dereference it.
        if constexpr (!pelluvia::kDeveloperBuild)
            GTEST_SKIP() << "test scenes exist in developer builds only";
        engine::World& world = driver->world;
        world.CreateObject("Input").AddComponent<pelluvia::InputS>();
        pelluvia::SocialShellWiring::Connect(world.CreateObject("Root"));
        engine::Object& root = world.CreateObject("TestScene");
        // The objects carry the scene's own button names because PressUntil finds them by name,
        // and they exist before a test adds the scene component.
        for (std::string_view name : BackendTestScene::buttonNames)
        {
            engine::Object& object = world.CreateObject(std::string(name), &root);
            object.AddComponent<engine::BoxCollider>().size = {100.0f, 60.0f, 0.0f};
            object.AddComponent<pelluvia::ButtonS>();
        }
        pelluvia::UTextCreate::CreateUiTextGO(&root, std::string(BackendTestScene::statusTextName), false);
        sceneRoot = &root;
    }

    // Presses the button and waits until the scene logged `line`.
    void PressUntil(std::string_view button, const std::string& line)
    {
        auto* pressed = driver->world.Find(button)->GetComponent<pelluvia::ButtonS>();
        pressed->OnMouseDownS();
        pressed->OnMouseUpAsButtonS();
        // A failed ASSERT ends only this helper; the calling test goes on with its next line.
        ASSERT_TRUE(RunUntil([&] { return !log.Containing(line).empty(); })) << line;
    }

    std::string Status() const
    {
        // The literal has to match BackendTestScene::statusTextName, the name SetUp gives the
        // label.
        return engine::Utf::ToUtf8(
            driver->world.Find("StatusText")->GetComponent<pelluvia::IPelText>()->Text());
    }

    engine::Object* sceneRoot = nullptr;
};

TEST_F(BackendTestSceneRoadTest, TheAccountSceneLogsInAndOutWithoutShowingTheKey)
{
    sceneRoot->AddComponent<pelluvia::TestAccountScene>();
    driver->Steps(2);
    EXPECT_EQ(Status(), "Session key: NONE.");
    PressUntil("LogIn", "Logged in.");
    EXPECT_EQ(Settings::SessionKey(), "session-key-1");
    EXPECT_EQ(Status(), "Session key: stored.\nBackend account ID: 3");
    PressUntil("Synchronize", "Account probably synchronized.");
    // Synchronizing replaces the account ID 3 that the login stored.
    EXPECT_EQ(Settings::BackendAccountId(), 5);
    PressUntil("LogOut", "Successfully logged out.");
    EXPECT_EQ(Settings::SessionKey(), std::nullopt);
    EXPECT_EQ(Form("/api/session/end").find("session_key")->second, "session-key-1");
    // Checked last, so that the search covers login, synchronization and logout together.
    EXPECT_TRUE(log.Containing("session-key-1").empty());
}

TEST_F(BackendTestSceneRoadTest, TheFeedbackSceneSendsItsTestText)
{
    sceneRoot->AddComponent<pelluvia::TestFeedbackScene>();
    driver->Steps(2);
    PressUntil("Synchronize", "Feedback send.");
    EXPECT_EQ(Form("/api/feedback").find("text")->second, "new test Feedback");
    // LogIn is not pressed in this test, so the one start request comes from sending the feedback.
    EXPECT_EQ(server->Count("/api/session/start"), 1) << "a session is started first";
}

} // namespace
