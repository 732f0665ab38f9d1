/*
 * Checks how an audio player picks volume, clip and start position, when it may sound, and how
 * listening turns into counters and achievements. Playback runs on a fake clock and moves on only
 * when a test steps the driver, so an expectation with no step before it proves an immediate
 * effect. In the listening tests, progress past a threshold raises a stored counter, and the story
 * and music lists then decide which achievement unlocks.
 */
#include "audio/AudioControlBase.h"

#include "tests/audio/AudioTestFixture.h"

#include "content/tasks/storyFrame.h"
#include "devtools/DevPanel.h"
#include "scores/AchievementsHandler.h"
#include "scores/ScoresWiring.h"
#include "tasks/toolkit/DraggablePanel.h"

#include "engine/audio/AudioGroup.h"
#include "engine/audio/AudioSource.h"
#include "engine/io/Preferences.h"

#include <gtest/gtest.h>

#include <set>

namespace pelluvia
{
namespace
{

using Kind = AudioControlBase::AudioKind;
using Ids = PelluviaController::AchievementsIds;

class AudioControlBaseTest : public test::AudioTest
{
protected:
    void SetUp() override
    {
        // The base has to run first: it resets the process-wide state and opens the preference
        // store that the players work with.
        test::AudioTest::SetUp();
        BuildPlayers();
    }

    // The one-shots alive: every player keeps its own parent "OneShotAudiosObj".
    std::vector<const engine::AudioSource*> OneShotSources() const
    {
        // A one-shot is an object of its own, so the scene is searched instead of the players.
        // Objects marked for destruction can still be listed and must not count as alive.
        std::vector<const engine::AudioSource*> shots;
        for (const auto& top : driver.world.Roots())
            if (top->Name() == "OneShotAudiosObj" && !top->IsBeingDestroyed())
                for (const auto& child : top->Children())
                    if (const auto* shot = child->GetComponent<engine::AudioSource>();
                        shot && child->Name() == "One Shot Audio" && !child->IsBeingDestroyed())
                        shots.push_back(shot);
        return shots;
    }
    int OneShots() const { return static_cast<int>(OneShotSources().size()); }

    static storyFrame Frame(std::u16string phrase, float start, float end)
    {
        storyFrame frame;
        frame.phraseText = std::move(phrase);
        frame.start_timestamp = start;
        frame.end_timestamp = end;
        return frame;
    }

    engine::Preferences& Store() { return *Settings::Store(); }
};

TEST_F(AudioControlBaseTest, MayPlayFollowsKindAndSettings)
{
    // The mixed rows switch on the setting that must not matter to the kind. Voiceover plays with
    // both off, and the value 7, which is none of the named kinds, is refused even with both on.
    const struct Case
    {
        Kind kind;
        bool sound;
        bool music;
        bool expected;
    } cases[] = {
        {Kind::Voiceover, false, false, true}, {Kind::Sound, true, false, true},
        {Kind::Sound, false, true, false},     {Kind::Bell, true, false, true},
        {Kind::Bell, false, true, false},      {Kind::Music, false, true, true},
        {Kind::Music, true, false, false},     {static_cast<Kind>(7), true, true, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.kind) * 100 + c.sound * 10 + c.music);
        Settings::SetSoundOn(c.sound);
        Settings::SetMusicOn(c.music);
        EXPECT_EQ(AudioControlBase::IsMayPlay(c.kind), c.expected);
    }
}

TEST_F(AudioControlBaseTest, KindVolumesOfANewPlayer)
{
    // A bare player outside the controller shows the class defaults. An unknown kind gets full
    // volume, and -1 is the length reported before any clip is taken.
    AudioControlBase& player = driver.world.CreateObject("player").AddComponent<AudioControlBase>();
    EXPECT_FLOAT_EQ(player.GetVolume(Kind::Voiceover), 1.0f);
    EXPECT_FLOAT_EQ(player.GetVolume(Kind::Sound), 0.1f);
    EXPECT_FLOAT_EQ(player.GetVolume(Kind::Music), 0.8f);
    EXPECT_FLOAT_EQ(player.GetVolume(Kind::Bell), 0.1f);
    EXPECT_FLOAT_EQ(player.GetVolume(static_cast<Kind>(9)), 1.0f);
    EXPECT_FLOAT_EQ(player.FixedDur(), -1.0f);
}

TEST_F(AudioControlBaseTest, PlayAudioStartsNewClipsAndDoesNotRestartAPlayingOne)
{
    const auto first = Tone(5.0);
    const auto second = Tone(5.0);
    Voice().SetAudioSource(NewSource(nullptr));
    StreamingAudioSourceInterop& source = *Voice().audioSource();

    // A volume of -1 asks for the default of the kind, here 1.0 for Voiceover; a value such as the
    // 0.5 further down is used as given.
    Voice().PlayAudio(first.get(), false, Kind::Voiceover, -1.0f);
    EXPECT_TRUE(Voice().IsPlaying());
    EXPECT_FLOAT_EQ(source.volume(), 1.0f);
    StepSeconds(1.0);
    Voice().PlayAudio(first.get(), false, Kind::Voiceover, -1.0f);
    // A restart would put the time back near 0. The tolerance of 0.02 s is a little more than one
    // frame of 1/60 s.
    EXPECT_NEAR(source.time(), 1.0, 0.02) << "the same playing clip goes on";

    // The source keeps its clip when stopped directly, so the next call meets the same clip in
    // silence and must start from 2.0, not from the beginning.
    source.Stop();
    source.SetTime(2.0);
    Voice().PlayAudio(first.get(), false, Kind::Voiceover, 0.5f);
    EXPECT_TRUE(Voice().IsPlaying()) << "the same clip not playing is started";
    EXPECT_NEAR(source.time(), 2.0, 0.02);
    EXPECT_FLOAT_EQ(source.volume(), 0.5f);

    // Both tones have the same length and samples, so only the clip's identity tells them apart;
    // the new one begins at 0.
    Voice().PlayAudio(second.get(), true, Kind::Voiceover, -1.0f);
    EXPECT_EQ(source.clip(), second.get());
    EXPECT_TRUE(source.loop());
    EXPECT_NEAR(source.time(), 0.0, 0.02);
}

TEST_F(AudioControlBaseTest, WithMusicOffTheMusicPlayerTakesTheClipWithoutPlaying)
{
    Settings::SetMusicOn(false);
    // The clip has 220500 samples; reading them at 44100 Hz would give 5 s instead of the 10 s
    // expected below.
    const auto clip = Tone(10.0, 22050);
    Music().SetAudioSource(NewSource(nullptr));
    Music().PlayAudio(clip.get(), false, Kind::Music, -1.0f);
    EXPECT_EQ(Music().audioSource()->clip(), clip.get());
    EXPECT_FALSE(Music().IsPlaying());
    EXPECT_FLOAT_EQ(Music().audioSource()->volume(), 0.8f);
    // The true length at 22050 Hz too, so progress and the track end come at the right time.
    EXPECT_NEAR(Music().FixedDur(), 10.0f, 1e-3f);
}

TEST_F(AudioControlBaseTest, PauseAtOnceOrAfterAFade)
{
    // The fade row steps 0.25 s to look halfway into the 0.5 s fade, then 0.55 s more, 0.8 s in
    // all, to be past its end. The other row steps no frames, so the pause has to hold as soon as
    // the call returns.
    const struct Case
    {
        const char* what;
        float fade;
        double pausedAfter;
        bool calledBack;
    } cases[] = {
        {"at once, without the callback", 0.0f, 0.0, false},
        {"after the fade, with the callback", 0.5f, 0.55, true},
    };
    const auto clip = Tone(10.0);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Voice().SetAudioSource(NewSource(nullptr));
        Voice().PlayAudio(clip.get(), false, Kind::Voiceover, 0.9f);
        StepSeconds(0.2);
        bool called = false;
        Voice().PauseAudio(c.fade, [&called] { called = true; });
        if (c.fade > 0.0f)
        {
            StepSeconds(0.25);
            EXPECT_TRUE(Voice().IsPlaying()) << "still fading";
            EXPECT_LT(Voice().audioSource()->volume(), 0.9f);
        }
        StepSeconds(c.pausedAfter);
        EXPECT_TRUE(Voice().IsPausing());
        EXPECT_FALSE(Voice().IsPlaying());
        EXPECT_FLOAT_EQ(Voice().audioSource()->volume(), 0.9f) << "the volume comes back";
        EXPECT_EQ(called, c.calledBack);

        Voice().UnPauseAudio();
        EXPECT_TRUE(Voice().IsPlaying());
        Voice().StopAudio();
    }
}

TEST_F(AudioControlBaseTest, StopDestroysTheSourceInStreamModeElseClearsItsClip)
{
    const auto clip = Tone(3.0);
    Voice().SetAudioSource(NewSource(clip.get()));
    // Taken before the stop, because afterwards the player holds no handle to ask. The id then
    // shows that the source is gone from the lookup too, not just from the player.
    const int id = Voice().audioSource()->Id();
    Voice().PlayAudio(false);
    Voice().StopAudio();
    EXPECT_EQ(Voice().audioSource(), nullptr);
    EXPECT_EQ(StreamingAudioSourceInterop::GetById(id), nullptr);
    Voice().PlayAudio(false);
    Voice().StopAudio();

    Sound().SetAudioSource(NewSource(clip.get()));
    Sound().PlayAudio(nullptr, false, Kind::Sound, -1.0f);
    Sound().StopAudio();
    ASSERT_NE(Sound().audioSource(), nullptr);
    EXPECT_FALSE(Sound().IsPlaying());
    EXPECT_EQ(Sound().audioSource()->clip(), nullptr);
}

TEST_F(AudioControlBaseTest, OneShotsFollowTheSoundSettingAndTheDuckingGroup)
{
    const auto clip = Tone(0.5);
    Settings::SetSoundOn(false);
    Sound().PlayNewAudioOnce(clip.get());
    EXPECT_EQ(OneShots(), 0) << "effects are silent while the sound setting is off";
    // No frame is stepped until the end of the test, so this shot is still alive when the later
    // ones are counted.
    Voice().PlayNewAudioOnce(clip.get());
    EXPECT_EQ(OneShots(), 1) << "voice-over still plays";

    Settings::SetSoundOn(true);
    Sound().PlayNewAudioOnce(clip.get());
    PelluviaController::voiceoOver4Encouragement->PlayNewAudioOnce(clip.get(), 0.7f);
    // Three shots are alive here: the early voice-over, the effect, and the encouragement player's
    // at 0.7. The first two use staticSoundVolume, which makes plain 2 and ducked 1.
    int plain = 0;
    int ducked = 0;
    for (const engine::AudioSource* shot : OneShotSources())
    {
        if (shot->OutputGroup() == engine::AudioGroup::Voiceover2)
        {
            ++ducked;
            EXPECT_FLOAT_EQ(shot->Volume(), 0.7f);
        }
        else if (shot->Volume() == AudioControlBase::staticSoundVolume)
        {
            ++plain;
        }
        EXPECT_FALSE(shot->Loop());
    }
    EXPECT_EQ(ducked, 1) << "the encouragement player's one-shots duck the rest";
    EXPECT_EQ(plain, 2);

    StepSeconds(0.6);
    EXPECT_EQ(OneShots(), 0) << "one-shot objects go when their clip has played";
}

TEST_F(AudioControlBaseTest, RandomClipsNeverRepeatAnIndexAndNeverLoopOnShortArrays)
{
    const auto a = Tone(0.1);
    const auto b = Tone(0.1);
    const auto c = Tone(0.1);
    AudioControlBase::ClipSlots three{a.get(), b.get(), c.get()};
    std::set<int> seen;
    int previous = Sound().audioIndex;
    // With no index drawn twice in a row, each draw has two candidates left; 60 draws make it
    // practically impossible to miss one of the three.
    for (int i = 0; i < 60; ++i)
    {
        Sound().PlayRandomAudio(three, "unused_");
        EXPECT_NE(Sound().audioIndex, previous);
        previous = Sound().audioIndex;
        seen.insert(previous);
    }
    EXPECT_EQ(seen.size(), 3u);

    AudioControlBase::ClipSlots one{a.get()};
    // A single slot offers no other index, so a search for a different one would never end; index
    // 0 has to be accepted again.
    Sound().PlayRandomAudio(one, "unused_");
    Sound().PlayRandomAudio(one, "unused_");
    EXPECT_EQ(Sound().audioIndex, 0) << "one clip plays every time";

    AudioControlBase::ClipSlots none;
    Sound().PlayRandomAudio(none, "unused_");
    EXPECT_EQ(Sound().audioIndex, 0);
}

TEST_F(AudioControlBaseTest, ClipArraysFillFromThePackedSounds)
{
    for (auto* slots : {&Sound().notes, &Sound().bells, &Sound().swipes, &Sound().pageFlip})
        EXPECT_EQ(slots->front(), nullptr);
    Sound().PlayRandomAudio(Sound().notes, "xylophone_");
    for (const engine::AudioClip* note : Sound().notes)
        EXPECT_NE(note, nullptr);
    EXPECT_EQ(OneShots(), 1);

    AudioControlBase::ClipSlots missing(2);
    Sound().LoadAudioArray(missing, "noSuchSound_");
    EXPECT_EQ(missing[0], nullptr);
    EXPECT_EQ(log.Containing("AudioClip: Sounds/noSuchSound_1 not found!").size(), 1u);
    Sound().PlayRandomAudio(missing, "noSuchSound_");
    // The one still counted is the note played above, as no frame has been stepped since.
    EXPECT_EQ(OneShots(), 1) << "an empty slot plays nothing";
}

TEST_F(AudioControlBaseTest, TheSoundControlBringsItsLibraryAndGroups)
{
    EXPECT_FALSE(Sound().streamMode);
    EXPECT_EQ(Sound().audioKind, Kind::Sound);
    EXPECT_NE(Sound().successClip, nullptr);
    EXPECT_NE(Sound().lessonFinished, nullptr);
    EXPECT_NE(Sound().taskReady, nullptr);
    EXPECT_NE(Sound().pshshshSound, nullptr);
    EXPECT_NE(Sound().beep8c, nullptr);
    EXPECT_EQ(Sound().musicGroup, engine::AudioGroup::Music);
    EXPECT_EQ(Sound().voiceGroup, engine::AudioGroup::Voiceover);
    EXPECT_EQ(Sound().voiceGroup2, engine::AudioGroup::Voiceover2);
    EXPECT_TRUE(FramesUntil(
        [this]
        {
            return Sound().mainThemeLoop() &&
                   Sound().mainThemeLoop()->LoadState() == engine::AudioLoadState::Loaded;
        }));
}

TEST_F(AudioControlBaseTest, KeyPhrasesPlayTheirFrameAndStopAtItsEnd)
{
    const auto recording = Tone(10.0);
    // The phrase [scs]a occurs twice, and it also ends the longer phrase [g][scs]a, which has to
    // count as a different key.
    const std::vector<storyFrame> frames = {Frame(u"[scs]a", 1.0f, 2.0f), Frame(u"[g][scs]a", 4.0f, 6.5f),
                                            Frame(u"[scs]a", 7.0f, 8.0f)};
    // The returned value is the length to be played. For [g][scs]a that is 6.5 - 4.0 = 2.5 s; test
    // mode takes 0.1 s off each end, so it starts at 4.1 and lasts 2.3 s. In the last row both
    // keys match, and the earlier frame at 1.0 s wins over the key named first.
    const struct Case
    {
        const char* what;
        std::vector<std::string> keys;
        bool testMode;
        float returned;
        double startsAt;
    } cases[] = {
        {"the first matching frame", {"[x]", "[g][scs]a"}, false, 2.5f, 4.0},
        {"test mode trims both ends", {"[g][scs]a"}, true, 2.3f, 4.1},
        {"frame order decides", {"[g][scs]a", "[scs]a"}, false, 1.0f, 1.0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Voice().SetAudioSource(NewSource(recording.get()));
        const float played = Voice().PlayKeyAudio(frames, c.keys, c.testMode);
        EXPECT_NEAR(played, c.returned, 1e-4f);
        EXPECT_NEAR(Voice().audioSource()->time(), c.startsAt, 1e-3);
        StepSeconds(played - 0.05);
        EXPECT_TRUE(Voice().IsPlaying());
        StepSeconds(0.1);
        EXPECT_FALSE(Voice().IsPlaying()) << "the scheduled end stops it";
        EXPECT_NEAR(Voice().audioSource()->time(), c.startsAt + played, 0.02);
    }

    // An empty frame list gives -1, while frames without the key give 0, so the two results can be
    // told apart.
    EXPECT_EQ(Voice().PlayKeyAudio({}, "[scs]a"), -1.0f);
    EXPECT_EQ(Voice().PlayKeyAudio(frames, "[sad]z"), 0.0f);
    EXPECT_TRUE(log.Containing("AudioKey [sad]z; ").empty())
        << "reported only while the developer panel shows";
    DevPanel::Instance()->panel->SetPanelShown(true);
    EXPECT_EQ(Voice().PlayKeyAudio(frames, "[sad]z"), 0.0f);
    EXPECT_EQ(log.Containing("AudioKey [sad]z;   not found!").size(), 1u);
    Voice().SetAudioSource(nullptr);
    EXPECT_EQ(Voice().PlayKeyAudio(frames, "[scs]a"), 0.0f) << "without a source";
}

TEST_F(AudioControlBaseTest, TheVoiceOverEndIsReportedOnceWithTheUrl)
{
    const auto clip = Tone(1.0);
    const struct Case
    {
        const char* what;
        std::function<void(AudioControlBase&)> meanwhile;
        int calls;
    } cases[] = {
        {"played to the end", [](AudioControlBase&) {}, 1},
        {"paused", [](AudioControlBase& p) { p.PauseAudio(0.0f, nullptr); }, 0},
        {"stopped (back at 0)", [](AudioControlBase& p) { p.audioSource()->Stop(); }, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Voice().SetAudioSource(NewSource(clip.get(), "file:///data/lessons/audios/2/vo.ogg"));
        std::vector<std::string> urls;
        Voice().SubscribeOnEndPlay([&urls](const std::string& url) { urls.push_back(url); });
        Voice().PlayAudio(false);
        StepSeconds(0.5);
        c.meanwhile(Voice());
        StepSeconds(1.0);
        ASSERT_EQ(static_cast<int>(urls.size()), c.calls);
        if (c.calls)
        {
            EXPECT_EQ(urls.front(), "file:///data/lessons/audios/2/vo.ogg");
        }
        StepSeconds(0.5);
        EXPECT_EQ(static_cast<int>(urls.size()), c.calls) << "one-shot";
        // Rows that never reach the end still hold their subscription, and its callback refers to
        // urls, which goes out of scope here.
        Voice().UnsubscribeOnEndPlay();
    }
}

// Adds the score wiring and an achievement handler to the players. The tracks share one 10 s clip,
// so the file name in the URL is what tells them apart.
class ListeningTest : public AudioControlBaseTest
{
protected:
    void SetUp() override
    {
        AudioControlBaseTest::SetUp();
        ScoresWiring::Connect(driver.world.CreateObject("wiring"));
        PelluviaController::achievementHandler =
            driver.world.CreateObject("achievements").AddComponent<AchievementsHandler>();
    }

    // Plays `name` on the music player to `percent` of its 10 s.
    void Listen(std::string_view name, double percent, bool loop = false)
    {
        // The query after the name must not get into the counter key, because Counter() looks it
        // up by the bare file name.
        Music().SetAudioSource(
            NewSource(clip.get(), "http://host/lessons/audios/9/" + std::string(name) + "?file_ts=7"));
        Music().PlayAudio(clip.get(), loop, Kind::Music, -1.0f);
        // One percent of 10 s is 0.1 s, so percent / 10 is the time in seconds, less one frame.
        // For 72.5 that is 7.25 s minus 1/60 s, or 434 frames.
        StepSeconds(percent / 10.0 - frame);
    }

    int Counter(std::string_view name)
    {
        return Store().GetInt(AudioControlBase::ListenedCounterKey(name), 0);
    }

    // Read from the global each time, because the achievements table replaces the handler for
    // every row.
    AchievementsHandler& Handler() { return *PelluviaController::achievementHandler; }

    std::unique_ptr<engine::AudioClip> clip = Tone(10.0);
};

TEST_F(ListeningTest, ATrackCountsOncePerPassOverTheThreshold)
{
    Listen("song.ogg", 72.5);
    // After 434 frames, about 7.23 s, progress already reads 74, a little ahead of the plain
    // percentage; the counter moves with the step to 75.
    EXPECT_EQ(Music().playProgress, 74);
    EXPECT_EQ(Counter("song.ogg"), 0);
    StepSeconds(0.1);
    EXPECT_EQ(Music().playProgress, 75);
    EXPECT_EQ(Counter("song.ogg"), 1);
    StepSeconds(1.0);
    EXPECT_EQ(Counter("song.ogg"), 1);

    Listen("loop.ogg", 50.0, true);
    // About 5 s and 3 s more bring the loop to 8 s, one pass over the threshold. The next ten
    // seconds wrap it at 10 s and bring it to 8 s again, a second pass.
    StepSeconds(3.0);
    EXPECT_EQ(Counter("loop.ogg"), 1);
    StepSeconds(10.0);
    EXPECT_EQ(Counter("loop.ogg"), 2) << "a looping track counts again after wrapping below the threshold";
    EXPECT_TRUE(Store().GetInt("song.ogg", -1) == -1) << "counters live under their own prefix";
}

TEST_F(ListeningTest, ListeningAchievements)
{
    // One listened story gives AnotherStory even if it is the whole list, and the fifth gives
    // GoodListener, not StoryCollection, although that list is complete too. The aa.ogg row needs
    // a match on whole names: a plain text search would find a.ogg inside it and take the song for
    // a story.
    const struct Case
    {
        const char* what;
        const char* storyList;
        const char* musicList;
        std::vector<std::string> listenedBefore;
        const char* track;
        std::vector<Ids> unlocked;
    } cases[] = {
        {"the whole story list", "a.ogg b.ogg ", "", {"b.ogg"}, "a.ogg", {Ids::StoryCollection}},
        {"the fifth of five stories",
         "a b c d e.ogg ",
         "",
         {"a", "b", "c", "d"},
         "e.ogg",
         {Ids::GoodListener}},
        {"the only story", "a.ogg ", "", {}, "a.ogg", {Ids::AnotherStory}},
        {"the first song", "", "x.ogg y.ogg ", {}, "x.ogg", {Ids::AnotherSong}},
        {"all songs", "", "x.ogg y.ogg ", {"y.ogg"}, "x.ogg", {Ids::MusicLover}},
        {"a name inside a longer story name is music",
         "aa.ogg ",
         "a.ogg b.ogg ",
         {},
         "a.ogg",
         {Ids::AnotherSong}},
        {"no lists", "", "", {}, "z.ogg", {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Counters and unlocks left by the row before would change the result, so the store is
        // emptied first and then a new handler is created.
        ASSERT_TRUE(Store().DeleteAll());
        PelluviaController::achievementHandler =
            driver.world.CreateObject("fresh").AddComponent<AchievementsHandler>();
        Store().SetString("storyList", c.storyList);
        Store().SetString("musicList", c.musicList);
        for (const std::string& name : c.listenedBefore)
            Store().SetInt(AudioControlBase::ListenedCounterKey(name), 1);
        Listen(c.track, 80.0);
        // Goes through six ids and not just the expected ones, so an extra unlock fails the row as
        // well.
        for (const Ids id : {Ids::GoodListener, Ids::AnotherStory, Ids::StoryCollection, Ids::GoodMusicList,
                             Ids::AnotherSong, Ids::MusicLover})
            EXPECT_EQ(Handler().IsUnlocked(id),
                      std::find(c.unlocked.begin(), c.unlocked.end(), id) != c.unlocked.end())
                << static_cast<int>(id);
    }
}

TEST_F(ListeningTest, SignedInUnlocksAlsoReportToTheGamesService)
{
    // The sign-in and the service id are in place before the track passes the threshold, since the
    // report goes out with the unlock.
    PlayGamesScript::state.signedIn = true;
    PlayGamesScript::state.achievementIds[Ids::AnotherSong] = "CgkI-another-song";
    Store().SetString("musicList", "x.ogg y.ogg ");
    Listen("x.ogg", 80.0);
    ASSERT_EQ(PlayGamesScript::state.reported.size(), 1u);
    EXPECT_EQ(PlayGamesScript::state.reported.front(), "CgkI-another-song");
    EXPECT_TRUE(Handler().IsUnlocked(Ids::AnotherSong));
}

} // namespace
} // namespace pelluvia
