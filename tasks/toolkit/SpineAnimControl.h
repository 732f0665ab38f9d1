#pragma once

#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/animBinding.h"
#include "content/tasks/animFrame.h"
#include "content/tasks/animGroup.h"
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/BoundingBoxFollower.h"
#include "engine/skeleton/SkeletonAnimation.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{
class AudioClip;
class AudioSource;
} // namespace engine

namespace pelluvia
{

class SpineTask;

// The controller of one skeleton object: plays its animations by name through a book of
// which name plays on which track (a name keeps the track it was first set or queued on until
// it is stopped; track -1 asks for the next free one), remembers the time scale it set so a
// pause can be undone, runs timed sequences with the task's animation bindings and connects
// the skeleton to the task's animation groups. Drives the engine's skeleton component of the
// same object; the skeleton loader adds it. Times in seconds, at time scale 1. Main thread.
class SpineAnimControl final : public engine::Component
{
public:
    // Raised by a timed sequence whose crystal asks for a pause, at its end.
    static inline engine::Signal<bool> OnEndSequence;

    engine::Handle<engine::SkeletonAnimation> skeletonAnimation;
    // The task's groups of this skeleton (owned by the SpineTask), in task order. They are
    // read only while the SpineTask lives and holds the same group list as at InitAnimations;
    // otherwise a tap logs "animGroups is wrong!" and plays nothing.
    std::vector<animGroup*> animGroupSkeleton;
    std::vector<animBinding> animBindings;
    std::vector<engine::Handle<engine::BoundingBoxFollower>> followers;
    engine::Handle<SpineTask> spineTask;
    float zSpacing = 0.01f;
    engine::Vec2 canvasCentre{0.0f};
    bool isInit = false;
    bool isAnimationLoadFinished = false;
    float currentTimeScale = 0.0f;
    std::map<std::string, int, std::less<>> settedAnims;

    // ---- the track book and playing ----
    int SetTrackIdx(int& trackIndex, std::string_view animName);
    std::shared_ptr<engine::TrackEntry> SetAnimation(int& trackIndex, std::string_view animName, bool loop);
    std::shared_ptr<engine::TrackEntry> AddAnimation(int& trackIndex, std::string_view animName, bool loop,
                                                     float delay);
    // Sets the animation (track time startTime when above 0) at time scale length / playTime
    // (1 without a play time); the animation's length, or 0 with a warning for an unknown name.
    float PlayAnim(int trackIndex, std::string_view animName, bool bLoop, float playTime, float startTime);
    // The names one after another on the track, the last looping when isLastLoop; the first's length.
    float PlaySequence(int trackIndex, const std::vector<std::string>& anim_name, bool isLastLoop);
    // Plays the animation backwards from its end (time scale -1); its length.
    float PlayReverse(int trackIndex, std::string_view animName);
    // Plays the names backwards from the last to the first, each after the one before ended.
    void PlayReverseSequence(int trackIndex, std::vector<std::string> anim_names);
    bool IsPlaying(std::string_view animName) const;
    bool CheckAnimExist(std::string_view name) const;
    // The animation at `inx` in document order ("" outside them).
    std::string GetAnimsFromSkeleton(int inx) const;

    // ---- stopping and pausing ----
    // Forgets the name; its track is cleared one frame later (it shows one more frame).
    void StopAnim(std::string_view animName);
    void StopAnimIm(std::string_view animName);
    void StopAllAnim();
    // Time scale 0, or back to the one last set by a play operation.
    void SetPause(bool value);
    bool IsPaused() const { return _pause; }

    // ---- initialisation ----
    // Subscribes to the skeleton's animation state (again after a re-initialisation).
    void InitEvents();
    void InitFollowers();
    bool Init();
    // A fresh animation state for the same skeleton (handlers to subscribe again).
    void InitAnimation();
    // Takes this skeleton's groups from the SpineTask on `taskTransform` (named as this object
    // or "any"), sets each group's first animation on its track, then freezes the skeleton on
    // its first animation.
    void InitAnimations(const std::vector<animBinding>& _animBindings, engine::Object* taskTransform);
    void SetFirstAnimToStart(bool reinitialise);

    // After the animations moved: when the drawing order changed, each tap area gets the depth
    // of its slot's place in it (-(zSpacing x (s + followers - slots + 1)) for place s, its x
    // and y kept), so the area of a slot drawn later lies nearer and is hit first.
    void LateUpdate() override;

    // ---- tap areas and animation groups ----
    // Plays the next animation of the group bound to the tap area `boundBoxName` ("almaz"
    // reads as "area", "[BoundingBox]" is dropped) on track trackIndexForce (the group's index
    // when negative), unless that track is busy and force is false; the group's text goes to
    // the text box when the animation ends, then the time scale becomes timeScaleForce. bLoop
    // and isSingleSkeleton are not used.
    void PlayNext(std::string_view boundBoxName, bool bLoop, bool force, bool isSingleSkeleton,
                  int trackIndexForce, float timeScaleForce);
    // The whole group at once: its names one after another on the track, the last looping,
    // with the same track, busy check, text and time scale as PlayNext; the group's index is
    // not advanced.
    void PlayNext2(std::string_view boundBoxName, bool bLoop, bool force, bool isSingleSkeleton,
                   int trackIndexForce, float timeScaleForce);
    // Shows the last pose of the group's current animation at once.
    void SetAnimationToEnd(std::string_view boundBoxName);
    bool isBoundBoxTextExist(std::string_view boundBoxName) const;
    // The text of the first group bound to the box that has one; "" for none.
    std::u16string BoundBoxText(std::string_view boundBoxName) const;
    // The direct child "text_box", else "folder_box", else null.
    engine::Object* GetTextBoxTrf() const;
    void SetTextToFolder(const std::u16string& text);
    // Shows every crystal below the skeleton whose parent object is named `name`; logs a
    // warning when the skeleton holds no crystal.
    void CrystalShow(std::string_view name);
    // For every bounding-box attachment of every skin, in setup order of their slots s, the
    // name of the slot drawn at place s; empty names dropped.
    std::vector<std::string> GetDrawOrderNameBoundBox() const;
    // Index of the last group bound to the (normalised) area name, -1 when none.
    int FindGroup(std::string_view boundBoxName) const;
    static std::string NormaliseAreaName(std::string_view boundBoxName);

    // ---- event sounds and texts ----
    // Pre-loaded event sounds (the event's audio path as written) are not played while set.
    bool muteSpineAudio = false;
    // Event sounds of this skeleton: the event's audio path as written -> id of its source
    // (StreamingAudioSourceInterop); filled by the loader or when an event first fires.
    std::map<std::string, int, std::less<>> audios;
    // Id of a playing event sound -> the animation whose event started it.
    std::map<int, std::string> spineAudiosForStopIdxs;
    // The lesson's audio file of an event's audio path: its file name without folder and
    // extension, in the current lesson's audio folder, with the device's audio extension;
    // "" for a path without a file name.
    static std::string EventAudioFile(std::string_view audioPath);
    // Makes the source of an event sound on this object (owned by the controller until
    // DestroyAllAudioSrsOncePlay or its destruction) and enters it under audioPath, replacing
    // the path's earlier source; returns its id.
    int AddEventSound(const std::string& audioPath, std::unique_ptr<engine::AudioClip> clip);
    // Plays the source through the voice-over player as one of its extra sources, at
    // audioVolume (-1: the player's voice-over volume), muted while the player mutes all, and
    // records it under animName (the first animation stays recorded). Nothing without a
    // source or a voice-over player.
    void PlayAudioSource(StreamingAudioSourceInterop* audioSource, const std::string& animName,
                         float audioVolume);
    // Stops every event sound the animation started; the sources stay loaded.
    void StopSpineAudio(std::string_view animName);
    // Stops the controller's routines and destroys every event sound source.
    void DestroyAllAudioSrsOncePlay();
    void OnDestroy() override;

    // ---- timed sequences ----
    void PlaySequenceEx(int trackIndex, std::vector<std::string> anim_names, animFrame::cCrystal dCrystal);

    // Raised when an animation starts on the skeleton (the tap-area and event handling of the
    // screens subscribe here).
    engine::Signal<engine::TrackEntry&> started;
    engine::Signal<engine::TrackEntry&> completed;
    engine::Signal<engine::TrackEntry&, const engine::Event&> fired;

private:
    engine::SkeletonAnimation* Engine() const;
    // The name of the slot drawn at `place` ("" outside the drawing order).
    static const std::string& DrawnSlotName(const engine::Skeleton& skeleton, int place);
    void SetTimeScale(float value);
    void WarnMissing(std::string_view name) const;
    // The group's current animation name, its index wrapped to the first past the end; empty,
    // with a warning, when the group has none.
    static std::string CurrentAnimName(animGroup& group);
    engine::Routine ClearLater(int track);
    engine::Routine ReverseSequence(int trackIndex, std::vector<std::string> anim_names);
    engine::Routine ePlaySequence(int trackIndex, std::vector<std::string> anim_names,
                                  animFrame::cCrystal dCrystal);
    engine::Routine AnimBind(int trackIndex, std::string anim_name, float called_delay);
    // Waits until `seconds` of unpaused frame time have passed.
    engine::Routine WaitUnpaused(float seconds);

    engine::Routine ePlayNext(std::string boundBoxName, bool force, int trackIndexForce,
                              float timeScaleForce);
    engine::Routine ePlayNext2(std::string boundBoxName, bool force, int trackIndexForce,
                               float timeScaleForce);
    // The group bound to the area and the track it plays on, or null (logged) without one or
    // while the track is busy and force is false.
    animGroup* GroupForTap(std::string_view boundBoxName, bool force, int trackIndexForce, int& track);
    // The group's text after length / timeScaleForce seconds (cleared at once when it has
    // none), then the time scale timeScaleForce.
    engine::Routine GroupTextThenTimeScale(animGroup& group, float length, float timeScaleForce);
    // A text event (its definition names no sound) shows or clears its text in the tap area
    // whose slot name its name holds.
    void HandleAnimationStateEvent(engine::TrackEntry& trackEntry, const engine::Event& e);
    // A sound event: plays the sound its firing names, once every listener of the skeleton has
    // had its say (a scene may point an event to a sound of its lesson).
    void HandleEventSound(engine::TrackEntry& trackEntry, const engine::Event& e);
    engine::Routine FillTextBoxes();
    void AddAllFields();

    std::vector<std::unique_ptr<StreamingAudioSourceInterop>> eventSources;
    // Whether animGroupSkeleton may be read (see there).
    bool GroupsValid() const;
    // The SpineTask's group list as InitAnimations took it; null when the list was set directly.
    const std::vector<animGroup>* groupsSource = nullptr;
    const animGroup* groupsData = nullptr;
    std::size_t groupsCount = 0;
    std::u16string folderText;
    bool textFieldFilled = false;
    bool _pause = false;
    // The drawing order the tap areas were last sorted for.
    std::uint64_t sortedDrawOrder = 0;
    bool sorted = false;
};

} // namespace pelluvia
