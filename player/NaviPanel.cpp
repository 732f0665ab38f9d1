/*
 * Runs the sliding panel that shows the lesson's task thumbnails, with a stamp and buttons for a
 * finished task. Connect wires the player, task-screen and reward events to whichever panel exists
 * at that moment; a build request creates it through Instance and lays it out with InitPanelObj.
 * From then on Update feeds dragging and polls the stamp buttons, while the base class reports
 * state changes to OnChangeStatePanel, which drives fading, colliders, stamp and usage events in
 * the new style. The thumbnail strip is a separate widget fetched through
 * ThumbnailsWidgetBase::Current(), and it may be absent. Task indices and thumbnail indices are
 * different numbers, and the strip translates between them.
 */
#include "player/NaviPanel.h"

#include "app/AppConfig.h"
#include "app/AppRoot.h"
#include "app/ColorUtils.h"
#include "app/Dbg.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/TaskResult.h"
#include "content/tasks/Task.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/RewardSequenceEvents.h"
#include "player/TaskThumbnailControllerBase.h"
#include "player/ThumbnailsScrollingWidget.h"
#include "player/ThumbnailsWheelWidget.h"
#include "player/ThumbnailsWidgetBase.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelItemBase.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/tween/TweenManager.h"

#include <string>

namespace pelluvia
{

namespace
{

// The slide time handed to SetAnimProp; HideWithDelay passes a duration of its own.
constexpr float panelSlideDuration = 0.5f;
constexpr std::string_view panelObjectName = "NaviPanelObj";

} // namespace

// Creates the panel when there is none, so code that merely wants to look should read instance or
// call IsInstance. The world comes from the objects root or, failing that, from the lesson scene;
// with neither the result is null. A new panel is bare until InitPanelObj has run.
NaviPanel* NaviPanel::Instance()
{
    if (NaviPanel* panel = instance.Get()) return panel;
    engine::Object* root = PelluviaController::objectsTrf.Get();
    engine::World* world = root ? &root->GetWorld() : nullptr;
    if (!world && PelluviaController::_LessonScene.Get())
        world = &PelluviaController::_LessonScene.Get()->GetWorld();
    if (!world) return nullptr;
    engine::Object& obj = world->CreateObject(std::string(panelObjectName));
    return &obj.AddComponent<NaviPanel>();
}

bool NaviPanel::IsInstance()
{
    return instance.Get() != nullptr;
}

void NaviPanel::DestroyInstance()
{
    NaviPanel* panel = instance.Get();
    if (!panel) return;
    // The state handler is detached first, so nothing raised during the teardown can reach
    // OnChangeStatePanel on a panel that is going away.
    panel->UnSubscribeOnChangeStatePanelEvent();
    panel->GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(panel->GetObject());
    TaskUtils::DestroyTrf(&panel->GetObject());
    // Cleared at once instead of waiting for OnDestroy, so the next Instance() call builds a fresh
    // panel.
    instance = {};
}

// The handlers capture no panel but look it up per event, so they keep working after a panel is
// destroyed and another one built. Apart from the build request they do not create one: with no
// panel the request is dropped.
void NaviPanel::Connect(const engine::Instance& owner)
{
    LessonPlayerEvents::naviPanelAsked.Subscribe(owner,
                                                 [](LessonPlayerEvents::NaviPanelState& answer)
                                                 {
                                                     const NaviPanel* panel = instance.Get();
                                                     answer.exists = panel != nullptr;
                                                     // A panel that is still sliding in or out counts as
                                                     // existing but not shown.
                                                     answer.shown =
                                                         panel && panel->State() == StateOfShow::Shown;
                                                 });
    LessonPlayerEvents::naviPanelBuildRequested.Subscribe(
        owner,
        [](engine::Object& scene, TaskScript* screen)
        {
            // An existing panel is left as it is and is not bound to the new screen. For a new one
            // the zero size and zero colour tell InitPanelObj to choose its defaults.
            if (IsInstance()) return;
            if (NaviPanel* panel = Instance())
                panel->InitPanelObj(&scene, screen, {0.0f, 0.0f}, {0.0f, 0.0f, 0.0f, 0.0f});
        });
    LessonPlayerEvents::naviPanelSelectRequested.Subscribe(owner,
                                                           [](int taskIdx)
                                                           {
                                                               if (NaviPanel* panel = instance.Get())
                                                                   panel->GoToSelectedTask(taskIdx);
                                                           });
    LessonPlayerEvents::naviPanelThumbnailAnimRequested.Subscribe(owner,
                                                                  [](int taskIdx)
                                                                  {
                                                                      if (NaviPanel* panel = instance.Get())
                                                                          panel->ThumbnailToTaskAnim(taskIdx);
                                                                  });
    LessonPlayerEvents::naviPanelInputRequested.Subscribe(owner,
                                                          [](bool value)
                                                          {
                                                              if (NaviPanel* panel = instance.Get())
                                                                  panel->EnabledInput(value);
                                                          });
    LessonPlayerEvents::naviPanelHideRequested.Subscribe(owner,
                                                         [](float duration)
                                                         {
                                                             if (NaviPanel* panel = instance.Get())
                                                                 panel->HidePanel(duration);
                                                         });
    LessonPlayerEvents::naviPanelHiddenHandlerClearRequested.Subscribe(
        owner,
        []
        {
            if (NaviPanel* panel = instance.Get()) panel->ClearHiddenPanelHandlers();
        });
    TaskScreenEvents::naviPanelHiddenHandlerRequested.Subscribe(
        owner,
        [](TaskScript& screen)
        {
            NaviPanel* panel = instance.Get();
            if (!panel) return;
            // The callback holds a handle, not a reference, because the screen may be gone by the
            // time the panel is hidden.
            const engine::Handle<TaskScript> target(screen);
            panel->SubscribeOnHiddenPanelEvent(screen,
                                               [target]
                                               {
                                                   if (TaskScript* shown = target.Get())
                                                       shown->OnNaviPanelHidden();
                                               });
        });
    LessonPlayerEvents::thumbnailsStepRequested.Subscribe(owner,
                                                          [](int step)
                                                          {
                                                              ThumbnailsWidgetBase* strip =
                                                                  ThumbnailsWidgetBase::Current();
                                                              if (!strip) return;
                                                              // Just the sign of step counts: 3 moves the strip by
                                                              // one item, the same as 1, and 0 does nothing.
                                                              if (step > 0)
                                                                  strip->GoToNextItem();
                                                              else if (step < 0)
                                                                  strip->GoToPrevItem();
                                                          });
    LessonPlayerEvents::thumbnailsRefreshRequested.Subscribe(owner,
                                                             []
                                                             {
                                                                 if (ThumbnailsWidgetBase* strip =
                                                                         ThumbnailsWidgetBase::Current())
                                                                     strip->RefreshAllStatus();
                                                             });
    RewardSequenceEvents::naviPanelPlaceAsked.Subscribe(owner,
                                                        [](RewardSequenceEvents::NaviPanelPlace& place)
                                                        {
                                                            // Without a panel the asker's struct keeps the
                                                            // values it came with.
                                                            if (NaviPanel* panel = instance.Get())
                                                            {
                                                                place.panelObject = &panel->GetObject();
                                                                place.height = panelHeight;
                                                            }
                                                        });
    RewardSequenceEvents::naviPanelShowRequested.Subscribe(owner,
                                                           [](float duration)
                                                           {
                                                               if (NaviPanel* panel = instance.Get())
                                                                   panel->ShowPanel(duration);
                                                           });
    RewardSequenceEvents::naviPanelDoneEffectRequested.Subscribe(owner,
                                                                 [](bool isEffect)
                                                                 {
                                                                     if (NaviPanel* panel = instance.Get())
                                                                         panel->SetDoneEffect(isEffect);
                                                                 });
    RewardSequenceEvents::naviPanelThumbnailSelectRequested.Subscribe(
        owner,
        [](int taskIdx, int thumbIdx)
        {
            if (NaviPanel* panel = instance.Get()) panel->OnSelectThumbnailItem(taskIdx, thumbIdx);
        });
    RewardSequenceEvents::naviPanelThumbnailSetRequested.Subscribe(owner,
                                                                   [](int taskIdx, bool isSoundPlay)
                                                                   {
                                                                       if (NaviPanel* panel = instance.Get())
                                                                           panel->ThumbnailSetByTaskIdx(
                                                                               taskIdx, isSoundPlay);
                                                                   });
    RewardSequenceEvents::naviPanelDestroyRequested.Subscribe(owner, [] { DestroyInstance(); });
}

void NaviPanel::Awake()
{
    // A second panel destroys its own object and leaves the registered one in charge.
    if (instance.Get() && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = *this;
}

void NaviPanel::OnDestroy()
{
    DraggingHandler::OnDestroy();
    // A duplicate turned away by Awake comes through here too and must not clear the slot of the
    // real panel.
    if (instance.Get() == this) instance = {};
}

std::shared_ptr<Lesson> NaviPanel::SceneLesson() const
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    return scene ? scene->lesson : nullptr;
}

// Switches the strip's object off while the panel lies fully hidden and on again as soon as it
// moves. Update calls this on both of its paths, so it also works while input is disabled. A strip
// that hangs from another parent is not touched.
void NaviPanel::RestStripWhileHidden()
{
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    if (!strip || strip->GetObject().Parent() != &GetObject()) return;
    // All three conditions are needed: at the start of a drag the state may still be Hidden, and a
    // panel on its way down has not yet reached its resting place. The position is compared
    // exactly, so it has to land on hiddenPanelPos itself.
    const bool resting =
        State() == StateOfShow::Hidden && !isDragging && GetObject().LocalPosition() == hiddenPanelPos;
    // Equality here means the strip is in the wrong state: active while it should rest, or
    // inactive while it should not. In the other two cases SetActive is not called again.
    if (strip->GetObject().ActiveSelf() == resting) strip->GetObject().SetActive(!resting);
}

// Binds the panel to a screen, or to none when screen is null. In the new style a screen whose
// task is not done also removes a stamp left over from the one before. The two flags have no
// effect.
void NaviPanel::InitTaskScript(TaskScript* screen, bool, bool)
{
    taskScript = screen ? engine::Handle<TaskScript>(*screen) : engine::Handle<TaskScript>();
    if (PelluviaController::IsNewNavi && screen && screen->currStatus != TaskResult::Status::Done)
        DestroyDoneStamp();
}

void NaviPanel::InitPanelObj(engine::Object* parent, TaskScript* screen, engine::Vec2 overlaySize,
                             engine::Color overlayColor)
{
    InitTaskScript(screen, false, true);
    // The background doubles as the mark of a finished layout, so a further call just rebinds the
    // screen and leaves size, strip and positions alone.
    if (bkgrdSpr.Get()) return;
    lesson = SceneLesson();
    isOverlay = true;
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float h = PelluviaController::NaviBarHeight();
    const float p = PelluviaController::padding;
    const float zd = PelluviaController::donePanelPosZ;
    const bool newStyle = PelluviaController::IsNewNavi;
    // A fully zero colour stands for "use the default", a black of 0.7 opacity. The new style
    // draws its sprite in white and does not use this colour.
    if (overlayColor == engine::Color(0.0f, 0.0f, 0.0f, 0.0f)) overlayColor = {0.0f, 0.0f, 0.0f, 0.7f};
    // The squared length is compared, so a size shorter than 0.00001 counts as not given. The
    // default is half the screen's height, and the old style is wider by one padding.
    if (glm::dot(overlaySize, overlaySize) < 1e-10f)
        overlaySize = newStyle ? engine::Vec2(W, H / 2.0f) : engine::Vec2(W + p, H / 2.0f);
    const engine::Vec2 s = overlaySize;
    const float t = s.y / 2.0f;

    if (newStyle)
    {
        bkgrdSpr = CreateBaseTk2dObj("128xPanel", s, engine::Color(1.0f), parent, nameForDrag, true, false,
                                     static_cast<int>(TaskUtils::Anchor::UpperCenter), s.y * 0.2f);
        if (engine::Object* background = bkgrdSpr.Get())
        {
            // The sprite is anchored at its top centre, so raising it by half its height centres
            // it on its parent's origin.
            background->SetLocalPosition({0.0f, t, 0.0f});
            engine::Object& band = GetWorld().CreateObject("PanelShadow", &GetObject());
            DrawingUtils::DrawLine(
                band, {{0.0f, -0.84f * s.y, -0.1f}, {0.0f, -1.1f * s.y, -0.1f}},
                std::vector<engine::Color>{ColorUtils::Theme(PelluviaColors::PanelGradientStart),
                                           ColorUtils::Theme(PelluviaColors::PanelGradientEnd)},
                W, W);
        }
    }
    else
        bkgrdSpr = CreateBaseObj(s, overlayColor, parent, 0.4f, nameForDrag, true, false,
                                 static_cast<int>(TaskUtils::Anchor::MiddleCenter));

    // A collider already on the object is reused, so the panel does not end up with two.
    auto& collider = GetObject().GetComponent<engine::BoxCollider2D>()
                         ? *GetObject().GetComponent<engine::BoxCollider2D>()
                         : GetObject().AddComponent<engine::BoxCollider2D>();
    collider.size = s;
    collider2d = collider;
    // Update hands this name to DragController, so it has to match the object that carries the
    // collider.
    nameForDrag = GetObject().Name();

    if (newStyle)
    {
        const float q = AppConfig::flavor == AppConfig::Flavor::Tovenka ? 3.0f * p : p;
        TaskUtils::CreateSwipeHandlerObj(&GetObject(), {0.0f, t - q, -0.1f});
    }

    // A strip that already exists is kept and not created a second time. Without a lesson there is
    // no task index to start from, so none is made.
    if (lesson && !ThumbnailsWidgetBase::Current())
    {
        ThumbnailsWidgetBase* strip = nullptr;
        float factor = -7.0f;
        if (PelluviaController::IsThumbCarousel())
        {
            strip = ThumbnailsWheelWidget::CreateInstance(&GetObject(), lesson->currentTaskIdx, false);
            factor = -4.0f;
        }
        else
            strip = ThumbnailsScrollingWidget::CreateInstance(&GetObject(), lesson->currentTaskIdx, false,
                                                              30.0f, true, thumbDragAreaName);
        // The strip's offset is counted in paddings: with a padding of 10 it sits at y = -70, or
        // at -40 as a carousel.
        if (strip) strip->GetObject().SetLocalPosition({0.0f, p * factor, -1.0f});
    }

    // Both places are those of the panel's centre, on a screen whose middle is zero. With H = 800,
    // h = 100, p = 10 and a panel 400 high, t is 200. Hidden is then -400 - 200 - 10 = -610, which
    // puts the top edge at -410, one padding below the screen. Shown is 100 + 200 - 400 = -100,
    // which puts the bottom edge at -300, right on top of the navigation bar.
    hiddenPos = {0.0f, -H / 2.0f - t - p, zd};
    shownPos = {0.0f, h + t - H / 2.0f, zd};
    SetDragProperties(shownPos, hiddenPos, DirectionMode::Vertical, t, p / 2.0f,
                      {0.0f, 0.45f * s.y, 0.0f, 0.0f});
    SetAnimProp(panelSlideDuration, engine::Ease::OutQuart);
    GetObject().SetLocalPosition(hiddenPos);
    SetPanelShown(false);
    // Subscribed last, so nothing the set-up above might raise is taken for a real change of
    // state.
    SubscribeOnChangeStatePanelEvent(*this, [this](StateOfShow changed) { OnChangeStatePanel(changed); });
}

void NaviPanel::ShowPanel(float duration)
{
    // Done before the slide starts: it moves the strip to the current task and also refreshes
    // taskScript, which ShowStamp reads once the panel is shown.
    if (lesson) ThumbnailSetByTaskIdx(lesson->currentTaskIdx, true);
    DraggablePanel::ShowPanel(duration);
}

void NaviPanel::HidePanel(float duration)
{
    DraggablePanel::HidePanel(duration);
}

void NaviPanel::ThumbnailSetByTaskIdx(int taskIdx, bool)
{
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    // Without a strip the index is -1, which SetBgByTmbIdx ignores.
    const int thumbIdx = strip ? strip->SetToTaskIdx(taskIdx) : -1;
    if (const LessonScene* scene = PelluviaController::_LessonScene.Get())
    {
        // A current screen that is not a TaskScript makes the cast null, and the handle is then
        // emptied so that it does not keep the previous screen.
        auto* screen = dynamic_cast<TaskScript*>(scene->GetCurrentTaskScript());
        taskScript = screen ? engine::Handle<TaskScript>(*screen) : engine::Handle<TaskScript>();
    }
    SetBgByTmbIdx(thumbIdx);
}

void NaviPanel::ThumbnailToTaskAnim(int endTaskIdx)
{
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    if (!strip) return;
    strip->AnimToTaskIdx(endTaskIdx);
    strip->SetEffectForThumbBorded(endTaskIdx);
}

// Leaves for another task or closes the panel on the current one. Passing -1 means "the card now
// selected in the strip". With task 3 running and the selected card standing for task 4, -1
// becomes 4 and the change is requested. When the result is 3 again, or thumbnails may not change
// tasks, the strip goes back to task 3 and the panel hides.
void NaviPanel::GoToSelectedTask(int taskIdx)
{
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    if (!strip) return;
    const int c = strip->CurrentSelectedIdx();
    const int e = lesson ? lesson->currentTaskIdx : -1;
    const auto& items = strip->ThumbItems();
    const auto& cards = strip->ThumbControllers();
    const bool hasCard = c >= 0 && c < static_cast<int>(items.size());
    if (taskIdx == -1 && hasCard)
    {
        // A locked card is not turned into its task unless developer mode is on, so taskIdx then
        // keeps its -1. The size check guards the case of fewer controllers than items.
        const bool locked =
            c < static_cast<int>(cards.size()) && cards[static_cast<std::size_t>(c)]->GetStatus() ==
                                                      TaskThumbnailControllerBase::DoneStatus::Locked;
        if (!locked || Settings::DeveloperMode()) taskIdx = items[static_cast<std::size_t>(c)]->taskIdx;
    }
    if (gotoTaskFromThumb && taskIdx != e)
    {
        NaviRequests::goToTaskRequested.Raise(taskIdx, true, false, TransitionMode::Norm, true);
        return;
    }
    ThumbnailToTaskAnim(e);
    // Uses the card that was selected before the strip began to move. If it already stood for the
    // task, the panel hides without delay; otherwise one second passes while the strip travels
    // back.
    const bool onTaskCard = hasCard && items[static_cast<std::size_t>(c)]->taskIdx == taskIdx;
    StartRoutine(HideWithDelay(onTaskCard ? 0.0f : 1.0f));
}

engine::Routine NaviPanel::HideWithDelay(float delay)
{
    if (delay > 0.0f) co_await engine::WaitSeconds(delay);
    // Tested after the wait, since the panel may have been closed in the meantime.
    if (IsPanelShown()) HidePanel(0.5f);
}

void NaviPanel::EnabledInput(bool value)
{
    // A disable still waiting for its frame would otherwise run after a later enable and undo it,
    // so the last call wins.
    EnabledInputCo.Stop();
    EnabledInputCo = StartRoutine(EnabledInputIe(value));
}

engine::Routine NaviPanel::EnabledInputIe(bool value)
{
    // Disabling takes hold a frame later, and until then Update goes on handling input; enabling
    // does not wait.
    if (!value) co_await engine::NextFrame();
    if (ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current())
    {
        // Without a lesson the index is -1, and then no pause star is requested. The request
        // carries the opposite of value, so it is raised with true when input is turned off.
        const int idx = lesson ? lesson->currentTaskIdx : -1;
        // The star row is the transition screen's; neither lesson screen shows its pause star.
        if (idx >= 0 && idx != NaviRequests::resultScreenTaskIdx) pauseStarRequested.Raise(!value);
        strip->SetIsEnabledInput(value);
    }
    isEnabledInput = value;
}

void NaviPanel::OnSelectThumbnailItem(int, int thumbIdx)
{
    // Selecting the same card again would repeat the background and title work, so it stops here.
    if (thumbIdx == thumbIdxLast) return;
    SetBgByTmbIdx(thumbIdx);
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    if (titleTextMesh && strip && thumbIdx >= 0 &&
        thumbIdx < static_cast<int>(strip->ThumbControllers().size()))
        titleTextMesh->SetText(strip->ThumbControllers()[static_cast<std::size_t>(thumbIdx)]->TitleString());
    thumbIdxLast = thumbIdx;
}

void NaviPanel::SetColliders(bool value)
{
    // The background carries a 3D box and the panel itself a 2D one; the two are switched together
    // so that neither catches touches alone.
    if (engine::Object* background = bkgrdSpr.Get())
        if (auto* box = background->GetComponent<engine::BoxCollider>()) box->SetEnabled(value);
    if (engine::BoxCollider2D* box = Collider2d()) box->SetEnabled(value);
}

void NaviPanel::SendShownEvent()
{
    // Remembered as the opening time, from which the Hidden case works out how long the panel was
    // open.
    timeLoaded = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    SendLessonPanelEvent("naviPanelShown", lesson.get(), timeLoaded);
}

void NaviPanel::SendLessonPanelEvent(std::string_view eventName, const Lesson* lesson, float timeActive)
{
    // This is the parameter, which hides the member of the same name. A null lesson gives -1, so
    // the branch that dereferences it is reached with a real lesson.
    const int idx = lesson ? lesson->currentTaskIdx : -1;
    std::string taskId = "0";
    std::string taskType;
    // The information screen (no task yet) is reported under the label "resultsScreen"; the
    // result screen's index names no task, so it reports "0" and no type.
    if (idx < 0)
        taskType = "resultsScreen";
    else if (const Task* task = lesson->GetTaskByIndex(idx))
    {
        taskId = std::to_string(task->taskId);
        taskType = task->type;
    }
    AppRoot::SendEvent(eventName, {{"lessonID", lesson ? std::to_string(lesson->number) : std::string("0")},
                                   {"taskID", taskId},
                                   {"taskType", taskType},
                                   {"menuTimeActive", static_cast<double>(timeActive)}});
}

void NaviPanel::OnChangeStatePanel(StateOfShow changed)
{
    // In the old style nothing below happens: no events, no fading, no colliders and no stamp.
    if (!PelluviaController::IsNewNavi) return;
    OnChangeStatePanelEvent.Raise(changed);
    RewardSequenceEvents::naviPanelStateChanged.Raise(changed);
    switch (changed)
    {
    case StateOfShow::Hidden:
        // The screen's handler runs before input, stamp and colliders are put away.
        OnHiddenPanel.Raise();
        EnabledInput(false);
        // Zero means the panel has not been shown yet, so there is no duration to report. Opened
        // at 12.5 and hidden at 20, it reports 7.5 seconds.
        if (timeLoaded > 0.0f)
        {
            const double now = GetWorld().GetTime().RealtimeSinceStartup();
            AppRoot::SendEvent("naviPanelHidden", {{"menuTimeOpen", now - static_cast<double>(timeLoaded)}});
        }
        DestroyDoneStamp();
        SetColliders(false);
        break;
    case StateOfShow::Showing:
        FadeBackGrd(1.0f, 0.3f);
        break;
    case StateOfShow::Shown:
        if (isStampEffectMode)
        {
            // Listeners receive the flag by reference and can clear it to keep the stamp away;
            // with no listener it stays true and the stamp appears.
            bool wanted = true;
            stampEffectAsked.Raise(wanted);
            if (wanted) ShowStamp(true);
        }
        SetColliders(true);
        SendShownEvent();
        break;
    case StateOfShow::Hiding:
        FadeBackGrd(0.0f, 0.3f);
        // Stamp and colliders go as soon as the slide begins, so a panel on its way out cannot be
        // tapped. The Hidden case repeats this for a panel that gets there without passing through
        // Hiding.
        DestroyDoneStamp();
        SetColliders(false);
        break;
    case StateOfShow::ChildShown:
        break;
    }
    // The task screen's done panel is asked to make way as soon as this panel starts to appear,
    // not just when it has arrived.
    if (changed == StateOfShow::Showing || changed == StateOfShow::Shown ||
        changed == StateOfShow::ChildShown)
        TaskScreenEvents::donePanelHideRequested.Raise(0.5f, false);
}

// With isEffect false the stamp is still rebuilt, just without its animation.
void NaviPanel::SetDoneEffect(bool isEffect)
{
    if (isStampEffectMode) ShowStamp(isEffect);
}

// Builds the stamp for a finished task in the new style; with no bound screen or another status, a
// stamp already there is left alone. Otherwise the old one is replaced, so there are never two.
void NaviPanel::ShowStamp(bool isEffect)
{
    TaskScript* screen = taskScript.Get();
    if (!PelluviaController::IsNewNavi || !screen || screen->currStatus != TaskResult::Status::Done) return;
    DestroyDoneStamp();
    const float p = PelluviaController::padding;
    engine::Object& stamp = GetWorld().CreateObject("DoneStamp", &GetObject());
    stamp.SetLocalPosition({0.0f, 413.0f, -1.0f});
    doneStamp = stamp;
    if (PelSprite* icon = PelSprite::CreateSpriteFromCollection("doneIcon", &stamp, {160.0f, 160.0f},
                                                                "Icon1Collection", "result-star-gold"))
    {
        if (isEffect)
        {
            engine::Object& iconObject = icon->GetObject();
            // The icon starts at a hundred times its size, drops to 1 within 0.2 seconds and then
            // shakes for another 0.2.
            iconObject.SetLocalScale({100.0f, 100.0f, 1.0f});
            auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
            auto sequence = tweens.Sequence(iconObject);
            sequence.Append(tweens.Scale(iconObject, 1.0f, 0.2f).SetEase(engine::Ease::OutCubic));
            sequence.Append(tweens.ShakeScale(iconObject, 0.2f, engine::Vec3(1.0f), 10, 90.0f, true));
            sequence.OnComplete(
                [handle = engine::Handle<engine::Object>(iconObject)]
                {
                    // The shake may end slightly off, so the scale is set to exactly 1; the handle
                    // covers an icon destroyed before that.
                    if (engine::Object* done = handle.Get()) done->SetLocalScale(engine::Vec3(1.0f));
                });
        }
    }
    // Button places are relative to the stamp at y = 413, so 309 - 413 = -104 puts both buttons at
    // 309 in the panel's own space.
    if (ButtonS_UI* replay = ButtonS_UI::CreateButtonS(
            &stamp, {-125.0f, 309.0f - 413.0f, -p}, ButtonTypes::Replay, {70.0f, 70.0f}, ButtonColors::Red))
        replayButtonScript = *replay;
    if (ButtonS_UI* share =
            ButtonS_UI::CreateButtonS(&stamp, {125.0f, 309.0f - 413.0f, -p}, shareButtonType, {0.0f, 0.0f}))
    {
        share->DoPingPong(0.6f, -1, false);
        shareButtonScript = *share;
    }
}

// May be called with no stamp present. The button handles are emptied too, so Update does not poll
// buttons that are being destroyed.
void NaviPanel::DestroyDoneStamp()
{
    if (engine::Object* stamp = doneStamp.Get()) TaskUtils::DestroyTrf(stamp);
    doneStamp = {};
    replayButtonScript = {};
    shareButtonScript = {};
}

void NaviPanel::SetBgByTmbIdx(int thumbIdx)
{
    ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    // This also drops the -1 that ThumbnailSetByTaskIdx passes when there is no strip.
    if (!strip || thumbIdx < 0 || thumbIdx >= static_cast<int>(backGrdSprObjs.size())) return;
    selectedIdx = thumbIdx;
    const auto& cards = strip->ThumbControllers();
    // Backgrounds and controllers are separate lists and may differ in length, so the index is
    // checked against both; selectedIdx is already updated by then.
    if (thumbIdx >= static_cast<int>(cards.size())) return;
    const TaskThumbnailControllerBase& card = *cards[static_cast<std::size_t>(thumbIdx)];
    const bool done = card.GetStatus() == TaskThumbnailControllerBase::DoneStatus::Done;
    if (PelSprite* back = backGrdSprObjs[static_cast<std::size_t>(thumbIdx)].Get())
        back->SetSprite(done ? "thumbBackGrd_y" : "thumbBackGrd");
    Dbg::Log("SetBgByTmbIdx idx = " + std::to_string(thumbIdx), Dbg::Cyan, false);
    Dbg::Log("thumbBackGrdPosShift = " + std::to_string(thumbBackGrdPosShift), Dbg::Cyan, false);
    if (titleTextMesh)
    {
        // The title is gray for a card that is neither done nor viewed, except the first one: a
        // locked card at index 2 is gray, the same card at index 0 keeps the normal colour.
        const bool gray =
            !done && thumbIdx != 0 && card.GetStatus() != TaskThumbnailControllerBase::DoneStatus::Viewed;
        titleTextMesh->SetColor(gray ? engine::Color(0.75f, 0.75f, 0.75f, 1.0f)
                                     : ColorUtils::HexToColor("#932508"));
    }
}

void NaviPanel::FadeBackGrd(float value, float duration)
{
    fadeValueLast = value;
    // Handles whose sprite is gone are skipped.
    for (const auto& handle : backGrdSprObjs)
        if (PelSprite* back = handle.Get()) back->DoFade(value, duration);
}

void NaviPanel::SubscribeOnHiddenPanelEvent(const engine::Instance& subscriber,
                                            std::function<void()> callback)
{
    // There is room for one handler: a new subscriber replaces the one before.
    OnHiddenPanel.Clear();
    OnHiddenPanel.Subscribe(subscriber, std::move(callback));
}

void NaviPanel::SubscribeOnChangeStateEvent(const engine::Instance& subscriber,
                                            std::function<void(StateOfShow)> callback)
{
    // Replaces the earlier subscriber too. OnChangeStatePanel is attached through a different call
    // and is not affected.
    OnChangeStatePanelEvent.Clear();
    OnChangeStatePanelEvent.Subscribe(subscriber, std::move(callback));
}

void NaviPanel::CompleteThumbnailAnim()
{
    if (ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current()) strip->CompleteAnimToTask();
}

// The refresh is done in one go without waiting; co_return is what makes this a routine that can
// be started like the others.
engine::Routine NaviPanel::ShowFillThumbStars()
{
    if (ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current()) strip->RefreshAllStatus();
    co_return;
}

void NaviPanel::Update()
{
    // With input off, or before the layout, there is no dragging and no polling of the stamp
    // buttons, but the strip still has to be put to rest.
    if (!isEnabledInput || !bkgrdSpr.Get())
    {
        RestStripWhileHidden();
        return;
    }
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (camera)
        DragController(camera->ScreenToWorldPoint(InputS::mousePosition()), nameForDrag, thumbDragAreaName);
    // Comes after the drag step, so a drag that begins in this frame wakes the strip in the same
    // frame.
    RestStripWhileHidden();
    if (!doneStamp.Get()) return;
    // At most one of the two taps is handled per frame, and replay is asked first. Sharing also
    // needs the bound screen to be still alive.
    if (ButtonS_UI* replay = replayButtonScript.Get(); replay && replay->IsUpCheckOnce())
        NaviRequests::showReplayDialogRequested.Raise(-1);
    else if (ButtonS_UI* share = shareButtonScript.Get(); share && share->IsUpCheckOnce())
        if (TaskScript* screen = taskScript.Get()) screen->ShowShareDialogForPicture(false);
}

} // namespace pelluvia
