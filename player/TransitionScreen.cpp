/*
 * Runs the dimming overlay that covers a lesson's task, and two flows on it: the passage between
 * tasks (Init, then FinshEffect, then OnHidden, which starts the current task) and the
 * reward-and-done sequence of ShowRewardAndDonePanel. Connect ties both to lesson signals, and
 * other panels are worked through further signals or their own single instances. The overlay
 * covers when its x is exactly 0 and is parked to the left otherwise. Both flows share the
 * overlay, the score stars and the character flag, so a step after a wait looks its objects up
 * again through handles.
 */
#include "player/TransitionScreen.h"

#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "content/LessonResult.h"
#include "content/tasks/Task.h"
#include "player/DonePanel.h"
#include "player/INaviBar.h"
#include "player/LessonNavigation.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "player/LessonScoreStars.h"
#include "player/RewardCharacter.h"
#include "player/RewardPanel.h"
#include "player/RewardSequenceEvents.h"
#include "scores/StarScorePanel.h"
#include "settings/Settings.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/DoneButton.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/dialogs/MessageBox.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "app/Dbg.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/MeshRenderer.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <string>

namespace pelluvia
{

namespace
{

// Marks the task screen whose reward was shown in this visit; it lives and dies with the screen.
class RewardShownMark final : public engine::Component
{
};

using StateOfShow = DraggingHandler::StateOfShow;

// Without a scene or lesson both this and TaskCount give 0, and the range test in
// ShowRewardAndDonePanel then finds 0 >= 0, so no reward is shown.
int CurrentTaskIdx()
{
    LessonScene* scene = LessonScene::Get();
    return scene && scene->lesson ? scene->lesson->GetCurrentTaskIndex() : 0;
}

int TaskCount()
{
    LessonScene* scene = LessonScene::Get();
    return scene && scene->lesson ? scene->lesson->TaskCount() : 0;
}

// Asks by signal: a subscriber fills in the state during Raise, so the answer has to be complete
// when Raise returns. With no subscriber the state keeps its defaults.
LessonPlayerEvents::NaviPanelState NaviPanel()
{
    LessonPlayerEvents::NaviPanelState state;
    LessonPlayerEvents::naviPanelAsked.Raise(state);
    return state;
}

// IsInstance is tested first, so Instance() is called only for a panel that exists. A panel still
// sliding in does not count as shown.
bool IsDonePanelShown()
{
    DonePanel* panel = DonePanel::IsInstance() ? DonePanel::Instance() : nullptr;
    return panel && panel->State() == StateOfShow::Shown;
}

// Waits until the panel rests in `target` or is gone, at most 10 s.
engine::Routine WaitPanel(engine::Handle<DraggablePanel> panel, StateOfShow target)
{
    float waited = 0.0f;
    // The state is tested before the first wait, so a panel already at rest costs no frame. The
    // handle is tested again each frame because the panel may be destroyed meanwhile, and the time
    // limit keeps a sequence from hanging on a panel that does not arrive.
    while (panel && panel->State() != target && waited < 10.0f)
    {
        co_await engine::NextFrame();
        if (engine::World* world = engine::World::Current()) waited += world->GetTime().deltaTime;
    }
}

// Waits until the pull-down panel is shown (or gone, or hidden), at most 10 s.
engine::Routine WaitNaviPanel(bool shown)
{
    float waited = 0.0f;
    while (waited < 10.0f)
    {
        // The state is asked anew each frame, as the panel can go or be rebuilt during the wait. A
        // caller can't tell arrival from timeout, so it must cope with a panel that isn't in the
        // wanted state.
        const LessonPlayerEvents::NaviPanelState state = NaviPanel();
        if (!state.exists || state.shown == shown) break;
        co_await engine::NextFrame();
        if (engine::World* world = engine::World::Current()) waited += world->GetTime().deltaTime;
    }
}

bool IsShowingOrShown(const DraggablePanel& panel)
{
    return panel.State() == StateOfShow::Showing || panel.State() == StateOfShow::Shown;
}

} // namespace

// ---- the single instance ----

TransitionScreen* TransitionScreen::Instance()
{
    // Builds the screen on demand; without a world there is nothing to build it in and the result
    // is null, so callers test it. Awake, not this method, records the new screen in
    // shared.instance.
    if (TransitionScreen* screen = shared.instance.Get()) return screen;
    if (!engine::World::Current()) return nullptr;
    const float w = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    const engine::Color color{0.0f, 0.0f, 0.0f, isNewStyle ? fadeValue : 0.7f};
    PelSprite* overlay = TaskUtils::CreateOverlay(nullptr, {w + p, PelluviaController::ScreenHeightUnSafe},
                                                  color, "TransitionScreenObj", true, true);
    if (!overlay) return nullptr;
    engine::Object& obj = overlay->GetObject();
    LessonScene* scene = LessonScene::Get();
    obj.SetParent(scene ? &scene->GetObject() : nullptr, false);
    // Starts off to the left: with a width of 1000 and a padding of 10 this is x = -1015, while
    // hiddenPosX from Awake is -1020. Neither is 0, so IsCovering is false until Init or Show
    // moves the overlay in.
    obj.SetLocalPosition(
        {-(w + 1.5f * p), -PelluviaController::objectsPosYoffset, PelluviaController::transScreenPosZ});
    return &obj.AddComponent<TransitionScreen>();
}

bool TransitionScreen::IsInstance()
{
    return static_cast<bool>(shared.instance);
}

engine::Object* TransitionScreen::InstanceObject()
{
    TransitionScreen* screen = shared.instance.Get();
    return screen ? &screen->GetObject() : nullptr;
}

void TransitionScreen::DestroyInstance()
{
    // The screen may be null here, and the panels are still taken down. The fade and the
    // navigation's sequence are stopped before the panels go, so neither goes on working with
    // them. The shared handle is cleared at the end, so the next Instance() builds a new screen.
    TransitionScreen* screen = shared.instance.Get();
    if (screen && screen->doFadeTw.IsActive()) screen->doFadeTw.Kill();
    if (LessonNavigation* navigation = PelluviaController::_LessonNavigation.Get())
        navigation->StopRewardAndDonePanelCo();
    if (DonePanel::IsInstance()) DonePanel::DestroyInstance();
    if (NaviPanel().exists) RewardSequenceEvents::naviPanelDestroyRequested.Raise();
    if (RewardPanel::IsInstance()) RewardPanel::DestroyInstance();
    if (screen) TaskUtils::DestroyTrf(&screen->GetObject());
    shared.instance = nullptr;
}

float TransitionScreen::LessIfTest(float x)
{
    // Shortens waits only when both settings are on, and never below 0.12: 0.6 becomes 0.144,
    // while 0.3 would be 0.072 and becomes 0.12. A very short time therefore grows, as 0.01 also
    // becomes 0.12.
    if (Settings::AutoTest() && Settings::AccelerateTest()) return std::max(0.12f, 0.24f * x);
    return x;
}

void TransitionScreen::Connect(const engine::Instance& owner)
{
    // The subscriptions belong to `owner`, not to a screen, so they still work after
    // DestroyInstance. Requests that bring something up go through Instance() and may build the
    // screen; those that hide, stop or finish use shared.instance and do nothing without one.
    LessonPlayerEvents::rewardSequenceAsked.Subscribe(
        owner,
        [](ShowDoneMode mode, TaskScript* screen, int endTaskIdx, float delay, engine::Routine& routine)
        {
            // The sequence isn't started here: its routine goes back to the raiser through the
            // reference, and the raiser has to run it. Without a screen the reference stays as it
            // came.
            if (TransitionScreen* transition = Instance())
                routine = transition->ShowRewardAndDonePanel(mode, screen, endTaskIdx, delay);
        });
    LessonPlayerEvents::rewardSequenceHideAsked.Subscribe(
        owner,
        [](engine::Routine& routine)
        {
            if (TransitionScreen* transition = shared.instance.Get())
                routine = transition->HideRewardAndDonePanel();
        });
    LessonPlayerEvents::transitionShowRequested.Subscribe(owner,
                                                          [](bool isDonePos)
                                                          {
                                                              if (TransitionScreen* transition = Instance())
                                                                  transition->Show(isDonePos);
                                                          });
    LessonPlayerEvents::transitionHideRequested.Subscribe(owner,
                                                          []
                                                          {
                                                              if (TransitionScreen* transition =
                                                                      shared.instance.Get())
                                                                  transition->Hide();
                                                          });
    LessonPlayerEvents::transitionOverlayActivateRequested.Subscribe(
        owner,
        []
        {
            if (TransitionScreen* transition = Instance()) transition->GetObject().SetActive(true);
        });
    LessonPlayerEvents::transitionStarsDestroyRequested.Subscribe(owner,
                                                                  []
                                                                  {
                                                                      if (TransitionScreen* transition =
                                                                              shared.instance.Get())
                                                                          transition->DestroyStars();
                                                                  });
    LessonPlayerEvents::transitionEffectRequested.Subscribe(
        owner,
        [](TaskScript* screen, TransitionMode mode)
        {
            TransitionScreen* transition = Instance();
            if (!transition) return;
            // Subscribing after Init is in time even without a reward, because IEStartNoEffect
            // waits a frame before it fires.
            transition->Init(screen, mode)
                .OnEndEffectPart(*transition,
                                 [](bool shown) { LessonPlayerEvents::transitionPartEnded.Raise(shown); });
        });
    LessonPlayerEvents::transitionFinishRequested.Subscribe(owner,
                                                            [](float seconds)
                                                            {
                                                                if (TransitionScreen* transition =
                                                                        shared.instance.Get())
                                                                    transition->FinshEffect(seconds);
                                                            });
    LessonPlayerEvents::transitionStopRequested.Subscribe(owner,
                                                          []
                                                          {
                                                              if (TransitionScreen* transition =
                                                                      shared.instance.Get())
                                                                  transition->StopTransition();
                                                          });
    LessonPlayerEvents::donePanelDestroyRequested.Subscribe(owner, [] { DonePanel::DestroyInstance(); });
    // Quit: the overlay's tweens finish and the screen goes.
    TaskScreenEvents::transitionScreenEndRequested.Subscribe(
        owner,
        []
        {
            TransitionScreen* transition = shared.instance.Get();
            if (!transition) return;
            // The tweens are finished before DestroyInstance, which would kill a running fade
            // instead of letting it reach its end.
            transition->GetWorld().GetOrAddSystem<engine::TweenManager>().Complete(transition->GetObject(),
                                                                                   true);
            DestroyInstance();
        });
}

void TransitionScreen::Awake()
{
    // A second screen removes itself and leaves the shared handle with the first. It returns
    // before setting its own fields, so its overlay handle stays unset.
    if (shared.instance && shared.instance.Get() != this)
    {
        TaskUtils::DestroyTrf(&GetObject());
        return;
    }
    shared.instance = this;
    sprRenderer = GetObject().GetComponent<PelSprite>();
    hiddenPosX = -(PelluviaController::ScreenWidth + 2.0f * PelluviaController::padding);
}

void TransitionScreen::OnDestroy()
{
    // Drops callbacks still waiting for the end of a transition, without calling them.
    shared.onEndEffectPart.Clear();
    rewardSprite = nullptr;
    // Only the registered screen clears the handle. A duplicate turned away by Awake, or an old
    // screen going after a new one was built, must not wipe the other's entry.
    if (shared.instance.Get() == this) shared.instance = nullptr;
}

bool TransitionScreen::IsCovering() const
{
    // The exact comparison works because Init and Show write a literal 0 instead of reaching it by
    // a tween. Once the slide-out has moved the overlay at all, this is false.
    return GetObject().LocalPosition().x == 0.0f;
}

bool TransitionScreen::IsSwallowingTouches() const
{
    PelSprite* overlay = sprRenderer.Get();
    if (!overlay) return false;
    const engine::BoxCollider* box = overlay->Collider3d();
    const engine::BoxCollider2D* box2d = overlay->Collider2d();
    // Needs both the 3D and the 2D collider present and enabled; SetOverlayLive switches the two
    // together.
    return box && box->Enabled() && box2d && box2d->Enabled();
}

void TransitionScreen::SetOverlayLive(bool value)
{
    PelSprite* overlay = sprRenderer.Get();
    if (!overlay) return;
    // Picture and colliders go on and off together, and a missing part is passed over. The alpha
    // is left alone, so a live overlay can still be fully transparent.
    if (engine::MeshRenderer* quad = overlay->QuadRenderer()) quad->SetEnabled(value);
    if (engine::BoxCollider* box = overlay->Collider3d()) box->SetEnabled(value);
    if (engine::BoxCollider2D* box2d = overlay->Collider2d()) box2d->SetEnabled(value);
}

void TransitionScreen::StopNavigationSequence() const
{
    // Connect gives the reward-and-done routine away instead of starting it on this object, so it
    // is stopped through the navigation and not by StopAllRoutines.
    if (LessonNavigation* navigation = PelluviaController::_LessonNavigation.Get())
        navigation->StopRewardAndDonePanelCo();
}

void TransitionScreen::DestroyStars()
{
    if (LessonScoreStars* stars = lessonScoreStars.Get()) TaskUtils::DestroyTrf(&stars->GetObject());
    // Cleared at once, so later steps see no stars and RefreshLessonStarsOnDonePanel builds a new
    // row instead of reusing one that is on its way out.
    lessonScoreStars = nullptr;
}

bool TransitionScreen::IsRewardWasShown(const TaskScript& screen)
{
    // New style: a task whose result says Done has had its done panel (the task framework
    // shows it when it sets a stored Done task, and when the task becomes Done).
    if (isNewStyle && screen.CurrStatusFromResult() == TaskResult::Status::Done) return true;
    return screen.GetObject().GetComponent<RewardShownMark>() != nullptr;
}

void TransitionScreen::SetRewardWasShown(TaskScript& screen)
{
    // The test keeps a screen from getting two marks. In the new style a Done result already
    // answers true, so such a screen gets no mark at all.
    if (!IsRewardWasShown(screen)) screen.GetObject().AddComponent<RewardShownMark>();
}

// ---- the transition ----

TransitionScreen& TransitionScreen::Init(TaskScript* screen, TransitionMode transitionMode)
{
    // `screen` may be null: that means no reward, no star effect and no score animation.
    const Task* task = screen ? screen->CurrentTask() : nullptr;
    const bool done = screen && screen->currStatus == TaskResult::Status::Done;
    bool glad = screen && screen->ShowStarScoreOnExit();
    const bool noScoreAnim = !done;
    // The star effect is left out for a task that shows crystals but no stars on exit. With both,
    // or with neither, it still runs.
    const bool noStarAnim = !screen || (screen->ShowCrystallScoreOnExit() && !screen->ShowStarScoreOnExit());
    // Any one of these drops the reward: no screen, a Done task without star score on exit, a task
    // worth 0 points that shows no crystals outside GroupScore mode, or ForceOverlay. An
    // unfinished task with 0 points and no crystals thus gets a reward in GroupScore mode only.
    bNotShowReward = !screen || (done && !screen->ShowStarScoreOnExit()) ||
                     (screen->GetTaskPoints() == 0 && transitionMode != TransitionMode::GroupScore &&
                      !screen->ShowCrystallScoreOnExit()) ||
                     transitionMode == TransitionMode::ForceOverlay;
    // Comes after the rules above and overrides them, ForceOverlay included: a postroll in a
    // lesson at 100 percent progress gets the glad reward. Below 100, or when the lesson is gone,
    // those rules stand.
    if (task && task->flow == Task::Flow::Postroll)
    {
        const auto lesson = task->lesson.lock();
        if (lesson && lesson->LessonProgress() >= 100.0f)
        {
            bNotShowReward = false;
            glad = true;
        }
    }

    // Covers the screen at once (its alpha stays as the last Show or Hide left it); its
    // colliders go on, so no touch reaches the task while the transition runs.
    SetOverlayLive(true);
    GetObject().SetLocalPosition(
        {0.0f, -PelluviaController::objectsPosYoffset, PelluviaController::transScreenPosZ});

    // The old figure is moved under a throwaway object and destroyed with it, so it leaves the
    // overlay at once and can't be seen beside the new one.
    if (engine::Object* old = rewardSprite.Get())
    {
        engine::Object& bin = GetWorld().CreateObject("forDestroyGo");
        old->SetParent(&bin, true);
        TaskUtils::DestroyTrf(&bin);
    }
    // Cleared before the branch below, so RewardSprite() is null throughout a transition without a
    // reward.
    rewardSprite = nullptr;

    if (bNotShowReward)
    {
        StartRoutine(IEStartNoEffect());
        return *this;
    }
    if (glad)
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
            if (sound->lessonFinished) sound->PlayNewAudioOnce(sound->lessonFinished);
    // Boy and girl take turns. ShowRewardAndDonePanel flips the same flag, so the turns run on
    // across both flows.
    isGirlCharacter = !isGirlCharacter;

    engine::Object& holder = GetWorld().CreateObject("transSprite", &GetObject());
    rewardSprite = holder;
    const std::u16string text = EncourageData::PlayNextEncouragement(!glad, isGirlCharacter, screen, -1.0f);
    // The character (animated, glad or sad) stands with its feet on the overlay's origin, its
    // speech text above its head and inside the window.
    const float side = 0.34f * 900.0f;
    // The holder stands at rewardSpritePosY, so subtracting that from a child's y gives the child
    // a place measured from the overlay's origin. The speech text below does the same.
    if (engine::Object* figure =
            RewardCharacter::Create(holder, "RewardCharacter", isGirlCharacter, glad, side, false))
        figure->SetLocalPosition({0.0f, -rewardSpritePosY, 0.0f});
    if (IPelText* speech = UTextCreate::CreateUiTextGO(&holder, "text_field", false))
    {
        constexpr float speechHeight = 90.0f;
        speech->SetTextContainerSize({0.8f * PelluviaController::ScreenWidth, speechHeight});
        speech->FontSize(40.0f, 20.0f);
        speech->SetAlignment(4);
        speech->SetColor(engine::Color{});
        // The text's middle goes above the head unless the window is too low. The side is 306, so
        // the first value is 260.1 + 45 + 5 = 310.1; with a height of 600 and a padding of 10 the
        // limit is 300 - 45 - 10 = 245, and 245 is taken.
        const float speechY = std::min(0.85f * side + 0.5f * speechHeight + 5.0f,
                                       0.5f * PelluviaController::ScreenHeight - 0.5f * speechHeight -
                                           PelluviaController::padding);
        speech->Object().SetLocalPosition({0.0f, speechY - rewardSpritePosY, -1.0f});
        speech->SetText(text);
    }
    holder.SetLocalPosition({0.0f, rewardSpritePosY, -1.0f});
    ItemAnim* anim = holder.GetComponent<ItemAnim>();
    rewardSpriteScript = anim ? anim : &holder.AddComponent<ItemAnim>();

    // Read now and captured by value, so the star effect goes to the task that is current at this
    // point even if the lesson moves on while the figure animates.
    const int currentTaskIndex = CurrentTaskIdx();
    DestroyStars();
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // The row's bottom edge sits two paddings above the navigation bar. With a height of 600, a
    // bar of 60 and a padding of 10, the middle is 75 + 60 - 300 + 20 = -145; the row is 150 high,
    // so its bottom is at -220, which is 80 above the window's -300.
    lessonScoreStars = LessonScoreStars::CreateInstance(
        &GetObject(), false, true, false, {w, 0.25f * h},
        {0.0f, 0.125f * h + PelluviaController::GetNaviBarHeight() - 0.5f * h + 2.0f * p, -1.0f});

    if (ItemAnim* script = rewardSpriteScript.Get())
    {
        engine::Handle<TransitionScreen> self(this);
        // The end callback is set before the effect starts. It holds a handle instead of `this`,
        // since the screen may be destroyed before the effect ends.
        ItemAnim::OnEndEffect(*this,
                              [self, currentTaskIndex, noStarAnim, noScoreAnim]
                              {
                                  TransitionScreen* transition = self.Get();
                                  if (!transition) return;
                                  transition->FireEndEffectPart(true);
                                  // rewardSprite is tested after the signal because a subscriber
                                  // may by then have begun a transition without a reward, which
                                  // clears it.
                                  if (!noStarAnim && transition->rewardSprite)
                                      transition->StartRoutine(transition->StartEffectTaskStarsIe(
                                          0.01f, currentTaskIndex, !noScoreAnim));
                              });
        script->DoTweenEffect({0.0f, rewardSpritePosY, -1.0f}, 0, 0.3f);
    }
    return *this;
}

void TransitionScreen::FireEndEffectPart(bool value)
{
    // Cleared before the call, so a subscriber may start the next transition.
    engine::Signal<bool> fired = std::move(shared.onEndEffectPart);
    // A moved-from signal isn't sure to be empty, so a fresh one is put in. Subscriptions made
    // during Raise land in the fresh one and survive this call.
    shared.onEndEffectPart = engine::Signal<bool>();
    fired.Raise(value);
}

void TransitionScreen::OnEndEffectPart(const engine::Instance& subscriber, std::function<void(bool)> callback)
{
    // Holds for one firing: FireEndEffectPart takes all subscribers out, so a caller subscribes
    // again for each transition.
    shared.onEndEffectPart.Subscribe(subscriber, std::move(callback));
}

engine::Routine TransitionScreen::StartEffectTaskStarsIe(float delay, int currentTaskIndex, bool isScoreAnim)
{
    co_await engine::WaitSeconds(LessIfTest(delay));
    // Looked up after the wait, as the stars may have been destroyed in the meantime.
    if (LessonScoreStars* stars = lessonScoreStars.Get())
        stars->SetEffectForCurrentTaskStar(currentTaskIndex, isScoreAnim, false);
}

engine::Routine TransitionScreen::IEStartNoEffect()
{
    co_await engine::NextFrame();
    // Tells subscribers that the part ended without a reward (false, where the reward path sends
    // true). Nothing is fired once the lesson scene is gone.
    if (shared.onEndEffectPart.SubscriberCount() > 0 && LessonScene::Get()) FireEndEffectPart(false);
}

void TransitionScreen::FinshEffect(float fadeDelay)
{
    // An inactive overlay has nothing to slide away, so the end step runs directly and the next
    // task still starts.
    if (GetObject().ActiveInHierarchy())
        StartRoutine(IEFinishEffect(fadeDelay));
    else
        OnHidden();
}

engine::Routine TransitionScreen::IEFinishEffect(float fadeDelay)
{
    // The delay leaves time to see the reward; without one the overlay starts to slide at once.
    if (!bNotShowReward) co_await engine::WaitSeconds(LessIfTest(fadeDelay));
    DoMoveTransition(LessIfTest(0.6f));
}

void TransitionScreen::DoMoveTransition(float duration)
{
    if (!shared.instance) return;
    // A second request during the slide is dropped, so the move isn't restarted and OnHidden runs
    // once for it.
    if (scrSpriteTweener.IsPlaying())
    {
        Dbg::Log("!!! ***  scrSpriteTweener.IsPlaying()", Dbg::Yellow, false);
        return;
    }
    engine::Object& obj = GetObject();
    engine::Handle<TransitionScreen> self(this);
    scrSpriteTweener =
        GetWorld()
            .GetOrAddSystem<engine::TweenManager>()
            .LocalMove(obj, {hiddenPosX, -PelluviaController::objectsPosYoffset, obj.LocalPosition().z},
                       duration)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete(
                [self]
                {
                    TransitionScreen* transition = self.Get();
                    if (!transition) return;
                    // The task is started only when the slide has completed. A slide killed by
                    // StopTransition doesn't get here, so it starts no task.
                    transition->OnHidden();
                    if (PelSprite* overlay = transition->sprRenderer.Get())
                        if (engine::MeshRenderer* quad = overlay->QuadRenderer()) quad->SetEnabled(false);
                });
}

void TransitionScreen::OnHidden()
{
    DestroyStars();
    LessonScene* scene = LessonScene::Get();
    // The lesson's current script is read here and not remembered from Init, so the task that
    // starts is the one current when the overlay has gone. The cast gives null when there is no
    // script or it is of another type, and then nothing starts.
    if (!scene || !scene->lesson) return;
    if (auto* current = dynamic_cast<TaskScript*>(scene->lesson->CurrentTaskScript()))
        current->RunTaskSafe(true);
}

void TransitionScreen::Show(bool isDonePos)
{
    if (GetObject().LocalPosition().x == 0.0f) return;
    // A fade-out still running ends here without its end step, which would park the overlay.
    if (doFadeTw.IsActive()) doFadeTw.Kill();
    doFadeTw = {};
    SetOverlayLive(true);
    if (PelSprite* overlay = sprRenderer.Get())
    {
        // Only the alpha is reset, so the overlay's colour stays. The fade then climbs from 0 to
        // 0.4 whatever alpha the last use left.
        engine::Color color = overlay->Color();
        color.a = 0.0f;
        overlay->SetColor(color);
        // The same dimming in both styles.
        overlay->DoFade(0.4f, 0.1f);
    }
    // The done position lies 130 further along z than the depth Init uses. ShowRewardAndDonePanel
    // asks for it in its Default and DoneButtonClick modes.
    const float z = PelluviaController::transScreenPosZ + (isDonePos ? 130.0f : 0.0f);
    GetObject().SetLocalPosition({0.0f, 0.0f, z});
}

void TransitionScreen::Hide()
{
    // The sequence is stopped first, so its remaining steps can't bring panels up while the
    // overlay fades.
    StopNavigationSequence();
    FadeOut();
}

void TransitionScreen::FadeOut()
{
    // A fade already running is left to finish, so repeated Hide calls neither restart it nor park
    // the overlay twice.
    if (doFadeTw.IsActive()) return;
    PelSprite* overlay = sprRenderer.Get();
    if (!overlay) return;
    engine::Handle<TransitionScreen> self(this);
    doFadeTw =
        overlay->DoFade(0.0f, 0.28f,
                        [self]
                        {
                            TransitionScreen* transition = self.Get();
                            if (!transition) return;
                            engine::Object& obj = transition->GetObject();
                            // Parking and switching off wait for the end of the fade, so the
                            // overlay goes on taking touches until it is fully transparent.
                            obj.SetLocalPosition({transition->hiddenPosX, 0.0f, obj.LocalPosition().z});
                            transition->SetOverlayLive(false);
                            transition->doFadeTw = {};
                        });
}

void TransitionScreen::StopTransition()
{
    // Breaks off whatever runs: subscribers are dropped unheard, and the killed slide skips its
    // end step, so no task is started from here. The overlay is then put straight to its parking
    // place.
    StopNavigationSequence();
    StopAllRoutines();
    shared.onEndEffectPart.Clear();
    if (ItemAnim* anim = rewardSpriteScript.Get()) anim->StopDoTweenEffect();
    if (scrSpriteTweener.IsActive()) scrSpriteTweener.Kill();
    engine::Object& obj = GetObject();
    if (obj.LocalPosition().x != hiddenPosX) obj.SetLocalPosition({hiddenPosX, 0.0f, obj.LocalPosition().z});
}

// ---- the reward-and-done sequence ----

engine::Routine TransitionScreen::ShowRewardAndDonePanel(ShowDoneMode showDoneMode, TaskScript* screen,
                                                         int goToTaskIdx, float delay)
{
    // The screen may go while the sequence waits: every step after a wait checks it.
    const engine::Handle<TransitionScreen> self(this);
    const engine::Handle<TaskScript> task(screen);
    // Kept for OnNaviPanelPositionEvent, which needs the task after this routine has ended. A null
    // screen clears it and ends the sequence before the overlay is touched.
    taskScript = screen;
    if (!screen) co_return;

    // Needed besides Show, which returns early when the overlay already covers and then leaves the
    // colliders as they are.
    SetOverlayLive(true);
    Show(showDoneMode == ShowDoneMode::Default || showDoneMode == ShowDoneMode::DoneButtonClick);
    isStampEffect = true;

    screen->SaveResult();
    if (LessonResult* current = LessonResult::currentLessonResult.get()) current->SaveToLocal();
    // The result is saved before the first wait, so breaking the sequence off later doesn't lose
    // it. The pause ends either in the DoneButtonClick branches below or when the pull-down panel
    // reports Hidden.
    screen->SetPause(true);
    if (MessageBox* box = screen->TaskMessageBox())
        if (box->IsShown()) box->HideInstance();
    const bool isDone = screen->currStatus == TaskResult::Status::Done;
    if (isDone) Dbg::Log("!!!!!!!!!!!!!!!!!  status = Done", Dbg::Green, false);

    if (delay > 0.0f)
    {
        co_await engine::WaitSeconds(delay);
        if (!self || !task) co_return;
    }
    if (TaskResult* result = LessonResult::GetTaskResult(screen->CurrentTask()))
        result->selectedThumbStarsCount = result->selectedAnswCount;

    // This mode shows no panels: it updates the stars on an existing pull-down panel and fades the
    // overlay out.
    if (showDoneMode == ShowDoneMode::None)
    {
        RefreshLessonStarsOnDonePanel(true);
        Hide();
        co_return;
    }

    const int currentTaskIndex = CurrentTaskIdx();
    // With five tasks the valid indexes are 0 to 4. Anything else, such as -1 for the information
    // screen, gets no reward in any mode.
    const bool indexOutside = currentTaskIndex < 0 || currentTaskIndex >= TaskCount();
    float slideDuration = 0.5f;
    bool showReward = true;
    if (showDoneMode == ShowDoneMode::ThumbnailEffect && LessonScene::Get())
    {
        isStampEffect = false;
        if (IsRewardWasShown(*screen))
        {
            // A reward seen in this visit isn't repeated, and the panel slides faster because
            // nothing is left to watch.
            showReward = false;
            slideDuration = 0.3f;
        }
        else if (indexOutside)
            showReward = false;
    }
    else if (indexOutside)
        showReward = false;
    else
    {
        if (IsRewardWasShown(*screen)) showReward = false;
        // A button click overrides the test above: the done button brings the reward even if it
        // was shown before, the up button never does. In this branch the mark therefore decides
        // only for the other modes.
        if (showDoneMode == ShowDoneMode::DoneButtonClick || showDoneMode == ShowDoneMode::UpButtonClick)
        {
            showReward = showDoneMode == ShowDoneMode::DoneButtonClick;
            screen->SetResultStatus();
        }
    }
    // Scaled once here for both panels. In an accelerated test run 0.5 and 0.3 both come out as
    // 0.12.
    slideDuration = LessIfTest(slideDuration);
    bool isAnimScore = false;

    if (showReward)
    {
        const bool glad = screen->isCorrectAllAnswers || isDone;
        // Only these two modes change the character; Default keeps the one of the last reward.
        if (showDoneMode == ShowDoneMode::DoneButtonClick || showDoneMode == ShowDoneMode::ThumbnailEffect)
            isGirlCharacter = !isGirlCharacter;
        if (glad)
        {
            RewardSequenceEvents::starsFlyRequested.Raise(*screen, &GetObject());
            isAnimScore = true;
            // The new style sets its mark further down instead, because the done panel's condition
            // there still has to see whether the reward was shown before.
            if (!isNewStyle) SetRewardWasShown(*screen);
        }
        isStampEffect = false;
        // A panel left from an earlier run has its tweens and routines stopped before it is
        // destroyed, so none of them goes on working on it. Only the old style builds a new one
        // after that.
        if (RewardPanel::IsInstance())
        {
            RewardPanel* old = RewardPanel::Instance();
            GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(old->GetObject());
            old->StopAllRoutines();
            RewardPanel::DestroyInstance();
        }
        LessonScene* scene = LessonScene::Get();
        if (!isNewStyle && scene)
            if (RewardPanel* panel = RewardPanel::Instance())
                panel->CreatePanelObj(
                    &scene->GetObject(), isGirlCharacter,
                    {PelluviaController::ScreenWidth + PelluviaController::padding,
                     0.5f * PelluviaController::ScreenHeight - PelluviaController::GetNaviBarHeight()},
                    IsRewardWasShown(*screen), false, {0.0f, 0.0f, 0.0f, 0.0f});
        if (RewardPanel::IsInstance())
        {
            RewardPanel* panel = RewardPanel::Instance();
            panel->ShowPanel(slideDuration);
            // After a wrong answer the sequence waits until the panel has come to rest and then
            // 1.2 s more. After a right one it goes on while the panel is still sliding.
            if (!screen->isCorrectAllAnswers && !isDone)
            {
                co_await WaitPanel(engine::Handle<DraggablePanel>(panel), StateOfShow::Shown);
                if (!self || !task) co_return;
                co_await engine::WaitSeconds(LessIfTest(1.2f));
                if (!self || !task) co_return;
            }
        }
    }

    bool addDelay = false;
    if (isNewStyle && LessonScene::Get() &&
        (showDoneMode == ShowDoneMode::DoneButtonClick ||
         (showDoneMode == ShowDoneMode::Default && !IsRewardWasShown(*screen))))
    {
        // Movie mode leaves out the panel, but the mark and the extra delay below still apply.
        if (!PelluviaController::IsMovieMode)
            screen->ShowDonePanel(false, !isDone, showReward, isGirlCharacter);
        SetRewardWasShown(*screen);
        addDelay = true;
    }

    // In the new style only the up button brings the pull-down panel, so the strip animation
    // further down, which also needs ThumbnailEffect, belongs to the old style.
    const bool showNaviPanel = isNewStyle ? showDoneMode == ShowDoneMode::UpButtonClick : true;
    if (showNaviPanel && LessonScene::Get())
    {
        LessonScene* scene = LessonScene::Get();
        if (!NaviPanel().exists)
            LessonPlayerEvents::naviPanelBuildRequested.Raise(scene->GetObject(), screen);
        // The sequence can run many times on one screen. Without dropping the earlier
        // subscription, each panel event would be handled once per run; the thumbnail subscription
        // below follows the same rule.
        if (naviPanelSubscription)
            RewardSequenceEvents::naviPanelStateChanged.Unsubscribe(naviPanelSubscription);
        naviPanelSubscription = RewardSequenceEvents::naviPanelStateChanged.Subscribe(
            *this, [this](StateOfShow panelState) { OnNaviPanelPositionEvent(panelState); });
        if (thumbnailSubscription) RewardSequenceEvents::thumbnailSelected.Unsubscribe(thumbnailSubscription);
        thumbnailSubscription = RewardSequenceEvents::thumbnailSelected.Subscribe(
            *this, [this](int taskIdx, int thumbIdx) { OnSelectThumbnailItem(taskIdx, thumbIdx); });
        RefreshLessonStarsOnDonePanel(showDoneMode == ShowDoneMode::ThumbnailEffect);
        if (LessonScoreStars* stars = lessonScoreStars.Get())
            stars->SetOutlineOfStarByTaskIdx(currentTaskIndex);
        // In ThumbnailEffect mode the sequence itself moves the strip to the target task, so the
        // child's input stays off.
        LessonPlayerEvents::naviPanelInputRequested.Raise(showDoneMode != ShowDoneMode::ThumbnailEffect);
        if (!NaviPanel().shown)
        {
            const Task* model = screen->CurrentTask();
            if (BibleHintPanel::IsInstance() && model && !model->hidenBiblePanelIcon)
                BibleHintPanel::Instance()->EnableBibleIcon(true);
            RewardSequenceEvents::naviPanelShowRequested.Raise(slideDuration);
            // Also returns after its time limit or when the panel is gone, so the steps below
            // can't rely on a shown panel and look up the stars again.
            co_await WaitNaviPanel(true);
            if (!self || !task) co_return;
        }
        if (screen->isCorrectAllAnswers && PelluviaController::_LessonNavigation)
            TaskScreenEvents::pointAtForwardRequested.Raise(LessIfTest(2.5f), false);
        co_await engine::NextFrame();
        if (!self || !task) co_return;
        if (LessonScoreStars* stars = lessonScoreStars.Get())
            stars->SetEffectForCurrentTaskStar(currentTaskIndex, isAnimScore, true);
    }

    if (LessonScene::Get())
    {
        bool forceNotShow = false;
        // The old style passes false. The new style passes false only when a reward was shown and
        // all answers are right: a right answer by the done button gives false, a wrong one true,
        // and the up button true.
        if (isNewStyle)
            forceNotShow = showReward && showDoneMode != ShowDoneMode::UpButtonClick
                               ? !screen->isCorrectAllAnswers
                               : true;
        RewardSequenceEvents::updateScoreAndPanelsRequested.Raise(*screen, isAnimScore, forceNotShow);
    }

    if (addDelay)
    {
        co_await engine::WaitSeconds(LessIfTest(1.0f));
        if (!self || !task) co_return;
    }

    if (showDoneMode == ShowDoneMode::UpButtonClick)
    {
        if (INaviBar* bar = INaviBar::Get()) bar->SetPauseMenuMode();
        // The task panel takes the place of the done button.
        if (DoneButton* done = PelluviaController::_DoneButton.Get(); done && IsShowingOrShown(*done))
            done->AnimToHidePanel(0.5f);
    }

    // -1 is a real target, the information screen; -2 and below mean there is no task to go to.
    if (showDoneMode == ShowDoneMode::ThumbnailEffect && showNaviPanel && goToTaskIdx > -2)
    {
        co_await engine::WaitSeconds(LessIfTest(0.3f));
        if (!self || !task) co_return;
        LessonPlayerEvents::naviPanelThumbnailAnimRequested.Raise(goToTaskIdx);
        co_await engine::WaitSeconds(LessIfTest(0.8f));
        if (!self || !task) co_return;
    }

    if (screen->isCorrectAllAnswers || isDone)
    {
        if (showDoneMode == ShowDoneMode::Default)
        {
            if (RewardPanel::IsInstance() && IsShowingOrShown(*RewardPanel::Instance()))
            {
                co_await engine::WaitSeconds(LessIfTest(1.5f));
                if (!self || !task) co_return;
                // Tested again because the panel may have been hidden or destroyed during the
                // wait.
                if (RewardPanel::IsInstance() && IsShowingOrShown(*RewardPanel::Instance()))
                    RewardPanel::Instance()->HidePanel(0.5f);
            }
        }
        else if (showDoneMode == ShowDoneMode::DoneButtonClick)
        {
            if (showNaviPanel)
            {
                isStampEffect = true;
                RewardSequenceEvents::naviPanelDoneEffectRequested.Raise(true);
            }
            // The task runs again before the wait, while the reward is still on view.
            screen->SetPause(false);
            co_await engine::WaitSeconds(LessIfTest(1.5f));
            if (!self || !task) co_return;
            if (RewardPanel::IsInstance() && RewardPanel::Instance()->State() == StateOfShow::Shown)
                RewardPanel::Instance()->HidePanel(0.5f);
        }
    }
    else
    {
        if (showDoneMode == ShowDoneMode::DoneButtonClick)
        {
            co_await engine::WaitSeconds(LessIfTest(1.0f));
            if (!self || !task) co_return;
            screen->SetPause(false);
            // Waits until the pull-down panel has gone, so the overlay's Hide at the end comes
            // after it.
            co_await HideRewardAndDonePanel();
            if (!self || !task) co_return;
        }
        isStampEffect = true;
    }
    // Takes away the new style's done panel after a wrong answer. A panel still on its way in is
    // not yet Shown and is left alone.
    if (isNewStyle && IsDonePanelShown() && !screen->isCorrectAllAnswers && !isDone)
    {
        co_await engine::WaitSeconds(LessIfTest(0.1f));
        if (!self || !task) co_return;
        if (DonePanel::IsInstance()) DonePanel::Instance()->HidePanel(0.5f);
    }

    // Hide also stops the navigation's sequence, so it stays the last step. In the new style an
    // up-button run keeps the overlay, and OnNaviPanelPositionEvent hides it when the pull-down
    // panel starts to go.
    if (showDoneMode == ShowDoneMode::DoneButtonClick ||
        (showDoneMode == ShowDoneMode::UpButtonClick && !isNewStyle))
        Hide();
}

engine::Routine TransitionScreen::HideRewardAndDonePanel()
{
    const engine::Handle<TransitionScreen> self(this);
    // Both panels leave at the same time, but the routine waits only for the pull-down one, plus
    // one frame. With no such panel shown it ends at once.
    if (RewardPanel::IsInstance() && RewardPanel::Instance()->State() == StateOfShow::Shown)
        RewardPanel::Instance()->HidePanel(0.5f);
    if (NaviPanel().exists && NaviPanel().shown)
    {
        LessonPlayerEvents::naviPanelHideRequested.Raise(0.5f);
        co_await WaitNaviPanel(false);
        co_await engine::NextFrame();
    }
    (void)self;
}

void TransitionScreen::RefreshLessonStarsOnDonePanel(bool isDisableInput)
{
    if (!NaviPanel().exists) return;
    RewardSequenceEvents::NaviPanelPlace place;
    RewardSequenceEvents::naviPanelPlaceAsked.Raise(place);
    if (!place.panelObject) return;
    // Places the row's top edge three paddings below the panel's top. With a panel and window
    // height of 600 and a padding of 10, y is 300 - 30 - 33 = 237; the row is 66 high, so its top
    // is at 270.
    const float y =
        0.5f * place.height - 3.0f * PelluviaController::padding - 0.055f * PelluviaController::ScreenHeight;
    // There is one star row for both flows: an existing one is moved onto the panel instead of a
    // second being built beside it.
    if (LessonScoreStars* stars = lessonScoreStars.Get())
    {
        stars->isFadeColor = true;
        stars->RefreshStars(place.panelObject, {0.0f, y, -1.0f}, isDisableInput);
    }
    else
        lessonScoreStars = LessonScoreStars::CreateInstance(
            place.panelObject, false, isDisableInput, false,
            {0.98f * PelluviaController::ScreenWidth, 0.11f * PelluviaController::ScreenHeight},
            {0.0f, y, -1.0f});
}

void TransitionScreen::OnNaviPanelPositionEvent(StateOfShow panelState)
{
    switch (panelState)
    {
    case StateOfShow::Hidden:
        // The pause set by the sequence ends when the panel is fully hidden, if the task screen
        // still exists.
        if (TaskScript* screen = taskScript.Get())
        {
            screen->SetPause(false);
            if (INaviBar* bar = INaviBar::Get()) bar->SetModeOnHideDonePanel();
        }
        break;
    case StateOfShow::Showing:
        if (isNewStyle && StarScorePanel::IsInstance())
        {
            StarScorePanel* stars = StarScorePanel::Instance();
            // The returned mode is kept and put back when the panel starts to hide, so the star
            // panel returns to the state it had before.
            currFullHideMode = stars->SetFullHiddenMode(true);
            stars->ShowPanel(true);
        }
        break;
    case StateOfShow::Hiding:
        if (RewardPanel::IsInstance() && RewardPanel::Instance()->State() == StateOfShow::Shown)
            RewardPanel::Instance()->HidePanel(LessIfTest(0.3f));
        if (isNewStyle)
        {
            // Also stops a sequence still waiting in the navigation, so it can't continue once the
            // panel is leaving.
            Hide();
            if (StarScorePanel::IsInstance()) StarScorePanel::Instance()->SetFullHiddenMode(currFullHideMode);
            if (TaskScript* screen = taskScript.Get())
                if (screen->GetScreenType() == TaskScript::ScreenType::LessonInfo ||
                    screen->GetScreenType() == TaskScript::ScreenType::ResultInfo)
                    RewardSequenceEvents::showLessonScoreStarsRequested.Raise();
        }
        break;
    case StateOfShow::Shown:
    case StateOfShow::ChildShown:
        break;
    }
}

void TransitionScreen::OnSelectThumbnailItem(int taskIdx, int thumbIdx)
{
    if (LessonScoreStars* stars = lessonScoreStars.Get()) stars->SetZoomEffectForStar(taskIdx);
    RewardSequenceEvents::naviPanelThumbnailSelectRequested.Raise(taskIdx, thumbIdx);
    if (INaviBar* bar = INaviBar::Get())
    {
        // Buttons are only switched on here, not off. Task 3 enables both, while -1, the
        // information screen, enables only button 4.
        if (taskIdx >= 0) bar->EnableButton(0, true);
        if (taskIdx < 1000) bar->EnableButton(4, true);
    }
}

void TransitionScreen::ShowDonePanelOnDone(TaskScript* screen)
{
    // A shorter way than the full sequence, for a pull-down panel that already exists: it
    // refreshes input, star and selected card but builds, shows and waits for nothing. The task is
    // stored and the reward panel sent away even when there is no such panel.
    taskScript = screen;
    if (RewardPanel::IsInstance()) RewardPanel::Instance()->HidePanel(0.5f);
    if (!NaviPanel().exists) return;
    if (naviPanelSubscription) RewardSequenceEvents::naviPanelStateChanged.Unsubscribe(naviPanelSubscription);
    naviPanelSubscription = RewardSequenceEvents::naviPanelStateChanged.Subscribe(
        *this, [this](StateOfShow panelState) { OnNaviPanelPositionEvent(panelState); });
    LessonPlayerEvents::naviPanelInputRequested.Raise(true);
    const int index = CurrentTaskIdx();
    if (LessonScoreStars* stars = lessonScoreStars.Get())
        stars->SetEffectForCurrentTaskStar(index, false, true);
    RewardSequenceEvents::naviPanelThumbnailSetRequested.Raise(index, false);
}

PelSprite* TransitionScreen::Overlay() const
{
    // Null until Awake has run, and after the overlay sprite is destroyed.
    return sprRenderer.Get();
}

engine::Object* TransitionScreen::RewardSprite() const
{
    return rewardSprite.Get();
}

TaskScript* TransitionScreen::SequenceTask() const
{
    // The task last given to ShowRewardAndDonePanel or ShowDonePanelOnDone. It stays set after the
    // sequence ends and reads as null once that screen is destroyed.
    return taskScript.Get();
}

} // namespace pelluvia
