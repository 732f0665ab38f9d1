#include "content/TaskBehaviour.h"
#include "content/TaskWebViewBehaviour.h"
#include "platform/WebView.h"
#include "storage/ServerHosts.h"
#include "tasks/media/MediaWiring.h"
#include "tasks/media/PageNotOpenedCard.h"
#include "settings/Localization.h"
#include "settings/Settings.h"
#include "tests/support/app/RecordingWebView.h"
#include "tests/tasks/choice/SamplePixelFixture.h"
#include "ui/widgets/ButtonS_UI.h"

#include "engine/core/Object.h"
#include "engine/render/SlicedSprite.h"

#include <cstdlib>

namespace pelluvia::test
{
namespace
{

struct CardShot
{
    int width;
    int height;
    ShotLanguage language;
};

// The web page of the built sample lesson 103's "animation" task could not be opened: the card
// says so in the child's language where the page would stand, whole between the lesson's top
// strip and its bar, and its button loads the page again.
class PageNotOpenedCardPixelTest : public SampleTaskPixelTest, public ::testing::WithParamInterface<CardShot>
{
};

TEST_P(PageNotOpenedCardPixelTest, SaysThePageCouldNotBeOpenedAndTriesAgain)
{
    const CardShot& c = GetParam();
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, c.width, c.height)) GTEST_SKIP() << shot.SkipReason();
    // The app's own texts in the child's language, as start-up loads its built-in copies.
    Localization::availableLangShortCodes = {"en", "ru"};
    Localization::availableLangFullCodes = {"en-us", "ru-ru"};
    Settings::SetLanguage(std::string(c.language.suffix));
    Localization::SafeInit(c.language.language, "");
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(103, root / "data", lesson, c.language.language));
    lesson->SetCurrent("");
    ASSERT_NO_FATAL_FAILURE(PlayTask(7));
    MediaWiring::Connect(driver.world.CreateObject("Wiring"));
    ServerHosts::webclient = "web.test";
    ::test::RecordingWebView* view = nullptr;
    WebView::SetFactory([&view](engine::Object& host) -> WebView*
                        { return view = &host.AddComponent<::test::RecordingWebView>(); });
    TaskBehaviour::AddForType(*taskObject, "animation").InitTb();
    shot.Steps(2);
    ASSERT_NE(view, nullptr);
    view->failure = "The page did not load: Error resolving the host";
    shot.Steps(30);
    shot.Save("web-page-not-opened-" + std::to_string(c.width) + "x" + std::to_string(c.height) + "-" +
              c.language.suffix);

    engine::Object* shown = taskObject->FindDeep("PageNotOpened");
    ASSERT_NE(shown, nullptr);
    const auto* card = shown->GetComponent<PageNotOpenedCard>();
    ASSERT_NE(card, nullptr);
    ASSERT_NE(card->Card(), nullptr);
    // Whole between the top strip and the navigation bar, on the window.
    const auto* face = card->Card()->GetComponent<engine::SlicedSprite>();
    ASSERT_NE(face, nullptr);
    const engine::Vec3 centre = card->Card()->Position();
    const float H = PelluviaController::ScreenHeight;
    const float W = PelluviaController::ScreenWidth;
    EXPECT_LE(centre.y + face->Size().y / 2.0f, H / 2.0f - PelluviaController::NaviBarHeight() + 0.5f);
    EXPECT_GE(centre.y - face->Size().y / 2.0f, PelluviaController::NaviBarTopYPos() - 0.5f);
    EXPECT_LE(face->Size().x, W);
    // The card's own texts, not their keys.
    const std::string title = Localization::Translate("PageNotOpened");
    EXPECT_NE(title, "PageNotOpened");
    ASSERT_NE(card->TryAgainButton(), nullptr);
    EXPECT_GE(card->TryAgainButton()->Size().y, 40.0f) << "a finger's tap target";

    card->TryAgainButton()->Click();
    shot.Steps(2);
    EXPECT_EQ(view->loaded.size(), 2u);
    EXPECT_EQ(taskObject->FindDeep("PageNotOpened"), nullptr);

    // A page that fails again shows the card again, and the card goes with its task: the object
    // it stands under holds the lesson's next tasks too.
    view->failure = "The page did not load: Error resolving the host";
    shot.Steps(30);
    ASSERT_NE(taskObject->FindDeep("PageNotOpened"), nullptr);
    TaskBehaviour* behaviour = taskObject->GetComponent<TaskBehaviour>();
    ASSERT_NE(behaviour, nullptr);
    behaviour->CleanUp(false);
    driver.world.Destroy(*behaviour);
    shot.Steps(2);
    EXPECT_EQ(taskObject->FindDeep("PageNotOpened"), nullptr) << "the card outlived its task";
    WebView::ResetForTests();
    Localization::ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PageNotOpenedCardPixelTest,
                         ::testing::Values(CardShot{1280, 720, shotLanguages[0]},
                                           CardShot{720, 1280, shotLanguages[0]},
                                           CardShot{720, 1280, shotLanguages[1]}),
                         [](const ::testing::TestParamInfo<CardShot>& shot)
                         {
                             return std::to_string(shot.param.width) + "x" +
                                    std::to_string(shot.param.height) + shot.param.language.suffix;
                         });

// The band of a web page's screen under its page: from the window's lower edge to the bar's top
// it takes the page's own lower colour, beside the bar as well as under it, so that page and bar
// read as one; the page's own place above the bar keeps the lesson's picture.
class WebPageBandPixelTest : public SampleTaskPixelTest, public ::testing::WithParamInterface<CardShot>
{
};

TEST_P(WebPageBandPixelTest, BandAroundTheBarTakesThePageColour)
{
    const CardShot& c = GetParam();
    ::test::PixelShot shot(driver);
    if (!OpenShot(shot, c.width, c.height)) GTEST_SKIP() << shot.SkipReason();
    ASSERT_NO_FATAL_FAILURE(OpenSampleLesson(103, root / "data", lesson, c.language.language));
    lesson->SetCurrent("");
    ASSERT_NO_FATAL_FAILURE(PlayTask(7));
    MediaWiring::Connect(driver.world.CreateObject("Wiring"));
    ServerHosts::webclient = "web.test";
    WebView::SetFactory([](engine::Object& host) -> WebView*
                        { return &host.AddComponent<::test::RecordingWebView>(); });
    TaskBehaviour::AddForType(*taskObject, "animation").InitTb();
    shot.Steps(4);
    shot.Save("web-page-band-" + std::to_string(c.width) + "x" + std::to_string(c.height));
    engine::Object* host = driver.world.Find("WebView");
    ASSERT_NE(host, nullptr);
    ASSERT_NE(host->FindDeep("WebPageBarPlate"), nullptr) << "the page's object carries the band";

    const float W = PelluviaController::ScreenWidth;
    const float H = PelluviaController::ScreenHeight;
    const float barTop = PelluviaController::NaviBarTopYPos();
    const engine::Color32 page{255, 227, 184, 255};
    const auto near = [](engine::Color32 a, engine::Color32 b)
    { return std::abs(a.r - b.r) <= 6 && std::abs(a.g - b.g) <= 6 && std::abs(a.b - b.b) <= 6; };
    // Beside the bar's panel at both sides, at the window's lower edge and just under the bar's top.
    for (const engine::Vec2 at :
         {engine::Vec2{-W / 2.0f + 3.0f, -H / 2.0f + 3.0f}, engine::Vec2{W / 2.0f - 3.0f, -H / 2.0f + 3.0f},
          engine::Vec2{-W / 2.0f + 3.0f, barTop - 3.0f}, engine::Vec2{W / 2.0f - 3.0f, barTop - 3.0f}})
    {
        const engine::Color32 seen = shot.At(at);
        EXPECT_TRUE(near(seen, page)) << "at " << at.x << "," << at.y << ": " << int(seen.r) << ","
                                      << int(seen.g) << "," << int(seen.b);
    }
    EXPECT_FALSE(near(shot.At({-W / 2.0f + 3.0f, barTop + 12.0f}), page))
        << "the plate reached into the page";
    WebView::ResetForTests();
}

INSTANTIATE_TEST_SUITE_P(
    Sizes, WebPageBandPixelTest,
    ::testing::Values(CardShot{1280, 720, shotLanguages[0]}, CardShot{720, 1280, shotLanguages[0]}),
    [](const ::testing::TestParamInfo<CardShot>& shot)
    { return std::to_string(shot.param.width) + "x" + std::to_string(shot.param.height); });

} // namespace
} // namespace pelluvia::test
