#include "FrameworkFixture.h"

#include "scores/DiamondScorePanel.h"
#include "tasks/framework/FrameworkWiring.h"
#include "ui/dialogs/DialogM.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/TextByLetters.h"

#include "engine/core/Object.h"

#include <string>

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

// Diamonds won on a verse board join the task that owns the board and the diamonds counter;
// asked for, a yellow "+n" ("n" below 1) rises under the board's fly parent at the given place.
TEST_F(FrameworkTest, DiamondsWonOnAVerseBoardJoinTheTaskAndTheCounter)
{
    FrameworkWiring::Connect(driver.world.CreateObject("Wiring"));
    ProbeTaskScript& probe = AddProbe(0.0f);
    Run(0.5);
    DiamondScorePanel* diamonds = DiamondScorePanel::Instance();
    ASSERT_NE(diamonds, nullptr);
    const struct Case
    {
        const char* what;
        bool withTask;
        int itemScore;
        bool isFlyShow;
        const char16_t* flyText;
    } cases[] = {
        {"a task's board with the fly-out", true, 3, true, u"+3"},
        {"no fly-out", true, 2, false, nullptr},
        {"a board without a task", false, 4, true, u"+4"},
        {"a score below one has no plus", true, 0, true, u"0"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Object& flyParent = driver.world.CreateObject("Board", taskObject);
        const int taskBefore = probe.TaskAdditionalScore();
        const float counterBefore = diamonds->ActualScore();
        const engine::Vec3 at{120.0f, -40.0f, -5.0f};
        TextByLetters::scoreAdded.Raise(c.withTask ? &probe : nullptr, c.itemScore, c.isFlyShow, at,
                                        flyParent);
        EXPECT_EQ(probe.TaskAdditionalScore(), taskBefore + (c.withTask ? c.itemScore : 0));
        EXPECT_FLOAT_EQ(diamonds->ActualScore(), counterBefore + static_cast<float>(c.itemScore));
        engine::Object* fly = flyParent.FindChild("oScoreFly");
        ASSERT_EQ(fly != nullptr, c.flyText != nullptr);
        if (!fly) continue;
        const IPelText* text = fly->FindChild("Text")->GetComponent<IPelText>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->Text(), c.flyText);
        EXPECT_EQ(text->Color(), (engine::Color{1.0f, 0.92f, 0.016f, 1.0f}));
    }
    DiamondScorePanel::DestroyInstance();
}

// A right letter on a verse board marks an opened task viewed, and leaves a later status alone.
TEST_F(FrameworkTest, ARightLetterOnAVerseBoardMarksItsTaskViewed)
{
    FrameworkWiring::Connect(driver.world.CreateObject("Wiring"));
    ProbeTaskScript& probe = AddProbe(0.0f);
    Run(0.5);
    probe.currStatus = TaskResult::Status::Opened;
    TextByLetters::taskViewed.Raise(probe);
    EXPECT_EQ(probe.currStatus, TaskResult::Status::FullyViewed);
    probe.currStatus = TaskResult::Status::Done;
    TextByLetters::taskViewed.Raise(probe);
    EXPECT_EQ(probe.currStatus, TaskResult::Status::Done);
}

} // namespace
} // namespace pelluvia::test
