#pragma once

#include "app/PelluviaBehaviour.h"

#include "engine/core/Handle.h"
#include "engine/core/Input.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"
#include "engine/tween/Ease.h"

#include <cstdint>
#include <functional>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

// The scroll engine of every scrolling view: moves one content object along one axis inside a
// view rectangle by drag, wheel and inertia, springs it back past an end, can snap it to evenly
// spaced stops, animates programmatic scrolls, reports reaching an end, and pauses the ButtonS
// on and below its object while a scroll runs so that a drag never clicks them.
//
// It has no per-frame step of its own: the owner calls ScrollController once per frame.
// Positions are scene units in the local space of the scrolled object's parent. The scroll
// position p is the object's local y (vertical) or x (horizontal); a larger p shows what lies
// further down (vertical) or further left (horizontal). Floats are 32-bit as the movement maths
// expects (its spring and snapping constants are tuned per frame at 60 frames a second and
// corrected for the frame time). The end events hold one subscriber each (a new one replaces
// it) that ends with its owner. Main thread only.
class ScrollingHandler final : public PelluviaBehaviour
{
public:
    // ---- view and content (scene units) ----
    float viewHeight = 0.0f;
    float viewTopPosition = 0.0f;
    float viewWidth = 0.0f;
    float viewRightPosition = 0.0f;
    float contentOverflowY = 0.0f;
    float contentOverflowX = 0.0f;

    // ---- the gesture ----
    float scrollDeltasAbs = 0.0f;
    // Units per second along the axis.
    float scrollVelocity = 0.0f;
    bool isScrollArea = false;
    // A touch counts only once it lies inside the view rectangle.
    bool doCheckIsScrollArea = true;
    bool isSpringing = false;
    engine::Vec3 scrollPosition{0.0f};
    float lastPos = 0.0f;
    std::int64_t stationaryCountForEdgeSpring = 0;
    std::int64_t stationaryCount = 0;
    // A scroll is in progress: a drag covered 7 units or a wheel step arrived, until inertia
    // slows to 2 units a frame, the content is set up again or the velocity is cut.
    bool didScrolling = false;
    // +1 when the last movement increased p, -1 when it decreased it.
    std::int32_t lastDirection = 0;
    engine::Vec2 pastTouchPosition{0.0f};
    engine::Touch pastTouch;
    float prevDragDelta = 0.0f;
    float prevDelta1 = 0.0f;
    float prevDelta2 = 0.0f;
    // Scene units per unit of the wheel axis (one wheel notch is 0.1 of the axis).
    float wheelScrollSensitivity = 500.0f;
    std::int32_t stationaryInARow = 0;
    std::int32_t minorMovedSinceStationary = 0;
    std::int32_t movedSinceBegan = 0;
    // The pointer is over the view; wheel and touch act only while it is set.
    bool isEnable = false;
    bool onScrollToBottomFired = false;
    bool onScrollToTopFired = false;
    bool onScrollToEdgesFired = false;
    // User input is ignored while the animation routine runs.
    bool isPreventScrollWhileAnimating = false;
    engine::RoutineHandle animToPosCo;
    bool buttonSOnPause = false;

    // The animation routine runs, or the last correction step was springing.
    bool isAnimating() const;

    // One subscriber each, replacing the previous one; it ends with `listener`.
    void SubscribeOnScrollToBottom(const engine::Instance& listener, std::function<void()> callback);
    void SubscribeOnScrollToTop(const engine::Instance& listener, std::function<void()> callback);
    // isTop: the near end was reached.
    void SubscribeOnScrollToEdges(const engine::Instance& listener, std::function<void(bool)> callback);

    void OnMouseOver() override { isEnable = true; }
    void OnMouseExit() override { isEnable = false; }

    // The scrolled object is scrollTransform, or this component's object when null; its parent
    // is captured as the space of the scroll position.
    void InitScroll(bool isHorizontal, engine::Object* scrollTransform);

    float contentHeight() const { return _contentHeight; }
    float contentWidth() const { return _contentWidth; }
    // Overflow = value - view height; the lower (far) bound moves with it.
    void SetContentHeight(float value);
    // Horizontal overflow = value - view width.
    void SetContentWidth(float value);
    float contentAreaY_top() const { return _contentAreaY_top; }
    // Moves the near bound; the far bound follows at the new top + content height - view height.
    void SetContentAreaY_top(float value);
    float contentAreaY_bottom() const { return _contentAreaY_bottom; }
    float contentAreaX_left() const { return _contentAreaX_left; }
    float contentAreaX_right() const { return _contentAreaX_right; }
    bool Horizontal() const { return _Horizontal; }
    float FirstCenterOffset() const { return _FirstCenterOffset; }
    float StepOffset() const { return _StepOffset; }
    engine::Object* ScrolledObject() const { return _transform.Get(); }

    // (contentWidth, contentHeight); setting runs UpdateScroll with the stored view and stops.
    engine::Vec2 ContentSize() const { return {_contentWidth, _contentHeight}; }
    void SetContentSize(engine::Vec2 value);
    // Stores the sizes and derives the bounds. A zero view height is the screen height; a zero
    // view width is the screen width, its right edge then at half the screen width; a zero
    // content size is the view size. stepOffset > 0 snaps to stops every stepOffset units from
    // firstCenterOffset down to -firstCenterOffset. Clears didScrolling.
    void UpdateScroll(float contentHeightValue, float contentWidthValue, float viewTopPositionValue,
                      float viewHeightValue, float viewRightPositionValue, float viewWidthValue,
                      float firstCenterOffset = 0.0f, float stepOffset = 0.0f);
    // The same with the view given by its size and centre.
    void UpdateScroll(engine::Vec2 contentSize, engine::Vec2 viewSize, engine::Vec2 viewPos,
                      float firstCenterOffset = 0.0f, float stepOffset = 0.0f);
    bool IsScrollAtInitPosition() const;

    // x and y of scrollPosition; setting jumps there (AnimToPos with duration 0).
    engine::Vec2 Position() const { return {scrollPosition.x, scrollPosition.y}; }
    void SetPosition(engine::Vec2 value) { AnimToPos(value, 0.0f); }
    // Scrolls to pos (only its axis coordinate counts): at once when duration <= 0 (callback not
    // called), else by a routine that waits 0.2 s, then moves over duration seconds with ease
    // and calls callback when the move completes. Kills (not completes) a running one first.
    // isScrollPrevent blocks user input while it runs.
    void AnimToPos(engine::Vec2 pos, float duration, bool isScrollPrevent = false,
                   engine::Ease ease = engine::Ease::Linear, std::function<void()> callback = nullptr);
    // Puts the scrolled object at the start: top bound (vertical), viewRightPosition (horizontal).
    void SetStartPos();
    // A hint that the content scrolls: a short scroll down and back (vertical views whose content
    // is more than 3 % taller than the view only).
    void DemonstrateScrolling();

    // The per-frame step, called by the owner.
    void ScrollController();

private:
    void TouchStep(const engine::Touch& touch, float dt, float& delta);
    // Adds the spring or snapping correction to newDelta (inertia frames only).
    void GlueToDiscreetPosition(float deltaTime, float& newDelta);
    void FireEndEvents(float p);
    void PauseButtons(bool paused);
    void CutVelocity();
    float AxisPosition() const { return _Horizontal ? scrollPosition.x : scrollPosition.y; }
    void SetAxisPosition(float p);
    engine::Vec2 TouchPoint(const engine::Touch& touch) const;
    engine::Routine AnimToPosIe(engine::Vec2 pos, float duration, engine::Ease ease,
                                std::function<void()> callback);

    float _contentHeight = 0.0f;
    float _contentWidth = 0.0f;
    engine::Handle<engine::Object> _transform;
    bool _Horizontal = false;
    float _contentAreaY_top = 0.0f;
    float _contentAreaX_right = 0.0f;
    float _contentAreaY_bottom = 0.0f;
    float _contentAreaX_left = 0.0f;
    float _FirstCenterOffset = 0.0f;
    float _StepOffset = 0.0f;
    engine::Handle<engine::Object> _parentTrf;
    bool hasParent = false;
    engine::Signal<> OnScrollToBottom;
    engine::Signal<> OnScrollToTop;
    engine::Signal<bool> OnScrollToEdges;
};

} // namespace pelluvia
