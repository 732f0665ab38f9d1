/*
 * Plays the way from the home screen to the developer screen and back in the started app. SetUp
 * registers templates, connects the wiring and runs the startup to its end; the test then opens
 * the screen through the controller and leaves it by its home button. Screens are swapped over
 * several frames, so the test waits or steps before looking at them.
 */
#include "tests/app/ServicesFixture.h"
#include "tests/support/SourceDir.h"

#include "app/PelluviaController.h"
#include "devtools/ConsoleScene.h"
#include "devtools/DevPanel.h"
#include "home/HomeRequests.h"
#include "home/HomeScene.h"
#include "settings/Settings.h"
#include "shell/AppTemplates.h"
#include "shell/AppWiring.h"
#include "shell/Main.h"
#include "shell/StartupSequence.h"
#include "storage/ServerHosts.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Object.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Templates.h"

namespace pelluvia::test
{
namespace
{

// The app after a start without network, in developer mode, as the settings screen's
// developer button leaves it.
class DeveloperScreenRoadTest : public ServicesTest
{
protected:
    // The templates, the wiring and the resource folder must be in place before the startup
    // component is added, because the start builds on them. The stored age, wizard mark and
    // developer mode also have to be there before it runs.
    void SetUp() override
    {
        ServicesTest::SetUp();
        AppTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
        AppWiring::Connect(main->GetObject());
        driver.world.GetOrAddSystem<engine::Resources>().SetRoot(::test::SourceDir() / "resources");
        // A host that refuses connections stands in for the missing network.
        ServerHosts::staging = server->AddRefusingHost();
        Settings::SetUserAgeString("7");
        Settings::SetInt("wizard_shown", 1);
        Settings::SetDeveloperMode(true);
        // A handle is used because the component may be gone during the wait; the condition checks
        // it before asking whether the start is done.
        const engine::Handle<StartupSequence> start = main->GetObject().AddComponent<StartupSequence>();
        ASSERT_TRUE(RunUntil([&] { return start.Get() && start.Get()->IsDone(); }, 0.1));
        // Removes a dialog that the start may have left open, so that it does not stand in the way
        // of the screens.
        DialogM::DestroyInstance();
    }

    // Looks the screen up afresh and gives null if the root, the object or the component is
    // missing, so it can be polled while the screen is still being opened and asked again after it
    // has closed.
    static ConsoleScene* Screen()
    {
        engine::Object* objects = PelluviaController::oObjects.Get();
        engine::Object* screen = objects ? objects->FindChild("ConsoleScene") : nullptr;
        return screen ? screen->GetComponent<ConsoleScene>() : nullptr;
    }
};

TEST_F(DeveloperScreenRoadTest, TheDeveloperScreenOpensInPlaceOfHomeAndHomeComesBackWithThePanel)
{
    std::vector<bool> refreshes;
    // Notes the force argument of every refresh request from here on; the last one is checked
    // after the return to home.
    HomeRequests::catalogueRefreshWanted.Subscribe(
        main->GetObject(), [&refreshes](bool, bool force, std::uint64_t) { refreshes.push_back(force); });
    PelluviaController::LoadSettings(true);
    ASSERT_TRUE(RunUntil([] { return Screen() != nullptr; }));
    driver.Steps(2);
    EXPECT_EQ(HomeScene::InstanceOrNull(), nullptr) << "the home screen goes while the screen is open";
    EXPECT_FALSE(DevPanel::IsInstance());
    ASSERT_NE(Screen()->GetObject().FindDeep("SendLogs"), nullptr);

    Screen()->OnHomeButton();
    driver.Steps(3);
    EXPECT_EQ(Screen(), nullptr);
    EXPECT_NE(HomeScene::InstanceOrNull(), nullptr);
    ASSERT_TRUE(DevPanel::IsInstance()) << "leaving creates the developer panel again";
    EXPECT_TRUE(DevPanel::Instance()->IsBuilt());
    EXPECT_FALSE(refreshes.empty());
    EXPECT_TRUE(refreshes.back()) << "developer mode forces a catalogue refresh";
}

} // namespace
} // namespace pelluvia::test
