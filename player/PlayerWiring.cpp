#include "player/PlayerWiring.h"

#include "player/DoneBar.h"

#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/TaskWebViewBehaviour.h"
#include "player/DisplayLessonScreen.h"
#include "player/DonePanel.h"
#include "player/EncouragementVoice.h"
#include "player/INaviBar.h"
#include "player/LessonNavigation.h"
#include "player/LessonRating.h"
#include "player/LessonScene.h"
#include "player/LessonScoreStars.h"
#include "player/NaviPanel.h"
#include "player/Navigationbar.h"
#include "player/PauseMenuScript.h"
#include "player/ResultStar.h"
#include "player/RewardSequenceEvents.h"
#include "player/TransitionScreen.h"
#include "tasks/choice/ShopScene.h"
#include "tasks/media/MediaBaseScene.h"
#include "tasks/media/VideoScene.h"
#include "tasks/media/VideoScreen.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/choice/TaskChooseAnswersScript.h"
#include "tasks/drawing/TaskColorizeImageScript.h"

namespace pelluvia
{

engine::Routine PlayerWiring::GoOnFromPage(LessonNavigation& navigation, int taskId)
{
    // A quick page may finish while the change that opened it still runs, and a change asked
    // for meanwhile would be dropped: the move waits for that change to end.
    while (navigation.IsTaskChangeRunning())
        co_await engine::NextFrame();
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    if (!scene || !scene->lesson) co_return;
    const int taskIdx = scene->lesson->GetTaskIdxByTaskId(taskId);
    // The child may have left the page meanwhile, by the bar or the pause menu.
    if (taskIdx < 0 || taskIdx != scene->lesson->currentTaskIdx) co_return;
    // The page leads where forward would: pages keep no result, so they earn no thumbnail, and
    // the next starred task may lie past the pages after this one.
    navigation.GoToTask(navigation.GetNextRelevantTask(taskIdx + 1, PelluviaController::IsMovieMode), true,
                        false, TransitionMode::Norm, true);
}

void PlayerWiring::Connect(const engine::Instance& owner)
{
    LessonResult::resultMadeAnew.Subscribe(owner,
                                           []
                                           {
                                               if (LessonScene* scene =
                                                       PelluviaController::_LessonScene.Get())
                                                   scene->isCreateNewResult = true;
                                           });
    EncouragementVoice::Connect(owner);
    TransitionScreen::Connect(owner);
    DonePanel::Connect(owner);
    ResultStar::Connect(owner);
    DisplayLessonScreen::Connect(owner);
    NaviPanel::Connect(owner);
    Navigationbar::Connect(owner);
    PauseMenuScript::Connect(owner);
    LessonRating::Connect(owner);
    // The info or result screen the lesson scene shows takes its star row back.
    RewardSequenceEvents::showLessonScoreStarsRequested.Subscribe(
        owner,
        []
        {
            const LessonScene* scene = PelluviaController::_LessonScene.Get();
            auto* screen = scene ? dynamic_cast<DisplayLessonScreen*>(scene->LessonScreen().Get()) : nullptr;
            if (screen) screen->ShowLessonScoreStars();
        });
    // An answer that links to another task of the lesson moves there, keeping this result.
    TaskChooseAnswersScript::goToTaskRequested.Subscribe(owner,
                                                         [](int taskIdx)
                                                         {
                                                             if (LessonNavigation::IsInstance())
                                                                 LessonNavigation::Instance().GoToTask(
                                                                     taskIdx, true, false,
                                                                     TransitionMode::ForceOverlay, true);
                                                         });
    // A web page the child finished leads on to the lesson's next task.
    TaskWebViewBehaviour::pageFinished.Subscribe(
        owner,
        [](TaskWebViewBehaviour& page)
        {
            if (!LessonNavigation::IsInstance() || !page.CurrentTask()) return;
            LessonNavigation& navigation = LessonNavigation::Instance();
            navigation.StartRoutine(GoOnFromPage(navigation, page.CurrentTask()->taskId));
        });
    RewardSequenceEvents::starsFlyRequested.Subscribe(owner, [](TaskScript& screen, engine::Object* parent)
                                                      { screen.EffectStarsFly(parent); });
    // The music menu's back button inside a task group opens the task visited before it.
    ShopScene::previousTaskRequested.Subscribe(
        owner,
        []
        {
            LessonScene* scene = PelluviaController::_LessonScene.Get();
            if (!scene || !scene->lesson || !LessonNavigation::IsInstance()) return;
            const int previousIdx = scene->lesson->GetTaskIdxByTaskId(scene->TasksStackPop());
            // With no task left to go back to, the button still leads somewhere: home.
            if (previousIdx < 0)
                LessonNavigation::Instance().GoHome();
            else
                LessonNavigation::Instance().GoToTask(previousIdx, true, false, TransitionMode::ForceOverlay,
                                                      false);
        });
    // The media scenes' back button opens the task visited before, without a transition.
    MediaBaseScene::goBackRequested.Subscribe(
        owner,
        []
        {
            LessonScene* scene = PelluviaController::_LessonScene.Get();
            if (!scene || !scene->lesson || !LessonNavigation::IsInstance()) return;
            const int previousIdx = scene->lesson->GetTaskIdxByTaskId(scene->TasksStackPop());
            if (previousIdx < 0)
                LessonNavigation::Instance().GoHome();
            else
                LessonNavigation::Instance().GoToTask(previousIdx, true, false, TransitionMode::None, true);
        });
    // A video of the video list shows with the bar in its video mode; the bar's taps go to the
    // scene instead of the lesson navigation until the video closes.
    VideoScene::naviBarVideoModeRequested.Subscribe(owner,
                                                    [](VideoScene& videoScene)
                                                    {
                                                        INaviBar* bar =
                                                            PelluviaController::_NavigationBar.Get();
                                                        if (!bar) return;
                                                        bar->SetVisible(true);
                                                        bar->SetMode(NaviMode::Video);
                                                        const engine::Handle<VideoScene> listener =
                                                            &videoScene;
                                                        bar->SubscribeOnNaviButtons(
                                                            videoScene,
                                                            [listener](ButtonTypes type)
                                                            {
                                                                if (VideoScene* alive = listener.Get())
                                                                    alive->OnClickNaviBtns(type);
                                                            },
                                                            true);
                                                    });
    VideoScene::naviBarReleased.Subscribe(owner,
                                          []
                                          {
                                              if (INaviBar* bar = PelluviaController::_NavigationBar.Get())
                                              {
                                                  bar->UnsubscribeOnNaviButtons();
                                                  bar->SetTaskMode();
                                              }
                                          });
    VideoScreen::naviButtonsReleased.Subscribe(owner,
                                               []
                                               {
                                                   if (INaviBar* bar =
                                                           PelluviaController::_NavigationBar.Get())
                                                       bar->UnsubscribeOnNaviButtons();
                                               });
    // The Bible panel hears which bar button ended its showing; the bar keeps its own actions.
    BibleHintPanel::naviButtonsSubscribeRequested.Subscribe(
        owner,
        [](BibleHintPanel& panel)
        {
            INaviBar* bar = PelluviaController::_NavigationBar.Get();
            if (!bar) return;
            const engine::Handle<BibleHintPanel> listener = &panel;
            bar->SubscribeOnNaviButtons(
                panel,
                [listener](ButtonTypes type)
                {
                    if (BibleHintPanel* alive = listener.Get()) alive->OnNaviButton(ButtonTypeName(type));
                },
                false);
        });
    BibleHintPanel::naviButtonsUnsubscribeRequested.Subscribe(
        owner,
        [](BibleHintPanel&)
        {
            if (INaviBar* bar = PelluviaController::_NavigationBar.Get()) bar->UnsubscribeOnNaviButtons();
        });
    // The done bar of a colouring picture: its answers and its arrival go back to the screen.
    TaskScreenEvents::doneBarShowRequested.Subscribe(
        owner,
        [](float delay)
        {
            DoneBar* bar = DoneBar::Instance();
            if (!bar || DoneBar::isShowing()) return;
            bar->SubscribeToDoneEvent(*bar,
                                      [](bool isDone) { TaskScreenEvents::doneBarAnswered.Raise(isDone); });
            bar->SubscribeToShownEvent(*bar, [] { TaskScreenEvents::doneBarShown.Raise(); });
            bar->Show(delay);
        });
    TaskScreenEvents::doneBarDestroyRequested.Subscribe(owner, [] { DoneBar::DestroyGO(); });
    // The colouring task's done bar goes with the player's old style; its family has no wiring
    // of its own.
    PelluviaController::navigationStyleChosen.Subscribe(owner,
                                                        [](bool isNew)
                                                        {
                                                            TransitionScreen::isNewStyle = isNew;
                                                            LessonScoreStars::starsWoScoresStyle = isNew;
                                                            DonePanel::isNewStyle = isNew;
                                                            TaskColorizeImageScript::isDoneBar = !isNew;
                                                        });
}

} // namespace pelluvia
