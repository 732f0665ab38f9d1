/*
 * Joins events raised by the app core, the lesson player, the tasks, the dialogs and the developer
 * tools to the shell code that answers them. The handlers do little themselves: they look up their
 * target at the moment of the event, skip the work where a target that may be missing is not
 * there, and pass the arguments on. Some events are questions, answered by writing into a
 * reference parameter. The two handlers that open a parental gate finish later, in the gate's
 * callback, and so copy the strings they need beyond the event.
 */
#include "shell/StarsFlyEffect.h"
#include "shell/ShellWiring.h"

#include "app/AppRoot.h"
#include "app/Dbg.h"
#include "app/Depths.h"
#include "app/PelluviaController.h"
#include "app/PlatformAPIs.h"
#include "devtools/ClearContent.h"
#include "devtools/ConsoleScene.h"
#include "platform/SystemBrowser.h"
#include "platform/WebView.h"
#include "settings/Localization.h"
#include "devtools/DevPanel.h"
#include "engagement/Captcha.h"
#include "engagement/DeepLinkCtrl.h"
#include "engagement/EngagementFlow.h"
#include "engagement/ReminderScheduler.h"
#include "engagement/TvkDonateOrGift.h"
#include "home/HomeScene.h"
#include "player/INaviBar.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/PauseMenuScript.h"
#include "scores/AchievementsHandler.h"
#include "shell/AnalyticsEvents.h"
#include "shell/InfoScene.h"
#include "shell/LoadingProgress.h"
#include "shell/Main.h"
#include "shell/PelluviaStartup.h"
#include "settings/Settings.h"
#include "tasks/choice/ShopScene.h"
#include "tasks/media/MediaBaseScene.h"
#include "tasks/media/TextScene.h"
#include "tasks/media/VideoScene.h"
#include "ui/widgets/PelSprite.h"
#include "tasks/stories/SystemScene.h"
#include "ui/dialogs/GenericScene.h"

#include "engine/core/Handle.h"
#include "engine/core/Routine.h"

#include <memory>

namespace pelluvia
{
namespace
{

// The parental gate at depth z over the whole screen; nullptr when it cannot be made.
Captcha* OpenParentalGate(float z, std::string_view header, std::string_view note)
{
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    // The two positions share x and depth, the second lying 1.1 screen heights lower. With h =
    // 1000 the gate is 800 high, and a box of that height centred at -1100 spans -1500 to -700,
    // clear of a screen that reaches from -500 to 500.
    return Captcha::CreateCaptcha("", PelluviaController::objectsTrf.Get(), {0.0f, 0.0f, z},
                                  {0.0f, -1.1f * h, z}, {0.9f * w, 0.8f * h}, header, note, "OK",
                                  "123456789.0<");
}

// Closes the gate once the page that asked for it has gone.
engine::Routine CloseWithPage(engine::Handle<WebView> page, engine::Handle<Captcha> gate)
{
    // The handles are taken by value because the routine outlives the call that starts it. The
    // wait ends when the page's handle gives null, so nobody has to announce that the page has
    // closed.
    co_await engine::WaitUntil([page] { return !page.Get(); });
    // The gate may have been answered and closed while the page was still open, so its handle is
    // read again after the wait.
    if (Captcha* left = gate.Get()) left->HideAndDestroy();
}

} // namespace

// Apart from one shared gate handle the handlers capture nothing here, and they ask for the root
// component when an event comes, so it need not exist yet when this runs. A second call with a
// living owner would add a second set of handlers, and one shared text would then call Earn twice.
void ShellWiring::Connect(const engine::Instance& owner)
{
    // The common properties are read before the user properties are refreshed, as the event
    // itself is: both describe the moment it was raised.
    AppRoot::eventSending.Subscribe(owner,
                                    [](AnalyticsClient::Properties& properties)
                                    {
                                        // The extended set is assigned back through the reference,
                                        // which is how the added properties reach the event being
                                        // sent.
                                        properties =
                                            AnalyticsEvents::WithCommonProperties(std::move(properties));
                                        AnalyticsEvents::UpdateUserProps(false);
                                    });
    AppRoot::localizableTextsChanged.Subscribe(owner, [] { Main::RebuildLocalizableTexts(); });
    PelluviaController::baseObjectsBuilt.Subscribe(owner, [] { Settings::StartGPUSpeedEstimation(); });
    PelluviaController::unsafeBandsCovering.Subscribe(owner, [](bool covered)
                                                      { PelluviaStartup::CoverUnsafeBands(covered); });

    PlatformAPIs::textShareEnded.Subscribe(
        owner,
        [](bool didHelp, std::string_view action, std::string_view destination)
        {
            // Without a root component the share result is dropped.
            if (Main* main = Main::GetInstance())
                main->ShowShareDialogue_ActionCallback(didHelp, action, destination);
        });
    PlatformAPIs::appShared.Subscribe(owner, [] { AchievementsHandler::Earn(AchievementsIds::ShareApp); });
    PlatformAPIs::deepLinkArrived.Subscribe(owner,
                                            []
                                            {
                                                Main* main = Main::GetInstance();
                                                // A link that arrives before the start has completed
                                                // with the home screen is not acted on here. The
                                                // deepLinkIntent handler below has no such condition
                                                // and needs the root component alone.
                                                if (main && main->didMainStartCompletedWithHome)
                                                    main->CheckDeepLinkActivated();
                                            });
    PlatformAPIs::deepLinkIntent.Subscribe(owner,
                                           []
                                           {
                                               if (Main* main = Main::GetInstance())
                                                   main->CheckDeepLinkActivated();
                                           });
    PlatformAPIs::notificationTapped.Subscribe(owner,
                                               []
                                               {
                                                   if (Main* main = Main::GetInstance())
                                                       main->OnNotificationTap();
                                               });

    // The lesson scene's pending jump into a lesson is kept by the root component, which has
    // no link timestamp of its own.
    LessonPlayerEvents::jumpTargetAsked.Subscribe(owner,
                                                  [](LessonPlayerEvents::JumpTarget& target)
                                                  {
                                                      // Without a root component the target keeps the
                                                      // values the asker put into it, so the asker's own
                                                      // defaults stand.
                                                      if (const Main* main = Main::GetInstance())
                                                      {
                                                          target.jumpToLessonNo = main->jumpToLessonNo;
                                                          target.jumpToTaskId = main->jumpToTaskId;
                                                      }
                                                  });
    LessonPlayerEvents::jumpTargetChanged.Subscribe(owner,
                                                    [](const LessonPlayerEvents::JumpTarget& target)
                                                    {
                                                        if (Main* main = Main::GetInstance())
                                                        {
                                                            // The mirror of the handler above: both copy the
                                                            // same two fields. A field added to JumpTarget has
                                                            // to be added in both places, or a changed value
                                                            // would not come back at the next ask.
                                                            main->jumpToLessonNo = target.jumpToLessonNo;
                                                            main->jumpToTaskId = target.jumpToTaskId;
                                                        }
                                                    });
    LessonPlayerEvents::effectsStopRequested.Subscribe(owner, [] { StarsFlyEffect::StopShownEffect(); });
    LessonPlayerEvents::deepLinkCompleted.Subscribe(owner,
                                                    []
                                                    {
                                                        // The controller is held by a static handle of the
                                                        // root class, so no root instance is needed to mark
                                                        // the jump as finished.
                                                        if (DeepLinkCtrl* ctrl = Main::deepLinkCtrl.Get())
                                                            ctrl->isGotoComplete = true;
                                                    });
    LessonPlayerEvents::systemSceneBeforeNextLessonAsked.Subscribe(
        owner,
        [](bool& opened)
        {
            // The answer is written whether or not a scene opened, so the asker's initial value
            // never survives.
            opened = EngagementFlow::MaybeShowSystemScene(false);
            // The mark is set only when a scene did open. With opened false it is left as it was,
            // not cleared, so this handler cannot undo a mark set earlier.
            if (Main* main = Main::GetInstance(); opened && main)
                main->startingNextLessonAfterEngagement = true;
        });
    LessonPlayerEvents::lessonNumberLastChanged.Subscribe(owner, [](int number)
                                                          { HomeScene::state.lessonNumberLast = number; });
    // Three sources, the navigation requests, the media scenes and the shop, end in the same
    // function with both flags unchanged. A change to how music is switched therefore belongs in
    // PelluviaStartup, not in these handlers.
    NaviRequests::musicPlaybackSwitched.Subscribe(
        owner,
        [](bool isSwOn, bool fromLesson) { PelluviaStartup::SwitchMusicPlayback(isSwOn, fromLesson); });
    MediaBaseScene::musicSwitchRequested.Subscribe(
        owner,
        [](bool isSwOn, bool fromLesson) { PelluviaStartup::SwitchMusicPlayback(isSwOn, fromLesson); });
    VideoScene::homeBorderShowRequested.Subscribe(owner,
                                                  [](bool value)
                                                  {
                                                      // Two things may be missing, the root component and
                                                      // its border sprite. Both cases fold into one null
                                                      // pointer, and the request then does nothing.
                                                      Main* main = Main::GetInstance();
                                                      if (PelSprite* border =
                                                              main ? main->borderSpr.Get() : nullptr)
                                                          border->GetObject().SetActive(value);
                                                  });
    ShopScene::musicSwitchRequested.Subscribe(owner, [](bool isSwOn, bool fromLesson)
                                              { PelluviaStartup::SwitchMusicPlayback(isSwOn, fromLesson); });
    SystemScene::leaveAsked.Subscribe(owner,
                                      [](bool isRestart)
                                      {
                                          if (Main* main = Main::GetInstance())
                                              main->RestartLessonOrGoHome(isRestart);
                                      });
    DevPanel::deepLinkGotoRequested.Subscribe(owner,
                                              [](std::string_view link)
                                              {
                                                  // A link asked for while no controller exists is
                                                  // dropped, not kept for later.
                                                  if (DeepLinkCtrl* ctrl = Main::deepLinkCtrl.Get())
                                                      ctrl->Goto(link);
                                              });
    ClearContent::notificationsResetRequested.Subscribe(owner,
                                                        [] { ReminderScheduler::InitNotifications(); });
    ClearContent::catalogueUpdateCancelRequested.Subscribe(owner,
                                                           []
                                                           {
                                                               if (Main* main = Main::GetInstance())
                                                                   main->CancelUpdateLessonsJson("");
                                                           });
    ConsoleScene::languagesRefreshRequested.Subscribe(owner,
                                                      []
                                                      {
                                                          // The routine is started on the root component, not
                                                          // on the developer screen that asked, so the fetch
                                                          // is not tied to that screen.
                                                          if (Main* main = Main::GetInstance())
                                                              main->StartRoutine(main->GetLanguagesJsonIe());
                                                      });
    GenericScene::loadingProgressSet.Subscribe(owner,
                                               [](int percent)
                                               {
                                                   // IsInstance is asked first, so Instance is not
                                                   // called when there is no progress display. The
                                                   // percentage changes type but not scale: 40 is
                                                   // passed as 40.0, not as 0.4.
                                                   if (LoadingProgress::IsInstance())
                                                       LoadingProgress::Instance().SetProgress(
                                                           static_cast<float>(percent));
                                               });
    // The menu opens its addresses only behind a passed parental gate, and only while it exists.
    InfoScene::gateAsked.Subscribe(
        owner,
        [](InfoScene& scene, InfoScene::GateTarget target, const std::string& name, const std::string& header,
           const std::string& note)
        {
            // This gate lies one padding unit from the navigation bar's depth: with the bar at -50
            // and a padding of 10, at -60. The gate for web links below uses the dialog depth
            // instead.
            Captcha* gate =
                OpenParentalGate(PelluviaController::naviBarPosZ - PelluviaController::padding, header, note);
            // The answer comes after this handler has returned, so target and name are copied. The
            // scene is captured by reference and is also the subscriber, so the callback must not
            // outlive it. If no gate was made, OnGateResult is not called.
            if (gate)
                gate->SubscribeToOkButtonClick(scene, [&scene, target, name](bool passed)
                                               { scene.OnGateResult(passed, target, name); });
        });
    // A web page's link outside the app's content host opens in the system browser, only behind
    // a passed parental gate. One gate at a time: a page asking again while one is open is not
    // heard, and the gate goes with the page that asked, so it never stays over the next task.
    WebView::externalLinkRequested.Subscribe(
        owner,
        [open = std::make_shared<engine::Handle<Captcha>>()](const std::string& url, WebView& page)
        {
            // The handle sits behind a shared pointer because a lambda's own captures are constant
            // when it is called, while the pointed-to handle can still be assigned. It also stays
            // common to copies of the handler. Once the gate is gone Get gives null and the next
            // request passes.
            if (open->Get())
            {
                // Only what OriginOf returns goes into the log, not the whole address.
                Dbg::Log("A parental gate is open already: the page's address " + WebView::OriginOf(url) +
                         " is not opened");
                return;
            }
            // Over the page and every screen under it.
            Captcha* gate = OpenParentalGate(Depths::dialogPosZ, "", Localization::Translate("ParentalGate"));
            if (!gate) return;
            *open = gate;
            // The address is copied because the request's string may be gone when the answer
            // comes. A failed answer opens nothing.
            gate->SubscribeToOkButtonClick(*gate,
                                           [url](bool passed)
                                           {
                                               if (passed) SystemBrowser::Open(url);
                                           });
            // Started on the gate and given handles instead of pointers, so the routine can notice
            // that either object has gone.
            gate->StartRoutine(CloseWithPage(engine::Handle<WebView>(&page), engine::Handle<Captcha>(gate)));
        });
    HomeScene::donateOrGiftRequested.Subscribe(owner, [](bool isDonate)
                                               { TvkDonateOrGift::ShowDonateOrGiftScreen(isDonate); });
    Main::textPageRequested.Subscribe(
        owner,
        [](std::string_view name, std::string_view title, const std::vector<std::string>& lines,
           engine::Handle<engine::Object>& page)
        {
            // The lines are converted into a local list that is passed by address, so the pointer
            // is good only until this handler returns.
            const std::vector<TextScene::InfoItem> items(lines.begin(), lines.end());
            // The caller's handle is written only when a page was made; otherwise it keeps its
            // former value.
            if (TextScene* made = TextScene::CreateTextScene(name, title, &items, 36, 0.0f, false))
                page = made->GetObject();
        });
    // A text page hides the lesson's bar and pause menu, or the home screen unless the info
    // menu lies under the page.
    TextScene::lessonObjectsShowRequested.Subscribe(
        owner,
        [](bool shown)
        {
            // The bar and the menu are checked one by one, since either may be missing. The home
            // screen test below is separate, not an else branch, so it runs during a lesson too.
            if (PelluviaController::_LessonScene)
            {
                if (INaviBar* bar = PelluviaController::_NavigationBar.Get())
                    bar->GetObject().SetActive(shown);
                if (PauseMenuScript* menu = PelluviaController::pauseMenuScript.Get())
                    menu->GetObject().SetActive(shown);
            }
            const engine::Object* objects = PelluviaController::oObjects.Get();
            // The info menu is found by its object name, so renaming that object would make the
            // home screen react while the menu is open. A missing Objects root counts as no menu.
            // The flag is inverted for HideScene: shown = false calls HideScene(true).
            if (HomeScene::isGameObject() && !(objects && objects->FindChild("InfoScene")))
                HomeScene::HideScene(!shown);
        });
}

} // namespace pelluvia
