#include "tasks/media/VideoScreen.h"

#include "settings/Settings.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/SourceDir.h"
#include "tests/support/app/PixelShot.h"
#include "tests/support/app/ResetAppState.h"
#include "tests/support/app/TestScreen.h"

#include "engine/video/VideoPlayer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

namespace pelluvia
{
namespace
{

// The sample lesson's video, decoded by FFmpeg, on the app's 1280 x 720 window.
class VideoScreenPixelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::test::ResetAppState();
        ASSERT_TRUE(Settings::OpenStore(folder / "prefs.sqlite"));
    }
    void TearDown() override { ::test::ResetAppState(); }

    // Steps frames of the fake clock, letting the decoder run in real time, until `done`.
    bool StepUntil(const std::function<bool()>& done)
    {
        for (int i = 0; i < 600; ++i)
        {
            if (done()) return true;
            shot.Steps(1, 1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return done();
    }

    // The sample video playing on a screen of w x h units, fitted to its height.
    static VideoScreen* PlaySample(float w = ::test::TestScreen::width, float h = ::test::TestScreen::height)
    {
        VideoScreen* screen =
            VideoScreen::CreateVideoScreen(nullptr, w, h, 0, 0, -50, Fit::Height, true, true, false);
        screen->SetIsLopping(false);
        const std::filesystem::path file =
            ::test::SourceDir() / "content-build/server/lessons/videos/140/en-1.mp4";
        screen->PlayVideoByUrl("file://" + file.string());
        return screen;
    }

    // The sample on a window of its own, played until its 20th frame is shown; nullptr when
    // it never got there.
    VideoScreen* PlaySampleOn(::test::PixelShot& sized, float w, float h)
    {
        ::test::TestScreen::UseWindow(sized);
        VideoScreen* screen = PlaySample(w, h);
        for (int i = 0; i < 600 && !(screen->Player() && screen->Player()->Frame() >= 20); ++i)
        {
            sized.Steps(1, 1.0 / 30.0);
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return screen->Player() && screen->Player()->Frame() >= 20 ? screen : nullptr;
    }

    const engine::ScopedTempFolder folder{"pelluvia-video-pixels"};
    ::test::PixelShot shot;
};

// The sample's 4:3 picture, fitted to the height, stands whole on a wide and a tall window: its
// paper in the middle, a light rim round it, and the warm backdrop at the sides and between the
// picture and the progress strip (a tall window once showed only a cropped middle of it), lit
// behind the picture.
TEST_F(VideoScreenPixelTest, TheWholeDecodedPictureStandsFramedOnAWideAndATallWindow)
{
    struct Size
    {
        int width;
        int height;
        const char* name;
    };
    for (const Size size :
         {Size{1280, 720, "media-video-playing"}, Size{720, 1280, "media-video-playing-tall"}})
    {
        SCOPED_TRACE(size.name);
        ::test::ResetAppState();
        ASSERT_TRUE(Settings::OpenStore(folder / (std::string(size.name) + ".sqlite")));
        ::test::PixelShot sized;
        if (!sized.Open(size.width, size.height)) GTEST_SKIP() << sized.SkipReason();
        const float w = static_cast<float>(size.width);
        const float h = static_cast<float>(size.height);
        VideoScreen* screen = PlaySampleOn(sized, w, h);
        ASSERT_NE(screen, nullptr);
        sized.Steps(2, 1.0 / 30.0);
        sized.Save(size.name);
        const engine::Vec2 picture = screen->PictureSize();
        EXPECT_LE(picture.x, w - 2.0f * PelluviaController::padding);
        EXPECT_NEAR(picture.x / picture.y, 4.0f / 3.0f, 0.01f);
        const float stripTop = -h / 2.0f + AnimStoryProgress::VisibleHeight();
        const float centreY = AnimStoryProgress::VisibleHeight() / 2.0f;
        // The paper near the picture's top left corner, inside it.
        const engine::Color32 paper =
            sized.At({-picture.x / 2.0f + 12.0f, centreY + picture.y / 2.0f - 12.0f});
        EXPECT_GT(paper.r, 230);
        EXPECT_GT(paper.g, 210);
        EXPECT_LT(paper.b, 210);
        // The rim just outside the picture's left edge.
        const engine::Color32 rim = sized.At({-picture.x / 2.0f - 3.0f, centreY});
        EXPECT_GT(rim.r + rim.g + rim.b, 650);
        // The backdrop beside the picture and just above the strip: warm, not black, not paper.
        for (const engine::Vec2 at :
             {engine::Vec2{-w / 2.0f + 4.0f, centreY}, engine::Vec2{0.0f, stripTop + 4.0f}})
        {
            const engine::Color32 back = sized.At(at);
            EXPECT_GT(back.r, 100);
            EXPECT_LT(back.r, 170);
            EXPECT_GT(back.r, back.b + 30);
        }
        // A tall window's room above the picture is no flat field: the backdrop is lit behind
        // the picture and deepens towards the window's top.
        if (h > w)
        {
            const float above = centreY + picture.y / 2.0f + 2.0f * PelluviaController::padding;
            const engine::Color32 near = sized.At({0.0f, above + 4.0f});
            const engine::Color32 top = sized.At({0.0f, h / 2.0f - 4.0f});
            EXPECT_GT(near.r, top.r + 25);
            EXPECT_GT(top.r, top.b + 20);
        }
        sized.World().DestroyImmediate(screen->GetObject());
    }
}

TEST_F(VideoScreenPixelTest, APausedVideoShowsItsPlayMarkAndProgress)
{
    if (!shot.Open()) GTEST_SKIP() << shot.SkipReason();
    ::test::TestScreen::UseWindow(shot);
    VideoScreen* screen = PlaySample();
    ASSERT_TRUE(StepUntil([&] { return screen->Player() && screen->Player()->Frame() >= 50; }));
    screen->Pause();
    shot.Steps(20, 1.0 / 30.0);
    shot.Save("media-video-paused");
    const engine::Color32 mark = shot.At({0.0f, 0.0f});
    const engine::Color32 filled =
        shot.At({-0.45f * 1280.0f + 20.0f, screen->Progress()->RestingY(AnimStoryProgress::ShowMode::def) +
                                               AnimStoryProgress::StripY()});
    EXPECT_GT(filled.r, 200);
    EXPECT_GT(mark.r + mark.g + mark.b, 300);
}

// With the caption button on, the video's subtitle band hangs from the top edge over the picture
// and carries the caption: a darker band across the screen's width, on a wide and a tall window.
TEST_F(VideoScreenPixelTest, ACaptionHangsInItsBandFromTheTopOnAWideAndATallWindow)
{
    struct Size
    {
        int width;
        int height;
        const char* name;
    };
    for (const Size size :
         {Size{1280, 720, "media-video-caption-1280x720"}, Size{720, 1280, "media-video-caption-720x1280"}})
    {
        SCOPED_TRACE(size.name);
        ::test::ResetAppState();
        ASSERT_TRUE(Settings::OpenStore(folder / (std::string(size.name) + ".sqlite")));
        ::test::PixelShot sized;
        if (!sized.Open(size.width, size.height)) GTEST_SKIP() << sized.SkipReason();
        const float w = static_cast<float>(size.width);
        const float h = static_cast<float>(size.height);
        VideoScreen* screen = PlaySampleOn(sized, w, h);
        ASSERT_NE(screen, nullptr);
        screen->Pause();
        const engine::Color32 before = sized.At({-0.3f * w, 0.5f * h - 10.0f});
        screen->EnableSubTitles(true);
        screen->SetSubtitlesText("Jonah ran away from God.");
        sized.Steps(20, 1.0 / 30.0);
        sized.Save(size.name);
        EXPECT_TRUE(screen->SubtitlesShown());
        const engine::Color32 banded = sized.At({-0.3f * w, 0.5f * h - 10.0f});
        // The band's black at 0.4 over the backdrop, which deepens towards the top edge.
        EXPECT_LT(banded.r + banded.g + banded.b, 0.7f * static_cast<float>(before.r + before.g + before.b));
        sized.World().DestroyImmediate(screen->GetObject());
    }
}

} // namespace
} // namespace pelluvia
