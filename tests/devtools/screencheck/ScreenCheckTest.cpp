#include "app/ColorUtils.h"
#include "devtools/screencheck/ColourContrast.h"
#include "devtools/screencheck/FindingShot.h"
#include "devtools/screencheck/MissingPieceWatch.h"
#include "devtools/screencheck/ScreenCheck.h"
#include "devtools/screencheck/ScreenCheckExceptions.h"

#include "engine/core/Camera.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/DepthMask.h"
#include "engine/render/ImageCodec.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace
{

using pelluvia::ColorUtils;
using pelluvia::ScreenCheck;
using pelluvia::ScreenFinding;
using Kind = ScreenFinding::Kind;

// Small scenes on a 1280 x 720 screen, one world unit a pixel with (0, 0) at its centre, drawn
// headless; the frame the checks read is painted by the test, as the scene would look.
class ScreenCheckTest : public ::testing::Test
{
protected:
    ScreenCheckTest() : frame(1280, 720)
    {
        driver.world.GetScreen().width = 1280;
        driver.world.GetScreen().height = 720;
        driver.world.GetOrAddSystem<engine::Renderer>();
        engine::Object& cam = driver.world.CreateObject("Camera");
        cam.SetLocalPosition({0, 0, -100});
        cam.AddComponent<engine::Camera>().orthographicSize = 360;
        Paint({0, 0, 1280, 720}, {1, 1, 1, 1});
    }

    // Pixels from the lower-left corner of the screen.
    void Paint(engine::Rect area, engine::Color colour)
    {
        for (int y = static_cast<int>(area.y); y < static_cast<int>(area.YMax()); ++y)
            for (int x = static_cast<int>(area.x); x < static_cast<int>(area.XMax()); ++x)
                frame.SetPixel(x, y, colour);
    }

    // A one-line text centred at `at` (units from the screen's centre).
    engine::Text& Label(const char* name, const char* shown, engine::Vec3 at, float size = 30.0f,
                        engine::Color colour = {0, 0, 0, 1}, engine::Object* parent = nullptr)
    {
        engine::Object& object = driver.world.CreateObject(name, parent);
        object.SetLocalPosition(at);
        auto& text = object.AddComponent<engine::Text>();
        text.SetText(shown);
        text.settings.width = 600;
        text.settings.height = size * 2.0f;
        text.settings.fontSize = size;
        text.settings.alignment = engine::TextAlignment::MiddleCenter;
        text.SetColor(colour);
        return text;
    }

    engine::Object& Quad(const char* name, engine::Vec3 at, engine::Vec2 size,
                         engine::Object* parent = nullptr)
    {
        engine::Object& object = driver.world.CreateObject(name, parent);
        object.SetLocalPosition(at);
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(engine::Sprite::Create(white, {0.5f, 0.5f}, 1.0f));
        sprite.drawMode = engine::SpriteDrawMode::Sliced;
        sprite.size = size;
        return object;
    }

    engine::Object& Button(const char* name, engine::Vec3 at, engine::Vec2 size)
    {
        engine::Object& object = Quad(name, at, size);
        object.AddComponent<engine::BoxCollider>().size = {size.x, size.y, 1.0f};
        return object;
    }

    std::vector<ScreenFinding> Check(const ScreenCheck::Options& options = {})
    {
        driver.Step();
        return ScreenCheck::Run(driver.world, frame, options);
    }

    static std::vector<std::string> Seen(const std::vector<ScreenFinding>& findings, Kind kind)
    {
        std::vector<std::string> seen;
        for (const ScreenFinding& finding : findings)
            if (finding.kind == kind) seen.push_back(finding.seen);
        return seen;
    }

    test::FrameDriver driver;
    engine::Texture frame;
    std::shared_ptr<engine::Texture> white = []
    {
        auto texture = std::make_shared<engine::Texture>(4, 4);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 4; ++x)
                texture->SetPixel(x, y, {1, 1, 1, 1});
        return texture;
    }();
};

TEST(ColourContrastTest, RatiosOfKnownPairs)
{
    using pelluvia::ColourContrast;
    struct Case
    {
        engine::Color a, b;
        float ratio;
    };
    const Case cases[] = {
        {{0, 0, 0, 1}, {1, 1, 1, 1}, 21.0f},
        {{1, 1, 1, 1}, {1, 1, 1, 1}, 1.0f},
        {{0x77 / 255.0f, 0x77 / 255.0f, 0x77 / 255.0f, 1}, {1, 1, 1, 1}, 4.48f},
        {{1, 0, 0, 1}, {1, 1, 1, 1}, 4.0f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(ColorUtils::ContrastRatio(c.a, c.b), c.ratio, 0.01f);
        EXPECT_NEAR(ColorUtils::ContrastRatio(c.b, c.a), c.ratio, 0.01f) << "the order does not matter";
    }
    EXPECT_EQ(ColourContrast::Hex({0x61 / 255.0f, 0x8C / 255.0f, 0xA0 / 255.0f, 1}), "#618CA0");
    const engine::Color half = ColourContrast::Blend({0, 0, 0, 0.5f}, {1, 1, 1, 1});
    EXPECT_NEAR(half.r, 0.5f, 1e-6f);
}

TEST_F(ScreenCheckTest, AReadableScreenPasses)
{
    Label("Title", "Old Testament", {0, 200, 0});
    engine::Object& ok = Button("OK", {0, -100, 0}, {120, 60});
    Label("Caption", "OK", {0, 0, -1}, 30.0f, {0, 0, 0, 1}, &ok);
    Label("Small print", "Choose an answer", {0, 100, 0}, 16.0f);
    Paint({580, 230, 120, 60}, {0.6f, 0.8f, 1, 1});
    EXPECT_TRUE(Check().empty());
}

// A closed panel waiting behind a depth mask drawn in scene order (the stars per language above
// the counter: the mask's origin lies behind the panel, its surface in front) is not on the
// screen; such a mask hides only what is drawn after it.
TEST_F(ScreenCheckTest, WhatADepthMaskHidesIsNotLookedAt)
{
    const engine::Color pale{0.85f, 0.85f, 0.85f, 1};
    auto mask = [&](const char* name, engine::Vec3 at)
    {
        engine::Object& object = driver.world.CreateObject(name);
        object.SetLocalPosition(at);
        auto& depthMask = object.AddComponent<engine::DepthMask>();
        depthMask.size = {800, 100};
        depthMask.depth = 10;
        depthMask.inSceneOrder = true;
    };
    Label("Hidden row", "Reward 10", {0, 200, 0}, 30.0f, pale);
    mask("Panel mask", {0, 200, 5});
    Label("Half hidden", "Reward 10", {0, 50, 0}, 30.0f, pale);
    mask("Band mask", {0, 90, 5}); // covers the upper half of its line
    Label("Drawn before", "Reward 10", {0, -100, 0}, 30.0f, pale);
    mask("Nearer mask", {0, -100, -5}); // drawn after the text
    Label("Shown", "Reward 10", {0, -250, 0}, 30.0f, pale);
    std::vector<std::string> objects;
    for (const ScreenFinding& finding : Check())
        if (finding.kind == Kind::legibility) objects.push_back(finding.object);
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (std::vector<std::string>{"Drawn before", "Half hidden", "Shown"}));
}

TEST_F(ScreenCheckTest, LowContrastNamesTheRatioTheTextAndTheBackground)
{
    Paint({0, 0, 1280, 720}, {0x61 / 255.0f, 0x8C / 255.0f, 0xA0 / 255.0f, 1});
    Label("Title", "Old Testament", {0, 0, 0}, 20.0f, {0x7A / 255.0f, 0x5A / 255.0f, 0x40 / 255.0f, 1});
    const auto seen = Seen(Check(), Kind::legibility);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].substr(0, 13), "low contrast ");
    EXPECT_NE(seen[0].find(":1 \"Old Testament\" on #618CA0"), std::string::npos) << seen[0];
}

TEST_F(ScreenCheckTest, LargeTextNeedsLessContrastAndItsOwnOutlineCounts)
{
    // 3.5:1 against white: enough from 24 px, not below.
    const engine::Color grey{0x8A / 255.0f, 0x8A / 255.0f, 0x8A / 255.0f, 1};
    Label("Large", "Large", {0, 200, 0}, 30.0f, grey);
    Label("Normal", "Normal", {0, 100, 0}, 20.0f, grey);
    engine::Text& outlined = Label("Outlined", "White on white", {0, -100, 0}, 20.0f, {1, 1, 1, 1});
    outlined.settings.outline = {true, {0, 0, 0, 1}, {2.0f, -2.0f}};
    const auto findings = Check();
    const auto seen = Seen(findings, Kind::legibility);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_NE(seen[0].find("\"Normal\""), std::string::npos) << seen[0];
}

// White on a yellow plate (a chat bubble, a button) with the default one-unit dark rim: the rim
// is too thin to read the letters against, so the plate is their background. A rim of two
// pixels and a twelfth of the em is.
TEST_F(ScreenCheckTest, AThinRimDoesNotCarryATextOffItsPlate)
{
    const engine::Color yellow{0.98f, 0.78f, 0.2f, 1};
    Paint({0, 0, 1280, 720}, yellow);
    struct Case
    {
        const char* name;
        float size;
        float rim;
        bool read;
    };
    const Case cases[] = {
        {"Thin rim", 14.0f, 1.0f, false},
        {"Two pixels", 20.0f, 2.0f, true},
        {"Two pixels on a large text", 48.0f, 2.0f, false},
        {"Wide rim", 48.0f, 4.0f, true},
    };
    float y = 250.0f;
    for (const Case& c : cases)
    {
        engine::Text& text = Label(c.name, "Good morning", {0, y, 0}, c.size, {1, 1, 1, 1});
        text.settings.outline = {true, {0.4f, 0.3f, 0.05f, 1}, {c.rim, -c.rim}};
        y -= 150.0f;
    }
    std::vector<std::string> unread;
    for (const ScreenFinding& finding : Check())
        if (finding.kind == Kind::legibility) unread.push_back(finding.object);
    std::sort(unread.begin(), unread.end());
    EXPECT_EQ(unread, (std::vector<std::string>{"Thin rim", "Two pixels on a large text"}));
}

TEST_F(ScreenCheckTest, SmallTextsAndTappablesAreNamedWithTheirSize)
{
    Label("Hint", "Best result: 0", {0, 200, 0}, 9.0f);
    Button("Key", {0, 0, 0}, {30, 22});
    Button("Wide key", {200, 0, 0}, {80, 60});
    const auto seen = Seen(Check(), Kind::size);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "small text 9 px \"Best result: 0\"");
    EXPECT_EQ(seen[1], "small tappable 30x22 px Key");
}

// A wide tap area around a small drawing (a check box in its row) is not seen as wide: the
// tappable is measured as drawn too, by its largest drawing that is not text, else its texts.
TEST_F(ScreenCheckTest, ATappableDrawnSmallerThanAFingerIsNamed)
{
    engine::Object& row = Button("Toggle row", {0, 200, 0}, {300, 60});
    row.GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0}; // the row draws nothing
    Quad("Check box", {-130, 0, -1}, {14, 14}, &row);
    Label("Caption", "Music", {20, 0, -1}, 20.0f, {0, 0, 0, 1}, &row);
    engine::Object& link = driver.world.CreateObject("Skip");
    link.SetLocalPosition({0, 0, 0});
    link.AddComponent<engine::BoxCollider>().size = {160, 60, 1};
    Label("Skip label", "Skip", {0, 0, -1}, 16.0f, {0, 0, 0, 1}, &link);
    // A list's row takes taps across the window by design: its drawing is not what a finger aims at.
    engine::Object& line = Button("List row", {0, -100, 0}, {1000, 50});
    line.GetComponent<engine::SpriteRenderer>()->color = {1, 1, 1, 0};
    Quad("Row icon", {-450, 0, -1}, {20, 20}, &line);
    engine::Object& ok = Button("OK", {0, -200, 0}, {120, 60});
    Label("OK caption", "OK", {0, 0, -1}, 30.0f, {0, 0, 0, 1}, &ok);
    const auto findings = Check();
    std::vector<std::string> small;
    for (const ScreenFinding& finding : findings)
        if (finding.kind == Kind::size) small.push_back(finding.object + ": " + finding.seen);
    ASSERT_EQ(small.size(), 2u) << ::testing::PrintToString(small);
    EXPECT_EQ(small[0].substr(0, 40), "Toggle row: small tappable drawn 14x14 p") << small[0];
    EXPECT_NE(small[0].find("(taps 300x60)"), std::string::npos) << small[0];
    EXPECT_EQ(small[1].substr(0, 27), "Skip: small tappable drawn ") << small[1];
    EXPECT_NE(small[1].find("(taps 160x60) \"Skip\""), std::string::npos) << small[1];
}

TEST_F(ScreenCheckTest, SizesScaleWithTheShorterSideOfTheScreen)
{
    Label("Hint", "Best result: 0", {0, 100, 0}, 9.0f);
    ScreenCheck::Options half;
    half.referenceHeight = 1440.0f; // this frame stands for a 360 px screen: 7 px suffice
    EXPECT_TRUE(Seen(Check(half), Kind::size).empty());
}

TEST_F(ScreenCheckTest, UnrelatedTextsMayNotOverlapButAParentsChildMay)
{
    Label("Answer", "Heaven and earth", {0, 200, 0});
    Label("Other", "Heaven and earth", {10, 200, -1});
    engine::Text& parent = Label("Button label", "Heaven and earth", {0, -200, 0});
    Label("Badge", "Heaven and earth", {0, 0, -1}, 30.0f, {0, 0, 0, 1}, &parent.GetObject());
    Label("Neighbour", "Sea", {0, 100, 0}); // near, not touching
    const auto findings = Check();
    const auto seen = Seen(findings, Kind::overlap);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(findings[0].object, "Other") << "the one drawn over the other";
    EXPECT_EQ(seen[0].substr(0, 14), "texts overlap ");
    EXPECT_NE(seen[0].find("\"Heaven and earth\" over \"Heaven and earth\""), std::string::npos) << seen[0];
}

// A list scrolled under a bar: its texts pass behind the bar, and the bar's own texts stand
// over them. Where something solid lies between, the lower text does not show: no overlap. A
// see-through veil between leaves it showing.
TEST_F(ScreenCheckTest, TextsMeetOnlyWhereNothingSolidLiesBetweenThem)
{
    Label("List/Caption", "All lessons", {0, 200, 0});
    Quad("Bar", {0, 200, -5}, {700, 80});
    Label("Bar/Title", "Level", {0, 200, -10});
    Label("List/Name", "Sea battle", {0, -100, 0});
    Quad("Veil", {0, -100, -5}, {700, 80}).GetComponent<engine::SpriteRenderer>()->color = {0, 0, 0, 0.5f};
    Label("Panel/Done", "Done", {0, -100, -10}, 30.0f, {1, 1, 1, 1});
    Paint({290, 520, 700, 80}, {1, 1, 1, 1});
    Paint({290, 220, 700, 80}, {0.5f, 0.5f, 0.5f, 1});
    std::vector<std::string> overlaps;
    for (const ScreenFinding& finding : Check())
        if (finding.kind == Kind::overlap) overlaps.push_back(finding.object + ": " + finding.seen);
    ASSERT_EQ(overlaps.size(), 1u) << ::testing::PrintToString(overlaps);
    EXPECT_EQ(overlaps[0].substr(0, 12), "Panel/Done: ") << overlaps[0];
}

// Scrolled wholly under a bar, a list's text is not read: its colour on the bar's is not
// weighed. Half under it, it is read where it shows.
TEST_F(ScreenCheckTest, ATextWhollyUnderSomethingSolidIsNotReadForContrast)
{
    const engine::Color sand{0.86f, 0.68f, 0.5f, 1.0f};
    Label("List/Under", "Sea battle", {0, 200, 0}, 30.0f, sand);
    Quad("Bar", {0, 200, -5}, {700, 80});
    Label("List/Half", "Sea battle", {0, -100, 0}, 30.0f, sand);
    Quad("Lid", {-200, -100, -5}, {400, 80});
    // Its lower part under the bar along the window's top edge, the rest beyond the edge.
    Label("List/Edge", "Sea battle", {0, 355, 0}, 30.0f, sand);
    Quad("TopBar", {0, 340, -5}, {700, 40});
    Paint({290, 520, 700, 80}, sand);
    Paint({240, 220, 400, 80}, sand);
    Paint({290, 680, 700, 40}, sand);
    std::vector<std::string> read;
    for (const ScreenFinding& finding : Check())
        if (finding.kind == Kind::legibility) read.push_back(finding.object);
    EXPECT_EQ(read, std::vector<std::string>{"List/Half"});
}

TEST_F(ScreenCheckTest, AnObjectDrawnOverPartOfATextHidesIt)
{
    Label("Answer", "Heaven", {0, 0, 0});
    Quad("Star", {-40, 0, -5}, {60, 80}); // nearer: drawn after, over the text's left half
    Label("Behind", "Earth", {0, 200, 0});
    Quad("Back", {0, 200, 5}, {200, 80}); // farther: drawn first, under the text
    Label("Covered", "Sea", {0, -200, 0});
    Quad("Lid", {0, -200, -5}, {200, 80}); // hides it whole: not seen at all
    Label("Framed", "Sky", {0, -100, 0});
    Quad("Frame", {0, -100, -5}, {200, 60}); // drawn over, but its window shows the text
    Paint({540, 240, 200, 40}, {0, 0, 0, 1});
    std::vector<ScreenFinding> overlaps;
    for (const ScreenFinding& finding : Check())
        if (finding.kind == Kind::overlap) overlaps.push_back(finding);
    ASSERT_EQ(overlaps.size(), 1u);
    EXPECT_EQ(overlaps[0].object, "Answer");
    EXPECT_EQ(overlaps[0].over, "Star");
    EXPECT_NE(overlaps[0].seen.find("\"Heaven\" under Star"), std::string::npos) << overlaps[0].seen;
}

TEST_F(ScreenCheckTest, ATappableIsHiddenByTextsAndButtonsNotByDecoration)
{
    Button("Continue", {-300, 0, 0}, {160, 60});
    Label("Story", "And God saw the light", {-300, 20, -5});
    Button("Done", {300, 0, 0}, {160, 60});
    Quad("Garland", {300, 20, -5}, {160, 40}); // a decoration over the button
    const auto findings = Check();
    std::vector<std::string> hidden;
    for (const ScreenFinding& finding : findings)
        if (finding.kind == Kind::overlap) hidden.push_back(finding.object + " under " + finding.over);
    EXPECT_EQ(hidden, (std::vector<std::string>{"Continue under Story"}));
}

TEST_F(ScreenCheckTest, WhatLiesBehindALayerOverTheWholeScreenIsNotLookedAt)
{
    Label("Task answer", "Heaven", {0, 0, 10}, 9.0f, {1, 1, 1, 1}); // small, white on white
    Quad("Dimming", {0, 0, 5}, {1280, 720}).GetComponent<engine::SpriteRenderer>()->color = {0, 0, 0, 0.5f};
    Label("Dialog", "Try again", {0, 100, 0}, 9.0f);
    const auto findings = Check();
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(findings[0].object, "Dialog");
}

TEST_F(ScreenCheckTest, AHiddenScreenMayDrawOnlyWhereItIsCoveredWhole)
{
    // A small caption shows through beside a large covered grid of the same hidden screen.
    engine::Object& home = driver.world.CreateObject("Home");
    engine::Object& content = driver.world.CreateObject("Content", &home);
    Quad("Caption", {0, 320, 700}, {120, 30}, &content);
    Quad("Grid", {0, -50, 700}, {1200, 500}, &content);
    Quad("Lesson background", {0, -50, 0}, {1280, 560}); // opaque, over the grid only
    ScreenCheck::Options options;
    options.behind = {&home};
    const auto findings = Check(options);
    const auto seen = Seen(findings, Kind::order);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(findings[0].object, "Home/Content/Caption");
    EXPECT_NE(seen[0].find("hidden screen drawn: Home/Content/Caption"), std::string::npos) << seen[0];
}

TEST_F(ScreenCheckTest, TextsAndTappablesOutsideTheWindowOrUnderTheBottomBar)
{
    Label("Edge", "Land", {640, 0, 0});     // half out on the right
    Label("Low", "Earth", {0, -340, 0});    // under the bottom bar
    Button("Done", {0, 360, 0}, {100, 60}); // half out at the top
    engine::Object& bar = Quad("Bottom bar", {0, -330, 0}, {1280, 60});
    Label("Bar caption", "Next", {0, 0, -1}, 30.0f, {0, 0, 0, 1}, &bar);
    ScreenCheck::Options options;
    options.coveredOwners = {&bar};
    const auto findings = Check(options);
    std::vector<std::string> objects;
    for (const ScreenFinding& finding : findings)
        if (finding.kind == Kind::offScreen) objects.push_back(finding.object);
    std::sort(objects.begin(), objects.end());
    EXPECT_EQ(objects, (std::vector<std::string>{"Done", "Edge", "Low"}));
}

TEST_F(ScreenCheckTest, TheIgnoredHandIsNeitherCheckedNorDrawingOver)
{
    Label("Answer", "Heaven", {0, 0, 0});
    // The hand presses the answer: most of the answer's box shows the hand's dark pixels, which
    // are not what the answer is read against.
    engine::Object& hand = Quad("Hand", {40, 0, -50}, {120, 80});
    Paint({620, 320, 120, 80}, {0.15f, 0.1f, 0.05f, 1});
    Label("Hand caption", "x", {0, 0, -1}, 6.0f, {0, 0, 0, 1}, &hand);
    ScreenCheck::Options options;
    options.ignored = {&hand};
    EXPECT_TRUE(Check(options).empty());
}

TEST_F(ScreenCheckTest, WhatIsDrawnInFrontOfATextIsNotReadAsItsBackground)
{
    Label("Answer", "Heaven", {0, 0, 0});
    // A figure steps in front of most of the answer: its dark pixels lie over the letters, not
    // behind them, and the overlap check tells what it hides.
    Quad("Figure", {40, 0, -50}, {120, 80});
    Paint({620, 320, 120, 80}, {0.5f, 0.1f, 0.1f, 1});
    const auto findings = Check();
    EXPECT_TRUE(Seen(findings, Kind::legibility).empty());
    EXPECT_FALSE(Seen(findings, Kind::overlap).empty());
}

// A web page that drew nothing shows the window in one colour, or a smooth gradient, with only
// the bottom bar and the pointing hand on it; a screen with a caption on it is not blank.
TEST_F(ScreenCheckTest, AScreenOfOnePlainColourIsBlank)
{
    engine::Object& task = driver.world.CreateObject("Task");
    Quad("Page", {0, 0, 10}, {1280, 720}, &task);
    engine::Object& bar = Quad("Bottom bar", {0, -330, 0}, {1280, 60});
    engine::Object& hand = Quad("Hand", {0, 0, -50}, {120, 120});
    ScreenCheck::Options options;
    options.content = &task;
    options.coveredOwners = {&bar};
    options.ignored = {&hand};
    const auto paintBarAndHand = [&]
    {
        for (int x = 40; x < 1280; x += 320)
            Paint({static_cast<float>(x), 10, 60, 40}, {0.9f, 0.35f, 0.05f, 1});
        Paint({580, 300, 120, 120}, {0.9f, 0.75f, 0.6f, 1});
        Paint({600, 320, 40, 40}, {0.3f, 0.2f, 0.1f, 1});
    };
    const auto blank = [&] { return Seen(Check(options), Kind::blank); };

    Paint({0, 0, 1280, 720}, {1, 0.97f, 0.9f, 1});
    paintBarAndHand();
    auto seen = blank();
    ASSERT_EQ(seen.size(), 1u) << "all beige";
    EXPECT_EQ(seen[0], "blank screen: 0.0 % of it shows anything but #FFF7E6");

    for (int y = 60; y < 720; ++y)
        Paint({0, static_cast<float>(y), 1280, 1},
              {1, 0.97f - 0.12f * static_cast<float>(y) / 720.0f, 0.9f, 1});
    EXPECT_EQ(blank().size(), 1u) << "a smooth gradient";

    Paint({0, 0, 1280, 720}, {1, 1, 1, 1});
    paintBarAndHand();
    for (int x = 400; x < 880; x += 12)
        Paint({static_cast<float>(x), 560, 6, 40}, {0.2f, 0.2f, 0.2f, 1});
    EXPECT_TRUE(blank().empty()) << "a caption";

    ScreenCheck::Options noContent = options;
    noContent.content = nullptr;
    Paint({0, 0, 1280, 720}, {1, 1, 1, 1});
    EXPECT_TRUE(Seen(Check(noContent), Kind::blank).empty()) << "looked for on a screen's content only";
}

// The lesson names the task's pictures; a decoded picture's texture is named by its path.
TEST_F(ScreenCheckTest, APictureTheLessonNamesMustBeDrawn)
{
    const auto picture = [&](const char* name, const char* path, engine::Vec3 at)
    {
        auto texture = std::make_shared<engine::Texture>(4, 4);
        texture->Fill({0.3f, 0.5f, 0.9f, 1});
        texture->name = path;
        engine::Object& object = driver.world.CreateObject(name);
        object.SetLocalPosition(at);
        auto& sprite = object.AddComponent<engine::SpriteRenderer>();
        sprite.SetSprite(engine::Sprite::Create(texture, {0.5f, 0.5f}, 1.0f));
        sprite.drawMode = engine::SpriteDrawMode::Sliced;
        sprite.size = {200, 200};
        return &sprite;
    };
    picture("Boat", "/data/lessons/103/raster/640/boat.png", {-300, 0, 0});
    picture("Sailboat", "/data/lessons/103/raster/640/sailboat.png", {0, 0, 0});
    picture("Away", "/data/lessons/103/raster/640/sheep.png", {2000, 0, 0}); // off the window
    ScreenCheck::Options options;
    options.pictures = {"boat.png", "dove.png", "sheep.png"};
    std::vector<std::string> missing;
    for (const ScreenFinding& finding : Check(options))
        if (finding.kind == Kind::picture) missing.push_back(finding.object + ": " + finding.seen);
    EXPECT_EQ(missing, (std::vector<std::string>{"dove.png: picture not drawn: dove.png",
                                                 "sheep.png: picture not drawn: sheep.png"}));
    // Asked between the looks, without the frame's pixels, the same rule finds the same pictures,
    // in the window it is given.
    EXPECT_EQ(ScreenCheck::PicturesDrawn(driver.world, 1280, 720, options),
              std::vector<std::string>{"boat.png"});
    EXPECT_TRUE(ScreenCheck::PicturesDrawn(driver.world, 100, 100, options).empty())
        << "the boat lies right of a 100 px window";
}

// Pictures packed into one atlas (as the choose-answers views do) are drawn from the atlas, which
// is named by the pictures it holds.
TEST_F(ScreenCheckTest, APicturePackedIntoAnAtlasCountsAsDrawn)
{
    std::vector<std::shared_ptr<engine::Texture>> pictures;
    for (const char* path :
         {"/data/lessons/104/raster/640/sun.png", "", "/data/lessons/104/raster/640/moon.png"})
    {
        pictures.push_back(std::make_shared<engine::Texture>(8, 8));
        pictures.back()->Fill({0.9f, 0.6f, 0.1f, 1});
        pictures.back()->name = path;
    }
    const auto atlas = engine::AtlasPacker::PackTextures(pictures, 64, 1);
    ASSERT_TRUE(atlas);
    engine::Object& object = driver.world.CreateObject("Sun");
    auto& sprite = object.AddComponent<engine::SpriteRenderer>();
    sprite.SetSprite(engine::Sprite::Create(atlas->texture, {0.5f, 0.5f}, 1.0f));
    sprite.drawMode = engine::SpriteDrawMode::Sliced;
    sprite.size = {200, 200};
    ScreenCheck::Options options;
    options.pictures = {"sun.png", "moon.png", "boat.png", "640/sun.png", "un.png"};
    std::vector<std::string> missing;
    for (const ScreenFinding& finding : Check(options))
        if (finding.kind == Kind::picture) missing.push_back(finding.object);
    EXPECT_EQ(missing, (std::vector<std::string>{"boat.png", "un.png"}));
}

// The task's content in its work area (between the title and the bottom bar): glued to the left
// edge with the right part empty, or a small grid in a corner, is a layout a child sees as
// broken; content centred over most of the area passes.
TEST_F(ScreenCheckTest, ALayoutFillsItsWorkAreaAndStandsOffItsEdges)
{
    engine::Object& task = driver.world.CreateObject("Task");
    engine::Object& area = driver.world.CreateObject("workArea", &task);
    area.SetLocalPosition({0, -40, 20});
    area.AddComponent<engine::BoxCollider>().size = {1280, 560, 1};
    Quad("Background", {0, 0, 30}, {1280, 720}, &task);
    engine::Object& content = Quad("Words", {0, 0, 0}, {100, 100}, &area);
    ScreenCheck::Options options;
    options.content = &task;
    options.workArea = &area;
    Paint({0, 0, 1280, 720}, {1, 1, 1, 1});
    for (int x = 0; x < 1280; x += 16)
        Paint({static_cast<float>(x), 300, 8, 8}, {0, 0, 0, 1}); // not blank
    struct Case
    {
        const char* name;
        engine::Vec2 centre, size;
        const char* seen;
    };
    const Case cases[] = {
        {"centred", {0, 0}, {1000, 460}, nullptr},
        {"glued left",
         {-640 + 8 + 400, 0},
         {800, 460},
         "layout touches the left edge only: 37 % of the work area empty on the right"},
        {"small grid", {0, 0}, {200, 180}, "layout fills 5 % of the work area"},
        {"top only", // the area stands 40 lower than the window's centre
         {0, 80},
         {1200, 400},
         "layout touches the top edge only: 29 % of the work area empty at the bottom"},
    };
    for (const Case& c : cases)
    {
        content.SetLocalPosition({c.centre.x, c.centre.y, 0});
        content.GetComponent<engine::SpriteRenderer>()->size = c.size;
        const auto seen = Seen(Check(options), Kind::layout);
        if (!c.seen)
            EXPECT_TRUE(seen.empty()) << c.name << ": " << ::testing::PrintToString(seen);
        else
            EXPECT_EQ(seen, std::vector<std::string>{c.seen}) << c.name;
    }
}

TEST(MissingPieceWatchTest, TellsMissingPiecesFromOtherWarnings)
{
    using pelluvia::MissingPieceWatch;
    struct Case
    {
        const char* message;
        bool missing;
    };
    const Case cases[] = {
        {"Sprite \"starIcon\" not found in collection \"ui\"", true},
        {"Instantiate: a component of 'prefLetter' cannot be cloned and was left out", true},
        {"Texture Textures/sea could not be loaded", true},
        {"Task 12 not found in lesson 102", false},
        {"The key `title` not found for the `ru` language", false},
        {"Spritesheet ready", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MissingPieceWatch::IsMissingPiece(c.message), c.missing) << c.message;

    MissingPieceWatch watch;
    engine::Log::Warning("Sprite \"playIcon\" not found in collection \"ui\"");
    engine::Log::Warning("Sprite \"playIcon\" not found in collection \"ui\"");
    engine::Log::Info("Sprite \"checkbox-on\" not found in collection \"ui\""); // not a warning
    engine::Log::Warning("Task 12 not found in lesson 102");
    EXPECT_EQ(watch.Take(), (std::vector<std::string>{"Sprite \"playIcon\" not found in collection \"ui\""}));
    EXPECT_TRUE(watch.Take().empty()) << "taken once";
}

TEST(ScreenCheckExceptionsTest, EveryEntryGivesAReasonAndExcusesOnlyItsKind)
{
    for (const auto& entry : pelluvia::ScreenCheckExceptions::Table())
    {
        EXPECT_FALSE(entry.reason.empty());
        EXPECT_FALSE(entry.objectPart.empty());
        ScreenFinding finding{
            entry.kind,     "Main" + std::string(entry.objectPart) + "Label", std::string(entry.text),
            "seen",         "Main" + std::string(entry.overPart) + "Sprite",  {},
            entry.fixedSize};
        EXPECT_EQ(pelluvia::ScreenCheckExceptions::Excuse(finding, entry.taskType), &entry);
        if (!entry.taskType.empty())
        {
            EXPECT_EQ(pelluvia::ScreenCheckExceptions::Excuse(finding, "memorize_key_verse_default"), nullptr)
                << "on a task of another type";
        }
        if (!entry.overPart.empty())
        {
            ScreenFinding otherOver = finding;
            otherOver.over = "Main/Panel";
            EXPECT_EQ(pelluvia::ScreenCheckExceptions::Excuse(otherOver, entry.taskType), nullptr)
                << "another object drawn over";
        }
        finding.kind = entry.kind == Kind::missing ? Kind::size : Kind::missing;
        EXPECT_EQ(pelluvia::ScreenCheckExceptions::Excuse(finding), nullptr);
    }
}

// Only the screens that show no lesson picture by their rule are excused a missing one.
TEST(ScreenCheckExceptionsTest, APictureNotDrawnIsExcusedOnlyWhereTheScreenShowsNone)
{
    const ScreenFinding finding{Kind::picture, "fish.png", {}, "picture not drawn: fish.png", {}, {}};
    for (const auto& [type, excused] : std::vector<std::pair<std::string, bool>>{{"colorize_image", true},
                                                                                 {"unjumble_images", true},
                                                                                 {"unjumble_letters", false},
                                                                                 {"classify_default", false},
                                                                                 {"", false}})
        EXPECT_EQ(pelluvia::ScreenCheckExceptions::Excuse(finding, type) != nullptr, excused) << type;
}

// A chat's time line has the chat's date font size: at that size it is excused, drawn smaller
// (a 12 or 9 px time) it is a fault of its own.
TEST(ScreenCheckExceptionsTest, ASizeTheRuleFixesIsExcusedOnlyDownToThatSize)
{
    const auto excused = [](float size)
    {
        const ScreenFinding finding{
            Kind::size, "Objects/Chat/View/content/Message_#1/#1/Date", "10:24", "small text", {}, {}, size};
        return pelluvia::ScreenCheckExceptions::Excuse(finding) != nullptr;
    };
    EXPECT_TRUE(excused(15.0f));
    EXPECT_TRUE(excused(14.8f)) << "measured a little under";
    EXPECT_FALSE(excused(12.0f));
    EXPECT_FALSE(excused(9.0f));
}

TEST_F(ScreenCheckTest, TheScreenshotOutlinesEachFinding)
{
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / "pelluvia-screencheck-test" / "outline.png";
    const ScreenFinding finding{Kind::size, "Key", "", "small", {}, {100, 100, 30, 20}};
    ASSERT_TRUE(pelluvia::FindingShot::Save(frame, std::span(&finding, 1), file));
    const auto bytes = engine::FileSystem::ReadBytes(file);
    ASSERT_TRUE(bytes);
    const auto saved = engine::ImageCodec::Decode(*bytes);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->GetPixel32(98, 110), (engine::Color32{255, 0, 255, 255})) << "left edge";
    EXPECT_EQ(saved->GetPixel32(115, 110), (engine::Color32{255, 255, 255, 255})) << "inside stays";
    std::filesystem::remove_all(file.parent_path());
}

// A chat message's row is named "Message_" + its record id and its bubble by the id alone; the
// ids are new in every run, so a failure's key names the message by its place in creation order.
TEST_F(ScreenCheckTest, AChatMessageIsNamedByItsPlaceNotItsRecordId)
{
    const auto keysOf = [&](const std::vector<std::string>& ids)
    {
        engine::Object& view = driver.world.CreateObject("View");
        engine::Object& content = driver.world.CreateObject("content", &view);
        driver.world.CreateObject("utility", &content);
        std::vector<const engine::Object*> texts;
        for (const std::string& id : ids)
        {
            engine::Object& row = driver.world.CreateObject("Message_" + id, &content);
            engine::Object& bubble = driver.world.CreateObject(id, &row);
            texts.push_back(&driver.world.CreateObject("Text", &bubble));
        }
        std::vector<std::string> keys;
        for (const engine::Object* text : texts)
            keys.push_back(ScreenCheck::PathOf(*text));
        keys.push_back(ScreenCheck::PathOf(*content.Children().front()));
        return keys;
    };
    // Rows laid out out of creation order; the ids hold '_' and '-' of their own alphabet.
    const std::vector<std::string> first =
        keysOf({"-PA2iF_G5ceNHCoP_flL", "-PA2iF_G5ceNHCoP_flK", "-PA2m6ZiBTbSFf6JCjDd"});
    EXPECT_EQ(first,
              (std::vector<std::string>{"View/content/Message_#2/#2/Text", "View/content/Message_#1/#1/Text",
                                        "View/content/Message_#3/#3/Text", "View/content/utility"}));
    const std::vector<std::string> again =
        keysOf({"-QZ9aa_00000000000b1", "-QZ9aa_00000000000a9", "-QZ9ab-zzzzzzzzzzzzz"});
    EXPECT_EQ(again, first);
    // Names that only look alike stay as they are: too short, or not starting as an id does.
    EXPECT_EQ(ScreenCheck::PathOf(driver.world.CreateObject("Message_-PA2iF_G5ceNHCoP")),
              "Message_-PA2iF_G5ceNHCoP");
    EXPECT_EQ(ScreenCheck::PathOf(driver.world.CreateObject("prefLetterBackgroundSpr")),
              "prefLetterBackgroundSpr");
}

} // namespace
