/*
 * Turns touches, wheel and right-button input into a zoom factor and a drag position, then moves
 * and scales the quad towards them. Update runs in a fixed order: read input, apply the drag,
 * apply a changed zoom, and finally send the quad home if the zoom is back at 1. SetPosition does
 * the clamping for drags and zooms alike and works from the cached `imgSize`, so code that changes
 * the scale refreshes that field first. Start records the home scale and position that the later
 * steps measure against.
 */
#include "tasks/drawing/PinchZoom.h"

#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

float Length(engine::Vec2 v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Zero counts as positive, so the result is never 0.
float Sign(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

} // namespace

void PinchZoom::Awake()
{
    locPosDef = GetObject().LocalPosition();
}

void PinchZoom::Start()
{
    scaleDef = GetObject().LocalScale().y;
    // Read again because the quad may have been placed elsewhere since Awake.
    locPosDef = GetObject().LocalPosition();
    started = true;
}

float PinchZoom::FrameTime() const
{
    // The floor of 1/60 second keeps tweens from getting a zero duration when no time has passed.
    return std::max(GetWorld().GetTime().deltaTime, 1.0f / 60.0f);
}

engine::Vec2 PinchZoom::QuadSize() const
{
    if (const auto* collider = GetObject().GetComponent<engine::Collider>())
    {
        const engine::Bounds b = collider->Bounds();
        return {b.size.x, b.size.y};
    }
    return {0.0f, 0.0f};
}

engine::Vec3 PinchZoom::WorldPoint(engine::Vec2 screen) const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    // Without a camera the screen coordinates pass through unconverted.
    if (!camera) return {screen.x, screen.y, 0.0f};
    engine::Vec3 w = camera->ScreenToWorldPoint({screen.x, screen.y, 0.0f});
    w.z = 0.0f;
    return w;
}

void PinchZoom::Init(float borderBottom)
{
    _borderBottom = borderBottom;
    zoom = 1.0f;
    // The scale jumps at once while the position glides home over half a second.
    GetObject().SetLocalScale({scaleDef, scaleDef, 1.0f});
    GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMove(GetObject(), locPosDef, 0.5f);
    imgSize = QuadSize();
}

void PinchZoom::StartDrag()
{
    const engine::Vec3 p = GetObject().Position();
    // `posDrag` must already hold the pointer position. With the quad at x = 100 and the pointer
    // at 130 the offset is -30, so a pointer at 150 later puts the quad at 120 and it doesn't jump
    // to the finger.
    offset = {p.x - posDrag.x, p.y - posDrag.y, 0.0f};
    dragPosZ = p.z;
    dragging = true;
}

void PinchZoom::StopDrag()
{
    dragging = false;
}

void PinchZoom::Update()
{
    // Until Start has run, `scaleDef` and `locPosDef` are not yet the quad's final home values.
    if (!started) return;
    const engine::Input& input = GetWorld().GetInput();
    const float dt = GetWorld().GetTime().deltaTime;
    bool zoomChanged = false;
    if (input.TouchCount() == 1)
    {
        // Adds up how far and how long a single finger has been moving, which decides below
        // whether a second finger may still begin a pinch.
        touchZeroDistance += Length(input.GetTouch(0).deltaPosition);
        touchZeroTime += dt;
    }
    if (input.TouchCount() >= 2)
    {
        const engine::Touch& t0 = input.GetTouch(0);
        const engine::Touch& t1 = input.GetTouch(1);
        initialPointPosition = WorldPoint((t0.position + t1.position) * 0.5f);
        // Subtracting the deltas gives the finger distance one frame earlier.
        const float prev = Length((t0.position - t0.deltaPosition) - (t1.position - t1.deltaPosition));
        const float cur = Length(t0.position - t1.position);
        // The distance must change by more than 10 in one frame with the default threshold. The
        // single-finger phase before it must have stayed under 20 of travel and 0.75 seconds, so a
        // long stroke joined by a second finger doesn't zoom; it can still drag.
        if (std::abs(prev - cur) > zoomDistanceTreshold && touchZeroDistance < 2.0f * zoomDistanceTreshold &&
            touchZeroTime < zoomTimeTreshold)
        {
            // Spreading from 200 to 240 gives prev - cur = -40, which raises the zoom by 0.2 at
            // the default speed.
            zoom -= (prev - cur) * perspectiveZoomSpeed;
            zoomChanged = true;
        }
        // The drag follows the first finger, and `posDrag` is set before StartDrag reads it.
        const engine::Vec3 w = WorldPoint(t0.position);
        posDrag = {w.x, w.y};
        const bool began = t0.phase == engine::TouchPhase::Began || t1.phase == engine::TouchPhase::Began;
        const bool ended = t0.phase == engine::TouchPhase::Ended || t1.phase == engine::TouchPhase::Ended;
        if (began && !dragging)
            StartDrag();
        else if (ended)
            StopDrag();
    }
    else if (input.TouchCount() == 0 || InputS::GetMouseButton(1) || InputS::GetMouseButtonUp(1))
    {
        touchZeroDistance = touchZeroTime = 0.0f;
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        const auto* physics = GetWorld().GetSystem<engine::Physics>();
        const engine::Vec3 pointer = InputS::mousePosition();
        if (camera && physics)
        {
            const auto hit = physics->Raycast(camera->ScreenPointToRay({pointer.x, pointer.y}),
                                              PelluviaController::RayDistance);
            if (hit && hit->object && hit->object->Name().find("goPic_") != std::string::npos)
            {
                const float wheel = input.MouseScrollDelta().y;
                if (wheel != 0.0f)
                {
                    // At the default sensitivity a scroll of 0.25 adds 0.5, and a scroll of 1 goes
                    // from zoom 1 straight to 3.
                    zoom += wheel * wheelScrollSensitivity;
                    zoomChanged = true;
                }
                const engine::Vec3 w = WorldPoint({pointer.x, pointer.y});
                posDrag = {w.x, w.y};
                initialPointPosition = w;
                if (InputS::GetMouseButtonDown(1) && !dragging) StartDrag();
            }
        }
        // Stands outside the hit test so that releasing the button ends the drag even when the
        // pointer has left the picture.
        if (InputS::GetMouseButtonUp(1)) StopDrag();
    }
    if (dragging)
    {
        GetObject().SetPosition({posDrag.x + offset.x, posDrag.y + offset.y, dragPosZ});
        SetPosition();
        const engine::Vec3 at = GetObject().LocalPosition();
        const float dx = at.x - locPosDef.x, dy = at.y - locPosDef.y;
        // Marks the quad as away from home. At zoom 1 a small drag within 0.8 of the padding
        // doesn't count, while a longer one triggers the return below and ends the drag.
        if (zoom > 1.0f || std::sqrt(dx * dx + dy * dy) > 0.8f * PelluviaController::padding)
            isPosDef = false;
    }
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (zoomChanged)
    {
        zoom = std::clamp(zoom, zoomValueConstraints.x, zoomValueConstraints.y);
        imgSizeLast = QuadSize();
        tweens.Scale(GetObject(), engine::Vec3{scaleDef * zoom, scaleDef * zoom, 1.0f}, FrameTime());
        imgSize = QuadSize();
        // An all-zero anchor means no point is known, and the quad then scales without a shift.
        if (initialPointPosition.x != 0.0f || initialPointPosition.y != 0.0f ||
            initialPointPosition.z != 0.0f)
        {
            pointLocalPositionCurr = {initialPointPosition.x * zoom, initialPointPosition.y * zoom};
            float dx = Sign(initialPointPosition.x) * (imgSize.x - imgSizeLast.x) * 0.5f * 1.1f;
            if (initialPointPosition.x > 0.0f && pointPositionCurr.x <= 0.0f) dx = 0.0f;
            // The shift goes against the anchor's side. For an anchor below the centre and a
            // measured height growth of 100, dy is -55 and the quad slides up by 55.
            const float dy = Sign(initialPointPosition.y) * (imgSize.y - imgSizeLast.y) * 0.5f * 1.1f;
            const engine::Vec3 at = GetObject().LocalPosition();
            const engine::Handle<PinchZoom> self(this);
            tweens.LocalMove(GetObject(), {at.x - dx, at.y - dy, at.z}, FrameTime())
                .OnComplete(
                    [self]
                    {
                        // The handle is looked up again because the component may be gone when the
                        // tween finishes.
                        if (PinchZoom* z = self.Get()) z->SetPosition();
                    });
        }
        if (zoom != 1.0f) return;
        isPosDef = false;
    }
    // Exact comparison works because the clamp yields the limit itself: 1.1 lowered by 0.2 becomes
    // 0.9 and is clamped to 1.
    if (zoom == 1.0f && !isPosDef)
    {
        const engine::Vec3 at = GetObject().LocalPosition();
        if (at.x != locPosDef.x || at.y != locPosDef.y || at.z != locPosDef.z)
        {
            tweens.LocalMove(GetObject(), locPosDef, 0.35f);
            StopDrag();
            // Set when the tween starts, not when it arrives, so the next frames don't start it
            // again.
            isPosDef = true;
        }
    }
}

void PinchZoom::SetPosition()
{
    const float W = PelluviaController::ScreenWidth, H = PelluviaController::ScreenHeight;
    const float p = PelluviaController::padding;
    engine::Vec3 pos = GetObject().Position();
    const float sw = imgSize.x, sh = imgSize.y;
    const float L = p - W / 2.0f, R = W / 2.0f - p;
    float x = pos.x, y = pos.y;
    // A quad wider than the free width may not leave a gap at either side; a narrower one must
    // stay wholly inside. With W = 1000 and p = 50 the edges are -450 and 450: a 1200-wide quad at
    // x = 200 has its left edge at -400 and moves to 150, while a 400-wide quad at 300 moves to
    // 250.
    if (sw > W - 2.0f * p)
    {
        if (x - sw / 2.0f > L)
            x = L + sw / 2.0f;
        else if (x + sw / 2.0f < R)
            x = R - sw / 2.0f;
    }
    else
    {
        if (x - sw / 2.0f < L)
            x = L + sw / 2.0f;
        else if (x + sw / 2.0f > R)
            x = R - sw / 2.0f;
    }
    const float U = H / 2.0f - p, D = _borderBottom + 90.0f + p;
    const float freeHeight = H / 2.0f + std::abs(_borderBottom) - 2.0f * p;
    // The same two cases for height, with the top edge tested first. With H = 800 and p = 50, U is
    // 350, so a 200-high quad at y = 300 comes down to 250.
    if (sh > freeHeight)
    {
        if (y + sh / 2.0f < U)
            y = U - sh / 2.0f;
        else if (y - sh / 2.0f > D)
            y = D + sh / 2.0f;
    }
    else
    {
        if (y + sh / 2.0f > U)
            y = U - sh / 2.0f;
        else if (y - sh / 2.0f < D)
            y = D + sh / 2.0f;
    }
    GetWorld().GetOrAddSystem<engine::TweenManager>().Move(GetObject(), {x, y, pos.z}, FrameTime());
    if (pointLocalPositionCurr.x != 0.0f || pointLocalPositionCurr.y != 0.0f)
        pointPositionCurr = engine::Vec2{x, y} + pointLocalPositionCurr;
}

void PinchZoom::ZoomIn(float duration)
{
    imgSizeLast = QuadSize();
    const engine::Handle<PinchZoom> self(this);
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .Scale(GetObject(), 3.0f * scaleDef, duration)
        .OnComplete(
            [self]
            {
                PinchZoom* z = self.Get();
                if (!z) return;
                z->imgSize = z->QuadSize();
                z->SetPosition();
                // `zoom` keeps its old value until the tween ends, so input handled in the
                // meantime still starts from that value.
                z->zoom = z->zoomValueConstraints.y;
            });
}

void PinchZoom::ZoomOut(float duration)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    // Move and scale share one duration, so the quad reaches home size and home position together.
    tweens.LocalMove(GetObject(), locPosDef, duration);
    imgSizeLast = QuadSize();
    const engine::Handle<PinchZoom> self(this);
    tweens.Scale(GetObject(), scaleDef, duration)
        .OnComplete(
            [self]
            {
                PinchZoom* z = self.Get();
                if (!z) return;
                // Refreshed before SetPosition, which would otherwise clamp with the enlarged
                // size.
                z->imgSize = z->QuadSize();
                z->SetPosition();
                z->zoom = z->zoomValueConstraints.x;
            });
}

} // namespace pelluvia
