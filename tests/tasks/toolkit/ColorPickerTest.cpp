/*
 * Drives the colour picker through injected mouse input and checks the hue, saturation and value
 * it holds afterwards. The fixture prepares input, templates and a parent panel; Open shows the
 * picker and lets it settle, and the press, move and release helpers turn world points into
 * pointer events, one step at a time. The selected colour is read through static functions of
 * ColorPicker, so it outlives a single picker, and closing also writes it to the preferences.
 * Wheel, brightness line, samples and the ways of closing are covered separately, with the sample
 * arithmetic checked without a world.
 */
#include "app/ColorUtils.h"
#include "settings/Settings.h"
#include "tasks/toolkit/ColorPicker.h"
#include "tasks/toolkit/DrawPanel.h"
#include "tests/tasks/framework/FrameworkFixture.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/io/Preferences.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <cmath>

namespace pelluvia::test
{
namespace
{

// The colour picker under a panel object at the screen's centre, opened from (300, -250); one
// world unit is one screen pixel, the origin at the centre of 1280 x 720.
class ColorPickerTest : public FrameworkTest
{
protected:
    // The base set-up comes first because it prepares the driver used here. The templates are
    // registered before a test can show the picker. With the parent at z 400 the picker opens at
    // 400 - 500 = -100; a parent at 0 would put it at -500, level with the camera.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        DrawPanel::RegisterTemplates(driver.world.GetOrAddSystem<engine::Templates>());
        parent = &driver.world.CreateObject("DrawPanel");
        // The picker opens 500 in front of its parent: in front of this fixture's camera at -500.
        parent->SetLocalPosition({0.0f, 0.0f, 400.0f});
    }

    // The default colour is fully clear, which the picker takes as "no colour given" and answers
    // with the stored one, or with its defaults on first use. The 0.6 seconds let the opening
    // finish before a test touches anything. The returned reference is good only until the picker
    // is closed.
    ColorPicker& Open(const engine::Color& initial = {0.0f, 0.0f, 0.0f, 0.0f})
    {
        ColorPicker::Show(parent, 300.0f, -250.0f, initial);
        Run(0.6);
        EXPECT_TRUE(ColorPicker::IsShown());
        return *ColorPicker::Instance();
    }

    // Shifts the centred world origin to the screen's corner by adding half of 1280 x 720: (300,
    // -250) becomes (940, 110). The move gets a step of its own so that the pointer is already in
    // place when the button goes down. The button stays down until ReleaseAt.
    void PressAt(engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
        driver.Step(frame);
        driver.world.GetInput().InjectMouseButton(0, true);
        driver.Step(frame);
    }
    // Leaves the button as it is, so between PressAt and ReleaseAt this is a drag.
    void MoveTo(engine::Vec2 world)
    {
        driver.world.GetInput().InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
        driver.Step(frame);
    }
    // Moves before letting go, with a step between, so the picker still handles the final position
    // as part of the drag.
    void ReleaseAt(engine::Vec2 world)
    {
        MoveTo(world);
        driver.world.GetInput().InjectMouseButton(0, false);
        driver.Step(frame);
    }
    void TapAt(engine::Vec2 world)
    {
        PressAt(world);
        ReleaseAt(world);
    }

    // The path is relative to the picker's object, with "/" between levels. The result of Find is
    // dereferenced unchecked, so the path has to exist. Depth is dropped because pointer input is
    // two-dimensional.
    static engine::Vec2 WorldOf(const ColorPicker& picker, std::string_view path)
    {
        const engine::Vec3 at = picker.GetObject().Find(path)->Position();
        return {at.x, at.y};
    }

    engine::Object* parent = nullptr;
};

TEST(ColorPickerSamplesTest, TheNeighboursStepRoundTheWheelAndStayInRange)
{
    struct Case
    {
        int sample;
        engine::Vec3 hsv;
        engine::Vec3 expected;
    };
    // Relative to the colour, samples 2 and 3 shift by 0.07 in hue, 0.05 in saturation and 0.01 in
    // value, in opposite directions; samples 4 and 5 shift by twice that. Hue wraps: 0.9 + 0.14 =
    // 1.04 becomes 0.04, and 0.1 - 0.14 becomes 0.96. Saturation and value are clamped to 0..1
    // instead: 0.08 - 0.1 gives 0.
    const Case cases[] = {
        {2, {0.95f, 0.5f, 0.5f}, {0.02f, 0.45f, 0.49f}},  {3, {0.95f, 0.5f, 0.5f}, {0.88f, 0.55f, 0.51f}},
        {2, {0.5f, 0.08f, 0.005f}, {0.57f, 0.03f, 0.0f}}, {4, {0.5f, 0.08f, 0.5f}, {0.64f, 0.0f, 0.48f}},
        {4, {0.9f, 0.5f, 0.01f}, {0.04f, 0.4f, 0.0f}},    {5, {0.1f, 0.95f, 0.99f}, {0.96f, 1.0f, 1.0f}},
        {3, {0.05f, 0.97f, 0.995f}, {0.98f, 1.0f, 1.0f}}, {5, {0.5f, 0.5f, 0.5f}, {0.36f, 0.6f, 0.52f}},
    };
    for (const Case& c : cases)
    {
        const engine::Vec3 got = ColorPicker::SampleHsv(c.sample, c.hsv);
        EXPECT_NEAR(got.x, c.expected.x, 1e-5f) << "sample " << c.sample << " hue " << c.hsv.x;
        EXPECT_NEAR(got.y, c.expected.y, 1e-5f) << "sample " << c.sample << " sat " << c.hsv.y;
        EXPECT_NEAR(got.z, c.expected.z, 1e-5f) << "sample " << c.sample << " value " << c.hsv.z;
    }
}

TEST_F(ColorPickerTest, ItOpensWithTheStoredColourOrTheColourItIsGivenAndStoresTheColourOnClosing)
{
    ColorPicker& first = Open();
    EXPECT_FLOAT_EQ(ColorPicker::Hue(), ColorPicker::defaultHue) << "first use: the defaults";
    EXPECT_FLOAT_EQ(ColorPicker::Sature(), ColorPicker::defaultSature);
    EXPECT_FLOAT_EQ(ColorPicker::Value(), ColorPicker::defaultValue);
    EXPECT_NE(parent->Find("PickerOverlay"), nullptr);
    // Closing takes time, so the run below has to pass before the picker counts as gone.
    // Afterwards Instance() is null and the reference "first" is not used again.
    first.DestroyPanel(false);
    Run(0.6);
    EXPECT_FALSE(ColorPicker::IsShown());
    EXPECT_EQ(ColorPicker::Instance(), nullptr);
    EXPECT_EQ(parent->Find("PickerOverlay"), nullptr) << "the overlay goes with the picker";

    // An explicit colour wins over the stored one. The tolerances allow for the rounding of
    // turning HSV into a colour and back.
    Open(ColorUtils::FromHsv(0.25f, 0.5f, 0.75f));
    EXPECT_NEAR(ColorPicker::Hue(), 0.25f, 1e-3f);
    EXPECT_NEAR(ColorPicker::Sature(), 0.5f, 1e-3f);
    EXPECT_NEAR(ColorPicker::Value(), 0.75f, 1e-3f);
    ColorPicker::Instance()->DestroyPanel(false);
    Run(0.6);
    // Closing has written the colour to the preferences, so it is read from the store here and not
    // from the picker's static state.
    const engine::Preferences* store = Settings::Store();
    ASSERT_NE(store, nullptr);
    EXPECT_NEAR(store->GetFloat("SelectedColorHue", 0.0f), 0.25f, 1e-3f);

    // The clear colour reads the stored one back.
    Open();
    EXPECT_NEAR(ColorPicker::Hue(), 0.25f, 1e-3f);
    EXPECT_NEAR(ColorPicker::Value(), 0.75f, 1e-3f);
}

TEST_F(ColorPickerTest, TheWheelSetsHueAndSaturationAndKeepsItsMarkerOnTheRim)
{
    ColorPicker& picker = Open(ColorUtils::FromHsv(0.5f, 0.5f, 1.0f));
    const engine::Vec2 c = WorldOf(picker, "ColorWheel");
    const float r = picker.colorWheelRadius;
    ASSERT_GT(r, 0.0f);
    // Saturation is the distance from the centre divided by the radius, so half a radius gives
    // 0.5. Hue starts at the top, where 0 and 1 meet; the fmod below lets a hue of exactly 1 count
    // as 0.
    PressAt({c.x, c.y + 0.5f * r});
    // Half way up from the centre: hue 0 (the top), saturation 0.5.
    EXPECT_NEAR(std::fmod(ColorPicker::Hue(), 1.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(ColorPicker::Sature(), 0.5f, 1e-2f);
    // Far to the right of the rim: on the rim, a quarter round, saturation 1.
    MoveTo({c.x + 3.0f * r, c.y});
    // Hue grows clockwise, so pointing right is a quarter turn, 0.25. The distance of three radii
    // is clamped to one, which gives saturation 1.
    EXPECT_NEAR(ColorPicker::Hue(), 0.25f, 1e-3f);
    EXPECT_NEAR(ColorPicker::Sature(), 1.0f, 1e-5f);
    // The marker stops one radius from the centre although the pointer is three radii away: only
    // the direction is followed outside the rim.
    const engine::Vec2 marker = WorldOf(picker, "ColorWheel/WheelPicker");
    EXPECT_NEAR(marker.x, c.x + r, 0.5f);
    EXPECT_NEAR(marker.y, c.y, 0.5f);
    ReleaseAt({c.x + 3.0f * r, c.y});
    // The flag marks a drag that began on the wheel. It is what lets the pointer steer from
    // outside the rim, and it must drop on release or later moves would keep changing the colour.
    EXPECT_FALSE(picker.hitToColorWheel);
    // Sample1 shows the selected colour itself, while the higher numbers show its neighbours.
    const engine::Color shown = picker.GetObject().Find("Sample1")->GetComponent<PelSprite>()->Color();
    const engine::Color expected = ColorPicker::SelectedColor();
    EXPECT_NEAR(shown.r, expected.r, 1e-4f);
    EXPECT_NEAR(shown.g, expected.g, 1e-4f);
    EXPECT_NEAR(shown.b, expected.b, 1e-4f);
}

TEST_F(ColorPickerTest, TheLineSetsTheBrightnessOnlyBetweenItsEnds)
{
    ColorPicker& picker = Open(ColorUtils::FromHsv(0.5f, 0.5f, 0.5f));
    const engine::Vec2 line = WorldOf(picker, "GradientLine");
    const float w = picker.gradientLineWidth;
    ASSERT_GT(w, 0.0f);
    // The value falls from 1 at the left end to 0 at the right, so a quarter of the width left of
    // the centre gives 0.5 + 0.25 = 0.75.
    PressAt({line.x - 0.25f * w, line.y});
    EXPECT_NEAR(ColorPicker::Value(), 0.75f, 1e-3f) << "a quarter from the left end";
    const float markerX = picker.GetObject().Find("GradientLine/GradientPicker")->LocalPosition().x;
    // This point is half a width past the right end. Unlike the wheel, the line does not clamp to
    // its edge: both the value and the marker stay where they were.
    MoveTo({line.x + w, line.y});
    EXPECT_NEAR(ColorPicker::Value(), 0.75f, 1e-3f) << "past the right end nothing changes";
    EXPECT_FLOAT_EQ(picker.GetObject().Find("GradientLine/GradientPicker")->LocalPosition().x, markerX);
    // One unit inside the right end still counts. The value there is 1 / w, close to 0, hence the
    // wider tolerance.
    MoveTo({line.x + 0.5f * w - 1.0f, line.y});
    EXPECT_NEAR(ColorPicker::Value(), 0.0f, 1e-2f);
    ReleaseAt({line.x, line.y});
}

TEST_F(ColorPickerTest, ATapOutsideOrOkAppliesTheColourAndBackKeepsTheOldOne)
{
    struct Case
    {
        const char* what;
        engine::Vec2 at;
        // True when the way of closing is to call the colour-select subscribers.
        bool applies;
    };
    const Case cases[] = {
        {"outside", {560.0f, -320.0f}, true},
        {"ok", {225.0f, 285.0f}, true},
        {"back", {-225.0f, 285.0f}, false},
    };
    for (const Case& c : cases)
    {
        int selected = 0;
        // Every pass closes the picker, so the next one has to open it again. Subscribing follows
        // the opening and comes before the tap whose effect is counted.
        Open();
        ColorPicker::SubscribeToColorSelect([&selected] { ++selected; });
        TapAt(c.at);
        Run(0.6);
        // The picker closes in all three cases; the number of calls is what tells applying from
        // going back.
        EXPECT_FALSE(ColorPicker::IsShown()) << c.what;
        EXPECT_EQ(ColorPicker::Instance(), nullptr) << c.what;
        EXPECT_EQ(selected, c.applies ? 1 : 0) << c.what;
    }
}

TEST_F(ColorPickerTest, ATappedSampleBecomesTheColour)
{
    ColorPicker& picker = Open(ColorUtils::FromHsv(0.5f, 0.5f, 0.5f));
    TapAt(WorldOf(picker, "Sample4"));
    // Sample 4 lies 0.14 further round in hue, 0.1 lower in saturation and 0.02 lower in value:
    // from (0.5, 0.5, 0.5) to (0.64, 0.4, 0.48).
    EXPECT_NEAR(ColorPicker::Hue(), 0.64f, 1e-2f);
    EXPECT_NEAR(ColorPicker::Sature(), 0.4f, 1e-2f);
    EXPECT_NEAR(ColorPicker::Value(), 0.48f, 1e-2f);
    EXPECT_TRUE(ColorPicker::IsShown()) << "a sample only changes the colour";
}

} // namespace
} // namespace pelluvia::test
