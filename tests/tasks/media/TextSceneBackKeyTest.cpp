#include "tasks/media/TextScene.h"

#include "app/AppRoot.h"
#include "home/HomeScene.h"
#include "settings/Settings.h"
#include "shell/AppWiring.h"
#include "shell/Main.h"
#include "shell/StartupSequence.h"
#include "storage/ServerHosts.h"
#include "tests/app/ServicesFixture.h"
#include "tests/support/SourceDir.h"
#include "ui/DialogM.h"

#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

#include <string>
#include <vector>

namespace pelluvia::test
{
namespace
{

// The app after a start without network, on its home screen, with the Escape key as the back
// key.
class TextSceneBackKeyTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        AppWiring::Connect(main->GetObject());
        driver.world.GetOrAddSystem<engine::Resources>().SetRoot(::test::SourceDir() / "resources");
        ServerHosts::staging = server->AddRefusingHost();
        Settings::SetUserAgeString("7");
        Settings::SetInt("wizard_shown", 1);
        Settings::SetInt("BackController", 1);
        const engine::Handle<StartupSequence> start = main->GetObject().AddComponent<StartupSequence>();
        ASSERT_TRUE(RunUntil([&] { return start.Get() && start.Get()->IsDone(); }, 0.1));
        DialogM::DestroyInstance();
    }
    void PressEscape()
    {
        driver.world.GetInput().InjectKey(engine::Key::Escape, true);
        driver.Step();
        driver.world.GetInput().InjectKey(engine::Key::Escape, false);
        driver.Step();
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

    PressEscape();
    driver.Steps(10);
    EXPECT_EQ(TextScene::OpenPage(), nullptr);
    EXPECT_FALSE(HomeScene::IsHidden());
    EXPECT_EQ(AppRoot::session.scenesStack, (std::vector<std::string>{"HomeScene"}));
}

} // namespace
} // namespace pelluvia::test
