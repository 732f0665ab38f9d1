#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Object.h"
#include "engine/core/Math.h"
#include "engine/tween/TweenHandle.h"

#include <array>
#include <functional>
#include <memory>
#include <string>

namespace engine
{
class BoxCollider2D;
class DepthMask;
class MeshRenderer;
class Texture;
} // namespace engine

namespace pelluvia
{

class ScrollingHandler;

// Turns an object of a screen (the view object) into a scroll view: gathers its children into a
// content object, measures them, puts a ScrollingHandler on the scrolled object, gives the view
// colliders so that touches reach it, clips a vertical view with depth masks above and below it,
// and shows a slider bar at the right edge that fades in while the content scrolls and can be
// dragged. Owners call SetScrollController once, feed new sizes through UpdateContentSize,
// UpdateViewSize and UpdateMask, and call UpdateScrolling once per frame.
//
// Scene units in the view object's space: with upperAnchor the view hangs below the object's
// origin (its top edge at local y 0), else it is centred on it. The content, the handler, the
// masks and the slider are children of the view and die with it. Main thread only.
class ScrollingHelper final : public PelluviaController
{
public:
    ScrollingHandler* Handler() const;
    // A handler exists and it scrolls or the slider is dragged.
    bool IsScrolling() const;
    void SetSliderBtnOffset(float value);
    // Never true for a horizontal view; false hides the slider at once and ends a slider drag.
    void SetShowSlider(bool value);
    // (lower, upper) relative to the view object: the slider centre's travel, inset by 0.75
    // slider heights at each end.
    void SetSliderConstraints(engine::Vec2 value);

    // The set-up below without a content object: the view's children become the content.
    ScrollingHandler* SetScrollController(DirectionMode scrollable, engine::Vec2 viewSize,
                                          bool isSetMasks = true, bool isParentUpperAnchor = true,
                                          float contentAreaExtension = 0.0f, float stepItemsOffset = 0.0f,
                                          engine::Object* parentBaseTrf = nullptr, bool isBotProtect = false,
                                          bool isTopProtect = false,
                                          engine::Color fadeColor = {0.0f, 0.0f, 0.0f, 0.0f});
    engine::Object* ContentObject() const { return contObj.Get(); }
    // Builds the view around contentObj (or the view's own children when null) of contSize;
    // Horizontal makes a horizontal view, any other direction a vertical one. stepItemsOffset > 0
    // snaps to the children (the view must have one). Returns the handler.
    ScrollingHandler* SetScrollController(engine::Object* contentObj, engine::Vec2 contSize,
                                          DirectionMode scrollable, engine::Vec2 viewSize,
                                          bool isSetMasks = true, bool isParentUpperAnchor = true,
                                          float contentAreaExtension = 0.0f, float stepItemsOffset = 0.0f,
                                          engine::Object* parentBaseTrf = nullptr, bool isBotProtect = false,
                                          bool isTopProtect = false,
                                          engine::Color fadeColor = {0.0f, 0.0f, 0.0f, 0.0f});
    // Rebuilds the slider with this picture (null: plain white).
    void UpdateSliderTexture(std::shared_ptr<engine::Texture> texture);

    void OnMouseOver() override;
    void OnMouseExit() override;
    void Update() override;
    void OnDestroy() override;

    // "content", "ContentCentreObj" or the given content object's name.
    std::string ContentTrfName() const;
    float GetBottomPosY() const { return -_viewSize.y; }
    // Raises each dimension to at least the view's and hands the bounds to the handler. isUpper
    // has no effect. Nothing before SetScrollController.
    void UpdateContentSize(engine::Vec2 contentSize, bool isUpper = true, float firstCenterOffcet = 0.0f,
                           float stepItemsOffcet = 0.0f);
    // (0, 0) before SetScrollController.
    engine::Vec2 ContentSize() const;
    // Moves the view object to local y = view height / 2, resets the handler's stops and width
    // (to the screen's), resizes the collider and the masks. Nothing before SetScrollController.
    void UpdateViewSize(engine::Vec2 viewSize);
    void UpdateMask(engine::Vec2 viewSize);
    engine::DepthMask* TopMask() const;
    engine::DepthMask* BottomMask() const;
    // Runs the handler's step; whether it scrolls or the slider is dragged. false before
    // SetScrollController. Owners call it once per frame.
    bool UpdateScrolling();
    engine::Vec2 Position() const;
    void SetPosition(engine::Vec2 value);
    void AnimToPos(engine::Vec2 pos, float duration, bool isScrollPrevent = false,
                   std::function<void()> callback = nullptr);
    void SetDoCheckIsScrollArea(bool value);
    void DemonstrateScrolling();

    engine::Vec2 ViewSize() const { return _viewSize; }
    bool IsHorizontal() const { return isHor; }
    bool UpperAnchor() const { return upperAnchor; }
    bool ShowSlider() const { return showSlider; }
    engine::Object* SliderObject() const;
    engine::Vec2 SliderConstraints() const { return _sliderConstraints; }
    float ContentHeight() const { return contentHeight; }
    float ContentWidth() const { return contentWidth; }
    // The content follows a slider drag (read by the home screen).
    bool isSliding = false;
    float sliderBtnOffset = 0.0f;
    engine::Vec2 sliderBtnSize{40.0f, 80.0f};

private:
    // The pointer is over the view's rectangle. The engine sends pointer-over only to the
    // nearest collider, while the view must count as under the pointer through the buttons
    // of its content too.
    void TrackPointerOver();
    void SliderBtnUpdate(bool didScrolling);
    void FadeSlider(float alpha, float duration, bool deactivateAtEnd);
    void SliderFadeIn();
    float SliderAlpha() const;
    void SetSliderAlpha(float alpha);

    engine::Handle<engine::Object> _tr;
    engine::Handle<ScrollingHandler> scroller;
    engine::Vec2 _viewSize{0.0f};
    bool isHor = false;
    bool upperAnchor = true;
    engine::Handle<engine::MeshRenderer> sliderBtn;
    bool showSlider = false;
    engine::Vec2 _sliderConstraints{0.0f};
    engine::Handle<engine::BoxCollider2D> ScrollerCollider;
    engine::Handle<engine::Object> contObj;
    engine::Handle<engine::Object> scrolledObj;
    bool hasProtect = false;
    float idleTime = 0.0f;
    bool fadein = false;
    bool fadeout = false;
    engine::Handle<engine::Object> dragObj;
    float deltaPos = 0.0f;
    float contentHeight = 0.0f;
    float contentWidth = 0.0f;
    std::array<engine::Handle<engine::DepthMask>, 2> masks;
    engine::TweenHandle sliderMove;
    // Where sliderMove goes, so that a frame with the same target lets it run on.
    float sliderTargetY = 0.0f;
    engine::TweenHandle sliderFade;
};

} // namespace pelluvia
