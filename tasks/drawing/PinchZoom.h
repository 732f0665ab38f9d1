#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

namespace engine
{
class Object;
} // namespace engine

namespace pelluvia
{

// Lets the child enlarge and move a picture quad: pinching with two fingers, the mouse wheel over
// a picture ("goPic_" in its name), dragging with two fingers or the right mouse button, and
// ZoomIn / ZoomOut from the draw panel. The zoom stays within 1..3, the quad inside the free
// area of the screen (above borderBottom, inside the padding), and it goes home when the zoom
// returns to 1. Every correction is a tween of one frame time. Sizes are world units; the quad's
// size is read from its collider. Its owner adds it to each quad, calls Init after placing the
// quad, and enables it only for the picture on show.
class PinchZoom final : public engine::Component
{
public:
    void Awake() override;
    void Start() override;
    void Update() override;

    void Init(float borderBottom);
    void ZoomIn(float duration);
    void ZoomOut(float duration);

    float perspectiveZoomSpeed = 0.005f;
    float wheelScrollSensitivity = 2.0f;
    float zoom = 1.0f;
    float scaleDef = 1.0f;
    engine::Vec3 locPosDef{0.0f};
    engine::Vec2 imgSize{0.0f};
    float _borderBottom = 0.0f;
    bool dragging = false;
    engine::Vec3 initialPointPosition{0.0f};
    float touchZeroDistance = 0.0f;
    float touchZeroTime = 0.0f;
    float zoomDistanceTreshold = 10.0f;
    float zoomTimeTreshold = 0.75f;
    engine::Vec2 zoomValueConstraints{1.0f, 3.0f};
    engine::Vec2 imgSizeLast{0.0f};
    engine::Vec2 pointLocalPositionCurr{0.0f};
    engine::Vec2 pointPositionCurr{0.0f};
    bool isPosDef = true;
    engine::Vec2 posDrag{0.0f};
    engine::Vec3 offset{0.0f};
    float dragPosZ = 0.0f;

    // The quad's current size (its collider's world bounds).
    engine::Vec2 QuadSize() const;
    // Keeps the quad inside the free area (SetPosition).
    void SetPosition();

private:
    void StartDrag();
    void StopDrag();
    engine::Vec3 WorldPoint(engine::Vec2 screen) const;
    float FrameTime() const;
    bool started = false;
};

} // namespace pelluvia
