/*
 * Builds and drives the single panel that slides up when a task ends, with its text, star or
 * badge, buttons and reward figure. Connect links it to the task screens' requests: a show request
 * builds the panel once through InitPanelObj, adds the reward in the new style, rebinds the
 * callbacks and slides it in. The base class DraggablePanel moves it and reports states to
 * OnChangeStatePanel, which sets the navigation bar's mode, resumes the task and raises the shown
 * and hidden signals. Update handles dragging, button clicks and the end of a report dialog.
 * isNewStyle selects between two layouts throughout.
 */
#include "player/DonePanel.h"

#include "app/AppConfig.h"
#include "app/ButtonColors.h"
#include "app/ButtonTypes.h"
#include "app/ColorUtils.h"
#include "app/PlatformAPIs.h"
#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "content/EncourageData.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "player/EncouragementVoice.h"
#include "player/INaviBar.h"
#include "player/LessonScene.h"
#include "player/NaviRequests.h"
#include "player/ResultStar.h"
#include "player/RewardCharacter.h"
#include "player/RewardSequenceEvents.h"
#include "settings/Features.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/framework/TaskScript.h"
#include "tasks/toolkit/SpineTask.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/PelInputText.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/text/IPelText.h"
#include "ui/dialogs/InputDialog.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/PelSprite.h"
#include "ui/text/UTextCreate.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/text/Utf.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Text anchors count the upper row first.
constexpr int middleCenterText = 4;
// With three anchors to a row, counted from zero, the middle of the second row is 1 * 3 + 1 = 4
// and the middle of the lowest row is 2 * 3 + 1 = 7.
constexpr int lowerCenterText = 7;
// Side of the reward figure's box, scene units.
constexpr float rewardSide = 250.0f;

// Can be null, so callers test the result before they use it.
INaviBar* NaviBar()
{
    return PelluviaController::_NavigationBar.Get();
}

std::u16string Translated(std::string_view key)
{
    return engine::Utf::ToUtf16(Localization::Translate(key));
}

} // namespace

// Creates a bare panel on demand; it has no background, text or buttons until InitPanelObj runs.
// Returns null when there is no current world.
DonePanel* DonePanel::Instance()
{
    if (DonePanel* panel = instance.Get()) return panel;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& obj = world->CreateObject("DonePanelOldObj");
    obj.SetLocalPosition({0.0f, 0.0f, 0.0f});
    return &obj.AddComponent<DonePanel>();
}

bool DonePanel::IsInstance()
{
    return static_cast<bool>(instance);
}

void DonePanel::DestroyInstance()
{
    if (DonePanel* panel = instance.Get()) TaskUtils::DestroyTrf(&panel->GetObject());
    // Cleared here as well as in OnDestroy, so that the next Instance() makes a new panel without
    // depending on when the old object's OnDestroy runs.
    instance = nullptr;
}

// The handlers capture no panel. They look it up on each signal, so they go on working after a
// panel was destroyed and another one created.
void DonePanel::Connect(const engine::Instance& owner)
{
    // A tap on a text field (or its pen) makes room: a shown done panel slides away.
    PelInputText::FieldTapped().Subscribe(owner,
                                          []
                                          {
                                              // Tested first because Instance() would create a
                                              // panel just to find it hidden.
                                              if (!IsInstance()) return;
                                              if (DonePanel* panel = Instance(); panel->IsPanelShown())
                                                  panel->HidePanel(0.5f);
                                          });
    TaskScreenEvents::donePanelShowRequested.Subscribe(
        owner,
        [](TaskScript& screen, const TaskScreenEvents::DonePanelRequest& request)
        {
            LessonScene* scene = PelluviaController::_LessonScene.Get();
            DonePanel* panel = Instance();
            if (!panel) return;
            // The zero size and zero colour ask InitPanelObj for its defaults. On a panel that is
            // already built this call just replaces the task.
            panel->InitPanelObj(scene ? &scene->GetObject() : nullptr, &screen, {0.0f, 0.0f},
                                {0.0f, 0.0f, 0.0f, 0.0f}, request.isFail);
            // Has to follow InitPanelObj, since the reward hangs on the background and writes into
            // the text object made there.
            if (isNewStyle && request.isShowReward) panel->ShowReward(!request.isFail, request.isGirlSpine);
            // The panel can outlive the task that asked for it, so the callbacks hold a handle and
            // do nothing once the task is gone.
            engine::Handle<TaskScript> task(screen);
            // Drops the handlers of the previous request; without this an earlier task would also
            // be told about this showing.
            panel->OnShownPanel.Clear();
            panel->OnHiddenPanel.Clear();
            panel->OnShownPanel.Subscribe(screen,
                                          [task]
                                          {
                                              if (TaskScript* t = task.Get()) t->OnDonePanelShown();
                                          });
            panel->OnHiddenPanel.Subscribe(screen,
                                           [task]
                                           {
                                               if (TaskScript* t = task.Get()) t->OnDonePanelHidden();
                                           });
            // Comes last, so the handlers are in place before the first state change.
            panel->ShowPanel(0.5f);
        });
    TaskScreenEvents::donePanelHideRequested.Subscribe(owner,
                                                       [](float seconds, bool destroyAfter)
                                                       {
                                                           // Read directly rather than through Instance(): a
                                                           // hide request must not create a panel.
                                                           DonePanel* panel = instance.Get();
                                                           if (!panel) return;
                                                           // With no slide to wait for, the panel is destroyed
                                                           // at once. A request with zero seconds but without
                                                           // destroyAfter still goes through HidePanel and
                                                           // keeps the object.
                                                           if (destroyAfter && seconds <= 0.0f)
                                                           {
                                                               DestroyInstance();
                                                               return;
                                                           }
                                                           panel->HidePanel(seconds);
                                                           // Destruction waits two frames at 60 per second
                                                           // beyond the slide: for 0.5 s it comes after about
                                                           // 0.533 s. That margin lets the slide end and the
                                                           // hidden state be reported while the panel still
                                                           // exists.
                                                           if (destroyAfter)
                                                               panel->Invoke([] { DestroyInstance(); },
                                                                             seconds + 2.0f / 60.0f);
                                                       });
}

void DonePanel::Awake()
{
    // A second panel destroys itself and leaves the handle pointing at the first.
    if (instance && instance.Get() != this)
    {
        TaskUtils::DestroyTrf(&GetObject());
        return;
    }
    instance = this;
    // The default text has to be set before CreatePrefSimple puts it on the panel; CreateRewardObj
    // may replace it later.
    doneText = AppConfig::congratulationText;
}

void DonePanel::OnDestroy()
{
    // Unsubscribed before the rest of the teardown, so that later state changes no longer reach
    // OnChangeStatePanel.
    UnSubscribeOnChangeStatePanelEvent();
    // In the old style showing the panel puts the navigation bar into done-panel mode, and a hide
    // through HidePanel leaves it there. This is where the mode ends in that case.
    if (!isNewStyle)
        if (INaviBar* bar = NaviBar()) bar->SetDonePanelMode(false);
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(GetObject());
    // A duplicate panel must leave the registered handle alone.
    if (instance.Get() == this) instance = nullptr;
    DraggablePanel::OnDestroy();
}

engine::Object* DonePanel::Background() const
{
    return sunSpr.Get();
}

// Can be called for each task: the task is always replaced, while the objects are built once, as
// long as the background exists. Size and colour therefore have no effect on a built panel.
void DonePanel::InitPanelObj(engine::Object* parentTrf, TaskScript* task, engine::Vec2 overlaySize,
                             engine::Color overlayColor, bool /*isFail*/)
{
    taskScript = task;
    if (sunSpr) return;
    const float w = PelluviaController::ScreenWidth;
    const float h = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    // Fully transparent black stands for "use the default", so that exact colour cannot be asked
    // for as an overlay.
    if (overlayColor == engine::Color{0.0f, 0.0f, 0.0f, 0.0f})
        overlayColor = {0.0f, 0.0f, 0.0f, isNewStyle ? 0.65f : 0.7f};
    // The default applies when both sides are zero. For a height of 1000 the panel is 130 high in
    // the new style and 240 in the old one.
    if (overlaySize.x == 0.0f && overlaySize.y == 0.0f)
        overlaySize = {w + 0.125f * p, (isNewStyle ? 0.13f : 0.24f) * h};
    const engine::Vec2 size = overlaySize;

    engine::Object* body = nullptr;
    if (isNewStyle)
    {
        body = CreateBaseTk2dObj("128xPanel", size, engine::Color{}, parentTrf, nameForDrag, true, false,
                                 static_cast<int>(TaskUtils::Anchor::UpperCenter), 0.7f * size.y);
        if (body)
        {
            // The body is anchored at its top, so it is raised by half its height to cover the
            // panel's own area: with a height of 130 it reaches from +65 down to -65.
            body->SetLocalPosition({0.0f, 0.5f * size.y, 0.0f});
            if (AppConfig::naviBarTransparent)
            {
                if (auto* sliced = body->GetComponent<engine::SlicedSprite>()) sliced->SetSprite("circleR40");
            }
            else
            {
                // A line as thick as the screen is wide works as a gradient fill. For a height of
                // 130 it runs from -70.2 to -172.9 below the body's top edge, so the ground
                // continues beneath the panel.
                DrawingUtils::DrawLine(
                    *body, {{0.0f, -0.54f * size.y, -0.1f}, {0.0f, -1.33f * size.y, -0.1f}},
                    std::vector<engine::Color>{ColorUtils::Theme(PelluviaColors::PanelGradientStart),
                                               ColorUtils::Theme(PelluviaColors::PanelGradientEnd)},
                    w);
            }
        }
    }
    else
    {
        body = CreateBaseObj(size, overlayColor, parentTrf, 0.0f, nameForDrag, true, false,
                             static_cast<int>(TaskUtils::Anchor::MiddleCenter));
    }
    // Without a body the size and the parent are set here, because the star and reward layout read
    // _size.
    if (!body)
    {
        _size = size;
        GetObject().SetParent(parentTrf, true);
    }
    sunSpr = body;

    GetObject().AddComponent<engine::BoxCollider2D>().size = size;
    // Update passes this name to DragController, so it has to match the object that carries the
    // collider.
    nameForDrag = GetObject().Name();

    // Needs sunSpr and _size, both settled above: the children hang on the background and are
    // placed by the panel's size.
    CreatePrefSimple(size);

    const float b = AppConfig::EnableHomeSceneBorder ? PelluviaController::GetNaviBarHeight() : 0.0f;
    const float z = PelluviaController::donePanelPosZ;
    // The panel's top edge ends one padding below the screen's bottom. With h 1000, height 130, p
    // 20 and b 0 the centre is -500 - 65 - 20 = -585 and the top edge -520. With the home scene
    // border, b raises this by the navigation bar's height.
    hiddenPos = {0.0f, b - 0.5f * h - 0.5f * size.y - p, z};
    // The panel's bottom edge rests on the navigation bar's top. With h 1000, height 130 and a bar
    // of 100 the centre is 100 + 65 - 500 = -335 and the bottom edge -400.
    shownPos = {0.0f, PelluviaController::GetNaviBarHeight() + 0.5f * size.y - 0.5f * h, z};
    SetDragProperties(shownPos, hiddenPos, DirectionMode::Vertical, 2.0f * p, 0.5f * p);
    SetAnimProp(0.5f, engine::Ease::OutQuart);
    GetObject().SetLocalPosition(hiddenPos);
    SubscribeOnChangeStatePanelEvent(*this, [this](StateOfShow value) { OnChangeStatePanel(value); });
}

// Adds the star or badge and the text for any result; the buttons and the success sound follow for
// a task that is done. It runs once per built panel, so the task's status at that moment decides
// which buttons exist.
void DonePanel::CreatePrefSimple(engine::Vec2 size)
{
    CreateStarObj();
    engine::Object* background = sunSpr.Get();
    engine::Object* textParent = background ? background : &GetObject();
    const float w = PelluviaController::ScreenWidth;
    const float p = PelluviaController::padding;
    doneTextObj = UTextCreate::CreateUiTextGO(textParent, "phrTextObj", false);
    if (doneTextObj)
    {
        doneTextObj->SetColor(isNewStyle ? ColorUtils::Theme(PelluviaColors::TextDefault) : engine::Color{});
        // In the new style the text narrows as the screen gets wider: at a safeAspect of 0.5 it
        // takes 0.75 of the width, at 1.0 half of it.
        if (isNewStyle)
            doneTextObj->SetTextContainerSize(
                {w * std::fabs(1.0f - 0.5f * PelluviaController::safeAspect), 0.72f * size.y});
        else
            // The text stands on the dark strip's middle, 40 up; its box ends a quarter padding
            // under the strip's top, so a fitted text never reaches out over the scene behind.
            doneTextObj->SetTextContainerSize({0.9f * w, std::min(80.0f, 0.5f * size.y - 40.0f - 0.25f * p)});
        doneTextObj->FontSize(50.0f, 20.0f);
        doneTextObj->SetAlignment(isNewStyle ? middleCenterText : lowerCenterText);
        // The old style pins the text's lower edge, so taller text grows upwards from y 40, away
        // from the buttons. The new style keeps it centred.
        doneTextObj->SetPivot(isNewStyle ? engine::Vec2{0.5f, 0.5f} : engine::Vec2{0.5f, 0.0f});
        // The new style's background hangs from its top edge: the text sits at the panel's centre.
        const float centreY = isNewStyle && background ? -0.5f * size.y : 0.0f;
        doneTextObj->Object().SetLocalPosition(isNewStyle ? engine::Vec3{0.0f, centreY - 0.25f * p, -1.0f}
                                                          : engine::Vec3{0.0f, 40.0f, -1.0f});
        doneTextObj->SetText(Translated(doneText));
    }

    TaskScript* task = taskScript.Get();
    // Leaves before the buttons and the sound, so a failed or unfinished task gets neither.
    if (!task || task->currStatus != TaskResult::Status::Done) return;
    if (!isNewStyle && background)
    {
        float colW = 180.0f;
        float x = -180.0f;
        // Two columns 180 wide and centred at 180 either side need 540 units. On a narrow screen
        // they are sized from the width instead: for w 500 a column is 200 wide with its centre at
        // -150, so its outer edge meets the screen's edge at -250.
        if (PelluviaController::safeAspect < 0.56f)
        {
            colW = 0.4f * w;
            x = 0.5f * colW - 0.5f * w;
        }
        // The caption stands on its lower edge at y 10. The button below is centred at -35 and 60
        // high, so its top is at -5 and a gap of 15 remains.
        auto caption = [&](float cx, std::string_view key)
        {
            IPelText* text = UTextCreate::CreateUiTextGO(background, "phrTextObj", false);
            if (!text) return static_cast<IPelText*>(nullptr);
            text->SetColor(engine::Color{});
            text->SetPivot({0.5f, 0.0f});
            text->SetTextContainerSize({colW, 50.0f});
            text->FontSize(30.0f, 15.0f);
            text->SetAlignment(lowerCenterText);
            text->Object().SetLocalPosition({cx, 10.0f, -1.0f});
            text->SetText(Translated(key));
            return text;
        };
        // Their clicks are taken by the per-frame input (Update), so they wait while it is off.
        replayButtonScript = ButtonS_UI::CreateButtonS(background, {x, -35.0f, -1.0f}, ButtonTypes::Replay,
                                                       {60.0f, 60.0f}, ButtonColors::Red, "", 0.0f, 45);
        caption(x, "Replay");
        // Sharing is offered for this one task type, in the column mirrored to the replay
        // button's.
        if (task->CurrentTask() && task->CurrentTask()->type == "colorize_image")
        {
            const ButtonTypes shareType =
                PlatformAPIs::PlatformName() == "android" ? ButtonTypes::ShareAndroid : ButtonTypes::ShareiOS;
            shareButtonScript = ButtonS_UI::CreateButtonS(background, {-x, -35.0f, -1.0f}, shareType,
                                                          {60.0f, 60.0f}, ButtonColors::Red, "", 0.0f, 45);
            IPelText* shareCaption = caption(-x, "Share");
            if (ButtonS_UI* share = shareButtonScript.Get())
            {
                DoPingPongShareButton(true);
                // The button is still created when the flag is set; it is switched off together
                // with its caption, so no label is left standing alone.
                if (Features::HasFlag("hideShareBtnOnDonePanel"))
                {
                    share->GetObject().SetActive(false);
                    if (shareCaption) shareCaption->Object().SetActive(false);
                }
            }
        }
    }
    // Reached in both styles, but just for a finished task, because of the early return above.
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
        if (sound->successClip) sound->PlayNewAudioOnce(sound->successClip);
}

void DonePanel::CreateStarObj()
{
    LessonScene* scene = PelluviaController::_LessonScene.Get();
    // The lesson's current script is preferred to the task handed to InitPanelObj. The cast gives
    // null for a script of another kind, and then the handed task is used.
    auto* current =
        scene && scene->lesson ? dynamic_cast<TaskScript*>(scene->lesson->CurrentTaskScript()) : nullptr;
    TaskScript* task = current ? current : taskScript.Get();
    const engine::Vec2 size = _size;
    engine::Object& panel = GetObject();
    if (isNewStyle)
    {
        TaskUtils::CreateSwipeHandlerObj(&panel, {0.0f, 0.4f * size.y, -1.0f});
        // Without a task, or with a task worth nothing, points is 0 and the new style shows no
        // star.
        const int points = task && task->CurrentTask() ? task->CurrentTask()->points : 0;
        if (points > 0)
        {
            rs = ResultStar::Create(&panel, 1.0f, points);
            if (ResultStar* star = rs.Get())
            {
                star->SetSize({100.0f, 100.0f});
                const engine::Vec2 starSize = star->Size();
                // On a screen wider than 1.1 : 1 the offset turns negative and would push the star
                // past the right edge: it keeps at least 0.3 of the panel's width left of the centre.
                const float m = std::clamp(size.x * (1.1f - PelluviaController::safeAspect), 0.3f * size.x,
                                           0.5f * size.x);
                // For a panel 1000 wide, a safeAspect of 0.5 gives 600, limited to 500, which puts
                // the star's left edge on the panel's left edge. A safeAspect of 0.7 gives 400,
                // and 1.3 gives -200, raised to 300.
                star->GetObject().SetLocalPosition(
                    {0.5f * starSize.x - m, 0.5f * size.y - 0.22f * starSize.y, -1.0f});
            }
        }
        reportButtonScript =
            ButtonS_UI::CreateButtonS(&panel, {(size.x - 60.0f) / 2.0f, (size.y - 60.0f) / 2.0f, -1.0f},
                                      ButtonTypes::Flag, ButtonColors::Yellow, "");
        if (ButtonS_UI* report = reportButtonScript.Get())
        {
            // The button is drawn larger than the 60 its place allows for: it moves in by the
            // difference, so that it stays within the window's right edge.
            const float right = 0.5f * std::min(size.x, PelluviaController::ScreenWidth);
            engine::Object& flag = report->GetObject();
            const engine::Vec3 at = flag.LocalPosition();
            // The minimum can move the button left but never right. On a screen 800 wide, a button
            // 90 wide gets its centre at 355 at most.
            flag.SetLocalPosition({std::min(at.x, right - 0.5f * report->Size().x), at.y, at.z});
            // Just the alpha is cleared, so the button's body stays in place unseen and the icon
            // alone is visible.
            if (engine::SlicedSprite* body = report->ButtonSprite())
            {
                engine::Color clear = body->GetColor();
                clear.a = 0.0f;
                body->SetColor(clear);
            }
            if (engine::SpriteRenderer* icon = report->IconSprite())
            {
                icon->SetColor(ColorUtils::Theme(PelluviaColors::TextDefault));
                icon->GetObject().SetLocalEulerAngles({0.0f, 0.0f, 6.0f});
            }
            // One handler for the panel's life: the task resumes when the dialog closes.
            report->SubscribeOnButtonClick(
                *this, ButtonS::NameHandler([this](const std::string&) { OnReportClick(); }));
        }
        // The badge below belongs to the old style, where the points stand in a sprite instead of
        // a ResultStar.
        return;
    }
    engine::Object* background = sunSpr.Get();
    engine::Object* parent = background ? background : &panel;
    const int points = task && task->CurrentTask() ? task->CurrentTask()->points : 0;
    PelSprite* badge = PelSprite::CreateSpriteFromCollection("prefStar", parent, {110.0f, 110.0f},
                                                             "Icon1Collection", "icon-star-gold");
    if (!badge) return;
    // A twelfth of the height below the middle: 20 units for a strip 240 high.
    badge->GetObject().SetLocalPosition({0.0f, -size.y / 12.0f, -1.0f});
    if (IPelText* text = UTextCreate::CreateUiTextGO(&badge->GetObject(), "text", false))
    {
        text->Object().SetLocalPosition({-1.0f, -4.0f, -1.0f});
        text->FontSize(35.0f);
        text->SetColor(ColorUtils::Theme(PelluviaColors::Black));
        text->SetTextContainerSize(0.7f * badge->Size());
        // Unlike the new style's star, the badge is shown for 0 points too.
        text->SetText(std::to_string(task ? points : 0));
    }
}

// Pauses the current task and asks for the report dialog by signal. Nothing here waits for the
// dialog: Update watches for its end and resumes the task.
void DonePanel::OnReportClick()
{
    // A second click while a dialog is open is ignored, and so is a click outside a lesson.
    if (InputDialog::isInstance() || !Lesson::GetCurrent()) return;
    LessonScene* scene = PelluviaController::_LessonScene.Get();
    auto* current =
        scene && scene->lesson ? dynamic_cast<TaskScript*>(scene->lesson->CurrentTaskScript()) : nullptr;
    if (!current) return;
    current->SetPause(true);
    RewardSequenceEvents::ReportRequest request;
    request.size = {0.9f * PelluviaController::ScreenWidth, 0.7f * PelluviaController::ScreenHeight};
    request.position = {0.0f, 0.0f, PelluviaController::inputDialogPosZ};
    request.title = Localization::Translate("TaskBugTitle");
    request.okCaption = Localization::Translate("Send");
    request.cancelCaption = Localization::Translate("Cancel");
    request.placeholder = Localization::Translate("TaskBugDummyText");
    request.reportType = "BugReport";
    // Both flags are set before the signal is raised, so the state is ready if a subscriber opens
    // the dialog at once. reportDialogSeen starts false so that Update does not take the time
    // before the dialog opens for its closing.
    reportPending = true;
    reportDialogSeen = false;
    RewardSequenceEvents::reportDialogRequested.Raise(request);
}

// Picks an encouragement, replaces the reward figure and starts the voice. When the voice ends,
// the routine lets the task move on, so this call also sets the pace of the lesson.
void DonePanel::ShowReward(bool isGlad, bool isGirl)
{
    LessonScene* scene = PelluviaController::_LessonScene.Get();
    const TaskScreen* current = scene && scene->lesson ? scene->lesson->CurrentTaskScript() : nullptr;
    std::vector<std::string> keys;
    // Fills keys with what the voice routine is to play, and returns the text for the panel.
    std::u16string text = EncourageData::GetNextEncouragement(!isGlad, isGirl, current, keys);
    if (text.empty()) text = Translated(isGlad ? std::string_view(AppConfig::congratulationText) : "Oops");
    // The figure of an earlier showing has to go first, since rewardObj can hold one object.
    if (engine::Object* old = rewardObj.Get()) TaskUtils::DestroyTrf(old);
    rewardObj = nullptr;
    CreateRewardObj(isGlad, isGlad ? "glad" : "sad", isGirl ? "Lirra" : "Bodo");
    // Comes after CreateRewardObj, which writes the standard text into the same object; in the
    // other order the chosen encouragement would be lost.
    if (doneTextObj) doneTextObj->SetText(text);
    if (engine::Object* reward = rewardObj.Get()) reward->SetLocalPosition(shownRewardPos);
    // The routine ends by forwarding the task. A second one beside a running one would forward it
    // twice.
    if (!PlayNextEncouragementCo.IsRunning())
        PlayNextEncouragementCo = StartRoutine(PlayNextEncouragementIe(keys));
}

void DonePanel::CreateRewardObj(bool isGlad, const std::string& suffix, const std::string& name)
{
    // The points star makes way for the figure and is not switched on again here.
    if (ResultStar* star = rs.Get()) star->GetObject().SetActive(false);
    // The second name given to DragController, so the figure is known to the drag handling as well
    // as the panel.
    nameForDrag2 = "DoneReward";
    const float p = PelluviaController::padding;
    float shownY = 0.0f;
    float hiddenY = 0.0f;
    engine::Object* background = sunSpr.Get();
    engine::Object* parent = background ? background : &GetObject();
    // In this branch shownY and hiddenY both stay 0, so the avatar keeps its place on the panel
    // and leaves with it.
    if (AppConfig::isAvatarsScene)
    {
        engine::Object& holder = GetWorld().CreateObject("RewardObj", &GetObject());
        holder.SetLocalPosition({0.0f, 0.0f, 0.0f});
        rewardObj = holder;
        // The skeleton shrinks with the safe share of the screen: 1152 of 1280 units give 0.14 *
        // 0.9 = 0.126. The lower limit of 1 prevents a division by zero.
        const float scale =
            0.14f * PelluviaController::ScreenHeight / std::max(1.0f, PelluviaController::ScreenHeightUnSafe);
        const std::string path = "Avatars/" + Settings::Avatar() + "_spine/skeleton";
        // Without the avatar's own skeleton the app's walker stands in, as tall as the reward
        // figure it replaces (it is 218 skeleton units from feet to hair).
        if (!SpineTask::CreateSkeletonObjFromLocal(path, holder, scale, 10.0f * p, ""))
            SpineTask::CreateSkeletonObjFromLocal("Spine/avatar/skeleton", holder,
                                                  0.85f * rewardSide / 218.0f, 10.0f * p, "");
    }
    else
    {
        engine::Object* sprite = RewardCharacter::Create(*parent, "DoneReward", name == "Lirra",
                                                         suffix == "glad", rewardSide, false);
        if (sprite)
        {
            // The collider is raised by half its side, so it spans 0 to 250 above the figure's
            // origin instead of being centred on it.
            sprite->AddComponent<engine::BoxCollider2D>().size = {rewardSide, rewardSide};
            sprite->GetComponent<engine::BoxCollider2D>()->offset = {0.0f, 0.5f * rewardSide};
            rewardObj = sprite;
            // 1.05 times the side is 262.5, which takes the figure its full height down and 12.5
            // units more.
            hiddenY = -1.05f * rewardSide;
            shownY = isGlad ? 0.0f : -0.13f;
        }
    }
    if (isNewStyle)
    {
        doneText = isGlad ? AppConfig::congratulationText : std::string("Oops");
        if (doneTextObj) doneTextObj->SetText(Translated(doneText));
        // The figure stands right of the centre by a fifth of the panel's width, 160 units for
        // 800. ShowReward uses the shown position and OnChangeStatePanel the hidden one.
        shownRewardPos = {0.2f * _size.x, shownY, 2.0f};
        hiddenRewardPos = {0.2f * _size.x, hiddenY, 2.0f};
    }
}

// keys is taken by value because the routine goes on after ShowReward, and its local vector, are
// gone.
engine::Routine DonePanel::PlayNextEncouragementIe(std::vector<std::string> keys)
{
    if (!keys.empty()) co_await EncouragementVoice::PlayNextEncouragementIe(keys, -1.0f, false);
    co_await engine::WaitSeconds(0.1f);
    // Cleared before the task is forwarded, so that a ShowReward that follows from it finds no
    // running routine and can start its own.
    PlayNextEncouragementCo = {};
    // Looked up after the waits, since the task may have gone or been replaced meanwhile.
    if (TaskScript* task = taskScript.Get()) task->TryForwardNextTask();
}

// Switching on works at once and cancels a pending switch-off. Switching off is put off to the end
// of the next Update, so a click made in that frame still counts.
void DonePanel::EnabledInput(bool value)
{
    if (value)
    {
        isEnabledInput = true;
        disableInputNextFrame = false;
    }
    else
        disableInputNextFrame = true;
}

void DonePanel::DoPingPongShareButton(bool value)
{
    ButtonS_UI* share = shareButtonScript.Get();
    if (!share) return;
    if (value)
        share->DoPingPong(0.6f);
    else
        share->StopPingPong();
}

void DonePanel::ShowPanel(float duration)
{
    // Set before the base call, because OnChangeStatePanel reads the flag when the base class
    // reports a state.
    isStartHidePanel = false;
    DraggablePanel::ShowPanel(duration);
}

void DonePanel::HidePanel(float duration)
{
    // Marks a hide asked for by code, during which the navigation bar keeps its done-panel mode.
    // The flag holds until the next ShowPanel.
    isStartHidePanel = true;
    DraggablePanel::HidePanel(duration);
}

void DonePanel::ResumeTask()
{
    if (TaskScript* task = taskScript.Get()) task->SetPause(false);
}

void DonePanel::OnChangeStatePanel(StateOfShow value)
{
    TaskScript* task = taskScript.Get();
    switch (value)
    {
    case StateOfShow::Showing:
    case StateOfShow::Shown:
    case StateOfShow::ChildShown:
        // The old style switches the navigation bar for any result; the new style does so for a
        // task that is done or has all answers correct.
        if (!isNewStyle ||
            (task && (task->currStatus == TaskResult::Status::Done || task->isCorrectAllAnswers)))
            if (INaviBar* bar = NaviBar()) bar->SetDonePanelMode(true);
        // Showing and ChildShown pass through the same case but do not raise the signal, so
        // subscribers hear of the finished slide alone.
        if (value == StateOfShow::Shown) OnShownPanel.Raise();
        break;
    case StateOfShow::Hiding:
    case StateOfShow::Hidden:
        // Restores the navigation bar for a hide that did not come through HidePanel since the
        // last ShowPanel.
        if (!isStartHidePanel)
            if (INaviBar* bar = NaviBar()) bar->SetDonePanelMode(false);
        if (value == StateOfShow::Hiding)
        {
            // The figure sinks in 0.3 s, whatever duration was given for the panel's own slide.
            if (engine::Object* reward = rewardObj.Get())
                GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMove(*reward, hiddenRewardPos, 0.3f);
        }
        else
        {
            // The task runs again before the signal is raised, so OnDonePanelHidden meets a task
            // that is no longer paused by the panel.
            ResumeTask();
            OnHiddenPanel.Raise();
        }
        break;
    }
}

void DonePanel::Update()
{
    // Handled before the input test below, so the paused task is released even while the panel
    // takes no input.
    if (reportPending)
    {
        // The task waits while the report dialog is open and goes on when it closes.
        if (InputDialog::isInstance())
            reportDialogSeen = true;
        else if (reportDialogSeen || RewardSequenceEvents::reportDialogRequested.SubscriberCount() == 0)
        {
            reportPending = false;
            if (LessonScene* scene = PelluviaController::_LessonScene.Get())
                if (auto* current = scene->lesson
                                        ? dynamic_cast<TaskScript*>(scene->lesson->CurrentTaskScript())
                                        : nullptr)
                    current->SetPause(false);
        }
    }
    if (!isEnabledInput) return;
    engine::Vec3 pointer = InputS::mousePosition();
    // Without a main camera the pointer stays in screen coordinates.
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        pointer = camera->ScreenToWorldPoint(pointer);
    DragController(pointer, nameForDrag, nameForDrag2);
    // Replay goes first: on its click the share button is not asked in that frame, so one frame
    // starts one dialog at most.
    if (ButtonS_UI* replay = replayButtonScript.Get(); replay && replay->IsUpCheckOnce())
        NaviRequests::showReplayDialogRequested.Raise(-1);
    else if (ButtonS_UI* share = shareButtonScript.Get(); share && share->IsUpCheckOnce())
        if (TaskScript* task = taskScript.Get()) task->ShowShareDialogForPicture(false);
    // Carried out after the drag and the clicks above, which gives the frame of the switch-off its
    // full input.
    if (disableInputNextFrame)
    {
        isEnabledInput = false;
        disableInputNextFrame = false;
    }
}

TaskScript* DonePanel::Task() const
{
    return taskScript.Get();
}

// False until InitPanelObj has made a background; the same handle decides there whether to build.
bool DonePanel::IsBuilt() const
{
    return static_cast<bool>(sunSpr);
}

// Null in the old style, which uses a badge, and for a task without points.
ResultStar* DonePanel::Star() const
{
    return rs.Get();
}

engine::Object* DonePanel::RewardObj() const
{
    return rewardObj.Get();
}

// Null in the new style and for a panel built while its task was not done.
ButtonS_UI* DonePanel::ReplayButton() const
{
    return replayButtonScript.Get();
}

ButtonS_UI* DonePanel::ShareButton() const
{
    return shareButtonScript.Get();
}

// Null in the old style, which has no report button.
ButtonS_UI* DonePanel::ReportButton() const
{
    return reportButtonScript.Get();
}

} // namespace pelluvia
