#include "tasks/drawing/DotNumberLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelluvia
{

DotNumberLayout::DotNumberLayout(float ringRadius, float numberFontSize, engine::Vec2 room)
    : dotRadius(ringRadius), fontSize(numberFontSize), roomHalf(room)
{
}

engine::Vec2 DotNumberLayout::OffsetAt(engine::Vec2 direction, engine::Vec2 half, float gap)
{
    // The box's distance from the dot grows with the offset: halve the search to the gap.
    float low = 0.0f;
    float high = gap + glm::length(half) + 1.0f;
    for (int k = 0; k < 24; ++k)
    {
        const float mid = (low + high) / 2.0f;
        (BoxToPoint(direction * mid, half, engine::Vec2{0.0f}) < gap ? low : high) = mid;
    }
    return direction * high;
}

float DotNumberLayout::BoxToPoint(engine::Vec2 centre, engine::Vec2 half, engine::Vec2 point)
{
    return glm::length(glm::max(glm::abs(point - centre) - half, engine::Vec2{0.0f}));
}

float DotNumberLayout::BoxToSegment(engine::Vec2 centre, engine::Vec2 half, const Line& line)
{
    // Sampled a unit or two apart: close enough for a number's room.
    const auto& [a, b] = line;
    const int steps = std::max(1, static_cast<int>(std::ceil(glm::length(b - a) / 2.0f)));
    float gap = std::numeric_limits<float>::max();
    for (int k = 0; k <= steps; ++k)
        gap = std::min(
            gap, BoxToPoint(centre, half, a + (b - a) * (static_cast<float>(k) / static_cast<float>(steps))));
    return gap;
}

std::vector<engine::Vec2> DotNumberLayout::Place(const std::vector<Number>& numbers,
                                                 const std::vector<Line>& lines) const
{
    // Up and right first, as on a paper dot-to-dot, then the other corners, the four sides and
    // the directions between them; at the chosen gaps in turn.
    std::vector<float> sideAngles = {31.0f, 149.0f, -31.0f, -149.0f, 90.0f, -90.0f, 0.0f, 180.0f};
    // Every eighth step of the sweep is a side already listed.
    for (int step = 0; step < 32; ++step)
        if (step % 8 != 0) sideAngles.push_back(-180.0f + 11.25f * static_cast<float>(step));
    // Beside the ring first; where that is crowded, tighter to it, then further out.
    const float gaps[] = {dotRadius + 0.3f * fontSize, dotRadius + 0.15f * fontSize,
                          dotRadius + 0.6f * fontSize, dotRadius + 0.95f * fontSize,
                          dotRadius + 1.3f * fontSize};
    // Room enough is as good as more: the first place with room enough on every count wins.
    // A faint line beside a number hides nothing; another number or dot beside it confuses.
    const float dotRoom = 0.4f * fontSize;
    const float lineRoom = 0.15f * fontSize;
    const float numberRoom = 0.3f * fontSize;
    const float ownRoom = 0.35f * fontSize;
    // Outside: within about seventy degrees of straight away from the figure's middle.
    constexpr float outsideFacing = 0.35f;
    // Outside, only a place that plainly reads as its own dot's: else the place inside stands.
    const float outsideOwnRoom = 0.5f * fontSize;

    std::vector<engine::Vec2> offsets(numbers.size(), engine::Vec2{0.0f});
    std::vector<bool> placed(numbers.size(), false);
    const auto place = [&](std::size_t i)
    {
        const Number& number = numbers[i];
        engine::Vec2 best = offsets[i];
        float bestScore = -std::numeric_limits<float>::max();
        // Outside its own figure first: inside it a number reads as a mark of the figure.
        for (const bool outsideOnly : {true, false})
            for (const float gap : gaps)
                for (const float angle : sideAngles)
                {
                    const float radians = glm::radians(angle);
                    const engine::Vec2 direction{std::cos(radians), std::sin(radians)};
                    if (outsideOnly && glm::dot(direction, number.outward) < outsideFacing) continue;
                    const engine::Vec2 offset = OffsetAt(direction, number.half, gap);
                    const engine::Vec2 at = number.dot + offset;
                    constexpr float far = std::numeric_limits<float>::max();
                    float toDots = far;
                    float toNumbers = far;
                    float toLines = far;
                    for (std::size_t j = 0; j < numbers.size(); ++j)
                    {
                        if (j == i) continue;
                        toDots = std::min(toDots, BoxToPoint(at, number.half, numbers[j].dot));
                        if (placed[j])
                            toNumbers = std::min(
                                toNumbers, glm::length(glm::max(glm::abs(at - numbers[j].dot - offsets[j]) -
                                                                    number.half - numbers[j].half,
                                                                engine::Vec2{0.0f})));
                    }
                    for (const Line& line : lines)
                        toLines = std::min(toLines, BoxToSegment(at, number.half, line));
                    // Plainly nearer its own dot than any other: read as that dot's number.
                    const float own = toDots - gap;
                    const float dotClear = toDots - dotRadius;
                    const engine::Vec2 beyond = glm::abs(at) + number.half - roomHalf;
                    const bool inside = beyond.x <= 0.0f && beyond.y <= 0.0f;
                    if (inside && dotClear >= dotRoom && toLines >= lineRoom && toNumbers >= numberRoom &&
                        own >= (outsideOnly ? outsideOwnRoom : ownRoom))
                    {
                        offsets[i] = offset;
                        return;
                    }
                    const auto share = [](float value, float room)
                    { return std::clamp(value / room, -1.0f, 1.0f); };
                    const float score = 6.0f * share(toNumbers, numberRoom) +
                                        2.0f * share(dotClear, dotRoom) + 4.0f * share(own, ownRoom) +
                                        share(toLines, lineRoom) - (inside ? 0.0f : 16.0f);
                    if (score > bestScore)
                    {
                        bestScore = score;
                        best = offset;
                    }
                }
        offsets[i] = best;
    };
    // In order first, then once more against every number placed, so that an early number
    // makes way for a later one that had no room left.
    for (std::size_t i = 0; i < numbers.size(); ++i)
    {
        place(i);
        placed[i] = true;
    }
    for (std::size_t i = 0; i < numbers.size(); ++i)
        place(i);
    return offsets;
}

} // namespace pelluvia
