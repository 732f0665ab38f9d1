#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"

#include "app/PelluviaController.h"
#include "ui/widgets/PelSprite.h"
#include "ui/scrolling/ScrollingHelper.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

using engine::Color32;

constexpr Color32 panelColour{40, 160, 90, 255};
constexpr Color32 itemColour{220, 60, 40, 255};

// A scrolling page as the settings screens build it: a green panel at the page's depth, a
// scroll view 2 units nearer with red rows, scrolled so that rows lie above and below the view.
// The view's masks must cut the rows at its edges and leave the panel behind the view as it is.
TEST(ScrollMaskScreenTest, TheMasksHideTheScrolledRowsButNotThePageBehindTheView)
{
    ::test::ResetAppState();
    ::test::PixelShot shot;
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    PelluviaController::ScreenHeight = PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::padding = 9.0f;
    PelluviaController::mainCamera = shot.Camera();
    engine::World& world = shot.World();

    const auto colour = [](Color32 c) {
        return engine::Color{c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
    };
    PelSprite* panel = PelSprite::CreateSpriteFromCollection("page", nullptr, {700.0f, 660.0f},
                                                             "ButtonIconCollection", "circleR40");
    ASSERT_NE(panel, nullptr);
    panel->SetColor(colour(panelColour));
    engine::Object& page = panel->GetObject();
    page.SetLocalPosition({0.0f, 0.0f, -200.0f});

    // The view hangs from y 200 down to y -100.
    engine::Object& column = world.CreateObject("Buttons", &page);
    column.SetLocalPosition({0.0f, 200.0f, -2.0f});
    std::vector<engine::Object*> rows;
    for (int i = 0; i < 8; ++i)
    {
        PelSprite* row = PelSprite::CreateSpriteFromCollection(
            "row" + std::to_string(i), &column, {500.0f, 80.0f}, "ButtonIconCollection", "circleR40");
        ASSERT_NE(row, nullptr);
        row->SetColor(colour(itemColour));
        row->GetObject().SetLocalPosition({0.0f, -50.0f - 100.0f * static_cast<float>(i), -1.0f});
        rows.push_back(&row->GetObject());
    }
    ScrollingHelper& scroll = column.AddComponent<ScrollingHelper>();
    ASSERT_NE(scroll.SetScrollController(DirectionMode::Vertical, {600.0f, 300.0f}), nullptr);
    scroll.SetPosition({0.0f, 200.0f});
    shot.Steps(3);
    scroll.UpdateScrolling();
    shot.Steps(3);

    const auto rowY = [&](int i) { return rows.at(static_cast<std::size_t>(i))->Position().y; };
    ASSERT_GT(rowY(0), 200.0f) << "a row lies above the view";
    EXPECT_EQ(shot.At({0.0f, rowY(0)}), panelColour) << "a row above the view is hidden, the panel shows";
    EXPECT_EQ(shot.At({280.0f, 260.0f}), panelColour) << "the panel above the view, beside the rows";
    EXPECT_EQ(shot.At({0.0f, rowY(3)}), itemColour) << "a row inside the view";
    int below = 0;
    while (rowY(below) > -100.0f - 40.0f)
        ++below;
    EXPECT_EQ(shot.At({0.0f, rowY(below)}), panelColour) << "a row below the view is hidden, the panel shows";
    EXPECT_EQ(shot.At({0.0f, -300.0f}), panelColour) << "the panel below the view";
    shot.Save("ui-scroll-masks");
    ::test::ResetAppState();
}

} // namespace
} // namespace pelluvia
