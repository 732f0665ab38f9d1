#pragma once

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

namespace pelluvia
{

class ScrollingHelper;

// A developer test of horizontal scrolling: on its first frame it builds "ScrollerViewArea"
// (a touch area of screen width by a third of the screen height) holding seven flag
// pictures, each a quarter of the screen height square, side by side, and scrolls them with a
// ScrollingHelper that snaps from one picture to the next. Scene units. Main thread only.
class TestScroller final : public engine::Component
{
public:
    static constexpr int itemCount = 7;

    void Start() override;
    void Update() override;

    ScrollingHelper* Scroller() const;

private:
    engine::Handle<ScrollingHelper> scroller;
};

} // namespace pelluvia
