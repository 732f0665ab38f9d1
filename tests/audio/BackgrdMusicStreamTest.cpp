/*
 * Plays music tracks from a loopback HTTP server through the controller's streaming routine and
 * checks what sounds, what is reported and what is kept afterwards. The fixture points the
 * production host at that server and turns the controller's callbacks into two logs, one of event
 * names and one of progress values. A test may place a body and script a fault for its path; it
 * then starts playback and steps frames until the routine ends or an expected event shows up. What
 * remains of a download is read from the controller's memory buffer and from storage.
 */
#include "audio/BackgrdMusicController.h"

#include "tests/audio/AudioTestFixture.h"
#include "tests/support/TestServer.h"

#include "content/Lesson.h"
#include "content/LessonInPlay.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace pelluvia
{
namespace
{

using Fault = ::test::TestServer::Fault;

// The streaming routine against a loopback content server.
class BackgrdMusicStreamTest : public test::AudioTest
{
protected:
    // The base fixture comes first because the server's folder lies under its root. The host
    // address is read only once the server runs, and the players must exist before the controller
    // can be subscribed to.
    void SetUp() override
    {
        test::AudioTest::SetUp();
        server = std::make_unique<::test::TestServer>(root / "server");
        server->Start();
        ServerHosts::production = server->Host();
        BuildPlayers();
        Controller().SubscribeOnPlayStreamEvents(
            [this](bool local) { events.push_back(local ? "play local" : "play stream"); },
            [this] { events.push_back("pause"); }, [this] { events.push_back("icon"); },
            [this] { events.push_back("button"); },
            [this](float percent)
            {
                progress.push_back(percent);
                // A negative percent is the routine's sign for its end, so it is logged twice: as
                // a value in progress and as "end" among the events, where its order against the
                // other callbacks can be checked.
                if (percent < 0.0f) events.push_back("end");
            },
            [this](bool playing) { events.push_back(playing ? "progress on" : "progress off"); },
            [this](bool loaded) { events.push_back(loaded ? "loaded" : "loading"); },
            [this](bool stop) { events.push_back(stop ? "stop" : "not stopped"); });
    }

    void TearDown() override
    {
        // A response still held by a scripted stall is let go before the server is destroyed, and
        // the server goes before the base fixture is torn down.
        server->Release();
        server.reset();
        test::AudioTest::TearDown();
    }

    // Copies a fixture file byte for byte into the body served at the path. Binary mode matters,
    // since a text-mode read could alter the audio data on some platforms.
    void Serve(std::string_view path, std::string_view fixture)
    {
        std::ifstream in(AudioFixture(fixture), std::ios::binary);
        server->SetFile(path, std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {}));
    }

    // Tells whether the event was reported at all, not how often.
    bool Count(std::string_view event) const { return std::count(events.begin(), events.end(), event) > 0; }
    bool Running() { return Controller().PlayStreamAudioCo.IsRunning(); }

    std::unique_ptr<::test::TestServer> server;
    std::vector<std::string> events;
    std::vector<float> progress;
};

TEST_F(BackgrdMusicStreamTest, ARemoteTrackPlaysWhileItStillDownloadsAndIsKept)
{
    const std::string path = "/lessons/audios/5/song.ogg";
    Serve(path, "stream-4s.ogg");
    server->Script(path, Fault::Trickle, 0.0001);
    Controller().PlayStreamAudio(path, false, true, false, false, false, false, false);
    ASSERT_TRUE(Running());
    // No frame has been stepped yet, so "loading" must be reported inside the PlayStreamAudio call
    // itself.
    EXPECT_EQ(events.front(), "loading");

    ASSERT_TRUE(FramesUntil([this] { return Count("play stream"); }));
    // Progress at the moment playback was reported. With the response trickling in, it has to lie
    // from 12 up to but not including 100, which shows that sound starts on a partial download.
    const float atPlay = progress.back();
    EXPECT_GE(atPlay, 12.0f) << "buffered past 12 % before the clip is made";
    EXPECT_LT(atPlay, 100.0f) << "playing starts before the download ends";
    EXPECT_TRUE(Music().IsPlaying());
    EXPECT_TRUE(Settings::MusicOn());
    EXPECT_TRUE(Running());

    // Lets the rest of the body through, so the same routine that already plays can finish its
    // download.
    server->Release();
    ASSERT_TRUE(FramesUntil([this] { return !Running(); }));
    EXPECT_EQ(events.back(), "end");
    // The last value is the negative end mark and would break the order, so it is left out of the
    // check.
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end() - 1)) << "progress only grows";
    EXPECT_EQ(Controller().lastDownloadedPath, path);
    EXPECT_EQ(Controller().lastDownloadedBytes.size(),
              std::filesystem::file_size(AudioFixture("stream-4s.ogg")));
    EXPECT_FALSE(Storage::FileExists(path)) << "kept in memory until the item is opened";
    EXPECT_TRUE(Controller().backgrdAudioPath.empty()) << "only an opened track becomes the background music";

    // Once the item counts as opened, storing moves the download: the file appears and the buffer
    // in memory is emptied.
    Controller().SetMusicOpen();
    Controller().StoreWWWBytesIntoFile();
    EXPECT_TRUE(Storage::FileExists(path));
    EXPECT_TRUE(Controller().lastDownloadedBytes.empty());
}

// Runs one download per row and checks the two places it can end up in. The small opened track is
// the odd one: it plays, yet is found neither in memory nor in storage.
TEST_F(BackgrdMusicStreamTest, WhatIsKeptOfADownload)
{
    const struct Case
    {
        const char* what;
        const char* fixture;
        bool musicOpen;
        bool kept;
        bool stored;
    } cases[] = {
        {"an opened item is stored at once", "stream-4s.ogg", true, false, true},
        {"an opened small download is not stored", "tone-44100-stereo.ogg", true, false, false},
        {"a track that is not opened stays in memory", "stream-4s.ogg", false, true, false},
    };
    int n = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Every row gets its own path (t0.ogg, t1.ogg, t2.ogg), so a file stored by the first row
        // cannot be mistaken for the result of a later one.
        const std::string path = "/lessons/audios/5/t" + std::to_string(n++) + ".ogg";
        Serve(path, c.fixture);
        Controller().PlayStreamAudio(path, false, true, false, c.musicOpen, false, true, false);
        ASSERT_TRUE(FramesUntil([this] { return !Running(); }));
        EXPECT_EQ(!Controller().lastDownloadedBytes.empty(), c.kept);
        EXPECT_EQ(Storage::FileExists(path), c.stored);
        EXPECT_TRUE(Music().IsPlaying());
    }
}

TEST_F(BackgrdMusicStreamTest, AMissingTrackEndsInTheErrorEnd)
{
    // Nothing is served at this path, so the server answers 404. The failure is logged once, no
    // end mark is sent and no clip reaches the player.
    Controller().PlayStreamAudio("/lessons/audios/5/missing.ogg", false, true, false, true, false, false,
                                 false);
    ASSERT_TRUE(FramesUntil([this] { return !Running(); }));
    EXPECT_EQ(log.Containing("Failed to download missing.ogg").size(), 1u);
    EXPECT_EQ(log.Containing("error: HTTP/1.1 404").size(), 1u);
    EXPECT_FALSE(Count("end")) << "the error end reports no final progress";
    EXPECT_FALSE(Count("play stream"));
    ASSERT_NE(Music().audioSource(), nullptr) << "the music player keeps its empty source";
    EXPECT_EQ(Music().audioSource()->clip(), nullptr);
    EXPECT_FALSE(Music().IsPlaying());
}

TEST_F(BackgrdMusicStreamTest, AStalledStreamEndsAtTheBufferingLimit)
{
    const std::string path = "/lessons/audios/5/stalled.ogg";
    Serve(path, "stream-4s.ogg");
    // The server stalls the response, so only the routine's own time limit can end the wait.
    server->Script(path, Fault::Stall);
    Controller().PlayStreamAudio(path, false, true, false, true, false, false, false);
    // Brackets the limit from both sides: the routine must survive 12000 frames and then finish
    // within the short wait that follows.
    driver.Steps(12000, frame);
    EXPECT_TRUE(Running()) << "still buffering before the limit";
    ASSERT_TRUE(FramesUntil([this] { return !Running(); }, 2.0));
    EXPECT_EQ(log.Containing("Failed to download stalled.ogg").size(), 1u);
    EXPECT_EQ(log.Containing("error: Request timeout").size(), 1u);
    EXPECT_FALSE(Count("play stream"));
}

// Bytes that arrive but do not decode are a failed load, not a network fault: the routine ends
// with its final progress and keeps nothing.
TEST_F(BackgrdMusicStreamTest, ATrackThatDoesNotDecodeEndsWithItsFinalProgressAndNoNetworkHint)
{
    std::vector<std::string> hints;
    engine::Object& listener = driver.world.CreateObject("Hint listener");
    DownloadScript::checkNetworkMessageRequested.Subscribe(
        listener, [&hints](std::string_view, std::string_view, std::string_view subhint, bool)
        { hints.emplace_back(subhint); });
    const std::string path = "/lessons/audios/5/broken.ogg";
    // The body arrives whole and with success, but 40000 times the letter x is no audio format, so
    // the failure comes from decoding alone.
    server->SetFile(path, std::vector<std::uint8_t>(40000, 'x'));
    Controller().PlayStreamAudio(path, false, true, false, true, false, false, false);
    ASSERT_TRUE(FramesUntil([this] { return !Running(); }));
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back(), "end");
    EXPECT_EQ(progress.back(), -1.0f);
    EXPECT_TRUE(log.Containing("Failed to download").empty());
    EXPECT_TRUE(hints.empty());
    // Started before its decoder gave up, it had no known rate: that is warned about too.
    if (Count("play stream"))
    {
        EXPECT_EQ(log.Containing("!!!! PlayNewMusic frequency = 0  audioPath = " + path).size(), 1u);
    }
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_TRUE(Controller().lastDownloadedBytes.empty());
    EXPECT_FALSE(Storage::FileExists(path));
}

TEST_F(BackgrdMusicStreamTest, AStreamStartedPausedReportsThePauseToTheMusicScene)
{
    const std::string path = "/lessons/audios/5/paused.ogg";
    Serve(path, "stream-4s.ogg");
    // Half of the body is enough to start playback, and the stall keeps the download open while
    // the pause is reported.
    server->Script(path, Fault::HalfThenStall);
    Controller().PlayStreamAudio(path, true, true, false, false, false, true, false);
    ASSERT_TRUE(FramesUntil([this] { return Count("pause"); }));
    const std::vector<std::string> expected = {"progress on", "progress off", "pause", "button"};
    const auto at = std::find(events.begin(), events.end(), "play stream");
    ASSERT_NE(at, events.end());
    // The four events must follow one another without a gap somewhere after "play stream"; another
    // event between them fails the check.
    EXPECT_TRUE(std::search(at, events.end(), expected.begin(), expected.end()) != events.end());
    server->Release();
    ASSERT_TRUE(FramesUntil([this] { return !Running(); }));
    // The track was started as not opened, so its bytes stay in memory once the download
    // completes.
    EXPECT_TRUE(Controller().lastDownloadedBytes.size() > 15000);
}

TEST_F(BackgrdMusicStreamTest, ALessonsMusicIsAskedForAtItsOwnPathWithTheLessonsTimeStamp)
{
    auto lesson = std::make_shared<Lesson>();
    lesson->number = 103;
    lesson->audiosPath = "/lessons/audios/103/";
    // Only this track has a time stamp; plain.ogg has none and must be requested without a query.
    lesson->musicSceneAudiosTs["stamped.ogg"] = 1735689600;
    LessonInPlay::Set(lesson);
    const struct Case
    {
        const char* name;
        const char* query;
    } cases[] = {{"stamped.ogg", "file_ts=1735689600"}, {"plain.ogg", ""}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string path = lesson->audiosPath + c.name;
        Serve(path, "tone-44100-stereo.ogg");
        Controller().PlayBackgrdMusicByPath(path);
        ASSERT_TRUE(FramesUntil([this] { return !Running(); }));
        const auto requests = server->Requests();
        ASSERT_FALSE(requests.empty());
        // The server's list of requests grows over both rows, so the last entry belongs to the
        // current one.
        EXPECT_EQ(requests.back().path, path);
        EXPECT_EQ(requests.back().query, c.query);
    }
}

} // namespace
} // namespace pelluvia
