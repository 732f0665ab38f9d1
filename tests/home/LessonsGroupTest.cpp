#include "tests/home/HomeSceneFixture.h"
#include "tests/home/IconWorld.h"

#include "devtools/screencheck/ScreenCheck.h"
#include "scores/ScorePanel.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

#include <numeric>
#include <ostream>
#include <string>
#include <vector>

namespace
{

using pelluvia::LessonIconController;
using pelluvia::LessonsGroup;
using Status = LessonIconController::Status;

void Click(pelluvia::ButtonS& button)
{
    button.OnMouseDownS();
    button.OnMouseUpS();
    button.OnMouseUpAsButtonS();
}

// A group lesson on the home grid whose own lesson and three grouped lessons are known; the
// first grouped lesson is on the content server.
class LessonsGroupTest : public test::IconWorld
{
protected:
    void SetUp() override
    {
        IconWorld::SetUp();
        // The home screen, built before the lessons are known, has an empty grid: the group's
        // lessons show their downloads on the panel's icons.
        pelluvia::HomeScene::Instance();
        group = Stub(51);
        group->groupedLessons = std::vector<std::int32_t>{7, 52, 53};
        served = Publish(test::LessonSpec{});
        Stub(52);
        Stub(53);
        gridIcon = &MakeIcon(group);
        gridIcon->GetObject().SetLocalPosition({300.0f, -200.0f, -3.0f});
    }

    LessonsGroup& Open()
    {
        gridIcon->IconClicked(false);
        EXPECT_TRUE(LessonsGroup::IsInstance());
        return *LessonsGroup::InstanceOrNull();
    }

    LessonIconController* PanelIcon(int number)
    {
        for (const auto& icon : LessonsGroup::InstanceOrNull()->IconCtrls())
            if (icon && icon->lesson->number == number) return icon.Get();
        return nullptr;
    }

    std::shared_ptr<pelluvia::Lesson> group;
    std::shared_ptr<pelluvia::Lesson> served;
    LessonIconController* gridIcon = nullptr;
};

TEST_F(LessonsGroupTest, TheGroupsOwnLessonComesFirstAndAllFitThePanel)
{
    LessonsGroup& panel = Open();
    ASSERT_EQ(panel.IconCtrls().size(), 4u);
    EXPECT_EQ(panel.IconCtrls()[0]->lesson->number, 51);
    EXPECT_EQ(panel.IconCtrls()[0]->GetStatus(), Status::NeedDownload) << "its own status inside the panel";
    driver->Steps(40);
    const float halfWidth = (1280.0f - 10.0f) / 2.0f;
    for (const auto& icon : panel.IconCtrls())
    {
        EXPECT_EQ(icon->GetObject().Parent(), panel.Area());
        EXPECT_LE(std::abs(icon->GetObject().Position().x) + 100.0f * icon->GetObject().LossyScale().x,
                  halfWidth + 1.0f);
    }
}

TEST_F(LessonsGroupTest, TapsWaitForTheOpeningThenDownloadOnTheirIcon)
{
    LessonsGroup& panel = Open();
    LessonIconController* icon = PanelIcon(7);
    ASSERT_NE(icon, nullptr);
    EXPECT_LT(panel.Area()->LocalScale().x, 0.5f) << "it grows out of the tapped icon";
    Click(*icon->ButtonScrt());
    driver->Step();
    EXPECT_FALSE(panel.IsShown());
    EXPECT_FALSE(Controller::IsDownloading(*served)) << "a tap while opening is ignored";

    ASSERT_TRUE(RunUntil([&] { return panel.IsShown(); }));
    driver->Step();
    EXPECT_FALSE(Controller::IsDownloading(*served)) << "the early tap is not kept for later";
    EXPECT_FLOAT_EQ(panel.Area()->LocalScale().x, 1.0f);
    Click(*icon->ButtonScrt());
    driver->Step();
    EXPECT_TRUE(Controller::IsDownloading(*served));
    EXPECT_EQ(icon->GetStatus(), Status::BeingDownloaded);
    EXPECT_EQ(panel.GetLessonIconController(*served), icon);
    ASSERT_TRUE(RunToEnd(*served));
    EXPECT_EQ(icon->GetStatus(), Status::Available);
}

TEST_F(LessonsGroupTest, OnlyTheCloseButtonClosesItBackIntoTheTappedIcon)
{
    LessonsGroup& panel = Open();
    ASSERT_TRUE(RunUntil([&] { return panel.IsShown(); }));
    driver->Steps(10);
    EXPECT_TRUE(LessonsGroup::IsInstance()) << "nothing closes it by itself";
    Click(*panel.CloseButton());
    driver->Step();
    EXPECT_FALSE(panel.IsShown());
    driver->Steps(20);
    ASSERT_TRUE(LessonsGroup::IsInstance()) << "shrinking";
    EXPECT_LT(panel.Area()->LocalScale().x, 1.0f);
    ASSERT_TRUE(RunUntil([] { return !LessonsGroup::IsInstance(); }));
}

// Where the room between the bars allows (a portrait window), the panel has its own values:
// depth -10 in front of the grid, (W - p) x (W + 2p) at (0, 0, -1), a 4p close button centred on
// its top edge 2p in from its right edge, and icons laid a padding in from its edges.
TEST_F(LessonsGroupTest, APortraitPanelHasItsOwnPlaceSizeAndCloseButton)
{
    using C = pelluvia::PelluviaController;
    C::ScreenWidth = 720.0f;
    C::ScreenHeight = 1280.0f;
    C::ScreenHeightUnSafe = C::ScreenHeight;
    C::padding = C::ScreenHeight * 0.0125f;
    const float W = C::ScreenWidth, p = C::padding;
    LessonsGroup& panel = Open();
    ASSERT_TRUE(RunUntil([&] { return panel.IsShown(); }));
    ASSERT_FLOAT_EQ(panel.FitScaleApplied(), 1.0f) << "the portrait panel fits between the bars";
    EXPECT_EQ(panel.GetObject().LocalPosition(), engine::Vec3(0.0f, 0.0f, -10.0f));
    const engine::Object* area = panel.Area();
    ASSERT_NE(area, nullptr);
    const auto* collider = area->GetComponent<engine::BoxCollider>();
    ASSERT_NE(collider, nullptr);
    EXPECT_NEAR(collider->size.x, W - p, 0.01f);
    EXPECT_NEAR(collider->size.y, W + 2.0f * p, 0.01f);
    EXPECT_EQ(area->LocalPosition(), engine::Vec3(0.0f, 0.0f, -1.0f));
    const engine::Object& close = panel.CloseButton()->GetObject();
    EXPECT_NEAR(close.LocalPosition().x, (W - p) / 2.0f - 2.0f * p, 0.01f);
    EXPECT_NEAR(close.LocalPosition().y, (W + 2.0f * p) / 2.0f, 0.01f);
    EXPECT_NEAR(close.LocalPosition().z, 0.0f, 0.001f);
    EXPECT_NEAR(close.GetComponent<engine::BoxCollider>()->size.x * close.LocalScale().x, 4.0f * p, 0.01f);
    // The icons keep a padding from the panel's edges, the top one too.
    for (const auto& icon : panel.IconCtrls())
    {
        const float top = icon->GetObject().LocalPosition().y +
                          icon->GetObject().LocalScale().y * LessonIconController::colliderSize.y / 2.0f;
        EXPECT_LE(top, (W + 2.0f * p) / 2.0f - p + 0.5f);
    }
}

// The panel's icon of a lesson is the one showing that very lesson object; another object of
// the same lesson number is not it.
TEST_F(LessonsGroupTest, AnIconIsFoundByItsLessonObject)
{
    LessonsGroup& panel = Open();
    EXPECT_NE(panel.GetLessonIconController(*served), nullptr);
    auto copy = std::make_shared<pelluvia::Lesson>();
    copy->number = served->number;
    copy->language = served->language;
    EXPECT_EQ(panel.GetLessonIconController(*copy), nullptr);
}

// A window of the app: its size in pixels and the lessons of the group it opens.
struct GroupWindow
{
    const char* name;
    int width;
    int height;
    int lessons;
};

void PrintTo(const GroupWindow& window, std::ostream* out)
{
    *out << window.name;
}

// The home screen in a window of the app, as the app's camera frames it (one unit a pixel, the
// new navigation's shared top bar), drawn headless. Its catalogue starts with a group lesson and
// a played lesson (its icon shows its score), then the group's other lessons and enough more to
// scroll; the grid has been scrolled down and back, as a child does before tapping the group.
class LessonsGroupOnScreenTest : public test::HomeSceneFixture,
                                 public ::testing::WithParamInterface<GroupWindow>
{
protected:
    static constexpr int catalogueSize = 16;

    void SetUp() override
    {
        HomeSceneFixture::SetUp();
        const GroupWindow& window = GetParam();
        using C = pelluvia::PelluviaController;
        driver->world.GetScreen().width = window.width;
        driver->world.GetScreen().height = window.height;
        C::ScreenWidth = static_cast<float>(window.width);
        C::ScreenHeight = static_cast<float>(window.height);
        C::ScreenHeightUnSafe = C::ScreenHeight;
        C::padding = C::ScreenHeight * 0.0125f;
        C::safeAspect = C::ScreenWidth / C::ScreenHeight;
        C::landscape = window.width > window.height;
        engine::Camera& camera = *C::mainCamera.Get();
        camera.orthographicSize = C::ScreenHeight / 2.0f;
        // The bars lie at -600: the camera looks from where the layers' depths expect it.
        camera.GetObject().SetLocalPosition({0.0f, 0.0f, -1000.0f});
        camera.farClip = C::RayDistance;
        pelluvia::ScorePanel::isTopBar = C::IsNewNavi;
        driver->world.GetOrAddSystem<engine::Renderer>();

        std::vector<int> ids(catalogueSize);
        std::iota(ids.begin(), ids.end(), 1);
        std::vector<Entry> entries;
        for (int number : ids)
            entries.push_back({number, true, {}});
        const std::string json = Catalogue({{"all", ids, "", 0.0f}}, entries);
        WriteCatalogue(json);
        WriteIconPictures(json);
        pelluvia::Lesson::GetLessonByNumber(2)->SetWasDownloaded(true);
        Score(2, 0, false);
        home = &Home();
        ASSERT_TRUE(SettlePictures(*home));
        std::vector<std::int32_t> grouped(static_cast<std::size_t>(window.lessons) - 1);
        std::iota(grouped.begin(), grouped.end(), 3);
        pelluvia::Lesson::GetLessonByNumber(1)->groupedLessons = grouped;
        for (const int slot : {catalogueSize - 1, 0})
        {
            ASSERT_TRUE(home->AnimHelperScrollTo(slot, true));
            ASSERT_TRUE(
                RunUntil([this] { return !home->Scroller()->animToPosCo.IsRunning() && !home->IsPaused(); }));
        }
    }

    // The group's panel, opened by a tap on its icon.
    LessonsGroup* Open()
    {
        const auto& icons = home->IconCtrls();
        if (icons.empty() || !icons.front() || !icons.front()->ButtonScrt()) return nullptr;
        Click(*icons.front()->ButtonScrt());
        if (!RunUntil([] { return LessonsGroup::IsInstance() && LessonsGroup::InstanceOrNull()->IsShown(); }))
            return nullptr;
        driver->Step();
        return LessonsGroup::InstanceOrNull();
    }

    pelluvia::HomeScene* home = nullptr;
};

// What the automatic test's screen checks see of the open panel, but for legibility, which needs
// the frame's pixels: no part of it lies off the screen or under a bar, no tappable is smaller
// than a finger or covered, the close button among them.
TEST_P(LessonsGroupOnScreenTest, ThePanelStandsWholeBetweenTheBarsWithItsCloseButton)
{
    LessonsGroup* panel = Open();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->IconCtrls().size(), static_cast<std::size_t>(GetParam().lessons));
    ASSERT_NE(panel->CloseButton(), nullptr);
    ASSERT_TRUE(panel->CloseButton()->GetObject().ActiveInHierarchy());

    pelluvia::ScreenCheck::Options options;
    options.coveredOwners = {home->TopBar(), home->BottomBar()};
    const engine::Texture frame(GetParam().width, GetParam().height);
    const std::string own = pelluvia::ScreenCheck::PathOf(panel->GetObject()) + "/";
    std::vector<std::string> seen;
    for (const pelluvia::ScreenFinding& finding : pelluvia::ScreenCheck::Run(driver->world, frame, options))
        if (finding.kind != pelluvia::ScreenFinding::Kind::legibility && finding.object.starts_with(own))
            seen.push_back(finding.seen);
    EXPECT_EQ(seen, std::vector<std::string>{});
}

// The dimming and the panel draw over the whole catalogue: nothing of the grid, a played
// lesson's score neither, shows through them.
TEST_P(LessonsGroupOnScreenTest, NothingOfTheGridDrawsOverThePanel)
{
    LessonsGroup* panel = Open();
    ASSERT_NE(panel, nullptr);
    const engine::Object* grid = home->ScrollerViewArea();
    ASSERT_NE(grid, nullptr);
    bool panelDrawn = false;
    std::vector<std::string> over;
    for (const engine::Renderer::DrawRecord& record :
         driver->world.GetSystem<engine::Renderer>()->DrawOrder())
    {
        const engine::Drawable* drawable = record.drawable.Get();
        if (!drawable) continue;
        const engine::Object& object = drawable->GetObject();
        panelDrawn = panelDrawn || object.IsChildOf(panel->GetObject());
        if (panelDrawn && object.IsChildOf(*grid)) over.push_back(pelluvia::ScreenCheck::PathOf(object));
    }
    EXPECT_TRUE(panelDrawn);
    EXPECT_EQ(over, std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Windows, LessonsGroupOnScreenTest,
                         ::testing::Values(GroupWindow{"Landscape3", 1280, 720, 3},
                                           GroupWindow{"Landscape8", 1280, 720, 8},
                                           GroupWindow{"Portrait3", 720, 1280, 3},
                                           GroupWindow{"Portrait8", 720, 1280, 8}),
                         [](const auto& c) { return std::string(c.param.name); });

} // namespace
