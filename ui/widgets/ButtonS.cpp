/*
 * Turns pointer presses and releases into click, long-press, swipe and down events, and animates
 * the button's scale and position along the way. An accepted press records the time, the pointer
 * and the object's position; the release handlers compare against these to tell a click from a
 * long press, a swipe or a button that moved. The scale effects return to one rest scale, taken
 * the first time it is needed, so it must be read while no tween is changing the object. A
 * class-wide switch refuses click-releases for all buttons, and it expires when it is next
 * queried, not through a timer.
 */
#include "ui/widgets/ButtonS.h"

#include "app/ColorUtils.h"
#include "app/CoreSettings.h"
#include "app/Dbg.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/LoadingIndicatorQuery.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Drawable.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelluvia
{
namespace
{

const char* TrueFalse(bool value)
{
    return value ? "True" : "False";
}

float SquaredLength(engine::Vec3 v)
{
    return v.x * v.x + v.y * v.y + v.z * v.z;
}

// Inactive children are passed over with everything below them, so their renderers keep the flags
// they had.
void SetRenderersEnabled(engine::Object& object, bool value)
{
    for (engine::Drawable* drawable : object.GetComponents<engine::Drawable>())
        drawable->SetEnabled(value);
    for (const auto& child : object.Children())
        if (child->ActiveSelf()) SetRenderersEnabled(*child, value);
}

} // namespace

// ---- class-wide ----

bool ButtonS::AllButtonsDisabled()
{
    // The deadline is checked only here, so the flag stays set until somebody asks. Without a
    // world there is no clock to wait for, and a timed hold counts as over.
    if (classState.allButtonsDisabled && classState.allButtonsDisabledUntil >= 0.0)
    {
        const engine::World* world = engine::World::Current();
        if (!world || world->GetTime().RealtimeSinceStartup() >= classState.allButtonsDisabledUntil)
        {
            classState.allButtonsDisabled = false;
            classState.allButtonsDisabledUntil = -1.0;
        }
    }
    return classState.allButtonsDisabled;
}

void ButtonS::SetAllButtonsDisabled(bool value, float seconds)
{
    classState.allButtonsDisabled = value;
    // Each call replaces the earlier deadline, so a later, shorter hold also ends sooner. At clock
    // 10.0 the default of 1 second gives 11.0.
    classState.allButtonsDisabledUntil = -1.0;
    if (!value || seconds < 0.0f) return;
    const engine::World* world = engine::World::Current();
    classState.allButtonsDisabledUntil = (world ? world->GetTime().RealtimeSinceStartup() : 0.0) + seconds;
}

// ---- lifecycle ----

void ButtonS::Awake()
{
    // The other methods use _tr without a check, so none that touches the object may run before
    // Awake.
    _tr = &GetObject();
}

void ButtonS::OnDestroy()
{
    doScaleTw.Kill();
    doJumpTw.Kill();
    pingpongTw.Kill();
}

float ButtonS::RealNow() const
{
    return static_cast<float>(GetWorld().GetTime().RealtimeSinceStartup());
}

float ButtonS::FrameNow() const
{
    return static_cast<float>(GetWorld().GetTime().time);
}

engine::Vec3 ButtonS::PointerPosition() const
{
    return InputS::mousePosition();
}

void ButtonS::TakeScaleDef()
{
    // -1000 marks a rest scale not taken yet. Once it is set, later calls change nothing, so the
    // enlarged scale of a running press cannot replace it. Only y is read, because the rest scale
    // is treated as uniform.
    if (scaleDef == -1000.0f) scaleDef = _tr->LocalScale().y;
}

// ---- properties ----

void ButtonS::SetIsVisible(bool value)
{
    _enabled = value;
    if (auto* collider = _tr->GetComponent<engine::BoxCollider>()) collider->SetEnabled(value);
    SetRenderersEnabled(*_tr, value);
}

bool ButtonS::Enabled() const
{
    return (enableInDeveloperMode && CoreSettings::developerMode) || (_enabled && _enabledByTimer);
}

void ButtonS::SetEnabled(bool value)
{
    // Once the button is off, OnMouseUpS returns early and would not shrink a pressed button, so
    // the scale is restored here, while it is being turned off.
    if (_enabled && !value) ResetScale();
    _enabledByTimer = value;
    _enabled = value;
}

// Reading clears the flag, so of several pollers only the first sees it. The two methods below
// work the same way.
bool ButtonS::IsDoubleClick()
{
    return std::exchange(isDoubleClick, false);
}

// OnMouseUpS clears this flag too, so a press that is released between two polls goes unseen here.
bool ButtonS::IsDownCheckOnce()
{
    return std::exchange(isDown, false);
}

bool ButtonS::IsUpCheckOnce()
{
    return std::exchange(isUp, false);
}

void ButtonS::SetIsPaused(bool value)
{
    isPaused = value;
    engine::TweenManager& tweens = engine::TweenManager::Of(GetWorld());
    if (value)
    {
        // The running tween is finished first, so that TakeScaleDef does not read a scale halfway
        // through an animation.
        doScaleTw.Complete();
        TakeScaleDef();
        doScaleTw = tweens.Scale(*_tr, scaleDef, 0.05f);
        // If the button is resumed before the finger lifts, this keeps that release from setting
        // isUp.
        isWasDown = false;
    }
    else if (scaleDef != -1000.0f)
    {
        doScaleTw = tweens.Scale(*_tr, scaleDef, 0.05f);
    }
}

void ButtonS::SetOnClickScaleValue(float value)
{
    _onCLickScaleValue = std::clamp(value, 1.0f, 1.2f);
}

// ---- subscriptions ----

void ButtonS::SubscribeOnButtonClick(const engine::Instance& subscriber, NameHandler handler)
{
    OnClick.Subscribe(subscriber, std::move(handler));
}

void ButtonS::SubscribeOnButtonClick(const engine::Instance& subscriber, IdHandler handler)
{
    OnClickId.Subscribe(subscriber, std::move(handler));
}

void ButtonS::SubscribeOnButtonClick(const engine::Instance& subscriber, TypeHandler handler)
{
    OnClickType.Subscribe(subscriber, std::move(handler));
}

void ButtonS::SubscribeOnButtonLongClick(const engine::Instance& subscriber, NameHandler handler)
{
    OnLongClick.Subscribe(subscriber, std::move(handler));
}

void ButtonS::SubscribeOnSwipe(const engine::Instance& subscriber, SwipeHandler handler)
{
    OnSwipe.Subscribe(subscriber, std::move(handler));
}

void ButtonS::SubscribeOnDown(const engine::Instance& subscriber, NameHandler handler)
{
    OnDown.Subscribe(subscriber, std::move(handler));
}

// Only the owner's recorded first handler goes. A second call finds no record and does nothing,
// even if the owner had subscribed more handlers. The two methods below behave alike.
void ButtonS::UnSubscribeOnButtonLongClick(const engine::Instance* subscriber)
{
    OnLongClick.Unsubscribe(subscriber);
}

void ButtonS::UnSubscribeOnSwipe(const engine::Instance* subscriber)
{
    OnSwipe.Unsubscribe(subscriber);
}

void ButtonS::UnSubscribeOnDown(const engine::Instance* subscriber)
{
    OnDown.Unsubscribe(subscriber);
}

// ---- pointer ----

bool ButtonS::PressAllowed() const
{
    return Enabled() && !isPaused && !LoadingIndicatorQuery::IsActive();
}

// Names at most seven ancestors, outermost first, joined by dots, such as "Panel.Row.Button".
std::string ButtonS::Path() const
{
    std::vector<const engine::Object*> ancestors;
    for (const engine::Object* o = _tr->Parent(); o && ancestors.size() < 7; o = o->Parent())
        ancestors.push_back(o);
    std::string path;
    for (auto it = ancestors.rbegin(); it != ancestors.rend(); ++it)
        path += (*it)->Name() + ".";
    return path + _tr->Name();
}

// Runs before the press is accepted, so taps on a button that does not respond are counted and its
// flags get logged. The window is measured from the first press of a series: with clickdelay 0.5,
// presses at 10.0, 10.2 and 10.4 count 1, 2, 3, and one at 10.6 starts again at 1. The fifth press
// logs and sets the count to 0.
void ButtonS::PressSeries()
{
    const engine::Object* parent = _tr->Parent();
    const std::string parentName = parent ? parent->Name() : std::string();
    const float now = RealNow();
    if (parentName == parentNameLast && now <= startDownTime + clickdelay &&
        SquaredLength(swipeValue) < classState.swipeTreshold)
    {
        ++tapDownCount;
    }
    else
    {
        tapDownCount = 1;
        startDownTime = now;
        parentNameLast = parentName;
    }
    if (tapDownCount < 5) return;
    const bool loading = LoadingIndicatorQuery::IsActive();
    std::string text = Path() + " flags status: IsEnabled=" + TrueFalse(Enabled()) +
                       " isPaused=" + TrueFalse(isPaused) + " LoadingProgressActive=" + TrueFalse(loading);
    Dbg::LogDevWarning(text, "More than 5 clicks within 1.5 sec.", "ButtonS", true);
    tapDownCount = 0;
    startDownTime = now;
}

void ButtonS::OnMouseDownS()
{
    PressSeries();
    if (!PressAllowed()) return;
    timeDown = FrameNow();
    startTapPos = PointerPosition();
    // The second press of a series sets the flag; a third clears it again if nobody has read it.
    if (tapDownCount > 1) isDoubleClick = true;
    if (tapDownCount > 2) isDoubleClick = false;
    doScaleTw.Complete();
    doScaleTw = {};
    doJumpTw.Complete();
    doJumpTw = {};
    TakeScaleDef();
    // With the default 1.2, a rest scale of 0.5 grows to 0.6. A factor of 1 still runs the tween,
    // which then merely settles at rest.
    const float factor = isScaleOnClick ? 1.0f : _onCLickScaleValue;
    doScaleTw = engine::TweenManager::Of(GetWorld()).Scale(*_tr, scaleDef * factor, 0.1f);
    isWasDown = true;
    isDown = true;
    if (!muteClickSound) ClickSounds::Play(ClickSound::ButtonClickDown);
    isLongPress = false;
    isVeryLongPress = false;
    isSuperLongPress = false;
    const engine::Vec3 position = _tr->Position();
    transformStartPos = {position.x, position.y};
    // The handlers get a copy of the name and run last, after the press state is complete.
    const std::string name = _tr->Name();
    OnDown.signal.Raise(name);
}

void ButtonS::OnMouseUpAsButtonS()
{
    if (AllButtonsDisabled())
    {
        // Zero means no refused release is being timed. A first refusal at 10.0 is recorded, one
        // at 12.0 does nothing, and one at 13.5 logs the warning and starts over.
        const float now = RealNow();
        if (btnDisableStartTime > 0.0f && now - btnDisableStartTime >= 3.0f)
        {
            Dbg::LogWarning("ButtonS Error: allButtonsDisabled = true !!! even after 3 seconds ");
            btnDisableStartTime = 0.0f;
        }
        else if (btnDisableStartTime == 0.0f)
        {
            btnDisableStartTime = now;
        }
        return;
    }
    btnDisableStartTime = 0.0f;
    if (!PressAllowed()) return;

    const engine::Vec3 position = _tr->Position();
    const float limit = PelluviaController::padding * 0.5f;
    const bool moved = std::abs(position.x - transformStartPos.x) > limit ||
                       std::abs(position.y - transformStartPos.y) > limit;
    if (isWasDown && !moved) isUp = true;

    const float now = FrameNow();
    // A press held for 4 s is long and very long but not super long. Setting timeDown to -1 spends
    // the press, so another release without a new press cannot count as long again.
    if (timeDown > 0.0f && now - timeDown > 1.3f)
    {
        isLongPress = true;
        isVeryLongPress = now - timeDown > 3.0f;
        if (isVeryLongPress) isSuperLongPress = now - timeDown > 9.0f;
        timeDown = -1.0f;
    }
    DoCompleteFrontAnim();

    // Handlers may destroy the button; the name is taken before any runs.
    const std::string name = _tr->Name();
    const ButtonTypes type = _currentType;
    const int number = id;
    if (isLongPress || isVeryLongPress) OnLongClick.signal.Raise(name);
    if (OnClick.Any())
        OnClick.signal.Raise(name);
    else if (OnClickType.Any())
        OnClickType.signal.Raise(name, type);
    else
        OnClickId.signal.Raise(number);
}

void ButtonS::OnMouseUpS()
{
    if (!Enabled()) return;
    swipeValue = PointerPosition() - startTapPos;
    // Both sides are squared, which avoids a root: a movement of (12, 16) gives 144 + 256 = 400
    // and is a swipe, (12, 12) gives 288 and is not. A swipe also ends the press series.
    if (SquaredLength(swipeValue) >= classState.swipeTreshold)
    {
        tapDownCount = 0;
        OnSwipe.signal.Raise(engine::Vec2(swipeValue.x, swipeValue.y));
    }
    isDown = false;
    // Pausing is not checked before this point, so a paused button still returns to rest; it only
    // stays silent.
    doScaleTw.Complete();
    TakeScaleDef();
    doScaleTw = engine::TweenManager::Of(GetWorld()).Scale(*_tr, scaleDef, 0.1f);
    if (!isPaused && !muteClickSound) ClickSounds::Play(ClickSound::ButtonClickUp);
}

// ---- effects ----

void ButtonS::ResetScale()
{
    TakeScaleDef();
    // Killed, not completed, because the next lines set the final scale directly.
    doScaleTw.Kill();
    doScaleTw = {};
    _tr->SetLocalScale(engine::Vec3(scaleDef));
    if (engine::Object* icon = _trIcon.Get()) icon->SetLocalScale(engine::Vec3(1.0f));
}

void ButtonS::DoCompleteFrontAnim()
{
    if (engine::Object* icon = _trIcon.Get()) engine::TweenManager::Of(GetWorld()).Complete(*icon);
}

void ButtonS::DoPingPong(float strength, int count, bool doIcon)
{
    // Two guards apply: this one while a pulse runs, and pingpongHeld below, which also blocks a
    // new pulse after a finite one has ended. Call StopPingPong before starting another.
    if (pingpongStatusLast) return;
    engine::Object* target = doIcon && _trIcon ? _trIcon.Get() : _tr;
    if (!target) return;
    if (scaleDef == -1000.0f) scaleDef = target->LocalScale().y;
    if (pingpongHeld) return;
    // The pulse is flat: the depth scale stays, so the parts stacked in depth inside the button
    // (an icon's card behind its picture) keep their places among the other layers.
    const float depth = target->LocalScale().z;
    const engine::Vec3 rest{scaleDef, scaleDef, depth};
    target->SetLocalScale(rest);
    const float peak = scaleDef * PingPongPeak(strength);
    // The callback may run after the button or the target is gone, so it reaches both through
    // handles.
    const engine::Handle<ButtonS> self(this);
    const engine::Handle<engine::Object> pulsed(target);
    pingpongTw = engine::TweenManager::Of(GetWorld())
                     .Scale(*target, engine::Vec3{peak, peak, depth}, 0.2f)
                     .SetLoops(count < 1 ? -1 : count, engine::LoopType::Yoyo)
                     .OnKill(
                         [self, pulsed, rest]
                         {
                             // A pulse can stop anywhere in its swing; with count 3, for instance,
                             // it ends at the peak. The saved rest scale is therefore written
                             // back.
                             if (engine::Object* object = pulsed.Get()) object->SetLocalScale(rest);
                             if (ButtonS* button = self.Get()) button->pingpongStatusLast = false;
                         });
    pingpongHeld = true;
    pingpongStatusLast = true;
}

// Strength 1 gives 1.25, or 1.225 when IsNewNavi is set.
float ButtonS::PingPongPeak(float strength)
{
    const float k = PelluviaController::IsNewNavi ? 0.9f : 1.0f;
    return 1.0f + 0.25f * strength * k;
}

// The argument is ignored. Killing the tween runs its OnKill callback, which restores the scale
// and clears pingpongStatusLast; clearing pingpongHeld then lets the next pulse start.
void ButtonS::StopPingPong(bool)
{
    if (pingpongTw) pingpongTw.Kill();
    pingpongTw = {};
    pingpongHeld = false;
}

void ButtonS::DoJump(float strength, int count)
{
    StopPingPong();
    const float startY = _tr->LocalPosition().y;
    // Strength 1 moves 32 units in 0.3 s, strength 2 moves 64 in 0.35 s.
    const float duration = strength / 20.0f + 0.25f;
    const engine::Handle<ButtonS> self(this);
    doJumpTw = engine::TweenManager::Of(GetWorld())
                   .LocalMoveY(*_tr, startY + 32.0f * strength, duration)
                   .SetLoops(count < 1 ? 10000 : count, engine::LoopType::Yoyo)
                   .OnComplete(
                       [self, startY, duration]
                       {
                           ButtonS* button = self.Get();
                           if (!button) return;
                           // An odd count ends at the top, so the button is moved back to startY.
                           // The move is held in doScaleTw, so the next press completes it before
                           // starting its own tween.
                           button->doScaleTw = engine::TweenManager::Of(button->GetWorld())
                                                   .LocalMoveY(*button->_tr, startY, duration);
                       });
}

void ButtonS::StopJump()
{
    if (doJumpTw)
    {
        doJumpTw.Complete();
        doJumpTw = {};
        return;
    }
    // With no jump handle left, for example after a press cleared it, the tweens on the button's
    // object are completed instead.
    engine::TweenManager::Of(GetWorld()).Complete(*_tr, true);
}

PelSprite* ButtonS::Highlight(bool highlight)
{
    if (!highlight)
    {
        if (PelSprite* halo = hl.Get()) GetWorld().Destroy(halo->GetObject());
        hl = {};
        return nullptr;
    }
    // Repeated calls return the same halo. If it was destroyed elsewhere the handle is empty and a
    // new one is made.
    if (PelSprite* halo = hl.Get()) return halo;
    PelSprite* halo = PelSprite::CreateSpriteFromTexture(
        "highlight", _tr, {60.0f, 60.0f}, "Textures/stroke_128x128", false, false, engine::Vec4(0.0f), false,
        engine::Anchor::MiddleCenter, false);
    if (!halo) return nullptr;
    halo->GetObject().SetLocalPosition({0.0f, 0.0f, 0.2f});
    halo->SetColor(ColorUtils::pelluviaColors[PelluviaColors::NaviButtonHighlight]);
    // The halo swells to 2.2 and back endlessly, each way taking 0.7 s, once the delay has passed.
    engine::TweenManager::Of(GetWorld())
        .Scale(halo->GetObject(), 2.2f, 0.7f)
        .SetLoops(-1, engine::LoopType::Yoyo)
        .SetDelay(PelluviaController::delayBeforeHighlightNaviButton);
    hl = halo;
    return halo;
}

} // namespace pelluvia
