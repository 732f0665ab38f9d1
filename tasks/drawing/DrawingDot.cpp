/*
 * Shows one dot with its pulse, its line and a faint guide to the next dot, following the state
 * set from outside. SetSelected is the centre: it passes the pulse between this dot and nextPoint
 * and, in Scale mode, makes the next dot appear or hide. The pulse scales the "dot" child while
 * appearing scales the whole object, so the two tweens do not disturb each other. Both change the
 * depth through RaisePoint, whose flag keeps the shift from adding up. Awake must have found the
 * children before anything can be drawn.
 */
#include "tasks/drawing/DrawingDot.h"

#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelluvia
{

namespace
{

// The rotation about z that turns a sprite standing up from its base towards (dx, dy), degrees.
float TurnTowards(float dx, float dy)
{
    // Straight up is 0 degrees, and acos alone cannot tell left from right, so the sign comes from
    // dx: (1, 0) gives -90, (-1, 0) gives 90 and (0, -1) gives 180. The clamp keeps rounding from
    // pushing acos out of its range, and a vector of no length gives 0 instead of a division by
    // zero.
    const float length = std::sqrt(dx * dx + dy * dy);
    const float angle = length >= 1e-15f ? std::acos(std::clamp(dy / length, -1.0f, 1.0f)) * 57.29578f : 0.0f;
    return dx > 0.0f ? -angle : angle;
}

} // namespace

void DrawingDot::Awake()
{
    dotObject = engine::Handle(GetObject().FindChild("dot"));
    lineObject = engine::Handle(GetObject().FindChild("line"));
    guideObject = engine::Handle(GetObject().FindChild("guide"));
}

// Each stretch between two points gets one piece: the guide itself for the first, copies for the
// rest. From (0, 0) through (30, 40) to (30, 100) with a guide scale of 0.5, the guide gets length
// 50 / 0.5 = 100 and one copy, shifted by (30, 40), gets 60 / 0.5 = 120.
void DrawingDot::ShowGuide()
{
    for (const engine::Handle<engine::Object>& piece : guidePieces)
        if (engine::Object* gone = piece.Get()) GetWorld().DestroyImmediate(*gone);
    guidePieces.clear();
    engine::Object* guide = guideObject.Get();
    auto* sprite = guide ? guide->GetComponent<engine::SlicedSprite>() : nullptr;
    const DrawingDot* next = nextPoint.Get();
    if (!sprite) return;
    if (!next)
    {
        // A length of zero hides the guide of a dot that leads nowhere.
        sprite->dimensions = {80.0f, 0.0f};
        return;
    }
    // Both dots lie under the same picture base, so their local positions give the way; a curve
    // goes through its inner points, a copy of the guide for each piece after the first.
    const engine::Vec3 from = GetObject().LocalPosition();
    std::vector<engine::Vec2> way{engine::Vec2(from)};
    way.insert(way.end(), guideBend.begin(), guideBend.end());
    way.emplace_back(next->GetObject().LocalPosition());
    // Position and scale are read once, before the loop, so that the pieces are all placed from
    // the same start.
    const engine::Vec3 start = guide->LocalPosition();
    const float scale = guide->LocalScale().y;
    for (std::size_t k = 0; k + 1 < way.size(); ++k)
    {
        engine::Object* piece = guide;
        if (k > 0)
        {
            // The copy also takes over the turn and length the guide has by now; position, angle
            // and dimensions are therefore set anew for each piece.
            piece = &GetWorld().InstantiateLooks(*guide, guide->Parent());
            guidePieces.emplace_back(piece);
        }
        auto* face = piece->GetComponent<engine::SlicedSprite>();
        if (!face) continue;
        const engine::Vec2 shift = way[k] - way.front();
        piece->SetLocalPosition({start.x + shift.x, start.y + shift.y, start.z});
        const float dx = way[k + 1].x - way[k].x, dy = way[k + 1].y - way[k].y;
        piece->SetLocalEulerAngles({0.0f, 0.0f, TurnTowards(dx, dy)});
        face->dimensions = {80.0f, scale > 0.0f ? std::sqrt(dx * dx + dy * dy) / scale : 0.0f};
    }
}

engine::SlicedSprite* DrawingDot::Dot() const
{
    return dotObject.Get() ? dotObject->GetComponent<engine::SlicedSprite>() : nullptr;
}

engine::SlicedSprite* DrawingDot::Line() const
{
    return lineObject.Get() ? lineObject->GetComponent<engine::SlicedSprite>() : nullptr;
}

void DrawingDot::SetSelected(bool value)
{
    _selected = value;
    DrawingDot* next = nextPoint.Get();
    // A dot with no next one only records the flag.
    if (!next) return;
    // The end dot of an open path can be hit by the rays only while the dot before it is selected.
    if (next->last && !next->lastClosed) next->GetObject().SetLayer(value ? 0 : ignoreRaysLayer);
    // The next dot stays visible once this one is connected, even when the selection ends.
    if (highlightMode == Mode::Scale && !last) ShowNextPoint(value || _connected);
    // A next dot already pulsing (dot by dot it beckons with the start) settles first, so that
    // its pulse starts afresh rather than twice over.
    if (value && next->isPingPong) next->SetPingPong(false);
    // Setting the flag to the opposite first makes SetPingPong act in either case: it starts the
    // pulse when selected, and otherwise resets the next dot's scale and depth even if it was not
    // pulsing.
    next->isPingPong = !value;
    next->SetPingPong(value);
    // This dot beckons again only if it was let go without being connected.
    SetPingPong(!value && !_connected);
}

void DrawingDot::SetColliderEnabled(bool value)
{
    if (auto* collider = GetObject().GetComponent<engine::SphereCollider>()) collider->SetEnabled(value);
}

void DrawingDot::SetColor(const engine::Color& color)
{
    if (engine::SlicedSprite* dot = Dot()) dot->SetColor(color);
    if (engine::SlicedSprite* line = Line()) line->SetColor(color);
    const auto faint = [&color](const engine::Handle<engine::Object>& piece)
    {
        // The guide's alpha is multiplied, not replaced, so a colour that is half transparent
        // gives 0.5 x 0.35 = 0.175.
        if (engine::Object* shown = piece.Get())
            if (auto* sprite = shown->GetComponent<engine::SlicedSprite>())
                sprite->SetColor({color.r, color.g, color.b, color.a * guideAlpha});
    };
    faint(guideObject);
    for (const engine::Handle<engine::Object>& piece : guidePieces)
        faint(piece);
}

void DrawingDot::SetPingPong(bool value)
{
    engine::Object* sprite = dotObject.Get();
    if (!sprite) return;
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (value && !isPingPong)
    {
        // Runs back and forth without end between the resting scale and twice that, for example
        // 1.5 and 3, until it is killed below.
        tweens.Scale(*sprite, 2.0f * dotScale, 0.3f).SetLoops(-1, engine::LoopType::Yoyo);
        RaisePoint(true);
        isPingPong = true;
        return;
    }
    if (isPingPong)
    {
        tweens.Kill(*sprite, true);
        // The pulse can be stopped at any size, so the resting scale is written back. Change
        // dotScale during a pulse and the dot settles at the new value.
        sprite->SetLocalScale({dotScale, dotScale, 1.0f});
        RaisePoint(false);
        isPingPong = value;
    }
}

void DrawingDot::RaisePoint(bool raise)
{
    // Calls for the state already reached do nothing, so the pulse and ShowPoint can both ask for
    // it: z goes from 0 to -100 once and back to 0 once.
    if (raise == raised) return;
    const engine::Vec3 at = GetObject().Position();
    GetObject().SetPosition({at.x, at.y, at.z + (raise ? -100.0f : 100.0f)});
    raised = raise;
}

void DrawingDot::ShowPoint(bool show)
{
    auto& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    if (show)
    {
        tweens.Scale(GetObject(), 1.0f, 0.3f).SetEase(engine::Ease::OutElastic);
        RaisePoint(true);
        if (AudioSoundControl* sound = PelluviaController::soundControl.Get())
            if (sound->bubbleApear) sound->PlayNewAudioOnce(sound->bubbleApear);
        return;
    }
    RaisePoint(false);
    tweens.Scale(GetObject(), PelluviaController::nearZeroVector, 0.2f);
}

void DrawingDot::ShowNextPoint(bool show)
{
    // The depth changes hands: this dot drops back as the next one comes forward, and the reverse
    // when the next one hides.
    RaisePoint(!show);
    if (DrawingDot* next = nextPoint.Get()) next->ShowPoint(show);
}

void DrawingDot::HideLine()
{
    // A line to the dot's own position has length zero and so disappears.
    const engine::Vec3 at = GetObject().Position();
    LineTo(at.x, at.y, at.z);
}

void DrawingDot::LineTo(float x, float y, float /*z*/)
{
    engine::SlicedSprite* line = Line();
    engine::Object* lineObj = lineObject.Get();
    if (!line || !lineObj) return;
    const engine::Vec3 from = lineObj->Position();
    lineObj->SetLocalEulerAngles({0.0f, 0.0f, TurnTowards(x - from.x, y - from.y)});
    const engine::Vec3 self = GetObject().Position();
    const float distance = std::sqrt((x - self.x) * (x - self.x) + (y - self.y) * (y - self.y));
    // The length is set in the sprite's own units, so the scales of the line, the picture base and
    // the zoom above it are divided out. With 0.5, 2 and 2 the product is 2, and a distance of 200
    // becomes a length of 100. A product of zero gives no line instead of a division by zero.
    float scale = lineObj->LocalScale().x;
    if (const engine::Object* base = GetObject().Parent())
    {
        scale *= base->LocalScale().x;
        if (const engine::Object* zoom = base->Parent()) scale *= zoom->LocalScale().x;
    }
    line->dimensions = {80.0f, scale > 0.0f ? distance / scale : 0.0f};
}

} // namespace pelluvia
