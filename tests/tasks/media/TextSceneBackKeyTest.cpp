#include "tasks/media/TextScene.h"

#include "app/AppRoot.h"
#include "home/HomeScene.h"
#include "settings/Settings.h"
#include "shell/Main.h"
#include "tests/shell/ShellFixture.h"

#include "engine/core/Object.h"

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The app after a start without network, on its home screen, with the Escape key as the back
// key.
class TextSceneBackKeyTest : public ShellTest
{
protected:
    void SetUp() override
    {
        ShellTest::SetUp();
        Settings::SetInt("BackController", 1);
        StartOfflineAtHome();
    }
};

TEST_F(TextSceneBackKeyTest, TheBackKeyClosesAnOpenTextPageAndTheHomeScreenShowsAgain)
{
    PelluviaController::LoadHowToPlay();
    TextScene* page = TextScene::OpenPage("HowToPlayScene");
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(main->infoObj.Get(), &page->GetObject()) << "the loader keeps its page";
    EXPECT_TRUE(HomeScene::IsHidden());
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"HomeScene", "HowToPlay"}));

    PressKey(engine::Key::Escape);
    driver.Steps(10);
    EXPECT_EQ(TextScene::OpenPage(), nullptr);
    EXPECT_FALSE(HomeScene::IsHidden());
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"HomeScene"}));
}

// One text page at a time: About opened over How to play takes that page's place.
TEST_F(TextSceneBackKeyTest, AboutOpenedOverHowToPlayReplacesThatPage)
{
    PelluviaController::LoadHowToPlay();
    ASSERT_NE(TextScene::OpenPage("HowToPlayScene"), nullptr);
    PelluviaController::LoadAbout();
    driver.Step();
    EXPECT_EQ(TextScene::OpenPage("HowToPlayScene"), nullptr);
    TextScene* about = TextScene::OpenPage("AboutScene");
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(main->infoObj.Get(), &about->GetObject());
}

} // namespace
} // namespace pelluvia::test
