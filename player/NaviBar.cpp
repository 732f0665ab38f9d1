/*
 * Runs the player's bottom button bar as a small state machine around currentMode. Requests come
 * in through TaskScreenEvents or direct calls; most end in ButtonsMode, which lays out five fixed
 * slots and then lets the chosen mode change icons, enabling and the look of the forward button.
 * Taps take the opposite way: OnClickAnyBtns tells the subscriber, then DefaultAction turns the
 * icon shown into an outgoing event, a call on the task screen or a mode change. InitObjs has to
 * run before a mode can be applied, since ButtonsMode does nothing without the buttons. Icon,
 * colour and size changes are animated, so a button can still be on its way to its new look after
 * a call returns.
 */
#include "player/NaviBar.h"

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "app/RotateHandler.h"
#include "audio/AudioSoundControl.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "player/LessonScene.h"
#include "player/NaviPanel.h"
#include "player/NaviRequests.h"
#include "player/ThumbnailsWidgetBase.h"
#include "settings/Settings.h"
#include "tasks/framework/BibleHintPanel.h"
#include "tasks/framework/DoneButton.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/DraggablePanel.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/widgets/LoadingIndicatorQuery.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

namespace
{

constexpr float barSlideDuration = 0.5f;

// The array index is the slot number, left to right, and also the id a tap reports. These are only
// the starting icons: ButtonsMode gives slot 1 the hint icon or Home, depending on the mode.
const ButtonTypes newStyleButtonTypes[5] = {ButtonTypes::Backward, ButtonTypes::Home, ButtonTypes::Up,
                                            ButtonTypes::Music, ButtonTypes::Forward};

} // namespace

// Builds the bar on first use and gives null while there is no objects root, so callers have to
// check the result. InitObjs depends on the panel that Awake adds; without it, it returns before
// building anything.
NaviBar* NaviBar::Instance()
{
    if (NaviBar* bar = instance.Get()) return bar;
    engine::Object* root = PelluviaController::objectsTrf.Get();
    if (!root) return nullptr;
    engine::Object& obj = root->GetWorld().CreateObject("NaviBar");
    NaviBar& bar = obj.AddComponent<NaviBar>();
    bar.InitObjs();
    return &bar;
}

bool NaviBar::IsInstance()
{
    return instance.Get() != nullptr;
}

void NaviBar::DestroyInstance()
{
    // The handle is cleared here as well as in OnDestroy, so the next Instance() builds a new bar
    // no matter when the old object really goes away.
    if (NaviBar* bar = instance.Get()) TaskUtils::DestroyTrf(&bar->GetObject());
    instance = {};
}

void NaviBar::Awake()
{
    // A second bar leaves before it adds a panel or subscribes, so a request is not answered
    // twice.
    if (instance.Get() && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = *this;
    panel = GetObject().AddComponent<DraggablePanel>();
    ConnectTaskScreens();
}

void NaviBar::OnDestroy()
{
    // A duplicate that destroys itself also comes through here; the check keeps it from clearing
    // the handle of the bar that stays.
    if (instance.Get() == this) instance = {};
    NaviBarCommon::OnDestroy();
}

void NaviBar::ConnectTaskScreens()
{
    ConnectCommonTaskScreens();
    TaskScreenEvents::naviBarVisibleRequested.Subscribe(*this,
                                                        [this](bool visible)
                                                        {
                                                            if (visible)
                                                                ShowPanel(barSlideDuration);
                                                            else
                                                                HidePanel(barSlideDuration);
                                                        });
    TaskScreenEvents::naviBarDoneModeRequested.Subscribe(*this,
                                                         [this](bool value) { SetDonePanelMode(value); });
    TaskScreenEvents::naviBarModeRequested.Subscribe(*this,
                                                     [this](TaskScreenEvents::NaviBarMode mode)
                                                     {
                                                         // Task and Error are handed to methods that choose
                                                         // the arrangement, while CheckMark changes just the
                                                         // forward button and leaves currentMode as it was.
                                                         switch (mode)
                                                         {
                                                         case TaskScreenEvents::NaviBarMode::Task:
                                                             SetTaskMode();
                                                             break;
                                                         case TaskScreenEvents::NaviBarMode::CheckMark:
                                                             SetCheckMarkMode();
                                                             break;
                                                         case TaskScreenEvents::NaviBarMode::Error:
                                                             SetOnErrorMode();
                                                             break;
                                                         }
                                                     });
    TaskScreenEvents::checkMarkAttentionRequested.Subscribe(*this, [this] { ExtraAnimDoneQ(); });
}

ButtonTypes NaviBar::DefaultHintBtn()
{
    return AppConfig::flavor == AppConfig::Flavor::Tovenka ? ButtonTypes::Ru : ButtonTypes::Question;
}

TaskScript* NaviBar::CurrentTaskScreen() const
{
    // Null in two cases: there is no lesson scene, or its current script is not a TaskScript,
    // which the dynamic_cast filters out.
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    return scene ? dynamic_cast<TaskScript*>(scene->GetCurrentTaskScript()) : nullptr;
}

// ---- building ----

void NaviBar::InitObjs()
{
    // Can be called again to lay the bar out for new screen measures: the strip and the buttons
    // are created once and then reused, while sizes and positions are computed each time. Whether
    // the bar was shown is noted first, because the slide positions are replaced and the bar is
    // moved further down.
    DraggablePanel* slide = panel.Get();
    if (!slide) return;
    const bool wasShown = slide->State() == DraggingHandler::StateOfShow::Shown;
    const float H = PelluviaController::ScreenHeight;
    const float h = PelluviaController::NaviBarHeight();
    const float p = PelluviaController::padding;
    const float z = PelluviaController::naviBarPosZ;
    size = {PelluviaController::NaviBarWidth(), h + PelluviaController::unsafeAreaBotHeight};
    // Zero marks the position as not measured, which makes the measuring block below run on every
    // call.
    fwdButtonDefPos = engine::Vec3(0.0f);
    const engine::Color color =
        AppConfig::naviBarTransparent ? engine::Color(1.0f, 1.0f, 1.0f, 0.0f) : engine::Color(1.0f);

    if (!panelSpr.Get())
    {
        engine::Object* parent = PelluviaController::_LessonScene.Get()
                                     ? &PelluviaController::_LessonScene.Get()->GetObject()
                                     : PelluviaController::objectsTrf.Get();
        panelSpr = slide->CreateBaseTk2dObj("128xNavibar", size, color, parent, "", true, true,
                                            static_cast<int>(TaskUtils::Anchor::UpperCenter), 0.0f);
    }
    if (engine::Object* background = panelSpr.Get())
    {
        if (auto* collider = background->GetComponent<engine::BoxCollider>())
            collider->size = {size.x, size.y, 0.0f};
        slide->SetSize(size);
    }
    // Worked example with H = 10, h = 0.8 and no unsafe area: shown y is 0.8 - 5 = -4.2, and
    // hidden y is -5 - 0.8 - 0.8 = -6.6 less the padding. An unsafe area at the bottom makes the
    // strip taller and moves the hidden position down by the same amount.
    slide->hiddenPos = {0.0f, -H / 2.0f - size.y - h - p, z};
    slide->shownPos = {0.0f, h - H / 2.0f, z};
    slide->SetDragProperties(slide->shownPos, slide->hiddenPos, DirectionMode::Vertical);
    slide->SetAnimProp(barSlideDuration, engine::Ease::OutQuart);
    slide->SubscribeOnChangeStatePanelEvent(*this, [](DraggingHandler::StateOfShow) {});

    buttonSize = {PelluviaController::NaviBarButtonSide(), PelluviaController::NaviBarButtonSide()};
    // Slot 0 stands for the whole row: once it exists, a repeated call keeps all the buttons with
    // their click handlers and only positions them again.
    if (!Button(0) && panelSpr.Get())
    {
        for (int i = 0; i < 5; ++i)
        {
            ButtonS_UI* button =
                ButtonS_UI::CreateButtonS(panelSpr.Get(), {0.0f, 0.0f, -1.0f}, newStyleButtonTypes[i],
                                          buttonSize, ButtonColors::Red, "", 0.0f, 45);
            if (!button) continue;
            // The id is what the click handler passes to OnClickAnyBtns, so it must stay equal to
            // the index in buttonScripts.
            button->SetId(i);
            button->SubscribeOnButtonClick(*this, ButtonS::IdHandler([this](int id) { OnClickAnyBtns(id); }));
            buttonScripts[static_cast<std::size_t>(i)] = *button;
        }
        // First rotation 0 degrees, second 180: UpArrow switches between these two.
        if (ButtonS_UI* up = Button(2))
            buttonUpRotateHandler =
                up->SetRotateble({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 180.0f}, engine::Ease::InOutSine);
        if (ButtonS_UI* forward = Button(4))
        {
            AttachForwardTimer();
            forward->SetEnabledInDeveloperMode(true);
        }
    }

    engine::Object& bar = GetObject();
    if (fwdButtonDefPos == engine::Vec3(0.0f))
    {
        // The bar is put at its shown place for a moment, because the two positions stored below
        // are world positions. Measured on a hidden bar they would lie below the screen, and
        // ExtraAnimDoneQ would send the forward button there.
        bar.SetLocalPosition(slide->shownPos);
        FillButtonsPosArrayByDefValues();
        for (int i = 0; i < 5; ++i)
        {
            if (ButtonS_UI* button = Button(i))
            {
                button->GetObject().SetLocalPosition(lPos[static_cast<std::size_t>(i)]);
                button->GetObject().SetName("btn" + std::to_string(i));
            }
        }
        if (ButtonS_UI* forward = Button(4)) fwdButtonDefPos = forward->GetObject().Position();
        if (ButtonS_UI* hint = Button(1)) homeButtonDefPos = hint->GetObject().Position();
    }
    ButtonS_UI* forward = Button(4);
    ButtonS_UI* music = Button(3);
    // The loop above put a wide blue forward button back into slot 4. It belongs halfway between
    // slots 3 and 4, the same x that SetButtonForwardBigBlu uses.
    if (forward && music && forward->ButtonType() == ButtonTypes::ForwardBigBlu)
    {
        engine::Vec3 at = forward->GetObject().LocalPosition();
        at.x = music->GetObject().LocalPosition().x + btnStep / 2.0f;
        forward->GetObject().SetLocalPosition(at);
    }
    // Ends the measuring: the bar goes back to the state noted at the start, without a slide.
    bar.SetLocalPosition({0.0f, wasShown ? slide->shownPos.y : slide->hiddenPos.y, z});
}

void NaviBar::FillButtonsPosArrayByDefValues()
{
    // Slots are spread evenly around the centre so that the outer buttons keep the gap to the
    // edge. With a width of 10, a gap of 0.5 and buttons 1 wide, btnStep is (5 - 0.5 - 0.5) / 2 =
    // 2 and the slots lie at x = -4, -2, 0, 2, 4; the last button ends at 4.5, half a unit from
    // the edge at 5.
    const float p = PelluviaController::padding;
    paddingB = PelluviaController::NaviBarButtonGap();
    btnStep = (size.x / 2.0f - paddingB - buttonSize.x / 2.0f) / 2.0f;
    const float y = -buttonSize.y / 2.0f - p * (PelluviaController::IsNewNavi ? 0.8f : 0.5f);
    for (int i = 0; i < 5; ++i)
        lPos[static_cast<std::size_t>(i)] = {static_cast<float>(i - 2) * btnStep, y, -1.0f};
}

// ---- modes ----

void NaviBar::UpArrow(bool first)
{
    // Asking for the current state does nothing, so switching between two modes that both want the
    // arrow up does not start the turn again.
    if (upArrowFirst == first) return;
    upArrowFirst = first;
    ButtonS_UI* up = Button(2);
    if (!up) return;
    // The turn and the icon swap of a type change tween the same icon and kill each other: while
    // the icon is being swapped the arrow takes its new rotation at once.
    if (up->ButtonType() != upTypeAsked)
    {
        if (engine::SpriteRenderer* icon = up->IconSprite())
            icon->GetObject().SetLocalEulerAngles({0.0f, 0.0f, first ? 0.0f : 180.0f});
    }
    else if (first)
        up->RotateToFirst(0.5f, false);
    else
        up->AnimToSecond(0.5f);
}

void NaviBar::SetUpType(ButtonTypes type)
{
    // Remembered apart from the button, whose ButtonType() can still report the old icon during a
    // swap; UpArrow compares the two to learn whether a swap is running. Changing the up icon
    // without this method would break that check.
    upTypeAsked = type;
    Button(2)->ButtonType(type);
}

void NaviBar::SetVisibleButton(int index, bool value)
{
    if (ButtonS_UI* button = Button(index)) button->SetIsVisible(value);
}

void NaviBar::ButtonsMode(NaviMode mode)
{
    // Every mode starts from the same arrangement, and the switch then changes what differs. That
    // is how buttons hidden by Video or LInfo_NoTasks come back in the next mode without that mode
    // knowing about them.
    if (!Button(0)) return;
    taskScript =
        CurrentTaskScreen() ? engine::Handle<TaskScript>(*CurrentTaskScreen()) : engine::Handle<TaskScript>();
    // Null when the current screen is no task screen or has no task; the Task case then disables
    // the hint button and leaves music enabled.
    const Task* task = taskScript.Get() ? taskScript.Get()->CurrentTask() : nullptr;
    FillButtonsPosArrayByDefValues();
    Button(0)->ButtonType(ButtonTypes::Backward);
    Button(1)->ButtonType(DefaultHintBtn());
    SetUpType(ButtonTypes::Up);
    Button(3)->ButtonType(ButtonTypes::Music);
    for (int i = 0; i < 5; ++i)
        SetVisibleButton(i, true);
    // Slots 0 and 4 are left out, so their enabled state carries over from the previous mode
    // unless the case below sets it. A new mode should set both itself.
    for (int i = 1; i <= 3; ++i)
        EnableButton(i, true);
    SetScaleOnDone(mode == NaviMode::Done);
    // Undoes any shift the previous mode gave the row, such as the wide forward button. It has to
    // come before the switch, whose forward looks move button 4 again.
    for (int i = 0; i < 5; ++i)
        Button(i)->GetObject().SetLocalPosition(lPos[static_cast<std::size_t>(i)]);

    ButtonS_UI& forward = *Button(4);
    const ThumbnailsWidgetBase* strip = ThumbnailsWidgetBase::Current();
    switch (mode)
    {
    case NaviMode::None:
        SetUpType(ButtonTypes::Group);
        forward.ButtonType(ButtonTypes::Forward);
        break;
    case NaviMode::Task:
    {
        EnableButton(0, true);
        // The hint button is live only if the task has a text hint or hint entries. An animated
        // story overrides this just below: its button is always enabled and, outside the Tovenka
        // edition, shows the settings icon.
        const bool hasHint = task && (!task->simpleTextHint.empty() || !task->hintsProp.empty());
        EnableButton(1, hasHint);
        if (task && task->isAnimatedStory)
        {
            EnableButton(1, true);
            if (AppConfig::flavor != AppConfig::Flavor::Tovenka) Button(1)->ButtonType(ButtonTypes::Settings);
        }
        if (task)
        {
            // Two separate conditions: a task that forbids background music disables the button,
            // while music switched off in the settings leaves it enabled but drawn as off.
            EnableButton(3, task->isAllowBgMusic);
            if (task->isAllowBgMusic && !Settings::MusicOn()) Button(3)->SetButtonOff(false);
        }
        // Lets the countdown that Pause stopped go on.
        forward.SetPauseTimer(false);
        forward.SetEnabledInDeveloperMode(true);
        forward.StopPingPong();
        EnableButton(4, true);
        SetButtonForwardDefault();
        UpArrow(true);
        break;
    }
    case NaviMode::Pause:
    {
        // In pause the arrows follow the thumbnail selection. With 5 thumbnails, index 0 disables
        // back and index 4 disables forward, since 4 < 4 is false. Without a strip the values are
        // -1 and 0, and both tests fail, so both arrows are disabled.
        const int selected = strip ? strip->CurrentSelectedIdx() : -1;
        const int count = strip ? strip->ThumbnailsCount() : 0;
        EnableButton(0, selected > 0);
        Button(1)->ButtonType(ButtonTypes::Home);
        Button(3)->ButtonType(ButtonTypes::Replay);
        EnableButton(3, lesson && lesson->isThereViewedTask());
        SetButtonForwardDefault();
        forward.DoCompleteFrontAnim();
        forward.SetPauseTimer(true);
        EnableButton(4, selected < count - 1);
        forward.StopPingPong();
        UpArrow(false);
        break;
    }
    // The forward icon is not set here, so it keeps the look it had. The Group icon in the middle
    // is the way back: tapping it in this mode returns to Task.
    case NaviMode::DoneQ:
        EnableButton(0, true);
        Button(1)->ButtonType(DefaultHintBtn());
        SetUpType(ButtonTypes::Group);
        EnableButton(4, true);
        UpArrow(true);
        break;
    case NaviMode::Done:
        EnableButton(0, true);
        // A colouring task offers sharing its picture in slot 0 in place of going back.
        Button(0)->ButtonType(task && task->type == "colorize_image" ? shareButtonType
                                                                     : ButtonTypes::Backward);
        Button(1)->ButtonType(ButtonTypes::Replay);
        // The blue bar covers slots 3 and 4, so the music button shrinks away in this mode.
        SetButtonForwardBigBlu();
        EnableButton(4, true);
        UpArrow(true);
        break;
    case NaviMode::LResult:
        EnableButton(0, true);
        Button(1)->ButtonType(ButtonTypes::Home);
        Button(3)->ButtonType(ButtonTypes::Replay);
        EnableButton(3, NaviRequests::AnyViewedTask());
        // Clears the ring, so no countdown from the last task stays around the button on the
        // result screen.
        if (CircleTimerScript* ring = timer.Get()) ring->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
        if (AppConfig::hideRewindButton)
            LayOutResultWithoutForward();
        else
        {
            // Here forward leads to the next lesson and is enabled only if that lesson is
            // available and downloaded; with no lesson set it is disabled.
            EnableButton(4, lesson && Lesson::IsNextAvailableAndDownloaded(lesson->index));
            SetButtonForwardRewind();
        }
        UpArrow(true);
        break;
    case NaviMode::LInfo:
        EnableButton(0, false);
        Button(1)->ButtonType(ButtonTypes::Home);
        Button(3)->ButtonType(ButtonTypes::Replay);
        EnableButton(3, NaviRequests::AnyViewedTask());
        SetButtonForwardDefault();
        EnableButton(4, true);
        UpArrow(true);
        break;
    case NaviMode::Video:
        EnableButton(0, true);
        SetVisibleButton(1, false);
        // Home takes the middle slot because the buttons on both sides of it are hidden.
        SetUpType(ButtonTypes::Home);
        SetVisibleButton(3, false);
        EnableButton(4, true);
        forward.ButtonType(ButtonTypes::Info);
        forward.SetStopTimer();
        forward.FadeButtonColor(ButtonColors::Red, 0.3f);
        break;
    case NaviMode::LInfo_NoTasks:
        EnableButton(0, true);
        Button(0)->ButtonType(ButtonTypes::Home);
        SetVisibleButton(1, false);
        SetVisibleButton(2, false);
        SetVisibleButton(3, false);
        forward.ButtonType(ButtonTypes::Rewind);
        EnableButton(4, true);
        break;
    }
    // SetPauseMenuMode and SetDonePanelMode compare against this value to skip repeated requests.
    // ResetButtonsMode clears only this value, so the buttons keep their look until the next mode
    // is applied.
    currentMode = mode;
    SlideDoneButton(mode);
}

void NaviBar::SlideDoneButton(NaviMode mode)
{
    // Called at the end of every ButtonsMode that has buttons, so leaving DoneQ for any other mode
    // also sends the done button away.
    DoneButton* done = PelluviaController::_DoneButton.Get();
    if (!done) return;
    using State = DraggingHandler::StateOfShow;
    if (mode == NaviMode::DoneQ)
    {
        // A new question: the next click on the done button counts again.
        done->isDoneButtonClick = false;
        if (done->State() != State::Hiding) done->AnimToShowPanel(0.5f);
    }
    else if (done->State() != State::Hidden)
    {
        done->AnimToHidePanel(0.5f);
    }
}

void NaviBar::LayOutResultWithoutForward()
{
    SetVisibleButton(4, false);
    SpreadResultRow(lPos[4]);
}

void NaviBar::SetPauseMenuMode()
{
    if (currentMode != NaviMode::Pause) ButtonsMode(NaviMode::Pause);
}

void NaviBar::SetDonePanelMode(bool value)
{
    // False means Task, not the mode that was active before the done panel.
    const NaviMode mode = value ? NaviMode::Done : NaviMode::Task;
    if (currentMode != mode) ButtonsMode(mode);
}

void NaviBar::SetModeOnHideDonePanel()
{
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    // Without a scene or lesson the index is -1, which counts as the information screen. The
    // result screen has its own reserved index and must be tested before the general task case.
    const int idx = scene && scene->lesson ? scene->lesson->currentTaskIdx : -1;
    if (idx < 0)
        ButtonsMode(NaviMode::LInfo);
    else if (idx == NaviRequests::resultScreenTaskIdx)
        ButtonsMode(NaviMode::LResult);
    else if (currentMode != NaviMode::Task)
        ButtonsMode(NaviMode::Task);
}

void NaviBar::SetCheckMarkMode()
{
    // The rest of the row and currentMode stay as they are. The ring is cleared so that no
    // countdown runs around the check mark.
    SetButtonCheckMarkBlue();
    if (CircleTimerScript* ring = timer.Get()) ring->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
}

bool NaviBar::ButtonsChanging() const
{
    // The width and move tweens of the forward button count too, because they can outlast the icon
    // swap that IsChangingType reports.
    if (bigBluWidthTw.IsActive() || bigBluMoveTw.IsActive()) return true;
    for (int i = 0; i < 5; ++i)
        if (const ButtonS_UI* button = Button(i); button && button->IsChangingType()) return true;
    return false;
}

// ---- forward looks ----

void NaviBar::KillBigBluTweens(bool complete)
{
    bigBluWidthTw.Kill(complete);
    bigBluMoveTw.Kill(complete);
}

void NaviBar::SetButtonForwardDefault()
{
    ButtonS_UI* forward = Button(4);
    if (!forward) return;
    // The size is restored even when the method returns early below. While the countdown runs,
    // colour and icon are left alone.
    AnimateFromBigBluToDefaultSize();
    HighlightButton(4, false);
    if (forward->IsTimerRun()) return;
    // The icon changes only after the 0.3 s fade, so ButtonType() gives the old type until then.
    // The handle lets the callback do nothing if the button was destroyed meanwhile.
    engine::Handle<ButtonS_UI> target = *forward;
    forward->FadeButtonColor(ButtonColors::Red, 0.3f,
                             [target]
                             {
                                 if (ButtonS_UI* button = target.Get())
                                     button->ButtonType(ButtonTypes::Forward);
                             });
}

void NaviBar::SetButtonForwardBigBlu()
{
    ButtonS_UI* forward = Button(4);
    ButtonS_UI* music = Button(3);
    if (!forward || !music) return;
    engine::Object& fwd = forward->GetObject();
    // Centre and width are chosen so that the bar covers slots 3 and 4 exactly. With btnStep = 2
    // and buttons 1 wide, the slots lie at x = 2 and 4; the centre is 3 and the width 2 + 1 = 3,
    // which reaches from 1.5 to 4.5, the outer edges of both buttons.
    const float targetX = music->GetObject().LocalPosition().x + btnStep / 2.0f;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Already blue: ButtonsMode has just put the button back into slot 4, so it is placed again at
    // once, without an animation.
    if (forward->ButtonType() == ButtonTypes::ForwardBigBlu)
    {
        music->GetObject().SetLocalScale(PelluviaController::nearZeroVector);
        fwd.SetLocalPosition({targetX, fwd.LocalPosition().y, -3.0f});
    }
    else
    {
        // The earlier width and move tweens must end first, or they would go on writing to the
        // same button as the new ones.
        KillBigBluTweens(true);
        engine::Handle<ButtonS_UI> target = *forward;
        bigBluWidthTw = tweens.To<float>(
            *forward, [target] { return target.Get() ? target.Get()->ButtonWidth() : 0.0f; },
            [target](float width)
            {
                if (ButtonS_UI* button = target.Get()) button->SetButtonWidth(width);
            },
            btnStep + music->ButtonWidth(), 0.4f);
        tweens.Scale(music->GetObject(), PelluviaController::nearZeroVector, 0.2f);
        bigBluMoveTw = tweens.LocalMove(fwd, {targetX, fwd.LocalPosition().y, -3.0f}, 0.4f);
        forward->FadeButtonColor(ButtonColors::Blue, 0.4f);
        forward->ButtonType(ButtonTypes::ForwardBigBlu);
    }
    HighlightButton(4, false);
}

void NaviBar::AnimateFromBigBluToDefaultSize()
{
    ButtonS_UI* forward = Button(4);
    ButtonS_UI* music = Button(3);
    if (!forward || !music) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // The reverse of the blue look: forward returns to the width of a normal button and the x of
    // slot 4, and music grows back to full scale. It also runs when forward was never blue;
    // nothing visible changes then, but ButtonsChanging still sees the tweens while they run.
    bigBluWidthTw.Kill();
    engine::Handle<ButtonS_UI> target = *forward;
    bigBluWidthTw = tweens.To<float>(
        *forward, [target] { return target.Get() ? target.Get()->ButtonWidth() : 0.0f; },
        [target](float width)
        {
            if (ButtonS_UI* button = target.Get()) button->SetButtonWidth(width);
        },
        music->ButtonWidth(), 0.4f);
    bigBluMoveTw = tweens.LocalMoveX(forward->GetObject(), lPos[4].x, 0.4f);
    tweens.Scale(music->GetObject(), engine::Vec3(1.0f), 0.2f);
}

void NaviBar::SetButtonForwardRewind()
{
    ButtonS_UI* forward = Button(4);
    ButtonS_UI* music = Button(3);
    if (!forward || !music) return;
    // Coming from the blue bar the button shrinks smoothly; from any other look it is put straight
    // into its slot.
    if (forward->ButtonType() == ButtonTypes::ForwardBigBlu)
        AnimateFromBigBluToDefaultSize();
    else
    {
        forward->SetButtonWidth(music->ButtonWidth());
        forward->GetObject().SetLocalPosition(lPos[4]);
    }
    // Checked after the placement, so a button that already shows Rewind still gets the right size
    // and position.
    if (forward->ButtonType() == ButtonTypes::Rewind) return;
    forward->FadeButtonColor(ButtonColors::Red, 0.3f);
    forward->ButtonType(ButtonTypes::Rewind);
}

void NaviBar::SetButtonCheckMarkBlue()
{
    ButtonS_UI* forward = Button(4);
    // Already a check mark: returning here keeps the fade and the resize from starting again.
    if (!forward || forward->ButtonType() == ButtonTypes::CheckMark) return;
    AnimateFromBigBluToDefaultSize();
    forward->FadeButtonColor(ButtonColors::Blue, 0.3f);
    forward->ButtonType(ButtonTypes::CheckMark);
}

void NaviBar::HighlightButton(int index, bool on)
{
    if (ButtonS_UI* button = Button(index)) button->Highlight(on);
}

void NaviBar::ExtraAnimDoneQ()
{
    ButtonS_UI* forward = Button(4);
    if (!forward || forward->ButtonType() == ButtonTypes::CheckMark) return;
    engine::Object& fwd = forward->GetObject();
    // The button jumps to the middle of the screen at four times its scale and then returns to the
    // place measured in InitObjs. Shrinking runs from 0.2 to 0.5 s and the move from 0.3 to 0.6 s,
    // so it is back at scale 1 shortly before it arrives.
    fwd.SetPosition({0.0f, 0.0f, PelluviaController::naviBarPosZ - 10.0f});
    fwd.SetLocalScale(fwd.LocalScale() * 4.0f);
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    tweens.Move(fwd, fwdButtonDefPos, 0.3f).SetDelay(0.3f);
    tweens.Scale(fwd, 1.0f, 0.3f).SetDelay(0.2f);
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        sound->PlayNewAudioOnce(sound->taskReady, 1.0f);
}

void NaviBar::SetFwdButtonPingPong()
{
    ButtonS_UI* forward = Button(4);
    // The flag keeps a repeated request from restarting a pulse that is already on.
    if (forward && !forward->pingpongStatusLast) forward->DoPingPong(1.0f, -1, true);
}

// ---- buttons ----

void NaviBar::EnableFwdBackButtons()
{
    SetButtonForwardDefault();
    EnableButton(4, true);
    EnableButton(0, true);
}

void NaviBar::SetPause(bool enable)
{
    for (int i = 0; i < 5; ++i)
        if (ButtonS_UI* button = Button(i)) button->SetIsPaused(enable);
}

void NaviBar::DisableButtonsUntilStable()
{
    DisableAllButtons();
    ButtonS::SetAllButtonsDisabled(true, 1.0f);
}

// ---- visibility ----

void NaviBar::ShowPanel(float duration)
{
    // Set at once, before the slide has finished: the flag tells what was last asked for, not
    // where the bar is at the moment.
    isVisible = true;
    if (DraggablePanel* slide = panel.Get()) slide->ShowPanel(duration);
}

void NaviBar::HidePanel(float duration)
{
    isVisible = false;
    if (DraggablePanel* slide = panel.Get()) slide->HidePanel(duration);
}

void NaviBar::SetVisible(bool value)
{
    isVisible = value;
    if (value)
        ShowPanel(0.0f);
    else
        HidePanel(0.0f);
}

// ---- taps ----

void NaviBar::SubscribeOnNaviButtons(const engine::Instance& subscriber, ButtonHandler handler,
                                     bool insteadDefNavi)
{
    // There is room for one subscriber only; a new one replaces the former, together with its
    // choice about the default actions.
    onAnyButton.Clear();
    onAnyButton.Subscribe(subscriber, std::move(handler));
    isInsteadDefNavi = insteadDefNavi;
}

void NaviBar::UnsubscribeOnNaviButtons()
{
    onAnyButton.Clear();
    isInsteadDefNavi = false;
}

void NaviBar::OnClickAnyBtns(int index)
{
    ButtonS_UI* button = Button(index);
    if (!button) return;
    // The type is read before the subscriber runs, because the subscriber may switch the mode and
    // so the icon. The default action then still matches the button that was tapped.
    const ButtonTypes type = button->ButtonType();
    onAnyButton.Raise(type);
    // Tested after the subscriber has run, so a handler that subscribes or unsubscribes during the
    // tap already decides whether the default action of this same tap follows.
    if (isInsteadDefNavi) return;
    DefaultAction(type, index);
}

void NaviBar::DefaultAction(ButtonTypes type, int index)
{
    TaskScript* screen = CurrentTaskScreen();
    switch (type)
    {
    case ButtonTypes::Forward:
    case ButtonTypes::ForwardBigBlu:
        TaskScreenEvents::goForwardRequested.Raise(false);
        break;
    case ButtonTypes::Backward:
        TaskScreenEvents::goBackRequested.Raise();
        // Going back from an open check leaves the check mark behind, so the normal forward look
        // is restored. The type is read after the event, when a subscriber may already have
        // changed it.
        if (ButtonS_UI* forward = Button(4); forward && forward->ButtonType() == ButtonTypes::CheckMark)
            SetButtonForwardDefault();
        break;
    case ButtonTypes::CheckMark:
        SetButtonForwardDefault();
        if (screen) screen->CheckDoneWithDelay(false, true, false);
        break;
    case ButtonTypes::Group:
        // Mode None shows the same icon, but a tap on it has no effect there.
        if (currentMode == NaviMode::DoneQ) ButtonsMode(NaviMode::Task);
        break;
    case ButtonTypes::Ru:
        NaviRequests::showTextHintRequested.Raise();
        break;
    case ButtonTypes::Replay:
        // With no lesson set, -1 is sent in place of a task index.
        NaviRequests::showReplayDialogRequested.Raise(lesson ? lesson->currentTaskIdx : -1);
        break;
    case ButtonTypes::ShareAndroid:
    case ButtonTypes::ShareiOS:
        if (screen) screen->ShowShareDialogForPicture(false);
        break;
    case ButtonTypes::Up:
    {
        // Copied first, because subscribers of the event may turn the arrow. An arrow pointing up
        // leads to pause mode and hides an open Bible hint panel; in the other state the event is
        // all that happens here, and leaving pause is up to whoever receives it.
        const bool isFirst = upArrowFirst;
        NaviRequests::pauseButtonClicked.Raise(isFirst, screen);
        if (isFirst)
        {
            ButtonsMode(NaviMode::Pause);
            BibleHintPanel* bible = BibleHintPanel::IsInstance() ? BibleHintPanel::Instance() : nullptr;
            if (bible && !bible->IsPanelHidden()) bible->HidePanel(0.5f);
        }
        break;
    }
    default:
        // Icons not listed above, such as Home, Music, Question and Settings, go to the handling
        // in the base class.
        DefaultActionOfBothBars(type, index);
        break;
    }
}

} // namespace pelluvia
