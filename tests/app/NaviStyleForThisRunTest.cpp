#include "app/PelluviaController.h"

#include "player/DonePanel.h"
#include "player/PlayerWiring.h"
#include "player/TransitionScreen.h"
#include "settings/Features.h"
#include "settings/Settings.h"
#include "tasks/drawing/TaskColorizeImageScript.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

// The style asked for on the command line (`--navi old|new`) over whatever the stored developer
// choice and the server's "ForceNewNav" would choose, without storing anything.
class NaviStyleForThisRunTest : public test::AppTest
{
protected:
    void SetUp() override
    {
        test::AppTest::SetUp();
        PlayerWiring::Connect(driver.world.CreateObject("Main"));
    }
};

TEST_F(NaviStyleForThisRunTest, TheAskedStyleWinsAndNothingIsStored)
{
    struct Case
    {
        const char* what;
        bool stored;
        bool developerSet;
        bool serverForces;
        bool asked;
    };
    const Case cases[] = {
        {"old over the server's force", false, false, true, false},
        {"old over a stored new style", true, false, false, false},
        {"new over a developer's old choice", false, true, false, true},
        {"new with nothing stored", false, false, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PelluviaController::ResetForTests();
        Features::ResetForTests();
        Settings::SetFlag(Settings::NaviNewMode, c.stored);
        Settings::SetFlag(Settings::NaviModeDevSetted, c.developerSet);
        if (c.serverForces) Features::flags["ForceNewNav"] = "true";
        PelluviaController::SetNaviStyleForThisRun(c.asked);
        PelluviaController::InitNewNav();
        EXPECT_EQ(PelluviaController::IsNewNavi, c.asked);
        EXPECT_EQ(Settings::HasFlag(Settings::NaviNewMode), c.stored) << "the run's choice is not stored";
        // The player's pieces take the style with it.
        EXPECT_EQ(TransitionScreen::isNewStyle, c.asked);
        EXPECT_EQ(DonePanel::isNewStyle, c.asked);
        EXPECT_EQ(TaskColorizeImageScript::isDoneBar, !c.asked);
        // A later choice (the navigation experiment's) keeps it.
        PelluviaController::InitNewNav();
        EXPECT_EQ(PelluviaController::IsNewNavi, c.asked);
    }
}

} // namespace
} // namespace pelluvia
