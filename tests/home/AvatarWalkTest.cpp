/*
 * Checks the plan that AvatarWalk::PlanFor makes for an avatar at one fixed icon from the
 * positions of the previous and the next icon. A table of neighbour layouts feeds a single
 * parameterised test, which compares the facing, the standing place, the wobble and the walk's
 * target on each axis. The planner is called as a plain function, so no world or frames are
 * needed.
 */
#include "home/AvatarWalk.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace
{

using pelluvia::AvatarWalk;

// Round sizes keep the expected offsets easy to read: 0.4 and 0.3 of 100 give the 40 and 30 added
// to or taken from the targets in the table.
constexpr float size = 100.0f;
constexpr float pad = 10.0f;
// The zero vector stands for a missing neighbour; the icon itself lies at y -200, so it cannot be
// mistaken for one.
const engine::Vec3 none(0.0f);
const engine::Vec3 here(0.0f, -200.0f, 0.0f);

struct WalkCase
{
    std::string name;
    engine::Vec3 previous;
    engine::Vec3 next;
    bool walkOn;
    float facing;
    bool wobble;
    // An empty target means no movement along that axis, and it equals only another empty one, so
    // a target of 0 would fail the comparison.
    std::optional<float> toX;
    std::optional<float> toY;
};

class AvatarWalkTest : public ::testing::TestWithParam<WalkCase>
{
};

TEST_P(AvatarWalkTest, FacesItsPathAndWalksToTheNextIcon)
{
    const WalkCase& c = GetParam();
    const AvatarWalk::Plan plan = AvatarWalk::PlanFor(here, c.previous, c.next, size, pad, c.walkOn);
    EXPECT_EQ(plan.facing, c.facing);
    // With the icon at (0, -200) this is (40, -230, -5), whatever the neighbours are and whether
    // or not the avatar walks.
    EXPECT_EQ(plan.stand, engine::Vec3(here.x + 0.4f * size, here.y - 0.3f * size, -5.0f));
    EXPECT_EQ(plan.walks, c.walkOn);
    EXPECT_EQ(plan.wobble, c.wobble);
    EXPECT_EQ(plan.toX, c.toX);
    EXPECT_EQ(plan.toY, c.toY);
}

// Neighbours closer than the padding on an axis lie on neither side of it.
INSTANTIATE_TEST_SUITE_P(
    Neighbours, AvatarWalkTest,
    ::testing::Values(
        WalkCase{"AloneFacesLeft", none, none, false, -1.0f, false, {}, {}},
        WalkCase{"ComingFromTheLeft", {-300, -200, 0}, {300, -200, 0}, false, 1.0f, false, {}, {}},
        WalkCase{
            "WalksRightAlongTheRow", {-300, -200, 0}, {300, -200, 0}, true, 1.0f, true, 300.0f + 40.0f, {}},
        WalkCase{"ComingFromTheRightGoingLeft",
                 {300, -200, 0},
                 {-300, -200, 0},
                 true,
                 1.0f,
                 true,
                 -300.0f + 40.0f,
                 {}},
        WalkCase{"ComingFromTheRightAtTheRowsEnd",
                 {300, -200, 0},
                 {5, -400, 0},
                 true,
                 1.0f,
                 true,
                 {},
                 -400.0f - 30.0f},
        WalkCase{"FromAboveTurningLeft", {5, 0, 0}, {-300, -200, 0}, false, 1.0f, false, {}, {}},
        WalkCase{"FromAboveTurningRight", {5, 0, 0}, {300, -200, 0}, false, -1.0f, false, {}, {}},
        WalkCase{"DownAndLeftToTheNextSection",
                 {-300, -200, 0},
                 {-300, -500, 0},
                 true,
                 1.0f,
                 true,
                 -300.0f + 30.0f,
                 -500.0f - 40.0f},
        WalkCase{"NextWithinThePaddingStays", {-300, -200, 0}, {5, -195, 0}, true, 1.0f, false, {}, {}},
        WalkCase{"TheFirstIconStartsWithNoPrevious", none, {300, -200, 0}, true, -1.0f, true, 340.0f, {}}),
    [](const ::testing::TestParamInfo<WalkCase>& c) { return c.param.name; });

} // namespace
