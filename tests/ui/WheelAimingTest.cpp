/*
 * Checks a wheel-shaped picker in three ways: its static angle and rounding helpers against
 * tables, whole wheels built in a test world and stepped frame by frame, and one wheel dragged by
 * a simulated pointer. The world tests share a fixture that resets the app state, sets the screen
 * metrics and can record selections through a subscription. Turning is animated, so the outcome of
 * a move is read after the driver has stepped through enough frames for the drum to come to rest.
 */
#include "ui/widgets/WheelAiming.h"

#include "tests/support/app/ResetAppState.h"
#include "tests/ui/PointerFixture.h"
#include "tests/ui/TextTestWorld.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/PelItemBase.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

TEST(WheelAimingAnglesTest, PointStepsStartAnglesAndTheItemWindow)
{
    // Seven points do not divide the circle evenly: 360 / 7 is 51 whole degrees with a delta of
    // 0.428571 left over per step. The rows with six and seven points start turned, by half a step
    // in whole degrees: 60 / 2 = 30 and 51 / 2 = 25.
    const struct Case
    {
        int points;
        int anglePoints;
        float delta;
        // In these rows the start angle is 90 minus the whole step, as in 90 - 51 = 39 for seven
        // points.
        float startAngle;
        bool startTurned;
        int shiftAngleBase;
        // The two window bounds mirror each other around point 0: the left one is the number of
        // points minus the right one, as in 8 - 2 = 6 and 7 - 2 = 5.
        int windowRight;
        int windowLeft;
    } cases[] = {
        {4, 90, 0.0f, 0.0f, false, 0, 1, 3},
        {8, 45, 0.0f, 45.0f, false, 0, 2, 6},
        {6, 60, 0.0f, 30.0f, true, 30, 2, 4},
        {7, 51, 0.428571f, 39.0f, true, 25, 2, 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.points);
        const WheelAiming::PointAngles angles = WheelAiming::AnglesFor(c.points);
        EXPECT_EQ(angles.anglePoints, c.anglePoints);
        EXPECT_NEAR(angles.delta, c.delta, 1e-4f);
        EXPECT_FLOAT_EQ(angles.startAngle, c.startAngle);
        EXPECT_EQ(angles.startTurned, c.startTurned);
        EXPECT_EQ(angles.shiftAngleBase, c.shiftAngleBase);
        EXPECT_EQ(angles.iSelPointMeshR, c.windowRight);
        EXPECT_EQ(angles.iSelPointMeshL, c.windowLeft);
    }
}

TEST(WheelAimingAnglesTest, RoundingGoesHalfAwayFromZero)
{
    // The 2.5 row tells this rule from rounding half to even, which would give 2, and the -2.5 row
    // tells it from adding a half and rounding down, which would give -2. 1.25 is exact in binary,
    // so it is a true half at one digit.
    const struct Case
    {
        double value;
        int digits;
        double rounded;
    } cases[] = {{2.5, 0, 3.0},  {-2.5, 0, -3.0}, {1.5, 0, 2.0},
                 {0.49, 0, 0.0}, {1.25, 1, 1.3},  {-1.25, 1, -1.3}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.value);
        // The tolerance is needed for 1.3, which a double cannot hold exactly.
        EXPECT_NEAR(WheelAiming::myRound(c.value, c.digits), c.rounded, 1e-9);
    }
}

TEST(WheelAimingAnglesTest, TheItemsShownFirstWhenItemsOutnumberPoints)
{
    // Ten items on eight points: items 0 to 5 on points 0 to 5, items 8 and 9 on the two
    // points just before point 0 around the rim.
    const WheelAiming::PointAngles angles = WheelAiming::AnglesFor(8);
    std::vector<int> items;
    for (int point = 0; point < 8; ++point)
        items.push_back(WheelAiming::InitialItemOfPoint(point, 10, angles));
    // Points 6 and 7 lie from the left window bound of 6 on, and their items count back from the
    // end of the list: 6 + 10 - 8 = 8 and 7 + 10 - 8 = 9.
    EXPECT_EQ(items, (std::vector<int>{0, 1, 2, 3, 4, 5, 8, 9}));
    // With fewer items than points the index must still be a valid one, and with a single item
    // only 0 is.
    EXPECT_EQ(WheelAiming::InitialItemOfPoint(7, 1, angles), 0) << "wrapped into the items there are";
}

// A wheel of text points on the test font; the drum is invisible (no material).
class WheelAimingTest : public ::test::TextTestWorld
{
protected:
    WheelAimingTest()
    {
        ::test::ResetAppState();
        // The padding and the screen size are statics that outlive a test, so each fixture sets
        // them afresh, after the reset.
        PelluviaController::padding = 9.0f;
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        owner = &driver.world.CreateObject("owner");
    }
    ~WheelAimingTest() override { ::test::ResetAppState(); }

    // Builds a wheel without a material and appends each point it reports to selected. Wheels made
    // earlier in the same test stay in the world and write to the same list, so a test that reads
    // the list should make just one.
    WheelAiming& Make(int points, std::vector<std::u16string> items)
    {
        WheelAiming* made = WheelAiming::CreateNewInstance("wheelLetters", nullptr, {200.0f, 150.0f, 200.0f},
                                                           engine::Vec3(0.0f), false, false, nullptr, true);
        EXPECT_NE(made, nullptr);
        made->CreatePointsW(points, items, {0.0f, 0.0f, 0.0f, 1.0f}, 40.0f, false, {}, 1.0f, false);
        made->SubscribeOnSelectItem(*owner, [this](int point) { selected.push_back(point); });
        return *made;
    }
    // Names the items with a letter counted up from A: Items(3) gives itemA, itemB and itemC. A
    // count above 26 would run past Z into other characters.
    static std::vector<std::u16string> Items(int count)
    {
        std::vector<std::u16string> items;
        for (int i = 0; i < count; ++i)
            items.push_back(u"item" + std::u16string(1, static_cast<char16_t>(u'A' + i)));
        return items;
    }
    // Reads the labels in point order, not item order, and includes hidden ones. With more items
    // than points the result therefore tells which part of the list the drum holds at the moment.
    static std::vector<std::u16string> Shown(const WheelAiming& wheel)
    {
        std::vector<std::u16string> texts;
        for (engine::Object* point : wheel.Points())
            texts.push_back(point->FindChild("Text")->GetComponent<IPelText>()->Text());
        return texts;
    }

    // Subscriptions are made in this object's name; it belongs to the driver's world, not to the
    // fixture.
    engine::Object* owner = nullptr;
    std::vector<int> selected;
};

TEST_F(WheelAimingTest, ADrumOfSixPointsStartsTurnedByHalfAStep)
{
    WheelAiming& wheel = Make(6, Items(6));
    // The step is 360 / 6 = 60 and the starting shift half of it, 30. No frame has run yet, so all
    // these values must be in place once the points are created.
    EXPECT_EQ(wheel.anglePoints, 60);
    EXPECT_EQ(wheel.shiftAngleBase, 30);
    EXPECT_EQ(wheel.iAngle, 60);
    EXPECT_EQ(wheel.strSelected(), u"itemA") << "point 0 faces the child";
}

TEST_F(WheelAimingTest, TheFrameTakesTheScreensColourSoItsCornersDoNotShow)
{
    // The frame's colour is checked below without a step in between, so the wheel has to pick it
    // up while it is created. The tagged camera must therefore exist first.
    engine::Object& cameraObject = driver.world.CreateObject("Main Camera");
    cameraObject.SetTag("MainCamera");
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    camera.backgroundColor = {0.99f, 0.98f, 0.95f, 1.0f};
    WheelAiming* wheel =
        WheelAiming::CreateNewInstance("wheelAge", nullptr, {200.0f, 150.0f, 200.0f}, engine::Vec3(0.0f),
                                       false, false, engine::Material::Create("Default"), true);
    ASSERT_NE(wheel, nullptr);
    const PelSprite* frame = wheel->GetObject().FindChild("wheelFrame")->GetComponent<PelSprite>();
    ASSERT_NE(frame, nullptr);
    const engine::Color shown = frame->Color();
    // The three channels differ by at least 0.01, ten times the tolerance, so swapped channels
    // would fail too.
    EXPECT_NEAR(shown.r, 0.99f, 1e-3f);
    EXPECT_NEAR(shown.g, 0.98f, 1e-3f);
    EXPECT_NEAR(shown.b, 0.95f, 1e-3f);
}

TEST_F(WheelAimingTest, ReleasesSnapToTheNearestPoint)
{
    // The results are whole multiples of the step: for seven points 100 / 51 is about 1.96, which
    // gives 2 * 51 = 102. Halves go away from zero on both sides, so 225 / 90 = 2.5 gives 270 and
    // -225 gives -270. With four points 44 is just short of half a step, and with eight points 23
    // is just past the half at 22.5.
    const struct Case
    {
        int points;
        int released;
        int snapped;
    } cases[] = {{7, 100, 102}, {4, -225, -270}, {4, 225, 270}, {4, 44, 0}, {8, 23, 45}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.points << " points at " << c.released);
        WheelAiming& wheel = Make(c.points, Items(c.points));
        EXPECT_EQ(wheel.getNextAnglePoint(c.released), c.snapped);
    }
}

TEST_F(WheelAimingTest, TenItemsOnEightPointsMoveAcrossThePointsAsTheDrumTurns)
{
    WheelAiming& wheel = Make(8, Items(10));
    EXPECT_EQ(Shown(wheel), (std::vector<std::u16string>{u"itemA", u"itemB", u"itemC", u"itemD", u"itemE",
                                                         u"itemF", u"itemI", u"itemJ"}));
    const std::vector<std::u16string> before = Shown(wheel);
    wheel.NextPoint();
    driver.Steps(60);
    EXPECT_NE(Shown(wheel), before) << "the window moved on";
    EXPECT_FALSE(wheel.isAnimating());
}

TEST_F(WheelAimingTest, NextPointTurnsOneStepAndSelectsThePointThatArrives)
{
    WheelAiming& wheel = Make(8, Items(8));
    driver.Steps(2);
    const std::u16string first = wheel.strSelected();
    wheel.NextPoint();
    // iAngle already reads 45 before a frame has run, while isAnimating tells that the drum is
    // still on its way. Code that needs the drum at rest has to ask isAnimating, not the angle.
    EXPECT_EQ(wheel.iAngle, 45);
    EXPECT_TRUE(wheel.isAnimating());
    driver.Steps(90);
    EXPECT_FALSE(wheel.isAnimating());
    EXPECT_NE(wheel.strSelected(), first);
    // The lookup by text is unambiguous only because the items all have different texts.
    EXPECT_EQ(wheel.stringIndex(wheel.strSelected()), wheel.SelectedItemIndex());
    // Calling back() on an empty vector is undefined, hence the ASSERT. Only the last report is
    // compared, so earlier reports are allowed.
    ASSERT_FALSE(selected.empty());
    EXPECT_EQ(selected.back(), wheel.SelectedPointIdx());
}

// Seen from the front, a point on the drum's far half stands where its opposite on the near half
// stands; only the near one shows its text, also once the drum has turned.
TEST_F(WheelAimingTest, OnlyTheNearHalfOfTheDrumShowsItsTexts)
{
    WheelAiming& wheel = Make(6, Items(6));
    const auto shown = [&](int point)
    {
        return wheel.Points()[static_cast<std::size_t>(point)]
            ->FindChild("Text")
            ->GetComponent<IPelText>()
            ->Visible();
    };
    // The first pass looks at the drum as it was created, the second after one step. The turn
    // started at the end of the second pass is not examined.
    for (int turn = 0; turn < 2; ++turn)
    {
        SCOPED_TRACE(turn);
        driver.Steps(90);
        EXPECT_TRUE(shown(wheel.SelectedPointIdx())) << "the point facing the child";
        // Points p and p + 3 are 3 * 60 = 180 degrees apart. Exactly one of each pair must be
        // visible, which makes three visible texts in all.
        for (int point = 0; point < 3; ++point)
            EXPECT_NE(shown(point), shown(point + 3)) << "points " << point << " and " << point + 3;
        wheel.NextPoint();
    }
}

// With the fade effect the texts darken towards the drum's edge, down to near black; each of them
// still reads on its own rim at every angle the drum turns through, a bright one as a dark one.
TEST_F(WheelAimingTest, ShadedTextsReadOnTheirRimAtEveryAngle)
{
    for (const engine::Color colour :
         {engine::Color{0.8f, 0.35f, 0.0f, 1.0f}, engine::Color{0.0f, 0.0f, 0.0f, 1.0f}})
    {
        // Make is not used here because it creates the points before the fade effect could be
        // switched on.
        WheelAiming* wheel = WheelAiming::CreateNewInstance("wheelLetters", nullptr, {200.0f, 150.0f, 200.0f},
                                                            engine::Vec3(0.0f), false, false, nullptr, true);
        ASSERT_NE(wheel, nullptr);
        wheel->SetIsFadeEffect(true);
        wheel->CreatePointsW(12, Items(12), colour, 40.0f, false, {}, 1.0f, false);
        wheel->NextPoint();
        int darkest = 0;
        // The texts are sampled at each frame of the turn, since their shading changes with the
        // angle and a check at rest would miss the angles in between.
        for (int frame = 0; frame < 40; ++frame)
        {
            driver.Steps(1);
            for (engine::Object* point : wheel->Points())
            {
                const engine::Object& label = *point->FindChild("Text");
                if (!label.GetComponent<IPelText>()->Visible()) continue;
                const auto* text = label.GetComponentInChildren<engine::Text>(true);
                ASSERT_NE(text, nullptr);
                ASSERT_TRUE(text->settings.outline.enabled);
                EXPECT_GE(ColorUtils::ContrastRatio(text->GetColor(), text->settings.outline.color), 4.5f)
                    << "frame " << frame;
                // Black has a luminance of 0 before any shading, so it is the first colour that
                // shows the drum really darkens its texts.
                darkest += ColorUtils::RelativeLuminance(text->GetColor()) < 0.05f;
            }
        }
        EXPECT_GT(darkest, 0) << "the drum shades the texts at its edge";
        // The step after Destroy lets a frame pass before the wheel for the next colour is built.
        driver.world.Destroy(wheel->GetObject());
        driver.Steps(1);
    }
}

TEST_F(WheelAimingTest, SettingTheSelectedTextMakesASmallMoveBack)
{
    WheelAiming& wheel = Make(8, Items(8));
    driver.Steps(2);
    const std::u16string first = wheel.strSelected();
    const int angle = wheel.iAngle;
    wheel.SetPoint(first);
    driver.Steps(90);
    // Only the end state is held here: whatever move the call starts, the angle and the text must
    // be back where they were after 90 frames.
    EXPECT_EQ(wheel.iAngle, angle);
    EXPECT_EQ(wheel.strSelected(), first);
}

TEST_F(WheelAimingTest, SetPointTurnsToTheAskedText)
{
    WheelAiming& wheel = Make(8, Items(8));
    driver.Steps(2);
    wheel.SetPoint(u"itemC");
    driver.Steps(120);
    EXPECT_EQ(wheel.strSelected(), u"itemC");
    EXPECT_EQ(wheel.GetNextPoint(1), u"itemD");
    // The offset does not wrap around the list: from itemC at index 2, wrapping 102 over eight
    // items would give index 6, itemG.
    EXPECT_EQ(wheel.GetNextPoint(100), u"itemC") << "past the last item: the selection";
    // An unknown text gives the item count, one past the last index, and not -1. Compare the
    // result with the count before using it as an index.
    EXPECT_EQ(wheel.stringIndex(u"nothing"), 8);
}

TEST_F(WheelAimingTest, TheHandDemonstrationWaitsTwoSeconds)
{
    WheelAiming& wheel = Make(8, Items(8));
    int shown = 0;
    // The signal is static, so wheels share it, and the handler refers to a local counter. The
    // subscription is tied to owner, an object of this test's own world.
    WheelAiming::handDemonstrationRequested.Subscribe(
        *owner,
        [&shown](engine::Vec3, const std::string& script, engine::Vec3, engine::Vec3, engine::Vec3)
        {
            ++shown;
            EXPECT_EQ(script, "move1(1.0);down(0.5);move2(1.0);move3(1.0);up(0.5)");
        });
    wheel.StartRoutine(wheel.ShowHandHelper());
    // Ten steps of 0.19 s make 1.9 s, just short of the wait; two more of 0.1 s bring it to 2.1 s,
    // just past it.
    driver.Steps(10, 0.19);
    EXPECT_EQ(shown, 0);
    driver.Steps(2, 0.1);
    EXPECT_EQ(shown, 1);
}

TEST_F(WheelAimingTest, ObjectItemsTaggedDummyTurnTheDrumOnToARealItem)
{
    std::vector<engine::Object*> items;
    for (int i = 0; i < 8; ++i)
    {
        engine::Object& item = driver.world.CreateObject("avatar" + std::to_string(i));
        // The fillers are display items tagged as the callers tag them; the object's own tag
        // does not count.
        if (i >= 5) item.AddComponent<PelItemBase>().tag1 = "dummy";
        // Item 1 remains a real item in spite of this tag, so the accepted range at the end, 0 to
        // 4, includes it.
        if (i == 1) item.SetTag("dummy");
        items.push_back(&item);
    }
    WheelAiming* wheel = WheelAiming::CreateNewInstance("wheelAvatars", nullptr, {200.0f, 150.0f, 200.0f},
                                                        engine::Vec3(0.0f), false, false, nullptr, true);
    wheel->CreatePointsObjW(8, items, 1.0f, false, "", true, false);
    driver.Steps(2);
    EXPECT_EQ(wheel->ItemsIdxes(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    wheel->SetToItemIdx(6);
    driver.Steps(5);
    // A filler can be selected directly: item 6 is still selected after five frames.
    EXPECT_EQ(wheel->SelectedItemIndex(), 6);
    // One step on from a filler lands on another filler; the check then turns on to a real item.
    wheel->NextPoint();
    // The step from item 6 lands on 5 or 7, both fillers, so at least one further turn must
    // follow. The 600 frames leave time for several.
    driver.Steps(600);
    // The lower bound is needed as well, because a negative index would pass the upper check
    // alone.
    EXPECT_GE(wheel->SelectedItemIndex(), 0);
    EXPECT_LE(wheel->SelectedItemIndex(), 4) << "a real item, not a filler";
}

// A visible drum repeats its material's texture once per two points around, on a copy of
// the material, so the caller's material (shared by other drums) keeps its own tiling.
// A framed drum shows only the texts that lie wholly within its frame's window, upright or
// tilted: a narrow drum (a code lock's column wheel) shows its front text and hides its
// neighbours, which would reach out over what stands beside the wheel; a wide one shows them too.
TEST_F(WheelAimingTest, AFramedDrumShowsOnlyTheTextsWithinItsWindow)
{
    const auto material = engine::Material::Create("Default");
    const struct Case
    {
        const char* what;
        engine::Vec3 size;
        // Degrees about the z axis. At 90 the wheel lies on its side, and the narrow drum must
        // still hide its neighbours.
        float tilt;
        bool neighboursShown;
    } cases[] = {
        {"narrow", {90.0f, 45.0f, 90.0f}, 0.0f, false},
        {"narrow, tilted", {90.0f, 40.0f, 90.0f}, 90.0f, false},
        {"wide", {520.0f, 45.0f, 520.0f}, 0.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        WheelAiming* wheel = WheelAiming::CreateNewInstance(
            "wheelNumbers", nullptr, c.size, {0.0f, 0.0f, c.tilt}, false, false, material, true);
        ASSERT_NE(wheel, nullptr);
        wheel->CreatePointsW(6, {u"10", u"11", u"12", u"13", u"14", u"15"}, {0.0f, 0.0f, 0.0f, 1.0f}, 35.0f,
                             false, {}, 1.0f, false);
        driver.Steps(30);
        int shown = 0;
        for (engine::Object* point : wheel->Points())
            if (point->FindChild("Text")->GetComponent<IPelText>()->Visible()) ++shown;
        // Checked apart from the count, since a count of one would also pass with a neighbour
        // showing in place of the front text.
        EXPECT_TRUE(wheel->Points()[static_cast<std::size_t>(wheel->SelectedPointIdx())]
                        ->FindChild("Text")
                        ->GetComponent<IPelText>()
                        ->Visible())
            << "the front text";
        // Asks for more than one text and leaves open how many neighbours fit in the wide window.
        if (c.neighboursShown)
            EXPECT_GT(shown, 1);
        else
            EXPECT_EQ(shown, 1);
        // Removes the wheel at once, without a step, so the next row does not share the world with
        // it.
        driver.world.DestroyImmediate(wheel->GetObject());
    }
}

TEST_F(WheelAimingTest, AVisibleDrumRepeatsItsTextureOncePerTwoPoints)
{
    const auto shared = engine::Material::Create("Default");
    for (const int points : {8, 7})
    {
        SCOPED_TRACE(points);
        WheelAiming* wheel = WheelAiming::CreateNewInstance("wheelTex", nullptr, {200.0f, 150.0f, 200.0f},
                                                            engine::Vec3(0.0f), false, false, shared, true);
        ASSERT_NE(wheel, nullptr);
        wheel->CreatePointsW(points, Items(points), {0.0f, 0.0f, 0.0f, 1.0f}, 40.0f, false, {}, 1.0f, false);
        const auto* drum = wheel->GetObject().FindDeep("WheelMesh")->GetComponent<engine::MeshRenderer>();
        ASSERT_NE(drum, nullptr);
        ASSERT_NE(drum->material, nullptr);
        EXPECT_NE(drum->material, shared);
        // The division is done on integers before the cast: 8 points give 4 repeats and 7 give 3,
        // not 3.5. The number of repeats stays whole, so no cut-off repeat appears where the
        // texture meets itself around the drum.
        EXPECT_FLOAT_EQ(drum->material->mainTextureScale.x, static_cast<float>(points / 2));
        EXPECT_FLOAT_EQ(drum->material->mainTextureScale.y, 1.0f);
    }
    // Checked after both wheels were built, so neither the scale of 4 nor that of 3 has reached
    // the caller's material.
    EXPECT_FLOAT_EQ(shared->mainTextureScale.x, 1.0f);
}

} // namespace
} // namespace pelluvia

namespace pelluvia
{
namespace
{

// The drum under a real pointer: a drag released between two points comes to rest on a point.
class WheelAimingDragTest : public test::PointerFixture
{
};

TEST_F(WheelAimingDragTest, ADragReleasedBetweenPointsComesToRestOnAPoint)
{
    WheelAiming* wheel = WheelAiming::CreateNewInstance("wheelLetters", nullptr, {200.0f, 150.0f, 200.0f},
                                                        engine::Vec3(0.0f), false, false, nullptr, true);
    ASSERT_NE(wheel, nullptr);
    wheel->CreatePointsW(8, {u"a", u"b", u"c", u"d", u"e", u"f", u"g", u"h"}, {0.0f, 0.0f, 0.0f, 1.0f}, 40.0f,
                         false, {}, 1.0f, false);
    Wait(0.5);
    Press({0.0f, 0.0f});
    // Six moves, from x = 2 to x = 12. These floats are exact, so the bound itself is reached, and
    // the release at the same spot adds no further drag.
    for (float x = 2.0f; x <= 12.0f; x += 2.0f)
        MoveTo({x, 0.0f});
    const int dragged = wheel->iAngle;
    // Without this condition the last check would prove nothing, as a drum already on a point has
    // no need to snap.
    ASSERT_NE(dragged, wheel->getNextAnglePoint(dragged)) << "the drag ended on a point";
    Release({12.0f, 0.0f});
    Wait(2.0);
    // The angle was taken before the release, so the drum must settle on the point nearest to
    // where it was let go and not run on to a later one.
    EXPECT_EQ(wheel->iAngle, wheel->getNextAnglePoint(dragged));
}

} // namespace
} // namespace pelluvia
