/*
 * Turns wheel, touch and leftover speed into one movement per frame and writes it to the scrolled
 * object. InitScroll chooses the object and axis and UpdateScroll derives the bounds; both belong
 * before the first ScrollController call, which does nothing without a scrolled object.
 * ScrollController then rereads the object's position, takes a delta from one source, spreads it
 * over three frames, and afterwards checks the end events and the pause state of the buttons.
 * Programmatic scrolls move the same object through a tween, so they and user input are kept apart
 * by animToPosCo and isPreventScrollWhileAnimating.
 */
#include "ui/scrolling/ScrollingHandler.h"

#include "app/PelluviaController.h"
#include "ui/widgets/ButtonS.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

// The wheel axis moves 0.1 per notch, as the scroll constants were tuned for.
constexpr float wheelAxisPerNotch = 0.1f;

// The correction toward a target at signed distance h: a share of it per frame, the last
// quarter unit at once.
float Correction(float h, float factor)
{
    // At factor 4 a distance of 8 gives -2.5, while 0.2 gives -0.2, so the approach ends on the
    // target instead of shrinking without end.
    return std::fabs(h) > 0.25f ? -h / (0.8f * factor) : -h;
}

} // namespace

bool ScrollingHandler::isAnimating() const
{
    return animToPosCo.IsRunning() || isSpringing;
}

void ScrollingHandler::SubscribeOnScrollToBottom(const engine::Instance& listener,
                                                 std::function<void()> callback)
{
    // Clearing comes before the test, so an empty callback simply removes the current subscriber.
    OnScrollToBottom.Clear();
    if (callback) OnScrollToBottom.Subscribe(listener, std::move(callback));
}

void ScrollingHandler::SubscribeOnScrollToTop(const engine::Instance& listener,
                                              std::function<void()> callback)
{
    OnScrollToTop.Clear();
    if (callback) OnScrollToTop.Subscribe(listener, std::move(callback));
}

void ScrollingHandler::SubscribeOnScrollToEdges(const engine::Instance& listener,
                                                std::function<void(bool)> callback)
{
    OnScrollToEdges.Clear();
    if (callback) OnScrollToEdges.Subscribe(listener, std::move(callback));
}

void ScrollingHandler::InitScroll(bool isHorizontal, engine::Object* scrollTransform)
{
    engine::Object& scrolled = scrollTransform ? *scrollTransform : GetObject();
    _transform = scrolled;
    _Horizontal = isHorizontal;
    hasParent = scrolled.Parent() != nullptr;
    // TouchPoint converts through this parent. It is read once, so InitScroll has to run again
    // after the object gets another parent.
    if (hasParent) _parentTrf = *scrolled.Parent();
}

// Only the bounds change; the content stays where it is until a later inertia frame springs it to
// the new far bound. With a view of 400 and a top of 200, a value of 1000 gives an overflow of 600
// and a far bound of 800.
void ScrollingHandler::SetContentHeight(float value)
{
    _contentHeight = value;
    contentOverflowY = value - viewHeight;
    _contentAreaY_bottom = _contentAreaY_top + contentOverflowY;
}

void ScrollingHandler::SetContentWidth(float value)
{
    _contentWidth = value;
    contentOverflowX = value - viewWidth;
}

void ScrollingHandler::SetContentAreaY_top(float value)
{
    _contentAreaY_top = value;
    _contentAreaY_bottom = value + _contentHeight - viewHeight;
}

void ScrollingHandler::SetContentSize(engine::Vec2 value)
{
    // The vector is (width, height) but UpdateScroll takes the height first, hence y before x.
    UpdateScroll(value.y, value.x, viewTopPosition, viewHeight, viewRightPosition, viewWidth,
                 _FirstCenterOffset, _StepOffset);
}

void ScrollingHandler::UpdateScroll(float contentHeightValue, float contentWidthValue,
                                    float viewTopPositionValue, float viewHeightValue,
                                    float viewRightPositionValue, float viewWidthValue,
                                    float firstCenterOffset, float stepOffset)
{
    _contentHeight = contentHeightValue;
    _contentWidth = contentWidthValue;
    viewTopPosition = viewTopPositionValue;
    viewHeight = viewHeightValue;
    viewRightPosition = viewRightPositionValue;
    viewWidth = viewWidthValue;
    _FirstCenterOffset = firstCenterOffset;
    _StepOffset = stepOffset;
    // The view defaults must be settled before the content defaults, because a zero content size
    // copies the view size.
    if (viewHeight == 0.0f) viewHeight = PelluviaController::ScreenHeight;
    if (viewWidth == 0.0f)
    {
        viewWidth = PelluviaController::ScreenWidth;
        viewRightPosition = PelluviaController::ScreenWidth / 2.0f;
    }
    if (_contentHeight == 0.0f) _contentHeight = viewHeight;
    if (_contentWidth == 0.0f) _contentWidth = viewWidth;
    contentOverflowY = std::max(0.0f, _contentHeight - viewHeight);
    contentOverflowX = std::max(0.0f, _contentWidth - viewWidth);
    // Vertically the position is that of the content's top edge: a view top of 400, a view height
    // of 800 and a content height of 1200 give bounds of 400 and 800.
    _contentAreaY_top = viewTopPosition;
    _contentAreaY_bottom = viewTopPosition + contentOverflowY;
    // Horizontally the position is that of the content's centre. With a right edge of 300, a view
    // width of 600 and a content width of 1000 the bounds are -200, where the right edges meet,
    // and 200, where the left edges meet.
    _contentAreaX_left = viewRightPosition - _contentWidth / 2.0f;
    _contentAreaX_right = _contentWidth / 2.0f + viewRightPosition - viewWidth;
    didScrolling = false;
}

void ScrollingHandler::UpdateScroll(engine::Vec2 contentSize, engine::Vec2 viewSize, engine::Vec2 viewPos,
                                    float firstCenterOffset, float stepOffset)
{
    UpdateScroll(contentSize.y, contentSize.x, viewPos.y + viewSize.y / 2.0f, viewSize.y,
                 viewPos.x + viewSize.x / 2.0f, viewSize.x, firstCenterOffset, stepOffset);
}

bool ScrollingHandler::IsScrollAtInitPosition() const
{
    // The comparison is exact and uses the stored scrollPosition, so a position a fraction off the
    // bound does not count.
    return _Horizontal ? scrollPosition.x == _contentAreaX_right : scrollPosition.y == _contentAreaY_top;
}

void ScrollingHandler::SetAxisPosition(float p)
{
    (_Horizontal ? scrollPosition.x : scrollPosition.y) = p;
}

void ScrollingHandler::AnimToPos(engine::Vec2 pos, float duration, bool isScrollPrevent, engine::Ease ease,
                                 std::function<void()> callback)
{
    animToPosCo.Stop();
    animToPosCo = {};
    if (!_transform) _transform = GetObject();
    engine::Object& scrolled = *_transform;
    // The tween lives in the TweenManager and would go on after the routine stops, so both have to
    // be ended before a new move.
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(scrolled);
    isPreventScrollWhileAnimating = isScrollPrevent;
    // Starting from the object's present position keeps the other axis unchanged when only the
    // scroll axis is replaced.
    scrollPosition = scrolled.LocalPosition();
    SetAxisPosition(_Horizontal ? pos.x : pos.y);
    if (duration > 0.0f)
    {
        animToPosCo = StartRoutine(
            AnimToPosIe({scrollPosition.x, scrollPosition.y}, duration, ease, std::move(callback)));
        return;
    }
    scrolled.SetLocalPosition(scrollPosition);
}

engine::Routine ScrollingHandler::AnimToPosIe(engine::Vec2 pos, float duration, engine::Ease ease,
                                              std::function<void()> callback)
{
    // The routine counts as running during this wait too, so a 0.24 s scroll that prevents input
    // blocks it for about 0.44 s.
    co_await engine::WaitSeconds(0.2f);
    // The object is looked up after the wait because it may have been destroyed meanwhile.
    if (engine::Object* scrolled = _transform.Get())
    {
        GetWorld()
            .GetOrAddSystem<engine::TweenManager>()
            .LocalMove(*scrolled, {pos.x, pos.y, 0.0f}, duration)
            .SetEase(ease)
            .OnComplete(
                [self = engine::Handle<ScrollingHandler>(*this), callback]
                {
                    if (callback) callback();
                    if (ScrollingHandler* handler = self.Get()) handler->animToPosCo = {};
                });
    }
    co_await engine::WaitSeconds(duration);
    animToPosCo = {};
}

// Writes the object directly and leaves scrollPosition alone; ScrollController picks up the new
// place on its next run.
void ScrollingHandler::SetStartPos()
{
    engine::Object& scrolled = _transform ? *_transform : GetObject();
    engine::Vec3 position = scrolled.LocalPosition();
    (_Horizontal ? position.x : position.y) = _Horizontal ? viewRightPosition : _contentAreaY_top;
    scrolled.SetLocalPosition(position);
}

void ScrollingHandler::DemonstrateScrolling()
{
    if (_Horizontal || !(viewHeight < 0.97f * _contentHeight)) return;
    const engine::Vec2 start = Position();
    const float p = scrollPosition.y;
    const float below = _contentHeight - p - viewHeight;
    // With a view of 400 and a content of 1000, p = 0 leads to 360 and p = 600, the far end, goes
    // back to 240. A content of 600 has only 200 units to show from p = 0, so the target is 200.
    float target = 0.9f * viewHeight;
    if (p > 0.0f && below < 0.2f * _contentHeight)
        target = std::max(0.0f, p - 0.9f * viewHeight);
    else if (below + p < 0.9f * viewHeight)
        target = below;
    AnimToPos({start.x, target}, 0.24f, true, engine::Ease::OutSine,
              [self = engine::Handle<ScrollingHandler>(*this), start]
              {
                  if (ScrollingHandler* handler = self.Get())
                      handler->AnimToPos(start, 0.18f, true, engine::Ease::InSine);
              });
}

engine::Vec2 ScrollingHandler::TouchPoint(const engine::Touch& touch) const
{
    engine::Vec3 world{touch.position.x, touch.position.y, 0.0f};
    if (const engine::Camera* camera = PelluviaController::mainCamera.Get())
        world = camera->ScreenToWorldPoint({touch.position.x, touch.position.y, 0.0f});
    // The view bounds and the scroll position are in the parent's space, so a drag delta matches
    // the content's movement even under a scaled parent.
    if (engine::Object* parent = _parentTrf.Get()) world = parent->InverseTransformPoint(world);
    return {world.x, world.y};
}

void ScrollingHandler::ScrollController()
{
    engine::Object* scrolled = _transform.Get();
    if (!scrolled) return;
    engine::World& world = GetWorld();
    const float dt = world.GetTime().smoothDeltaTime;
    float d = 0.0f;
    // Taken before the reload below, so that movement made by a tween since the last step also
    // sets lastDirection.
    const float p0 = AxisPosition();
    scrollPosition = scrolled->LocalPosition();

    // While blocked, d stays 0, but the rest of earlier deltas still runs out through the
    // smoothing.
    if (!(isPreventScrollWhileAnimating && animToPosCo.IsRunning()))
    {
        const engine::Input& input = world.GetInput();
        const float w = input.MouseScrollDelta().y * wheelAxisPerNotch;
        if (w != 0.0f && isEnable)
        {
            // One notch up is 0.1 on the axis and gives d = -50 at a sensitivity of 500, toward
            // the start of the content.
            d = -w * wheelScrollSensitivity;
            didScrolling = true;
            // Content pushed past an end by the wheel springs back only after three still frames;
            // a drag sets this count to 0.
            stationaryCountForEdgeSpring = 3;
        }
        else if (input.TouchCount() == 0)
        {
            d = dt * scrollVelocity;
            if (std::fabs(d) > 0.5f)
            {
                // The decay is per frame. At 60 frames a second a speed of 600 starts at 10 units
                // a frame and falls to 2 after about 35 frames; the buttons then work again while
                // the content still creeps on to half a unit.
                scrollVelocity *= 0.955f;
                if (std::fabs(d) <= 2.0f) didScrolling = false;
            }
            else
            {
                scrollVelocity = 0.0f;
                didScrolling = false;
            }
            // Called only without a touch, so content dragged past an end stays with the finger
            // until it lifts.
            GlueToDiscreetPosition(dt, d);
        }
        else
        {
            TouchStep(input.GetTouch(0), dt, d);
        }
    }

    // Each delta reaches the content over three frames, 45 %, 33 % and 22 %.
    SetAxisPosition(AxisPosition() + 0.45f * d + 0.33f * prevDelta1 + 0.22f * prevDelta2);
    // The older delta must be saved before prevDelta1 is overwritten. A delta of 10 arrives as
    // 4.5, 3.3 and 2.2.
    prevDelta2 = prevDelta1;
    prevDelta1 = d;
    scrolled->SetLocalPosition(scrollPosition);

    const float p = AxisPosition();
    FireEndEvents(p);
    if (p != p0) lastDirection = p > p0 ? 1 : -1;

    // The buttons are visited only when the state changes, not on each frame of a scroll.
    if (didScrolling && !buttonSOnPause)
        PauseButtons(true);
    else if (!didScrolling && buttonSOnPause)
        PauseButtons(false);
}

void ScrollingHandler::TouchStep(const engine::Touch& touch, float dt, float& delta)
{
    const bool same = touch == pastTouch;
    pastTouch = touch;
    const engine::Vec2 q = TouchPoint(touch);
    const engine::Vec2 q0 = pastTouchPosition;
    // Stored even for a touch outside the view, so one that slides in begins with a single frame's
    // delta and not a jump.
    pastTouchPosition = q;
    // The flag holds until the touch ends, so leaving the rectangle does not stop a drag; isEnable
    // is still checked on each frame.
    if (!doCheckIsScrollArea || (q.x >= viewRightPosition - viewWidth && q.x <= viewRightPosition &&
                                 q.y >= viewTopPosition - viewHeight && q.y <= viewTopPosition))
        isScrollArea = true;

    if (isScrollArea && isEnable)
    {
        switch (touch.phase)
        {
        case engine::TouchPhase::Began:
            scrollDeltasAbs = 0.0f;
            scrollVelocity = 0.0f;
            stationaryInARow = 0;
            minorMovedSinceStationary = 0;
            movedSinceBegan = 0;
            break;
        case engine::TouchPhase::Moved:
        case engine::TouchPhase::Ended:
        {
            const bool moved = touch.phase == engine::TouchPhase::Moved;
            delta = _Horizontal ? q.x - q0.x : q.y - q0.y;
            // A zero delta makes the ratio infinite or NaN, which fails the range test below
            // unless prevDragDelta is 0 too.
            const float ratio = prevDragDelta / delta;
            const bool consistent = prevDragDelta == 0.0f || (ratio > 0.2f && ratio < 5.0f);
            prevDragDelta = delta;
            scrollDeltasAbs += std::fabs(delta);
            // A lift feeds the velocity only in a short flick of at most two moves, and only if
            // its delta resembles the last one: 10 followed by 1 has a ratio of 10 and is ignored.
            // After longer drags it just moves the content.
            if (moved || movedSinceBegan <= 2)
            {
                movedSinceBegan += 1;
                // Mostly the newest speed, smoothed by the old one: 10 units in 1/60 s is 600, so
                // the velocity goes from 0 to 450 and then to 562.5.
                if (dt > 0.0f && !same && (moved || consistent))
                    scrollVelocity = (delta / dt) * 0.75f + scrollVelocity * 0.25f;
                // The sum is of absolute movement, so a finger that wavers back and forth also
                // reaches the limit; below it the buttons stay clickable.
                if (scrollDeltasAbs >= 7.0f)
                {
                    didScrolling = true;
                    stationaryCountForEdgeSpring = 0;
                }
                // Signed on purpose: every move toward lower coordinates counts as small.
                if (delta < 4.0f && stationaryInARow >= 2)
                    minorMovedSinceStationary += 1;
                else
                    stationaryInARow = 0;
            }
            break;
        }
        case engine::TouchPhase::Stationary:
            stationaryInARow += 1;
            if (stationaryInARow >= 2)
            {
                // Two resting frames forget the earlier motion, so a move after a pause builds its
                // speed from zero.
                scrollVelocity = 0.0f;
                minorMovedSinceStationary = 0;
                movedSinceBegan = 0;
            }
            break;
        default:
            delta = 0.0f;
            break;
        }
        if (touch.phase == engine::TouchPhase::Ended)
        {
            isScrollArea = false;
            // A finger that rested before lifting gives no fling.
            if (stationaryInARow >= 2 && minorMovedSinceStationary <= 1) CutVelocity();
        }
    }
    if (didScrolling && animToPosCo.IsRunning())
    {
        // The user's drag takes over from a programmatic scroll.
        animToPosCo.Stop();
        animToPosCo = {};
        if (engine::Object* scrolled = _transform.Get())
            GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*scrolled);
    }
}

void ScrollingHandler::CutVelocity()
{
    scrollVelocity = 0.0f;
    // Lets ScrollController release the buttons in the same frame, as its check comes after
    // TouchStep.
    didScrolling = false;
}

void ScrollingHandler::GlueToDiscreetPosition(float deltaTime, float& newDelta)
{
    // The place where the content will rest once the pending shares of earlier deltas have
    // arrived. Measuring from the current position instead would correct again for movement
    // already under way.
    const float a = AxisPosition() + newDelta + 0.55f * prevDelta1 + 0.22f * prevDelta2;
    if (std::fabs(a - lastPos) < 0.2f)
        stationaryCount += 1;
    else
        stationaryCount = 0;
    lastPos = a;
    if (stationaryCount < stationaryCountForEdgeSpring) return;

    // The frame time in sixtieths of a second, with a floor that keeps the divisions finite. At k
    // = 1 a correction covers about 31 % of the distance at an edge and 8 % at a stop; at k = 2
    // both shares double.
    const float k = std::max(0.2f, deltaTime * 60.0f);
    const float edgeFactor = std::max(1.0f, 4.0f / k);
    const float snapFactor = std::max(1.0f, 16.0f / k);
    const float lower = _Horizontal ? _contentAreaX_left : _contentAreaY_top;
    const float upper = _Horizontal ? _contentAreaX_right : _contentAreaY_bottom;
    float f = 0.0f;
    if (_StepOffset == 0.0f)
    {
        float e = 0.0f;
        if (a < lower)
            e = a - lower;
        else if (a > upper)
            e = a - upper;
        // Past an end the fling is dropped and the pull starts: with an upper bound of 800, a =
        // 816 gives e = 16 and a first correction of -5.
        if (e != 0.0f)
        {
            f = Correction(e, edgeFactor);
            scrollVelocity = 0.0f;
        }
        else if (stationaryCount < 2)
        {
            return;
        }
    }
    else
    {
        const float first = _FirstCenterOffset;
        // The distance from the first stop, zero or negative inside the range; the last stop lies
        // at h = -2 * first.
        float h = a - first;
        float factor = edgeFactor;
        if (h > 0.0f)
        {
            scrollVelocity = 0.0f;
        }
        else if (h < -2.0f * first)
        {
            scrollVelocity = 0.0f;
            h += 2.0f * first;
        }
        else
        {
            // Snapping waits for two still frames, so a fling can run out before a stop is chosen.
            if (stationaryCount < 2) return;
            // Halves go to the even stop (the default rounding mode).
            const float n = std::nearbyint(h / _StepOffset);
            // With a first stop of 300 and a step of 150, a = 80 gives h = -220 and n = -1; the
            // rest of -70 moves the content up to the stop at 150.
            h -= n * _StepOffset;
            factor = snapFactor;
        }
        f = Correction(h, factor);
    }
    // Storing the corrected place keeps the spring's own movement from resetting stationaryCount
    // on the next frame.
    lastPos = a + f;
    isSpringing = f != 0.0f;
    newDelta += f;
}

// Each end reports once and is armed again only in the middle, so jitter at a limit does not
// repeat events. With a content of 2000, a view of 400 and a padding of 10, the far end fires from
// p = 1590, the near end up to p = 400, and the flags reset between 450 and 1500.
void ScrollingHandler::FireEndEvents(float p)
{
    const float c = _Horizontal ? _contentWidth : _contentHeight;
    const float v = _Horizontal ? viewWidth : viewHeight;
    const float pad = PelluviaController::padding;
    if (c <= v + 10.0f * pad)
    {
        // Content that barely exceeds the view reports no end, and clearing the flags lets the
        // events fire afresh once it grows.
        onScrollToBottomFired = onScrollToTopFired = onScrollToEdgesFired = false;
        return;
    }
    if (p >= c - v - pad)
    {
        if (onScrollToBottomFired) return;
        OnScrollToBottom.Raise();
        onScrollToBottomFired = true;
        OnScrollToEdges.Raise(false);
        onScrollToEdgesFired = true;
        engine::Log::Info("SCROLL: Scroll to bottom!!");
    }
    else if (p <= v)
    {
        if (onScrollToTopFired) return;
        OnScrollToTop.Raise();
        onScrollToTopFired = true;
        OnScrollToEdges.Raise(true);
        onScrollToEdgesFired = true;
        engine::Log::Info("SCROLL: Scroll to top!!");
    }
    else if (p < c - v - 10.0f * pad && p > v + 5.0f * pad && onScrollToEdgesFired)
    {
        onScrollToBottomFired = onScrollToTopFired = onScrollToEdgesFired = false;
        engine::Log::Info("SCROLL: reset fires flags");
    }
}

void ScrollingHandler::PauseButtons(bool paused)
{
    // The buttons are gathered anew on each call, under this component's object and not under the
    // scrolled one.
    for (ButtonS* button : GetObject().GetComponentsInChildren<ButtonS>(true))
        button->SetIsPaused(paused);
    buttonSOnPause = paused;
}

} // namespace pelluvia
