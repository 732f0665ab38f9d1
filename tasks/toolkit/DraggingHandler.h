#pragma once

#include "app/DirectionMode.h"
#include "app/PelluviaBehaviour.h"

#include "engine/core/Math.h"
#include "engine/core/Signal.h"
#include "engine/tween/Ease.h"

#include <functional>
#include <string>
#include <string_view>

namespace engine
{
class Object;
}

namespace pelluvia
{

// The two-position slide of a panel (shown, hidden: local positions) and its drag with a
// finger. Slides are tweens of the own object's local position that a new slide replaces
// (the replaced one's completion never runs). The owner calls DragController once per frame
// with the pointer's world point; the panel's parent must sit at the world origin unscaled,
// as positions are compared with the local position. Main thread only.
class DraggingHandler : public PelluviaBehaviour
{
public:
    enum class StateOfShow
    {
        Hidden = 0,
        Showing,
        Shown,
        Hiding,
        // The resting state of a panel hidden because a view opened from it is showing.
        ChildShown,
    };

    // Configures the slide and must come before the first one (it captures the transform):
    // dragSensetivity (pointer travel below which an axis counts as still) is kept when 0;
    // constraints (left, bottom, right, top: travel before a drag decides) all zero become the
    // threshold (dragThreshold when above 0, else half the padding unit) on every side.
    void SetDragProperties(engine::Vec3 _shownPanelPos, engine::Vec3 _hiddenPanelPos, DirectionMode dirMode,
                           float dragThreshold = 0.0f, float dragSensetivity = 0.0f,
                           engine::Vec4 constraints = engine::Vec4(0.0f));
    void SetAnimProp(float duration = 0.5f, engine::Ease easeType = engine::Ease::InOutSine);
    // Slides to the shown position (ignored when Shown); with isHideAfterShow it slides back
    // to Hidden once there.
    void AnimToShowPanel(float duration = 0.5f, bool isHideAfterShow = false);
    // Slides to the hidden position (ignored when Hidden) and rests in stateOnHide.
    void AnimToHidePanel(float duration = 0.5f, StateOfShow stateOnHide = StateOfShow::Hidden);
    // One frame of dragging at the pointer's world point; a press counts on a 2D collider whose
    // object name occurs inside trfName (the drag names when empty) or trfName2. Returns
    // whether the drag moves the panel.
    bool DragController(engine::Vec3 posDrag, std::string_view trfName = {}, std::string_view trfName2 = {});
    void SetDragTransfNames(std::string value) { _dragTransfName = std::move(value); }

    // One subscriber each: a second call replaces the first. The subscription ends with owner.
    void SubscribeOnChangeStatePanelEvent(const engine::Instance& subscriber,
                                          std::function<void(StateOfShow)> callback);
    void UnSubscribeOnChangeStatePanelEvent() { OnChangeStatePanel.Clear(); }
    void SubscribeOnDragBeganEvent(const engine::Instance& subscriber, std::function<void()> callback);

    StateOfShow State() const { return state; }
    engine::Vec2 MouseDragShift() const { return mouseDragShift; }
    // Left, bottom, right, top as absolute values.
    void AssignConstraints(engine::Vec4 value);
    engine::Vec4 Constraints() const { return constraints; }
    engine::Vec2 DrSign() const { return drSign; }

    // When false, a running drag is released and further ones are ignored.
    bool enableDragController = true;

protected:
    void OnDestroy() override;

    engine::Vec2 mouseDragStartedPos{0.0f};
    engine::Vec2 dragObjShiftPos{0.0f};
    bool dragBegan = false;
    bool isDragging = false;
    engine::Vec2 mouseDragShift{0.0f};
    engine::Object* _tr = nullptr;
    engine::Vec3 shownPanelPos{0.0f};
    engine::Vec3 hiddenPanelPos{0.0f};
    float dragThreshold = DefaultThreshold();
    float dragSensetivity = 0.0f;
    engine::Vec4 constraints{0.0f};
    StateOfShow state = StateOfShow::Hidden;
    engine::Ease _easeType = engine::Ease::InOutSine;
    float _animDuration = 0.5f;
    DirectionMode _dirMode = DirectionMode::None;
    int _curDir = 0;
    engine::Vec2 drSign{1.0f, 1.0f};
    std::string _dragTransfName;

private:
    static float DefaultThreshold();
    engine::Object& Transform();
    void KillSlides();
    // Slides to `position`, entering `arrived` at the end.
    void SlideTo(engine::Vec3 position, float duration, std::function<void()> arrived);
    void Decide(bool towardsShown);

    engine::Signal<StateOfShow> OnChangeStatePanel;
    engine::Signal<> OnDragBegan;
};

} // namespace pelluvia
