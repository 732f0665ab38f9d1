/*
 * Keeps one bar object alive through a static handle and moves it between two positions that are
 * worked out once, when it is built. Show waits in a routine and Hide acts at once; both end in
 * ShowPanel, after running tweens on the object are killed. The state flags change at the ends of
 * that path: _isShowing when the wait begins, and both flags in the tweens' completion callbacks.
 * Update polls the two buttons, raises the result and starts the slide out.
 */
#include "player/DoneBar.h"

#include "app/PelluviaController.h"
#include "player/INaviBar.h"
#include "settings/Localization.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "tasks/toolkit/TaskUtils.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>

namespace pelluvia
{

DoneBar* DoneBar::Instance()
{
    if (DoneBar* bar = instance.Get()) return bar;
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    // The handle is set in Awake rather than here, and CreateObj runs once, for the bar made by
    // this call.
    DoneBar& bar = world->CreateObject("DoneBar").AddComponent<DoneBar>();
    bar.CreateObj();
    return &bar;
}

bool DoneBar::IsInstance()
{
    return instance.Get() != nullptr;
}

void DoneBar::DestroyGO()
{
    if (DoneBar* bar = instance.Get()) bar->GetWorld().DestroyImmediate(bar->GetObject());
    instance = {};
}

bool DoneBar::isShowing()
{
    const DoneBar* bar = instance.Get();
    return bar && bar->_isShowing;
}

void DoneBar::Awake()
{
    // A second bar removes itself before it subscribes to anything, so the registered one stays
    // the single source of answers.
    if (instance.Get() && instance.Get() != this)
    {
        GetWorld().Destroy(GetObject());
        return;
    }
    instance = *this;
    // The answer is written into the scene struct passed by reference, so whoever raised the
    // signal can read it afterwards.
    TaskScreenEvents::sceneAsked.Subscribe(*this, [this](TaskScreenEvents::Scene& scene)
                                           { scene.doneBarShowing = _isShowing; });
    TaskScreenEvents::doneBarHideRequested.Subscribe(*this, [this] { Hide(); });
}

void DoneBar::OnDestroy()
{
    // A duplicate that is being destroyed must not clear the handle of the registered bar.
    if (instance.Get() == this) instance = {};
}

void DoneBar::CreateObj()
{
    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    const float naviBarHeight = PelluviaController::NaviBarHeight();
    const float h = naviBarHeight - 0.1f * p;
    const INaviBar* naviBar = PelluviaController::_NavigationBar.Get();
    const float z = (naviBar ? naviBar->barObject().LocalPosition().z : PelluviaController::naviBarPosZ) - p;

    engine::Object& bar = GetObject();
    bar.SetParent(PelluviaController::objectsTrf.Get(), false);
    // With the strip's height the top edge ends 0.45 p below the unsafe area's lower end: half the
    // bar plus 0.5 p down, less the 0.05 p by which the strip is taller than h at each edge.
    hiddenPos = {0.0f, -0.5f * H - 0.5f * h - PelluviaController::unsafeAreaBotHeight - 0.5f * p, z};
    shownPos = {0.0f, -0.5f * H + 0.5f * naviBarHeight, z};
    bar.SetLocalPosition(hiddenPos);

    // The strip is as high as the navigation bar it stands over, so no edge of that bar shows
    // above it; its collider keeps the bar's own height.
    TaskUtils::CreateOverlay(&bar, {W + p, naviBarHeight}, {0.0f, 0.0f, 0.0f, 0.99f}, "DoneBarOverlay", false,
                             false);
    // The bar's own collider keeps touches from passing through to the task.
    bar.AddComponent<engine::BoxCollider>().size = {W + p, h, 0.0f};

    // The buttons are 64 units high, but never higher than the bar: on a screen under 800 units
    // high the bar is lower than 64, and taller buttons would reach out of the window's bottom
    // edge (and up out of the bar hidden below it).
    const float b = std::min(64.0f, h);
    // The centre lies half a button right of the padding, so the left edge is exactly p from the
    // screen's left edge.
    if (ButtonS_UI* close =
            ButtonS_UI::CreateButtonS(&bar, {p - 0.5f * W + 0.5f * b, 0.0f, -0.1f * p}, ButtonTypes::Close,
                                      {b, b}, ButtonColors::Blue, "", 0.0f, 45))
        cancelButtonScrt = *close;
    // Half of the 300 width is taken off with the padding, so the right edge is p from the
    // screen's right edge.
    if (ButtonS_UI* question = ButtonS_UI::CreateButtonS(&bar, {0.5f * W - p - 150.0f, 0.0f, -0.1f * p},
                                                         ButtonTypes::NoIcon, {300.0f, b}, ButtonColors::Blue,
                                                         Localization::Translate("DoneQuestion"), 0.0f, 45))
        doneButtonScrt = *question;
}

void DoneBar::Show(float delay)
{
    StartRoutine(IeShow(delay));
}

engine::Routine DoneBar::IeShow(float delay)
{
    // Set before the wait, so isShowing() is already true during the delay.
    _isShowing = true;
    co_await engine::WaitSeconds(delay);
    // A slide still under way would pull the same object towards the other position.
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(GetObject());
    ShowPanel(true);
}

void DoneBar::Hide()
{
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(GetObject());
    ShowPanel(false);
}

void DoneBar::ShowPanel(bool value)
{
    // The callbacks hold a handle instead of this, because the bar can be destroyed before the
    // tween ends.
    const engine::Handle<DoneBar> self(this);
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (value)
        tweens.LocalMove(GetObject(), shownPos, slideDuration)
            .SetEase(engine::Ease::OutQuad)
            .OnComplete(
                [self]
                {
                    DoneBar* bar = self.Get();
                    if (!bar || instance.Get() != bar) return;
                    bar->_isShown = true;
                    bar->OnShownEvent.Raise();
                });
    else
        tweens.LocalMove(GetObject(), hiddenPos, slideDuration)
            .SetEase(engine::Ease::InQuad)
            .OnComplete(
                [self]
                {
                    DoneBar* bar = self.Get();
                    if (!bar || instance.Get() != bar) return;
                    // Both flags stay set while the bar slides out and drop when it has arrived.
                    bar->_isShown = false;
                    bar->_isShowing = false;
                });
}

void DoneBar::Update()
{
    ButtonS_UI* question = doneButtonScrt.Get();
    ButtonS_UI* close = cancelButtonScrt.Get();
    bool isDone = false;
    // The question button is asked first: if both were released in one frame, the result is true.
    if (question && question->IsUpCheckOnce())
        isDone = true;
    else if (!close || !close->IsUpCheckOnce())
        return;
    OnDoneEvent.Raise(isDone);
    Hide();
}

void DoneBar::SubscribeToDoneEvent(const engine::Instance& subscriber, std::function<void(bool)> callback)
{
    // Clearing first is what keeps the signal at one subscriber.
    OnDoneEvent.Clear();
    OnDoneEvent.Subscribe(subscriber, std::move(callback));
}

void DoneBar::SubscribeToShownEvent(const engine::Instance& subscriber, std::function<void()> callback)
{
    OnShownEvent.Clear();
    OnShownEvent.Subscribe(subscriber, std::move(callback));
}

} // namespace pelluvia
