/*
 * Follows one pick through the wired home screen: the find button opens a list of forty lessons, a
 * tapped row becomes home's selection, and the delayed close brings home back into view. The shell
 * wiring made in SetUp joins the page to home, and time moves on only through the driver's steps.
 */
#include "tasks/media/TextScene.h"

#include "app/AppRoot.h"
#include "home/HomeScene.h"
#include "shell/HomeShellWiring.h"
#include "shell/ShellWiring.h"
#include "tests/home/HomeSceneFixture.h"
#include "tests/support/app/WithPlainHomeGrid.h"

#include "engine/core/Object.h"

#include <gtest/gtest.h>

namespace
{

using pelluvia::HomeScene;
using pelluvia::TextScene;

// The home screen's lessons list as the shell wires it.
class TextSceneHomeTest : public test::WithPlainHomeGrid<test::HomeSceneFixture>
{
protected:
    void SetUp() override
    {
        HomeSceneFixture::SetUp();
        TextScene::ResetForTests();
        engine::Object& wiring = driver->world.CreateObject("Wiring");
        pelluvia::ShellWiring::Connect(wiring);
        pelluvia::HomeShellWiring::Connect(wiring);
    }
};

TEST_F(TextSceneHomeTest, APickScrollsHomeToTheLessonAndClosesTheListAFifthOfASecondLater)
{
    HomeScene& home = PlainGrid(40);
    ASSERT_FALSE(HomeScene::IsHidden());
    home.OnClickBtnFindLesson();
    TextScene* page = TextScene::OpenPage("LessonsListScene");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(pelluvia::AppRoot::LastActiveScene(), "LessonsListScene");
    EXPECT_TRUE(HomeScene::IsHidden()) << "the list hides the home screen";
    EXPECT_EQ(page->AllLessonsInfoList().size(), 40u);

    // The selection changes inside this call, before any step runs, while the closing waits. Six
    // steps must leave the list open and sixteen must have closed it.
    page->OnClickTextAsBtn(30);
    EXPECT_EQ(home.SelectedIconIdx(), 30);
    driver->Steps(6);
    EXPECT_EQ(TextScene::OpenPage(), page) << "the list stays a moment";
    driver->Steps(10);
    EXPECT_EQ(TextScene::OpenPage(), nullptr);
    EXPECT_FALSE(HomeScene::IsHidden()) << "closing shows the home screen again";
    EXPECT_NE(pelluvia::AppRoot::LastActiveScene(), "LessonsListScene");
    // The scroll gets 56 steps in all, counted from the tap.
    driver->Steps(40);
    EXPECT_TRUE(home.AnimHelperIsIconVisible(30)) << "home scrolled to the picked lesson";
}

} // namespace
