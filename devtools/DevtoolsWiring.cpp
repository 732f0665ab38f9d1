/*
 * Binds the developer tools to signals raised by the layers below them. The handlers capture
 * nothing and look their tool up when the signal fires, so a console or test created after the
 * wiring is still reached, and one that does not exist is skipped. Connect has two parts: the
 * language and screen height handlers are subscribed in every build, the rest in developer builds
 * alone. ConnectShellHooks does the same for signals that the caller passes in.
 */
#include "devtools/DevtoolsWiring.h"

#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "devtools/AutoTest.h"
#include "devtools/Console.h"
#include "devtools/ConsoleScene.h"
#include "devtools/DevPanel.h"
#include "player/LessonPlayerEvents.h"
#include "settings/Settings.h"
#include "storage/SpriteCollectionUtils.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "ui/drawing/CalcScaleIcon.h"

namespace pelluvia
{

void DevtoolsWiring::Connect(const engine::Instance& owner)
{
    Settings::languageSwitched.Subscribe(owner,
                                         [](std::string_view, bool)
                                         {
                                             // The setting is read on each switch, not at wiring
                                             // time, so a test turned on later is told as well.
                                             if (Settings::AutoTest()) AutoTest::OnChangeLanguage();
                                         });
    PelluviaController::screenHeightMeasured.Subscribe(owner,
                                                       [](float height)
                                                       {
                                                           // Without a console the height is dropped, not kept
                                                           // for one that opens later.
                                                           if (Console* console =
                                                                   PelluviaController::console.Get())
                                                               console->SetSliderValue(height);
                                                       });
    // The order matters: what stands above this line runs in every build, what stands below it
    // only in developer builds. The code below is still compiled in a release build, so it must
    // keep building there.
    if constexpr (!kDeveloperBuild) return;
    ConsoleScene::Connect(owner);
    DevPanel::Connect(owner);
    TaskScreenEvents::logConsoleRequested.Subscribe(owner, [] { Console::ShowConsole(false, false); });
    // A word too long for its line and a picture set too large for one atlas show the developer
    // what the layout warned about.
    CalcScaleIcon::wordTooLong.Subscribe(owner, [] { Console::ShowConsole(false, false); });
    SpriteCollectionUtils::atlasTooLarge.Subscribe(owner, [] { Console::ShowConsole(false, false); });
    TaskScreenEvents::autoTestTaskInit.Subscribe(owner,
                                                 [](TaskScript& screen)
                                                 {
                                                     // Only a test that already exists is set up for the
                                                     // task; this handler does not create one.
                                                     if (AutoTest* test = AutoTest::state.instance.Get())
                                                         test->InitAutoTestInTask(screen);
                                                 });
    TaskScreenEvents::autoTestCheckOnNotDone.Subscribe(owner,
                                                       []
                                                       {
                                                           if (AutoTest* test =
                                                                   AutoTest::state.instance.Get())
                                                               test->SetCheckOnNotDone();
                                                       });
    TaskScreenEvents::autoTestTaskProgressed.Subscribe(owner,
                                                       []
                                                       {
                                                           if (AutoTest* test =
                                                                   AutoTest::state.instance.Get())
                                                               test->ResetTimeFromStart();
                                                       });
    TaskScreenEvents::autoTestInterrupted.Subscribe(owner,
                                                    []
                                                    {
                                                        // The mark goes into the shared state, not into a
                                                        // test object, so it is kept even when no instance
                                                        // exists at that moment. The setting alone decides
                                                        // whether it is written.
                                                        if (Settings::AutoTest())
                                                            AutoTest::state.isInterupt = true;
                                                    });
    // Goes to a static method with no check of the setting or the instance, so each task left is
    // passed on.
    LessonPlayerEvents::autoTestTaskLeft.Subscribe(owner, [](int lessonNumber, int taskId)
                                                   { AutoTest::NoteTested(lessonNumber, taskId); });
    TaskScreenEvents::autoTestEndScreenshot.Subscribe(owner,
                                                      [](TaskScript& screen)
                                                      {
                                                          // The task is read from the screen when the signal
                                                          // fires, so the picture belongs to the task shown at
                                                          // that moment.
                                                          if (AutoTest* test = AutoTest::state.instance.Get())
                                                              test->DoTaskScreenshot(
                                                                  "end", screen.currentTask, 0.0f, nullptr);
                                                      });
}

void DevtoolsWiring::ConnectShellHooks(const engine::Instance& owner, engine::Signal<>& logConsoleRequested,
                                       engine::Signal<bool>& autoTestSwitchRequested)
{
    // In a release build the caller may still raise both signals; they simply get no handler from
    // here.
    if constexpr (!kDeveloperBuild) return;
    logConsoleRequested.Subscribe(owner, [] { Console::ShowConsole(false, false); });
    autoTestSwitchRequested.Subscribe(owner, [](bool on) { AutoTest::SwitchAutoTest(on); });
}

} // namespace pelluvia
