/*
 * Shows a default choose-answers screen through an off-screen shot's camera, chooses the first
 * answer and saves the picture. The camera swap comes before the screen is built, and frames are
 * stepped after building, running and choosing so that each stage can take effect before it is
 * checked.
 */
#include "tasks/choice/TaskChooseAnswersDefaultScript.h"

#include "content/tasks/TaskChooseAnswers.h"
#include "tests/support/app/PixelShot.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

class ChoosePixelTest : public FrameworkTest
{
};

// The default plates of "Who made the world?" with the right answer chosen.
TEST_F(ChoosePixelTest, TheDefaultPlates)
{
    // The world's own camera goes first, leaving the shot's camera to take its place as the main
    // one.
    if (engine::Object* camera = driver.world.Find("MainCamera")) driver.world.DestroyImmediate(*camera);
    ::test::PixelShot shot(driver);
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::mainCamera = &shot.Camera();
    auto* choose = dynamic_cast<TaskChooseAnswers*>(task);
    ASSERT_NE(choose, nullptr);
    // The paths are cleared before the screen component is added, so its building already finds
    // answers without pictures.
    for (Answer& answer : choose->answers)
        answer.imagePaths.clear();
    engine::Object& obj = driver.world.CreateObject("TaskChooseAnswers", taskObject);
    auto& screen = obj.AddComponent<TaskChooseAnswersDefaultScript>();
    shot.Steps(40);
    ASSERT_TRUE(screen.IsTaskSet());
    screen.RunTaskSafe();
    shot.Steps(10);
    screen.SelectButton(0, false);
    screen.ClickUpItemEffect(0, false);
    shot.Steps(30);
    ASSERT_EQ(screen.answerObjects.size(), 2u);
    EXPECT_TRUE(screen.answerObjects[0]->GetComponent<ItemAnim>()->isSelected);
    EXPECT_FALSE(shot.Save("choose-default").empty());
}

} // namespace
} // namespace pelluvia::test
