/*
 * Drives an AnimationState by hand, without a component, and checks what it reports and how it
 * poses a skeleton. The fixture parses one small document, builds a skeleton and a state on the
 * same data, and subscribes listeners that write each start, complete, end and keyed event into a
 * shared log. Tests set or queue animations, advance time through Frame, then compare the log, the
 * entry times or the arm's world position. Since the log keeps growing, tests clear it where only
 * later events matter.
 */
#include "SkeletonFixture.h"

#include "engine/core/Object.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "tests/support/FrameDriver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// Two bones; "walk" (1 s) and "wave" (2 s) move the arm; "beep" keys events.
const std::string document = test::Document(
    R"([{"name":"root"},{"name":"arm","parent":"root"}])", "[]", "{}",
    R"({"walk":{"bones":{"arm":{"translate":[{"time":0},{"time":1,"x":10}]}}},
        "wave":{"bones":{"arm":{"translate":[{"time":0,"y":4},{"time":2,"y":4}]}}},
        "beep":{"events":[{"time":0,"name":"start"},{"time":0.5,"name":"ping","int":7},{"time":1,"name":"ping","string":"end"}]},
        "spin":{"bones":{"root":{"rotate":[{"time":0},{"time":1,"angle":90}]}}}})",
    R"({"start":{},"ping":{"int":1,"float":0.5,"string":"hello","audio":"sounds/ping.ogg","volume":0.75}})");

class AnimationStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp makes the test body be skipped, so the tests can use data,
        // skeleton and state without checking them.
        data = test::ReadDocument(document);
        ASSERT_NE(data, nullptr);
        skeleton = std::make_unique<engine::Skeleton>(data);
        state = std::make_unique<engine::AnimationState>(data);
        engine::Object& owner = driver.world.CreateObject("listener");
        state->onStart.Subscribe(owner, [this](engine::TrackEntry& e)
                                 { log.push_back("start " + e.GetAnimation().name); });
        state->onComplete.Subscribe(owner, [this](engine::TrackEntry& e)
                                    { log.push_back("complete " + e.GetAnimation().name); });
        state->onEnd.Subscribe(owner, [this](engine::TrackEntry& e)
                               { log.push_back("end " + e.GetAnimation().name); });
        // Logs name, int and string. A key's own values win and the definition fills the rest: the
        // ping at 0.5 keys only the int and logs "ping 7 hello", the one at 1 keys only the string
        // and logs "ping 1 end". The start event has neither, hence "start 0 " with a trailing
        // space.
        state->onEvent.Subscribe(
            owner, [this](engine::TrackEntry&, const engine::Event& e)
            { log.push_back(e.data->name + " " + std::to_string(e.intValue) + " " + e.stringValue); });
    }

    // Update then Apply, as a skeleton component does each frame.
    void Frame(float seconds)
    {
        // The order matters: Update moves the time, Apply poses the bones for that time, and the
        // world positions read by ArmX and ArmY are right only after the last call. Frame(0) moves
        // no time but still applies, which is enough to fire the keys at the starting time.
        state->Update(seconds);
        state->Apply(*skeleton);
        skeleton->UpdateWorldTransform();
    }

    // Index 1 is the arm, the second bone in the document. Its setup position is the origin, so
    // without root rotation these values equal the keyed translation.
    float ArmX() const { return skeleton->bones[1].worldX; }
    float ArmY() const { return skeleton->bones[1].worldY; }

    // Members are destroyed in reverse order, so the world that holds the listeners' owner objects
    // outlives the state they are subscribed to.
    test::FrameDriver driver;
    std::shared_ptr<const engine::SkeletonData> data;
    std::unique_ptr<engine::Skeleton> skeleton;
    std::unique_ptr<engine::AnimationState> state;
    std::vector<std::string> log;
};

using Log = std::vector<std::string>;

TEST_F(AnimationStateTest, EventDefinitionsKeepTheirValues)
{
    const engine::EventData* ping = data->FindEvent("ping");
    ASSERT_NE(ping, nullptr);
    EXPECT_EQ(ping->intValue, 1);
    EXPECT_FLOAT_EQ(ping->floatValue, 0.5f);
    EXPECT_EQ(ping->stringValue, "hello");
    EXPECT_EQ(ping->audioPath, "sounds/ping.ogg");
    EXPECT_FLOAT_EQ(ping->volume, 0.75f);
    // The definition of start names no volume, so this is the default.
    EXPECT_FLOAT_EQ(data->FindEvent("start")->volume, 1.0f);
    ASSERT_EQ(data->animations.size(), 4u);
    EXPECT_EQ(data->animations[0].name, "walk") << "animations keep their document order";
    EXPECT_EQ(data->animations[1].name, "wave");
    EXPECT_FLOAT_EQ(data->FindAnimation("wave")->duration, 2.0f);
}

TEST_F(AnimationStateTest, EventsFireOncePerPassOfALoop)
{
    state->SetAnimation(0, "beep", true);
    Frame(0.0f);
    // The extra parentheses are needed because the preprocessor would otherwise split the macro
    // arguments at the comma inside the braces.
    EXPECT_EQ(log, (Log{"start beep", "start 0 "}));
    log.clear();
    // Eight steps of 0.125 s add up to exactly 1 s, as 0.125 has an exact binary form. The last
    // step therefore lands right on the loop point instead of just before or after it.
    for (int i = 0; i < 8; ++i)
        Frame(0.125f);
    // The key at the end of a pass and the key at the start of the next both fire.
    EXPECT_EQ(log, (Log{"ping 7 hello", "ping 1 end", "complete beep", "start 0 "}));
    log.clear();
    Frame(0.0f);
    EXPECT_TRUE(log.empty()) << "applying again at the same time fires nothing";
    // Another 2 s, so two full passes, each giving the same four entries.
    for (int i = 0; i < 16; ++i)
        Frame(0.125f);
    EXPECT_EQ(log, (Log{"ping 7 hello", "ping 1 end", "complete beep", "start 0 ", "ping 7 hello",
                        "ping 1 end", "complete beep", "start 0 "}));
}

// Each firing hands its listeners one copy: a listener may point its sound elsewhere, clear
// it or give it one, the listeners after it and the sound report see that, and the next
// firing starts again from the key. Only a firing that still names a sound is reported.
TEST_F(AnimationStateTest, AFiringsSoundIsWhatItsListenersMakeOfIt)
{
    engine::Object& owner = driver.world.CreateObject("sound listener");
    bool change = true;
    state->onEvent.Subscribe(owner,
                             [&change](engine::TrackEntry&, engine::Event& e)
                             {
                                 if (e.data->name == "start") e.audioPath = "sounds/start.ogg";
                                 // The keys lie at 0.5 and 1, both exact as floats, so comparing
                                 // with == is reliable here.
                                 if (change && e.time == 0.5f) e.audioPath = "sounds/other.ogg";
                                 if (change && e.time == 1.0f) e.audioPath.clear();
                                 e.volume = 1.0f;
                             });
    std::vector<std::string> seen;
    // Subscribed after the changing listener on purpose: it records what that one left in the
    // shared copy. The fixture's own listener came earlier still, but logs no sound.
    state->onEvent.Subscribe(owner, [&seen](engine::TrackEntry&, const engine::Event& e)
                             { seen.push_back(e.audioPath); });
    std::vector<std::string> sounds;
    state->onEventSound.Subscribe(owner, [&sounds](engine::TrackEntry&, const engine::Event& e)
                                  { sounds.push_back(e.audioPath + " " + std::to_string(e.volume)); });
    state->SetAnimation(0, "beep", false);
    Frame(0.0f);
    // Time reaches 0.6 and passes the key at 0.5; the next step reaches 1.2 and passes the one at
    // 1.
    Frame(0.6f);
    Frame(0.6f);
    // start (given a sound), ping at 0.5 (pointed elsewhere), ping at 1 (cleared).
    EXPECT_EQ(seen, (std::vector<std::string>{"sounds/start.ogg", "sounds/other.ogg", ""}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"sounds/start.ogg 1.000000", "sounds/other.ogg 1.000000"}));

    // From here the listener leaves ping's sound alone but still gives start one and sets the
    // volume to 1, so the report shows 1.000000 and not the 0.75 of the definition. The run stops
    // at 0.6, before the second ping.
    change = false;
    sounds.clear();
    state->SetAnimation(0, "beep", false);
    Frame(0.0f);
    Frame(0.6f);
    EXPECT_EQ(sounds, (std::vector<std::string>{"sounds/start.ogg 1.000000", "sounds/ping.ogg 1.000000"}))
        << "the key's own sound again";
    EXPECT_EQ(data->FindEvent("ping")->audioPath, "sounds/ping.ogg");
}

TEST_F(AnimationStateTest, AHugeTimeScaleEndsASinglePassFiringEachEventOnce)
{
    const auto entry = state->SetAnimation(0, "beep", false);
    Frame(0.0f);
    log.clear();
    state->timeScale = 1000.0f;
    // One step is 1000 / 60, about 16.7 s, far past the 1 s end. The second step shows that an
    // entry already complete fires nothing more.
    Frame(1.0f / 60.0f);
    Frame(1.0f / 60.0f);
    EXPECT_EQ(log, (Log{"ping 7 hello", "ping 1 end", "complete beep"}));
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.0f);
    EXPECT_TRUE(entry->IsComplete());
}

TEST_F(AnimationStateTest, AHugeStepThroughALoopFiresOnePassAtMost)
{
    state->SetAnimation(0, "beep", true);
    Frame(0.25f);
    EXPECT_EQ(log, (Log{"start beep", "start 0 "})) << "the first apply fires what lies since the start";
    log.clear();
    // The track time goes from 0.25 to 10.25, which is 0.25 again ten passes later. Keys after
    // 0.25 fire up to the end, then those from 0 to 0.25; the passes between are not replayed.
    Frame(10.0f);
    EXPECT_EQ(log, (Log{"ping 7 hello", "ping 1 end", "complete beep", "start 0 "}));
}

TEST_F(AnimationStateTest, ReversePlayFiresEventsBackwardsAndCompletesAtTheStart)
{
    const auto entry = state->SetAnimation(0, "beep", false);
    // Playing backwards has to begin at the end, so the time is moved there before the first
    // apply.
    entry->trackTime = entry->animationEnd;
    entry->timeScale = -1.0f;
    Frame(0.0f);
    EXPECT_EQ(log, (Log{"start beep", "ping 1 end"})) << "the key at the starting time fires once";
    log.clear();
    // 1 - 0.6 = 0.4 passes the ping at 0.5. The next step goes to -0.2, passes the key at 0 and
    // completes the entry there.
    Frame(0.6f);
    EXPECT_EQ(log, (Log{"ping 7 hello"}));
    log.clear();
    Frame(0.6f);
    EXPECT_EQ(log, (Log{"start 0 ", "complete beep"}));
}

TEST_F(AnimationStateTest, TrackEntriesTellTheirTimes)
{
    const auto entry = state->SetAnimation(0, "walk", false);
    ASSERT_NE(entry, nullptr);
    EXPECT_FLOAT_EQ(entry->AnimationLast(), -1.0f) << "not applied yet";
    EXPECT_FLOAT_EQ(entry->animationEnd, 1.0f);
    Frame(0.25f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.25f);
    EXPECT_FLOAT_EQ(entry->AnimationLast(), 0.25f);
    EXPECT_NEAR(ArmX(), 2.5f, 1e-5f);
    // The track time runs on to 2.25 while the animation time stops at 1, where walk has moved the
    // arm by its full 10.
    Frame(2.0f);
    EXPECT_FLOAT_EQ(entry->trackTime, 2.25f);
    EXPECT_FLOAT_EQ(entry->AnimationTime(), 1.0f) << "a single pass holds its last pose";
    EXPECT_NEAR(ArmX(), 10.0f, 1e-5f);
    EXPECT_EQ(state->GetCurrent(0), entry);
    EXPECT_EQ(state->SetAnimation(0, "nothing", false), nullptr);
    EXPECT_EQ(state->GetCurrent(0), entry) << "an unknown name changes nothing";
}

TEST_F(AnimationStateTest, TimeScalesMultiply)
{
    const auto entry = state->SetAnimation(0, "walk", true);
    state->timeScale = 0.5f;
    entry->timeScale = 0.5f;
    // 1 s times 0.5 for the state times 0.5 for the entry gives 0.25 s.
    Frame(1.0f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.25f);
    state->timeScale = 0.0f;
    Frame(1.0f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.25f) << "a time scale of 0 stands still";
}

TEST_F(AnimationStateTest, QueuedEntriesFollowAtTheEndOfThePass)
{
    state->SetAnimation(0, "walk", false);
    // With a delay of 0 the entry waits for the end of walk's pass at 1 s.
    const auto queued = state->AddAnimation(0, "wave", true, 0.0f);
    ASSERT_NE(queued, nullptr);
    Frame(0.5f);
    EXPECT_EQ(log, (Log{"start walk"}));
    // 0.5 + 0.75 = 1.25 s, so 0.25 s is left over after walk's end. The queued entry starts with
    // that remainder, and no time is lost at the change.
    Frame(0.75f);
    EXPECT_EQ(state->GetCurrent(0), queued);
    EXPECT_FLOAT_EQ(queued->trackTime, 0.25f);
    EXPECT_EQ(log, (Log{"start walk", "complete walk", "end walk", "start wave"}));
    EXPECT_NEAR(ArmX(), 0.0f, 1e-5f) << "what only the ended animation keyed is back in its setup pose";
    EXPECT_NEAR(ArmY(), 4.0f, 1e-5f);
}

TEST_F(AnimationStateTest, AQueuedEntryOnAnEmptyTrackWaitsItsDelay)
{
    const auto entry = state->AddAnimation(2, "walk", false, 0.5f);
    ASSERT_NE(entry, nullptr);
    Frame(0.25f);
    EXPECT_NEAR(ArmX(), 0.0f, 1e-5f);
    // 0.75 s in total less the 0.5 s delay leaves 0.25 s of walk, which puts the arm at x 2.5.
    Frame(0.5f);
    EXPECT_FLOAT_EQ(entry->trackTime, 0.25f);
    EXPECT_NEAR(ArmX(), 2.5f, 1e-5f);
}

TEST_F(AnimationStateTest, AMixBlendsFromTheOldPoseOverItsDuration)
{
    // The mix has to be known before wave is set, since the new entry takes its mixDuration when
    // it is created.
    state->SetMix("walk", "wave", 0.5f);
    state->SetAnimation(0, "walk", false);
    Frame(1.0f);
    ASSERT_NEAR(ArmX(), 10.0f, 1e-5f);
    const auto wave = state->SetAnimation(0, "wave", true);
    EXPECT_FLOAT_EQ(wave->mixDuration, 0.5f);
    ASSERT_NE(wave->MixingFrom(), nullptr);
    // Half of the 0.5 s mix: x goes from walk's 10 towards wave's 0 and stands at 5, y from 0
    // towards 4 and stands at 2.
    Frame(0.25f);
    EXPECT_NEAR(ArmX(), 5.0f, 1e-4f) << "half way from the old animation's pose";
    EXPECT_NEAR(ArmY(), 2.0f, 1e-4f);
    EXPECT_EQ(log.back(), "start wave") << "the old entry has not ended while it mixes";
    Frame(0.25f);
    EXPECT_EQ(log.back(), "end walk");
    EXPECT_EQ(wave->MixingFrom(), nullptr);
    EXPECT_NEAR(ArmX(), 0.0f, 1e-4f);
    EXPECT_NEAR(ArmY(), 4.0f, 1e-4f);
}

TEST_F(AnimationStateTest, HigherTracksOverrideWhatTheyKeyAndClearingEndsEntries)
{
    state->SetAnimation(0, "walk", true);
    state->SetAnimation(1, "wave", true);
    state->SetAnimation(2, "spin", false);
    Frame(0.5f);
    // wave keys the arm's x and y over walk's; spin turns the root by 45 degrees.
    const float c = 0.70710678f;
    // At 0.5 s wave puts the arm at (0, 4), and turning that by 45 degrees gives (-4c, 4c). Once
    // wave is cleared, walk's (5, 0) turns into (5c, 5c).
    EXPECT_NEAR(ArmX(), -4.0f * c, 1e-4f);
    EXPECT_NEAR(ArmY(), 4.0f * c, 1e-4f);
    state->ClearTrack(1);
    // A step of 0 applies the remaining tracks again without moving them on.
    Frame(0.0f);
    EXPECT_NEAR(ArmX(), 5.0f * c, 1e-4f) << "without wave, walk's x shows again";
    EXPECT_NEAR(ArmY(), 5.0f * c, 1e-4f);
    EXPECT_EQ(log.back(), "end wave");
    log.clear();
    state->ClearTracks();
    // Entries end in track order, 0 before 2; wave on track 1 had already ended.
    EXPECT_EQ(log, (Log{"end walk", "end spin"}));
    EXPECT_EQ(state->GetCurrent(0), nullptr);
    // With no entry on any track, Apply reports that it applied nothing.
    EXPECT_FALSE(state->Apply(*skeleton));
}

TEST_F(AnimationStateTest, AHandlerMaySetTheNextAnimationWhenOneCompletes)
{
    engine::Object& owner = driver.world.CreateObject("chain");
    // The fixture's listener subscribed first, so "complete walk" is logged before this one
    // replaces the entry. The name check keeps wave's own completion from setting wave again.
    state->onComplete.Subscribe(owner,
                                [this](engine::TrackEntry& e)
                                {
                                    if (e.GetAnimation().name == "walk")
                                        state->SetAnimation(0, "wave", false);
                                });
    state->SetAnimation(0, "walk", false);
    Frame(1.0f);
    EXPECT_EQ(log, (Log{"start walk", "complete walk", "end walk", "start wave"}));
    EXPECT_EQ(state->GetCurrent(0)->GetAnimation().name, "wave");
}

} // namespace
