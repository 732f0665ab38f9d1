/*
 * Follows music from the engine's audio to a native player and back, on simulated time. The first
 * tests work on the native player directly: a path is set, playing starts at a position in
 * seconds, and the player is released either at once with its position or by a take-back that
 * reports about a second later. The later fixture plays through the controller and sends pause,
 * focus and quit events, then compares the engine's, the native and the stored position. Both
 * reach the native player through one global pointer, so they see the very player the controller
 * hands over to.
 */
#include "audio/NativeMusicPlayer.h"

#include "tests/audio/AudioTestFixture.h"

#include "audio/NativeMusicBackend.h"

#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

namespace pelluvia
{
namespace
{

class NativeMusicPlayerTest : public test::AudioTest
{
protected:
    void SetUp() override
    {
        test::AudioTest::SetUp();
        BuildPlayers();
        PutInData("music-60s.ogg", music);
        PutInData("tone-44100-stereo.ogg", shortTrack);
    }

    NativeMusicPlayer& Native() { return *PlatformAPIs::nativeMusicPlayer; }
    NativeMusicBackend& Backend() { return driver.world.GetOrAddSystem<NativeMusicBackend>(); }
    // A negative musicID means there is no native player, so the ID is checked before the backend
    // is asked. NativeMs() has no such check and needs a player that exists.
    bool NativePlays() { return Native().musicID >= 0 && Backend().IsPlaying(Native().musicID); }
    int NativeMs() { return Backend().GetCurrentPosition(Native().musicID); }

    const std::string music = "/lessons/audios/1/music.ogg";
    // 0.5 s.
    const std::string shortTrack = "/lessons/audios/1/short.ogg";
};

TEST_F(NativeMusicPlayerTest, HandOverStartsTheFileAtTheEnginePosition)
{
    const struct Case
    {
        const char* what;
        float time;
        int startsAtMs;
    } cases[] = {
        {"seeks to the position", 12.345f, 12345},
        {"from the start without a seek", 0.0f, 0},
    };
    // Each round ends with the player released, so the next case starts from none and its play
    // call is not ignored as a second one.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Native().SetMusicForPlay(music, true);
        Native().PlayBackgroundMusic(c.time);
        // Seconds go in and whole milliseconds are kept: 12.345 becomes 12345.
        EXPECT_EQ(Native().timePos, c.startsAtMs);
        EXPECT_EQ(Native().audioPath, music.substr(1)) << "loaded relative to the data folder";
        const int id = Native().musicID;
        ASSERT_GE(id, 0);
        // A play call while a player exists changes nothing: the ID stays, and the position read
        // below still follows the first call, not 3.0.
        Native().PlayBackgroundMusic(3.0f);
        EXPECT_EQ(Native().musicID, id) << "the music never plays twice";
        EXPECT_EQ(Backend().PlayerCount(), 1);

        // Playing does not start within the call itself, so frames are run until the backend
        // reports it.
        ASSERT_TRUE(FramesUntil([this] { return NativePlays(); }));
        EXPECT_NEAR(NativeMs(), c.startsAtMs, 20);
        StepSeconds(1.0);
        EXPECT_NEAR(NativeMs(), c.startsAtMs + 1000, 20);
        // The position comes back in seconds, 13.345 for the first case, and the same call gives
        // the player up at once, without the delay of a take-back.
        EXPECT_NEAR(Native().GetCurrentTimePosAndRelease(), (c.startsAtMs + 1000) / 1000.0f, 0.02f);
        EXPECT_EQ(Native().musicID, -1);
        EXPECT_EQ(Backend().PlayerCount(), 0);
    }
    EXPECT_EQ(Native().GetCurrentTimePosAndRelease(), 0.0f) << "nothing to release";
}

TEST_F(NativeMusicPlayerTest, TakeBackReportsThePositionAfterOneSecondThenReleases)
{
    Native().SetMusicForPlay(music, true);
    Native().PlayBackgroundMusic(20.0f);
    ASSERT_TRUE(FramesUntil([this] { return NativePlays(); }));
    std::vector<float> reported;
    bool stopped = false;
    Native().SubscribeOnStopEvent([&stopped] { stopped = true; });
    Native().StopBackgroundMusic([&reported](float seconds) { reported.push_back(seconds); });
    // The report is due one second after the stop call. At 0.95 s nothing may have come, at 1.05 s
    // exactly one report has, and at 1.17 s the player is gone.
    StepSeconds(0.95);
    EXPECT_TRUE(reported.empty());
    StepSeconds(0.1);
    ASSERT_EQ(reported.size(), 1u);
    // The native music plays on during that second, so the start at 20 s is reported as about 21
    // s, not as the position at the time of the call.
    EXPECT_NEAR(reported.front(), 21.0f, 0.05f);
    EXPECT_EQ(Backend().PlayerCount(), 1) << "both play for a short overlap";
    StepSeconds(0.12);
    EXPECT_EQ(Backend().PlayerCount(), 0);
    EXPECT_EQ(Native().musicID, -1);
    // The stop event is kept for music that has ended by itself; a take-back that delivers a
    // position does not raise it.
    EXPECT_FALSE(stopped);
}

TEST_F(NativeMusicPlayerTest, AHandOverDuringTheTakeBackKeepsTheNativePlayerGoing)
{
    Native().SetMusicForPlay(music, true);
    Native().PlayBackgroundMusic(5.0f);
    ASSERT_TRUE(FramesUntil([this] { return NativePlays(); }));
    bool reported = false;
    Native().StopBackgroundMusic([&reported](float) { reported = true; });
    StepSeconds(0.5);
    // Back to the background before the position was asked for.
    Native().PlayBackgroundMusic(5.5f);
    // With the 0.5 s before, this goes well past the one second report and the release after it,
    // so a take-back that was still pending would show here.
    StepSeconds(2.0);
    EXPECT_FALSE(reported);
    EXPECT_TRUE(NativePlays()) << "the music goes on in the background";
    EXPECT_EQ(Backend().PlayerCount(), 1);
    EXPECT_FALSE(Native().IsRestoring());
}

TEST_F(NativeMusicPlayerTest, TakeBackAfterTheTrackEndedOnlyReportsTheStop)
{
    Native().SetMusicForPlay(shortTrack, false);
    Native().PlayBackgroundMusic(0.0f);
    ASSERT_TRUE(FramesUntil([this] { return NativePlays(); }));
    // The track lasts 0.5 s and was set with false, so it is over by now and the take-back meets a
    // player that no longer plays.
    StepSeconds(1.0);
    EXPECT_FALSE(NativePlays());
    // Subscribed only after the track has ended, so the event seen below comes after this point,
    // not from the moment the sound ran out.
    bool stopped = false;
    bool reported = false;
    Native().SubscribeOnStopEvent([&stopped] { stopped = true; });
    Native().StopBackgroundMusic([&reported](float) { reported = true; });
    StepSeconds(1.1);
    EXPECT_TRUE(stopped);
    EXPECT_FALSE(reported);
    EXPECT_EQ(Native().musicID, -1);
    EXPECT_EQ(Backend().PlayerCount(), 0) << "a stopped native player is released too";
}

// A load that fails leaves musicID at -1 and logs one message. The log is counted before the
// second path is tried, so the count belongs to the missing file alone. A path that climbs out of
// the data folder gives no player either.
TEST_F(NativeMusicPlayerTest, AFileThatIsNotThereIsNoNativePlayer)
{
    Native().SetMusicForPlay("/lessons/audios/1/none.ogg", true);
    Native().PlayBackgroundMusic(1.0f);
    EXPECT_EQ(Native().musicID, -1);
    EXPECT_EQ(log.Containing("Native music player: cannot load").size(), 1u);
    Native().SetMusicForPlay("/../outside.ogg", true);
    Native().PlayBackgroundMusic(1.0f);
    EXPECT_EQ(Native().musicID, -1);
}

// Starts the music through the controller and hands over by application events, not by direct
// calls to the native player.
class BackgroundHandOverTest : public NativeMusicPlayerTest
{
protected:
    void SetUp() override
    {
        NativeMusicPlayerTest::SetUp();
        // The hand-over depends on this entry; the test that clears the flags gets no native
        // player.
        Features::flags["enableBgMusic"] = "";
        appState = &driver.world.CreateObject("Main").AddComponent<AppStateController>();
        AppStateController::SubscribeOnAppStateChange([this](bool background)
                                                      { changes.push_back(background); });
        Controller().SetBackgroundMusicForPlay(music, true);
        Controller().PlayBackgrdMusic();
        // Waits until the streaming coroutine has finished and the clip is complete. The tests
        // read positions and call EngineTime(), which dereferences the source without a check.
        ASSERT_TRUE(FramesUntil(
            [this]
            {
                const auto& source = Music().audioSource();
                return !Controller().PlayStreamAudioCo.IsRunning() && source && source->clip() &&
                       source->clip()->IsComplete();
            }));
    }

    double EngineTime() { return Music().audioSource()->time(); }

    AppStateController* appState = nullptr;
    std::vector<bool> changes;
};

TEST_F(BackgroundHandOverTest, TheMusicGoesOnInTheBackgroundAndComesBackWhereItGot)
{
    // The second round shows that a full cycle leaves nothing behind that would block or shift the
    // next one.
    for (int cycle = 0; cycle < 2; ++cycle)
    {
        SCOPED_TRACE(cycle);
        StepSeconds(2.0);
        // Read before the events, as this is the position that has to be stored and handed over.
        const double handedAt = EngineTime();
        // Focus and pause report the same change together: one event.
        driver.world.SetApplicationFocus(false);
        driver.world.SetApplicationPause(true);
        // Each round adds two events, one for leaving and one for coming back: 1 and 2 in the
        // first round, 3 and 4 in the second.
        EXPECT_EQ(changes.size(), 2u * cycle + 1);
        EXPECT_TRUE(Controller().isBackgrdMusic);
        EXPECT_NEAR(Settings::BackgroundAudioTime(), handedAt, 1e-3);
        ASSERT_TRUE(FramesUntil([this] { return NativePlays(); }));
        const int nativeStart = NativeMs();
        EXPECT_NEAR(nativeStart, handedAt * 1000.0, 20.0);

        StepSeconds(3.0);
        EXPECT_NEAR(EngineTime(), handedAt, 1e-3) << "the engine's audio stands still in the background";
        EXPECT_NEAR(NativeMs(), nativeStart + 3000, 20) << "the native player goes on";

        driver.world.SetApplicationPause(false);
        driver.world.SetApplicationFocus(true);
        EXPECT_EQ(changes.size(), 2u * cycle + 2);
        EXPECT_FALSE(Controller().isBackgrdMusic);
        EXPECT_FALSE(Music().IsPlaying()) << "stopped until the native position is known";
        // The native player is still going here and stays the only one heard until its position is
        // reported a second later.
        const int nativeBeforeTakeBack = NativeMs();
        StepSeconds(1.0 + frame);
        // The engine starts 0.1 s ahead of the reported position, while the stored time is the
        // reported one. With a hand-over at 2.0 s and 3 s in the background, the native player is
        // at 5.0 on return and reports 6.0; the engine starts at 6.1 and 6.0 is stored.
        const double expected = (nativeBeforeTakeBack + 1000) / 1000.0 + 0.1;
        EXPECT_TRUE(Music().IsPlaying());
        EXPECT_NEAR(EngineTime(), expected, 0.05);
        EXPECT_NEAR(Settings::BackgroundAudioTime(), expected - 0.1, 0.05);
        // Long enough for the overlap to end, so the native player is released while the engine's
        // music runs on.
        StepSeconds(0.15);
        EXPECT_EQ(Backend().PlayerCount(), 0);
        EXPECT_NEAR(EngineTime(), expected + 0.15, 0.05) << "the track is not started again from 0";
    }
}

TEST_F(BackgroundHandOverTest, WithoutTheServerFlagOnlyThePositionIsStored)
{
    // Cleared after the music has started, so it is the state of the flags at the time of the
    // pause that decides.
    Features::flags.clear();
    StepSeconds(1.5);
    const double at = EngineTime();
    driver.world.SetApplicationPause(true);
    EXPECT_NEAR(Settings::BackgroundAudioTime(), at, 1e-3);
    EXPECT_FALSE(Controller().isBackgrdMusic);
    EXPECT_EQ(Native().musicID, -1);
    driver.world.SetApplicationPause(false);
    // Longer than the one second a take-back needs, so a take-back started by mistake would have
    // had time to act.
    StepSeconds(1.2);
    EXPECT_TRUE(Music().IsPlaying()) << "the engine's music simply resumes";
}

// Quitting stores the position by itself; no pause or focus event comes first.
TEST_F(BackgroundHandOverTest, QuitStoresWhereTheMusicIs)
{
    StepSeconds(2.5);
    const double at = EngineTime();
    driver.world.Quit();
    EXPECT_NEAR(Settings::BackgroundAudioTime(), at, 1e-3);
}

} // namespace
} // namespace pelluvia
