/*
 * Runs the old-style bar of five buttons along the bottom of the screen. A build request creates
 * the single instance, CreateObj lays out the row, and the mode methods then rearrange it. The
 * task, pause menu, lesson information and result arrangements first call RestoreRow and then set
 * button states and types; a non-null Button(0) is their sign that the row is built. Update polls
 * for taps, and a tap reaches the outside listener first and DefaultAction second, which passes
 * navigation on as requests.
 */
#include "player/Navigationbar.h"

#include "app/AppConfig.h"
#include "app/DeveloperBuild.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "player/LessonPlayerEvents.h"
#include "player/LessonNavigation.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/PauseMenuScript.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/CircleTimerScript.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/LoadingIndicatorQuery.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/core/Camera.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Templates.h"

#include <string>

namespace pelluvia
{

namespace
{

// The order fixes the index by which the whole class addresses a button: 0 left, 2 middle, 4
// right. These are only the starting types; the mode methods change them, so index 3 can be Replay
// or Music.
const ButtonTypes oldStyleButtonTypes[5] = {ButtonTypes::Backward, ButtonTypes::Home, ButtonTypes::Pause,
                                            ButtonTypes::Replay, ButtonTypes::Forward};

// CreateObj gives button 2 this name and PointerOnPauseButton looks for it in the name of the
// object hit, so both must go on using the same constant.
constexpr std::string_view pauseButtonName = "b_2";

// The lesson's pause menu, or null.
PauseMenuScript* PauseMenu()
{
    return PelluviaController::pauseMenuScript.Get();
}

bool PauseMenuOpen()
{
    // A lesson without a pause menu counts as having it closed, so SetTaskMode goes ahead.
    const PauseMenuScript* menu = PauseMenu();
    return menu && !menu->isHidden;
}

bool PauseMenuDisabled()
{
    return Settings::HasFlag(Settings::DisablePauseMenu);
}

} // namespace

// ---- the single instance ----

Navigationbar* Navigationbar::Instance()
{
    // Builds the bar on first use; IsInstance() asks without creating one. The result is null when
    // there is no world or the template yields no object, so callers have to test it.
    if (Navigationbar* bar = instance.Get()) return bar;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    auto& templates = world->GetOrAddSystem<engine::Templates>();
    if (!templates.Has(templatePath)) templates.Register(std::string(templatePath), &BuildTemplate);
    engine::Object* obj = templates.Instantiate(templatePath, PelluviaController::objectsTrf.Get());
    if (!obj) return nullptr;
    return &obj->AddComponent<Navigationbar>();
}

bool Navigationbar::IsInstance()
{
    return instance.Get() != nullptr;
}

void Navigationbar::DestroyInstance()
{
    if (Navigationbar* bar = instance.Get()) TaskUtils::DestroyTrf(&bar->GetObject());
    // Clearing the handle here, without waiting for OnDestroy, lets Connect call Instance()
    // straight afterwards and get a new bar.
    instance = {};
}

engine::Object& Navigationbar::BuildTemplate(engine::World& world, engine::Object* parent)
{
    const float h = PelluviaController::NaviBarHeight();
    engine::Object* root = TaskUtils::CreateSpriteFromCollection(
        std::string(templatePath), parent, {PelluviaController::ScreenWidth, h}, "", "128xNavibar", 0.5f,
        static_cast<int>(TaskUtils::Anchor::UpperCenter), false, true);
    // If the sprite cannot be created a plain object stands in, which is why CreateObj tests
    // overlaySprite before sizing it. The collider is added in either case, because
    // AdjustButtonPositions takes the bar height from it and places nothing without it.
    engine::Object& bar = root ? *root : world.CreateObject(std::string(templatePath), parent);
    if (!bar.GetComponent<engine::BoxCollider>()) bar.AddComponent<engine::BoxCollider>();
    return bar;
}

void Navigationbar::Connect(const engine::Instance& owner)
{
    LessonPlayerEvents::naviBarBuildAsked.Subscribe(
        owner,
        [](Lesson&, engine::Object& scene, engine::Handle<INaviBar>& bar)
        {
            // With the new navigation the asker's handle is left untouched. Otherwise a bar that
            // already hangs under this scene is reused.
            if (PelluviaController::IsNewNavi) return;
            // A bar left from an earlier lesson scene goes before this scene's is built.
            if (Navigationbar* old = instance.Get(); old && old->GetObject().Parent() != &scene)
                DestroyInstance();
            if (Navigationbar* built = Instance()) bar = *built;
        });
}

void Navigationbar::Awake()
{
    // A second bar removes its own object and returns before subscribing, so task screen requests
    // are not handled twice.
    if (instance.Get() && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = *this;
    overlaySprite = GetObject().GetComponent<engine::SlicedSprite>();
    ConnectTaskScreens();
}

void Navigationbar::OnDestroy()
{
    // The test matters when a duplicate, or a bar already replaced through DestroyInstance, goes
    // away: neither may clear the handle of the bar now in use.
    if (instance.Get() == this) instance = {};
    NaviBarCommon::OnDestroy();
}

void Navigationbar::ConnectTaskScreens()
{
    ConnectCommonTaskScreens();
    TaskScreenEvents::naviBarVisibleRequested.Subscribe(*this, [this](bool visible) { SetVisible(visible); });
    TaskScreenEvents::naviBarDoneModeRequested.Subscribe(*this,
                                                         [this](bool value) { SetDonePanelMode(value); });
    // Modes other than Task and Error are ignored here.
    TaskScreenEvents::naviBarModeRequested.Subscribe(*this,
                                                     [this](TaskScreenEvents::NaviBarMode mode)
                                                     {
                                                         if (mode == TaskScreenEvents::NaviBarMode::Task)
                                                             SetTaskMode();
                                                         else if (mode ==
                                                                  TaskScreenEvents::NaviBarMode::Error)
                                                             SetOnErrorMode();
                                                     });
}

engine::Vec3 Navigationbar::HintButtonPos() const
{
    const ButtonS_UI* hint = Button(1);
    // Before the row is built the answer is the zero vector, which a caller cannot tell from a
    // real position.
    return hint ? hint->GetObject().Position() : engine::Vec3(0.0f);
}

// ---- building ----

void Navigationbar::CreateObj(std::shared_ptr<Lesson> value, engine::Object* parent, engine::Vec3 localPos)
{
    lesson = std::move(value);
    engine::Object& bar = GetObject();
    bar.SetParent(parent, false);
    bar.SetLocalPosition(localPos);

    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    const float h = PelluviaController::NaviBarHeight();
    const float p = PelluviaController::padding;
    // The background is one padding wider than the screen and reaches below the bar by the unsafe
    // area plus one padding. Collider and buttons therefore work with h, not with size.y.
    size = {W + p, h + PelluviaController::unsafeAreaBotHeight + p};
    if (engine::SlicedSprite* background = overlaySprite.Get()) background->dimensions = size;
    // The collider is the bar's own strip, h high, under the bar's upper edge.
    if (auto* collider = bar.GetComponent<engine::BoxCollider>())
    {
        collider->size = {size.x, h, 0.0f};
        collider->center = {0.0f, -h / 2.0f, 0.0f};
    }
    defPosY = h - H / 2.0f;
    // Replaces the y of localPos; only its x and z survive. The bar hangs from its upper edge, so
    // with H = 1000 and h = 100 that edge lies at 100 - 500 = -400 and the strip ends at -500, the
    // bottom of a screen centred on the parent.
    bar.SetLocalPosition({bar.LocalPosition().x, defPosY, bar.LocalPosition().z});

    // The row is created once. A later call keeps the buttons but still lays them out, disables
    // them and hides the bar again.
    if (!Button(0))
    {
        engine::Object& row = GetWorld().CreateObject("buttosP", &bar);
        row.SetLocalPosition({0.0f, -h / 2.0f, -1.0f});
        for (int i = 0; i < 5; ++i)
        {
            ButtonS_UI* button =
                ButtonS_UI::CreateButtonS(&row, {0.0f, 0.0f, -1.0f}, oldStyleButtonTypes[i],
                                          {h * 0.8f, h * 0.8f}, ButtonColors::Red, "", 0.0f, 45);
            if (!button) continue;
            button->SetId(i);
            buttonScripts[static_cast<std::size_t>(i)] = *button;
        }
        if (ButtonS_UI* pause = Button(2)) pause->GetObject().SetName(std::string(pauseButtonName));
        if (ButtonS_UI* forward = Button(4))
        {
            forward->SetEnabledInDeveloperMode(true);
            AttachForwardTimer();
        }
    }
    AdjustButtonPositions();
    // Taken after the layout and before SetVisible(false) can move the bar, so it holds the place
    // of the button in the shown bar.
    if (ButtonS_UI* forward = Button(4)) fwdButtonDefPos = forward->GetObject().Position();
    DisableAllButtons();
    SetVisible(false);
}

void Navigationbar::AdjustButtonPositions()
{
    ButtonS_UI* first = Button(0);
    const auto* barCollider = GetObject().GetComponent<engine::BoxCollider>();
    if (!first || !barCollider) return;
    const auto* buttonCollider = first->GetObject().GetComponent<engine::BoxCollider>();
    const float W = PelluviaController::ScreenWidth;
    const float a = buttonCollider ? buttonCollider->size.x : first->ButtonWidth();
    const float b = barCollider->size.y;
    // The gap above and below a button is also used at the screen's sides. With W = 1000, bar
    // height b = 100 and button width a = 80, m is 10, x0 is 40 + 10 - 500 = -450 and x4 is 450,
    // which gives the row -450, -225, 0, 225, 450.
    const float m = (b - a) / 2.0f;
    const float x0 = a / 2.0f + m - W / 2.0f;
    const float x4 = W / 2.0f - m - a / 2.0f;
    const float xs[5] = {x0, x0 / 2.0f, 0.0f, x4 / 2.0f, x4};
    for (int i = 0; i < 5; ++i)
    {
        ButtonS_UI* button = Button(i);
        if (!button) continue;
        engine::Object& obj = button->GetObject();
        const engine::Vec3 at = obj.LocalPosition();
        obj.SetLocalPosition({xs[i], at.y, at.z});
        // RestoreRow, SetDonePanelMode and LayOutResultWithoutForward return to these places, so
        // they have to be recorded before a mode moves anything.
        buttonDefPos[static_cast<std::size_t>(i)] = obj.LocalPosition();
    }
}

// ---- visibility ----

void Navigationbar::SetVisible(bool value)
{
    // Hiding only shifts the bar down; buttons keep their state and type. With defPosY = -400,
    // size.y = 120 and p = 20 the upper edge goes to -530, which is 30 below a screen edge at
    // -500.
    if (isVisible == value) return;
    isVisible = value;
    const float p = PelluviaController::padding;
    engine::Object& bar = GetObject();
    const engine::Vec3 at = bar.LocalPosition();
    bar.SetLocalPosition({at.x, value ? defPosY : defPosY - size.y - p / 2.0f, at.z});
}

// ---- arrangements ----

void Navigationbar::SetVisibleButton(int index, bool value)
{
    if (ButtonS_UI* button = Button(index)) button->SetVisible(value);
}

void Navigationbar::SetType(int index, ButtonTypes type)
{
    if (ButtonS_UI* button = Button(index)) button->ButtonType(type);
}

void Navigationbar::RestoreRow()
{
    // The done-panel mode keeps its own row until it is left.
    if (isSetDonePanelMode) return;
    // Undoes what an earlier arrangement hid or moved, which is why the mode methods call this
    // before their own changes. Only x and y are reset; z stays as it is, and so do types and
    // enabled states.
    for (int i = 0; i < 5; ++i)
    {
        SetVisibleButton(i, true);
        engine::Object& obj = Button(i)->GetObject();
        const engine::Vec3 def = buttonDefPos[static_cast<std::size_t>(i)];
        obj.SetLocalPosition({def.x, def.y, obj.LocalPosition().z});
    }
}

void Navigationbar::StartForwardPulse()
{
    ButtonS_UI* forward = Button(4);
    // While pingpongStatusLast is set no new pulse is started, so repeated calls do not restart a
    // running one.
    if (forward && !forward->pingpongStatusLast) forward->DoPingPong(1.0f, -1, true);
}

void Navigationbar::SetTaskMode()
{
    // An open pause menu keeps its own row. Leaving here also keeps iTaskCurrentIdxLast unchanged,
    // so this call does not count as a visit to the task.
    if (PauseMenuOpen()) return;
    if (LessonNavigation* navigation = PelluviaController::_LessonNavigation.Get())
    {
        const int current = lesson ? lesson->currentTaskIdx : -1;
        // The forward button pulses when task mode is set again for the same task. Going from task
        // 3 to 4 gives false and stores 4; the next call on task 4 gives true.
        shouldForwardButtonDoPingPong = current == navigation->iTaskCurrentIdxLast;
        navigation->iTaskCurrentIdxLast = current;
    }
    // After DisableButtonsUntilStable the row comes back only after taskModeDelay. Calls made
    // during the wait start no second routine, but they do update the pulse flag that the waiting
    // one will read.
    if (!enableButtonsAfterTimeout)
        SetButtonsTaskSync();
    else if (!SetButtonsTaskAsyncCo.IsRunning())
        SetButtonsTaskAsyncCo = StartRoutine(SetButtonsTaskAsync());
}

engine::Routine Navigationbar::SetButtonsTaskAsync()
{
    co_await engine::WaitSeconds(taskModeDelay);
    // The current task is looked up now, after the wait, so the row fits the task in view at this
    // moment and not the one at the start of the delay.
    SetButtonsTaskSync();
    SetButtonsTaskAsyncCo = {};
    enableButtonsAfterTimeout = false;
}

void Navigationbar::StopButtonsTaskCoroutine()
{
    // Called by the other arrangements before they touch the row; a delayed task layout would
    // otherwise overwrite them. Dropping the flag as well makes the next SetTaskMode act at once.
    if (SetButtonsTaskAsyncCo.IsRunning()) StopRoutine(SetButtonsTaskAsyncCo);
    SetButtonsTaskAsyncCo = {};
    enableButtonsAfterTimeout = false;
}

void Navigationbar::SetButtonsTaskSync()
{
    if (!Button(0)) return;
    const Task* task = Task::CurrentTask();
    RestoreRow();
    EnableButton(0, true);
    // Needs a task that is an animated story or has some hint. The same button opens settings for
    // a story and hints otherwise, so its type is chosen below by the same isAnimatedStory flag.
    EnableButton(1, task &&
                        (task->isAnimatedStory || !task->simpleTextHint.empty() || !task->hintsProp.empty()));
    EnableButton(2, PauseMenu() != nullptr);
    EnableButton(3, task && task->isAllowBgMusic);
    ButtonS_UI& forward = *Button(4);
    // Takes back the paused timer that SetPauseMenuMode sets on this button.
    forward.SetPauseTimer(false);
    forward.ButtonType(ButtonTypes::Forward);
    forward.SetEnabledInDeveloperMode(true);
    if (shouldForwardButtonDoPingPong)
        StartForwardPulse();
    else
        forward.StopPingPong();
    SetType(1, task && task->isAnimatedStory ? ButtonTypes::Settings : ButtonTypes::Question);
    SetType(2, ButtonTypes::Pause);
    SetType(3, ButtonTypes::Music);
    if (task && task->isAllowBgMusic && !Settings::MusicOn())
        if (ButtonS_UI* music = Button(3)) music->SetButtonOff(false);
}

void Navigationbar::SetPauseMenuMode()
{
    // Without a pause menu this arrangement is still allowed when the settings flag disables the
    // menu.
    if (!Button(0) || (!PauseMenu() && !PauseMenuDisabled())) return;
    StopButtonsTaskCoroutine();
    RestoreRow();
    // Button 2 is left out on purpose of the loop: PauseMenuStep switches it off, and
    // EnablePlayButton can switch it on later.
    for (int i : {0, 1, 3, 4})
        EnableButton(i, true);
    ButtonS_UI& forward = *Button(4);
    forward.ButtonType(ButtonTypes::Forward);
    const LessonScene* scene = PelluviaController::_LessonScene.Get();
    // Over a task the forward button's timer is held until SetButtonsTaskSync releases it. Over
    // the result screen a running pulse is left alone; elsewhere it stops.
    if (scene && scene->ShowingTask())
    {
        forward.DoCompleteFrontAnim();
        forward.SetPauseTimer(true);
    }
    else if (!scene || !scene->ShowingResult())
        forward.StopPingPong();
    SetType(1, ButtonTypes::Home);
    SetType(2, ButtonTypes::Play);
    SetType(3, ButtonTypes::Replay);
}

void Navigationbar::SetLessonInfoMode()
{
    if (!Button(0)) return;
    StopButtonsTaskCoroutine();
    RestoreRow();
    EnableButton(0, false);
    EnableButton(1, true);
    EnableButton(2, PauseMenu() != nullptr);
    // Replay is offered only once some task of the lesson was viewed.
    EnableButton(3, lesson && lesson->isThereViewedTask());
    EnableButton(4, true);
    SetType(1, ButtonTypes::Home);
    SetType(2, ButtonTypes::Pause);
    SetType(3, ButtonTypes::Replay);
    SetType(4, ButtonTypes::Forward);
    Button(4)->SetEnabledInDeveloperMode(true);
}

void Navigationbar::SetResultMode()
{
    if (!Button(0)) return;
    StopButtonsTaskCoroutine();
    RestoreRow();
    for (int i : {0, 1, 4})
        EnableButton(i, true);
    EnableButton(2, PauseMenu() != nullptr);
    EnableButton(3, lesson && lesson->isThereViewedTask());
    if (CircleTimerScript* ring = timer.Get()) ring->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
    SetType(1, ButtonTypes::Home);
    SetType(2, ButtonTypes::Pause);
    SetType(3, ButtonTypes::Replay);
    // Returns before the Rewind setup, since button 4 is then hidden and the others share its
    // space.
    if (AppConfig::hideRewindButton)
    {
        LayOutResultWithoutForward();
        return;
    }
    ButtonS_UI& forward = *Button(4);
    forward.ButtonType(ButtonTypes::Rewind);
    forward.StopPingPong();
    forward.SetEnabledInDeveloperMode(false);
    // Overrides the enabling in the loop above when there is no lesson or the next one is not
    // available and downloaded.
    if (!lesson || !Lesson::IsNextAvailableAndDownloaded(lesson->index)) EnableButton(4, false);
}

void Navigationbar::LayOutResultWithoutForward()
{
    SetVisibleButton(4, false);
    // The recorded place of button 4 becomes the right end of the row, with the z of button 3. The
    // next RestoreRow brings the button back, as long as the done-panel mode is off.
    const engine::Vec3 p4 = buttonDefPos[4];
    SpreadResultRow({p4.x, p4.y, Button(3)->GetObject().LocalPosition().z});
}

void Navigationbar::SetMode(NaviMode mode)
{
    if (!Button(0)) return;
    // Unlike the other arrangements this one does not restore the row first, so it builds on
    // whatever was shown before.
    if (mode == NaviMode::Video)
    {
        EnableButton(0, true);
        for (int i = 1; i <= 4; ++i)
            SetVisibleButton(i, false);
    }
    else if (mode == NaviMode::LInfo_NoTasks)
    {
        SetType(0, ButtonTypes::Home);
        EnableButton(0, true);
        for (int i = 1; i <= 3; ++i)
            SetVisibleButton(i, false);
        SetType(4, ButtonTypes::Rewind);
        EnableButton(4, true);
    }
}

void Navigationbar::SetDonePanelMode(bool value)
{
    // Stored even before the row exists. While it is true RestoreRow does nothing, so the mode
    // must be left before another arrangement can reset places and visibility.
    isSetDonePanelMode = value;
    if (!Button(0)) return;
    SetVisibleButton(1, !value);
    SetVisibleButton(3, !value);
    const float s = value ? 1.3f : 1.0f;
    const float d = value ? 10.0f : 0.0f;
    for (int i : {0, 2, 4})
    {
        ButtonS_UI* button = Button(i);
        button->GetObject().SetLocalScale({s, s, 1.0f});
        button->SetScaleDef(s);
    }
    auto place = [this](int index, float dx, float dy)
    {
        engine::Object& obj = Button(index)->GetObject();
        const engine::Vec3 def = buttonDefPos[static_cast<std::size_t>(index)];
        obj.SetLocalPosition({def.x + dx, def.y + dy, obj.LocalPosition().z});
    };
    // The enlarged outer buttons move inwards and up: from x = -450 and 450 they go to -440 and
    // 440, while the middle one only rises. With false the offsets are 0, which puts them back.
    place(0, d, d);
    place(2, 0.0f, d);
    place(3, 0.0f, 0.0f);
    place(4, -d, d);
    if (value)
    {
        EnableButton(4, true);
        if (CircleTimerScript* ring = timer.Get()) ring->SetCircleTimer(-1, false, ButtonTypes::NoIcon);
        Button(4)->DoPingPong(1.0f, -1, true);
    }
}

void Navigationbar::SetFwdButtonPingPong()
{
    StartForwardPulse();
}

// ---- buttons ----

void Navigationbar::EnableFwdBackButtons()
{
    SetType(4, ButtonTypes::Forward);
    EnableButton(4, true);
    EnableButton(0, true);
}

void Navigationbar::EnablePlayButton()
{
    if (PauseMenu()) EnableButton(2, true);
}

void Navigationbar::SetPause(bool enable)
{
    // The buttons are touched only when the row is built and loaded; the pause menu is told in any
    // case.
    if (Button(0) && isLoaded)
        for (int i = 0; i < 5; ++i)
            Button(i)->SetIsPaused(enable);
    if (PauseMenuScript* menu = PauseMenu()) menu->SetPause(enable);
}

void Navigationbar::DisableButtonsUntilStable()
{
    DisableAllButtons();
    ButtonS::SetAllButtonsDisabled(true, 1.0f);
    // Makes the next SetTaskMode wait instead of enabling the row at once.
    enableButtonsAfterTimeout = true;
}

// ---- taps ----

void Navigationbar::SubscribeOnNaviButtons(const engine::Instance& subscriber, ButtonHandler handler, bool)
{
    // One outside listener at a time: a new one replaces the earlier. The last parameter is not
    // used.
    onAnyButton.Clear();
    onAnyButton.Subscribe(subscriber, std::move(handler));
}

void Navigationbar::Update()
{
    PollTaps();
    PollDeveloperPress();
}

void Navigationbar::PollTaps()
{
    // A tap released while the loading indicator shows is dropped, not kept for later.
    const bool loading = LoadingIndicatorQuery::IsActive();
    for (int i = 0; i < 5; ++i)
    {
        ButtonS_UI* button = Button(i);
        // IsUpCheckOnce() must stay ahead of the loading test, because asking is what uses up the
        // tap; the other way round it would be skipped and the tap would act later.
        if (button && button->IsUpCheckOnce() && !loading) OnClickButton(i);
    }
}

void Navigationbar::OnClickButton(int index)
{
    ButtonS_UI* button = Button(index);
    if (!button) return;
    // Read before the listener runs, since a listener may switch the bar to another mode and
    // change the button's type. The action then still matches what was tapped.
    const ButtonTypes type = button->ButtonType();
    onAnyButton.Raise(type);
    DefaultAction(type, index);
}

void Navigationbar::DefaultAction(ButtonTypes type, int index)
{
    switch (type)
    {
    case ButtonTypes::Forward:
        // The done-panel mode ends before the request is raised, so an arrangement set in answer
        // to it finds RestoreRow working again.
        SetDonePanelMode(false);
        TaskScreenEvents::goForwardRequested.Raise(false);
        break;
    case ButtonTypes::Backward:
        SetDonePanelMode(false);
        TaskScreenEvents::goBackRequested.Raise();
        break;
    case ButtonTypes::Pause:
        SetDonePanelMode(false);
        // With no menu, the tap leads home if the settings disable the menu; otherwise it only
        // ends the done-panel mode.
        if (PauseMenu())
            PauseMenuStep(true);
        else if (PauseMenuDisabled())
            TaskScreenEvents::goHomeRequested.Raise();
        break;
    case ButtonTypes::Play:
        if (PauseMenu()) PauseMenuStep(false);
        break;
    case ButtonTypes::Replay:
        NaviRequests::showReplayDialogRequested.Raise(-1);
        break;
    default:
        DefaultActionOfBothBars(type, index);
        break;
    }
}

void Navigationbar::PauseMenuStep(bool show)
{
    SetPause(true);
    // Switched off before the request, so that buttons a subscriber enables while answering it
    // stay on.
    for (int i = 0; i <= 2; ++i)
        EnableButton(i, false);
    NaviRequests::showPauseMenuRequested.Raise(show);
}

// ---- the developer console ----

bool Navigationbar::PointerOnPauseButton() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return false;
    const engine::Vec3 pointer = InputS::mousePosition();
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}), PelluviaController::RayDistance);
    // Any object whose name contains the constant counts, not just an exact match.
    return hit && hit->object && hit->object->Name().find(pauseButtonName) != std::string::npos;
}

void Navigationbar::PollDeveloperPress()
{
    if constexpr (!kDeveloperBuild) return;
    if (!Settings::DeveloperMode()) return;
    const float now = static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
    if (InputS::GetMouseButtonDown(0) && PointerOnPauseButton())
    {
        bShowConsole = true;
        timestamp = now;
    }
    else if (InputS::GetMouseButtonUp(0) && bShowConsole && PointerOnPauseButton())
    {
        bShowConsole = false;
        // The console is asked for on release, and only if more than pressTimeout has passed since
        // the press was noted.
        if (now - timestamp > pressTimeout) TaskScreenEvents::logConsoleRequested.Raise();
    }
}

} // namespace pelluvia
