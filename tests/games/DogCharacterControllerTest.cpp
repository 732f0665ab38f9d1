/*
 * Checks a dog character's movement, animations, voice and exit at 30, 60 and 144 frames a second,
 * expecting the same outcome at each rate. SetUp builds the stage and points the app's shared
 * sound control and main camera at it, before AddDog creates a dog and wakes it by hand. Run and
 * Tap step the fake clock first and then call the dog's UpdateDummy themselves. The sound setting
 * is shared as well, so the tests about the voice and about removing a tagged dog set it before
 * they create one.
 */
#include "games/DogCharacterController.h"

#include "tests/app/AppTestFixture.h"
#include "tests/engine/skeleton/SkeletonFixture.h"

#include "audio/AudioSoundControl.h"
#include "settings/Settings.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>
#include <string>

namespace pelluvia::test
{
namespace
{

using Action = DogCharacterController::dogActions;

// Every animation the dog plays, one bone still for a second each.
std::string DogAnimations()
{
    std::string animations = "{";
    // These have to be the names AnimationName returns, or the dog would ask for an animation the
    // skeleton lacks.
    for (const char* name : {"Walk Dog", "Run Dog", "Idle Dog", "Idle 2 Dog", "Talk Dog", "Jump Up Dog",
                             "Fall Dog", "Land Dog", "Failure Dog", "Success Dog"})
    {
        if (animations.size() > 1) animations += ",";
        animations += std::string("\"") + name + R"(":{"bones":{"root":{"rotate":[{"time":1,"angle":0}]}}})";
    }
    return animations + "}";
}

// The dog under a parent "DogRoot" on a wide ground whose top is 10 units below its feet
// once it stands off stage, seen by an orthographic main camera centred on it, with the
// app's sound player; each case runs at its own frame rate on the fake clock.
class DogCharacterControllerTest : public AppTest, public ::testing::WithParamInterface<int>
{
protected:
    // The dog's collider is 2 units high, so its feet are 1 below its centre; 10 more units of
    // drop put the ground's top at offStageY - 11.
    static constexpr float groundTop = DogCharacterController::offStageY - 1.0f - 10.0f;

    void SetUp() override
    {
        AppTest::SetUp();
        engine::World& world = driver.world;
        world.GetOrAddSystem<engine::Physics>();
        engine::Object& sounds = world.CreateObject("Sounds");
        PelluviaController::soundControl = sounds.AddComponent<AudioSoundControl>();
        engine::Object& cameraObject = world.CreateObject("MainCamera");
        cameraObject.SetPosition({DogCharacterController::offStageX, Standing(), -1000.0f});
        engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
        // This is half the view's height, so the view is 720 units high and, with (640, 360) as
        // the middle of the screen, one pixel is one unit. The tap positions rely on this.
        camera.orthographicSize = 360.0f;
        camera.farClip = 2000.0f;
        PelluviaController::mainCamera = camera;

        engine::Object& ground = world.CreateObject("Ground");
        ground.SetPosition({0.0f, groundTop - 5.0f, -100.0f});
        ground.AddComponent<engine::BoxCollider>().size = {4000.0f, 10.0f, 4000.0f};
        engine::Object& box = world.CreateObject("Box");
        // Its near and far sides are 90 and 110 units from the dog's start, and it reaches 20
        // units above and below offStageY, so a dog standing about 10 lower still meets it.
        box.SetPosition(
            {DogCharacterController::offStageX + 100.0f, DogCharacterController::offStageY, -100.0f});
        box.AddComponent<engine::BoxCollider>().size = {20.0f, 40.0f, 20.0f};
    }

    DogCharacterController& AddDog(bool withAnimations = true)
    {
        engine::World& world = driver.world;
        engine::Object& dogRoot = world.CreateObject("DogRoot");
        // Away from the origin, so that the set-up test can see the parent being moved there.
        dogRoot.SetPosition({7.0f, 8.0f, 9.0f});
        engine::Object& object = world.CreateObject("Dog", &dogRoot);
        object.AddComponent<engine::BoxCollider>().size = {2.0f, 2.0f, 2.0f};
        if (withAnimations)
        {
            auto data =
                ::test::ReadDocument(::test::Document(R"([{"name":"root"}])", "[]", "{}", DogAnimations()));
            EXPECT_TRUE(object.AddComponent<engine::SkeletonAnimation>().Initialize(data));
        }
        DogCharacterController& dog = object.AddComponent<DogCharacterController>();
        dog.AwakeDummy();
        return dog;
    }

    double Frame() const { return 1.0 / GetParam(); }
    // `seconds` of frames at the case's rate, the dog's step in each.
    void Run(DogCharacterController* dog, double seconds)
    {
        // Rounded to whole frames, so the time run can be slightly off: 0.6 s at 144 a second is
        // 86.4, run as 86 frames or 0.597 s. The checks leave a margin for this.
        const int frames = static_cast<int>(std::lround(seconds * GetParam()));
        for (int i = 0; i < frames; ++i)
        {
            driver.Step(Frame());
            // A step may destroy the dog along with its parent; looking for DogRoot first keeps
            // the call off a destroyed object. Passing null runs the clock alone.
            if (dog && driver.world.Find("DogRoot")) dog->UpdateDummy();
        }
    }
    void Key(engine::Key key, bool down) { driver.world.GetInput().InjectKey(key, down); }
    // A press at a screen pixel (from the lower-left corner), one frame, then the release.
    void Tap(DogCharacterController& dog, engine::Vec2 pixels)
    {
        engine::Input& input = driver.world.GetInput();
        input.InjectMouseMove(pixels);
        input.InjectMouseButton(0, true);
        driver.Step(Frame());
        dog.UpdateDummy();
        input.InjectMouseButton(0, false);
        driver.Step(Frame());
    }
    // Centre height of a dog at rest: half its 2 units of height, plus the 0.01 gap kept between
    // it and a surface. The wall test counts the same gap.
    static float Standing() { return groundTop + 1.0f + 0.01f; }
};

TEST(DogCharacterControllerNames, EachActionHasItsClipNameFollowedByDog)
{
    struct Case
    {
        Action action;
        const char* name;
    };
    // The names do not simply follow the enumerators: jump gives Jump Up and sad gives Failure.
    // stop shares the idle clip, and 42, which is no action, falls back to it.
    for (const Case c :
         {Case{Action::walk, "Walk Dog"}, Case{Action::run, "Run Dog"}, Case{Action::idle, "Idle Dog"},
          Case{Action::idle2, "Idle 2 Dog"}, Case{Action::stop, "Idle Dog"}, Case{Action::talk, "Talk Dog"},
          Case{Action::jump, "Jump Up Dog"}, Case{Action::fall, "Fall Dog"}, Case{Action::land, "Land Dog"},
          Case{Action::sad, "Failure Dog"}, Case{Action::happy, "Success Dog"},
          Case{static_cast<Action>(42), "Idle Dog"}})
        EXPECT_EQ(DogCharacterController::AnimationName(c.action), c.name);
}

TEST_P(DogCharacterControllerTest, SetUpPlacesTheDogOffStageFacingSideways)
{
    DogCharacterController& dog = AddDog();
    const engine::Vec3 at = dog.GetObject().Position();
    EXPECT_NEAR(at.x, DogCharacterController::offStageX, 1e-3f);
    EXPECT_NEAR(at.y, DogCharacterController::offStageY, 1e-3f);
    EXPECT_NEAR(at.z, DogCharacterController::offStageZ, 1e-3f);
    EXPECT_NEAR(glm::length(driver.world.Find("DogRoot")->Position()), 0.0f, 1e-4f)
        << "the parent moves to the origin";
    EXPECT_NEAR(dog.GetObject().Forward().x, -1.0f, 1e-4f) << "turned by -90 degrees about the vertical";
    // The first waypoint is the off-stage spot the dog leaves to, the second the on-stage one;
    // they differ in x alone.
    EXPECT_EQ(dog.waypoints[0], at);
    EXPECT_EQ(dog.waypoints[1], (engine::Vec3{DogCharacterController::onStageX, at.y, at.z}));
    EXPECT_TRUE(dog.isIdleRunning);
    ASSERT_NE(dog.controller.Get(), nullptr);
}

// Falling, standing, walking and turning: the same outcome at every frame rate.
TEST_P(DogCharacterControllerTest, FallsToTheGroundWalksAndTurnsTheSameAtAnyFrameRate)
{
    DogCharacterController& dog = AddDog();
    Run(&dog, 0.5);
    EXPECT_NEAR(dog.GetObject().Position().y, Standing(), 1e-3f);
    EXPECT_TRUE(dog.controller->IsGrounded());
    Run(&dog, 2.0);
    EXPECT_NEAR(dog.GetObject().Position().y, Standing(), 1e-3f) << "standing, the dog stays on the ground";
    EXPECT_EQ(dog.moveDirection.y, 0.0f) << "the fall speed does not build up while standing";

    const float startX = dog.GetObject().Position().x;
    Key(engine::Key::W, true);
    Run(&dog, 1.0);
    EXPECT_NEAR(dog.GetObject().Position().x, startX - dog.speed, 0.5f) << "one second forward at the speed";
    EXPECT_EQ(dog.PlayingAnimation(), "Walk Dog");
    Key(engine::Key::W, false);
    Run(&dog, 0.1);
    EXPECT_EQ(dog.PlayingAnimation(), "Idle Dog") << "letting W go stops the walk";

    const float midX = dog.GetObject().Position().x;
    Key(engine::Key::S, true);
    Run(&dog, 0.5);
    Key(engine::Key::S, false);
    Run(&dog, 0.1);
    EXPECT_NEAR(dog.GetObject().Position().x, midX + dog.speed * 0.5f, 0.5f) << "S walks backwards";

    Key(engine::Key::D, true);
    Run(&dog, 0.6);
    Key(engine::Key::D, false);
    // From facing -x, 0.6 s at 150 degrees a second turns 90 degrees clockwise seen from above.
    EXPECT_NEAR(dog.GetObject().Forward().z, 1.0f, 0.01f);
    Key(engine::Key::A, true);
    Run(&dog, 0.6);
    Key(engine::Key::A, false);
    EXPECT_NEAR(dog.GetObject().Forward().x, -1.0f, 0.01f) << "A turns back the other way";
    EXPECT_NEAR(dog.GetObject().Position().y, Standing(), 1e-3f);
}

TEST_P(DogCharacterControllerTest, AWallStopsTheWalk)
{
    DogCharacterController& dog = AddDog();
    Run(&dog, 0.5);
    // Face +x, towards the box 100 units away (its near face at 90, the dog's side at 0.5).
    dog.GetObject().SetRotation(engine::QuatFromEuler({0.0f, 90.0f, 0.0f}));
    Key(engine::Key::W, true);
    Run(&dog, 1.0);
    Key(engine::Key::W, false);
    // The dog stops 90 - 0.5 - 0.01 = 89.49 units from its start. One second at the walking speed
    // has to cover at least that, or the dog would not reach the wall.
    EXPECT_NEAR(dog.GetObject().Position().x, DogCharacterController::offStageX + 90.0f - 0.5f - 0.01f,
                1e-2f);
}

TEST_P(DogCharacterControllerTest, TheIdleAnimationsAlternateEverySevenSeconds)
{
    DogCharacterController& dog = AddDog();
    dog.DogAction(Action::idle);
    EXPECT_EQ(dog.PlayingAnimation(), "Idle Dog");
    // The checks stand on both sides of the first switch at 7 s, at 6.9 and 7.1 s, and then at
    // 14.1 s, just past the second at 14 s.
    Run(&dog, 6.9);
    EXPECT_EQ(dog.PlayingAnimation(), "Idle Dog");
    Run(&dog, 0.2);
    EXPECT_EQ(dog.PlayingAnimation(), "Idle 2 Dog");
    Run(&dog, 7.0);
    EXPECT_EQ(dog.PlayingAnimation(), "Idle Dog");
}

TEST_P(DogCharacterControllerTest, EntersTalksAndLeavesWhenItsColliderIsTapped)
{
    DogCharacterController& dog = AddDog();
    dog.showFirstRun();
    EXPECT_EQ(dog.PlayingAnimation(), "Run Dog");
    Run(&dog, 1.6);
    EXPECT_NEAR(dog.GetObject().Position().x, DogCharacterController::onStageX, 1e-2f);
    EXPECT_NEAR(dog.GetObject().Forward().z, -1.0f, 1e-3f) << "turned to (0, 180, 0): facing the camera";
    // The intro voice is not among the app's sounds: the dog talks for no time and stops.
    EXPECT_EQ(dog.PlayingAnimation(), "Idle Dog");

    // Back where the camera sees it, then taps: beside it and on another collider nothing
    // happens; on its own collider it walks off and its parent goes.
    dog.GetObject().SetPosition(
        {DogCharacterController::offStageX, Standing(), DogCharacterController::offStageZ});
    // This pixel is 620 units left of the middle and 340 below it, where there is no collider.
    Tap(dog, {20.0f, 20.0f});
    EXPECT_FALSE(dog.IsLeaving());
    Tap(dog, {640.0f + 100.0f, 360.0f});
    EXPECT_FALSE(dog.IsLeaving()) << "the box is no dog";
    // The dog already stands at the x of this waypoint, so without the shift its walk would have
    // no distance to cover sideways.
    dog.waypoints[0] = {DogCharacterController::offStageX - 50.0f, dog.waypoints[0].y, dog.waypoints[0].z};
    Tap(dog, {640.0f, 360.0f});
    ASSERT_TRUE(dog.IsLeaving());
    EXPECT_EQ(dog.PlayingAnimation(), "Walk Dog");
    // The dog is destroyed during these frames, so its reference is not passed on. The walk takes
    // about 2 s: the parent is still there after 1.9 and gone after 2.1.
    Run(nullptr, 1.9);
    ASSERT_NE(driver.world.Find("DogRoot"), nullptr);
    Run(nullptr, 0.2);
    EXPECT_EQ(driver.world.Find("DogRoot"), nullptr)
        << "the dog's parent is destroyed at the end of the walk";
}

TEST_P(DogCharacterControllerTest, TalksForTheClipsLengthOnATaggedVoiceThatFadesWhenItLeaves)
{
    Settings::SetSoundOn(true);
    DogCharacterController& dog = AddDog();
    // 8000 samples at 8000 a second in one channel last exactly 1 second, which the checks at 0.9
    // and 1.1 s enclose.
    const std::vector<float> samples(8000, 0.1f);
    const std::unique_ptr<engine::AudioClip> voice =
        engine::AudioClip::FromSamples("voice", samples, 1, 8000);
    dog.CompleteEntryAnimation(voice.get());
    EXPECT_EQ(dog.PlayingAnimation(), "Talk Dog");
    engine::Object* tagged = driver.world.FindWithTag(DogCharacterController::characterAudioTag);
    ASSERT_NE(tagged, nullptr);
    ASSERT_NE(dog.talkAudio.Get(), nullptr);
    EXPECT_EQ(tagged, &dog.talkAudio->GetObject());
    EXPECT_FALSE(dog.talkAudio->Loop());
    Run(&dog, 0.9);
    EXPECT_EQ(dog.PlayingAnimation(), "Talk Dog");
    Run(&dog, 0.2);
    EXPECT_EQ(dog.PlayingAnimation(), "Idle Dog") << "the talk ends with the clip";

    dog.CompleteEntryAnimation(voice.get());
    ASSERT_NE(dog.talkAudio.Get(), nullptr);
    dog.LeaveScene();
    // Past the half-second fade but short of the 1-second clip, so the voice still exists and can
    // be seen to be silent.
    Run(nullptr, 0.6);
    ASSERT_NE(dog.talkAudio.Get(), nullptr) << "the voice plays for its clip's length";
    EXPECT_NEAR(dog.talkAudio->Volume(), 0.0f, 1e-3f) << "faded out in half a second";
}

TEST_P(DogCharacterControllerTest, WithTheSoundOffTheTaggedCharacterIsRemovedAtSetUp)
{
    Settings::SetSoundOn(false);
    engine::Object& dogRoot = driver.world.CreateObject("DogRoot");
    engine::Object& object = driver.world.CreateObject("Dog", &dogRoot);
    // The tag has to be on the object before AwakeDummy, whose set-up removes the tagged
    // character.
    object.SetTag(std::string(DogCharacterController::characterTag));
    object.AddComponent<DogCharacterController>().AwakeDummy();
    driver.Step(Frame());
    EXPECT_EQ(driver.world.Find("Dog"), nullptr);
}

TEST_P(DogCharacterControllerTest, ASecondDogRemovesTheFirstAndADogWithoutAnimationsStillMoves)
{
    Settings::SetSoundOn(true);
    DogCharacterController& first = AddDog();
    // Tagged after its own set-up, so it is the second dog's set-up that finds and removes it.
    first.GetObject().SetTag(std::string(DogCharacterController::characterTag));
    engine::Object& other = driver.world.CreateObject("OtherDog");
    DogCharacterController& second = other.AddComponent<DogCharacterController>();
    second.AwakeDummy();
    driver.Step(Frame());
    EXPECT_EQ(driver.world.Find("Dog"), nullptr);
    ASSERT_NE(driver.world.Find("OtherDog"), nullptr);
    EXPECT_EQ(second.PlayingAnimation(), "");
    // Run updates a dog only while some object is called DogRoot; this dog has no parent, so the
    // first dog's, still in the world, serves.
    Run(&second, 0.5);
    EXPECT_NEAR(second.GetObject().Position().y, Standing(), 1e-3f);
}

// The fixture's tests run once for each rate, and the function puts the rate into the test's name,
// as in 60fps, so a failure shows where it happened.
INSTANTIATE_TEST_SUITE_P(FrameRates, DogCharacterControllerTest, ::testing::Values(30, 60, 144),
                         [](const ::testing::TestParamInfo<int>& rate)
                         { return std::to_string(rate.param) + "fps"; });

} // namespace
} // namespace pelluvia::test
