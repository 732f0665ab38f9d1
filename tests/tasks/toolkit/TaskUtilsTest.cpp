/*
 * Exercises TaskUtils and the comparisons of StructuralExtensions with two groups of GoogleTest
 * cases. The first group calls plain functions with fixed input, covering anchors, random orders,
 * grid sizes, polygon geometry and textures; random results are judged by the properties they must
 * have, several of them over many rounds. The second group is built on the ScreenWorldTest
 * fixture: it creates objects in a World, hands them to TaskUtils and reads back the resulting
 * names, positions, sizes and components. Some state is shared with the tested code, so
 * PelluviaController::forDestroyTrf and the ColorUtils theme are set up before the calls that
 * follow them.
 */
#include "tasks/toolkit/TaskUtils.h"

#include "tasks/framework/CrystalScrt.h"
#include "tasks/toolkit/StructuralExtensions.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tests/support/LogCapture.h"
#include "tests/ui/ScreenWorldTest.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/DepthMask.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <set>
#include <string>

namespace pelluvia::test
{
namespace
{

using A = TaskUtils::Anchor;

TEST(TaskUtilsAnchorTest, TextAnchorsCountTheUpperRowFirst)
{
    // Anchors run in rows of three, and the conversion swaps the outer rows while keeping the
    // column: (2 - anchor / 3) * 3 + anchor % 3. Anchor 0 gives 6, anchor 4 stays 4 and anchor 8
    // gives 2.
    const int expected[] = {6, 7, 8, 3, 4, 5, 0, 1, 2};
    for (int anchor = 0; anchor <= 8; ++anchor)
    {
        SCOPED_TRACE(anchor);
        EXPECT_EQ(TaskUtils::AnhorToTextUiAnhor(anchor), expected[anchor]);
        // Alignment keeps the column but drops the row, so the results stay within 3 to 5: anchors
        // 1, 4 and 7 all give 4.
        EXPECT_EQ(TaskUtils::AnchorToTextAlignment(anchor), anchor % 3 + 3);
    }
    // Values on either side of the range 0 to 8 fall back to 1 instead of being run through the
    // row swap.
    EXPECT_EQ(TaskUtils::AnhorToTextUiAnhor(9), 1);
    EXPECT_EQ(TaskUtils::AnhorToTextUiAnhor(-1), 1);
    EXPECT_EQ(TaskUtils::AnchorToTextAlignment(static_cast<int>(A::UpperRight)), 5);
}

TEST(TaskUtilsAnchorTest, CompassStringsPlaceTheItemInsideTheArea)
{
    struct Case
    {
        // Matched case-sensitively: "NE" and an unknown "x" give the same zero offset as "c" and
        // the empty string. "ce" and "cw" are accepted as other spellings of "e" and "w".
        const char* anchor;
        // Offset of the item's centre from the area's centre, half the difference of the sizes on
        // each axis: (100 - 20) / 2 = 40 and (60 - 20) / 2 = 20.
        engine::Vec2 offset;
    };
    // Area 100 x 60, item 20 x 20: dx 40, dy 20.
    const Case cases[] = {
        {"c", {0, 0}},     {"", {0, 0}},       {"n", {0, 20}},   {"s", {0, -20}},  {"e", {40, 0}},
        {"ce", {40, 0}},   {"w", {-40, 0}},    {"cw", {-40, 0}}, {"ne", {40, 20}}, {"nw", {-40, 20}},
        {"se", {40, -20}}, {"sw", {-40, -20}}, {"NE", {0, 0}},   {"x", {0, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.anchor);
        EXPECT_EQ(TaskUtils::PositionFromAnchor(c.anchor, {100, 60}, {20, 20}), c.offset);
    }
    // An item larger than the area overhangs on the far side.
    EXPECT_EQ(TaskUtils::PositionFromAnchor("ne", {20, 20}, {60, 40}), engine::Vec2(-20, -10));
}

TEST(StructuralExtensionsTest, TheFirstDifferingElementDecides)
{
    const std::vector<int> a{1, 2, 3};
    EXPECT_EQ(StructuralExtensions::StructuralCompare(a, std::vector<int>{1, 2, 3}), 0);
    // The second elements, 2 against 3, settle the order; the larger 3 against 0 behind them must
    // not count.
    EXPECT_LT(StructuralExtensions::StructuralCompare(a, std::vector<int>{1, 3, 0}), 0);
    // When one sequence is a prefix of the other, the longer one is the greater.
    EXPECT_GT(StructuralExtensions::StructuralCompare(a, std::vector<int>{1, 2}), 0);
    EXPECT_TRUE(StructuralExtensions::StructuralEquals(a, std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(StructuralExtensions::StructuralEquals(a, std::vector<int>{3, 2, 1}));
}

TEST(TaskUtilsRandomTest, RandomIntIsNeverTheIdentity)
{
    // A count of 0 still yields one index, the same result as a count of 1, so callers get a
    // non-empty vector. With a single index the identity is unavoidable, and the rule in the
    // test's name starts at 2.
    EXPECT_EQ(TaskUtils::RandomInt(0), std::vector<int>{0});
    EXPECT_EQ(TaskUtils::RandomInt(1), std::vector<int>{0});
    for (int round = 0; round < 50; ++round)
    {
        // Two indices have just one order besides the identity, so this result is exact in spite
        // of the randomness.
        EXPECT_EQ(TaskUtils::RandomInt(2), (std::vector<int>{1, 0}));
        std::vector<int> order = TaskUtils::RandomInt(5);
        std::vector<int> identity(5);
        std::iota(identity.begin(), identity.end(), 0);
        EXPECT_NE(order, identity);
        // Sorting a genuine permutation of 0 to 4 must give back the identity; a repeated or lost
        // index would show here.
        std::sort(order.begin(), order.end());
        EXPECT_EQ(order, identity);
    }
}

TEST(TaskUtilsRandomTest, ShuffleLeavesNoElementInItsPlace)
{
    // Collects the distinct outcomes for three elements. Exactly two orders of 1, 2, 3 move every
    // element, so the final comparison checks both that nothing else turns up and that each of the
    // two can be reached. The rounds are many so that missing one by chance is negligible when
    // both are about equally likely.
    std::set<std::vector<int>> seen;
    for (int round = 0; round < 100; ++round)
    {
        std::vector<int> two{1, 2};
        TaskUtils::ShuffleArray(two);
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
        std::vector<int> three{1, 2, 3};
        TaskUtils::ShuffleArray(three);
        seen.insert(three);
    }
    EXPECT_EQ(seen, (std::set<std::vector<int>>{{2, 3, 1}, {3, 1, 2}}));
    // A lone element has nowhere to go and must come back unchanged rather than keep the shuffle
    // searching for another place.
    std::vector<int> one{7};
    TaskUtils::ShuffleArray(one);
    EXPECT_EQ(one, std::vector<int>{7});
}

TEST(TaskUtilsRandomTest, ShiftElementMovesTheOthersTowardsTheOldPlace)
{
    std::vector<char> a{'a', 'b', 'c', 'd'};
    // Takes the element at index 3 out and puts it back at index 1, so 'b' and 'c' each move up by
    // one. This is a rotation of the range, not a swap of two elements.
    TaskUtils::ShiftElement(a, 3, 1);
    EXPECT_EQ(a, (std::vector<char>{'a', 'd', 'b', 'c'}));
    std::vector<char> b{'a', 'b', 'c', 'd'};
    // In the other direction the target is the index in the finished vector: 'a' ends at index 2,
    // while 'b' and 'c' each move down by one.
    TaskUtils::ShiftElement(b, 0, 2);
    EXPECT_EQ(b, (std::vector<char>{'b', 'c', 'a', 'd'}));
    TaskUtils::ShiftElement(b, 2, 2);
    EXPECT_EQ(b, (std::vector<char>{'b', 'c', 'a', 'd'}));
}

TEST(TaskUtilsRandomTest, RandomStringWarnsWhenNothingCanMove)
{
    ::test::ResetAppState();
    // Has to exist before the call below, since the warning is looked up in what it captured.
    engine::LogCapture log;
    // Equal strings look the same in every order, so no shuffle can produce a different vector.
    // The function must return the input and log one warning instead of retrying without end.
    const std::vector<std::string> same{"x", "x"};
    EXPECT_EQ(TaskUtils::RandomString(same), same);
    EXPECT_EQ(log.Containing("The string array are not mixed !!!").size(), 1u);

    const std::vector<std::string> input{"a", "b", "c"};
    const std::vector<std::string> mixed = TaskUtils::RandomString(input);
    EXPECT_NE(mixed, input);
    // The shuffled order comes back as a new vector and the caller's own stays as it was.
    EXPECT_EQ(input, (std::vector<std::string>{"a", "b", "c"}));

    const std::u16string word = TaskUtils::RandomString(u"abcd");
    EXPECT_NE(word, u"abcd");
    // Comparing as multisets ignores the order but keeps the count of each character, so a dropped
    // or doubled letter fails.
    EXPECT_EQ(std::multiset<char16_t>(word.begin(), word.end()),
              (std::multiset<char16_t>{u'a', u'b', u'c', u'd'}));
    EXPECT_EQ(TaskUtils::RandomString(u"aa"), u"aa");
    ::test::ResetAppState();
}

// One row of the table below. The rows are filled by position, so the field order matters:
// swapping the two adjacent flags would still compile and would change what each row tests.
struct GridCase
{
    engine::Vec2 area;
    engine::Vec2 item;
    int count;
    bool lastColumn;
    bool force;
    // Columns in x and rows in y. Both are whole numbers, so exact comparison is fine.
    engine::Vec2 expected;
};

class OptimalGridTest : public ::testing::TestWithParam<GridCase>
{
};

TEST_P(OptimalGridTest, ChoosesColumnsAndRows)
{
    const GridCase& c = GetParam();
    EXPECT_EQ(TaskUtils::GetOptimalColRowCount(c.area, c.item, c.count, c.lastColumn, c.force), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, OptimalGridTest,
                         ::testing::Values(
                             // Square area and items.
                             GridCase{{100, 100}, {1, 1}, 4, false, false, {2, 2}},
                             GridCase{{100, 100}, {1, 1}, 4, false, true, {2, 2}},
                             // The estimate (2, 2) is short: a column is added; forced, (3, 2) beats (2, 3)
                             // on the integer ratio.
                             GridCase{{100, 100}, {1, 1}, 6, false, false, {3, 2}},
                             GridCase{{100, 100}, {1, 1}, 6, false, true, {3, 2}},
                             // A wide strip with one row takes every item into it.
                             GridCase{{1000, 100}, {1, 1}, 7, false, false, {7, 1}},
                             // Two items side by side in a wide area.
                             GridCase{{200, 100}, {1, 1}, 2, false, false, {2, 1}},
                             // Nine square items in a square area.
                             GridCase{{300, 300}, {10, 10}, 9, false, true, {3, 3}},
                             // Five items: (2, 2) is short; adding a column leaves one spare cell.
                             GridCase{{100, 100}, {1, 1}, 5, false, false, {3, 2}},
                             // Tall area: more rows than columns; two spare cells stay.
                             GridCase{{100, 400}, {1, 1}, 8, false, false, {2, 6}}));

TEST(TaskUtilsGridTest, SimpleChooserRoundsUp)
{
    // The grid may hold more cells than items: 6 x 2 gives 12 for 8 items, whereas 9 items in a
    // square area fill 3 x 3 exactly.
    EXPECT_EQ(TaskUtils::GetSimpleOptColRowCount({200, 100}, 8), engine::Vec2(6, 2));
    EXPECT_EQ(TaskUtils::GetSimpleOptColRowCount({100, 100}, 9), engine::Vec2(3, 3));
}

TEST(TaskUtilsGeometryTest, AnglesAreasAndCentroids)
{
    // Degrees, measured from the positive x axis towards positive y, for the direction from the
    // second point to the first.
    EXPECT_FLOAT_EQ(TaskUtils::GetAngleFromVector({0, 1, 0}, {0, 0, 0}), 90.0f);
    EXPECT_FLOAT_EQ(TaskUtils::GetAngleFromVector({-1, 0, 0}, {0, 0, 0}), 180.0f);
    // A right triangle with legs 4 and 3, so 4 * 3 / 2 = 6.
    EXPECT_FLOAT_EQ(TaskUtils::TrSquare(0, 0, 4, 0, 0, 3), 6.0f);
    EXPECT_EQ(TaskUtils::GetMaxSizeFromVertices({}), engine::Vec2(0, 0));
    // The result is the extent, not the largest coordinate: x runs from -3 to 4, which is 7, and y
    // from 0 to 5. No vertices at all give a zero size.
    EXPECT_EQ(TaskUtils::GetMaxSizeFromVertices({{1, 2}, {-3, 5}, {4, 0}}), engine::Vec2(7, 5));
    // An L-shape's centroid is not its corners' mean.
    const std::vector<engine::Vec2> square{{0, 0}, {2, 0}, {2, 2}, {0, 2}};
    const engine::Vec2 centre = TaskUtils::GetCenterOfPolygon(square);
    EXPECT_NEAR(centre.x, 1.0f, 1e-5f);
    EXPECT_NEAR(centre.y, 1.0f, 1e-5f);
    // Split into a 4 x 1 bar and a 1 x 3 bar, the area is 7 and the centroid is (4 * 2 + 3 * 0.5)
    // / 7, about 1.36, on both axes by symmetry. The mean of the six corners would be 10 / 6,
    // about 1.67, so the limit of 1.6 below tells the two apart.
    const std::vector<engine::Vec2> ell{{0, 0}, {4, 0}, {4, 1}, {1, 1}, {1, 4}, {0, 4}};
    const engine::Vec2 ellCentre = TaskUtils::GetCenterOfPolygon(ell);
    EXPECT_NEAR(ellCentre.x, ellCentre.y, 1e-4f);
    EXPECT_LT(ellCentre.x, 1.6f);
}

TEST(TaskUtilsTextureTest, SilhouettesChangeOnlyTheirPixels)
{
    // One pixel for each outcome: the dark opaque one is altered by both functions, while the
    // light, partly transparent one keeps its alpha of 100 in both.
    engine::Texture picture(2, 1);
    picture.SetPixel32(0, 0, {10, 20, 30, 255});
    picture.SetPixel32(1, 0, {250, 250, 250, 100});
    const auto shape = TaskUtils::GenerateSilhouette(picture);
    EXPECT_EQ(shape->GetPixel32(0, 0), (engine::Color32{252, 252, 252, 102}));
    EXPECT_EQ(shape->GetPixel32(1, 0), (engine::Color32{250, 250, 250, 100}));
    const auto old = TaskUtils::GenerateSillhouetteOld(picture);
    // Here the opaque pixel becomes fully transparent, where GenerateSilhouette gives it a new
    // colour and alpha.
    EXPECT_EQ(old->GetPixel32(0, 0).a, 0);
    EXPECT_EQ(old->GetPixel32(1, 0).a, 100);
    // Both functions write to a texture of their own, so the source can be used for the second
    // call and is intact afterwards.
    EXPECT_EQ(picture.GetPixel32(0, 0).a, 255);
}

class TaskUtilsSceneTest : public ScreenWorldTest
{
};

TEST_F(TaskUtilsSceneTest, DestroyTrfTakesTheObjectOutOfItsParentAtOnce)
{
    engine::Object& holder = World().CreateObject("forDestroy");
    // DestroyTrf parks objects under this holder, so it is set before the first call.
    PelluviaController::forDestroyTrf = &holder;
    engine::Object& parent = World().CreateObject("parent");
    engine::Object& child = World().CreateObject("child", &parent);
    // The handle reads as null once the object is destroyed, so it can be tested after the step,
    // when the reference to the child must no longer be used.
    const engine::Handle<engine::Object> gone = &child;
    TaskUtils::DestroyTrf(&child);
    EXPECT_EQ(parent.ChildCount(), 0u);
    // Removal has two stages: the child moves to the holder at once, so the parent's count is
    // right immediately, but the object itself lives on until the next step and can still be read
    // here.
    EXPECT_EQ(child.Parent(), &holder);
    driver.Step();
    EXPECT_EQ(gone.Get(), nullptr);
    // A null pointer is accepted and does nothing the test would notice, so callers need not check
    // first.
    TaskUtils::DestroyTrf(nullptr);

    engine::Object& a = World().CreateObject("a", &parent);
    engine::Object& b = World().CreateObject("b", &parent);
    TaskUtils::DestroyObjs({&a, &b});
    EXPECT_EQ(parent.ChildCount(), 0u);
    driver.Step();
    // The step clears the holder as well, so parked objects do not pile up there.
    EXPECT_EQ(holder.ChildCount(), 0u);
}

TEST_F(TaskUtilsSceneTest, MasksAreNamedSizedAndFadeOnlyWithAColour)
{
    engine::Object& view = World().CreateObject("view");
    // An empty name is replaced by "Mask". The optional trailing arguments are left out, and the
    // mask then carries neither a line nor a collider.
    engine::DepthMask* plain = TaskUtils::CreateTK2DMask("", &view, {100, 50}, {1, 2, 3}, 7.0f, 4);
    // Asserted rather than expected, because the lines below dereference the pointer and the test
    // has to stop on null.
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetObject().Name(), "Mask");
    EXPECT_EQ(plain->GetObject().LocalPosition(), engine::Vec3(1, 2, 3));
    EXPECT_EQ(plain->depth, 7.0f);
    EXPECT_EQ(plain->GetObject().GetComponent<engine::LineRenderer>(), nullptr);
    EXPECT_EQ(plain->GetObject().GetComponent<engine::BoxCollider>(), nullptr);

    engine::DepthMask* faded =
        TaskUtils::CreateTK2DMask("m", &view, {100, 50}, {}, 1.0f, 1, true, {1, 0, 0, 1}, 3);
    auto* line = faded->GetObject().GetComponent<engine::LineRenderer>();
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->points, (std::vector<engine::Vec3>{{-50, 0, -10}, {-10, 0, -10}}));
    EXPECT_EQ(line->startWidth, 100.0f);
    EXPECT_NE(faded->GetObject().GetComponent<engine::BoxCollider>(), nullptr);

    const std::vector<engine::DepthMask*> vertical =
        TaskUtils::AddVerticalMaskForView(&view, {200, 100}, 5.0f, false);
    ASSERT_EQ(vertical.size(), 2u);
    EXPECT_EQ(vertical[0]->GetObject().Name(), "oMaskTk2dTop");
    // U 720, b 0, t 50: 720 + 50 + 360 + 1.
    EXPECT_EQ(vertical[0]->size, engine::Vec2(200, 1131));
    // The view's lower edge is at -100 / 2 = -50. From there down to -360 is 310, and the extra
    // unit makes 311. The mask's object sits on that same edge, as the next check shows.
    EXPECT_EQ(vertical[1]->size, engine::Vec2(200, 311));
    EXPECT_EQ(vertical[1]->GetObject().LocalPosition(), engine::Vec3(0, -50, 0));
}

TEST_F(TaskUtilsSceneTest, PanelsGetABorderOnlyOnAnOpaqueColour)
{
    // Comes before the first panel is made and before the test reads and edits the colour table
    // further down.
    ColorUtils::UpdateColorTheme();
    engine::Object* panel = TaskUtils::CreatePanel(nullptr, {5, 6, 7}, {60, 200});
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->Name(), "Panel");
    EXPECT_EQ(panel->LocalPosition(), engine::Vec3(5, 6, 7));
    EXPECT_EQ(panel->GetComponent<PelSprite>()->Size(), engine::Vec2(60, 200));
    EXPECT_EQ(panel->FindChild("border"), nullptr);

    // Below 80 units across the corners shrink alike on both axes (60 / 80), times radiusScale;
    // from 80 on only radiusScale counts.
    struct CornerCase
    {
        engine::Vec2 size;
        float radiusScale;
        float cornerScale;
    };
    // The shorter side decides, whichever axis it is on: 200 x 40 at 0.5 gives 40 / 80 * 0.5 =
    // 0.25. A side of exactly 80 is already unshrunk, and 200 x 100 at 0.5 keeps 0.5.
    const CornerCase corners[] = {{{60, 200}, 1.0f, 0.75f},
                                  {{200, 40}, 0.5f, 0.25f},
                                  {{80, 300}, 1.0f, 1.0f},
                                  {{200, 100}, 0.5f, 0.5f}};
    for (const CornerCase& c : corners)
    {
        SCOPED_TRACE(testing::Message() << c.size.x << " x " << c.size.y << " at " << c.radiusScale);
        engine::Object* sized = TaskUtils::CreatePanel(nullptr, {}, c.size, c.radiusScale);
        ASSERT_NE(sized, nullptr);
        EXPECT_FLOAT_EQ(sized->GetComponent<engine::SpriteRenderer>()->borderScale, c.cornerScale);
        // Scaling the corners must leave the panel's visible size as requested.
        EXPECT_EQ(sized->GetComponent<PelSprite>()->Size(), c.size);
    }

    // Border 4 at corner scale 0.5: w = 8 on dimensions (400, 200).
    engine::Object* bordered =
        TaskUtils::CreatePanel(nullptr, {}, {200, 100}, 0.5f, PelluviaColors::Red, 4, PelluviaColors::Blue);
    engine::Object* border = bordered->FindChild("border");
    ASSERT_NE(border, nullptr);
    EXPECT_EQ(border->LocalPosition(), engine::Vec3(0, 0, 0.1f));
    EXPECT_EQ(border->GetComponent<PelSprite>()->Color(),
              ColorUtils::pelluviaColors.at(PelluviaColors::Blue));
    // (400 + 8) * 0.5 = 204 and (200 + 8) * 0.5 = 104. The scale cancels out, so the border adds
    // the requested 4 units per axis in total, whatever the corner scale.
    EXPECT_NEAR(border->GetComponent<PelSprite>()->Size().x, 204.0f, 1e-3f);
    EXPECT_NEAR(border->GetComponent<PelSprite>()->Size().y, 104.0f, 1e-3f);

    // A translucent panel gets no border.
    ColorUtils::pelluviaColors[PelluviaColors::Green].a = 0.9f;
    // A border width of 4 is passed here too, so its absence comes from the alpha of 0.9 set just
    // before the call.
    engine::Object* translucent =
        TaskUtils::CreatePanel(nullptr, {}, {200, 100}, 1, PelluviaColors::Green, 4);
    EXPECT_EQ(translucent->FindChild("border"), nullptr);
}

TEST_F(TaskUtilsSceneTest, TheSwipeHandleIsAShortBarWithRoundEnds)
{
    engine::Object& panel = World().CreateObject("panel");
    PelSprite* handle = TaskUtils::CreateSwipeHandlerObj(&panel, {0, 40, -1});
    ASSERT_NE(handle, nullptr);
    engine::Object& object = handle->GetObject();
    EXPECT_EQ(object.Name(), "SwipeHandler");
    EXPECT_EQ(object.Parent(), &panel);
    EXPECT_EQ(object.LocalPosition(), engine::Vec3(0, 40, -1));
    EXPECT_EQ(handle->Color(), ColorUtils::Theme(PelluviaColors::DragHandle));
    EXPECT_EQ(object.GetComponent<engine::BoxCollider>(), nullptr);
    const auto* renderer = object.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(renderer, nullptr);
    ASSERT_NE(renderer->GetSprite(), nullptr);
    EXPECT_EQ(renderer->size, engine::Vec2(45, 5.4f));
    // Each round end reaches into the bar about as far as the bar is high, so the bar runs
    // straight between them: ends of the sprite's full border would meet in the middle and
    // draw a flat lens.
    const engine::Vec4 border = renderer->GetSprite()->Border();
    // The sprite's border is in pixels; scaling it and dividing by the pixels per unit gives the
    // width of one round end in the same units as the renderer's size.
    const float endWidth = border.x * renderer->borderScale / renderer->GetSprite()->PixelsPerUnit();
    EXPECT_GT(endWidth, 0.0f);
    // With each end narrower than 5.4, the two take less than 10.8 of the 45 units and leave a
    // straight middle.
    EXPECT_LT(endWidth, renderer->size.y);
}

TEST_F(TaskUtilsSceneTest, ARandomCrystalTakesARandomScoreColour)
{
    engine::Object& parent = World().CreateObject("story");
    std::set<int> seen;
    for (int i = 0; i < 40; ++i)
    {
        CrystalScrt* crystal = TaskUtils::CreateCrystalObj(&parent, true);
        ASSERT_NE(crystal, nullptr);
        engine::Object& gem = crystal->GetObject();
        EXPECT_EQ(gem.Name(), "Crystal");
        EXPECT_EQ(gem.LocalPosition(), engine::Vec3(0, 0, -0.1f));
        const ItemAnim* anim = gem.GetComponent<ItemAnim>();
        ASSERT_NE(anim, nullptr);
        // The index must lie in 0 to 7, and the score mirrors it: index 0 is worth 7 and index 7
        // is worth 0.
        ASSERT_GE(anim->idxColorDef, 0);
        ASSERT_LE(anim->idxColorDef, 7);
        EXPECT_EQ(anim->itemScore, 7 - anim->idxColorDef);
        seen.insert(anim->idxColorDef);
        // Removes the gem at once instead of waiting for a step, so each round starts without the
        // previous crystal.
        World().DestroyImmediate(gem);
    }
    // Forty even draws from eight colours would practically never show three or fewer, so the
    // check catches a fixed or barely varying index without depending on luck.
    EXPECT_GT(seen.size(), 3u) << "the colour is drawn at random";

    CrystalScrt* plain = TaskUtils::CreateCrystalObj(&parent, false);
    ASSERT_NE(plain, nullptr);
    // Without the random flag the crystal has no ItemAnim, so code that reads the score or colour
    // index must allow for its absence.
    EXPECT_EQ(plain->GetObject().GetComponent<ItemAnim>(), nullptr);
}

TEST_F(TaskUtilsSceneTest, HorizontalMasksReachTheScreenEdges)
{
    engine::Object& view = World().CreateObject("view");
    // Moving the view off centre makes the two masks differ in width; a centred view could not
    // show whether its world position is taken into account.
    view.SetLocalPosition({100, 0, 0});
    TaskUtils::AddHorizontalMaskForView(&view, {400, 80}, 3.0f, true);
    const auto* left = view.FindChild("oMaskTk2dLeft")->GetComponent<engine::DepthMask>();
    const auto* right = view.FindChild("oMaskTk2dRight")->GetComponent<engine::DepthMask>();
    // W / 2 = 640; the view spans -100..300 in the world.
    EXPECT_EQ(left->size, engine::Vec2(540, 80));
    // From the view's right edge at 300 to the screen edge at 640 is 340, while the left mask
    // covers -640 to -100, which is 540. The height follows the view's 80.
    EXPECT_EQ(right->size, engine::Vec2(340, 80));
    // The position is local to the view: -740 plus the view's own 100 is -640, the left edge of
    // the screen.
    EXPECT_EQ(left->GetObject().LocalPosition(), engine::Vec3(-740, 0, -1));
    // With the last argument true, the left mask gets a collider and the right one does not.
    EXPECT_NE(left->GetObject().GetComponent<engine::BoxCollider>(), nullptr);
    EXPECT_EQ(right->GetObject().GetComponent<engine::BoxCollider>(), nullptr);
}

} // namespace
} // namespace pelluvia::test
