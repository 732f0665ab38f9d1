/*
 * Runs a dog character as a small state machine whose state is mostly the clip on animation track
 * 0. AwakeDummy comes first: it finds the mover and fills the waypoints that showFirstRun and
 * LeaveScene tween between. UpdateDummy then turns keys, gravity and taps into movement and
 * DogAction calls, while two routines work over time, one swapping the idle clips and one timing
 * the talking. Once leaving is set, UpdateDummy does nothing more and the exit tween ends in the
 * object's destruction.
 */
#include "games/DogCharacterController.h"

#include "app/Dbg.h"
#include "audio/AudioSoundControl.h"
#include "settings/Settings.h"
#include "ui/widgets/InputS.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Camera.h"
#include "engine/core/Input.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/CharacterMover.h"
#include "engine/physics/Physics.h"
#include "engine/resources/Resources.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "engine/tween/TweenManager.h"

namespace pelluvia
{

// Defined here, where AudioClip is a complete type: the header only declares it, and the
// unique_ptr members need its destructor.
DogCharacterController::DogCharacterController() = default;
DogCharacterController::~DogCharacterController() = default;

std::string DogCharacterController::AnimationName(dogActions action)
{
    // The starting value serves idle, stop and any value outside the enum, so stop yields "Idle
    // Dog" just as idle does, while sad yields "Failure Dog".
    std::string_view clip = "Idle";
    switch (action)
    {
    case dogActions::walk:
        clip = "Walk";
        break;
    case dogActions::run:
        clip = "Run";
        break;
    case dogActions::idle2:
        clip = "Idle 2";
        break;
    case dogActions::talk:
        clip = "Talk";
        break;
    case dogActions::jump:
        clip = "Jump Up";
        break;
    case dogActions::fall:
        clip = "Fall";
        break;
    case dogActions::land:
        clip = "Land";
        break;
    case dogActions::sad:
        clip = "Failure";
        break;
    case dogActions::happy:
        clip = "Success";
        break;
    case dogActions::idle:
    case dogActions::stop:
        break;
    }
    return std::string(clip).append(animationSuffix);
}

void DogCharacterController::AwakeDummy()
{
    if (engine::Object* tagged = GetWorld().FindWithTag(characterTag))
    {
        // Another dog already on stage gives way, so one dog stands there at a time; without
        // sound the talking character has nothing to say.
        DogCharacterController* other = tagged->GetComponent<DogCharacterController>();
        if (!Settings::SoundOn() || (other && other != this))
        {
            // When the tagged object is this dog itself (sound off), set-up ends here and no
            // mover, waypoints or idle routine are prepared.
            const bool isSelf = tagged == &GetObject();
            GetWorld().Destroy(*tagged);
            if (isSelf) return;
        }
    }
    engine::Object& self = GetObject();
    controller = self.GetComponent<engine::CharacterMover>();
    if (!controller) controller = &self.AddComponent<engine::CharacterMover>();
    // The parent goes to the origin before the dog is placed; moved afterwards, it would carry the
    // dog away from the off-stage point recorded in waypoints[0].
    if (engine::Object* parent = self.Parent()) parent->SetPosition({0.0f, 0.0f, 0.0f});
    self.SetPosition({offStageX, offStageY, offStageZ});
    self.SetRotation(engine::QuatFromEuler({0.0f, -90.0f, 0.0f}) * self.Rotation());
    waypoints[0] = self.Position();
    waypoints[1] = {onStageX, waypoints[0].y, waypoints[0].z};
    StartRoutine(SwitchIdle());
}

engine::SkeletonAnimation* DogCharacterController::Animation() const
{
    return GetObject().GetComponentInChildren<engine::SkeletonAnimation>();
}

std::string DogCharacterController::PlayingAnimation() const
{
    const engine::SkeletonAnimation* animation = Animation();
    if (!animation || !animation->GetState()) return {};
    const auto current = animation->GetState()->GetCurrent(0);
    return current ? current->GetAnimation().name : std::string();
}

engine::AudioClip* DogCharacterController::PackedSound(std::string_view resourcePath,
                                                       std::unique_ptr<engine::AudioClip>& owned, bool& tried)
{
    if (tried) return owned.get();
    // Set before the lookup, so a missing or undecodable file is tried and logged once; later
    // calls return null at once instead of searching again on each walk.
    tried = true;
    const auto file =
        GetWorld().GetOrAddSystem<engine::Resources>().Locate(resourcePath, {".ogg", ".wav", ".mp3"});
    if (!file)
    {
        Dbg::LogWarning("AudioClip: " + std::string(resourcePath) + " not found!");
        return nullptr;
    }
    auto clip = engine::AudioClip::DecodeFile(*file);
    if (clip->LoadState() == engine::AudioLoadState::Loaded) owned = std::move(clip);
    return owned.get();
}

void DogCharacterController::DogAction(dogActions action)
{
    const std::string name = AnimationName(action);
    const bool withSteps = action == dogActions::walk || action == dogActions::run;
    // UpdateDummy calls this on every frame a walking key is held. Comparing names first keeps the
    // clip and the looping steps from starting over each time.
    if (PlayingAnimation() != name)
    {
        Dbg::Log("New Animation: " + name);
        if (engine::SkeletonAnimation* animation = Animation(); animation && animation->GetState())
        {
            animation->GetState()->defaultMix = crossFadeSeconds;
            animation->GetState()->SetAnimation(0, name, true);
        }
        if (AudioSoundControl* sounds = soundControl.Get())
        {
            if (withSteps)
                sounds->PlayAudio(PackedSound(stepsSound, steps, stepsLoaded), true,
                                  AudioControlBase::AudioKind::Sound, -1.0f);
            else
                sounds->StopAudio();
        }
    }
    // Asks for the clip again because the switch above may have changed it; isIdleRunning keeps a
    // second idle routine from starting beside the first.
    if (PlayingAnimation() == idleAnimation && !isIdleRunning) StartRoutine(SwitchIdle());
}

// One round of an endless chain, each starting its successor. A clip other than the two idles is
// left alone but the round still counts, so a dog that stops walking 5 s into a round changes idle
// after 2 s, not 7. The flag stays up during DogAction, which would otherwise start a routine of
// its own.
engine::Routine DogCharacterController::SwitchIdle()
{
    isIdleRunning = true;
    co_await engine::WaitSeconds(idleSwitchSeconds);
    const std::string playing = PlayingAnimation();
    if (playing == idleAnimation)
        DogAction(dogActions::idle2);
    else if (playing == idle2Animation)
        DogAction(dogActions::idle);
    isIdleRunning = false;
    StartRoutine(SwitchIdle());
}

float DogCharacterController::VerticalAxis() const
{
    const engine::Input& input = GetWorld().GetInput();
    float axis = 0.0f;
    if (input.GetKey(engine::Key::W) || input.GetKey(engine::Key::UpArrow)) axis += 1.0f;
    if (input.GetKey(engine::Key::S) || input.GetKey(engine::Key::DownArrow)) axis -= 1.0f;
    return axis;
}

void DogCharacterController::UpdateDummy()
{
    engine::CharacterMover* mover = controller.Get();
    // While leaving, the tweens own position and rotation; keys or gravity would pull the dog off
    // its path.
    if (!mover || leaving) return;
    engine::Object& self = GetObject();
    const engine::Input& input = GetWorld().GetInput();
    const float frameTime = GetWorld().GetTime().deltaTime;
    const float axis = VerticalAxis();
    if (input.GetKey(engine::Key::W))
    {
        mover->SimpleMove(self.Forward() * speed * axis);
        DogAction(dogActions::walk);
    }
    else if (input.GetKey(engine::Key::S))
    {
        // The axis is negative for S; its size keeps the dog walking backwards.
        mover->SimpleMove(-self.Forward() * speed * std::abs(axis));
        DogAction(dogActions::walk);
    }
    if (input.GetKey(engine::Key::A))
        self.SetRotation(engine::QuatFromEuler({0.0f, frameTime * counterClockwise, 0.0f}) * self.Rotation());
    else if (input.GetKey(engine::Key::D))
        self.SetRotation(engine::QuatFromEuler({0.0f, frameTime * clockwise, 0.0f}) * self.Rotation());
    if (input.GetKeyUp(engine::Key::W) || input.GetKeyUp(engine::Key::S)) DogAction(dogActions::stop);

    // Speed is integrated first, then position: from rest, a frame of 0.02 s gives y = -40 and a
    // drop of 0.8 units, the next -80 and 1.6.
    moveDirection.y -= gravity * frameTime;
    mover->Move(moveDirection * frameTime);
    // Standing, the fall starts again from rest, so the speed does not grow without bound.
    if (mover->IsGrounded()) moveDirection.y = 0.0f;

    if (!InputS::GetMouseButtonDown(0)) return;
    const engine::Camera* camera = mainCamera.Get();
    const engine::Physics* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return;
    const engine::Vec3 pointer = InputS::mousePosition();
    // Looks through all hits along the ray, so another collider in front of the dog does not
    // swallow the tap.
    for (const engine::RaycastHit& hit :
         physics->RaycastAll(camera->ScreenPointToRay({pointer.x, pointer.y}), tapRayLength))
        if (hit.object->Name() == colliderName)
        {
            LeaveScene();
            return;
        }
}

void DogCharacterController::showFirstRun()
{
    DogAction(dogActions::run);
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object& self = GetObject();
    // Both tweens last 1.5 s, so the intro, started by the turn's end, begins as the dog arrives.
    // Needs the waypoints from AwakeDummy; from x = -500 to 50 the dog covers 550 units.
    tweens.Move(self, waypoints[1], 1.5f).SetEase(engine::Ease::Linear);
    tweens.Rotate(self, {0.0f, 180.0f, 0.0f}, 1.5f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { StartRoutine(PlayAudio(PackedSound(introSound, intro, introLoaded))); });
}

void DogCharacterController::CompleteEntryAnimation(engine::AudioClip* clip)
{
    StartRoutine(PlayAudio(clip));
}

engine::Routine DogCharacterController::PlayAudio(engine::AudioClip* sound)
{
    // Stays 0 without a clip, so the talk clip gives way to idle after a zero wait. With a clip
    // but no sound control the dog still talks for the clip's length.
    double wait = 0.0;
    if (sound)
    {
        // The old voice is looked up before the new one gets the same tag, otherwise the search
        // could find the new one.
        if (engine::Object* previous = GetWorld().FindWithTag(characterAudioTag))
            if (auto* source = previous->GetComponent<engine::AudioSource>()) source->Stop();
        if (AudioSoundControl* sounds = soundControl.Get())
        {
            // The voice has an object of its own, so the tag marks it and nothing else.
            engine::Object& voice = GetWorld().CreateObject("dogVoice", &GetObject());
            voice.SetTag(std::string(characterAudioTag));
            engine::AudioSource& source = sounds->PlayNewAudio(sound, -1.0f, true, &voice);
            source.SetLoop(false);
            talkAudio = source;
        }
        wait = sound->Length();
    }
    DogAction(dogActions::talk);
    co_await engine::WaitSeconds(static_cast<float>(wait));
    DogAction(dogActions::stop);
}

void DogCharacterController::LeaveScene()
{
    if (leaving) return;
    // Set before anything else, so a second tap cannot start a second pair of tweens.
    leaving = true;
    if (engine::AudioSource* voice = talkAudio.Get()) voice->FadeVolume(0.0f, 0.5);
    DogAction(dogActions::walk);
    engine::TweenManager& tweens = GetWorld().GetOrAddSystem<engine::TweenManager>();
    engine::Object& self = GetObject();
    tweens.Rotate(self, {0.0f, -90.0f, 0.0f}, 1.0f).SetEase(engine::Ease::OutCubic);
    // The exit hangs on the move, the longer tween: the turn is done after 1 s, the walk after 2
    // s.
    tweens.Move(self, waypoints[0], 2.0f)
        .SetEase(engine::Ease::Linear)
        .OnComplete([this] { CompleteExitAnimation(); });
}

void DogCharacterController::CompleteExitAnimation()
{
    if (engine::AudioSource* voice = talkAudio.Get()) voice->Stop();
    // Leaving the walk clip also stops the looping steps, which the sound control plays and not
    // the dog, so this comes before Destroy.
    DogAction(dogActions::stop);
    engine::Object& self = GetObject();
    GetWorld().Destroy(self.Parent() ? *self.Parent() : self);
}

} // namespace pelluvia
