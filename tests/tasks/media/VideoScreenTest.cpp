#include "tests/tasks/media/VideoTaskFixture.h"

#include "app/AppConfig.h"
#include "app/PelluviaController.h"
#include "settings/Settings.h"
#include "tasks/framework/TaskScreenEvents.h"
#include "ui/widgets/ButtonS.h"
#include "ui/widgets/PelSprite.h"

#include "engine/core/Camera.h"
#include "engine/physics/BoxCollider.h"

#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture.h"

namespace pelluvia::test
{
namespace
{

class VideoScreenTest : public VideoTaskTest
{
protected:
    VideoScreen& Screen(Fit fit = Fit::Best)
    {
        VideoScreen* screen =
            VideoScreen::CreateVideoScreen(nullptr, 1280.0f, 720.0f, 0, 0, -50, fit, true, true, false);
        EXPECT_NE(screen, nullptr);
        screen->SetIsLopping(false);
        return *screen;
    }

    VideoScreen& Playing(Fit fit = Fit::Best)
    {
        VideoScreen& screen = Screen(fit);
        screen.SubscribeOnProgress([this](float pct) { progress.push_back(pct); });
        EXPECT_TRUE(screen.DownloadVideoAndPlay("/lessons/videos/1/clip.mp4"));
        driver.Step(frame);
        driver.Step(frame);
        return screen;
    }

    // A press and release on `target` through the simulated pointer.
    void Tap(const engine::Object& target)
    {
        const engine::Vec3 at = target.Position();
        InputS::SetSimulationMode(true);
        InputS::SetMousePosition({at.x, at.y});
        InputS::SetMouseButtonDown(0, true);
        InputS::SetMouseButton(0, true);
        driver.Step(frame);
        InputS::SetMouseButtonDown(0, false);
        InputS::SetMouseButton(0, false);
        InputS::SetMouseButtonUp(0, true);
        driver.Step(frame);
        InputS::SetMouseButtonUp(0, false);
    }

    std::vector<float> progress;
};

TEST_F(VideoScreenTest, FitRulesSizeThePictureByTheScreensOrientation)
{
    struct Case
    {
        Fit fit;
        float aspect;
        bool portrait;
        engine::Vec2 expected;
    };
    const Case cases[] = {
        {Fit::Best, 16.0f / 9.0f, false, {1280.0f, 720.0f}},
        // Best fills the height on a landscape screen even when the video is wider.
        {Fit::Best, 3.0f, false, {2160.0f, 720.0f}},
        // ...and the width on a portrait one, even for a portrait video.
        {Fit::Best, 0.5f, true, {1280.0f, 2560.0f}},
        {Fit::Height, 1.0f, false, {720.0f, 720.0f}},
        {Fit::Width, 2.0f, false, {1280.0f, 640.0f}},
        {Fit::Stretch, 0.3f, false, {1280.0f, 720.0f}},
        {Fit::Width, 0.0f, false, {0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        const engine::Vec2 size = VideoScreen::FitSize(c.fit, c.aspect, 1280.0f, 720.0f, c.portrait);
        EXPECT_FLOAT_EQ(size.x, c.expected.x) << static_cast<int>(c.fit) << " " << c.aspect;
        EXPECT_FLOAT_EQ(size.y, c.expected.y) << static_cast<int>(c.fit) << " " << c.aspect;
    }
}

// The fit rule's picture is shrunk until it stands whole inside the margin of the sides and top
// and above the progress strip: a rule that fills one side would otherwise run the other off the
// screen or under the strip.
TEST_F(VideoScreenTest, TheWholePictureStandsInsideTheScreenAboveTheProgressStrip)
{
    struct Case
    {
        Fit fit;
        float aspect;
        float screenW;
        float screenH;
        engine::Rect expected;
    };
    const float strip = 54.0f;
    const float margin = 20.0f;
    const Case cases[] = {
        // A 4:3 picture fitted to the height of a wide screen keeps clear of the strip.
        {Fit::Height, 4.0f / 3.0f, 1280.0f, 720.0f, {-417.333f, -286.0f, 834.667f, 626.0f}},
        // Fitted to the width of a wide screen it would lose its top and bottom.
        {Fit::Width, 4.0f / 3.0f, 1280.0f, 720.0f, {-417.333f, -286.0f, 834.667f, 626.0f}},
        // Fitted to the height of a tall screen it would run off both sides.
        {Fit::Height, 4.0f / 3.0f, 720.0f, 1280.0f, {-340.0f, -228.0f, 680.0f, 510.0f}},
        {Fit::Best, 4.0f / 3.0f, 720.0f, 1280.0f, {-340.0f, -228.0f, 680.0f, 510.0f}},
        // A tall picture on a tall screen is bounded by the height.
        {Fit::Width, 0.5f, 720.0f, 1280.0f, {-296.5f, -566.0f, 593.0f, 1186.0f}},
        // Stretch fills the screen as it always did.
        {Fit::Stretch, 4.0f / 3.0f, 1280.0f, 720.0f, {-640.0f, -360.0f, 1280.0f, 720.0f}},
    };
    for (const Case& c : cases)
    {
        const bool portrait = c.screenW < c.screenH;
        const engine::Rect r =
            VideoScreen::FramedPicture(c.fit, c.aspect, c.screenW, c.screenH, portrait, strip, margin);
        SCOPED_TRACE(std::to_string(static_cast<int>(c.fit)) + " " + std::to_string(c.screenW));
        EXPECT_NEAR(r.x, c.expected.x, 0.01f);
        EXPECT_NEAR(r.y, c.expected.y, 0.01f);
        EXPECT_NEAR(r.width, c.expected.width, 0.01f);
        EXPECT_NEAR(r.height, c.expected.height, 0.01f);
    }
}

TEST_F(VideoScreenTest, APreparedVideoIsFittedShownAndReported)
{
    VideoScreen& screen = Screen(Fit::Width);
    int started = 0;
    int shown = 0;
    screen.SubscribeOnPlayerStarted([&] { ++started; });
    screen.OnVideoStart.Subscribe(screen, [&](VideoScreen&) { ++shown; });
    ASSERT_TRUE(screen.DownloadVideoAndPlay("/lessons/videos/1/clip.mp4"));
    // No local copy: the URL itself is played.
    EXPECT_EQ(urls, std::vector<std::string>{"/lessons/videos/1/clip.mp4"});
    Run(0.2);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(screen.width, 160);
    EXPECT_EQ(screen.height, 90);
    // 16:9 fitted to the width, then shrunk to the room above the progress strip.
    const float height = 720.0f - AnimStoryProgress::VisibleHeight() - 4.0f * PelluviaController::padding;
    EXPECT_FLOAT_EQ(screen.PictureSize().y, height);
    EXPECT_FLOAT_EQ(screen.PictureSize().x, height * 16.0f / 9.0f);
    auto* renderer = screen.GetObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer->material->mainTexture, nullptr);
    EXPECT_EQ(renderer->material->mainTexture->Width(), 160);
    EXPECT_EQ(screen.GetDuration(), 10);
    EXPECT_EQ(screen.GetTotalFrames(), 100);
}

// In render-texture mode the screen shows the video through a render texture of the video's
// size, which the player draws into; disabling the screen releases it with the player.
TEST_F(VideoScreenTest, RenderTextureModeShowsThePictureThroughARenderTextureOfTheVideosSize)
{
    VideoScreen& screen = Screen();
    ASSERT_TRUE(screen.DownloadVideoAndPlay("/lessons/videos/1/clip.mp4"));
    screen.SetupRenderTexture();
    driver.Step(frame);
    driver.Step(frame);
    const std::shared_ptr<engine::RenderTexture> target = screen.RenderTarget();
    ASSERT_NE(target, nullptr);
    EXPECT_EQ(target->Width(), 160);
    EXPECT_EQ(target->Height(), 90);
    EXPECT_EQ(screen.Player()->TargetTexture(), target);
    EXPECT_NE(screen.Player()->TargetCamera(), nullptr);
    const auto* renderer = screen.GetObject().GetComponent<engine::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->material->mainTexture, target->ColorTexture());
    screen.SetEnabled(false);
    EXPECT_EQ(screen.RenderTarget(), nullptr);
    EXPECT_EQ(screen.Player(), nullptr);
}

TEST_F(VideoScreenTest, ALocalCopyIsPlayedFromTheDataFolder)
{
    WriteData("/lessons/videos/1/clip.mp4", "bytes");
    VideoScreen& screen = Screen();
    ASSERT_TRUE(screen.DownloadVideoAndPlay("/lessons/videos/1/clip.mp4"));
    ASSERT_EQ(urls.size(), 1u);
    EXPECT_TRUE(urls[0].starts_with("file://"));
    EXPECT_TRUE(urls[0].ends_with("/lessons/videos/1/clip.mp4"));
}

TEST_F(VideoScreenTest, AnEmptyUrlIsRefused)
{
    VideoScreen& screen = Screen();
    EXPECT_FALSE(screen.DownloadVideoAndPlay(""));
    EXPECT_TRUE(urls.empty());
    EXPECT_FALSE(screen.TimerEnabled());
}

TEST_F(VideoScreenTest, ProgressIsReportedWhilePlayingButNotWhileSeeking)
{
    VideoScreen& screen = Playing();
    Run(2.0);
    ASSERT_FALSE(progress.empty());
    EXPECT_NEAR(progress.back(), 20.0f, 2.0f);
    EXPECT_NEAR(screen.Progress()->Progress(), progress.back(), 0.01f);
    progress.clear();
    screen.SeekByProgressPct(50.0f);
    EXPECT_TRUE(screen.IsSeeking());
    EXPECT_EQ(screen.GetCurrentFrame(), 50);
    driver.Step(frame);
    EXPECT_FALSE(screen.IsSeeking());
    EXPECT_TRUE(progress.empty() || progress.front() >= 50.0f);
}

TEST_F(VideoScreenTest, SeekingByPercentIgnoresValuesOutsideTheBar)
{
    VideoScreen& screen = Playing();
    for (const float pct : {100.5f, -1.0f})
    {
        screen.SeekByProgressPct(pct);
        EXPECT_FALSE(screen.IsSeeking()) << pct;
    }
    // 100 % asks for the frame count itself.
    screen.SeekByProgressPct(100.0f);
    EXPECT_EQ(screen.GetCurrentFrame(), 100);
    driver.Step(frame);
    EXPECT_EQ(screen.Player()->Frame(), 99);
}

TEST_F(VideoScreenTest, TapsToggleInTheMiddleAndShowTheControlsAtTheBottom)
{
    struct Case
    {
        float y; // share of the screen height
        bool toggles;
        bool showsControls;
    };
    const Case cases[] = {
        {0.0f, true, false},   {0.34f, true, false}, {-0.3f, false, true},
        {-0.45f, false, true}, {0.4f, false, false},
    };
    for (const Case& c : cases)
    {
        VideoScreen& screen = Playing();
        int clicks = 0;
        screen.SubscribeOnClickProgress([&] { ++clicks; });
        const bool wasPlaying = screen.Player()->IsPlaying();
        screen.TapAt(c.y * VideoScreen::scrH);
        EXPECT_EQ(screen.Player()->IsPlaying() != wasPlaying, c.toggles) << c.y;
        // A pause shows the controls too, so only taps that do not toggle are counted here.
        if (!c.toggles)
        {
            EXPECT_EQ(clicks > 0, c.showsControls) << c.y;
        }
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

// Captions start off with every video, even after a story that showed them, and the stored
// choice stays for the next story; the caption button on the bar lowers the subtitle band from
// above the top edge into the screen and raises it again, without pausing the video. An edition
// without the button keeps them off.
TEST_F(VideoScreenTest, TheCaptionButtonShowsAndHidesTheSubtitleBand)
{
    for (const bool withButton : {true, false})
    {
        SCOPED_TRACE(withButton);
        AppConfig::isSubtitleBtn = withButton;
        Settings::SetFlag("hideHeaderText", false);
        VideoScreen& screen = Playing();
        Run(0.3);
        engine::Object* band = screen.GetObject().FindDeep("subTextM");
        ASSERT_NE(band, nullptr);
        const float hiddenY = band->LocalPosition().y;
        EXPECT_FALSE(screen.SubtitlesShown());
        EXPECT_FALSE(Settings::HasFlag("hideHeaderText")) << "the next story keeps its subtitles";
        EXPECT_GT(hiddenY, VideoScreen::scrH / 2.0f);
        engine::Object* button = screen.GetObject().FindDeep("CCButton");
        EXPECT_EQ(button != nullptr, withButton);
        if (button)
        {
            // The caption button is clicked as the pointing hand clicks it.
            ButtonS* click = button->GetComponent<ButtonS>();
            ASSERT_NE(click, nullptr);
            click->SetMouseUpAsButton();
            Run(0.3);
            EXPECT_TRUE(screen.SubtitlesShown());
            EXPECT_NEAR(band->LocalPosition().y, VideoScreen::scrH / 2.0f, 0.5f);
            EXPECT_TRUE(screen.Player()->IsPlaying());
            click->SetMouseUpAsButton();
            Run(0.3);
            EXPECT_FALSE(screen.SubtitlesShown());
            EXPECT_NEAR(band->LocalPosition().y, hiddenY, 0.5f);
        }
        driver.world.DestroyImmediate(screen.GetObject());
    }
}

TEST_F(VideoScreenTest, TheControlsHideAfterFiveSecondsOfPlaybackAndFourAfterATap)
{
    VideoScreen& screen = Playing();
    Run(4.8);
    EXPECT_NE(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    Run(0.4);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);

    screen.ClickOnTopOfProgress(true);
    EXPECT_NE(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    Run(3.8);
    EXPECT_NE(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    Run(0.4);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
}

TEST_F(VideoScreenTest, ThePausedScreenKeepsItsControls)
{
    VideoScreen& screen = Playing();
    screen.Pause();
    Run(8.0);
    EXPECT_NE(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    EXPECT_TRUE(screen.TimerEnabled());
}

// Once the controls have hidden, a tap in the bottom band shows the bar alone; a pause also
// brings the navigation bar back and raises the bar above it.
TEST_F(VideoScreenTest, APauseBringsTheNavigationBarBackAndATapAtTheBottomDoesNot)
{
    VideoScreen& screen = Playing();
    std::vector<bool> naviShown;
    TaskScreenEvents::naviBarVisibleRequested.Subscribe(screen,
                                                        [&](bool value) { naviShown.push_back(value); });
    Run(5.5);
    ASSERT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    naviShown.clear();
    screen.TapAt(-0.4f * VideoScreen::scrH);
    EXPECT_TRUE(naviShown.empty());
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::def);
    Run(4.5);
    ASSERT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::hidden);
    naviShown.clear();
    screen.Pause();
    EXPECT_EQ(naviShown, std::vector<bool>{true});
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::up);
    EXPECT_FLOAT_EQ(screen.TargetTime(), VideoScreen::afterTapTargetTime);
}

TEST_F(VideoScreenTest, ABrokenVideoReachesTheOwner)
{
    video.failFrom = 5;
    VideoScreen& screen = Screen();
    std::string error;
    screen.OnPlayerError = [&](const std::string& message) { error = message; };
    ASSERT_TRUE(screen.DownloadVideoAndPlay("/lessons/videos/1/clip.mp4"));
    Run(2.0);
    EXPECT_FALSE(error.empty());
}

TEST_F(VideoScreenTest, ATurnOfTheDeviceMeasuresAndFitsAgain)
{
    VideoScreen& screen = Playing(Fit::Stretch);
    engine::Camera* camera = PelluviaController::mainCamera.Get();
    ASSERT_NE(camera, nullptr);
    const engine::Vec2 before = screen.PictureSize();
    ASSERT_GT(before.y, 0.0f);
    // The orientation handler measures the safe area again after the camera has turned.
    camera->orthographicSize *= 2.0f;
    PelluviaController::InitSafeArea();
    driver.Step(frame);
    EXPECT_FLOAT_EQ(VideoScreen::scrH, 2.0f * camera->orthographicSize);
    EXPECT_FLOAT_EQ(screen.PictureSize().x, VideoScreen::scrW);
    EXPECT_FLOAT_EQ(screen.PictureSize().y, 2.0f * before.y);
    const auto* box = screen.GetObject().GetComponent<engine::BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(box->size.y, VideoScreen::scrH);
    // The bar spans the turned screen: its panel across the whole width, the caption button at
    // the right end and the track in between.
    AnimStoryProgress* bar = screen.Progress();
    ASSERT_NE(bar, nullptr);
    const float width = PelluviaController::ScreenWidth;
    const auto* panel = bar->GetObject().FindDeep("AnimStoryProgress")->GetComponent<PelSprite>();
    EXPECT_NEAR(panel->Size().x, width, 0.05f * width);
    const engine::Object* button = bar->GetObject().FindDeep("CCButton");
    ASSERT_NE(button, nullptr);
    EXPECT_GT(button->LocalPosition().x, 0.4f * width);
    EXPECT_GT(bar->TrackWidth(), 0.7f * width);
}

TEST_F(VideoScreenTest, TheSecondEditionMeasuresTheSafeAreaOnCreationAndEnd)
{
    AppConfig::flavor = AppConfig::Flavor::Tovenka;
    int measured = 0;
    engine::Object& listener = driver.world.CreateObject("Listener");
    PelluviaController::screenHeightMeasured.Subscribe(listener, [&](float) { ++measured; });
    VideoScreen& screen = Screen();
    EXPECT_EQ(measured, 1);
    // Its own measuring is not taken for a turn: the owner's size stays.
    EXPECT_FLOAT_EQ(VideoScreen::scrW, 1280.0f);
    driver.world.DestroyImmediate(screen.GetObject());
    EXPECT_EQ(measured, 2);
}

// The progress bar keeps clear of the navigation bar, however that comes or goes (the lesson's
// own pointer at the forward button shows it directly, without asking): the bar's touch band
// would lie over the navigation bar's buttons.
TEST_F(VideoScreenTest, TheProgressBarStandsAboveTheNavigationBarWhileThatShows)
{
    const auto bandBottom = [](const VideoScreen& screen)
    {
        const engine::Object& bar = screen.Progress()->GetObject();
        return bar.Position().y - engine::BoxCollider::SizeXY(&bar).y / 2.0f;
    };
    const auto naviTop = [] { return PelluviaController::GetNaviBarHeight() - VideoScreen::scrH / 2.0f; };
    scene->scene.naviBarVisible = true;
    VideoScreen& shownAtStart = Screen();
    Run(0.5);
    EXPECT_EQ(shownAtStart.Progress()->State(), AnimStoryProgress::ShowMode::up);
    EXPECT_GE(bandBottom(shownAtStart), naviTop());
    driver.world.DestroyImmediate(shownAtStart.GetObject());

    scene->scene.naviBarVisible = false;
    VideoScreen& screen = Playing();
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::def);
    scene->scene.naviBarVisible = true;
    Run(0.5);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::up);
    EXPECT_GE(bandBottom(screen), naviTop());
    scene->scene.naviBarVisible = false;
    Run(0.5);
    EXPECT_EQ(screen.Progress()->State(), AnimStoryProgress::ShowMode::def);
}

TEST_F(VideoScreenTest, EndingTheScreenReleasesTheShowingBarsButtons)
{
    struct Case
    {
        bool barVisible;
        bool hideBar;
        int released;
        std::vector<bool> visibility;
    };
    const Case cases[] = {
        {true, true, 1, {false}},
        {true, false, 1, {}},
        {false, true, 0, {}},
    };
    engine::Object& listener = driver.world.CreateObject("Listener");
    int released = 0;
    std::vector<bool> visibility;
    VideoScreen::naviButtonsReleased.Subscribe(listener, [&] { ++released; });
    TaskScreenEvents::naviBarVisibleRequested.Subscribe(listener,
                                                        [&](bool value) { visibility.push_back(value); });
    for (const Case& c : cases)
    {
        VideoScreen& screen = Screen();
        scene->scene.naviBarVisible = c.barVisible;
        screen.hideNaviBarOnDestroy = c.hideBar;
        released = 0;
        visibility.clear();
        driver.world.DestroyImmediate(screen.GetObject());
        EXPECT_EQ(released, c.released) << c.barVisible << c.hideBar;
        EXPECT_EQ(visibility, c.visibility) << c.barVisible << c.hideBar;
    }
}

TEST_F(VideoScreenTest, DestroyingAnyScreenEndsTheCurrentOne)
{
    VideoScreen& first = Screen();
    VideoScreen& second = Screen();
    EXPECT_EQ(VideoScreen::Instance(), &second);
    driver.world.DestroyImmediate(first.GetObject());
    EXPECT_FALSE(VideoScreen::IsInstance());
    (void)second;
}

} // namespace
} // namespace pelluvia::test
