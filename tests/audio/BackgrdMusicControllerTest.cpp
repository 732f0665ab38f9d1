/*
 * Checks what the background-music controller does when a track ends, what it keeps in the
 * settings, and which path it streams, resumes or replaces with the default. A request runs from
 * the path held by the controller through a streaming routine to the source of the music player,
 * so a test waits for the routine and the decoder before it reads a streamed source. Frames
 * advance on a fake clock while decoding takes real time, so the moment a streamed track starts is
 * not exact to the frame.
 */
#include "audio/BackgrdMusicController.h"

#include "shell/PelluviaStartup.h"
#include "tests/audio/AudioTestFixture.h"

#include "audio/NativeMusicPlayer.h"

#include "engine/audio/AudioClip.h"
#include "engine/net/Url.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace pelluvia
{
namespace
{

using Mode = BackgrdMusicController::PlayMode;

class BackgrdMusicControllerTest : public test::AudioTest
{
protected:
    void SetUp() override
    {
        test::AudioTest::SetUp();
        BuildPlayers();
    }

    // A 4 s track in the data folder.
    std::string Track(std::string_view name)
    {
        // Each name gets a copy of the same fixture, so a track is recognised by its file name and
        // not by its sound.
        const std::string path = "/lessons/audios/1/" + std::string(name);
        PutInData("stream-4s.ogg", path);
        return path;
    }

    // The streaming routine has ended and the music player's clip is decoded.
    bool Started()
    {
        return FramesUntil(
            [this]
            {
                // Each part can lag behind: the source is null after a stop, and the routine may
                // have ended while the decoder still works. The wait gives up with false after 10
                // s of real time.
                const auto& source = Music().audioSource();
                return !Controller().PlayStreamAudioCo.IsRunning() && source && source->clip() &&
                       source->clip()->IsComplete();
            });
    }

    std::string PlayingFile() const
    {
        const auto& source = PelluviaController::backgroundAudio->audioSource();
        return source ? Storage::GetFileName(source->Url()) : std::string();
    }

    const NativeMusicPlayer& Native() const { return *PlatformAPIs::nativeMusicPlayer; }
};

TEST_F(BackgrdMusicControllerTest, ModeAllPlaysTheListInOrderAndWraps)
{
    const std::string a = Track("a.ogg");
    const std::string b = Track("b.ogg");
    const std::string c = Track("c.ogg");
    Controller().SaveToPlayList({a, b, c});
    EXPECT_EQ(Settings::BackgroundAudioPlayList(), a + ";" + b + ";" + c + ";");
    Controller().SetPlayingListMode(Mode::All);
    EXPECT_EQ(Settings::BackgroundAudioListMode(), 1);
    Controller().SetBackgroundMusicForPlay(a, true);
    Controller().PlayBackgrdMusic();
    ASSERT_TRUE(Started());
    EXPECT_EQ(PlayingFile(), "a.ogg");
    EXPECT_FALSE(Music().audioSource()->loop()) << "a list track does not loop";
    EXPECT_EQ(Music().audioSource()->outputGroup(), engine::AudioGroup::Music);

    // Finding b and c proves the order, and a in third place proves the wrap from the last entry
    // to the first.
    for (const std::string& next : {b, c, a})
    {
        SCOPED_TRACE(next);
        // The 4 s track ends a little after 4 s of frames: its start waited for a decoder
        // thread, which a loaded machine may hold back for some frames.
        StepSeconds(3.9);
        ASSERT_TRUE(FramesUntil([&] { return Controller().backgrdAudioPath == next; }));
        // A changed path tells which track comes next; its clip still has to be streamed and
        // decoded before the source can be read.
        ASSERT_TRUE(Started());
        EXPECT_EQ(Controller().backgrdAudioPath, next);
        EXPECT_EQ(Settings::BackgroundAudioPath(), next);
        EXPECT_EQ(PlayingFile(), Storage::GetFileName(next));
        EXPECT_TRUE(Music().IsPlaying());
    }
}

TEST_F(BackgrdMusicControllerTest, ModeOneRepeatsTheTrack)
{
    // No mode is set, so this relies on One being the mode after the reset.
    const std::string a = Track("a.ogg");
    Controller().SetBackgroundMusicForPlay(a, true);
    Controller().PlayBackgrdMusic();
    ASSERT_TRUE(Started());
    EXPECT_TRUE(Music().audioSource()->loop());
    const double start = Music().audioSource()->time();
    StepSeconds(4.5);
    EXPECT_EQ(PlayingFile(), "a.ogg");
    EXPECT_TRUE(Music().IsPlaying());
    // The 4.5 s take the loop past its end: a start at 0.1 s gives 4.6 mod 4.0 = 0.6 s.
    EXPECT_NEAR(Music().audioSource()->time(), std::fmod(start + 4.5, 4.0), 0.05);
}

TEST_F(BackgrdMusicControllerTest, ATrackOutsideTheListPlaysAgain)
{
    const std::string b = Track("b.ogg");
    const std::string d = Track("d.ogg");
    Controller().SaveToPlayList({b});
    Controller().SetPlayingListMode(Mode::All);
    Controller().SetBackgroundMusicForPlay(d, true);
    Controller().PlayBackgrdMusic();
    ASSERT_TRUE(Started());
    // GetNextFromPlayList returns a path that isn't in the list unchanged, so d.ogg follows
    // itself. A list track doesn't loop, so the repeat comes from a new source, and the id is what
    // shows it.
    const int firstId = Music().audioSource()->Id();
    // Until the 4 s track has ended and started anew: its start waited for a decoder thread,
    // so a fixed number of frames may end short of it under load.
    StepSeconds(3.9);
    ASSERT_TRUE(FramesUntil([&] { return Music().audioSource() && Music().audioSource()->Id() != firstId; }));
    ASSERT_TRUE(Started());
    EXPECT_EQ(Controller().backgrdAudioPath, d);
    EXPECT_EQ(PlayingFile(), "d.ogg");
    EXPECT_NE(Music().audioSource()->Id(), firstId) << "started anew";
}

TEST_F(BackgrdMusicControllerTest, TheMusicSceneIsToldTheNextTrackInsteadOfItPlaying)
{
    const std::string a = Track("a.ogg");
    const std::string b = Track("b.ogg");
    Controller().SaveToPlayList({a, b});
    Controller().SetPlayingListMode(Mode::Shuffle);
    // Shuffle may give either order, so the list is set by hand to make b the track after a.
    Controller().playList = {a, b};
    Controller().SetBackgroundMusicForPlay(a, true);
    Controller().PlayBackgrdMusic();
    ASSERT_TRUE(Started());
    std::vector<std::string> told;
    Music().SubscribeOnEndPlay(
        [this, &told](const std::string& next)
        {
            // The subscriber starts the track itself; the controller just passes the path on. A
            // single entry in told also shows that starting b brings no second call.
            told.push_back(next);
            Controller().PlayStreamAudio(next, false, true, false, true, false, false, false);
        });
    // Until the 4 s track has ended: its start waited for a decoder thread, so a fixed number of
    // frames may end short of it under load.
    ASSERT_TRUE(FramesUntil([&told] { return !told.empty(); }));
    ASSERT_TRUE(Started());
    ASSERT_EQ(told.size(), 1u);
    EXPECT_EQ(told.front(), b);
    EXPECT_EQ(PlayingFile(), "b.ogg");
}

TEST_F(BackgrdMusicControllerTest, AnEndedStoryInAListStaysWithoutTheMusicScene)
{
    const std::string a = Track("a.ogg");
    const std::string b = Track("b.ogg");
    Controller().SaveToPlayList({a, b});
    Controller().SetPlayingListMode(Mode::All);
    Controller().SetBackgroundMusicForPlay(a, false);
    // With mode All and b waiting in the list, an ended track would normally lead on. For a story
    // with no end subscriber the path must stay as it is, in memory and in the settings, however
    // many frames pass.
    Controller().SetIsAudioStory(true);
    Controller().PlayBackgrdMusic();
    ASSERT_TRUE(Started());
    // The story ends, then stands stopped for many frames.
    StepSeconds(6.0);
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_EQ(Controller().backgrdAudioPath, a) << "the list is not walked frame after frame";
    EXPECT_EQ(Settings::BackgroundAudioPath(), a);
}

TEST_F(BackgrdMusicControllerTest, ShuffleKeepsEveryEntryAndAFixedOrder)
{
    const std::vector<std::string> stored = {"/m/1.ogg", "/m/2.ogg", "/m/3.ogg",
                                             "/m/4.ogg", "/m/5.ogg", "/m/6.ogg"};
    Controller().SaveToPlayList(stored);
    Controller().SetPlayingListMode(Mode::Shuffle);
    bool reordered = false;
    // A fair shuffle of six entries leaves the order unchanged once in 720 times, so one unlucky
    // result must not fail the test.
    for (int i = 0; i < 20 && !reordered; ++i)
    {
        Controller().GetFromPlayList();
        std::vector<std::string> sorted = Controller().playList;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, stored);
        reordered = Controller().playList != stored;
    }
    EXPECT_TRUE(reordered);
    const std::vector<std::string> order = Controller().playList;
    std::string at = order.front();
    // Asks for the next track six times; at i = 6 the index 6 % 6 = 0 expects the wrap. A new
    // shuffle on each request would break this chain.
    for (std::size_t i = 1; i <= order.size(); ++i)
    {
        at = Controller().GetNextFromPlayList(at);
        EXPECT_EQ(at, order[i % order.size()]);
    }

    Controller().SetPlayingListMode(Mode::All);
    // Reading the list again gives the stored order back, which holds only as long as a shuffle is
    // not written to the settings.
    Controller().GetFromPlayList();
    EXPECT_EQ(Controller().playList, stored) << "other modes keep the stored order";
    Controller().ResetPlayList();
    EXPECT_EQ(Controller().PlayListLength(), 0);
    EXPECT_EQ(Settings::BackgroundAudioPlayList(), "");
}

TEST_F(BackgrdMusicControllerTest, InitRestoresPathModeAndList)
{
    const struct Case
    {
        const char* what;
        const char* path;
        int mode;
        Mode expectedMode;
        int listLength;
    } cases[] = {
        {"a stored path in mode All", "/lessons/audios/1/x.ogg", 1, Mode::All, 2},
        {"a stored path in mode One", "/lessons/audios/1/x.ogg", 0, Mode::One, 0},
        {"no stored path keeps the mode", "", 2, Mode::One, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        engine::Object& object = driver.world.CreateObject("controller");
        // Each row gets a new controller, so the mode and list of one row can't pass for a result
        // of the next.
        BackgrdMusicController& controller = object.AddComponent<BackgrdMusicController>();
        Settings::SetBackgroundAudioPath(c.path);
        Settings::SetBackgroundAudioListMode(c.mode);
        // The gap between the two semicolons and the end after the last one are no entries, so
        // mode All reads two. Mode One leaves the list empty, and without a stored path the stored
        // mode 2 is ignored as well.
        Settings::SetBackgroundAudioPlayList("/a.ogg;;/b.ogg;");
        controller.Init();
        EXPECT_EQ(controller.PlayingListMode(), c.expectedMode);
        EXPECT_EQ(controller.PlayListLength(), c.listLength);
        EXPECT_EQ(controller.backgrdAudioPath, c.path);
    }
}

TEST_F(BackgrdMusicControllerTest, BackgroundPathFallsBackToTheDefaultMusic)
{
    const struct Case
    {
        const char* what;
        const char* path;
        const char* defaultPath;
        const char* background;
    } cases[] = {
        {"a music path", "/lessons/audios/1/x.ogg", "/d/default.ogg", "/lessons/audios/1/x.ogg"},
        {"another extension", "/lessons/audios/1/x.mp3", "/d/default.ogg", "/d/default.ogg"},
        {"too short", "ogg", "/d/default.ogg", "/d/default.ogg"},
        {"no default: unchanged", "", "", "/before.ogg"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Gives the last row something to leave unchanged: with no usable path and no default, the
        // controller keeps what it had.
        Controller().backgrdAudioPath = "/before.ogg";
        BackgrdMusicController::DEFAULT_MUSIC_PATH = c.defaultPath;
        Controller().SetBackgroundMusicForPlay(c.path, false);
        EXPECT_EQ(Controller().backgrdAudioPath, c.background);
        EXPECT_EQ(Native().audioPath, c.path) << "the native player gets what the caller passed";
    }
}

TEST_F(BackgrdMusicControllerTest, AShortPathStreamsTheDefaultMusic)
{
    BackgrdMusicController::DEFAULT_MUSIC_PATH = Track("default.ogg");
    // This path is too short to be taken as a track, so the default is streamed in its place.
    Controller().PlayStreamAudio("/a.ogg", false, true, false, true, true, false, false);
    ASSERT_TRUE(Started());
    EXPECT_EQ(PlayingFile(), "default.ogg");
    EXPECT_TRUE(Music().IsPlaying());

    BackgrdMusicController::DEFAULT_MUSIC_PATH.clear();
    // The stop removes the source of the default track; otherwise the null check below would find
    // the old one.
    Music().StopAudio();
    EXPECT_FALSE(Controller().PlayStreamAudio("", false, true, false, true, true, false, false).IsRunning());
    EXPECT_EQ(Music().audioSource(), nullptr) << "nothing is fetched without a track";
}

TEST_F(BackgrdMusicControllerTest, LessonMusicAskedWhileMusicIsOffPlaysWhenSwitchedOnInTheLesson)
{
    const std::string lessonMusic = Track("lesson.ogg");
    Settings::SetMusicOn(false);
    // With music off nothing is streamed; the path waits in lastPlayedOnPause until the switch
    // below turns playback on.
    Controller().PlayBackgrdMusicByPath(lessonMusic);
    EXPECT_EQ(Music().audioSource(), nullptr);
    EXPECT_EQ(Controller().lastPlayedOnPause, lessonMusic);

    Settings::SetMusicOn(true);
    PelluviaStartup::SwitchMusicPlayback(true, true);
    ASSERT_TRUE(Started());
    EXPECT_EQ(PlayingFile(), "lesson.ogg");
    EXPECT_EQ(Controller().lastBackgrdMusicByPath, lessonMusic);
    EXPECT_TRUE(Music().audioSource()->loop());

    Settings::SetMusicOn(false);
    PelluviaStartup::SwitchMusicPlayback(false, true);
    EXPECT_TRUE(Music().IsPausing()) << "off pauses at once";
    Settings::SetMusicOn(true);
    // The path is that of the paused lesson music, so the source resumes in place and no streaming
    // routine is started.
    Controller().PlayBackgrdMusicByPath(lessonMusic);
    EXPECT_TRUE(Music().IsPlaying()) << "the same lesson music resumes";
    EXPECT_FALSE(Controller().PlayStreamAudioCo.IsRunning());

    const std::string home = Track("home.ogg");
    Controller().SetBackgroundMusicForPlay(home, true);
    Controller().PlayBackgrdMusic();
    ASSERT_TRUE(Started());
    EXPECT_EQ(PlayingFile(), "home.ogg") << "home stops the lesson music";
    EXPECT_TRUE(Controller().lastBackgrdMusicByPath.empty());
}

TEST_F(BackgrdMusicControllerTest, PlayBackgrdMusicResumesAtTheStoredPositionWithinTheTrack)
{
    const struct Case
    {
        const char* what;
        float stored;
        double startsAt;
    } cases[] = {
        {"within the track", 2.5f, 2.5},
        {"beyond the track", 100.0f, 0.0},
    };
    const auto clip = Tone(4.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Controller().SetBackgroundMusicForPlay(Track("a.ogg"), true);
        // The source already carries the URL of the requested path and a decoded clip, so
        // PlayBackgrdMusic can play at once and the position can be read without a wait.
        Music().SetAudioSource(NewSource(clip.get(), Storage::GetUrlPathFromPath("/lessons/audios/1/a.ogg")));
        // 2.5 lies inside the 4 s clip and is taken as it is; 100 lies beyond it, and playback
        // begins at 0.
        Settings::SetBackgroundAudioTime(c.stored);
        Controller().PlayBackgrdMusic();
        EXPECT_TRUE(Music().IsPlaying());
        EXPECT_NEAR(Music().audioSource()->time(), c.startsAt, 1e-3);
        EXPECT_FALSE(Controller().PlayStreamAudioCo.IsRunning()) << "a local track is played, not streamed";

        StepSeconds(1.0);
        Music().PauseAudio(0.0f, nullptr);
        Controller().PlayBackgrdMusic();
        EXPECT_TRUE(Music().IsPlaying()) << "paused music resumes";
        Music().StopAudio();
    }
}

TEST_F(BackgrdMusicControllerTest, PathHelpers)
{
    Controller().playList = {"/a/1.ogg", "/a/2.ogg", "/a/3.ogg"};
    EXPECT_EQ(Controller().GetNextFromPlayList("/a/1.ogg"), "/a/2.ogg");
    EXPECT_EQ(Controller().GetNextFromPlayList("/a/3.ogg"), "/a/1.ogg");
    EXPECT_EQ(Controller().GetNextFromPlayList("/a/9.ogg"), "/a/9.ogg");

    // The first digits of the file name count: 12 and not the 7 of b7, never the folder 4, and
    // nothing from the extension or the query. The index stays text, so 07 keeps its zero.
    const std::pair<const char*, const char*> indexes[] = {
        {"/lessons/audios/4/song_12_b7.ogg", "12"},
        {"/lessons/audios/4/song.ogg", ""},
        {"/lessons/audios/4/track.mp3?file_ts=99", ""},
        {"/x/07.ogg", "07"},
    };
    for (const auto& [path, index] : indexes)
        EXPECT_EQ(BackgrdMusicController::GetMusicIdxFromPath(path), index) << path;

    const std::string local = Storage::GetUrlPathFromPath("/lessons/audios/4/a b.ogg");
    EXPECT_EQ(BackgrdMusicController::RelativePathOfUrl(local), "/lessons/audios/4/a b.ogg");
    EXPECT_EQ(BackgrdMusicController::RelativePathOfUrl(Storage::GetUrlFromPath("/lessons/audios/4/s.ogg")),
              "/lessons/audios/4/s.ogg");
    // A URL that belongs neither to the data folder nor to the server has no relative path and is
    // returned whole.
    EXPECT_EQ(BackgrdMusicController::RelativePathOfUrl("file:///elsewhere/s.ogg"),
              "file:///elsewhere/s.ogg");
}

} // namespace
} // namespace pelluvia
