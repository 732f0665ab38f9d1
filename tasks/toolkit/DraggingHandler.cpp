/*
 * Moves a panel between its shown and hidden positions, by tween or by finger. A press on a listed
 * collider starts a drag, and DragController then moves the panel until the travel passes a
 * constraint. Decide hands over to a slide at that point, while an earlier release sends the panel
 * back to where it rested. The state field links both halves: the slides set it and notify the
 * subscriber, and the drag reads it to know where the panel belongs.
 */
#include "tasks/toolkit/DraggingHandler.h"

#include "app/PelluviaController.h"
#include "ui/widgets/InputS.h"

#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/tween/TweenManager.h"

#include <cmath>

namespace pelluvia
{

namespace
{

// Both values are OR-ed into _curDir and compared with it, so they must be separate bits.
constexpr int horizontalBit = static_cast<int>(DirectionMode::Horizontal);
constexpr int verticalBit = static_cast<int>(DirectionMode::Vertical);

// Zero counts as positive, so an axis on which the shown and hidden positions agree gets the sign
// +1.
float SignOf(float value)
{
    return value < 0.0f ? -1.0f : 1.0f;
}

// A substring test with the object's name as the needle: "Panel" is found in the list "TaskPanel".
// The list needs no particular separator.
bool NameListed(std::string_view names, const std::string& name)
{
    return !names.empty() && names.find(name) != std::string_view::npos;
}

} // namespace

float DraggingHandler::DefaultThreshold()
{
    return PelluviaController::padding * 0.5f;
}

engine::Object& DraggingHandler::Transform()
{
    return _tr ? *_tr : GetObject();
}

void DraggingHandler::SetDragProperties(engine::Vec3 _shownPanelPos, engine::Vec3 _hiddenPanelPos,
                                        DirectionMode dirMode, float threshold, float sensetivity,
                                        engine::Vec4 limits)
{
    if (sensetivity > 0.0f) dragSensetivity = sensetivity;
    // The squared length is compared with a tiny limit instead of testing four floats for exact
    // zero. One non-zero side is enough to use the limits as given, and a side left at 0 then
    // decides at the slightest travel that way.
    if (glm::dot(limits, limits) < 1e-10f)
        constraints = engine::Vec4(std::abs(threshold > 0.0f ? threshold : dragThreshold));
    else
        AssignConstraints(limits);
    _tr = &GetObject();
    shownPanelPos = _shownPanelPos;
    hiddenPanelPos = _hiddenPanelPos;
    // Holds the direction from shown to hidden on each axis. With shown y = 0 and hidden y = -300,
    // drSign.y is -1.
    drSign = {SignOf(hiddenPanelPos.x - shownPanelPos.x), SignOf(hiddenPanelPos.y - shownPanelPos.y)};
    _dirMode = dirMode;
    if (_dragTransfName.empty()) _dragTransfName = GetObject().Name();
}

void DraggingHandler::SetAnimProp(float duration, engine::Ease easeType)
{
    _animDuration = duration;
    _easeType = easeType;
}

void DraggingHandler::AssignConstraints(engine::Vec4 value)
{
    constraints = glm::abs(value);
}

void DraggingHandler::SubscribeOnChangeStatePanelEvent(const engine::Instance& subscriber,
                                                       std::function<void(StateOfShow)> callback)
{
    OnChangeStatePanel.Clear();
    OnChangeStatePanel.Subscribe(subscriber, std::move(callback));
}

void DraggingHandler::SubscribeOnDragBeganEvent(const engine::Instance& subscriber,
                                                std::function<void()> callback)
{
    OnDragBegan.Clear();
    OnDragBegan.Subscribe(subscriber, std::move(callback));
}

void DraggingHandler::KillSlides()
{
    GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(Transform());
}

void DraggingHandler::SlideTo(engine::Vec3 position, float duration, std::function<void()> arrived)
{
    GetWorld()
        .GetOrAddSystem<engine::TweenManager>()
        .LocalMove(Transform(), position, duration)
        .SetEase(_easeType)
        .OnComplete(std::move(arrived));
}

// A call while the panel is still Showing restarts the slide with the new duration and raises
// Showing again.
void DraggingHandler::AnimToShowPanel(float duration, bool isHideAfterShow)
{
    if (state == StateOfShow::Shown) return;
    state = StateOfShow::Showing;
    KillSlides();
    OnChangeStatePanel.Raise(state);
    SlideTo(shownPanelPos, duration,
            [this, isHideAfterShow]
            {
                // The state changes before the event, so a subscriber that reads State() sees the
                // value it was passed. With isHideAfterShow it receives Shown first and Hiding
                // right after.
                state = StateOfShow::Shown;
                OnChangeStatePanel.Raise(state);
                if (isHideAfterShow) AnimToHidePanel(_animDuration, StateOfShow::Hidden);
            });
}

void DraggingHandler::AnimToHidePanel(float duration, StateOfShow stateOnHide)
{
    if (state == StateOfShow::Hidden) return;
    KillSlides();
    state = StateOfShow::Hiding;
    OnChangeStatePanel.Raise(state);
    SlideTo(hiddenPanelPos, duration,
            [this, stateOnHide]
            {
                state = stateOnHide;
                OnChangeStatePanel.Raise(state);
            });
}

void DraggingHandler::Decide(bool towardsShown)
{
    KillSlides();
    isDragging = true;
    dragBegan = false;
    if (towardsShown)
    {
        // Leaving the resting state first is what lets the slide start: AnimToShowPanel returns at
        // once when Shown, which would leave a panel that was pulled off its place lying there.
        // The hiding branch does the same for Hidden.
        state = StateOfShow::Showing;
        AnimToShowPanel(_animDuration, false);
    }
    else
    {
        state = StateOfShow::Hiding;
        AnimToHidePanel(_animDuration, StateOfShow::Hidden);
    }
}

bool DraggingHandler::DragController(engine::Vec3 posDrag, std::string_view trfName,
                                     std::string_view trfName2)
{
    if (trfName.empty()) trfName = _dragTransfName;
    const engine::Vec2 pointer{posDrag.x, posDrag.y};
    engine::Object& panel = Transform();

    bool pressed = false;
    if (InputS::GetMouseButtonDown(0))
    {
        const auto* physics = GetWorld().GetSystem<engine::Physics2D>();
        const engine::Collider2D* hit = physics ? physics->OverlapPoint(pointer) : nullptr;
        if (hit &&
            (NameListed(trfName, hit->GetObject().Name()) || NameListed(trfName2, hit->GetObject().Name())))
        {
            pressed = true;
            mouseDragStartedPos = pointer;
            // Remembers where the panel was gripped so that it does not jump to the pointer.
            // Pointer x 120 on a panel at 100 gives 20, and a pointer at 150 then puts the panel
            // at 130.
            dragObjShiftPos = pointer - engine::Vec2(panel.LocalPosition());
            dragBegan = true;
            OnDragBegan.Raise();
        }
    }
    if (!pressed && (InputS::GetMouseButtonUp(0) || !enableDragController) && dragBegan)
    {
        // An undecided drag slides back to where the panel rests.
        if (state == StateOfShow::Hidden || state == StateOfShow::Shown)
        {
            // The resting state is kept throughout this return slide, and no state event is raised
            // for it.
            const StateOfShow resting = state;
            KillSlides();
            GetWorld()
                .GetOrAddSystem<engine::TweenManager>()
                .LocalMove(panel, resting == StateOfShow::Hidden ? hiddenPanelPos : shownPanelPos, 0.3f)
                .SetEase(_easeType)
                .OnComplete([this, resting] { state = resting; });
        }
        mouseDragStartedPos = pointer;
        dragBegan = false;
        isDragging = false;
        mouseDragShift = {0.0f, 0.0f};
        _curDir = 0;
    }
    if (!enableDragController) return false;
    if (!dragBegan) return isDragging;

    // Start minus pointer, so travel to the left or down is positive. That is why the left and
    // bottom limits test the shift and the right and top limits test its negative.
    mouseDragShift = mouseDragStartedPos - pointer;
    const engine::Vec2 shift = mouseDragShift;
    const float sense = dragSensetivity;
    // A bit is set when one axis has passed the sensitivity while the other is still below it.
    // With 10, a shift of (15, 3) marks the drag horizontal, and a vertical panel ignores it until
    // the vertical bit joins. The bits last until the release.
    if (std::abs(shift.x) > sense && std::abs(shift.y) < sense) _curDir |= horizontalBit;
    if (std::abs(shift.x) < sense && std::abs(shift.y) > sense) _curDir |= verticalBit;
    if (_dirMode == DirectionMode::None) return isDragging;
    isDragging = true;

    const float left = constraints.x, bottom = constraints.y, right = constraints.z, top = constraints.w;
    const engine::Vec3 local = panel.LocalPosition();
    switch (_dirMode)
    {
    case DirectionMode::Horizontal:
        if (_curDir == verticalBit) break;
        if (shift.x > left || -shift.x > right)
            Decide(SignOf(shift.x) == drSign.x);
        else if (std::abs(shift.x) > sense)
            panel.SetLocalPosition({pointer.x - dragObjShiftPos.x, local.y, local.z});
        break;
    case DirectionMode::Vertical:
        if (_curDir == horizontalBit) break;
        // For a panel hidden below (drSign.y = -1), a pull up by 60 gives shift.y = -60. With a
        // top limit of 50 this decides, and the matching signs mean towards shown.
        if (shift.y > bottom || -shift.y > top)
            Decide(SignOf(shift.y) == drSign.y);
        else if (std::abs(shift.y) > sense)
            panel.SetLocalPosition({local.x, pointer.y - dragObjShiftPos.y, local.z});
        break;
    case DirectionMode::Both:
        // This mode has no dead zone, so the panel follows from the first movement. One axis
        // pointing towards the shown position is enough to show it.
        if (shift.x > left || -shift.x > right || shift.y > bottom || -shift.y > top)
            Decide(SignOf(shift.x) == drSign.x || SignOf(shift.y) == drSign.y);
        else
            panel.SetLocalPosition({pointer.x - dragObjShiftPos.x, pointer.y - dragObjShiftPos.y, local.z});
        break;
    case DirectionMode::None:
        break;
    }
    return isDragging;
}

void DraggingHandler::OnDestroy()
{
    OnChangeStatePanel.Clear();
    // The slide's completion captures this, so a running tween must not outlive the component.
    if (_tr) GetWorld().GetOrAddSystem<engine::TweenManager>().Kill(*_tr);
}

} // namespace pelluvia
