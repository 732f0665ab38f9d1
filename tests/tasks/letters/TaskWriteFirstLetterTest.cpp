#include "tasks/letters/TaskWriteFirstLetterScript.h"

#include "app/PelluviaController.h"
#include "tests/tasks/letters/LettersFixture.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

constexpr const char* writeTask = R"({"id": 1, "type": "write_first_letter", "points": 1, "data": {
    "title": "Write the first letter"}})";

using WriteScreen = TaskWriteFirstLetterScript;

class TaskWriteFirstLetterTest : public LettersTest
{
protected:
    void SetUp() override
    {
        LettersTest::SetUp();
        UseTask(writeTask);
    }
};

TEST_F(TaskWriteFirstLetterTest, ShowingTheSlateIsNotYetDoneAStrokeOnItIs)
{
    auto& screen = Start<WriteScreen>();
    ASSERT_NE(screen.Slate(), nullptr);
    Run(3.0);
    EXPECT_FALSE(IsDone(screen)) << "nothing written yet";
    const float p = PelluviaController::padding;
    const engine::Vec3 c = screen.Slate()->Position();
    // A short stroke leaves ink but is not yet a letter.
    Drag(c, {c.x + 3.0f * p, c.y, c.z});
    EXPECT_GT(screen.Dots(), 1);
    EXPECT_FALSE(IsDone(screen));
    Drag({c.x, c.y + 3.0f * p, c.z}, {c.x, c.y - 3.0f * p, c.z});
    EXPECT_GE(screen.InkLength(), WriteScreen::doneLength * p);
    EXPECT_TRUE(IsDone(screen));
}

TEST_F(TaskWriteFirstLetterTest, AStrokeBeginningOffTheSlateLeavesNoInk)
{
    auto& screen = Start<WriteScreen>();
    ASSERT_NE(screen.Slate(), nullptr);
    const engine::Vec3 c = screen.Slate()->Position();
    const float outside = PelluviaController::ScreenWidth / 2.0f - 5.0f;
    Drag({outside, c.y, c.z}, c);
    EXPECT_EQ(screen.Dots(), 0);
    EXPECT_FALSE(IsDone(screen));
}

TEST_F(TaskWriteFirstLetterTest, TheHandWritesAStrokeInAnAutomaticTest)
{
    auto& screen = Start<WriteScreen>();
    SolveByHand(screen, 10.0);
    EXPECT_GT(screen.Dots(), 0);
    EXPECT_TRUE(IsDone(screen));
}

} // namespace
} // namespace pelluvia::test
