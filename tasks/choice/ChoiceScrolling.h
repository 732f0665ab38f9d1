#pragma once

#include <functional>

namespace engine
{
class Object;
}

namespace pelluvia
{

class ScrollingHandler;

// The scroll moves the choose-answers lists share, and the box measure they take. The moves run
// on the handler's own routine, so they end with the scrolled content; positions are the
// handler's (scene units).
class ChoiceScrolling final
{
public:
    ChoiceScrolling() = delete;

    // The start-up hint that the list scrolls: a tenth of the screen height forwards in 0.2 s
    // (linear, the child may scroll), then back to one padding unit before where it started in
    // 0.2 s (linear, the child's scrolling blocked); then the callback.
    static void ScrollHint(ScrollingHandler& scroller, std::function<void()> callback);
    // Scrolls the list in 0.2 s (out-quad, the child's scrolling blocked) by as much as the box of
    // `target` sticks out above or below the box of `area` (world space, halves of the boxes'
    // heights times the objects' scales), then calls `then`; a target inside still waits for
    // the scroll of no distance. An object without a box counts as a point.
    static void ScrollIntoView(ScrollingHandler& scroller, const engine::Object& area,
                               const engine::Object& target, std::function<void()> then);
    // The same move for a span of world y from centre - half to centre + half and a view from
    // bottom to top (world y): a list whose area reaches behind the bottom bar ends its view at
    // the bar.
    static void ScrollSpanIntoView(ScrollingHandler& scroller, float bottom, float top, float centre,
                                   float half, std::function<void()> then);
    // Half the height of the object's box in world space (box height times the object's scale);
    // 0 without a box.
    static float BoxHalfHeight(const engine::Object& object);
};

} // namespace pelluvia
