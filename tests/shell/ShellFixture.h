#pragma once

#include "tests/app/ServicesFixture.h"
#include "tests/support/SourceDir.h"

#include "settings/Settings.h"
#include "shell/AppWiring.h"
#include "shell/StartupSequence.h"
#include "storage/ServerHosts.h"
#include "ui/dialogs/DialogM.h"

#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/resources/Resources.h"

namespace pelluvia::test
{

// The services fixture with the whole app wiring on the root component and the built-in
// resources shipped in the source tree, on the fake clock. The staging host is the loopback
// server, which answers nothing (every document is a 404) unless a test sets files or
// starts without network. Nothing has started yet: StartApp runs the start-up.
class ShellTest : public ServicesTest
{
protected:
    void SetUp() override
    {
        ServicesTest::SetUp();
        AppWiring::Connect(main->GetObject());
        driver.world.GetOrAddSystem<engine::Resources>().SetRoot(::test::SourceDir() / "resources");
    }

    // A child's age is stored and the welcome wizard is done: the start ends on the home screen.
    static void AgeAndWizardDone()
    {
        Settings::SetUserAgeString("7");
        Settings::SetInt("wizard_shown", 1);
    }
    // An installation that has run this version before, with an age and the wizard done.
    static void KnownUser()
    {
        Settings::SetString("app_version", Settings::APP_VERSION());
        AgeAndWizardDone();
    }

    // Adds a start-up sequence to the root component (kept in `start`) and steps frames of 0.1 s
    // on the fake clock until it is done; false when it is not done after 60 s of real time.
    bool StartApp()
    {
        start = main->GetObject().AddComponent<StartupSequence>();
        return RunUntil([&] { return start.Get() && start.Get()->IsDone(); }, 0.1);
    }

    // A start without network (the staging host refuses connections) of a child whose age is
    // stored and whose wizard is done, up to the home screen; the no-internet dialog the start
    // opens is closed. A start that does not end fails the test.
    void StartOfflineAtHome()
    {
        ServerHosts::staging = server->AddRefusingHost();
        AgeAndWizardDone();
        ASSERT_TRUE(StartApp());
        DialogM::DestroyInstance();
    }

    // Presses `key` for one frame and lets it go in the next.
    void PressKey(engine::Key key)
    {
        driver.world.GetInput().InjectKey(key, true);
        driver.Step();
        driver.world.GetInput().InjectKey(key, false);
        driver.Step();
    }

    // The start-up sequence of the last StartApp; absent before it.
    engine::Handle<StartupSequence> start;
};

} // namespace pelluvia::test
