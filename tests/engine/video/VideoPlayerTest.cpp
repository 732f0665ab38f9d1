/*
 * Checks a video player's timing, seeking, looping, failures and render-texture output against a
 * fake source whose pictures carry their frame number as grey. Tests on the fixture get a player
 * from Player, start it and move a fake clock by hand through the driver; the player's events land
 * in counters and a list of errors that the assertions read. A zero step after Play lets the
 * player prepare and show frame 0 before time counts. The last test needs a display and OpenGL,
 * and skips itself without them.
 */
#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/render/CameraTarget.h"
#include "engine/render/GlBackend.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/video/FakeVideoSource.h"
#include "engine/video/VideoPlayer.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/XvfbDisplay.h"

#include <gtest/gtest.h>

namespace
{

engine::FakeVideoSource::Options Video(std::int64_t frames, double frameRate)
{
    engine::FakeVideoSource::Options options;
    options.frames = frames;
    options.frameRate = frameRate;
    return options;
}

// A player on the fake back end, stepped at 30 frames a second of the fake clock.
class VideoPlayerTest : public ::testing::Test
{
protected:
    engine::VideoPlayer& Player(engine::FakeVideoSource::Options options)
    {
        auto& player = driver.world.CreateObject("Video").AddComponent<engine::VideoPlayer>();
        // The options are captured by value because the factory may run after this function has
        // returned. It ignores the url it is given.
        player.SetSourceFactory([options](const std::string&)
                                { return std::make_unique<engine::FakeVideoSource>(options); });
        player.url = "fake";
        player.prepareCompleted.Subscribe(player, [this] { ++prepared; });
        player.loopPointReached.Subscribe(player, [this] { ++ends; });
        player.seekCompleted.Subscribe(player, [this] { ++seeks; });
        player.errorReceived.Subscribe(player,
                                       [this](const std::string& message) { errors.push_back(message); });
        return player;
    }

    test::FrameDriver driver;
    int prepared = 0;
    int ends = 0;
    int seeks = 0;
    std::vector<std::string> errors;
};

TEST_F(VideoPlayerTest, ShowsTheFrameDueAtTheClockAndStopsOnTheLast)
{
    engine::VideoPlayer& player = Player(Video(30, 10.0));
    player.Play();
    driver.Step(0.0);
    ASSERT_TRUE(player.IsPrepared());
    EXPECT_EQ(prepared, 1);
    EXPECT_EQ(player.Frame(), 0);
    EXPECT_DOUBLE_EQ(player.Length(), 3.0);
    driver.Steps(15, 0.1);
    EXPECT_EQ(player.Frame(), 15);
    // The picture on show is frame 15's grey.
    EXPECT_EQ(player.GetTexture()->GetPixel32(0, 0).r, 15);
    // The clock now stands at 3.5 seconds, past the clip's 3.0, so the player holds frame 29, the
    // last of 30, and has reported the end once.
    driver.Steps(20, 0.1);
    EXPECT_EQ(player.Frame(), 29);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(player.IsPlaying());
    driver.Steps(5, 0.1);
    EXPECT_EQ(ends, 1);
}

TEST_F(VideoPlayerTest, SkipsFramesThatCameLateRatherThanFallingBehind)
{
    engine::VideoPlayer& player = Player(Video(100, 30.0));
    player.Play();
    driver.Step(0.0);
    driver.Step(0.25); // one long frame: 7.5 frames due
    EXPECT_EQ(player.Frame(), 7);
}

TEST_F(VideoPlayerTest, PausingHoldsThePictureAndSteppingShowsTheNext)
{
    engine::VideoPlayer& player = Player(Video(30, 10.0));
    player.Play();
    driver.Steps(6, 0.1);
    player.Pause();
    // Read rather than written as a number, so the test does not depend on how many of the six
    // steps went into preparing.
    const std::int64_t held = player.Frame();
    driver.Steps(10, 0.1);
    EXPECT_EQ(player.Frame(), held);
    player.StepForward();
    driver.Step(0.1);
    EXPECT_EQ(player.Frame(), held + 1);
    // Playback goes on from the stepped frame: the ten paused steps, worth ten frames at this
    // rate, are not made up, and 0.1 s adds just one.
    player.Play();
    driver.Step(0.1);
    EXPECT_EQ(player.Frame(), held + 2);
}

TEST_F(VideoPlayerTest, ASeekReportsTheRequestedFrameUntilItIsShown)
{
    engine::VideoPlayer& player = Player(Video(50, 10.0));
    player.Play();
    driver.Steps(3, 0.1);
    player.SetFrame(40);
    EXPECT_TRUE(player.IsSeeking());
    EXPECT_EQ(player.Frame(), 40);
    // This step completes the seek but adds no time to it: the frame is 40, not 41. The next two
    // steps then give 42.
    driver.Step(0.1);
    EXPECT_FALSE(player.IsSeeking());
    EXPECT_EQ(seeks, 1);
    EXPECT_EQ(player.Frame(), 40);
    driver.Steps(2, 0.1);
    EXPECT_EQ(player.Frame(), 42);
    // A frame beyond the end is brought down to the last one, 49 in a clip of 50.
    player.SetFrame(5000);
    driver.Step(0.1);
    EXPECT_EQ(player.Frame(), 49);
}

TEST_F(VideoPlayerTest, LoopingStartsAgainAfterTheLastFrame)
{
    engine::VideoPlayer& player = Player(Video(10, 10.0));
    player.isLooping = true;
    player.Play();
    // One pass lasts 1 second, so 1.4 seconds hold one end and about 4 frames of the second pass.
    // The bound of 6 leaves some room, yet fails if the picture stays on frame 9.
    driver.Steps(14, 0.1);
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(player.IsPlaying());
    EXPECT_LT(player.Frame(), 6);
}

TEST_F(VideoPlayerTest, FailuresReachTheOwnerAndUnprepareThePlayer)
{
    struct Case
    {
        const char* name;
        engine::FakeVideoSource::Options options;
        int steps;
        bool expectError;
    };
    Case cases[] = {
        {"cannot open", Video(30, 10.0), 2, true},
        {"cut off", Video(30, 10.0), 20, true},
        {"never prepares", Video(30, 10.0), 50, false},
    };
    // The first source fails to open; the second breaks at frame 12, which its 20 steps of 0.1 s
    // reach; the third never becomes ready, and waiting for it is not an error.
    cases[0].options.failure = "no such file";
    cases[1].options.failFrom = 12;
    cases[2].options.pollsToReady = -1;
    for (const Case& c : cases)
    {
        // The list is shared by the cases, so an error left from the last one would pass for this
        // one's.
        errors.clear();
        engine::VideoPlayer& player = Player(c.options);
        player.Play();
        driver.Steps(c.steps, 0.1);
        EXPECT_EQ(!errors.empty(), c.expectError) << c.name;
        EXPECT_FALSE(player.IsPrepared() && player.IsPlaying() && player.Frame() >= 12) << c.name;
        // Otherwise the old player would go on being stepped beside the next one and could write
        // to the same list.
        driver.world.DestroyImmediate(player.GetObject());
    }
}

TEST_F(VideoPlayerTest, AnUnknownSchemeIsRefusedWithoutABackEnd)
{
    auto& player = driver.world.CreateObject("Video").AddComponent<engine::VideoPlayer>();
    player.errorReceived.Subscribe(player, [this](const std::string& message) { errors.push_back(message); });
    player.url = "ftp://127.0.0.1/a.mp4";
    // No source factory is set, so Play has to judge the url itself, and the error arrives during
    // the call, before any step.
    player.Play();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_FALSE(player.IsPrepared());
}

// In render-texture mode the player's own camera, which sees nothing but a quad showing the
// player's picture, draws into the target; a screen camera leaving the target's layer out does
// not show that quad. Without a target, or back in material-override mode, the camera goes.
TEST_F(VideoPlayerTest, RenderTextureModeDrawsThePictureIntoTheTargetThroughACameraOfItsOwn)
{
    engine::VideoPlayer& player = Player(Video(30, 10.0));
    player.renderMode = engine::VideoPlayer::RenderMode::RenderTexture;
    const auto target = std::make_shared<engine::RenderTexture>(16, 9);
    player.SetTargetTexture(target);
    EXPECT_EQ(player.TargetCamera(), nullptr) << "nothing to draw before the first picture";
    player.Play();
    driver.Step(0.0);
    const engine::Object* holder = player.TargetCamera();
    ASSERT_NE(holder, nullptr);
    const auto* camera = holder->GetComponent<engine::Camera>();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->cullingMask, 1u << engine::VideoPlayer::targetLayer);
    EXPECT_NEAR(camera->Aspect(), 16.0f / 9.0f, 1e-4f);
    EXPECT_EQ(holder->GetComponent<engine::CameraTarget>()->target, target);
    const engine::Object* quad = holder->FindChild("VideoTargetPicture");
    ASSERT_NE(quad, nullptr);
    EXPECT_EQ(quad->Layer(), engine::VideoPlayer::targetLayer);
    EXPECT_EQ(quad->GetComponent<engine::MeshRenderer>()->material->mainTexture, player.GetTexture());

    // Taking the target away removes the camera by the next step; giving it back makes one at
    // once, since there is already a picture to draw.
    player.SetTargetTexture(nullptr);
    driver.Step(0.1);
    EXPECT_EQ(player.TargetCamera(), nullptr);
    player.SetTargetTexture(target);
    ASSERT_NE(player.TargetCamera(), nullptr);
    driver.world.DestroyImmediate(player.GetObject());
    // The camera is looked up by name in the world, and a zero step leaves time for a removal that
    // is put off.
    driver.Step(0.0);
    EXPECT_TRUE(driver.world.Find("VideoTargetCamera") == nullptr) << "the camera goes with the player";
}

// On a real device the target holds the picture on show: frame 20's grey.
TEST(VideoPlayerPixelTest, TheTargetHoldsThePictureOnShow)
{
    // Declared before the driver so that it is destroyed after it: the display has to outlive the
    // world, whose renderer holds the OpenGL back end.
    test::XvfbDisplay xvfb;
    if (!xvfb.Start()) GTEST_SKIP() << "no X display could be started: " << xvfb.Error();
    test::FrameDriver driver;
    auto backend = engine::GlBackend::Create({64, 64, "test", engine::WindowOptions::Mode::Hidden});
    if (!backend) GTEST_SKIP() << "no OpenGL 3.3 context on " << xvfb.Display();
    engine::Renderer& renderer = driver.world.AddSystem<engine::Renderer>(driver.world, std::move(backend));
    auto& player = driver.world.CreateObject("Video").AddComponent<engine::VideoPlayer>();
    const engine::FakeVideoSource::Options options = Video(30, 10.0);
    player.SetSourceFactory([options](const std::string&)
                            { return std::make_unique<engine::FakeVideoSource>(options); });
    player.url = "fake";
    player.renderMode = engine::VideoPlayer::RenderMode::RenderTexture;
    const auto target = std::make_shared<engine::RenderTexture>(16, 9);
    player.SetTargetTexture(target);
    player.Play();
    driver.Step(0.0);
    driver.Steps(20, 0.1);
    ASSERT_EQ(player.Frame(), 20);
    // The clock stands still in this step, so the player stays on frame 20 while the target is
    // drawn once more.
    driver.Step(0.0);
    engine::Texture copy(16, 9);
    ASSERT_TRUE(renderer.ReadPixels(*target, copy, {0, 0, 16, 9}));
    EXPECT_EQ(copy.GetPixel32(8, 4), player.GetTexture()->GetPixel32(8, 4));
    EXPECT_EQ(copy.GetPixel32(8, 4).r, 20);
}

} // namespace
