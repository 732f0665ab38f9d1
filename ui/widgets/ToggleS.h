#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <functional>

namespace engine
{
class Object;
class SlicedSprite;
} // namespace engine

namespace pelluvia
{

// An on/off switch named "ToggleObject": a knob "Knob" on a rounded track "ToggleBG" whose colour
// follows the state, with a neutral third state (the knob in the middle). Once per frame it reads
// the pointer through InputS: a press on the knob's box grabs it, the knob follows the pointer,
// and the release taps or drops it (a tap flips Off and On; from Unknown only a drag to an end
// changes the state). Sizes are scene units; the knob travels width - height. Its tweens end
// with it.
class ToggleS final : public PelluviaController
{
public:
    enum class States
    {
        Off = -1,
        Unknown = 0,
        On = 1,
    };

    // Width of the default switch; the default height is half of it.
    static constexpr float _defSpriteWidth = 80.0f;

    // A default-size switch in state Unknown at the parent's origin.
    static ToggleS* Create(engine::Object* parent);
    // A size whose squared length is below 1e-10 gives 80 x 40. A state other than Unknown
    // plays the click while being built.
    static ToggleS* Create(engine::Object* parent, engine::Vec3 localPosition,
                           engine::Vec2 size = engine::Vec2(0.0f), States state = States::Unknown);
    static ToggleS* Create(engine::Object* parent, float x, float y, float z, float width, float height,
                           States state);

    // Colours of the Off, On and Unknown track and of the knob; a fully transparent black unknown
    // or knob colour (the default) keeps the current one. The track and the knob take them at once.
    void DefineColors(const engine::Color& off, const engine::Color& on,
                      const engine::Color& unknown = engine::Color(0.0f, 0.0f, 0.0f, 0.0f),
                      const engine::Color& knob = engine::Color(0.0f, 0.0f, 0.0f, 0.0f));
    States State() const { return _toggleState; }
    // Nothing when newState is the state. dur < 0: the toggling duration; dur <= 0 switches at
    // once. When the knob arrives, unless NoCallback: callback, OnToggling, OnTogglingId.
    void SetState(States newState, float dur = -1.0f, std::function<void()> callback = {},
                  bool NoCallback = false);
    // Flips On and Off at once (Unknown goes On), with the events.
    void Toggle();
    void OnMouseUpAsButtonS() override;

    // Each replaces the handler of its kind.
    void SubscribeOnToggling(std::function<void()> handler);
    void SubscribeOnToggling(std::function<void(int)> handler);

    engine::Vec2 Size() const { return _size; }
    engine::Color StateColor() const;
    int Id() const { return id; }
    void SetId(int value) { id = value; }
    // Seconds of a full switch; the absolute value is stored.
    void SetTogglingDuration(float value);
    float ToggleWidth() const { return _toggleWidth; }
    engine::Object* Knob() const { return _knobTr.Get(); }
    bool IsKnobGrabbed() const { return hitToKnob; }

    std::function<void(States)> OnToggling;
    std::function<void(int)> OnTogglingId;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void BuildSprites();
    engine::SlicedSprite* Track() const;
    engine::Vec3 PointerWorld() const;
    void HandlePointer();

    int id = -1;
    States _toggleState = States::Unknown;
    std::array<engine::Color, 3> _stateColors{};
    engine::Color _knobColor{};
    engine::Vec2 _size{0.0f};
    float _toggleWidth = 0.0f;
    engine::Object* _tr = nullptr;
    engine::Handle<engine::Object> _knobTr;
    engine::Handle<engine::Object> track;
    float _togglingDuration = 0.3f;
    engine::TweenHandle colorTw;
    engine::TweenHandle knobTw;
    engine::Vec2 mouseOffset{0.0f};
    engine::Vec3 startPos{0.0f};
    bool hitToKnob = false;
};

} // namespace pelluvia
