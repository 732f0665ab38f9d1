#include "FrameworkFixture.h"

#include "tasks/framework/FrameworkWiring.h"
#include "ui/dialogs/DialogM.h"

namespace pelluvia::test
{
namespace
{

TEST_F(FrameworkTest, ADialogHoldsTheRunningTaskPausedUntilItsLastHoldEnds)
{
    FrameworkWiring::Connect(driver.world.CreateObject("Wiring"));
    ProbeTaskScript& probe = AddProbe(0.0f);
    Run(0.5);
    lesson->SetCurrentTaskScript(&probe);
    ASSERT_FALSE(probe.IsPaused());

    DialogM::onScenePause.Raise(true);
    EXPECT_TRUE(probe.IsPaused());
    // An input dialog over the modal one, then closed first.
    DialogM::onScenePause.Raise(true);
    DialogM::onScenePause.Raise(false);
    EXPECT_TRUE(probe.IsPaused());
    DialogM::onScenePause.Raise(false);
    EXPECT_FALSE(probe.IsPaused());
    // An end without a hold changes nothing, and the next hold pauses again.
    DialogM::onScenePause.Raise(false);
    EXPECT_FALSE(probe.IsPaused());
    DialogM::onScenePause.Raise(true);
    EXPECT_TRUE(probe.IsPaused());
}

} // namespace
} // namespace pelluvia::test
