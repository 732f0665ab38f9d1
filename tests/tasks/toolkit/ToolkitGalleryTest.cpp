#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "tasks/toolkit/AnswerItems.h"
#include "tasks/toolkit/CustomMaskShape.h"
#include "tasks/toolkit/CustomParticles.h"
#include "tasks/toolkit/TaskUtils.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "ui/drawing/DrawingUtils.h"
#include "ui/widgets/ItemAnim.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SlicedSprite.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace pelluvia::test
{
namespace
{

using engine::Color32;

// The toolkit's pieces on one screen: panels in the theme's colours with and without border,
// a masked strip of pictures, quads, rounded quads, a ring and a disc, lines and a circle, the
// drag handle, the two eight-colour palettes and the twelve-colour one, and a particle burst.
class ToolkitGalleryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::ScreenHeightUnSafe = 720.0f;
        PelluviaController::padding = 9.0f;
        PelluviaController::IsNewNavi = true;
        ColorUtils::UpdateColorTheme();
    }
    void TearDown() override { ::test::ResetAppState(); }

    static engine::Object* Quad(std::shared_ptr<engine::Texture> texture, engine::Vec2 size, engine::Vec3 at,
                                float round = 0.0f)
    {
        engine::Object* quad =
            TaskUtils::CreateSpriteQuadRounded(std::move(texture), size, nullptr, {}, round);
        quad->SetLocalPosition(at);
        return quad;
    }

    static void Shape(const std::string& name, const engine::Color& color, engine::Vec3 at)
    {
        engine::Object* shape = TaskUtils::CreateSpriteFromCollection(
            name, nullptr, {36, 36}, "FrameCollection", name, 0.0f, 4, false, false);
        ASSERT_NE(shape, nullptr);
        shape->GetComponent<engine::SlicedSprite>()->color = color;
        shape->SetLocalPosition(at);
    }

    static engine::Object* Swatch(const engine::Color& color, engine::Vec3 at)
    {
        return Quad(TaskUtils::CreateTexture2x2(color), {36, 36}, at, 0.3f);
    }
};

TEST_F(ToolkitGalleryTest, DrawsPanelsMasksMeshesPalettesAndParticles)
{
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    // The main camera's clear colour.
    const Color32 screen32{252, 250, 242, 255};

    // Row 1: panels in theme colours, with and without border, a collection panel and the
    // drag handle.
    TaskUtils::CreatePanel(nullptr, {-340, 240, 0}, {200, 130}, 1.0f, PelluviaColors::ShadeWhite, 6,
                           PelluviaColors::Brown);
    TaskUtils::CreatePanel(nullptr, {-110, 240, 0}, {200, 130}, 0.4f, PelluviaColors::Blue);
    TaskUtils::CreatePanel(nullptr, {110, 240, 0}, {180, 60}, 1.0f, PelluviaColors::Yellow, 4,
                           PelluviaColors::Red);
    TaskUtils::CreateCustomPanel(nullptr, {320, 240, 0}, {180, 110}, "panelBorder");
    TaskUtils::CreateSwipeHandlerObj(nullptr, {520, 275, -1});
    TaskUtils::CreatePanel(nullptr, {520, 225, 0}, {140, 50}, 1.0f, PelluviaColors::Green);

    // Left column: pictures scrolled past a vertical view; its masks hide them up to the
    // screen's top and bottom and fade into the screen's colour at the view's edges.
    engine::Object& view = shot.World().CreateObject("view");
    view.SetLocalPosition({-560, 60, 0});
    const auto star = shot.LoadTexture("Textures/star");
    const auto diamond = shot.LoadTexture("Textures/diamond_100");
    for (int i = 0; i < 7; ++i)
        Quad(i % 2 ? diamond : star, {90, 90}, {-560, 60 + 300 - i * 100.0f, 5});
    TaskUtils::CreatePanel(&view, {0, 0, 8}, {120, 220}, 1.0f, PelluviaColors::ShadeWhite);
    const engine::Color screen = engine::Color::FromBytes(252, 250, 242);
    TaskUtils::AddVerticalMaskForView(&view, {120, 220}, 10.0f, false, nullptr, false, false, screen);

    // Row 2: a rounded picture, a ring, a disc showing a picture, and a line.
    Quad(shot.LoadTexture("Textures/splash"), {220, 124}, {-290, 60, 0}, 0.5f);
    engine::Object& ring = shot.World().CreateObject("ring");
    ring.SetLocalPosition({-80, 60, 0});
    auto& ringRenderer = ring.AddComponent<engine::MeshRenderer>();
    ringRenderer.mesh = TaskUtils::BuildCircle(60, 35, 15);
    ringRenderer.material = engine::Material::Create("UI/Default");
    ringRenderer.material->color = ColorUtils::pelluviaColors.at(PelluviaColors::Red);
    engine::Object& disc = shot.World().CreateObject("disc");
    disc.SetLocalPosition({80, 60, 0});
    auto& discRenderer = disc.AddComponent<engine::MeshRenderer>();
    discRenderer.mesh = TaskUtils::BuildCircle(60, 0, 55);
    discRenderer.material = engine::Material::Create("UI/Default");
    discRenderer.material->mainTexture = star;
    discRenderer.material->mainTextureOffset = {0.5f, 0.5f};
    engine::Object& lines = shot.World().CreateObject("lines");
    lines.SetLocalPosition({200, 30, 0});
    DrawingUtils::DrawLine(lines, {{0, 0, 0}, {100, 60, 0}, {200, 0, 0}, {300, 50, 0}},
                           ColorUtils::pelluviaColors.at(PelluviaColors::Blue), 12.0f);

    // Row 3: the two eight-colour palettes and the twelve-colour one, a picture behind a
    // rounded depth window, and flying stars.
    // The palettes on the letter items' shapes and gems.
    for (int i = 0; i < 8; ++i)
    {
        Shape("8primitiv_" + std::to_string(i), ItemAnim::GetColorPalette8(i, 0), {-420 + i * 44.0f, -90, 0});
        Shape("diamond_" + std::to_string(i), ItemAnim::GetColorPalette8(i, 1), {-420 + i * 44.0f, -136, 0});
    }
    // The inkpot's five frames.
    for (int k = 1; k <= 5; ++k)
    {
        engine::Object* pot =
            TaskUtils::CreateSpriteFromCollection("inkpot", nullptr, {40, 40}, "Icon1Collection",
                                                  "inkpot_0" + std::to_string(k), 0.0f, 4, false, false);
        ASSERT_NE(pot, nullptr);
        pot->SetLocalPosition({-270 + k * 44.0f, -228, 0});
    }
    const char* const twelve[] = {"B6312C", "FBCB3E", "4B9CD4", "E8CCA4", "CF4C78", "7FB152",
                                  "344A95", "87603E", "F38331", "00B3C1", "685185", "242122"};
    for (int i = 0; i < 12; ++i)
        Swatch(ColorUtils::HexToColor(twelve[i]), {-420 + (i % 8) * 44.0f, -182 - (i / 8) * 46.0f, 0});
    CustomMaskShape* window = TaskUtils::CreateQuadRoundedMask({160, 100}, 0.6f, 4.0f);
    window->GetObject().SetLocalPosition({130, -150, 0});
    Quad(shot.LoadTexture("Textures/regularTextures_StarAndDiamond"), {260, 200}, {130, -150, 10});
    CustomParticles* particles = CustomParticles::CreateInstance(nullptr, "Textures/star");
    ASSERT_NE(particles, nullptr);
    particles->GetObject().SetLocalPosition({440, -120, -2});
    particles->PresetFlyingStars();
    particles->Play();

    // Row 4: a strip scrolled sideways; its masks hide it up to both screen edges.
    engine::Object& strip = shot.World().CreateObject("strip");
    strip.SetLocalPosition({60, -310, 0});
    for (int i = 0; i < 9; ++i)
        Quad(i % 2 ? star : diamond, {70, 70}, {60 - 360 + i * 90.0f, -310, 5});
    TaskUtils::CreatePanel(&strip, {0, 0, 8}, {300, 84}, 1.0f, PelluviaColors::WarmGray);
    TaskUtils::AddHorizontalMaskForView(&strip, {300, 84}, 10.0f);

    // The answer stars: two of five given, the third counting, the rest optional.
    AnswerItems* stars = AnswerItems::CreateNewObj(nullptr, {260, 70}, {480, 150, 0});
    stars->SetAnswerCount(5, 3);
    stars->SetAnswerSelected(2, 3);

    // An answer cloud of the carousel; with no picture its text takes the picture's place.
    engine::Object& carousel = shot.World().CreateObject("carousel");
    carousel.SetLocalPosition({555, 40, 0});
    carousel.SetLocalScale({0.55f, 0.55f, 1.0f});
    TaskUtils::CreateCloudsObjs(carousel, {"Noah"}, {"Noah"}, {nullptr}, 1.0f, -3.0f);

    shot.Steps(60);

    // Inside the vertical view a picture shows; beyond its edges the masks hide the others.
    EXPECT_NE(shot.At({-560, 60}), screen32) << "the picture in the view";
    EXPECT_EQ(shot.At({-560, 260}), screen32) << "a picture above the view is hidden";
    EXPECT_EQ(shot.At({-560, -160}), screen32) << "a picture below the view is hidden";
    // The strip shows through its view and nowhere else in its row.
    EXPECT_NE(shot.At({60, -310}), screen32);
    EXPECT_EQ(shot.At({-300, -310}), screen32) << "the strip left of the view is hidden";
    EXPECT_EQ(shot.At({420, -310}), screen32) << "the strip right of the view is hidden";
    // The depth window hides the picture inside its rounded outline, not outside.
    EXPECT_EQ(shot.At({130, -150}), screen32);
    EXPECT_NE(shot.At({130, -240}), screen32);
    const auto file = shot.Save("toolkit-gallery");
    EXPECT_TRUE(std::filesystem::is_regular_file(file)) << file;
}

} // namespace
} // namespace pelluvia::test
