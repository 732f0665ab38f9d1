/*
 * Checks a table of picture and room sizes against the size PictureFit::Whole returns. The smaller
 * of the two side ratios scales both sides: 400 x 100 in 200 x 200 gives min(0.5, 2) = 0.5, so 200
 * x 50.
 */
#include "ui/drawing/PictureFit.h"

#include <gtest/gtest.h>

#include <array>

namespace pelluvia::test
{
namespace
{

using engine::Vec2;

struct FitCase
{
    const char* what;
    Vec2 picture;
    Vec2 room;
    Vec2 expected;
};

TEST(PictureFitTest, APictureFillsOneSideOfItsRoomAtItsOwnProportions)
{
    const std::array cases{
        FitCase{"a wide picture fills the width", {400, 100}, {200, 200}, {200, 50}},
        FitCase{"a tall picture fills the height", {100, 400}, {200, 200}, {50, 200}},
        FitCase{"a small picture grows to the room", {10, 20}, {300, 100}, {50, 100}},
        FitCase{"a picture of the room's shape fills it", {64, 32}, {128, 64}, {128, 64}},
        FitCase{"a picture without a height takes the room", {100, 0}, {80, 60}, {80, 60}},
        FitCase{"a room without a width holds nothing", {100, 100}, {0, 60}, {0, 0}},
    };
    for (const FitCase& c : cases)
    {
        // The expectations don't end the loop, so the trace tells which case failed.
        SCOPED_TRACE(c.what);
        const Vec2 size = PictureFit::Whole(c.picture, c.room);
        EXPECT_FLOAT_EQ(size.x, c.expected.x);
        EXPECT_FLOAT_EQ(size.y, c.expected.y);
    }
}

} // namespace
} // namespace pelluvia::test
