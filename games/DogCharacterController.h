#pragma once

#include "app/PelluviaController.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{
class AudioClip;
class AudioSource;
class CharacterMover;
class Object;
class SkeletonAnimation;
} // namespace engine

namespace pelluvia
{

// A dog character that enters the scene, idles, talks with a voice clip, can be walked with
// the keyboard (W and S forward and back, A and D turning) and leaves the scene when tapped.
// Its object carries an engine::CharacterMover and a collider named "Dog" for the tap; its
// animations are the clips of an engine::SkeletonAnimation on it or below it, named by an
// action followed by " Dog" ("Walk Dog", "Idle Dog", "Idle 2 Dog", ...) and switched by
// cross-fading over crossFadeSeconds. Nothing in the app creates one: a host that wants the
// dog adds the component and calls AwakeDummy once and UpdateDummy every frame. Positions in
// world units, speeds in world units per second, turns in degrees per second. Its tweens and
// routines end with its object. Main thread only.
class DogCharacterController final : public PelluviaController
{
public:
    enum class dogActions
    {
        walk = 0,
        run = 1,
        idle = 2,
        idle2 = 3,
        stop = 4,
        talk = 5,
        jump = 6,
        fall = 7,
        land = 8,
        sad = 9,
        happy = 10,
    };

    static constexpr std::string_view animationSuffix = " Dog";
    static constexpr std::string_view idleAnimation = "Idle Dog";
    static constexpr std::string_view idle2Animation = "Idle 2 Dog";
    static constexpr std::string_view stepsSound = "Sounds/steps";
    static constexpr std::string_view introSound = "Sounds/intro_vo";
    static constexpr std::string_view characterTag = "AnimationCharacter";
    static constexpr std::string_view characterAudioTag = "AnimationCharacterAudio";
    static constexpr std::string_view colliderName = "Dog";
    static constexpr float idleSwitchSeconds = 7.0f;
    static constexpr float crossFadeSeconds = 0.3f;
    static constexpr float tapRayLength = 1000.0f;
    // Where AwakeDummy puts the dog, off stage.
    static constexpr float offStageX = -500.0f, offStageY = -499.0f, offStageZ = -100.0f;
    static constexpr float onStageX = 50.0f;

    engine::Handle<engine::Object> dog;
    engine::Vec3 startPosition{0.0f};
    engine::Handle<engine::CharacterMover> controller;
    bool isIdleRunning = false;
    float speed = 300.0f;
    float movementSpeed = 300.0f;
    float clockwise = 150.0f;
    float counterClockwise = -150.0f;
    float gravity = 2000.0f;
    float jumpSpeed = 2000.0f;
    // The falling velocity, world units per second.
    engine::Vec3 moveDirection{0.0f};
    // 0: off stage, 1: on stage; 2 is not used.
    std::array<engine::Vec3, 3> waypoints{};
    engine::Handle<engine::AudioSource> talkAudio;

    DogCharacterController();
    ~DogCharacterController() override;

    // The animation name of an action: its clip name followed by " Dog".
    static std::string AnimationName(dogActions action);

    // Set-up: removes the tagged character when the sound setting is off or when it is another
    // dog, places the dog off stage and starts the idle switcher.
    void AwakeDummy();
    // One frame of keyboard walking, turning, falling and the tap that sends the dog away.
    void UpdateDummy();
    // Cross-fades to the action's animation when it is not already playing, with the steps
    // sound looping for walk and run and the sound player stopped for the others.
    void DogAction(dogActions action);
    // Runs on stage in 1.5 s, turning to face the camera, then says the intro.
    void showFirstRun();
    void CompleteEntryAnimation(engine::AudioClip* clip);
    // Walks off stage (2 s) and destroys the dog's parent object (its own without one).
    void LeaveScene();
    void CompleteExitAnimation();

    // The animation that plays now; empty without one.
    std::string PlayingAnimation() const;
    bool IsLeaving() const { return leaving; }

private:
    engine::Routine SwitchIdle();
    engine::Routine PlayAudio(engine::AudioClip* sound);
    engine::SkeletonAnimation* Animation() const;
    // The packed sound, decoded on first use and owned by the dog; null (logged) when missing.
    engine::AudioClip* PackedSound(std::string_view resourcePath, std::unique_ptr<engine::AudioClip>& owned,
                                   bool& tried);
    float VerticalAxis() const;

    std::unique_ptr<engine::AudioClip> steps;
    std::unique_ptr<engine::AudioClip> intro;
    bool stepsLoaded = false;
    bool introLoaded = false;
    bool leaving = false;
};

} // namespace pelluvia
