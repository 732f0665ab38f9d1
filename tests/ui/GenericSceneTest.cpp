/*
 * Tests the dialogue that offers to cancel a running download, and the text line that sums up how
 * long a scene took to load. A fake icon in the test world answers the two static events through
 * which GenericScene asks about a download and cancels it. Button presses go in through DialogM,
 * and the outcome is read from the recorded analytics events and from the icon's counter. Those
 * events and the open dialogue are shared static state, hence the resets before and after each
 * test.
 */
#include "ui/dialogs/GenericScene.h"

#include "app/AppRoot.h"
#include "platform/AnalyticsClient.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/LogCapture.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A lesson icon as the home screen answers for it.
class FakeIcon final : public engine::Component
{
public:
    bool downloading = true;
    int cancels = 0;
};

class GenericSceneTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        GenericScene::ResetForTests();
        DialogM::ResetForTests();
        // Set after the resets, so that they cannot undo it.
        AppRoot::session.didStart = true;
        icon = &driver.world.CreateObject("Icon").AddComponent<FakeIcon>();
        engine::Object& home = driver.world.CreateObject("Home");
        // The answer goes back through the bool reference. A component that is not a FakeIcon
        // leaves it unchanged.
        GenericScene::iconDownloadingAsked.Subscribe(home,
                                                     [](const engine::Component& c, bool& downloading)
                                                     {
                                                         if (const auto* fake =
                                                                 dynamic_cast<const FakeIcon*>(&c))
                                                             downloading = fake->downloading;
                                                     });
        // Counts the request and also ends the download, so the icon no longer reports one
        // afterwards.
        GenericScene::iconCancelAsked.Subscribe(home,
                                                [](engine::Component& c)
                                                {
                                                    if (auto* fake = dynamic_cast<FakeIcon*>(&c))
                                                    {
                                                        ++fake->cancels;
                                                        fake->downloading = false;
                                                    }
                                                });
    }
    void TearDown() override
    {
        // Runs before the fixture's members are destroyed, so the world and its subscribed object
        // still exist during these resets.
        DialogM::ResetForTests();
        GenericScene::ResetForTests();
        ::test::ResetAppState();
    }

    // Collects the reported choices of all dialogues so far, oldest first. A choice that is not
    // stored as a string would make std::get throw.
    std::vector<std::string> Choices() const
    {
        std::vector<std::string> choices;
        for (const auto& event : AnalyticsClient::Instance().Events())
            if (event.name == "cancelDownloadShown")
                for (const auto& [key, value] : event.properties)
                    if (key == "choice") choices.push_back(std::get<std::string>(value));
        return choices;
    }

    ::test::FrameDriver driver;
    FakeIcon* icon = nullptr;
};

TEST_F(GenericSceneTest, TheDownloadDialogueReportsTheChoice)
{
    struct Case
    {
        const char* name;
        bool downloadingAtClick;
        int button;
        const char* choice;
        int cancels;
    };
    // Button 0 is no and 1 is yes. Only a no during the download reaches the icon; a no after its
    // end is reported as "auto" and cancels nothing.
    const Case cases[] = {
        {"no while downloading", true, 0, "cancel", 1},
        {"yes while downloading", true, 1, "wait", 0},
        // The later branch wins over "auto".
        {"yes after the download finished", false, 1, "wait", 0},
        {"no after the download finished", false, 0, "auto", 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case leaves the icon with its download ended and one cancel counted, so both
        // are put back for each case.
        icon->downloading = true;
        icon->cancels = 0;
        ASSERT_TRUE(GenericScene::CancelDownloadDialogue_Show(*icon));
        // Open already: a second one is refused and changes nothing.
        EXPECT_FALSE(GenericScene::CancelDownloadDialogue_Show(*icon));
        // Changed while the dialogue is open, which plays a download that finishes before the user
        // answers.
        icon->downloading = c.downloadingAtClick;
        // Events pile up over the cases, so each case checks for exactly one more than before.
        const std::size_t before = Choices().size();
        DialogM::ButtonPressed(c.button);
        // Half a second for the dialogue to close. The next case depends on it, because an open
        // dialogue refuses another.
        driver.Steps(30, 1.0 / 60.0);
        ASSERT_EQ(Choices().size(), before + 1);
        EXPECT_EQ(Choices().back(), c.choice);
        EXPECT_EQ(icon->cancels, c.cancels);
        EXPECT_FALSE(GenericScene::CancelDownloadDialogueShown());
    }
}

TEST_F(GenericSceneTest, ProfilingWritesOneLineOfBlocks)
{
    GenericScene& scene = driver.world.CreateObject("Scene").AddComponent<GenericScene>();
    {
        // The capture lives only in this inner block, around the one call that is made too early,
        // before any loading has been started.
        const engine::LogCapture log;
        scene.ProfileStartBlock("early");
        EXPECT_TRUE(log.Mentions("Profiler wasn't inited properly!! some flow bug!!!"));
    }
    scene.ProfileStartLoadingScene("HomeScene");
    scene.ProfileStartBlock("icons");
    scene.ProfileEndAndStartBlock("texts");
    scene.ProfileEndBlock();
    const std::string line = scene.ProfileLine(0.0f);
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    EXPECT_EQ(line.rfind("HomeScene loaded in = ", 0), 0u) << line;
    // The measured times differ from run to run, so only the text around them is checked. With
    // "icons" right after the bracket, the block started too early has left no entry ahead of it.
    EXPECT_NE(line.find("s (icons:"), std::string::npos) << line;
    EXPECT_NE(line.find("; texts:"), std::string::npos) << line;
    EXPECT_NE(line.find(") lessCount=0"), std::string::npos) << line;
}

} // namespace
} // namespace pelluvia
