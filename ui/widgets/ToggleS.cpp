/*
 * Builds a sliding switch out of two sliced sprites and runs its pointer handling, state changes,
 * colours and events. Create adds the component, BuildSprites makes the track and the knob, and
 * from then on changes of state go through SetState, whether they come from a call, a tap or a
 * drag. HandlePointer moves the knob directly while it is grabbed and hands over to SetState or a
 * tween on release. The knob and the track are held by handles, so the methods look them up again
 * and cope with their absence.
 */
#include "ui/widgets/ToggleS.h"

#include "app/ColorUtils.h"
#include "ui/widgets/ClickSounds.h"
#include "ui/widgets/InputS.h"
#include "ui/drawing/SlicedSizing.h"
#include "ui/drawing/WidgetParts.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Sprite.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{
namespace
{

engine::SlicedSprite& AddSliced(engine::Object& object, std::string_view spriteName)
{
    auto& sprite = object.AddComponent<engine::SlicedSprite>();
    // A picture that cannot be found leaves the sprite without image and border, but the component
    // is still returned, so callers can set size and colour either way.
    if (auto picture = WidgetParts::CollectionSprite(object.GetWorld(), "ButtonIconCollection", spriteName,
                                                     engine::Anchor::MiddleCenter))
    {
        sprite.SetSprite(std::move(picture));
        sprite.border = engine::Vec4(0.5f);
    }
    return sprite;
}

} // namespace

void ToggleS::Awake()
{
    _tr = &GetObject();
    // The order is Off, Unknown, On, because StateColor uses the state's value plus 1 as the
    // index: Off (-1) reads entry 0 and On (1) reads entry 2.
    _stateColors = {
        ColorUtils::Theme(PelluviaColors::Red), ColorUtils::Theme(PelluviaColors::ColdGray),
        ColorUtils::Theme(PelluviaController::IsNewNavi ? PelluviaColors::Blue : PelluviaColors::Green)};
    _knobColor =
        ColorUtils::Theme(PelluviaController::IsNewNavi ? PelluviaColors::ShadeWhite : PelluviaColors::White);
}

ToggleS* ToggleS::Create(engine::Object* parent)
{
    return Create(parent, engine::Vec3(0.0f));
}

ToggleS* ToggleS::Create(engine::Object* parent, engine::Vec3 localPosition, engine::Vec2 size, States state)
{
    engine::World* world = engine::World::Current();
    if (!world) return nullptr;
    engine::Object& object = world->CreateObject("ToggleObject", parent);
    object.SetLocalPosition(localPosition);
    auto& toggle = object.AddComponent<ToggleS>();
    if (size.x * size.x + size.y * size.y < 1e-10f) size = {_defSpriteWidth, _defSpriteWidth / 2.0f};
    // The order matters: BuildSprites derives the knob's travel from _size, and SetState places
    // the knob by that travel. A new switch is already Unknown, so for that state SetState returns
    // at once and the knob stays in the middle.
    toggle._size = size;
    toggle.BuildSprites();
    toggle.SetState(state, 0.0f, {}, true);
    return &toggle;
}

ToggleS* ToggleS::Create(engine::Object* parent, float x, float y, float z, float width, float height,
                         States state)
{
    return Create(parent, {x, y, z}, {width, height}, state);
}

void ToggleS::BuildSprites()
{
    const float w = _size.x;
    const float h = _size.y;
    engine::Object& trackObject = GetWorld().CreateObject("ToggleBG", _tr);
    engine::SlicedSprite& trackSprite = AddSliced(trackObject, "button2");
    SlicedSizing::SetSize(trackSprite, {w, h}, h);
    trackSprite.flipY = true;
    trackSprite.color = StateColor();
    trackObject.AddComponent<engine::BoxCollider2D>().size = {w, h};
    track = &trackObject;

    engine::Object& knob = GetWorld().CreateObject("Knob", &trackObject);
    engine::SlicedSprite& knobSprite = AddSliced(knob, "circleR40");
    SlicedSizing::SetSize(knobSprite, engine::Vec2(0.86f * h), 0.86f * h);
    knobSprite.color = _knobColor;
    knob.SetLocalPosition({0.0f, 0.0f, -1.0f});
    // The grab box is wider than the drawn knob, 60 against 34.4 units on an 80 x 40 switch.
    // HandlePointer compares the ray's hit with this collider.
    knob.AddComponent<engine::BoxCollider>().size = {1.5f * h, h, 0.0f};
    _knobTr = &knob;
    // On an 80 x 40 switch the travel is 40, so the knob's local x runs from -20 (Off) to 20 (On).
    _toggleWidth = w - h;
}

engine::SlicedSprite* ToggleS::Track() const
{
    engine::Object* object = track.Get();
    return object ? object->GetComponent<engine::SlicedSprite>() : nullptr;
}

engine::Color ToggleS::StateColor() const
{
    const int index = std::clamp(static_cast<int>(_toggleState) + 1, 0, 2);
    return _stateColors[static_cast<std::size_t>(index)];
}

void ToggleS::SetTogglingDuration(float value)
{
    _togglingDuration = std::abs(value);
}

void ToggleS::SetState(States newState, float dur, std::function<void()> callback, bool NoCallback)
{
    if (newState == _toggleState) return;
    _toggleState = newState;
    // The toggling duration may itself be 0, in which case the immediate branch below is taken.
    if (dur < 0.0f) dur = _togglingDuration;
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object* knob = _knobTr.Get();
    // Earlier tweens are stopped first; otherwise they would keep pulling the knob and the colour
    // towards the previous target.
    if (knob) tweens.Kill(*knob);
    colorTw.Kill();
    const float targetX = _toggleWidth / 2.0f * static_cast<float>(newState);
    // The lambda can outlive this call by the length of the tween, so it holds a handle and looks
    // the switch up again instead of keeping a bare pointer.
    const engine::Handle<ToggleS> self(this);
    const auto arrived = [self, callback, NoCallback]
    {
        ToggleS* toggle = self.Get();
        if (!toggle || NoCallback) return;
        if (callback) callback();
        if (toggle->OnToggling) toggle->OnToggling(toggle->_toggleState);
        if (toggle->OnTogglingId) toggle->OnTogglingId(toggle->id);
    };
    engine::SlicedSprite* trackSprite = Track();
    // A switch of no duration is in place before SetState returns, events included.
    if (dur <= 0.0f)
    {
        if (knob)
        {
            const engine::Vec3 at = knob->LocalPosition();
            knob->SetLocalPosition({targetX, at.y, at.z});
        }
        if (trackSprite) trackSprite->color = StateColor();
        ClickSounds::Play(ClickSound::ButtonClickDown);
        arrived();
        return;
    }
    if (knob)
        knobTw = tweens.LocalMoveX(*knob, targetX, dur).OnComplete(arrived);
    else
        arrived();
    if (trackSprite) colorTw = tweens.Tint(*trackSprite, StateColor(), dur);
    ClickSounds::Play(ClickSound::ButtonClickDown);
}

void ToggleS::DefineColors(const engine::Color& off, const engine::Color& on, const engine::Color& unknown,
                           const engine::Color& knob)
{
    _stateColors[0] = off;
    if (!ColorUtils::IsClear(unknown)) _stateColors[1] = unknown;
    _stateColors[2] = on;
    if (!ColorUtils::IsClear(knob)) _knobColor = knob;
    // A tint still running would overwrite the new track colour on its next step.
    colorTw.Kill();
    if (engine::SlicedSprite* trackSprite = Track()) trackSprite->color = StateColor();
    if (engine::Object* knobObject = _knobTr.Get())
        if (auto* sprite = knobObject->GetComponent<engine::SlicedSprite>()) sprite->color = _knobColor;
}

void ToggleS::Toggle()
{
    SetState(_toggleState == States::On ? States::Off : States::On, 0.0f);
}

void ToggleS::OnMouseUpAsButtonS()
{
    Toggle();
}

void ToggleS::SubscribeOnToggling(std::function<void()> handler)
{
    // An empty handler must clear the event: wrapped in the lambda below it would make OnToggling
    // look set, and calling it would throw.
    if (!handler)
    {
        OnToggling = nullptr;
        return;
    }
    OnToggling = [handler = std::move(handler)](States) { handler(); };
}

void ToggleS::SubscribeOnToggling(std::function<void(int)> handler)
{
    OnTogglingId = std::move(handler);
}

engine::Vec3 ToggleS::PointerWorld() const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!camera) camera = GetWorld().MainCamera();
    if (!camera) return engine::Vec3(0.0f);
    return camera->ScreenToWorldPoint(InputS::mousePosition());
}

void ToggleS::Update()
{
    HandlePointer();
}

void ToggleS::HandlePointer()
{
    engine::Object* knob = _knobTr.Get();
    if (!knob) return;
    const float h = _size.y;
    const float half = _toggleWidth / 2.0f;
    const engine::Vec3 w = PointerWorld();
    if (InputS::GetMouseButtonDown(0))
    {
        const engine::Camera* camera = PelluviaController::mainCamera.Get();
        if (!camera) camera = GetWorld().MainCamera();
        const engine::Physics* physics = GetWorld().GetSystem<engine::Physics>();
        if (camera && physics)
        {
            const engine::Vec3 screen = InputS::mousePosition();
            const auto hit = physics->Raycast(camera->ScreenPointToRay({screen.x, screen.y}),
                                              PelluviaController::RayDistance);
            if (hit && hit->collider == knob->GetComponent<engine::BoxCollider>())
            {
                hitToKnob = true;
                startPos = w;
                const engine::Vec3 at = knob->Position();
                // Keeping the distance between knob and pointer stops the knob from jumping to the
                // pointer when it is grabbed off centre.
                mouseOffset = {at.x - w.x, at.y - w.y};
            }
        }
    }
    // A grabbed knob is let go when its press ends, with or without an up seen here: when the
    // pointing hand's simulated drag is interrupted, the real pointer takes over without one,
    // and the knob must not follow it.
    else if (hitToKnob && (InputS::GetMouseButtonUp(0) || !InputS::GetMouseButton(0)))
    {
        hitToKnob = false;
        // A pointer that ends less than 0.1 units from where it pressed counts as a tap.
        const float m = std::hypot(w.x - startPos.x, w.y - startPos.y, w.z - startPos.z);
        // A drag flips the state once the knob is clear of a zone at its old end. On an 80 x 40
        // switch e is 20 - 12 = 8, so from Off the knob must pass x = -8, and from On it must come
        // back below 8. Unknown matches neither test and stays Unknown.
        const float e = half - 0.3f * h;
        const float x = knob->LocalPosition().x;
        States next = _toggleState;
        if (_toggleState == States::Off) next = (m < 0.1f || x > -e) ? States::On : States::Off;
        if (_toggleState == States::On) next = (m < 0.1f || x < e) ? States::Off : States::On;
        // Half the toggling duration is scaled by how far the knob is from an end: with 0.3
        // seconds and half = 20, a release at x = 10 takes 0.075 seconds and one at an end takes
        // none.
        const float duration = half > 0.0f ? _togglingDuration * 0.5f * (1.0f - std::abs(x) / half) : 0.0f;
        // A drop that keeps the state only slides the knob back to its place and raises no events;
        // SetState would return without moving it.
        if (next == _toggleState)
            knobTw = GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveX(
                *knob, half * static_cast<float>(_toggleState), duration);
        else
            SetState(next, duration, {}, false);
    }
    if (!hitToKnob) return;
    const engine::Vec3 at = knob->Position();
    knob->SetPosition({w.x + mouseOffset.x, at.y, at.z});
    const engine::Vec3 local = knob->LocalPosition();
    // Reaching an end switches during the drag, without waiting for the release. The knob is held
    // at the end and stays grabbed, and later frames there do nothing more because SetState
    // ignores the present state.
    if (local.x > half || local.x < -half)
    {
        const bool right = local.x > half;
        knob->SetLocalPosition({right ? half : -half, local.y, local.z});
        SetState(right ? States::On : States::Off, 0.0f, {}, false);
    }
}

void ToggleS::OnDestroy()
{
    if (engine::Object* knob = _knobTr.Get()) GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*knob);
    colorTw.Kill();
}

} // namespace pelluvia
