/*
 * Presses the buttons of the account and feedback test scenes and checks what comes out: the calls
 * that reach the account, the lines logged and the status text. The scenes ask through static
 * signals of BackendTestScene, and a fake account subscribed to them in SetUp records each call
 * and answers by the success or the error callback, as `succeed` says. A scene has to be built
 * before its buttons are pressed, and a test that builds a second one destroys the first, because
 * objects are looked up by name in the whole world.
 */
#include "tests/devtools/DevtoolsFixture.h"

#include "app/DeveloperBuild.h"
#include "devtools/TestAccountScene.h"
#include "devtools/TestFeedbackScene.h"
#include "settings/Settings.h"
#include "ui/widgets/ButtonS.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/physics/BoxCollider.h"
#include "engine/text/Utf.h"

#include <optional>
#include <vector>

namespace
{

using pelluvia::BackendTestScene;
using pelluvia::Settings;
using Call = BackendTestScene::Call;

constexpr const char* storedKey = "secret-session-123456";
constexpr const char* refusal = "server says no";

// The texts the two scenes log, to pick their lines out of everything else logged.
constexpr const char* sceneLines[] = {
    "Log in button pressed.",
    "Logged in.",
    "Some error occurred while trying to log in.",
    "Log out button pressed.",
    "No session key is saved locally, cannot log out.",
    "Successfully logged out.",
    "Cannot log out, error message: ",
    "Account probably synchronized.",
    "Some error occurred while account sychronization.",
    "Feedback send.",
    "Some error occurred while senf feedback.",
    "Clear data button pressed, clearing saved data from preferences.",
    "Updating text status.",
};

// The developer test scenes of the account and of feedback, with a fake account behind the
// scenes' asks: each call succeeds or fails with `refusal` as scripted, a log-in storing
// storedKey and a log-out deleting it, as the real account does.
class BackendTestScenesTest : public test::DevtoolsFixture
{
protected:
    void SetUp() override
    {
        DevtoolsFixture::SetUp();
        // Skipping in SetUp keeps the test body from running as well, so the tests need no check
        // of their own and never meet the unset owner.
        if constexpr (!pelluvia::kDeveloperBuild)
            GTEST_SKIP() << "test scenes exist in developer builds only";
        // The subscriptions are tied to this object and end with it, which the last test uses to
        // take the account away.
        owner = &driver->world.CreateObject("FakeAccount");
        BackendTestScene::callRequested.Subscribe(
            *owner,
            [this](Call call, pelluvia::Backend::VoidCallback success, pelluvia::Backend::ErrorCallback error)
            {
                calls.push_back(call);
                // A refusal returns before the key is touched: a failed log-in stores nothing and
                // a failed log-out keeps the key.
                if (!succeed) return error(12, refusal);
                // The key changes before the success callback, so a status text written from that
                // callback already shows the new session.
                if (call == Call::LogIn) Settings::SetSessionKey(storedKey);
                if (call == Call::LogOut) Settings::SetSessionKey(std::nullopt);
                success();
            });
        // Answers by writing through the reference; a scene asking for the id gets whatever
        // accountId holds at that moment.
        BackendTestScene::accountIdAsked.Subscribe(*owner, [this](int& id) { id = accountId; });
        BackendTestScene::feedbackTextSet.Subscribe(*owner, [this](std::string_view text)
                                                    { feedbackText = std::string(text); });
    }

    // A scene of the four buttons and the status text with the scene component on its root.
    template <class Scene>
    Scene& BuildScene()
    {
        engine::Object& root = driver->world.CreateObject("TestScene");
        // Kept so that a test can destroy this scene before it builds the next.
        sceneRoot = &root;
        for (std::string_view name : BackendTestScene::buttonNames)
        {
            engine::Object& object = driver->world.CreateObject(std::string(name), &root);
            object.AddComponent<engine::BoxCollider>().size = {100.0f, 60.0f, 0.0f};
            object.AddComponent<pelluvia::ButtonS>();
        }
        pelluvia::UTextCreate::CreateUiTextGO(&root, std::string(BackendTestScene::statusTextName), false);
        // Added last, so the buttons and the status text are already there when the scene looks
        // for them.
        Scene& scene = root.AddComponent<Scene>();
        // Lets the scene get through its first frame, on which it writes the session into the
        // status text.
        Frames(2);
        return scene;
    }

    // A full tap, down and then up, followed by two frames for its effects. The button must exist:
    // the result of the lookup is used unchecked.
    void Press(std::string_view name)
    {
        auto* button = driver->world.Find(name)->GetComponent<pelluvia::ButtonS>();
        button->OnMouseDownS();
        button->OnMouseUpAsButtonS();
        Frames(2);
    }

    std::string Status() const
    {
        const pelluvia::IPelText* text = driver->world.Find("StatusText")->GetComponent<pelluvia::IPelText>();
        return engine::Utf::ToUtf8(text->Text());
    }

    // The scenes' own lines logged since the last Clear, in order.
    std::vector<std::string> SceneLines() const
    {
        std::vector<std::string> picked;
        // The empty text matches every logged line. Each line is reduced to the fixed text it
        // contains, so the refusal that follows "Cannot log out, error message: " does not matter,
        // and the break lets a line count only once.
        for (const std::string& line : log.Containing(""))
            for (const char* text : sceneLines)
                if (line.find(text) != std::string::npos)
                {
                    picked.push_back(text);
                    break;
                }
        return picked;
    }

    engine::Object* owner = nullptr;
    engine::Object* sceneRoot = nullptr;
    std::vector<Call> calls;
    bool succeed = true;
    // Zero means no account id: the status text gets its id line only from 1 upwards.
    int accountId = 0;
    std::string feedbackText;
};

TEST_F(BackendTestScenesTest, ButtonsCallTheAccountAndTellTheOutcome)
{
    const std::string none = "Session key: NONE.";
    const std::string stored = "Session key: stored.";
    // One press in a scene built anew: the state before it, how the account answers, and the call,
    // lines and status expected.
    const struct Case
    {
        bool feedbackScene;
        const char* button;
        bool keyStored;
        bool succeed;
        // Empty where the press must not reach the account: clearing data, and logging out with no
        // key stored.
        std::optional<Call> call;
        // The order is part of the check. When a log-out or a synchronization fails, the status is
        // updated before the error is logged, while a failed log-in logs first.
        std::vector<std::string> lines;
        // The status without its id line, which the loop adds. A refused log-out or
        // synchronization shows the account's message, but a refused log-in shows the session
        // again.
        std::string status;
    } cases[] = {
        {false,
         "LogIn",
         false,
         true,
         Call::LogIn,
         {"Log in button pressed.", "Logged in.", "Updating text status."},
         stored},
        {false,
         "LogIn",
         false,
         false,
         Call::LogIn,
         {"Log in button pressed.", "Some error occurred while trying to log in.", "Updating text status."},
         none},
        {false,
         "LogOut",
         true,
         true,
         Call::LogOut,
         {"Log out button pressed.", "Successfully logged out.", "Updating text status."},
         none},
        {false,
         "LogOut",
         true,
         false,
         Call::LogOut,
         {"Log out button pressed.", "Updating text status.", "Cannot log out, error message: "},
         refusal},
        {false,
         "LogOut",
         false,
         true,
         std::nullopt,
         {"Log out button pressed.", "No session key is saved locally, cannot log out."},
         none},
        {false, "Synchronize", true, true, Call::Synchronize, {"Account probably synchronized."}, stored},
        {false,
         "Synchronize",
         true,
         false,
         Call::Synchronize,
         {"Updating text status.", "Some error occurred while account sychronization."},
         refusal},
        {true, "Synchronize", true, true, Call::SendFeedback, {"Feedback send."}, stored},
        {true,
         "Synchronize",
         true,
         false,
         Call::SendFeedback,
         {"Updating text status.", "Some error occurred while senf feedback."},
         refusal},
        {false,
         "ClearData",
         true,
         true,
         std::nullopt,
         {"Clear data button pressed, clearing saved data from preferences.", "Updating text status."},
         "Cleaned locally saved data."},
        {true,
         "ClearData",
         true,
         true,
         std::nullopt,
         {"Clear data button pressed, clearing saved data from preferences.", "Updating text status."},
         "Cleaned locally saved data."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.feedbackScene ? "feedback " : "account ") + c.button +
                     (c.succeed ? " succeeding" : " failing") + (c.keyStored ? " with a key" : ""));
        // Set before the scene is built, because its first frame already shows the session.
        Settings::SetSessionKey(c.keyStored ? std::optional<std::string_view>(storedKey) : std::nullopt);
        Settings::SetBackendAccountId(c.keyStored ? 9 : 0);
        if (c.feedbackScene)
            BuildScene<pelluvia::TestFeedbackScene>();
        else
            BuildScene<pelluvia::TestAccountScene>();
        succeed = c.succeed;
        // Building the scene has logged a status update of its own; clearing here leaves only what
        // the press causes.
        calls.clear();
        log.Clear();
        Press(c.button);
        EXPECT_EQ(calls, c.call ? std::vector<Call>{*c.call} : std::vector<Call>{});
        EXPECT_EQ(SceneLines(), c.lines);
        std::string status = c.status;
        // Only a session status carries the id line, and only with an id of at least 1. A
        // synchronization with a key thus ends as "Session key: stored." with id 9 below it, while
        // a log-in from nothing has id 0 and no second line.
        if ((status == stored || status == none) && Settings::BackendAccountId() >= 1)
            status += "\nBackend account ID: 9";
        EXPECT_EQ(Status(), status);
        EXPECT_EQ(Status().find(storedKey), std::string::npos);
        EXPECT_TRUE(log.Containing(storedKey).empty()) << "the key is never logged";
        // Otherwise the lookup by name could find this scene's buttons in the next round.
        driver->world.DestroyImmediate(*sceneRoot);
        // A pause, so the presses of the next case make no series of quick taps.
        driver->Steps(1, 2.0);
    }
}

TEST_F(BackendTestScenesTest, AfterClearingDataALogOutSendsNothing)
{
    Settings::SetSessionKey(storedKey);
    Settings::SetBackendAccountId(9);
    BuildScene<pelluvia::TestAccountScene>();
    // Clearing removes both the key and the account id, so the log-out that follows stops at the
    // missing key, although the account would have accepted it.
    Press("ClearData");
    EXPECT_EQ(Settings::SessionKey(), std::nullopt);
    EXPECT_EQ(Settings::BackendAccountId(), 0);
    Press("LogOut");
    EXPECT_TRUE(calls.empty()) << "without a stored key the log-out sends nothing";
}

TEST_F(BackendTestScenesTest, TheFirstFrameShowsTheSessionAndSetsTheFeedbackText)
{
    // Settings hold no id here, so the 42 can only come from the fake account's answer to the
    // signal.
    accountId = 42;
    BuildScene<pelluvia::TestAccountScene>();
    EXPECT_EQ(Status(), "Session key: NONE.\nBackend account ID: 42") << "the account's own id counts too";
    EXPECT_EQ(feedbackText, "") << "only the feedback scene sets the text";
    driver->world.DestroyImmediate(*sceneRoot);

    // Back to zero, or the second scene would show the id line as well.
    accountId = 0;
    Settings::SetSessionKey(storedKey);
    BuildScene<pelluvia::TestFeedbackScene>();
    EXPECT_EQ(Status(), "Session key: stored.");
    EXPECT_EQ(feedbackText, pelluvia::TestFeedbackScene::testText);
}

TEST_F(BackendTestScenesTest, MissingButtonsAreIgnored)
{
    // A root with no children, so the status text is missing along with the buttons. The scene
    // must still update its status once, not on each of the three frames, and log no error.
    driver->world.CreateObject("Bare").AddComponent<pelluvia::TestAccountScene>();
    Frames(3);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Containing("Updating text status.").size(), 1u);
}

TEST_F(BackendTestScenesTest, WithoutAnAccountBehindTheScenesCallsFailWithAMessage)
{
    // Destroying the owner ends its subscriptions, so nobody answers the call.
    driver->world.DestroyImmediate(*owner);
    Settings::SetSessionKey(storedKey);
    BuildScene<pelluvia::TestFeedbackScene>();
    // In the feedback scene this button sends the feedback. With nobody to take the call it must
    // still end as a failure, with a message in the status and the error line logged once.
    Press("Synchronize");
    EXPECT_EQ(Status(), BackendTestScene::noServiceMessage);
    EXPECT_EQ(log.Containing("Some error occurred while senf feedback.").size(), 1u);
    EXPECT_TRUE(log.Containing("Feedback send.").empty());
}

} // namespace
