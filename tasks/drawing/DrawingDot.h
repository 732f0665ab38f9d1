#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"

#include <cstdint>
#include <vector>

namespace engine
{
class Object;
class SlicedSprite;
class SphereCollider;
} // namespace engine

namespace pelluvia
{

// One dot of a dot-to-dot picture, on a copy of the dot template under the picture's
// "SVGImageBase": it shows itself, pulses to invite a touch, appears and hides in dot-by-dot mode
// and draws the straight line from itself towards the pointer or its next dot. The task decides
// what connects; the dot shows the state it is given. Positions are world units; the line's
// length is divided by the picture's and the zoom's scales so it reaches its point on screen.
class DrawingDot final : public engine::Component
{
public:
    enum class Mode
    {
        PingPong = 0,
        Scale = 1,
    };

    // The layer whose objects the task's rays ignore.
    static constexpr int ignoreRaysLayer = 2;

    void Awake() override;

    bool Selected() const { return _selected; }
    void SetSelected(bool value);
    bool Connected() const { return _connected; }
    void SetConnected(bool value) { _connected = value; }
    void SetColliderEnabled(bool value);
    void SetColor(const engine::Color& color);
    void SetPingPong(bool value);
    bool IsPingPong() const { return isPingPong; }
    bool IsRaised() const { return raised; }

    void LineTo(float x, float y, float z);
    void ShowLine() { LineTo(targetPos.x, targetPos.y, targetPos.z); }
    void HideLine();
    // Points the faint "guide" at the next dot (none: no guide), through the points of
    // `guideBend` where the way curves, one copy of the guide a piece; call once the dots are
    // placed. Again, it lays the way afresh: the copies of the call before are destroyed first.
    void ShowGuide();
    // The faint "guide" object, or null; the dot's child, or the picture base's dot by dot. It
    // is the way's first piece; its copies stand beside it, under the same parent.
    engine::Object* GuideObject() const { return guideObject.Get(); }
    void ShowPoint(bool show);
    void ShowNextPoint(bool show);
    void RaisePoint(bool raise);

    Mode highlightMode = Mode::PingPong;
    std::uint8_t pathId = 0;
    std::int16_t imageIdx = 0;
    std::int16_t pathIdx = 0;
    bool first = false;
    bool last = false;
    bool lastClosed = false;
    engine::Vec2 pos{0.0f};
    engine::Vec3 targetPos{0.0f};
    engine::Handle<DrawingDot> nextPoint;
    // The inner points of a curved way to the next dot, in the dots' own frame (their parent's);
    // empty for a straight way.
    std::vector<engine::Vec2> guideBend;
    // The "dot" sprite's resting scale (set by the task so the dot keeps its size on screen);
    // the pulse grows it to twice that.
    float dotScale = 1.0f;
    // Opacity of the guide against the path's colour.
    static constexpr float guideAlpha = 0.35f;

    engine::SlicedSprite* Dot() const;
    engine::SlicedSprite* Line() const;

private:
    bool _selected = false;
    bool _connected = false;
    bool isPingPong = false;
    bool raised = false;
    engine::Handle<engine::Object> dotObject;
    engine::Handle<engine::Object> lineObject;
    engine::Handle<engine::Object> guideObject;
    // The guide's copies for a curved way's later pieces, owned by the guide's parent.
    std::vector<engine::Handle<engine::Object>> guidePieces;
};

} // namespace pelluvia
