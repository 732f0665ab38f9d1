#include "tests/home/HomeSceneFixture.h"

#include "app/AppCamera.h"
#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "home/DifficultySelector.h"
#include "scores/ScorePanel.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/scrolling/ScrollingHelper.h"
#include "ui/text/IPelText.h"

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/render/Drawable.h"
#include "engine/render/Renderer.h"
#include "engine/render/Text.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace
{

using pelluvia::HomeScene;
using pelluvia::PelluviaController;
using Entry = test::HomeSceneFixture::Entry;

struct LayerCase
{
    std::string name;
    bool newNavi;
    bool adventure;
};

// What hides the catalogue where it scrolls out of its view: nothing clips it (the grid's
// scroller has no masks); the bars stand in front of it and cover it. Read on the renderer's
// draw order (headless) with the grid scrolled so that its first row lies under the top bar.
class HomeSceneLayersTest : public test::HomeSceneFixture, public ::testing::WithParamInterface<LayerCase>
{
protected:
    void SetUp() override
    {
        HomeSceneFixture::SetUp();
        PelluviaController::IsNewNavi = GetParam().newNavi;
        // As the start-up's choice of the navigation style tells the score counters.
        pelluvia::ScorePanel::isTopBar = GetParam().newNavi;
        pelluvia::AppConfig::isAdvetureMode = GetParam().adventure;
        // The bars lie at -600: the camera looks from in front of every layer, as the app's does.
        engine::Camera& camera = *PelluviaController::mainCamera.Get();
        camera.GetObject().SetLocalPosition({0.0f, 0.0f, -pelluvia::AppCamera::distance});
        camera.farClip = pelluvia::AppCamera::farClip;
        camera.orthographicSize = PelluviaController::ScreenHeight / 2.0f;
        renderer = &driver->world.GetOrAddSystem<engine::Renderer>();
    }

    // Two sections of twelve titled lessons each, taller than the view.
    HomeScene& ScrolledHome()
    {
        std::vector<Entry> entries;
        std::vector<int> firstIds;
        std::vector<int> secondIds;
        for (int n = 1; n <= 24; ++n)
        {
            entries.push_back({n, true, {}});
            (n <= 12 ? firstIds : secondIds).push_back(n);
        }
        const std::string json =
            Catalogue({{"first", firstIds, "", 0.0f}, {"second", secondIds, "", 0.0f}}, entries);
        WriteCatalogue(json);
        WriteIconPictures(json);
        HomeScene& home = Home();
        EXPECT_TRUE(SettlePictures(home));
        // Down until the first icon's title stands in the middle of the top bar.
        const engine::Object* first = home.IconCtrls().front()->GetObject().FindDeep("LessonName");
        const engine::Object* view = home.ScrollerViewArea();
        EXPECT_NE(first, nullptr);
        if (first && view && home.Scroller())
        {
            // The view's upper edge is its origin; the bar stands above it, up to the screen's top.
            const float barMiddle = (view->Position().y + PelluviaController::ScreenHeight / 2.0f) / 2.0f;
            const float at = home.Scroller()->Position().y;
            home.Scroller()->SetPosition({0.0f, at + barMiddle - first->Position().y});
        }
        driver->Steps(3);
        EXPECT_GT(home.Scroller()->Position().y, 0.0f) << "the grid scrolled";
        return home;
    }

    // The place of the object's drawables in the last frame's order, -1 when none was drawn.
    int DrawIndex(const engine::Object* object) const
    {
        const auto& order = renderer->DrawOrder();
        for (std::size_t i = 0; i < order.size(); ++i)
            if (object && order[i].drawable && &order[i].drawable->GetObject() == object)
                return static_cast<int>(i);
        return -1;
    }

    engine::Renderer* renderer = nullptr;
};

TEST_P(HomeSceneLayersTest, TheBarsCoverTheScrolledCatalogueTextsIncluded)
{
    HomeScene& home = ScrolledHome();
    engine::Object* view = home.ScrollerViewArea();
    ASSERT_NE(view, nullptr);
    const pelluvia::ScrollingHelper* helper = view->GetComponent<pelluvia::ScrollingHelper>();
    ASSERT_NE(helper, nullptr);
    EXPECT_EQ(helper->TopMask(), nullptr) << "the grid is not clipped: the bars cover it";

    // The top bar's picture: the shared bar's background, or the old navigation's own bar.
    const engine::Object* topCover =
        GetParam().newNavi ? pelluvia::ScorePanel::shared.topbarBgObj.Get() : home.TopBar();
    ASSERT_NE(topCover, nullptr);
    if (GetParam().newNavi)
    {
        EXPECT_EQ(home.TopBar(), pelluvia::ScorePanel::shared.topbarObj.Get());
    }
    const int top = DrawIndex(topCover);
    const int bottom = DrawIndex(home.BottomBar());
    ASSERT_GE(top, 0);
    ASSERT_GE(bottom, 0);

    // The view area's origin is its upper edge.
    const float viewTop = view->Position().y;
    int textsUnderTheBar = 0;
    std::vector<std::string> overTheBars;
    const auto& order = renderer->DrawOrder();
    for (std::size_t i = 0; i < order.size(); ++i)
    {
        const engine::Drawable* drawable = order[i].drawable.Get();
        if (!drawable || !drawable->GetObject().IsChildOf(*view)) continue;
        if (static_cast<int>(i) > std::min(top, bottom)) overTheBars.push_back(drawable->GetObject().Name());
        if (drawable->CachesPicture() && drawable->GetObject().Position().y > viewTop) ++textsUnderTheBar;
    }
    EXPECT_TRUE(overTheBars.empty()) << "drawn after a bar, over it: "
                                     << ::testing::PrintToString(overTheBars);
    EXPECT_GT(textsUnderTheBar, 0) << "the first row's titles lie under the top bar";
}

// The lessons-list caption is small, on a faint strip over the pale header: it is dark and bold
// and needs no rim, reading at 4.5 : 1 or more on the header's pale colour under the strip's shade.
// On a landscape screen (720 units high, padding 9) the caption is at its smallest.
TEST_P(HomeSceneLayersTest, TheListButtonsCaptionIsDarkAndRimlessOnItsStrip)
{
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::padding = 9.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    PelluviaController::landscape = true;
    PelluviaController::mainCamera.Get()->orthographicSize = 360.0f;
    HomeScene& home = ScrolledHome();
    engine::Object* view = home.ScrollerViewArea();
    ASSERT_NE(view, nullptr);
    engine::Object* button = view->FindDeep("btnOpenLessonsList");
    ASSERT_NE(button, nullptr);
    engine::Object* caption = button->FindDeep("caption");
    ASSERT_NE(caption, nullptr);
    const auto* text = caption->GetComponent<engine::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(!text->settings.outline.enabled || text->settings.outline.color.a == 0.0f);
    EXPECT_EQ(text->settings.fontStyle, engine::FontStyle::Bold) << "thin strokes read pale";
    const engine::Color pale = pelluvia::ColorUtils::Theme(pelluvia::PelluviaColors::ShadeWhite);
    const engine::Color strip{0.8f * pale.r, 0.8f * pale.g, 0.8f * pale.b, 1.0f};
    EXPECT_GE(
        pelluvia::ColorUtils::ContrastRatio(caption->GetComponent<pelluvia::IPelText>()->Color(), strip),
        4.5f);
}

// The lessons-list button scrolls with the catalogue: scrolled under the top bar, its caption
// passes behind the bar as the icons do (it once drew over the bar and the level bubble).
TEST_P(HomeSceneLayersTest, TheListButtonsCaptionPassesBehindTheTopBar)
{
    HomeScene& home = ScrolledHome();
    engine::Object* view = home.ScrollerViewArea();
    ASSERT_NE(view, nullptr);
    engine::Object* button = view->FindDeep("btnOpenLessonsList");
    ASSERT_NE(button, nullptr);
    engine::Object* caption = button->FindDeep("caption");
    ASSERT_NE(caption, nullptr);
    // Up until the caption stands in the middle of the top bar.
    const float barMiddle = (view->Position().y + PelluviaController::ScreenHeight / 2.0f) / 2.0f;
    const float at = home.Scroller()->Position().y;
    home.Scroller()->SetPosition({0.0f, at + barMiddle - caption->Position().y});
    driver->Steps(3);
    const engine::Object* topCover =
        GetParam().newNavi ? pelluvia::ScorePanel::shared.topbarBgObj.Get() : home.TopBar();
    const int top = DrawIndex(topCover);
    const int text = DrawIndex(caption);
    ASSERT_GE(top, 0);
    ASSERT_GE(text, 0) << "the caption is drawn, under the bar";
    EXPECT_LT(text, top) << "the caption is drawn over the top bar";
}

// Hidden behind another screen, the home screen moves far behind: nothing of its catalogue,
// its captions (their canvases sort above the plain depths) or its difficulty bubble is drawn,
// and a tap through the screen in front finds none of its buttons.
TEST_P(HomeSceneLayersTest, AHiddenHomeScreenDrawsNoneOfItsCatalogue)
{
    HomeScene& home = ScrolledHome();
    engine::Object* view = home.ScrollerViewArea();
    ASSERT_NE(view, nullptr);
    const auto drawnOf = [&](const engine::Object& of)
    {
        std::vector<std::string> names;
        for (const auto& entry : renderer->DrawOrder())
            if (const engine::Drawable* d = entry.drawable.Get(); d && d->GetObject().IsChildOf(of))
                names.push_back(d->GetObject().Name());
        return names;
    };
    ASSERT_FALSE(drawnOf(*view).empty()) << "shown, the catalogue is drawn";

    HomeScene::HideScene(true);
    driver->Steps(3);
    EXPECT_TRUE(drawnOf(*view).empty()) << ::testing::PrintToString(drawnOf(*view));
    if (pelluvia::DifficultySelector::IsInstance())
    {
        EXPECT_TRUE(drawnOf(pelluvia::DifficultySelector::Instance()->GetObject()).empty());
    }
    const engine::Camera& camera = *PelluviaController::mainCamera.Get();
    const engine::Vec3 icon = home.IconCtrls().front()->GetObject().Position();
    EXPECT_GT(icon.z - camera.GetObject().Position().z, camera.farClip) << "beyond the pointer's reach";

    HomeScene::HideScene(false);
    driver->Steps(3);
    EXPECT_FALSE(drawnOf(*view).empty()) << "shown again";
}

// On a landscape screen (720 units high, padding 9) the top bar is at its thinnest: the
// difficulty selector, whose numbers take taps over its whole height, once reached a little past
// the window's top edge, and the lessons-list strip (three paddings) was too thin for a finger.
TEST_P(HomeSceneLayersTest, OnALandscapeScreenTheTopControlsStayInTheWindowAndTakeAFingersTap)
{
    PelluviaController::ScreenWidth = 1280.0f;
    PelluviaController::ScreenHeight = 720.0f;
    PelluviaController::ScreenHeightUnSafe = 720.0f;
    PelluviaController::padding = 9.0f;
    PelluviaController::safeAspect = 720.0f / 1280.0f;
    PelluviaController::landscape = true;
    PelluviaController::mainCamera.Get()->orthographicSize = 360.0f;
    HomeScene& home = ScrolledHome();
    ASSERT_TRUE(pelluvia::DifficultySelector::IsInstance());
    pelluvia::DifficultySelector& selector = *pelluvia::DifficultySelector::Instance();
    const float windowTop = PelluviaController::ScreenHeight / 2.0f;
    const float barBottom = home.TopBar()->Position().y;
    std::vector<const engine::Object*> tappables{&selector.GetObject()};
    for (int idx = 0; idx < selector.LevelCount(); ++idx)
        tappables.push_back(&selector.LevelLabel(idx)->Object());
    for (const engine::Object* object : tappables)
    {
        SCOPED_TRACE(object->Name());
        const auto* box = object->GetComponent<engine::BoxCollider>();
        const auto* box2D = object->GetComponent<engine::BoxCollider2D>();
        ASSERT_TRUE(box || box2D);
        const engine::Bounds bounds = box ? box->Bounds() : box2D->Bounds();
        EXPECT_LE(bounds.Max().y, windowTop + 0.01f) << "past the window's top edge";
        EXPECT_GE(bounds.Min().y, barBottom) << "below the bar";
    }
    // Its plate stands in the bar's middle, clear of the window's top edge.
    EXPECT_NEAR(selector.GetObject().Position().y, (barBottom + windowTop) / 2.0f, 0.25f);

    // A finger's tap is 40 pixels on a screen 720 pixels high.
    const engine::Object* list = home.ScrollerViewArea()->FindDeep("btnOpenLessonsList");
    ASSERT_NE(list, nullptr);
    const engine::Vec3 tap = list->GetComponent<engine::BoxCollider>()->Bounds().size;
    EXPECT_GE(tap.y, 40.0f);
    EXPECT_GE(tap.x, 40.0f);
}

INSTANTIATE_TEST_SUITE_P(Styles, HomeSceneLayersTest,
                         ::testing::Values(LayerCase{"NewNavigation", true, false},
                                           LayerCase{"OldNavigation", false, false},
                                           LayerCase{"Adventure", true, true}),
                         [](const ::testing::TestParamInfo<LayerCase>& c) { return c.param.name; });

} // namespace
