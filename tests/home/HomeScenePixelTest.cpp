#include "tests/home/HomeSceneFixture.h"
#include "tests/support/SampleLessons.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/SampleAppTexts.h"

#include "app/AppConfig.h"
#include "app/ColorUtils.h"
#include "scores/ScorePanel.h"
#include "settings/Features.h"
#include "engine/io/JsonUtil.h"
#include "ui/text/IPelText.h"
#include "settings/Localization.h"
#include "ui/scrolling/ScrollingHandler.h"
#include "ui/text/UiText.h"
#include "ui/widgets/PelSprite.h"
#include "home/LessonIconController.h"
#include "ui/widgets/ButtonS_UI.h"
#include "home/DifficultySelector.h"

#include "engine/core/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Text.h"
#include "engine/render/TextSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <optional>
#include <string>
#include <vector>

namespace
{

using pelluvia::HomeScene;
using Entry = test::HomeSceneFixture::Entry;
using Section = test::HomeSceneFixture::Section;

// The home screen drawn at the desktop window's size on the app's camera.
class HomeScenePixelTest : public test::HomeSceneFixture
{
protected:
    bool Open(::test::PixelShot& shot, int width = ::test::PixelShot::designWidth,
              int height = ::test::PixelShot::designHeight)
    {
        if (!shot.Open(width, height)) return false;
        using C = pelluvia::PelluviaController;
        C::ScreenWidth = static_cast<float>(width);
        C::ScreenHeight = static_cast<float>(height);
        C::ScreenHeightUnSafe = C::ScreenHeight;
        C::padding = C::ScreenHeight * 0.0125f;
        // The bars lie at -600 behind a camera at -500: the shot looks from where the layers'
        // depths expect it.
        shot.Camera().GetObject().SetLocalPosition({0.0f, 0.0f, -1000.0f});
        shot.Camera().farClip = C::RayDistance;
        C::mainCamera = &shot.Camera();
        // The start-up's choice of the navigation style reaches the score counters too: under
        // the new one (the default) they build the shared top bar that the home screen takes.
        pelluvia::ScorePanel::isTopBar = C::IsNewNavi;
        EXPECT_TRUE(::test::LoadSampleAppTexts()) << "the screen shows words, not keys";
        return true;
    }

    // Three sections of a level-1 catalogue; the first section has a tiled picture on the server.
    std::string Catalogue()
    {
        std::vector<Entry> entries;
        for (int n = 1; n <= 9; ++n)
            entries.push_back({n, n != 9, {}});
        return HomeSceneFixture::Catalogue(
            {{"creation", {1, 2, 3, 4}, "/lessons/lesson_tags/creation.png?111", 4.0f},
             {"prophets", {5}, "", 0.0f},
             {"kings", {6, 7, 8, 9}, "", 0.0f}},
            entries);
    }

    // Every fourth pixel of the top bar's rows, which nothing scrolled may change; not its
    // soft lower edge and rounded ends, where what lies behind the bar shows through.
    static std::vector<engine::Color32> TopBarPixels(::test::PixelShot& shot)
    {
        const float p = pelluvia::PelluviaController::padding;
        const int rows = static_cast<int>(pelluvia::ScorePanel::shared.topbarHightBase - p);
        const int ends = static_cast<int>(3.0f * p);
        std::vector<engine::Color32> pixels;
        for (int y = ::test::PixelShot::designHeight - rows; y < ::test::PixelShot::designHeight; y += 2)
            for (int x = ends; x < ::test::PixelShot::designWidth - ends; x += 4)
                pixels.push_back(shot.Pixel(x, y));
        return pixels;
    }

    // Scrolls the grid to the icon of `slot` and lets its pictures arrive.
    bool ScrollTo(HomeScene& home, int slot)
    {
        home.AnimHelperScrollTo(slot, true);
        if (!RunUntil([&home] { return !home.Scroller()->animToPosCo.IsRunning(); })) return false;
        return SettlePictures(home) && RunUntil([&home] { return home.LazyLoader().Done(); });
    }

    void ServePictures(const std::string& json)
    {
        ASSERT_TRUE(pelluvia::Lesson::InitializeLessonsFromJson(json, true));
        for (int i = 0; i < pelluvia::Lesson::Count(); ++i)
        {
            const auto lesson = pelluvia::Lesson::GetLessonByIndex(i);
            const float shade = 0.15f + 0.08f * static_cast<float>(i);
            server->SetFile(pelluvia::LessonIconController::GetIconPathForLesson(*lesson),
                            test::Png8x8(shade));
        }
        server->SetFile("/lessons/lesson_tags/creation.png", test::Png8x8(0.9f));
    }

    // The home screen over the served catalogue, its pictures loaded and its slides settled.
    HomeScene& SettledOnlineHome(::test::PixelShot& shot)
    {
        const std::string json = Catalogue();
        WriteCatalogue(json);
        ServePictures(json);
        HomeScene& home = Home();
        EXPECT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
        shot.Steps(30);
        return home;
    }
};

TEST_F(HomeScenePixelTest, LevelOneOnline)
{
    ::test::PixelShot shot(*driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = SettledOnlineHome(shot);
    EXPECT_EQ(home.GroupBands().size(), 3u);
    EXPECT_NE(home.BottomBar(), nullptr);
    shot.Save("home-level1-online");
}

TEST_F(HomeScenePixelTest, LevelOneOffline)
{
    ::test::PixelShot shot(*driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    pelluvia::Settings::SetIsOffline(true);
    const std::string json = Catalogue();
    WriteCatalogue(json);
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home); }));
    shot.Steps(30);
    ASSERT_NE(home.TopBar(), nullptr);
    EXPECT_NE(home.TopBar()->FindDeep("Offline"), nullptr) << "the offline mark on the top bar";
    shot.Save("home-level1-offline");
    pelluvia::Settings::SetIsOffline(false);
}

// The catalogue scrolled down a row: the first row passes behind the top bar, which looks as it
// did at the top of the grid.
TEST_F(HomeScenePixelTest, ScrolledCatalogueBehindTheTopBar)
{
    ::test::PixelShot shot(*driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = SettledOnlineHome(shot);
    const std::vector<engine::Color32> atTheTop = TopBarPixels(shot);
    ASSERT_TRUE(ScrollTo(home, pelluvia::LessonIconController::IconsColumnCount()));
    shot.Steps(30);
    ASSERT_GT(home.Scroller()->Position().y, 0.0f);
    EXPECT_TRUE(TopBarPixels(shot) == atTheTop) << "something scrolled shows over the top bar";
    shot.Save("home-scrolled");
}

// A first start without network: the catalogue and the icons packed with the app.
TEST_F(HomeScenePixelTest, LevelOneOfflineFromThePreloadedLessons)
{
    ::test::PixelShot shot(*driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    pelluvia::Settings::SetIsOffline(true);
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    shot.Steps(30);
    ASSERT_FALSE(home.IconCtrls().empty());
    // The icons in view, of lessons packed with the app (one from the server only has no
    // picture offline; one further down is loaded when it scrolls into view).
    const std::vector<int> packed = ::test::PreloadedSampleLessonNumbers();
    int first = 0;
    int last = -1;
    home.GetVisibleIconsIdxs(first, last);
    ASSERT_LE(first, last);
    for (int i = first; i <= last && i < static_cast<int>(home.IconCtrls().size()); ++i)
    {
        const auto& icon = home.IconCtrls()[static_cast<std::size_t>(i)];
        if (icon && icon->lesson &&
            std::find(packed.begin(), packed.end(), icon->lesson->number) != packed.end())
        {
            EXPECT_NE(icon->IconTr(), nullptr) << "lesson " << icon->lesson->number << " shows its picture";
        }
    }
    shot.Save("home-level1-offline-preloaded");
    pelluvia::Settings::SetIsOffline(false);
}

// The relative luminance contrast of two colours, 1 to 21.
float Contrast(engine::Color a, engine::Color b)
{
    const auto luminance = [](engine::Color c)
    {
        const auto channel = [](float v)
        { return v <= 0.03928f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
        return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
    };
    const float la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

engine::Color ToColor(engine::Color32 c)
{
    return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, 1.0f};
}

// The offline home at the case's window size.
class HomeTitlesPixelTest : public HomeScenePixelTest,
                            public ::testing::WithParamInterface<std::pair<int, int>>
{
protected:
    void TearDown() override
    {
        pelluvia::Settings::SetIsOffline(false);
        HomeScenePixelTest::TearDown();
    }

    // Opens the shot at the case's window and goes offline; false without a display.
    bool OpenWindow(::test::PixelShot& shot)
    {
        if (!Open(shot, GetParam().first, GetParam().second)) return false;
        pelluvia::Settings::SetIsOffline(true);
        return true;
    }

    // The case's window as "1280x720", for shot names.
    std::string WindowName() const
    {
        return std::to_string(GetParam().first) + "x" + std::to_string(GetParam().second);
    }

    // A catalogue of the given sections, each of lessons numbered on from 1, whose every
    // section is titled `title` under `subtitle`.
    std::string TitledCatalogue(const std::vector<int>& sizes, const std::string& title,
                                const std::string& subtitle)
    {
        EXPECT_TRUE(pelluvia::Localization::translations.has_value());
        if (!pelluvia::Localization::translations) return {};
        auto& texts = (*pelluvia::Localization::translations)[pelluvia::Settings::Language()];
        texts["sectionTitle"] = title;
        texts["sectionSubtitle"] = subtitle;
        std::vector<Section> sections;
        std::vector<Entry> entries;
        for (std::size_t s = 0; s < sizes.size(); ++s)
        {
            sections.push_back({"section" + std::to_string(s), {}, "", 0.0f});
            for (int i = 0; i < sizes[s]; ++i)
            {
                const int number = static_cast<int>(entries.size()) + 1;
                sections.back().ids.push_back(number);
                entries.push_back({number, true, {}});
            }
        }
        engine::Json doc = engine::Json::parse(HomeSceneFixture::Catalogue(sections, entries));
        for (auto& tag : doc["tags"])
        {
            tag["title_key"] = "sectionTitle";
            tag["subtitle_key"] = "sectionSubtitle";
        }
        return engine::JsonUtil::Dump(doc);
    }

    // The home over three titled sections (9, 2 and 9 lessons) with their pictures; the second
    // section lies below the first screen.
    HomeScene& ShowThreeTitledSections()
    {
        const std::string catalogue = TitledCatalogue({9, 2, 9}, "Old Testament", "Stories of the beginning");
        WriteCatalogue(catalogue);
        WriteIconPictures(catalogue);
        return Home();
    }

    // The lower and upper edge of a section band's title plate, in world units.
    static std::pair<float, float> TitlePlateEdges(const pelluvia::PelSprite& band)
    {
        const engine::Object* plate = band.GetObject().FindDeep("GroupTitlePlate");
        EXPECT_NE(plate, nullptr);
        const auto* sprite = plate ? plate->GetComponent<pelluvia::PelSprite>() : nullptr;
        if (!sprite) return {0.0f, 0.0f};
        const float half = 0.5f * sprite->Size().y * plate->LossyScale().y;
        return {plate->Position().y - half, plate->Position().y + half};
    }
};

// The section titles are white on their band (the sample's slate blue, tiled with stars), and
// every lesson title stands on a pale plate of its own, at both window shapes.
TEST_P(HomeTitlesPixelTest, SectionAndLessonTitlesReadOnTheirBands)
{
    const auto [width, height] = GetParam();
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    shot.Steps(30);
    shot.Save("home-titles-" + WindowName());

    ASSERT_FALSE(home.GroupBands().empty());
    const pelluvia::PelSprite* band = home.GroupBands().front().Get();
    ASSERT_NE(band, nullptr);
    const engine::Object* titleObject = band->GetObject().FindDeep("title");
    ASSERT_NE(titleObject, nullptr);
    const auto* title = titleObject->GetComponent<pelluvia::UiText>();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->Color(), pelluvia::ColorUtils::pelluviaColors.at(pelluvia::PelluviaColors::White));
    // The band beside the title, left of its box: what the letters stand on.
    const engine::Vec3 at = titleObject->Position();
    const engine::Color behind = ToColor(shot.At({at.x - 0.47f * width, at.y}));
    EXPECT_GE(Contrast(title->Color(), behind), 3.0f) << "a large title on its band";
    // The small white subtitle reads, without a rim, on the titles' plate, which hides the tile.
    const engine::Object* subObject = band->GetObject().FindDeep("subTitle");
    ASSERT_NE(subObject, nullptr);
    const auto* sub = subObject->GetComponent<engine::Text>();
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(!sub->settings.outline.enabled || sub->settings.outline.color.a == 0.0f);
    const engine::Object* titlePlate = band->GetObject().FindDeep("GroupTitlePlate");
    ASSERT_NE(titlePlate, nullptr);
    const auto* titlePlateSprite = titlePlate->GetComponent<pelluvia::PelSprite>();
    const float plateHalf = 0.5f * titlePlateSprite->Size().x * titlePlate->LossyScale().x;
    const engine::Vec3 subAt = subObject->Position();
    auto* subText = subObject->GetComponent<pelluvia::UiText>();
    const float subMiddle = subAt.y - 0.5f * subText->PreferredHeight() * subObject->Parent()->LossyScale().y;
    for (float x : {titlePlate->Position().x - plateHalf + 6.0f, titlePlate->Position().x + plateHalf - 6.0f})
        EXPECT_GE(Contrast(title->Color(), ToColor(shot.At({x, subMiddle}))), 4.5f) << "the plate at x " << x;

    int plates = 0;
    for (const auto& icon : home.IconCtrls())
    {
        if (!icon || !icon->GetObject().ActiveInHierarchy()) continue;
        const engine::Object* name = icon->GetObject().FindDeep("LessonName");
        if (!name || !name->ActiveInHierarchy()) continue;
        const engine::Object* plate = name->FindDeep("LessonNamePlate");
        ASSERT_NE(plate, nullptr) << "lesson " << icon->lesson->number;
        const engine::Vec3 p = name->Position();
        if (std::abs(p.y) > height / 2.0f - 80.0f) continue; // under a bar
        // Just inside the plate's left end, clear of the letters.
        const auto* plateSprite = plate->GetComponent<pelluvia::PelSprite>();
        ASSERT_NE(plateSprite, nullptr);
        const float inset = 0.45f * plateSprite->Size().x * plateSprite->GetObject().LossyScale().x;
        const engine::Color plateColour = ToColor(shot.At({p.x - inset, p.y}));
        const auto* text = name->GetComponent<pelluvia::UiText>();
        ASSERT_NE(text, nullptr);
        EXPECT_GE(Contrast(text->Color(), plateColour), 4.5f)
            << "lesson " << icon->lesson->number << " " << text->Color().r << "," << text->Color().g << ","
            << text->Color().b << " on " << plateColour.r << "," << plateColour.g << "," << plateColour.b;
        ++plates;
    }
    EXPECT_GT(plates, 0);
}

// The lessons-list button's caption, at the top of the catalogue, stands wholly below the level
// selector's header in the top bar, at both window shapes.
TEST_P(HomeTitlesPixelTest, TheListCaptionStandsBelowTheLevelHeader)
{
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    shot.Steps(30);

    const engine::Object* list = home.GetObject().FindDeep("btnOpenLessonsList");
    ASSERT_NE(list, nullptr);
    const auto* button = list->GetComponent<pelluvia::ButtonS_UI>();
    ASSERT_NE(button, nullptr);
    const pelluvia::IPelText* caption = button->ButtonTextObj();
    ASSERT_NE(caption, nullptr);
    const float captionTop = caption->Object().Position().y +
                             caption->TextContainerSize().y * caption->Object().LossyScale().y / 2.0f;
    const float buttonTop = list->Position().y + button->Size().y / 2.0f;

    pelluvia::DifficultySelector* selector = pelluvia::DifficultySelector::instance.Get();
    ASSERT_NE(selector, nullptr);
    const pelluvia::IPelText* header = selector->HeaderTxt();
    ASSERT_NE(header, nullptr);
    const float headerBottom = header->Object().Position().y -
                               header->TextContainerSize().y * header->Object().LossyScale().y / 2.0f;
    const float selectorBottom =
        selector->GetObject().Position().y - 0.5f * 5.2f * pelluvia::PelluviaController::padding;
    EXPECT_LT(captionTop, headerBottom);
    // The caption is dark on the faint strip, rimless, and reads at 4.5 : 1 or more on it.
    const auto* drawn = caption->Object().GetComponent<engine::Text>();
    ASSERT_NE(drawn, nullptr);
    EXPECT_TRUE(!drawn->settings.outline.enabled || drawn->settings.outline.color.a == 0.0f);
    const engine::Vec3 strip = list->Position();
    const engine::Color stripColour =
        ToColor(shot.At({strip.x - 0.45f * button->Size().x * list->LossyScale().x, strip.y}));
    EXPECT_GE(Contrast(caption->Color(), stripColour), 4.5f);
    EXPECT_LT(buttonTop, selectorBottom) << "the list button stands below the whole selector";
}

// At the top of the catalogue the first section's title plate stands a padding or more below
// the lessons-list strip, at both window shapes.
TEST_P(HomeTitlesPixelTest, TheFirstSectionsTitleStandsAPaddingBelowTheListStrip)
{
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = ShowThreeTitledSections();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    shot.Steps(3);
    shot.Save("home-strip-title-" + WindowName());
    const engine::Object* list = home.GetObject().FindDeep("btnOpenLessonsList");
    ASSERT_NE(list, nullptr);
    const auto* button = list->GetComponent<pelluvia::ButtonS_UI>();
    ASSERT_NE(button, nullptr);
    const float stripBottom = list->Position().y - 0.5f * button->Size().y * list->LossyScale().y;
    ASSERT_FALSE(home.GroupBands().empty());
    const float plateTop = TitlePlateEdges(*home.GroupBands().front()).second;
    EXPECT_GE(stripBottom - plateTop, pelluvia::PelluviaController::padding * list->LossyScale().y);
}

// A section's subtitle stands below its title's ink and inside the title plate, also where the
// script's marks reach above and below the line (Arabic), at both window shapes.
TEST_P(HomeTitlesPixelTest, TheSubtitleStandsClearBelowItsTitle)
{
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    // The app's fonts, whose Arabic marks stand above and below the line.
    auto* textSystem = driver->world.GetSystem<engine::TextSystem>();
    ASSERT_NE(textSystem, nullptr);
    if (textSystem->Library().AddSystemFonts() == 0) GTEST_SKIP() << "no system fonts";
    struct Case
    {
        const char* title;
        const char* subtitle;
    };
    for (const Case& c : {Case{"Words and letters (second catalogue)", "Puzzles by a second author"},
                          Case{"\u0643\u0644\u0645\u0627\u062a \u0648\u062d\u0631\u0648\u0641 "
                               "(\u0627\u0644\u0641\u0647\u0631\u0633 \u0627\u0644\u062b\u0627\u0646\u064a)",
                               "\u0623\u0644\u063a\u0627\u0632 \u0645\u0646 \u0645\u0624\u0644\u0641 "
                               "\u062b\u0627\u0646"}})
    {
        SCOPED_TRACE(c.subtitle);
        WriteCatalogue(TitledCatalogue({2}, c.title, c.subtitle));
        HomeScene& home = Home();
        ASSERT_TRUE(RunUntil([&] { return SettlePictures(home); }));
        shot.Steps(2);
        ASSERT_FALSE(home.GroupBands().empty());
        const engine::Object& band = home.GroupBands().front()->GetObject();
        const pelluvia::IPelText* title = pelluvia::IPelText::Of(band.FindDeep("title"));
        const pelluvia::IPelText* sub = pelluvia::IPelText::Of(band.FindDeep("subTitle"));
        const engine::Object* plate = band.FindDeep("GroupTitlePlate");
        ASSERT_NE(title, nullptr);
        ASSERT_NE(sub, nullptr);
        ASSERT_NE(plate, nullptr);
        const auto titleInk = pelluvia::IPelText::InkSpan(*title);
        const auto subInk = pelluvia::IPelText::InkSpan(*sub);
        ASSERT_TRUE(titleInk && subInk);
        EXPECT_LT(subInk->second, titleInk->first) << "the subtitle's marks stay below the title's ink";
        const auto* plateSprite = plate->GetComponent<pelluvia::PelSprite>();
        ASSERT_NE(plateSprite, nullptr);
        const float plateBottom = plate->LocalPosition().y - 0.5f * plateSprite->Size().y;
        EXPECT_GT(subInk->first, plateBottom) << "the plate holds the subtitle";
        shot.Save("home-subtitle-" + WindowName());
        pelluvia::HomeScene::DestroyInstance();
        driver->Step();
    }
}

// Scrolled to a later section's first lesson, as the home does coming back from it, the
// section's title plate (a title and its subtitle, taller than the title band) stands whole
// below the top bar.
TEST_P(HomeTitlesPixelTest, ScrolledToASectionItsTitleStandsWholeBelowTheTopBar)
{
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = ShowThreeTitledSections();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    home.ScrollToLessonIconByLessId(10, false);
    shot.Steps(3);
    shot.Save("home-scrolled-title-" + WindowName());
    ASSERT_GT(home.Scroller()->Position().y, 0.0f) << "the section lies below the first screen";
    ASSERT_GE(home.GroupBands().size(), 2u);
    const auto [bottom, top] = TitlePlateEdges(*home.GroupBands()[1]);
    EXPECT_LE(top, home.BetweenBars().YMax()) << "the title plate's top under the bar";
    const float pictureTop =
        home.IconCtrls()[9]->GetObject().Position().y +
        0.5f * home.IconCtrls()[9]->PictureSize().y * home.IconCtrls()[9]->GetObject().LossyScale().y;
    EXPECT_GT(bottom, pictureTop) << "the title stands above its first row";
}

// On a grid shown smaller than its own units (its holder scaled), the scroll that shows a later
// section's title plate whole puts the plate's top a padding below the top bar, not short of it.
TEST_P(HomeTitlesPixelTest, OnAScaledGridTheScrollShowingATitleWholeReachesIt)
{
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    HomeScene& home = ShowThreeTitledSections();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    ASSERT_GE(home.GroupBands().size(), 2u);
    pelluvia::PelSprite* band = home.GroupBands()[1].Get();
    ASSERT_NE(band, nullptr);
    engine::Object* holder = band->GetObject().Parent()->Parent();
    ASSERT_NE(holder, nullptr);
    holder->SetLocalScale(holder->LocalScale() * engine::Vec3(1.0f, 0.8f, 1.0f));
    home.Scroller()->SetPosition({home.Scroller()->Position().x, 0.0f});
    shot.Steps(1);

    const std::optional<float> scroll =
        home.LastScrollShowingTitleAbove(home.IconCtrls()[9]->GetObject().LocalPosition().y);
    ASSERT_TRUE(scroll.has_value());
    home.Scroller()->SetPosition({home.Scroller()->Position().x, *scroll});
    shot.Steps(1);
    const float top = TitlePlateEdges(*band).second;
    EXPECT_NEAR(top, home.BetweenBars().YMax() - pelluvia::PelluviaController::padding, 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeTitlesPixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}),
                         [](const auto& c)
                         { return std::to_string(c.param.first) + "x" + std::to_string(c.param.second); });

// The first row's placement at windows of every shape, in scene units (720 on the shorter
// side): a 16:9 phone's either way round, a 20:9 and an 18:9 one's either way round and a 4:3
// tablet's; on the wide landscape ones the cards would outgrow the height if they took the width.
class HomeFirstRowPixelTest : public HomeTitlesPixelTest
{
};

// The first row's cards stand whole between their section's title plate and the bottom bar: the
// lesson names' plates end above the bar, the pictures start below the title plate.
TEST_P(HomeFirstRowPixelTest, TheFirstRowStandsWholeBetweenItsSectionTitleAndTheBottomBar)
{
    ::test::PixelShot shot(*driver);
    if (!OpenWindow(shot)) GTEST_SKIP() << shot.SkipReason();
    const std::string catalogue = TitledCatalogue({4}, "Old Testament", "Stories of the beginning");
    WriteCatalogue(catalogue);
    WriteIconPictures(catalogue);
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    shot.Steps(2);
    shot.Save("home-first-row-" + WindowName());

    ASSERT_FALSE(home.GroupBands().empty());
    const float titleBottom = TitlePlateEdges(*home.GroupBands().front()).first;
    const float barTop = home.BetweenBars().y;
    float rowY = -1e9f;
    for (const auto& icon : home.IconCtrls())
        if (icon) rowY = std::max(rowY, icon->GetObject().Position().y);
    int checked = 0;
    float leftmost = 1e9f, rightmost = -1e9f;
    for (const auto& icon : home.IconCtrls())
    {
        if (!icon || std::abs(icon->GetObject().Position().y - rowY) > 1.0f) continue;
        leftmost = std::min(leftmost, icon->GetObject().Position().x);
        rightmost = std::max(rightmost, icon->GetObject().Position().x);
        const engine::Object* plate = icon->GetObject().FindDeep("LessonNamePlate");
        ASSERT_NE(plate, nullptr) << "lesson " << icon->lesson->number;
        const auto* plateSprite = plate->GetComponent<pelluvia::PelSprite>();
        ASSERT_NE(plateSprite, nullptr);
        const float plateBottom = plate->Position().y - 0.5f * plateSprite->Size().y * plate->LossyScale().y;
        EXPECT_GT(plateBottom, barTop + 2.0f) << "lesson " << icon->lesson->number;
        const float pictureTop = rowY + 0.5f * icon->PictureSize().y * icon->GetObject().LossyScale().y;
        EXPECT_LT(pictureTop, titleBottom) << "lesson " << icon->lesson->number;
        ++checked;
    }
    EXPECT_GT(checked, 1);
    // The full row stands centred on the screen.
    EXPECT_NEAR(leftmost + rightmost, 2.0f * home.GetObject().Position().x, 1.0f);
}

INSTANTIATE_TEST_SUITE_P(Windows, HomeFirstRowPixelTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{720, 1280}, std::pair{720, 1600},
                                           std::pair{1600, 720}, std::pair{1440, 720}, std::pair{960, 720}),
                         [](const auto& c)
                         { return std::to_string(c.param.first) + "x" + std::to_string(c.param.second); });

// The adventure path over the sample lessons: serpentine rows joined by the path line.
TEST_F(HomeScenePixelTest, AdventurePathOverTheSampleLessons)
{
    ::test::PixelShot shot(*driver);
    if (!Open(shot)) GTEST_SKIP() << shot.SkipReason();
    pelluvia::AppConfig::isAdvetureMode = true;
    pelluvia::Settings::SetIsOffline(true);
    HomeScene& home = Home();
    ASSERT_TRUE(RunUntil([&] { return SettlePictures(home) && home.LazyLoader().Done(); }));
    shot.Steps(30);
    ASSERT_NE(home.PathLine(), nullptr);
    EXPECT_GE(home.PathLine()->points.size(), 2u);
    // Down to the second row, which runs back from right to left.
    const int k = pelluvia::LessonIconController::IconsColumnCount();
    ASSERT_GT(static_cast<int>(home.IconCtrls().size()), k);
    const std::vector<engine::Color32> atTheTop = TopBarPixels(shot);
    ASSERT_TRUE(ScrollTo(home, k));
    shot.Steps(30);
    EXPECT_TRUE(TopBarPixels(shot) == atTheTop) << "something scrolled shows over the top bar";
    shot.Save("home-adventure");
    pelluvia::Settings::SetIsOffline(false);
}

} // namespace
