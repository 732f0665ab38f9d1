#include "ui/drawing/CalcScaleIcon.h"

#include "settings/Settings.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/app/ResetAppState.h"

#include "engine/core/World.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using Anchor = CalcScaleIcon::Anchor;
using engine::Vec2;

TEST(CalcScaleIconTest, AGridThatFitsKeepsItsScaleAndIsCentred)
{
    std::vector<Vec2> positions(4);
    const float s = CalcScaleIcon::GetObjsScaleToFitArea({100, 100}, 4, 2, 2, false, {10, 10}, {10, 10},
                                                         engine::Rect{0, 0, 600, 600}, 1.5f, positions);
    EXPECT_FLOAT_EQ(s, 1.5f);
    // Block 2 x 150 + 10 + 2 x 10 = 330 wide: cells at -80 and +80, rows at +80 and -80.
    EXPECT_EQ(positions[0], Vec2(-80, 80));
    EXPECT_EQ(positions[1], Vec2(80, 80));
    EXPECT_EQ(positions[2], Vec2(-80, -80));
    EXPECT_EQ(positions[3], Vec2(80, -80));
}

TEST(CalcScaleIconTest, AnchorsPlaceTheGridBlock)
{
    struct Case
    {
        Anchor anchor;
        Vec2 first;
    };
    // One 100 x 100 cell in a 400 x 300 area, no padding.
    const Case cases[] = {
        {Anchor::UpperLeft, {-150, 0}},  // against the left edge, centred vertically
        {Anchor::UpperCenter, {0, 100}}, // centred horizontally, against the top
        {Anchor::LowerRight, {0, 0}},    // right anchors centre both ways
        {Anchor::MiddleCenter, {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.anchor));
        std::vector<Vec2> positions(1);
        CalcScaleIcon::GetObjsScaleToFitArea({100, 100}, 1, 1, 1, false, {0, 0}, {0, 0},
                                             engine::Rect{0, 0, 400, 300}, 1.0f, positions, c.anchor);
        EXPECT_EQ(positions[0], c.first);
    }
}

TEST(CalcScaleIconTest, AGridTooLargeShrinksInStepsOf98)
{
    std::vector<Vec2> positions(1);
    const float s = CalcScaleIcon::GetObjsScaleToFitArea({100, 100}, 1, 1, 1, false, {0, 0}, {0, 0},
                                                         engine::Rect{0, 0, 90, 90}, 1.0f, positions);
    // 0.98^6 = 0.8858 is the first step that fits 90.
    EXPECT_NEAR(s, std::pow(0.98f, 6.0f), 1e-5);
    // A grid that cannot fit stops just under 0.02 after 194 steps.
    const float limit = CalcScaleIcon::GetObjsScaleToFitArea({100, 100}, 1, 1, 1, false, {0, 0}, {0, 0},
                                                             engine::Rect{0, 0, 0.5f, 0.5f}, 1.0f, positions);
    EXPECT_NEAR(limit, std::pow(0.98f, 194.0f), 1e-6);
    EXPECT_LT(limit, 0.02f);
}

TEST(CalcScaleIconTest, CentringTheLastRowCentresEveryRowAlone)
{
    std::vector<Vec2> positions(6);
    CalcScaleIcon::GetObjsScaleToFitArea({100, 100}, 4, 3, 2, false, {0, 0}, {0, 0},
                                         engine::Rect{0, 0, 600, 400}, 1.0f, positions, Anchor::MiddleCenter,
                                         true);
    // Row one: three cells centred (-100, 0, 100); row two: one cell centred (0).
    EXPECT_FLOAT_EQ(positions[0].x, -100);
    EXPECT_FLOAT_EQ(positions[1].x, 0);
    EXPECT_FLOAT_EQ(positions[2].x, 100);
    EXPECT_FLOAT_EQ(positions[3].x, 0);
    EXPECT_FLOAT_EQ(positions[3].y, -50);
}

TEST(CalcScaleIconTest, ASingleObjectIsNeverEnlarged)
{
    std::vector<Vec2> one(1);
    EXPECT_LE(CalcScaleIcon::GetObjsScaleToFitArea({{50, 50}}, {0, 0}, engine::Rect{0, 0, 500, 500}, one,
                                                   {0, 0}, 2.0f),
              1.0f);
    std::vector<Vec2> two(2);
    EXPECT_FLOAT_EQ(CalcScaleIcon::GetObjsScaleToFitArea({{50, 50}, {50, 50}}, {0, 0},
                                                         engine::Rect{0, 0, 500, 500}, two, {0, 0}, 2.0f),
                    2.0f);
    // Two objects of 100 side by side, centred in 500.
    EXPECT_FLOAT_EQ(two[0].x, -50);
    EXPECT_FLOAT_EQ(two[1].x, 50);
    EXPECT_FLOAT_EQ(two[0].y, 0);
}

TEST(CalcScaleIconTest, GivenLinesShrinkInsteadOfWrapping)
{
    const std::vector<Vec2> sizes{{100, 50}, {100, 50}, {100, 50}};
    std::vector<Vec2> wrapped(3);
    EXPECT_FLOAT_EQ(CalcScaleIcon::GetObjsScaleToFitArea(sizes, {0, 0}, engine::Rect{0, 0, 250, 400}, wrapped,
                                                         {0, 0}, 1.0f),
                    1.0f);
    EXPECT_EQ(CalcScaleIcon::RowCount(), 2);
    const std::vector<bool> oneLine{false, false, false};
    std::vector<Vec2> lined(3);
    const float s = CalcScaleIcon::GetObjsScaleToFitArea(sizes, {0, 0}, engine::Rect{0, 0, 250, 400}, lined,
                                                         {0, 0}, 1.0f, Anchor::MiddleCenter, &oneLine);
    EXPECT_LT(s, 1.0f);
    EXPECT_FLOAT_EQ(lined[0].y, lined[2].y);
}

// Two objects that fill the line's width exactly share the line; the one line is centred in the
// area, measured from its centre or, with top alignment, from its top edge.
TEST(CalcScaleIconTest, ObjectsThatFillTheLineExactlyShareIt)
{
    const std::vector<Vec2> sizes{{50, 10}, {50, 10}};
    for (const bool alignUp : {false, true})
    {
        SCOPED_TRACE(alignUp ? "from the top edge" : "from the centre");
        std::vector<Vec2> centres(2);
        EXPECT_FLOAT_EQ(CalcScaleIcon::GetObjsScaleToFitArea(sizes, {0, 0}, engine::Rect{0, 0, 100, 100},
                                                             centres, {0, 0}, 1.0f, Anchor::MiddleCenter,
                                                             nullptr, false, alignUp),
                        1.0f);
        EXPECT_EQ(CalcScaleIcon::RowCount(), 1);
        const float y = alignUp ? -50.0f : 0.0f;
        EXPECT_NEAR(centres[0].x, -25.0f, 1e-3f);
        EXPECT_NEAR(centres[1].x, 25.0f, 1e-3f);
        EXPECT_NEAR(centres[0].y, y, 1e-3f);
        EXPECT_NEAR(centres[1].y, y, 1e-3f);
    }
}

// With scaling off, lines that overflow the area by a little are still placed and centred on it,
// so they overflow by a little at each side.
TEST(CalcScaleIconTest, UnscaledLinesThatOverflowStayCentred)
{
    const std::vector<Vec2> sizes{{100, 50}, {100, 50}, {100, 50}};
    std::vector<Vec2> centres(3, Vec2{999, 999});
    EXPECT_FLOAT_EQ(CalcScaleIcon::GetObjsScaleToFitArea(sizes, {0, 10}, engine::Rect{0, 0, 250, 100},
                                                         centres, {5, 5}, 1.0f, Anchor::MiddleLeft, nullptr,
                                                         true),
                    1.0f);
    EXPECT_EQ(CalcScaleIcon::RowCount(), 2);
    EXPECT_NEAR(centres[0].y, 30.0f, 1e-3f);
    EXPECT_NEAR(centres[1].y, 30.0f, 1e-3f);
    EXPECT_NEAR(centres[2].y, -30.0f, 1e-3f) << "the second line is placed too";
    EXPECT_NEAR(centres[2].x, centres[0].x, 1e-3f);
}

TEST(CalcScaleIconTest, MissingArgumentsGiveNeutralResults)
{
    std::vector<Vec2> none;
    EXPECT_FLOAT_EQ(
        CalcScaleIcon::GetObjsScaleToFitArea({}, {0, 0}, engine::Rect{0, 0, 10, 10}, none, {0, 0}, 1.0f),
        1.0f);
    EXPECT_FALSE(CalcScaleIcon::GetObjsPosToFitWidth({}, {}, {}, {100, 100}, {0, 0}, {0, 0}).has_value());
    EXPECT_FALSE(CalcScaleIcon::GetObjsPosToFitWidth({{1, 1}}, {false}, {false}, {0, 100}, {0, 0}, {0, 0})
                     .has_value());
}

TEST(CalcScaleIconTest, WordWrapMovesAWordToTheNextLineAndIgnoresTrailingSpaces)
{
    // "ab cd" in letters of 10 x 10 within 35: "ab " on line one, "cd" on line two.
    const std::vector<Vec2> sizes(5, Vec2{10, 10});
    const std::vector<bool> spaces{false, false, true, false, false};
    const std::vector<bool> lines(5, false);
    const auto positions =
        CalcScaleIcon::GetObjsPosToFitWidth(sizes, spaces, lines, {35, 20}, {0, 0}, {0, 0});
    ASSERT_TRUE(positions.has_value());
    const auto& p = *positions;
    EXPECT_FLOAT_EQ(p[0].y, p[1].y);
    EXPECT_FLOAT_EQ(p[3].y, p[4].y);
    EXPECT_LT(p[3].y, p[0].y);
    // Both lines are 20 wide once the space is left out: centred, they start at -10.
    EXPECT_FLOAT_EQ(p[0].x, -10 + 5);
    EXPECT_FLOAT_EQ(p[3].x, -10 + 5);
}

TEST(CalcScaleIconTest, AFirstLetterWiderThanTheLineIsSkipped)
{
    const std::vector<Vec2> sizes{{50, 10}, {10, 10}};
    const auto positions = CalcScaleIcon::GetObjsPosToFitWidth(sizes, {false, false}, {false, false},
                                                               {30, 10}, {0, 0}, {0, 0}, Anchor::UpperLeft);
    ASSERT_TRUE(positions.has_value());
    EXPECT_EQ((*positions)[0], Vec2(0, 0));
    EXPECT_FLOAT_EQ((*positions)[1].x, -10);
}

TEST(CalcScaleIconTest, AWordLongerThanALineStopsTheWrap)
{
    // "a bcdef" within 30: the word after the space never fits, is moved four times, then
    // the layout stops and the rest keeps (0, 0) (no view height: nothing is centred vertically).
    const std::vector<Vec2> sizes(7, Vec2{10, 10});
    const std::vector<bool> spaces{false, true, false, false, false, false, false};
    const auto positions = CalcScaleIcon::GetObjsPosToFitWidth(sizes, spaces, std::vector<bool>(7, false),
                                                               {30, 0}, {0, 0}, {0, 0}, Anchor::UpperLeft);
    ASSERT_TRUE(positions.has_value());
    EXPECT_EQ((*positions)[6], Vec2(0, 0));
    EXPECT_EQ(CalcScaleIcon::RowCount(), 5);
}

// Only a developer outside an automatic test run gets the log console for a word too long.
TEST(CalcScaleIconTest, AWordTooLongRaisesItsEventInDeveloperModeOnly)
{
    struct Case
    {
        bool developerMode;
        bool autoTest;
        int raised;
    };
    const std::vector<Vec2> sizes(7, Vec2{10, 10});
    const std::vector<bool> spaces{false, true, false, false, false, false, false};
    for (const Case& c : {Case{true, false, 1}, Case{true, true, 0}, Case{false, false, 0}})
    {
        ::test::ResetAppState();
        const engine::ScopedTempFolder folder("pelluvia-calcscale");
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
        ::test::FrameDriver driver;
        int raised = 0;
        CalcScaleIcon::wordTooLong.Subscribe(driver.world.CreateObject("listener"), [&] { ++raised; });
        Settings::SetDeveloperMode(c.developerMode);
        Settings::SetAutoTest(c.autoTest);
        CalcScaleIcon::GetObjsPosToFitWidth(sizes, spaces, std::vector<bool>(7, false), {30, 0}, {0, 0},
                                            {0, 0}, Anchor::UpperLeft);
        // A line that wraps normally raises nothing.
        CalcScaleIcon::GetObjsPosToFitWidth(sizes, std::vector<bool>(7, true), std::vector<bool>(7, false),
                                            {30, 0}, {0, 0}, {0, 0}, Anchor::UpperLeft);
        EXPECT_EQ(raised, c.raised) << "developer " << c.developerMode << " auto test " << c.autoTest;
        ::test::ResetAppState();
    }
}

} // namespace
} // namespace pelluvia::test
