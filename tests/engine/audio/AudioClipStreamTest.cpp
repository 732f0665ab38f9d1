#include "engine/audio/AudioClip.h"

#include "AudioFixtures.h"
#include "engine/audio/AudioSampleBuffer.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/net/HttpSystem.h"
#include "tests/support/FrameDriver.h"
#include "tests/support/TestServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>

namespace engine
{
namespace
{

// How much of a file the gated routes send before they wait for the server's Release().
constexpr double servedBeforeGate = 0.6;

// Serves the fixtures: "/gated/<name>" sends part of the file, waits for the release, then
// sends the rest; "/cut/<name>" closes the connection there instead; anything else is a 404.
void AddRoutes(::test::TestServer& server)
{
    ::test::TestServer* const gatekeeper = &server;
    const auto serve = [gatekeeper](bool cut)
    {
        return [gatekeeper, cut](const httplib::Request& request, httplib::Response& response)
        {
            auto bytes =
                std::make_shared<std::vector<std::uint8_t>>(test::ReadAudioFixture(request.matches[1].str()));
            const std::size_t gate =
                static_cast<std::size_t>(static_cast<double>(bytes->size()) * servedBeforeGate);
            response.set_content_provider(
                bytes->size(), "application/octet-stream",
                [gatekeeper, bytes, gate, cut](std::size_t offset, std::size_t, httplib::DataSink& sink)
                {
                    if (offset == gate)
                    {
                        gatekeeper->WaitForRelease();
                        if (cut) return false;
                    }
                    const std::size_t end = offset < gate ? gate : bytes->size();
                    sink.write(reinterpret_cast<const char*>(bytes->data() + offset), end - offset);
                    return true;
                });
        };
    };
    server.Route("GET", R"(/gated/(.+))", serve(false));
    server.Route("GET", R"(/cut/(.+))", serve(true));
}

class AudioClipStreamTest : public ::testing::Test
{
protected:
    AudioClipStreamTest()
    {
        Log::SetEchoToStderr(false);
        driver.Step();
    }
    ~AudioClipStreamTest() override { Log::SetEchoToStderr(true); }

    // One frame at a time; the server runs in real time, so this waits (bounded) for it.
    bool FramesUntil(const std::function<bool()>& done)
    {
        return driver.StepUntil(done, 1.0 / 60.0, std::chrono::milliseconds(1), std::chrono::seconds(10));
    }

    ::test::FrameDriver driver;
    // Added first, so each frame's bytes reach the clips in that same frame.
    HttpClient& client = driver.world.GetOrAddSystem<HttpSystem>().Client();
    AudioSystem& audio = driver.world.GetOrAddSystem<AudioSystem>();
};

TEST_F(AudioClipStreamTest, AStreamPlaysBeforeItsDownloadCompletes)
{
    for (const auto& file : {test::streamOgg, test::streamMp3})
    {
        SCOPED_TRACE(file.name);
        ::test::TestServer gated;
        AddRoutes(gated);
        gated.Start();
        const auto clip =
            audio.StreamClip(client.Get(gated.Url(std::string("/gated/") + file.name)), "music");
        EXPECT_TRUE(clip->IsStream());
        EXPECT_EQ(clip->LoadState(), AudioLoadState::Loading);

        ASSERT_TRUE(FramesUntil([&] { return clip->LoadState() != AudioLoadState::Loading; }));
        ASSERT_EQ(clip->LoadState(), AudioLoadState::Loaded) << clip->Error();
        // The clip may load on the first pages, before the rest of the share ahead of the gate.
        ASSERT_TRUE(FramesUntil([&] { return clip->DownloadProgress() >= servedBeforeGate - 0.01; }));
        EXPECT_FALSE(clip->Download()->IsDone());
        EXPECT_FALSE(clip->IsComplete());
        EXPECT_NEAR(clip->DownloadProgress(), servedBeforeGate, 0.01);
        EXPECT_EQ(clip->Frequency(), file.frequency);
        EXPECT_EQ(clip->Channels(), file.channels);

        AudioSource& source = driver.world.CreateObject("music").AddComponent<AudioSource>();
        source.SetClip(clip.get());
        source.Play();
        FramesUntil([&] { return source.Time() >= 0.2; });
        EXPECT_TRUE(source.IsPlaying());
        EXPECT_FALSE(clip->Download()->IsDone()) << "played while the rest was still held back";
        // The length is estimated from the share of the download decoded so far: more than
        // that share, and close to the truth once the pages are small next to the file.
        // The decoder reports how far it has read from its own thread, after the samples it
        // decoded: the estimate is waited for, not read at a moment that may fall between.
        const double length = static_cast<double>(file.frames) / file.frequency;
        const auto decoded = [&]
        { return static_cast<double>(clip->SampleData()->Frames()) / file.frequency; };
        EXPECT_TRUE(FramesUntil([&] { return clip->Length() > decoded(); }))
            << clip->Length() << " s estimated, " << decoded() << " s decoded";
        EXPECT_LT(clip->Length(), length * 1.25);

        gated.Release();
        ASSERT_TRUE(FramesUntil([&] { return clip->IsComplete(); }));
        EXPECT_FLOAT_EQ(clip->DownloadProgress(), 1.0f);
        EXPECT_NEAR(clip->Length(), length, 1.0 / 60.0);
        EXPECT_EQ(clip->Download()->Bytes().size(), test::ReadAudioFixture(file.name).size());
        EXPECT_TRUE(source.IsPlaying());
        driver.world.DestroyImmediate(source.GetObject());
    }
}

TEST_F(AudioClipStreamTest, AStreamFromALocalFileCompletes)
{
    const auto clip = audio.StreamClip(
        client.Get("file://" + test::AudioFixturePath(test::streamMp3.name).string()), "local");
    ASSERT_TRUE(
        FramesUntil([&] { return clip->IsComplete() || clip->LoadState() == AudioLoadState::Failed; }));
    EXPECT_EQ(clip->Samples(), test::streamMp3.frames);
}

TEST_F(AudioClipStreamTest, AStreamFailsCleanlyOnAMissingFileOrACutConnection)
{
    const struct
    {
        const char* name;
        const char* path;
        const char* error;
    } cases[] = {
        {"404", "/missing.ogg", "404"},
        {"cut", "/cut/stream-4s.mp3", "download failed"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ::test::TestServer cutting;
        AddRoutes(cutting);
        cutting.Start();
        const auto clip = audio.StreamClip(client.Get(cutting.Url(c.path)), "broken");
        AudioSource& source = driver.world.CreateObject("music").AddComponent<AudioSource>();
        source.SetClip(clip.get());
        source.Play();
        // The cut stream plays what came before the release, then the connection goes.
        FramesUntil([&] { return clip->LoadState() != AudioLoadState::Loading; });
        cutting.Release();
        ASSERT_TRUE(FramesUntil([&] { return clip->LoadState() == AudioLoadState::Failed; }));
        EXPECT_NE(clip->Error().find(c.error), std::string::npos) << clip->Error();
        EXPECT_FALSE(clip->IsComplete());
        EXPECT_EQ(clip->SampleData(), nullptr);
        driver.Step();
        EXPECT_FALSE(source.IsPlaying()) << "a source stops with its failed stream";
        driver.world.DestroyImmediate(source.GetObject());
    }
}

} // namespace
} // namespace engine
