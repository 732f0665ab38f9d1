#include "ui/scrolling/ScrollArea.h"

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/ui/TextTestWorld.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

// A page of 1000 x 700 on a 1280 x 720 screen with P = 10, so the navigation buttons are
// 53.9 square and a bottom area with buttons is 83.9 high.
class ScrollAreaTest : public ::test::TextTestWorld
{
protected:
    static constexpr float p = 10.0f;
    static constexpr float w = 1000.0f;
    static constexpr float h = 700.0f;
    static constexpr float button = 4.9f * 1.1f * p;

    void SetUp() override
    {
        ::test::ResetAppState();
        PelluviaController::ScreenWidth = 1280.0f;
        PelluviaController::ScreenHeight = 720.0f;
        PelluviaController::padding = p;
    }
    void TearDown() override { ::test::ResetAppState(); }

    ScrollArea& Page() { return driver.world.CreateObject("page").AddComponent<ScrollArea>(); }

    static std::vector<const engine::Object*> Lines(const ScrollArea& page)
    {
        std::vector<const engine::Object*> lines;
        for (const auto& child : page.GetObject().Children())
            if (child->Name() == "line") lines.push_back(child.get());
        return lines;
    }
    static const ButtonS_UI* Button(const ScrollArea& page, ButtonTypes type)
    {
        for (const auto& child : page.GetObject().Children())
            if (const auto* made = child->GetComponent<ButtonS_UI>(); made && made->ButtonType() == type)
                return made;
        return nullptr;
    }
};

// The frame's edges: the bottom area is P alone without back button, home button and bottom
// line; a back or a home button brings the bottom line; an empty title makes no title, starts
// the view 1.5 P below the top and leaves titleWidth 0; a preset button row keeps its place,
// moved P/6 up with the new navigation style and 2 P down with the home-screen border.
TEST_F(ScrollAreaTest, TheFrameFollowsItsButtonsTitleAndPresetRow)
{
    const struct Case
    {
        const char* what;
        std::string title;
        bool back, home, bottomLine, newNavi, border;
        float presetRowY;
        float bottomTop, viewHeight, viewTop, rowY;
        std::optional<float> titleWidth;
    } cases[] = {
        {"nothing below, no title", "", false, false, false, false, false, 0.0f, p - h / 2, h - 1.8f * p - p,
         h / 2 - 1.5f * p, button / 2 - h / 2 + p, std::nullopt},
        {"a bottom line alone", "", false, false, true, false, false, 0.0f, button + 3 * p - h / 2,
         h - 1.8f * p - button - 3 * p, h / 2 - 1.5f * p, button / 2 - h / 2 + p, std::nullopt},
        {"a back button", "", true, false, false, false, false, 0.0f, button + 3 * p - h / 2,
         h - 1.8f * p - button - 3 * p, h / 2 - 1.5f * p, button / 2 - h / 2 + p, std::nullopt},
        {"a home button, the new navigation", "", false, true, false, true, false, 0.0f,
         button + 3 * p - h / 2, h - 1.8f * p - button - 3 * p, h / 2 - 1.5f * p,
         button / 2 - h / 2 + p + p / 6, std::nullopt},
        {"a title", "Settings", false, false, false, false, false, 0.0f, p - h / 2, h - p - 5.8f * p - p,
         h / 2 - p - 5.8f * p, button / 2 - h / 2 + p, 0.9f * w},
        {"a preset row", "", true, true, false, true, true, -250.0f, button + 3 * p - h / 2,
         h - 1.8f * p - button - 3 * p, h / 2 - 1.5f * p, -250.0f + p / 6 - 2 * p, std::nullopt},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        PelluviaController::IsNewNavi = c.newNavi;
        AppConfig::EnableHomeSceneBorder = c.border;
        ScrollArea& page = Page();
        page.naviBtnPosY = c.presetRowY;
        page.CreateBaseObj("page", nullptr, {0.0f, 0.0f, 0.0f}, {w, h}, c.title, false, c.back, c.home, true,
                           c.bottomLine);
        EXPECT_FLOAT_EQ(page.bottomAreaTopYPos, c.bottomTop);
        EXPECT_NEAR(page.scrollViewSize.y, c.viewHeight, 1e-3f);
        EXPECT_NEAR(page.titleBottomYPos, c.viewTop, 1e-3f);
        EXPECT_NEAR(page.scrollViewYpos, c.viewTop - c.viewHeight / 2, 1e-3f);
        EXPECT_NEAR(page.naviBtnPosY, c.rowY, 1e-3f);
        EXPECT_EQ(page.TitleText() != nullptr, c.titleWidth.has_value());
        EXPECT_FLOAT_EQ(page.titleWidth, c.titleWidth.value_or(0.0f));

        const bool bottomLine = c.back || c.home || c.bottomLine;
        const std::vector<const engine::Object*> lines = Lines(page);
        ASSERT_EQ(lines.size(), bottomLine ? 2u : 1u) << "the title line, and the bottom line";
        if (bottomLine)
        {
            EXPECT_NEAR(lines.back()->LocalPosition().y, c.bottomTop - 0.25f, 1e-3f);
        }
        const ButtonS_UI* back = Button(page, ButtonTypes::Backward);
        ASSERT_EQ(back != nullptr, c.back);
        const float backX = -(w / 2 - p - button / 2) + (c.newNavi ? p / 12 : 0.0f);
        if (back)
        {
            EXPECT_EQ(back->GetObject().LocalPosition(), (engine::Vec3{backX, c.rowY, -20.0f}));
        }
        const engine::Object* home = page.GetObject().FindChild("Home");
        ASSERT_EQ(home != nullptr, c.home);
        if (home)
        {
            EXPECT_EQ(home->LocalPosition(), (engine::Vec3{0.0f, c.rowY, -p}));
        }
        driver.world.DestroyImmediate(page.GetObject());
    }
}

// ScroolToPos brings a content item at local y to the middle of the view, within the content:
// 0 stays at the start, a positive place and a page without a scroller are ignored.
TEST_F(ScrollAreaTest, ScrollingToAPlaceKeepsTheContentInsideItsRange)
{
    ScrollArea& page = Page();
    page.ScroolToPos(-300.0f);
    EXPECT_EQ(page.Scroll(), nullptr) << "nothing to scroll yet";

    engine::Object& view = driver.world.CreateObject("view", &page.GetObject());
    engine::Object& content = driver.world.CreateObject("content", &view);
    for (const float y : {-100.0f, -900.0f})
    {
        engine::Object& item = driver.world.CreateObject("item", &content);
        item.SetLocalPosition({0.0f, y, 0.0f});
        item.AddComponent<engine::BoxCollider>().size = {200.0f, 200.0f, 0.0f};
    }
    page.AddScroller(content, {800.0f, 400.0f});
    ScrollingHelper* scroll = page.Scroll();
    ASSERT_NE(scroll, nullptr);
    EXPECT_FLOAT_EQ(page.viewHeight, 400.0f);
    ASSERT_FLOAT_EQ(scroll->ContentSize().y, 1000.0f) << "from 0 down to the lower item's edge";
    const struct Case
    {
        float posY;
        float position;
    } cases[] = {
        {-500.0f, 300.0f}, {0.0f, 0.0f}, {-2000.0f, 600.0f}, {50.0f, 600.0f}, {-100.0f, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.posY);
        page.ScroolToPos(c.posY);
        EXPECT_FLOAT_EQ(scroll->Position().y, c.position);
    }
}

// Labelled buttons stack down from the caller's place (on the page itself while it keeps no
// content transform), named after their type, and a second SetBoxColliders keeps one collider.
TEST_F(ScrollAreaTest, LabelledButtonsStackDownAndTheCollidersAreKeptSingle)
{
    ScrollArea& page = Page();
    page.CreateBaseObj("page", nullptr, {0.0f, 0.0f, 0.0f}, {w, h}, "", false, false);
    page.buttonShiftYpos = 5.0f;
    engine::Vec3 at{0.0f, 100.0f, -1.0f};
    std::vector<std::string> clicked;
    ButtonS_UI* first = page.CreateButtonWithLabel(
        ButtonTypes::Home, "Home", at, [&clicked](const std::string& name) { clicked.push_back(name); });
    ASSERT_NE(first, nullptr);
    EXPECT_FLOAT_EQ(at.y, 100.0f - 5.0f - 6.5f * p);
    EXPECT_EQ(first->GetObject().Parent(), &page.GetObject());
    EXPECT_EQ(first->GetObject().LocalPosition(), at);
    EXPECT_EQ(first->GetObject().Name(), ButtonTypeName(ButtonTypes::Home));
    page.CreateButtonWithLabel(ButtonTypes::Backward, "Back", at, nullptr);
    EXPECT_FLOAT_EQ(at.y, 100.0f - 2.0f * (5.0f + 6.5f * p));
    EXPECT_EQ(page.textIdx, 2);
    EXPECT_EQ(page.ButtonTexts().size(), 2u);
    EXPECT_LE(page.minFontSize, 45);

    page.SetBoxColliders({w, h});
    page.SetBoxColliders({w / 2, h / 2});
    EXPECT_EQ(page.GetObject().GetComponents<engine::BoxCollider>().size(), 1u);
    EXPECT_EQ(page.GetObject().GetComponent<engine::BoxCollider>()->size, (engine::Vec3{w / 2, h / 2, 0.0f}));
}

} // namespace
} // namespace pelluvia
