/*
 * Builds the view once in SetScrollController, then runs it from two per-frame entries:
 * UpdateScrolling tests the pointer and steps the handler, while Update moves, fades and drags the
 * slider. The scroll position lives in the ScrollingHandler. Outside a drag the slider is placed
 * from that position; during a drag the relation is turned round and the handler follows the
 * slider. Both directions share _sliderConstraints, contentHeight and _viewSize, so these must
 * describe the same layout. Code that needs the handler or the slider looks it up through a handle
 * and does nothing when it is empty.
 */
#include "ui/scrolling/ScrollingHelper.h"

#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/drawing/TaskUtilsAreas.h"
#include "ui/drawing/TaskUtilsMasks.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics.h"
#include "engine/render/DepthMask.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/resources/Resources.h"
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <vector>

namespace pelluvia
{
namespace
{

// Null when there are no bytes to load; UpdateSliderTexture accepts that and builds the slider
// without a picture.
std::shared_ptr<engine::Texture> LoadSliderTexture(engine::World& world)
{
    const auto bytes = world.GetOrAddSystem<engine::Resources>().LoadBytes("Textures/scrollBtn", {".png"});
    return bytes ? engine::ImageCodec::Decode(*bytes, "Textures/scrollBtn") : nullptr;
}

// The size a child takes in the content and the point of it at its origin; (1, 1) means
// "not measured".
struct Measure
{
    engine::Vec2 size{1.0f};
    engine::Vec2 pivot{0.5f};
};

// A box collider wins over a text. Its size is multiplied by the child's own scale, so a 200 x 50
// box at scale 2 counts as 400 x 100, and the pivot stays in the middle. A text gives its
// container width and preferred height, unscaled, with its own pivot. A child with neither keeps
// (1, 1), and SetScrollController leaves it out of the bounds.
Measure MeasureChild(const engine::Object& child)
{
    Measure measure;
    if (const auto* box = child.GetComponent<engine::BoxCollider>())
    {
        measure.size = {box->size.x * child.LocalScale().x, box->size.y * child.LocalScale().y};
    }
    else if (IPelText* text = child.GetComponent<IPelText>())
    {
        measure.size = {text->TextContainerSize().x, text->PreferredHeight()};
        measure.pivot = text->Pivot();
    }
    return measure;
}

} // namespace

ScrollingHandler* ScrollingHelper::Handler() const
{
    return scroller.Get();
}

// Reads the state left by the last step without advancing the handler, unlike UpdateScrolling.
bool ScrollingHelper::IsScrolling() const
{
    const ScrollingHandler* handler = scroller.Get();
    return handler && (handler->didScrolling || dragObj);
}

engine::DepthMask* ScrollingHelper::TopMask() const
{
    return masks[0].Get();
}

engine::DepthMask* ScrollingHelper::BottomMask() const
{
    return masks[1].Get();
}

engine::Object* ScrollingHelper::SliderObject() const
{
    const engine::MeshRenderer* slider = sliderBtn.Get();
    return slider ? &slider->GetObject() : nullptr;
}

// With value 0 the slider's right edge lies on the view's right edge: a 600 wide view and a 40
// wide slider put the centre at x = 300 - 20 = 280. Without a slider the value is not stored.
void ScrollingHelper::SetSliderBtnOffset(float value)
{
    engine::Object* slider = SliderObject();
    if (!slider) return;
    sliderBtnOffset = value;
    engine::Vec3 position = slider->LocalPosition();
    position.x = value + _viewSize.x / 2.0f - sliderBtnSize.x / 2.0f;
    slider->SetLocalPosition(position);
}

void ScrollingHelper::SetShowSlider(bool value)
{
    // A horizontal view gives false here, so even a call with true goes on to the hiding code
    // below.
    showSlider = value && !isHor;
    if (showSlider) return;
    if (engine::Object* slider = SliderObject())
    {
        SetSliderAlpha(0.0f);
        slider->SetActive(false);
        // Update returns early while showSlider is false and would not notice the button being
        // released, so the drag has to end here or IsScrolling would stay true.
        dragObj = {};
        fadeout = false;
    }
}

void ScrollingHelper::SetSliderConstraints(engine::Vec2 value)
{
    // The limits are stored in world y, from where the view stands now, so they must be set again
    // after the view moves. For a view at world y 300 and an 80 high slider, (-800, 0) becomes
    // (-800 + 300 + 60, 0 + 300 - 60) = (-440, 240).
    const float viewY = _tr ? _tr->Position().y : GetObject().Position().y;
    _sliderConstraints = {value.x + viewY + 0.75f * sliderBtnSize.y,
                          value.y + viewY - 0.75f * sliderBtnSize.y};
}

ScrollingHandler* ScrollingHelper::SetScrollController(DirectionMode scrollable, engine::Vec2 viewSize,
                                                       bool isSetMasks, bool isParentUpperAnchor,
                                                       float contentAreaExtension, float stepItemsOffset,
                                                       engine::Object* parentBaseTrf, bool isBotProtect,
                                                       bool isTopProtect, engine::Color fadeColor)
{
    return SetScrollController(nullptr, {0.0f, 0.0f}, scrollable, viewSize, isSetMasks, isParentUpperAnchor,
                               contentAreaExtension, stepItemsOffset, parentBaseTrf, isBotProtect,
                               isTopProtect, fadeColor);
}

ScrollingHandler* ScrollingHelper::SetScrollController(engine::Object* contentObj, engine::Vec2 contSize,
                                                       DirectionMode scrollable, engine::Vec2 viewSize,
                                                       bool isSetMasks, bool isParentUpperAnchor,
                                                       float contentAreaExtension, float stepItemsOffset,
                                                       engine::Object* parentBaseTrf, bool isBotProtect,
                                                       bool isTopProtect, engine::Color fadeColor)
{
    engine::World& world = GetWorld();
    engine::Object& view = GetObject();
    // Stored before anything is built, because UpdateContentSize, SetSliderConstraints and
    // UpdateSliderTexture read these fields further down.
    _tr = view;
    _viewSize = viewSize;
    upperAnchor = isParentUpperAnchor;
    isHor = scrollable == DirectionMode::Horizontal;

    engine::Vec2 content{0.0f};
    engine::Object* scrolled = nullptr;
    if (!contentObj)
    {
        // Listed before "content" is created under the view, so that it is not gathered into
        // itself, and because SetParent below changes the list that would be walked.
        std::vector<engine::Object*> children;
        for (const auto& child : view.Children())
            children.push_back(child.get());
        engine::Object& gathered = world.CreateObject("content", &view);
        gathered.SetLocalPosition({0.0f, 0.0f, 0.0f});
        // Far outside normal positions, so the first measured child replaces both. If none is
        // measured, a vertical height comes out negative and UpdateContentSize raises it to the
        // view's.
        float upper = -100000.0f;
        float lower = 100000.0f;
        for (engine::Object* child : children)
        {
            child->SetParent(&gathered, true);
            const Measure m = MeasureChild(*child);
            // A child skipped here is already in the content and scrolls with it; it just does not
            // count towards the size.
            if (m.pivot.x != 0.5f || m.size == engine::Vec2(1.0f)) continue;
            const engine::Vec3 at = child->LocalPosition();
            const float position = isHor ? at.x : at.y;
            const float extent = isHor ? m.size.x : m.size.y;
            float from = 0.0f;
            float to = 0.0f;
            // from and to are the child's edges along the scroll axis. A 100 high child at y -250
            // spans -300 to -200 with a centred pivot and -350 to -250 with a top pivot. Sideways
            // the pivot is centred in both cases.
            if (m.pivot.y == 0.5f)
            {
                from = position - extent / 2.0f;
                to = position + extent / 2.0f;
            }
            else if (m.pivot.y == 1.0f)
            {
                from = isHor ? position - extent / 2.0f : position - extent;
                to = isHor ? position + extent / 2.0f : position;
            }
            else
            {
                continue;
            }
            upper = std::max(upper, to);
            lower = std::min(lower, from);
        }
        // A horizontal content reaches from the view's left edge to the right edge of the furthest
        // child: in a 600 wide view, a 200 wide child at x 700 gives 800 + 300 = 1100. With an
        // upper anchor the gap above the first child counts as well: children from -50 down to
        // -1000 give a height of 1000, not 950.
        if (isHor)
            content = {upper + viewSize.x / 2.0f + contentAreaExtension, viewSize.y};
        else
            content = {viewSize.x,
                       ((isParentUpperAnchor && upper < 0.0f) ? 0.0f : upper) - lower + contentAreaExtension};
        scrolled = &gathered;
        if (stepItemsOffset > 0.0f && !children.empty())
        {
            // These can be read as positions in the view because the content sits at its origin.
            // The wrapper goes midway between the first and last child in list order, so children
            // at x 0 and 900 put it at 450, and it becomes the scrolled object in place of the
            // content.
            const float first = children.front()->LocalPosition().x;
            const float last = children.back()->LocalPosition().x;
            engine::Object& centre = world.CreateObject("ContentCentreObj", &view);
            centre.SetLocalPosition({first + (last - first) / 2.0f, 0.0f, 0.0f});
            gathered.SetParent(&centre, true);
            scrolled = &centre;
        }
        contObj = gathered;
    }
    else
    {
        contentObj->SetParent(&view, true);
        contentObj->SetLocalPosition({0.0f, 0.0f, -1.0f});
        content = isHor ? engine::Vec2{contSize.x + contentAreaExtension, viewSize.y}
                        : engine::Vec2{viewSize.x, contSize.y + contentAreaExtension};
        contObj = *contentObj;
        scrolled = contentObj;
    }
    scrolledObj = *scrolled;
    // Start x for the handler. Without steps, an 1100 wide content in a 600 wide view gives 550 -
    // 300 = 250, where the left edge of a centred content meets the view's left edge. A vertical
    // view gets 0, as its content is exactly as wide as the view.
    const float firstStop =
        stepItemsOffset > 0.0f ? scrolled->LocalPosition().x : content.x / 2.0f - viewSize.x / 2.0f;

    ScrollingHandler& handler = scrolled->AddComponent<ScrollingHandler>();
    // Must be set before the UpdateContentSize call below, which returns at once while this handle
    // is empty.
    scroller = handler;

    auto* collider2d = view.GetComponent<engine::BoxCollider2D>();
    auto* collider3d = view.GetComponent<engine::BoxCollider>();
    if (!collider2d && !collider3d) collider2d = &view.AddComponent<engine::BoxCollider2D>();
    // A box is centred on its offset, so a view that hangs from its top edge needs its colliders
    // half a view height lower.
    const float anchorShift = isParentUpperAnchor ? -viewSize.y / 2.0f : 0.0f;
    if (collider2d)
    {
        collider2d->size = viewSize;
        collider2d->offset = {0.0f, anchorShift};
    }
    else
    {
        collider3d->center = {0.0f, anchorShift, 0.0f};
    }
    if (!collider3d)
    {
        engine::Object& protect = world.CreateObject(view.Name() + "Prot3d", &view);
        protect.SetLocalPosition({0.0f, 0.0f, 0.5f});
        auto& box = protect.AddComponent<engine::BoxCollider>();
        box.size = {viewSize.x, viewSize.y, 0.0f};
        box.center = {0.0f, anchorShift, 0.0f};
        // Records that the 3D box was made here; Update compares this with the handler's isEnable
        // before a drag may start.
        hasProtect = true;
    }
    if (collider2d) ScrollerCollider = *collider2d;

    handler.InitScroll(isHor, scrolled);
    UpdateContentSize(content, true, firstStop, stepItemsOffset);
    if (isSetMasks && !isHor)
    {
        const auto made = TaskUtilsMasks::AddVerticalMaskForView(
            &view, viewSize, PelluviaController::padding / 2.0f, isParentUpperAnchor, parentBaseTrf,
            isBotProtect, isTopProtect, fadeColor);
        // Slot 0 is the top mask and slot 1 the bottom one, so the result must not hold more than
        // two entries. A null entry empties its slot, and UpdateMask then does nothing.
        for (std::size_t i = 0; i < made.size(); ++i)
        {
            if (!made[i])
            {
                masks[i] = engine::Handle<engine::DepthMask>();
                continue;
            }
            // Drawn at the view's depth: they hide the scrolled content, not the page behind it.
            made[i]->inSceneOrder = true;
            masks[i] = *made[i];
        }
    }
    UpdateSliderTexture(LoadSliderTexture(world));
    SetSliderConstraints(isParentUpperAnchor ? engine::Vec2{-viewSize.y, 0.0f}
                                             : engine::Vec2{-viewSize.y / 2.0f, viewSize.y / 2.0f});
    // Comes after the slider is built, because for a horizontal view this call has to switch that
    // slider off.
    SetShowSlider(true);
    return &handler;
}

float ScrollingHelper::SliderAlpha() const
{
    const engine::MeshRenderer* slider = sliderBtn.Get();
    return slider ? slider->GetColor().a : 0.0f;
}

void ScrollingHelper::SetSliderAlpha(float alpha)
{
    engine::MeshRenderer* slider = sliderBtn.Get();
    if (!slider) return;
    engine::Color color = slider->GetColor();
    color.a = alpha;
    slider->SetColor(color);
}

// Killing the earlier fade keeps two tweens from writing the same colour. The callback finds the
// helper through a handle, since the tween is held by the world's TweenManager and may finish
// after the helper is gone. deactivateAtEnd also picks the flag to clear: fadeout when set, fadein
// otherwise.
void ScrollingHelper::FadeSlider(float alpha, float duration, bool deactivateAtEnd)
{
    engine::MeshRenderer* slider = sliderBtn.Get();
    if (!slider) return;
    sliderFade.Kill();
    sliderFade = GetWorld()
                     .GetOrAddSystem<engine::TweenManager>()
                     .Fade(*slider, alpha, duration)
                     .OnComplete(
                         [self = engine::Handle<ScrollingHelper>(*this), deactivateAtEnd]
                         {
                             ScrollingHelper* helper = self.Get();
                             if (!helper) return;
                             if (deactivateAtEnd)
                             {
                                 if (engine::Object* object = helper->SliderObject())
                                     object->SetActive(false);
                                 helper->fadeout = false;
                             }
                             else
                             {
                                 helper->fadein = false;
                             }
                         });
}

void ScrollingHelper::UpdateSliderTexture(std::shared_ptr<engine::Texture> texture)
{
    // The tweens act on the old slider, so they are stopped before it is destroyed.
    if (engine::Object* old = SliderObject())
    {
        sliderFade.Kill();
        sliderMove.Kill();
        GetWorld().DestroyImmediate(*old);
    }
    engine::MeshRenderer* quad = TaskUtilsAreas::CreateSpriteQuad(std::move(texture), sliderBtnSize);
    if (!quad) return;
    sliderBtn = *quad;
    SetSliderAlpha(0.0f);
    engine::Object& slider = quad->GetObject();
    // A child of the view and not of the content, so it does not scroll away with it.
    slider.SetParent(&GetObject(), false);
    slider.SetLocalPosition({sliderBtnOffset + _viewSize.x / 2.0f - sliderBtnSize.x / 2.0f, 0.0f, -55.0f});
    // Update detects a press with a physics raycast and then checks the object's name, so dragging
    // needs both this box and the name set below.
    auto& box = slider.AddComponent<engine::BoxCollider>();
    box.size = {sliderBtnSize.x, sliderBtnSize.y, 0.0f};
    slider.SetName("sliderBtn");
    FadeSlider(0.0f, 0.0f, true);
}

// The flag lasts until the next UpdateScrolling, where TrackPointerOver writes it again.
void ScrollingHelper::OnMouseOver()
{
    if (ScrollingHandler* handler = scroller.Get()) handler->isEnable = true;
}

void ScrollingHelper::OnMouseExit()
{
    if (ScrollingHandler* handler = scroller.Get()) handler->isEnable = false;
}

// Takes the pointer into the view's local space at the view's own depth and tests it against the
// rectangle, edges included. A 600 x 800 view accepts x from -300 to 300, and y from -800 to 0
// with an upper anchor or -400 to 400 when centred. Without a camera the flag keeps its last
// value.
void ScrollingHelper::TrackPointerOver()
{
    ScrollingHandler* handler = scroller.Get();
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    if (!handler || !camera) return;
    const engine::Vec3 world = camera->ScreenToWorldPoint(InputS::mousePosition());
    const engine::Vec3 local =
        GetObject().InverseTransformPoint({world.x, world.y, GetObject().Position().z});
    const float top = upperAnchor ? 0.0f : _viewSize.y / 2.0f;
    handler->isEnable = local.x >= -_viewSize.x / 2.0f && local.x <= _viewSize.x / 2.0f && local.y <= top &&
                        local.y >= top - _viewSize.y;
}

// Runs on every frame that shows the slider for scrolling, so the guard keeps a fade from
// restarting before it ends. It also takes over from a running fade-out, whose tween FadeSlider
// kills.
void ScrollingHelper::SliderFadeIn()
{
    if (fadein) return;
    FadeSlider(1.0f, 0.3f, false);
    fadein = true;
    fadeout = false;
}

// Places the slider from the handler's position. With limits (-440, 240) and a 2000 high content
// in an 800 high view at world y 300, travel is 1200. Position 600 then gives 240 - 680 / 1200 *
// 600 = -100 in world y, and taking off the view's 300 gives the local target -400 that LocalMoveY
// needs.
void ScrollingHelper::SliderBtnUpdate(bool didScrolling)
{
    engine::Object* slider = SliderObject();
    ScrollingHandler* handler = scroller.Get();
    if (!slider || !handler) return;
    float travel = contentHeight - _viewSize.y;
    // Content that fits the view has no travel; 1 avoids a division by zero.
    if (travel <= 0.0f) travel = 1.0f;
    // An 800 high view needs content above 1480 before the slider shows, and the view itself must
    // be higher than three sliders, 240 at the default size.
    const bool needed = contentHeight > 1.85f * _viewSize.y && _viewSize.y > 3.0f * sliderBtnSize.y;
    const engine::Vec2 limits = _sliderConstraints;
    const float viewY = GetObject().Position().y;
    const float y = limits.y - (limits.y - limits.x) / travel * handler->Position().y - viewY;
    // An exact comparison is enough, since unchanged inputs give the same number again.
    if (!sliderMove.IsActive() || y != sliderTargetY)
    {
        sliderMove.Kill();
        sliderMove = GetWorld().GetOrAddSystem<engine::TweenManager>().LocalMoveY(*slider, y, 0.3f);
        sliderTargetY = y;
    }
    if (needed && didScrolling && showSlider)
    {
        idleTime = 0.0f;
        slider->SetActive(true);
        SliderFadeIn();
        return;
    }
    idleTime += GetWorld().GetTime().deltaTime;
    // The fadeout test keeps the idle frames that follow from starting the same fade over and
    // over.
    if (idleTime > 1.5f && slider->ActiveSelf() && !fadeout)
    {
        // Lets the next scroll fade the slider in again even if the last fade-in was stopped
        // before its callback cleared the flag.
        fadein = false;
        FadeSlider(0.0f, 0.7f, true);
        fadeout = true;
    }
}

// The frame of the press records the grabbed object. While the button stays down, the content is
// first set from where the slider was left in the previous frame, and the end of the method then
// moves the slider to the pointer.
void ScrollingHelper::Update()
{
    if (!showSlider) return;
    ScrollingHandler* handler = scroller.Get();
    if (!dragObj && handler) SliderBtnUpdate(handler->didScrolling);
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    engine::Object* slider = SliderObject();
    if (!camera || !slider) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    const engine::Vec2 limits = _sliderConstraints;
    if (InputS::GetMouseButtonDown(0) && !dragObj && handler && hasProtect == handler->isEnable)
    {
        const auto hit = GetWorld().GetOrAddSystem<engine::Physics>().Raycast(
            camera->ScreenPointToRay({pointer.x, pointer.y}), RayDistance);
        if (hit && hit->object->Name().find("sliderBtn") != std::string::npos)
        {
            dragObj = *hit->object;
            // Keeps the grabbed point under the pointer: a slider caught 30 above its centre stays
            // centred 30 below the pointer and does not jump.
            deltaPos = camera->ScreenToWorldPoint(pointer).y - slider->Position().y;
            slider->SetActive(true);
            SliderFadeIn();
        }
    }
    else if (InputS::GetMouseButton(0) && dragObj && handler)
    {
        // The inverse of the formula in SliderBtnUpdate: with limits (-440, 240) and 1200 of
        // travel, a slider at world y -100 gives 340 / (680 / 1200) = 600.
        const float perUnit = (limits.y - limits.x) / (contentHeight - _viewSize.y);
        SetPosition({handler->Position().x, (limits.y - slider->Position().y) / perUnit});
        isSliding = true;
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        dragObj = {};
        isSliding = false;
    }
    if (!dragObj) return;
    // During a drag the idle time is held at zero, so the wait before fading out starts at the
    // release. Both tweens are stopped so that they do not work against the pointer, and the
    // slider turns opaque at once.
    idleTime = 0.0f;
    sliderFade.Kill();
    sliderMove.Kill();
    if (auto* renderer = sliderBtn.Get()) renderer->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    engine::Vec3 position = slider->Position();
    // std::clamp needs the lower limit not to exceed the upper one, which holds while the view is
    // at least 1.5 slider heights high.
    position.y = std::clamp(camera->ScreenToWorldPoint(pointer).y - deltaPos, limits.x, limits.y);
    slider->SetPosition(position);
}

void ScrollingHelper::OnDestroy()
{
    sliderFade.Kill();
    sliderMove.Kill();
}

std::string ScrollingHelper::ContentTrfName() const
{
    const engine::Object* scrolled = scrolledObj.Get();
    return scrolled ? scrolled->Name() : std::string();
}

void ScrollingHelper::UpdateContentSize(engine::Vec2 contentSize, bool, float firstCenterOffcet,
                                        float stepItemsOffcet)
{
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    contentWidth = std::max(contentSize.x, _viewSize.x);
    contentHeight = std::max(contentSize.y, _viewSize.y);
    // Content is never narrower than the view here, so without steps this is at most half the view
    // width: a 600 wide view gives 300 for content that fits and 600 - 500 = 100 for content 1000
    // wide.
    const float viewRight = stepItemsOffcet > 0.0f ? _viewSize.x / 2.0f : _viewSize.x - contentWidth / 2.0f;
    handler->UpdateScroll(contentHeight, contentWidth, 0.0f, _viewSize.y, viewRight, _viewSize.x,
                          firstCenterOffcet, stepItemsOffcet);
}

engine::Vec2 ScrollingHelper::ContentSize() const
{
    const ScrollingHandler* handler = scroller.Get();
    return handler ? handler->ContentSize() : engine::Vec2(0.0f);
}

void ScrollingHelper::UpdateViewSize(engine::Vec2 viewSize)
{
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return;
    _viewSize = viewSize;
    // The view moves before SetSliderConstraints runs, because the limits are built from its world
    // y.
    engine::Vec3 position = GetObject().LocalPosition();
    position.y = viewSize.y / 2.0f;
    GetObject().SetLocalPosition(position);
    SetSliderConstraints(upperAnchor ? engine::Vec2{-viewSize.y, 0.0f}
                                     : engine::Vec2{-viewSize.y / 2.0f, viewSize.y / 2.0f});
    handler->UpdateScroll(contentHeight, 0.0f, 0.0f, viewSize.y, 0.0f, 0.0f, 0.0f, 0.0f);
    if (engine::BoxCollider2D* collider = ScrollerCollider.Get())
    {
        collider->size = viewSize;
        collider->offset = {collider->offset.x, upperAnchor ? -viewSize.y / 2.0f : 0.0f};
    }
    UpdateMask(viewSize);
}

// Needs both masks, so nothing happens for a horizontal view or one set up without masks. The
// masks move to the view's edges, but only the bottom one is resized: its height is the distance
// from world y -ScreenHeightUnSafe / 2 up to the view's lower edge, plus ScreenHeight and 1 more.
void ScrollingHelper::UpdateMask(engine::Vec2 viewSize)
{
    engine::DepthMask* top = masks[0].Get();
    engine::DepthMask* bottom = masks[1].Get();
    if (!top || !bottom) return;
    engine::Object& topObject = top->GetObject();
    engine::Vec3 at = topObject.LocalPosition();
    at.y = upperAnchor ? 0.0f : viewSize.y / 2.0f;
    topObject.SetLocalPosition(at);
    engine::Object& bottomObject = bottom->GetObject();
    at = bottomObject.LocalPosition();
    at.y = upperAnchor ? -viewSize.y : -viewSize.y / 2.0f;
    bottomObject.SetLocalPosition(at);
    const float viewY = GetObject().Position().y;
    bottom->size = {viewSize.x, PelluviaController::ScreenHeightUnSafe / 2.0f +
                                    (viewY - (upperAnchor ? viewSize.y : viewSize.y / 2.0f)) +
                                    PelluviaController::ScreenHeight + 1.0f};
}

bool ScrollingHelper::UpdateScrolling()
{
    ScrollingHandler* handler = scroller.Get();
    if (!handler) return false;
    // Comes first so that isEnable already matches this frame's pointer when the handler takes its
    // step.
    TrackPointerOver();
    handler->ScrollController();
    return handler->didScrolling || dragObj;
}

engine::Vec2 ScrollingHelper::Position() const
{
    const ScrollingHandler* handler = scroller.Get();
    return handler ? handler->Position() : engine::Vec2(0.0f);
}

// Goes through the handler's animation with zero duration; a slider drag uses this to move the
// content.
void ScrollingHelper::SetPosition(engine::Vec2 value)
{
    if (ScrollingHandler* handler = scroller.Get()) handler->AnimToPos(value, 0.0f);
}

// Without a handler the callback is dropped and not called.
void ScrollingHelper::AnimToPos(engine::Vec2 pos, float duration, bool isScrollPrevent,
                                std::function<void()> callback)
{
    if (ScrollingHandler* handler = scroller.Get())
        handler->AnimToPos(pos, duration, isScrollPrevent, engine::Ease::Linear, std::move(callback));
}

void ScrollingHelper::SetDoCheckIsScrollArea(bool value)
{
    if (ScrollingHandler* handler = scroller.Get()) handler->doCheckIsScrollArea = value;
}

void ScrollingHelper::DemonstrateScrolling()
{
    if (ScrollingHandler* handler = scroller.Get()) handler->DemonstrateScrolling();
}

} // namespace pelluvia
