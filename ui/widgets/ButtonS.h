#pragma once

#include "app/ButtonTypes.h"
#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/TweenHandle.h"

#include <algorithm>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class PelSprite;

// The class-wide state of ButtonS, with its values before any bar disables the buttons.
struct ButtonSState
{
    // Every button refuses click-releases while set.
    bool allButtonsDisabled = false;
    // Real-time clock reading (s) at which ButtonS clears allButtonsDisabled itself; negative:
    // held until cleared.
    double allButtonsDisabledUntil = -1.0;
    // Squared pixel distance from which a release counts as a swipe (20 pixels).
    float swipeTreshold = 400.0f;
};

// The app's button: a component on an object that carries a collider, so the pointer's press
// and release reach it through ComponentS (or a simulator fires them there). A press grows the
// object (0.1 s), a release shrinks it back; the click sounds play through ClickSounds. A
// click-release over the button delivers one click kind: the name handlers (with the object's
// name at that moment) when there are any, else the type handlers, else the id handlers; a
// long press (over 1.3 s of frame time) delivers the long-press handlers first. Owners that
// poll read IsUpCheckOnce once per frame; it stays false when the button moved more than half a
// padding unit during the press (a scrolled list), while the click event still fires.
//
// Handlers belong to an owner and end with it; each owner's first handler of a kind is the one
// its unsubscribe removes. Handlers subscribed without an owner belong to the button itself.
// Times are seconds, positions screen pixels (pointer) or world units (the object).
class ButtonS : public PelluviaController
{
public:
    using NameHandler = std::function<void(const std::string& name)>;
    using IdHandler = std::function<void(int id)>;
    using TypeHandler = std::function<void(const std::string& name, ButtonTypes type)>;
    using SwipeHandler = std::function<void(engine::Vec2 movement)>;

    // ---- class-wide ----
    static bool AllButtonsDisabled();
    // true: every button refuses click-releases for `seconds` of real time (a bar that moves);
    // ButtonS clears the flag itself when the time is up, whoever set it. Negative seconds hold
    // it until SetAllButtonsDisabled(false). false clears it at once.
    static void SetAllButtonsDisabled(bool value, float seconds = 1.0f);
    static float SwipeTreshold() { return classState.swipeTreshold; }
    static void ResetForTests() { classState = ButtonSState(); }

    // ---- per button ----
    int id = -1;
    // The press does NOT scale the button when set (the name is historical).
    bool isScaleOnClick = false;
    bool muteClickSound = false;
    // Seconds within which presses belong to one series.
    float clickdelay = 0.5f;

    int Id() const { return id; }
    void SetId(int value) { id = value; }
    bool isVisible() const { return _enabled; }
    // Sets the first enabled flag only, and switches the object's box collider and the
    // renderers of the button and its active descendants.
    void SetIsVisible(bool value);
    // (enabledInDeveloperMode and developer mode on) or both enabled flags set.
    bool Enabled() const;
    // Turning off snaps the button back to rest first; sets both enabled flags.
    void SetEnabled(bool value);
    bool enabledInDeveloperMode() const { return enableInDeveloperMode; }
    void SetEnabledInDeveloperMode(bool value) { enableInDeveloperMode = value; }
    bool IsDoubleClick();
    bool IsDownCheckOnce();
    bool IsUpCheckOnce();
    bool IsPaused() const { return isPaused; }
    // Pausing completes the scale tween, shrinks back in 0.05 s and drops a pending press.
    void SetIsPaused(bool value);
    float ScaleDef() const { return scaleDef; }
    void SetScaleDef(float value) { scaleDef = value; }
    void SetNotScaleOnClick(bool value) { isScaleOnClick = value; }
    // Clamped to 1..1.2.
    void SetOnClickScaleValue(float value);
    float OnClickScaleValue() const { return _onCLickScaleValue; }
    ButtonTypes CurrentType() const { return _currentType; }

    // Flags of the last press, valid from its click-release until the next accepted press.
    bool isLongPress = false;
    bool isVeryLongPress = false;
    bool isSuperLongPress = false;
    bool pingpongStatusLast = false;
    // Pointer movement (pixels) from the accepted press to the last release.
    engine::Vec3 SwipeValue() const { return swipeValue; }
    int TapDownCount() const { return tapDownCount; }
    bool IsWasDown() const { return isWasDown; }

    // ---- subscriptions ----
    void SubscribeOnButtonClick(const engine::Instance& subscriber, NameHandler handler);
    void SubscribeOnButtonClick(const engine::Instance& subscriber, IdHandler handler);
    void SubscribeOnButtonClick(const engine::Instance& subscriber, TypeHandler handler);
    void SubscribeOnButtonLongClick(const engine::Instance& subscriber, NameHandler handler);
    void SubscribeOnSwipe(const engine::Instance& subscriber, SwipeHandler handler);
    void SubscribeOnDown(const engine::Instance& subscriber, NameHandler handler);
    // Owned by the button.
    void SubscribeOnButtonClick(NameHandler handler) { SubscribeOnButtonClick(*this, std::move(handler)); }
    void SubscribeOnButtonClick(IdHandler handler) { SubscribeOnButtonClick(*this, std::move(handler)); }
    void SubscribeOnButtonClick(TypeHandler handler) { SubscribeOnButtonClick(*this, std::move(handler)); }
    // The kind is chosen by the argument type, as the handlers' argument: text for name
    // handlers, int for id handlers, ButtonTypes for type handlers. Removes the owner's first
    // handler of that kind; a null owner or an unknown owner does nothing.
    template <class Kind>
    void UnSubscribeOnButtonClick(const engine::Instance* subscriber);
    void UnSubscribeOnButtonLongClick(const engine::Instance* subscriber);
    void UnSubscribeOnSwipe(const engine::Instance* subscriber);
    void UnSubscribeOnDown(const engine::Instance* subscriber);

    // ---- effects ----
    // Pulse: strength scales the swing (0.25 x strength of the rest scale), count half-cycles
    // of 0.2 s (below 1: endless); on the icon when doIcon and there is one.
    void DoPingPong(float strength = 1.0f, int count = -1, bool doIcon = true);
    // The largest scale a pulse of this strength reaches, as a factor of the rest scale.
    static float PingPongPeak(float strength);
    void StopPingPong(bool doIcon = true);
    // Jump: up 32 x strength over strength / 20 + 0.25 s and back, count half-cycles (below 1:
    // 10000).
    void DoJump(float strength = 1.0f, int count = 0);
    void StopJump();
    // A halo behind the button (true), or none (false); returns the halo.
    PelSprite* Highlight(bool highlight);
    void ResetScale();
    void DoCompleteFrontAnim();

    // ---- pointer ----
    void OnMouseDownS() override;
    void OnMouseUpS() override;
    void OnMouseUpAsButtonS() override;

    void Awake() override;
    void OnDestroy() override;

protected:
    // The icon object (ButtonS_UI sets it); pulses and the press act on it.
    engine::Handle<engine::Object> _trIcon;
    ButtonTypes _currentType = ButtonTypes::NoIcon;
    bool _enabled = true;
    bool _enabledByTimer = true;
    float scaleDef = -1000.0f;
    engine::TweenHandle pingpongTw;
    // A pulse handle is held from DoPingPong until StopPingPong, also after a finite pulse ended.
    bool pingpongHeld = false;

    engine::Object& Tr() const { return *_tr; }
    void TakeScaleDef();

private:
    // One event with its owner table: each owner's first subscription, for unsubscribing.
    template <class... Args>
    struct OwnedEvent
    {
        engine::Signal<Args...> signal;
        std::vector<std::pair<engine::InstanceSlot, engine::SubscriptionId>> firstByOwner;

        void Subscribe(const engine::Instance& subscriber, std::function<void(Args...)> handler);
        void Unsubscribe(const engine::Instance* subscriber);
        bool Any() const { return signal.SubscriberCount() > 0; }
    };

    bool PressAllowed() const;
    void PressSeries();
    std::string Path() const;
    float RealNow() const;
    float FrameNow() const;
    engine::Vec3 PointerPosition() const;

    bool isUp = false;
    bool isPaused = false;
    engine::Object* _tr = nullptr;
    bool isWasDown = false;
    bool enableInDeveloperMode = false;
    float timeDown = -1.0f;
    bool isDoubleClick = false;
    bool isDown = false;
    float btnDisableStartTime = 0.0f;
    float _onCLickScaleValue = 1.2f;
    std::string parentNameLast;
    float startDownTime = 0.0f;
    int tapDownCount = 0;
    engine::Vec3 startTapPos{0.0f};
    engine::Vec3 swipeValue{0.0f};
    engine::Vec2 transformStartPos{0.0f};
    engine::TweenHandle doScaleTw;
    engine::TweenHandle doJumpTw;
    engine::Handle<PelSprite> hl;

    OwnedEvent<const std::string&> OnClick;
    OwnedEvent<const std::string&, ButtonTypes> OnClickType;
    OwnedEvent<int> OnClickId;
    OwnedEvent<const std::string&> OnLongClick;
    OwnedEvent<engine::Vec2> OnSwipe;
    OwnedEvent<const std::string&> OnDown;

    static inline ButtonSState classState;
};

template <class... Args>
void ButtonS::OwnedEvent<Args...>::Subscribe(const engine::Instance& subscriber,
                                             std::function<void(Args...)> handler)
{
    if (!handler) return;
    const engine::SubscriptionId id = signal.Subscribe(subscriber, std::move(handler));
    const auto known =
        std::find_if(firstByOwner.begin(), firstByOwner.end(),
                     [&subscriber](const auto& entry) { return entry.first == subscriber.Slot(); });
    if (known == firstByOwner.end()) firstByOwner.emplace_back(subscriber.Slot(), id);
}

template <class... Args>
void ButtonS::OwnedEvent<Args...>::Unsubscribe(const engine::Instance* subscriber)
{
    if (!subscriber || !Any()) return;
    const auto known =
        std::find_if(firstByOwner.begin(), firstByOwner.end(),
                     [subscriber](const auto& entry) { return entry.first == subscriber->Slot(); });
    if (known == firstByOwner.end()) return;
    signal.Unsubscribe(known->second);
    firstByOwner.erase(known);
}

template <class Kind>
void ButtonS::UnSubscribeOnButtonClick(const engine::Instance* subscriber)
{
    if constexpr (std::is_same_v<Kind, std::string>)
        OnClick.Unsubscribe(subscriber);
    else if constexpr (std::is_same_v<Kind, int>)
        OnClickId.Unsubscribe(subscriber);
    else if constexpr (std::is_same_v<Kind, ButtonTypes>)
        OnClickType.Unsubscribe(subscriber);
}

} // namespace pelluvia
