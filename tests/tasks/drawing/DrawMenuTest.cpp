/*
 * Clicks through two drawing menus with an injected pointer and checks the mode, colour and panel
 * positions that follow. The fixture puts an input object and the drawing templates into the
 * world; MakeMenu then builds a DrawMenu through a harness, while the last test makes a DrawMenuN
 * directly and initialises it from a model. Centre turns an object into a tap point, and Tap plays
 * a click there over three frames. The panels slide over time, so tests call Run before they read
 * where a panel came to rest.
 */
#include "content/tasks/TaskColorizeImage.h"
#include "tasks/drawing/DrawMenu.h"
#include "tasks/drawing/DrawMenuN.h"
#include "tasks/drawing/DrawingTemplates.h"
#include "tasks/drawing/itemColor.h"
#include "tasks/drawing/testDrawMenu.h"
#include "tests/tasks/framework/FrameworkFixture.h"

#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SlicedSprite.h"
#include "engine/resources/Templates.h"

#include <gtest/gtest.h>

#include <set>

namespace pelluvia::test
{
namespace
{

// The older drawing menus made from their templates on the 1280 x 720 screen (one world unit a
// pixel); taps go through the pointer.
class DrawMenuTest : public FrameworkTest
{
protected:
    // The base set-up comes first because the other lines work on driver.world. GetOrAddSystem
    // provides the template system, which the tests later fetch with GetSystem and use without a
    // check.
    void SetUp() override
    {
        FrameworkTest::SetUp();
        driver.world.CreateObject("Input").AddComponent<InputS>();
        DrawingTemplates::Register(driver.world.GetOrAddSystem<engine::Templates>());
    }

    // Instantiates the prefab, steps a frame with the harness present, lets the harness initialise
    // the menu and steps again before handing it out. The reference is good only while the menu's
    // object lives. Another Harness object is added on each call and stays when a test destroys
    // just the menu.
    DrawMenu& MakeMenu()
    {
        engine::Object* made =
            driver.world.GetSystem<engine::Templates>()->Instantiate("Prefabs/Tasks/Common/DrawMenu");
        EXPECT_NE(made, nullptr);
        auto& harness = driver.world.CreateObject("Harness").AddComponent<testDrawMenu>();
        driver.Step(frame);
        EXPECT_TRUE(harness.InitDrawMenu());
        driver.Step(frame);
        return *made->GetComponent<DrawMenu>();
    }

    // The centre of the object's collider, in the world.
    static engine::Vec2 Centre(const engine::Object& object)
    {
        // An object without a collider gives its own origin. The point goes through the object's
        // transform, so it follows a panel that has slid.
        const auto* box = object.GetComponent<engine::BoxCollider>();
        const engine::Vec3 at = object.TransformPoint(box ? box->center : engine::Vec3(0.0f));
        return {at.x, at.y};
    }

    // Move, press and release get a frame of their own, so the press lands where the pointer
    // already is. World (0, 0) is the middle of the screen, hence the offsets: world (0, 300)
    // becomes pointer (640, 660).
    void Tap(engine::Vec2 world)
    {
        auto& input = driver.world.GetInput();
        input.InjectMouseMove({world.x + 640.0f, world.y + 360.0f});
        driver.Step(frame);
        input.InjectMouseButton(0, true);
        driver.Step(frame);
        input.InjectMouseButton(0, false);
        driver.Step(frame);
    }
};

TEST_F(DrawMenuTest, TheMenuStartsWithTheMagicColourAndTheFirstPaletteColour)
{
    DrawMenu& menu = MakeMenu();
    EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Wizard);
    EXPECT_EQ(menu.instrumName, "instr_w");
    EXPECT_EQ(menu.SelectorSprite(), "MagicColor");
    const engine::Color first = ColorUtils::HexToColor("F7CC1F");
    EXPECT_NEAR(menu.picColor.r, first.r, 1e-4f);
    EXPECT_NEAR(menu.picColor.g, first.g, 1e-4f);
    EXPECT_NEAR(menu.picColor.b, first.b, 1e-4f);
    EXPECT_EQ(menu.paletteSprites.size(), 14u);
    for (const auto& child : menu.trInstrumMenu->Children())
        if (child->Name().find("instr_") == 0)
        {
            // World x runs from -640 to 640 and the selector takes the last ColorSelWidth units.
            // The item's origin is tested, not its edge.
            const float x = child->Position().x;
            EXPECT_TRUE(x > -640.0f && x < 640.0f - menu.ColorSelWidth)
                << child->Name() << " on screen, left of the selector";
        }
    EXPECT_NEAR(menu.GetObject().Position().y, -360.0f, 1e-3f) << "the harness puts it at the bottom centre";
    struct Case
    {
        const char* name;
        ColorUtils::DrawMode mode;
    };
    // The order matters, as one menu runs through the list: instr_s expects Erase only because
    // instr_e was chosen just before.
    const Case cases[] = {{"instr_p", ColorUtils::DrawMode::Paint},
                          {"instr_pc", ColorUtils::DrawMode::PaintC},
                          {"instr_f", ColorUtils::DrawMode::Fill},
                          {"instr_e", ColorUtils::DrawMode::Erase},
                          // Save and share changes nothing else.
                          {"instr_s", ColorUtils::DrawMode::Erase},
                          {"instr_w", ColorUtils::DrawMode::Wizard}};
    for (const Case& c : cases)
    {
        menu.SelectInst(c.name);
        EXPECT_EQ(menu.eDrawMode(), c.mode) << c.name;
    }
    menu.ResetDrawMode();
    EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::None);
}

TEST_F(DrawMenuTest,
       TheSelectorBringsThePaletteInSwitchingTheMagicColourToFillAndTheInstrumentSelectorTakesItBack)
{
    DrawMenu& menu = MakeMenu();
    Tap(Centre(*menu.tColorSel));
    EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Fill) << "the magic colour turns into the fill first";
    EXPECT_TRUE(menu.instrFreese);
    // Gives the slide time to end. With a selector 100 wide the palette would rest at x = -540
    // when in and at 540 when out.
    Run(2.0);
    EXPECT_NEAR(menu.trPalleteMenu->LocalPosition().x, menu.ColorSelWidth - 640.0f, 1.0f)
        << "the palette is in";

    // The third entry differs from the first, whose colour the menu starts with, so the tap has a
    // visible effect.
    engine::Object* third = menu.paletteSprites.at(2).Get();
    ASSERT_NE(third, nullptr);
    Tap(Centre(*third));
    const engine::Color chosen = third->GetComponent<itemColor>()->uColor;
    EXPECT_NEAR(menu.picColor.r, chosen.r, 1e-4f);
    EXPECT_NEAR(menu.picColor.g, chosen.g, 1e-4f);
    EXPECT_NEAR(menu.ccontour->LocalPosition().x, third->LocalPosition().x, 1e-3f);

    // The selector lies behind the palette now: the instrument selector brings the instruments back.
    Tap(Centre(*menu.tInsrumSel));
    Run(3.0);
    EXPECT_FALSE(menu.instrFreese) << "the instruments are back";
    EXPECT_NEAR(menu.trPalleteMenu->LocalPosition().x, 640.0f - menu.ColorSelWidth, 1.0f);
}

// The selector turns the eraser and the print instrument into the fill as well, tapped or
// not; a release over nothing keeps the chosen instrument.
TEST_F(DrawMenuTest, TheSelectorSwitchesTheEraserAndThePrintToFillAndAnEmptyReleaseKeepsTheInstrument)
{
    // Every round builds and destroys its own menu, so the second instrument starts afresh and no
    // earlier menu is left to take its taps.
    for (const char* tapped : {"instr_e", "instr_s"})
    {
        SCOPED_TRACE(tapped);
        DrawMenu& menu = MakeMenu();
        Tap(Centre(*menu.trInstrumMenu->FindChild("instr_p")));
        ASSERT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Paint);
        Tap({0.0f, 300.0f});
        EXPECT_EQ(menu.trInsrum.Get(), menu.trInstrumMenu->FindChild("instr_p"))
            << "kept after a release on nothing";
        EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Paint);
        // With the mode cleared, an empty tap that picked an instrument would show; the checks
        // above only prove that an existing choice is kept.
        menu.ResetDrawMode();
        Tap({0.0f, 300.0f});
        EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::None) << "a release on nothing chooses nothing";
        Run(3.0);
        Tap(Centre(*menu.trInstrumMenu->FindChild(tapped)));
        Tap(Centre(*menu.tColorSel));
        EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Fill);
        EXPECT_EQ(menu.trInsrum.Get(), menu.trInstrumMenu->FindChild("instr_f"));
        driver.world.DestroyImmediate(menu.GetObject());
        driver.Step(frame);
    }
}

// After the palette's round trip the instrument strip stands at its own depth again.
TEST_F(DrawMenuTest, TheInstrumentsComeBackAtTheirOwnDepth)
{
    DrawMenu& menu = MakeMenu();
    const float depth = menu.trInstrumMenu->LocalPosition().z;
    Tap(Centre(*menu.tColorSel));
    Run(2.0);
    // Without this check the last comparison would also pass if the depth had never changed.
    ASSERT_NE(menu.trInstrumMenu->LocalPosition().z, depth) << "parked behind while the palette is out";
    menu.setPanelInstrum();
    Run(3.0);
    ASSERT_FALSE(menu.instrFreese);
    EXPECT_FLOAT_EQ(menu.trInstrumMenu->LocalPosition().z, depth);
}

// The palette comes in beside the fill instrument the magic colour turned into: the strip
// slides it to the screen's left edge and the instrument selector shows a copy of it. While
// the palette is out, the colour selector lies behind it and a tap there sends nothing back.
TEST_F(DrawMenuTest, ThePaletteComesInBesideTheChosenInstrumentAndHidesTheSelector)
{
    DrawMenu& menu = MakeMenu();
    Tap(Centre(*menu.tColorSel));
    Run(2.0);
    const engine::Object* fill = menu.trInstrumMenu->FindChild("instr_f");
    // The strip is placed by the instrument's left edge, taken as its position less half the
    // collider: one 100 wide would stand at x = -590.
    const float halfWidth = fill->GetComponent<engine::BoxCollider>()->size.x / 2.0f;
    EXPECT_NEAR(fill->Position().x - halfWidth, -640.0f, 1.0f);
    const engine::Object* copy = menu.tInsrumSel->FindChild("sprInstr");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<engine::SlicedSprite>()->SpriteName(),
              fill->GetComponent<engine::SlicedSprite>()->SpriteName());

    // Aims at the selector's own place, which the palette now covers. The wait leaves time for an
    // unwanted return to show.
    Tap(Centre(*menu.tColorSel));
    Run(3.0);
    EXPECT_TRUE(menu.instrFreese) << "the palette stays out";
    EXPECT_NEAR(menu.trPalleteMenu->LocalPosition().x, menu.ColorSelWidth - 640.0f, 1.0f);
}

// Both kinds of model go through the same steps. Choosing instr_f gives Fill with the brush still
// at 32, or Paint with a brush of 16 when drawingOnly is set. The menu is destroyed before its
// local model goes out of scope.
TEST_F(DrawMenuTest, TheSimplerMenuPaintsFillsAndTurnsItsFillIntoAPencilForDrawingOnly)
{
    for (const bool drawingOnly : {false, true})
    {
        engine::Object* made =
            driver.world.GetSystem<engine::Templates>()->Instantiate("Prefabs/Tasks/Common/DrawMenuN");
        ASSERT_NE(made, nullptr);
        auto& menu = *made->GetComponent<DrawMenuN>();
        TaskColorizeImage model;
        model.drawingOnly = drawingOnly;
        menu.Init(model);
        EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Paint);
        EXPECT_EQ(menu.BrushSize(), 32);
        menu.SelectInst("instr_f");
        EXPECT_EQ(menu.eDrawMode(), drawingOnly ? ColorUtils::DrawMode::Paint : ColorUtils::DrawMode::Fill);
        EXPECT_EQ(menu.BrushSize(), drawingOnly ? 16 : 32);
        // Only red is collected, so the check relies on no other drawable entry sharing the first
        // one's red, F7. With 200 draws a first entry in the pool would hardly go unseen.
        std::set<float> drawn;
        for (int k = 0; k < 200; ++k)
            drawn.insert(menu.GetRandomColor().r);
        EXPECT_EQ(drawn.count(ColorUtils::HexToColor("F7CC1F").r), 0u) << "the first entry is never drawn";

        // A tapped colour becomes the paint, framed, and shows on every instrument; a tapped
        // instrument keeps it and stands out from the other.
        engine::Object* third = menu.paletteSprites.at(2).Get();
        Tap(Centre(*third));
        EXPECT_EQ(menu.PicColor(), third->GetComponent<itemColor>()->uColor);
        EXPECT_NEAR(menu.ccontour->LocalPosition().x, third->LocalPosition().x, 1e-3f);
        engine::Object* paint = menu.trInstrumMenu->FindChild("instr_p");
        Tap(Centre(*paint));
        EXPECT_EQ(menu.eDrawMode(), ColorUtils::DrawMode::Paint);
        EXPECT_EQ(menu.PicColor(), third->GetComponent<itemColor>()->uColor);
        for (const auto& instrument : menu.trInstrumMenu->Children())
        {
            // Children without a "color" part have no paint to show and are passed over.
            const auto* colour = instrument->FindChild("color");
            if (!colour) continue;
            SCOPED_TRACE(instrument->Name());
            const auto* shown = colour->GetComponent<engine::SlicedSprite>();
            EXPECT_EQ(shown->SpriteName(), third->GetComponent<engine::SlicedSprite>()->SpriteName());
            EXPECT_FLOAT_EQ(shown->GetColor().a, instrument.get() == paint ? 1.0f : 0.3f);
        }
        driver.world.DestroyImmediate(*made);
    }
}

} // namespace
} // namespace pelluvia::test
