#pragma once

#include "engine/core/Math.h"

#include <utility>
#include <vector>

namespace pelluvia
{

// Places the numbers of a dot-to-dot picture beside their dots. All values are scene units on
// screen, relative to one origin. Each number is a box of the half size it is given; its place
// keeps the box one of a few gaps from its own dot, tried in turn, and looks for the side
// where it stands clear of the other dots, the lines between dots and the other numbers, and plainly nearer
// its own dot than any other, so that a child reads it as that dot's number. Where no side is that clear the
// clearest is taken; it never fails. A number keeps inside the room it is given (the work area,
// say), so that none stands over the title or off the screen, wherever a side inside is left.
class DotNumberLayout final
{
public:
    struct Number
    {
        engine::Vec2 dot{0.0f};
        engine::Vec2 half{0.0f};
        // Away from the middle of the dot's own figure, unit length; zero where there is none.
        // A clear place on that side, outside the figure, is taken before any other.
        engine::Vec2 outward{0.0f};
    };
    using Line = std::pair<engine::Vec2, engine::Vec2>;

    // dotRadius: the drawn ring's radius; fontSize: the numbers' font size; roomHalf: half the
    // size of the rectangle round the origin that the numbers' boxes keep inside.
    DotNumberLayout(float dotRadius, float fontSize, engine::Vec2 roomHalf);

    // The offset of each number's box centre from its dot, in the order of `numbers`.
    std::vector<engine::Vec2> Place(const std::vector<Number>& numbers, const std::vector<Line>& lines) const;

private:
    // The box centre's offset along `direction` at which the box's nearest point stands `gap`
    // from the dot.
    static engine::Vec2 OffsetAt(engine::Vec2 direction, engine::Vec2 half, float gap);
    static float BoxToPoint(engine::Vec2 centre, engine::Vec2 half, engine::Vec2 point);
    static float BoxToSegment(engine::Vec2 centre, engine::Vec2 half, const Line& line);

    float dotRadius;
    float fontSize;
    engine::Vec2 roomHalf;
};

} // namespace pelluvia
