#include "tasks/choice/TaskChooseAnswersImagesScript.h"
#include "tasks/choice/TaskChooseAnswersOppositScript.h"

#include "content/tasks/TaskChooseAnswers.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

// Sample lesson 104's tasks of the given view on their screens.
class ChooseImagesOppositesPixelTest : public SampleTaskPixelTest
{
protected:
    void OpenSampleTask(int taskId, TaskChooseAnswers::View view)
    {
        ASSERT_NO_FATAL_FAILURE(SampleTaskPixelTest::OpenSampleTask(taskId));
        const auto* choose = dynamic_cast<TaskChooseAnswers*>(task);
        ASSERT_NE(choose, nullptr);
        ASSERT_EQ(choose->view, view);
    }

    static void Choose(TaskChooseAnswersScript& screen, int idx)
    {
        screen.SelectButton(idx, false);
        screen.ClickUpItemEffect(idx, false);
    }
};

// "Who lives in the water?": six square tiles, the whale and the dolphin chosen.
TEST_F(ChooseImagesOppositesPixelTest, TheSquareTiles)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(2, TaskChooseAnswers::View::Images);
    auto& screen = StartIn<TaskChooseAnswersImagesScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 6u);
    // The frame's fallback caption colour is white, as the tiles are: the work area gives its own.
    const engine::Color caption = screen.itemFontColorDef;
    EXPECT_GT(caption.a, 0.0f);
    EXPECT_LT(caption.r + caption.g + caption.b, 1.5f);
    // Six tiles in two rows fill the screen below the question instead of one short band.
    EXPECT_NE(screen.answerObjects[0]->GetComponent<ItemAnim>()->startPosition.y,
              screen.answerObjects[5]->GetComponent<ItemAnim>()->startPosition.y);
    Choose(screen, 2);
    Choose(screen, 4);
    shot.Steps(30);
    EXPECT_TRUE(screen.answerObjects[2]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_TRUE(screen.answerObjects[4]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(shot.Save("choose-images").empty());
}

// "Turn the card that shines in the day": three cards, the sun card turned to the night.
TEST_F(ChooseImagesOppositesPixelTest, TheOppositeCards)
{
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot)) GTEST_SKIP() << shot.SkipReason();
    OpenSampleTask(3, TaskChooseAnswers::View::Opposites);
    auto& screen = StartIn<TaskChooseAnswersOppositScript>(shot);
    ASSERT_TRUE(screen.IsTaskSet());
    ASSERT_EQ(screen.answerObjects.size(), 3u);
    Choose(screen, 0);
    shot.Steps(90);
    EXPECT_FALSE(screen.IsFrontUp(0));
    EXPECT_TRUE(screen.isCorrectAllAnswers);
    EXPECT_FALSE(shot.Save("choose-opposites").empty());
}

} // namespace
} // namespace pelluvia::test
