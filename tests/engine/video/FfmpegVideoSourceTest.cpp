/*
 * Opens real video files made by ffmpeg and checks the decoded pictures, sound and errors, first
 * on the video source alone and then through the player. Preparing and decoding go on in real time
 * beside the test, so the helpers poll with short sleeps and a limit instead of expecting a result
 * at once. A source has to leave Preparing before its details are read or frames are taken. The
 * files sit in a temporary folder shared by the tests of a suite.
 */
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSampleBuffer.h"
#include "engine/audio/AudioSource.h"
#include "engine/video/FfmpegVideoSource.h"
#include "engine/video/VideoPlayer.h"
#include "engine/render/Texture.h"
#include "tests/engine/video/VideoTestFiles.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>

using namespace std::chrono_literals;

namespace
{

// Two seconds at 10 frames a second, 64 x 48, with sound: made once for the suite.
class FfmpegVideoSourceTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // The derived suite of broken files inherits these two static functions, so the folder and
        // videos are made afresh for it.
        folder = new engine::ScopedTempFolder("pelluvia-video");
        made = test::MakeTestVideo(*folder / "clip.mp4", 2.0, 10, 64, 48) &&
               test::MakeTestVideo(*folder / "long.mp4", 4.0, 10, 64, 48);
    }
    static void TearDownTestSuite()
    {
        delete folder;
        folder = nullptr;
    }
    void SetUp() override
    {
        // Skipping here keeps the test body from running, so a machine without a working ffmpeg
        // reports skips and not failures.
        if (!made) GTEST_SKIP() << "ffmpeg could not make the test videos";
    }

    static std::string Clip(const char* name = "clip.mp4") { return (*folder / name).string(); }

    // Waits in real time until the source leaves Preparing.
    static engine::VideoSource::State WaitReady(engine::VideoSource& source)
    {
        // 500 sleeps of 10 ms give about 5 s. A source still preparing by then is returned as
        // such, and the caller's check fails instead of hanging.
        for (int i = 0; i < 500 && source.GetState() == engine::VideoSource::State::Preparing; ++i)
            std::this_thread::sleep_for(10ms);
        return source.GetState();
    }

    // The frame at `index` or after it, waiting in real time; null after 5 s.
    static std::unique_ptr<engine::VideoFrame> WaitFrame(engine::VideoSource& source, std::int64_t index)
    {
        for (int i = 0; i < 500; ++i)
        {
            // The frame is asked for before the end is tested, so one that can be had is returned
            // whatever the state says. Only then do the end or a failure cut the wait short.
            if (auto frame = source.TakeFrame(index)) return frame;
            if (source.AtEnd() || source.GetState() == engine::VideoSource::State::Failed) return nullptr;
            std::this_thread::sleep_for(10ms);
        }
        return nullptr;
    }

    static inline engine::ScopedTempFolder* folder = nullptr;
    static inline bool made = false;
};

TEST_F(FfmpegVideoSourceTest, KnowsSizeRateAndFrameCountAndHandsOutEveryFrameInOrder)
{
    engine::FfmpegVideoSource source(Clip());
    ASSERT_EQ(WaitReady(source), engine::VideoSource::State::Ready) << source.Error();
    EXPECT_EQ(source.Info().width, 64);
    EXPECT_EQ(source.Info().height, 48);
    EXPECT_DOUBLE_EQ(source.Info().frameRate, 10.0);
    // Two seconds at 10 frames a second make 20 frames, with indices 0 to 19.
    EXPECT_EQ(source.Info().frameCount, 20);
    for (std::int64_t i = 0; i < 20; ++i)
    {
        std::unique_ptr<engine::VideoFrame> frame = WaitFrame(source, i);
        ASSERT_NE(frame, nullptr) << "frame " << i;
        EXPECT_EQ(frame->index, i);
    }
    // The end may be reported a little after the last frame is taken, so it gets up to 2 s.
    for (int i = 0; i < 200 && !source.AtEnd(); ++i)
        std::this_thread::sleep_for(10ms);
    EXPECT_TRUE(source.AtEnd());
}

TEST_F(FfmpegVideoSourceTest, PicturesAreRgbaWithTheirRowsBottomUp)
{
    engine::FfmpegVideoSource source(Clip());
    ASSERT_EQ(WaitReady(source), engine::VideoSource::State::Ready);
    std::unique_ptr<engine::VideoFrame> frame = WaitFrame(source, 0);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->rgba.size(), 64u * 48u * 4u);
    // Rows of 64 pixels follow each other at four bytes a pixel: pixel (10, 2) starts at byte (2 *
    // 64 + 10) * 4 = 552. Bytes 0 to 3 are red, green, blue and alpha.
    const auto pixel = [&](int x, int y) { return &frame->rgba[(static_cast<std::size_t>(y) * 64 + x) * 4]; };
    // Row 0 is the picture's bottom: blue; the last row its top: red.
    EXPECT_LT(pixel(10, 2)[0], 40);
    // Wide limits instead of exact values, since video compression and colour conversion can shift
    // a pure colour slightly.
    EXPECT_GT(pixel(10, 2)[2], 200);
    EXPECT_GT(pixel(10, 45)[0], 200);
    EXPECT_LT(pixel(10, 45)[2], 40);
    EXPECT_EQ(pixel(10, 45)[3], 255);
}

TEST_F(FfmpegVideoSourceTest, BuffersHandedBackOfAnySizeMakeWholePicturesAgain)
{
    engine::FfmpegVideoSource source(Clip());
    ASSERT_EQ(WaitReady(source), engine::VideoSource::State::Ready);
    // Too small, too large and stale: each comes back as a whole, freshly written picture.
    source.Recycle(std::vector<std::uint8_t>(16, 7));
    // A whole picture takes 64 * 48 * 4 = 12288 bytes. The three buffers hold 16, 24576 and 12288,
    // filled with 7 so that leftover alpha bytes stand out from 255.
    source.Recycle(std::vector<std::uint8_t>(64u * 48u * 8u, 7));
    source.Recycle(std::vector<std::uint8_t>(64u * 48u * 4u, 7));
    for (std::int64_t i = 0; i < 20; ++i)
    {
        std::unique_ptr<engine::VideoFrame> frame = WaitFrame(source, i);
        ASSERT_NE(frame, nullptr) << "frame " << i;
        ASSERT_EQ(frame->rgba.size(), 64u * 48u * 4u) << "frame " << i;
        // Opaque everywhere: no stale byte survives.
        for (std::size_t a = 3; a < frame->rgba.size(); a += 4)
            ASSERT_EQ(frame->rgba[a], 255) << "frame " << i << " byte " << a;
        // Handing each buffer back lets later pictures be written over earlier ones, not just over
        // the three buffers above.
        source.Recycle(std::move(frame->rgba));
    }
}

TEST_F(FfmpegVideoSourceTest, DecodesTheWholeSoundTrackBesideThePictures)
{
    engine::FfmpegVideoSource source(Clip());
    ASSERT_EQ(WaitReady(source), engine::VideoSource::State::Ready);
    // The buffer is shared with the source and fills while the test runs, so its length is only
    // meaningful once it is sealed.
    std::shared_ptr<engine::AudioSampleBuffer> sound = source.Audio();
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->Frequency(), 48000);
    for (int i = 0; i < 500 && !sound->IsSealed(); ++i)
        std::this_thread::sleep_for(10ms);
    ASSERT_TRUE(sound->IsSealed());
    // 96000 sample frames would be exactly two seconds; the margin allows 4800 more or fewer.
    EXPECT_NEAR(static_cast<double>(sound->Frames()) / 48000.0, 2.0, 0.1);
}

TEST_F(FfmpegVideoSourceTest, SeeksForwardBackwardAndToTheLastFrame)
{
    engine::FfmpegVideoSource source(Clip("long.mp4"));
    ASSERT_EQ(WaitReady(source), engine::VideoSource::State::Ready);
    // One source serves every seek, so going from 39 back to 0 also checks that it can leave the
    // last frame again.
    for (const std::int64_t target : {25, 3, 39, 0, 1000})
    {
        source.Seek(target);
        // The long file has 4 * 10 = 40 frames, so a seek to 1000 must land on 39.
        const std::int64_t expected = std::min<std::int64_t>(target, 39);
        std::unique_ptr<engine::VideoFrame> frame = WaitFrame(source, expected);
        ASSERT_NE(frame, nullptr) << "seek to " << target;
        // The helper also accepts a later frame, so the index is compared to catch a seek that
        // lands too far on.
        EXPECT_EQ(frame->index, expected) << "seek to " << target;
    }
}

class BrokenVideoTest : public FfmpegVideoSourceTest, public ::testing::WithParamInterface<const char*>
{
};

// Each broken file ends in errorReceived on the player, never in a prepared video that hangs.
TEST_P(BrokenVideoTest, EndsInAnErrorOnThePlayer)
{
    // The kind "missing" matches no branch below, so its path names a file that was never written.
    const std::string kind = GetParam();
    std::string path = (*folder / ("broken-" + kind + ".mp4")).string();
    if (kind == "garbage")
        std::ofstream(path) << "this is not a video at all, only words";
    else if (kind == "empty")
        std::ofstream{path};
    else if (kind == "truncated")
    {
        // Keeps the first two fifths of a good file, so it begins like a real video and then
        // breaks off.
        std::ifstream in(Clip("long.mp4"), std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::ofstream(path, std::ios::binary) << bytes.substr(0, bytes.size() * 2 / 5);
    }
    else if (kind == "unknown-protocol")
        path = "gopher://127.0.0.1/video.mp4";

    test::FrameDriver driver;
    engine::Object& object = driver.world.CreateObject("Video");
    auto& player = object.AddComponent<engine::VideoPlayer>();
    player.url = path;
    std::string error;
    // Subscribed before Play so that an early error is not missed. The wait below ends as soon as
    // the message is not empty.
    player.errorReceived.Subscribe(player, [&](const std::string& message) { error = message; });
    player.Play();
    const bool failed =
        driver.StepUntil([&] { return !error.empty(); }, 0.1, 5ms, std::chrono::duration<double>(10.0));
    // Checked apart from the states below, because a player that never reports anything is also
    // neither prepared nor playing.
    EXPECT_TRUE(failed) << kind;
    EXPECT_FALSE(player.IsPrepared());
    EXPECT_FALSE(player.IsPlaying());
}

// Each name selects a branch in the test body; a new name without a branch would act as another
// missing file.
INSTANTIATE_TEST_SUITE_P(Files, BrokenVideoTest,
                         ::testing::Values("missing", "garbage", "empty", "truncated", "unknown-protocol"));

// A film's pictures cost width x height x 4 bytes each, and their texture as much: past the
// bound on either side the film is refused before a picture is decoded.
TEST_F(FfmpegVideoSourceTest, PicturesLargerThanTheBoundAreRefusedBeforeTheyAreDecoded)
{
    struct Case
    {
        const char* name;
        int width;
        int height;
        bool refused;
    };
    // The bound itself is allowed. 4112 is 4096 + 16, just past it, and is tried once as width and
    // once as height, so checking one side alone would not pass.
    for (const Case& c : {Case{"as wide as the bound", 4096, 16, false}, Case{"wider", 4112, 16, true},
                          Case{"higher", 16, 4112, true}})
    {
        SCOPED_TRACE(c.name);
        const auto file = *folder / (std::string(c.name) + ".mp4");
        // 0.4 s at 5 frames a second is just two pictures, which keeps these very wide or high
        // files quick to make.
        ASSERT_TRUE(test::MakeTestVideo(file, 0.4, 5, c.width, c.height, false));
        engine::FfmpegVideoSource source(file.string());
        if (!c.refused)
        {
            ASSERT_EQ(WaitReady(source), engine::VideoSource::State::Ready) << source.Error();
            // Being ready is not enough at the bound: a picture must really be decoded.
            EXPECT_NE(WaitFrame(source, 0), nullptr);
            continue;
        }
        EXPECT_EQ(WaitReady(source), engine::VideoSource::State::Failed);
        EXPECT_EQ(source.Error(), "the pictures are " + std::to_string(c.width) + " x " +
                                      std::to_string(c.height) + " pixels, more than 4096 x 4096");
        // A refused source stays usable as an object and simply has no frame to give.
        EXPECT_EQ(source.TakeFrame(0), nullptr);
    }
}

TEST_F(FfmpegVideoSourceTest, ThePlayerPlaysTheFileToItsEndWithItsSound)
{
    test::FrameDriver driver;
    engine::Object& object = driver.world.CreateObject("Video");
    auto& sound = object.AddComponent<engine::AudioSource>();
    auto& player = object.AddComponent<engine::VideoPlayer>();
    player.SetTargetAudioSource(&sound);
    player.url = "file://" + Clip();
    int prepared = 0;
    int ends = 0;
    // Starts below the first index so that frame 0 counts as being in order.
    std::int64_t last = -1;
    bool ordered = true;
    player.sendFrameReadyEvents = true;
    player.prepareCompleted.Subscribe(player, [&] { ++prepared; });
    player.loopPointReached.Subscribe(player, [&] { ++ends; });
    player.frameReady.Subscribe(player,
                                [&](std::int64_t index)
                                {
                                    // Indices must rise but may leave gaps, as the player can pass
                                    // over pictures to keep time. Once false, the flag stays
                                    // false.
                                    ordered = ordered && index > last;
                                    last = index;
                                });
    player.Play();
    // An assertion, since the length and the sound checked next mean nothing before the player is
    // prepared.
    ASSERT_TRUE(
        driver.StepUntil([&] { return player.IsPrepared(); }, 0.0, 5ms, std::chrono::duration<double>(5.0)));
    EXPECT_DOUBLE_EQ(player.Length(), 2.0);
    EXPECT_TRUE(sound.IsPlaying());
    ASSERT_TRUE(
        driver.StepUntil([&] { return ends > 0; }, 1.0 / 30.0, 2ms, std::chrono::duration<double>(10.0)));
    EXPECT_EQ(prepared, 1);
    // The end is reported once, and the player then stops instead of starting over.
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(ordered);
    // Whatever was passed over on the way, the last of the 20 pictures must still be shown.
    EXPECT_EQ(last, 19);
    EXPECT_FALSE(player.IsPlaying());
    ASSERT_NE(player.GetTexture(), nullptr);
    EXPECT_EQ(player.GetTexture()->Width(), 64);
}

} // namespace
