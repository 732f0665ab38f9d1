#include "ui/widgets/ItemAnim.h"

#include "tests/ui/ScreenWorldTest.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace pelluvia::test
{
namespace
{

class ItemAnimTest : public ScreenWorldTest
{
protected:
    void SetUp() override
    {
        ScreenWorldTest::SetUp();
        ItemAnim::ResetForTests();
    }
    void TearDown() override
    {
        ItemAnim::ResetForTests();
        ScreenWorldTest::TearDown();
    }

    ItemAnim& Item(std::string name = "item")
    {
        engine::Object& object = World().CreateObject(std::move(name));
        return object.AddComponent<ItemAnim>();
    }

    static engine::Vec3 At(const ItemAnim& item) { return item.GetObject().LocalPosition(); }
};

TEST_F(ItemAnimTest, LerpSnapsWithinFiveUnitsAndOtherwiseClosesByRateTimesFrame)
{
    ItemAnim& near = Item();
    near.targetPosition = {4.0f, 0.0f, 0.0f};
    near.animToTarget(true);
    driver.Step();
    EXPECT_EQ(At(near), engine::Vec3(4, 0, 0));
    EXPECT_FALSE(near.animToTarget());

    ItemAnim& far = Item();
    far.targetPosition = {100.0f, 0.0f, 0.0f};
    far.animToTarget(true);
    driver.Step();
    EXPECT_NEAR(At(far).x, 100.0f * 7.0f / 60.0f, 1e-3f);
    EXPECT_TRUE(far.animToTarget());
}

// The snap is judged after the frame's step: 5.5 units off end 4.86 off (snapped), 5.8 units
// off end 5.12 off (still moving).
TEST_F(ItemAnimTest, LerpSnapsOnlyOnceTheStepEndsCloserThanFiveUnits)
{
    const struct Case
    {
        float distance;
        bool snapped;
    } cases[] = {{5.5f, true}, {5.8f, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.distance);
        ItemAnim& item = Item();
        item.targetPosition = {0.0f, c.distance, 0.0f};
        item.animToTarget(true);
        driver.Step();
        EXPECT_EQ(!item.animToTarget(), c.snapped);
        EXPECT_NEAR(At(item).y, c.snapped ? c.distance : c.distance * 7.0f / 60.0f, 1e-4f);
    }
}

TEST_F(ItemAnimTest, LineMovesAtItsSpeedAndEndsOnTheDestination)
{
    ItemAnim& item = Item();
    item.targetPosition = {100.0f, 0.0f, 0.0f};
    item.animToTargetLine(true);
    driver.Step();
    EXPECT_NEAR(At(item).x, 850.0f / 60.0f, 1e-3f);
    // About 17 units before the end it snaps.
    int frames = 1;
    while (item.animToTargetLine() && frames < 20)
    {
        driver.Step();
        ++frames;
    }
    EXPECT_EQ(frames, 7);
    EXPECT_EQ(At(item), engine::Vec3(100, 0, 0));
}

TEST_F(ItemAnimTest, MovesDeselectAfterATenthOfASecondUnlessPrevented)
{
    ItemAnim& item = Item();
    ItemAnim& kept = Item();
    for (ItemAnim* each : {&item, &kept})
    {
        each->isSelected = true;
        each->targetPosition = {2.0f, 0.0f, 0.0f};
        each->animToTarget(true);
    }
    kept.isPreventSelect = true;
    driver.Steps(3);
    EXPECT_TRUE(item.isSelected);
    driver.Steps(5);
    EXPECT_FALSE(item.isSelected);
    EXPECT_TRUE(kept.isSelected);
}

TEST_F(ItemAnimTest, LineReturningToStartClearsAndReparents)
{
    engine::Object& home = World().CreateObject("home");
    ItemAnim& item = Item();
    item.parentTransform = &home;
    item.startPosition = {5.0f, 5.0f, 0.0f};
    item.bReturnToStartPos = true;
    item.targetPosition = {10.0f, 0.0f, 0.0f};
    item.animToTargetLine(true);
    driver.Step();
    EXPECT_EQ(item.GetObject().Parent(), &home);
    EXPECT_EQ(At(item), engine::Vec3(5, 5, 0));
}

TEST_F(ItemAnimTest, TheFirstLineMoveToEndCallsEverySubscriberOnce)
{
    ItemAnim& first = Item();
    ItemAnim& second = Item();
    int calls = 0;
    ItemAnim::OnEndAnim(first, [&calls] { ++calls; });
    ItemAnim::OnEndAnim(second, [&calls] { ++calls; });
    first.targetPosition = {1.0f, 0.0f, 0.0f};
    first.animToTargetLine(true);
    second.targetPosition = {500.0f, 0.0f, 0.0f};
    second.animToTargetLine(true);
    driver.Step();
    EXPECT_EQ(calls, 2);
    driver.Steps(60);
    EXPECT_EQ(calls, 2);
}

TEST_F(ItemAnimTest, PulseFlipsBetweenDefaultAndATenthMore)
{
    ItemAnim& item = Item();
    item.animScalePingPong(true, 0.05f);
    driver.Steps(4);
    EXPECT_FLOAT_EQ(item.GetObject().LocalScale().x, 1.1f);
    driver.Steps(4);
    EXPECT_FLOAT_EQ(item.GetObject().LocalScale().x, 1.0f);
    driver.Steps(4);
    item.animScalePingPong(false, 0.05f);
    EXPECT_FLOAT_EQ(item.GetObject().LocalScale().x, 1.0f);
}

TEST_F(ItemAnimTest, CarouselMovesWholeDegreesPerFrame)
{
    struct Case
    {
        double frame;
        int degrees;
    };
    for (const Case c : {Case{1.0 / 60.0, 1}, Case{1.0 / 120.0, 0}, Case{1.0 / 30.0, 3}})
    {
        SCOPED_TRACE(c.frame);
        ItemAnim& item = Item();
        item.setCircleMotion(90, {0, 0}, 100, 50, 100, 60, 0, false, 0.5f, nullptr);
        item.RunAnimToAngle(180);
        driver.Step(c.frame);
        EXPECT_EQ(item.Angle(), 90 + c.degrees);
    }
}

TEST_F(ItemAnimTest, CarouselGoingDownSnapsToZeroWithinHalfAStep)
{
    ItemAnim& item = Item();
    item.setCircleMotion(332, {0, 0}, 100, 50, 100, 60, 0, true, 0.5f, nullptr);
    item.angleSign(-1);
    item.RunAnimToAngle(0);
    driver.Step();
    EXPECT_EQ(item.Angle(), 0);
    EXPECT_FALSE(item.animToCircle());
    EXPECT_TRUE(item.isSelected);
    // At the front the item is 1.2 times larger, at depth circlPosZ.
    EXPECT_NEAR(item.GetObject().LocalScale().x, 1.2f, 1e-4f);
}

TEST_F(ItemAnimTest, CarouselSetUpPlacesAndShadesByDistanceFromTheFront)
{
    ItemAnim& item = Item();
    engine::SlicedSprite& body = item.GetObject().AddComponent<engine::SlicedSprite>();
    item.setCircleMotion(90, {10, 20}, 100, 50, 100, 90, 0, false, 0.36f, &body);
    EXPECT_NEAR(At(item).x, 10.0f, 1e-3f);
    EXPECT_NEAR(At(item).y, 70.0f, 1e-3f);
    EXPECT_NEAR(At(item).z, 90.0f, 1e-3f);
    EXPECT_NEAR(item.GetObject().LocalScale().x, 1.2f * (1.0f - 0.002f * 90.0f), 1e-4f);
    EXPECT_NEAR(body.color.r, 1.0f - 0.002f * 90.0f, 1e-4f);
    EXPECT_EQ(ItemAnim::AngularDistance(270), 90);
}

TEST_F(ItemAnimTest, DragPositionsStepAndFindTheNearest)
{
    ItemAnim& item = Item();
    item.itemsDragPos = {{0, 0}, {100, 0}, {200, 0}};
    EXPECT_EQ(item.animToPrevItemDrag(), -1);
    EXPECT_EQ(item.animToNextItemDrag(), 1);
    item.CompleteAnimItemDrag();
    EXPECT_EQ(At(item).x, 100.0f);
    EXPECT_EQ(item.animToNextItemDrag(), 2);
    item.CompleteAnimItemDrag();
    EXPECT_EQ(item.animToNextItemDrag(), -1);
    item.GetObject().SetLocalPosition({60, 0, 0});
    EXPECT_EQ(item.animToNearestItemDrag(), 1);
    item.setToItemPos(5);
    EXPECT_EQ(item.selItem(), 1);
    item.setToItemPos(0);
    EXPECT_EQ(At(item).x, 0.0f);
}

TEST_F(ItemAnimTest, ScaleRoutinesStepEveryFiftiethOfASecond)
{
    ItemAnim& item = Item();
    item.ScaleObjDefaultTo(1.2f, 5);
    std::vector<float> seen;
    for (int frame = 0; frame < 8; ++frame)
    {
        seen.push_back(item.GetObject().LocalScale().x);
        driver.Step(0.02);
    }
    const std::vector<float> expected{1.0f, 1.04f, 1.08f, 1.12f, 1.16f, 1.2f, 1.2f, 1.2f};
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(seen[i], expected[i], 1e-4f) << i;

    item.ScaleObjToDefault(2);
    driver.Steps(4, 0.02);
    EXPECT_FLOAT_EQ(item.GetObject().LocalScale().x, 1.0f);

    ItemAnim& doubled = Item();
    doubled.ScaleObjCurrentTo(2.0f, 0);
    EXPECT_FLOAT_EQ(doubled.GetObject().LocalScale().x, 2.0f);
    doubled.ScaleObjToCurrentDef(0);
    EXPECT_FLOAT_EQ(doubled.GetObject().LocalScale().x, 1.0f);
}

TEST_F(ItemAnimTest, ScalingBackAfterADelayStartsFromTheTargetThen)
{
    // The scale-up that runs during the delay is the one undone: the steps come down from it,
    // never from the target the item had when the return was asked for.
    ItemAnim& item = Item();
    item.ScaleObjToDefault(4, 0.1f);
    item.ScaleObjDefaultTo(2.0f, 0);
    EXPECT_FLOAT_EQ(item.GetObject().LocalScale().x, 2.0f);
    std::vector<float> seen;
    for (int frame = 0; frame < 14; ++frame)
    {
        driver.Step(0.02);
        seen.push_back(item.GetObject().LocalScale().x);
    }
    for (std::size_t i = 0; i < seen.size(); ++i)
        EXPECT_GE(seen[i], 1.0f - 1e-4f) << i;
    EXPECT_NE(std::find_if(seen.begin(), seen.end(), [](float v) { return std::abs(v - 1.75f) < 1e-4f; }),
              seen.end());
    EXPECT_FLOAT_EQ(seen.back(), 1.0f);
    EXPECT_FLOAT_EQ(item.scaleTarget, 1.0f);
}

TEST_F(ItemAnimTest, FlyAwayMovesDestroyTheItemOnArrival)
{
    engine::Object& goal = World().CreateObject("goal");
    goal.SetPosition({100, 0, 0});
    ItemAnim& lerp = Item();
    const engine::Handle<engine::Object> lerped = &lerp.GetObject();
    lerp.LerpToTransform(goal, 0.5f);
    ItemAnim& math = Item();
    const engine::Handle<engine::Object> curved = &math.GetObject();
    math.MathMoveToPosition({0, 100, 0}, 0.5f);
    driver.Steps(10);
    ASSERT_NE(curved.Get(), nullptr);
    EXPECT_NEAR(curved->Position().x, 0.0f, 1e-4f);
    driver.Steps(30);
    EXPECT_EQ(lerped.Get(), nullptr);
    EXPECT_EQ(curved.Get(), nullptr);
}

TEST_F(ItemAnimTest, EasingEquations)
{
    EXPECT_FLOAT_EQ(ItemAnim::Math_linearTween(1, 10, 20, 4), 15.0f);
    EXPECT_FLOAT_EQ(ItemAnim::Math_easeInOutQuad(1, 0, 100, 4), 12.5f);
    EXPECT_FLOAT_EQ(ItemAnim::Math_easeInOutQuad(3, 0, 100, 4), 87.5f);
    EXPECT_FLOAT_EQ(ItemAnim::Math_easeOutQuad(2, 0, 100, 4), 75.0f);
    EXPECT_DOUBLE_EQ(ItemAnim::myRound(2.345, 2), 2.35);
    EXPECT_DOUBLE_EQ(ItemAnim::myRound(-2.5, 0), -3.0);
}

} // namespace
} // namespace pelluvia::test
