/*
 * Plays a skeleton's animations on numbered tracks and ties them to tap areas, texts and event
 * sounds. InitAnimations subscribes to the engine's events, collects the followers and picks the
 * task's groups for this skeleton. settedAnims maps animation names to tracks, and the play
 * methods keep it up to date by going through SetAnimation and AddAnimation. A tap passes
 * GroupForTap and runs on as a routine, while the engine's start, complete and event callbacks
 * fill texts and start or stop sounds. currentTimeScale keeps the speed to return to after a
 * pause, and _pause holds back the waits made with WaitUnpaused.
 */
#include "tasks/toolkit/SpineAnimControl.h"

#include "app/Dbg.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "audio/AudioControlBase.h"
#include "app/CommonUtils.h"
#include "app/PelluviaController.h"
#include "content/Lesson.h"
#include "content/tasks/Task.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/physics/PolygonCollider2D.h"
#include "settings/Localization.h"
#include "storage/Storage.h"
#include "tasks/framework/CrystalScrt.h"
#include "tasks/toolkit/SpineTask.h"
#include "ui/text/IPelText.h"

#include <algorithm>
#include <filesystem>

namespace pelluvia
{

engine::SkeletonAnimation* SpineAnimControl::Engine() const
{
    // The handle is filled by InitEvents; until then the object is searched on each call. A
    // component without a valid skeleton counts as null, which lets callers use GetState and
    // GetSkeleton unchecked.
    engine::SkeletonAnimation* animation = skeletonAnimation.Get();
    if (!animation) animation = GetObject().GetComponent<engine::SkeletonAnimation>();
    return animation && animation->IsValid() ? animation : nullptr;
}

void SpineAnimControl::SetTimeScale(float value)
{
    if (engine::SkeletonAnimation* animation = Engine()) animation->timeScale = value;
    // The value is kept even without a component, because SetPause(false) takes the speed from
    // here.
    currentTimeScale = value;
}

void SpineAnimControl::WarnMissing(std::string_view name) const
{
    Dbg::LogDevWarning("animation " + std::string(name) + " not exist!!", "animation not exist",
                       GetObject().Name(), true);
}

int SpineAnimControl::SetTrackIdx(int& trackIndex, std::string_view animName)
{
    // A name that already has a track stays on it, whatever index the caller asks for, and the
    // caller's variable is changed to match. To move a name to another track, it has to leave
    // settedAnims first.
    if (const auto it = settedAnims.find(animName); it != settedAnims.end())
    {
        trackIndex = it->second;
        return trackIndex;
    }
    // A negative index asks for a new track, one above the highest in the map: with tracks 0 and 3
    // in use it is 4, with an empty map 0.
    if (trackIndex < 0)
    {
        int highest = -1;
        for (const auto& [name, track] : settedAnims)
            highest = std::max(highest, track);
        trackIndex = highest + 1;
    }
    settedAnims.emplace(std::string(animName), trackIndex);
    return trackIndex;
}

std::shared_ptr<engine::TrackEntry> SpineAnimControl::SetAnimation(int& trackIndex, std::string_view animName,
                                                                   bool loop)
{
    engine::SkeletonAnimation* animation = Engine();
    // This check comes before SetTrackIdx, so no name is entered in settedAnims while there is no
    // component to play it.
    if (!animation) return nullptr;
    return animation->GetState()->SetAnimation(SetTrackIdx(trackIndex, animName), animName, loop);
}

std::shared_ptr<engine::TrackEntry> SpineAnimControl::AddAnimation(int& trackIndex, std::string_view animName,
                                                                   bool loop, float delay)
{
    engine::SkeletonAnimation* animation = Engine();
    if (!animation) return nullptr;
    return animation->GetState()->AddAnimation(SetTrackIdx(trackIndex, animName), animName, loop, delay);
}

float SpineAnimControl::PlayAnim(int trackIndex, std::string_view animName, bool bLoop, float playTime,
                                 float startTime)
{
    if (!CheckAnimExist(animName))
    {
        engine::Log::Warning("animation ''" + std::string(animName) + "'' not exist!!");
        return 0.0f;
    }
    const auto entry = SetAnimation(trackIndex, animName, bLoop);
    if (!entry) return 0.0f;
    if (startTime > 0.0f) entry->trackTime = startTime;
    // The speed is chosen so that the animation fills playTime: an animation of 3 s with a
    // playTime of 2 runs at 1.5. Zero or less means normal speed. The scale covers all tracks, and
    // the value returned is the unscaled length, 3 in this case.
    SetTimeScale(playTime > 0.0f ? entry->animationEnd / playTime : 1.0f);
    return entry->animationEnd;
}

float SpineAnimControl::PlaySequence(int trackIndex, const std::vector<std::string>& anim_name,
                                     bool isLastLoop)
{
    if (anim_name.empty()) return 0.0f;
    int track = trackIndex;
    // The loop flag is meant for the last animation, so the first one gets it only when it is
    // alone in the list.
    SetAnimation(track, anim_name.front(), anim_name.size() == 1 && isLastLoop);
    for (std::size_t i = 1; i < anim_name.size(); ++i)
    {
        // AddAnimation may overwrite its index with the track a name already has. A fresh copy for
        // each turn keeps that track from being passed on to the next name.
        int queued = trackIndex;
        AddAnimation(queued, anim_name[i], isLastLoop && i + 1 == anim_name.size(), 0.0f);
    }
    const engine::SkeletonAnimation* animation = Engine();
    const auto current = animation ? animation->GetState()->GetCurrent(track) : nullptr;
    // This is the length of the entry now current on the first animation's track, not the sum of
    // the sequence.
    return current ? current->animationEnd : 0.0f;
}

float SpineAnimControl::PlayReverse(int trackIndex, std::string_view animName)
{
    const auto entry = SetAnimation(trackIndex, animName, false);
    if (!entry) return 0.0f;
    // Playback starts at the end and the speed of -1 counts the time down. The speed belongs to
    // the component, so other tracks run backwards as well until SetTimeScale is called again.
    entry->trackTime = entry->animationEnd;
    SetTimeScale(-1.0f);
    return entry->animationEnd;
}

void SpineAnimControl::PlayReverseSequence(int trackIndex, std::vector<std::string> anim_names)
{
    StartRoutine(ReverseSequence(trackIndex, std::move(anim_names)));
}

// The list is taken by value because the routine goes on after its caller has returned and needs
// names of its own.
engine::Routine SpineAnimControl::ReverseSequence(int trackIndex, std::vector<std::string> anim_names)
{
    // Both the list and each animation are reversed: {a, b} plays b from its end to its start and
    // then a in the same way.
    for (auto it = anim_names.rbegin(); it != anim_names.rend(); ++it)
    {
        int track = trackIndex;
        const auto entry = SetAnimation(track, *it, false);
        // An animation that cannot be set ends the routine, and the names before it in the list
        // are not played.
        if (!entry) co_return;
        entry->trackTime = entry->animationEnd;
        currentTimeScale = -1.0f;
        if (engine::SkeletonAnimation* animation = Engine()) animation->GetState()->timeScale = -1.0f;
        co_await engine::WaitSeconds(entry->animationEnd);
    }
}

bool SpineAnimControl::IsPlaying(std::string_view animName) const
{
    const auto it = settedAnims.find(animName);
    const engine::SkeletonAnimation* animation = Engine();
    if (it == settedAnims.end() || !animation) return false;
    const auto entry = animation->GetState()->GetCurrent(it->second);
    // A track can be taken over by another animation while the old name stays in settedAnims, so
    // the name of the current entry is compared too.
    return entry && entry->GetAnimation().name == animName && entry->trackTime < entry->animationEnd;
}

bool SpineAnimControl::CheckAnimExist(std::string_view name) const
{
    const engine::SkeletonAnimation* animation = Engine();
    return animation && animation->GetSkeleton()->Data().FindAnimation(name) != nullptr;
}

std::string SpineAnimControl::GetAnimsFromSkeleton(int inx) const
{
    const engine::SkeletonAnimation* animation = Engine();
    if (!animation || inx < 0) return {};
    // An index outside the list gives an empty name, by which SetFirstAnimToStart recognises a
    // skeleton without animations.
    const auto& animations = animation->GetSkeleton()->Data().animations;
    return static_cast<std::size_t>(inx) < animations.size() ? animations[static_cast<std::size_t>(inx)].name
                                                             : std::string();
}

void SpineAnimControl::StopAnim(std::string_view animName)
{
    StopSpineAudio(animName);
    const auto it = settedAnims.find(animName);
    if (it == settedAnims.end()) return;
    const int track = it->second;
    // The name is forgotten at once, though its track is cleared a frame later. IsPlaying is false
    // from here on, and the name can be given a different track.
    settedAnims.erase(it);
    StartRoutine(ClearLater(track));
}

engine::Routine SpineAnimControl::ClearLater(int track)
{
    if (engine::SkeletonAnimation* animation = Engine())
        animation->GetState()->Apply(*animation->GetSkeleton());
    co_await engine::NextFrame();
    // The component is looked up again because it may have gone during the frame of waiting.
    if (engine::SkeletonAnimation* animation = Engine()) animation->GetState()->ClearTrack(track);
}

void SpineAnimControl::StopAnimIm(std::string_view animName)
{
    StopSpineAudio(animName);
    const auto it = settedAnims.find(animName);
    if (it == settedAnims.end()) return;
    // The track is cleared within this call, without the extra frame that StopAnim allows. The
    // iterator is still needed here, so the entry is erased afterwards.
    if (engine::SkeletonAnimation* animation = Engine()) animation->GetState()->ClearTrack(it->second);
    settedAnims.erase(it);
}

void SpineAnimControl::StopAllAnim()
{
    if (engine::SkeletonAnimation* animation = Engine()) animation->GetState()->ClearTracks();
    // With the map empty, the next SetAnimation uses exactly the track it is given. Several play
    // methods rely on this by calling StopAllAnim first. Event sounds go on, since StopSpineAudio
    // is not called here.
    settedAnims.clear();
}

void SpineAnimControl::SetPause(bool value)
{
    // A pause is a speed of zero that is not written to currentTimeScale, so the end of the pause
    // finds the earlier speed there. _pause also stops the clock of WaitUnpaused, which keeps
    // sequences in step with the frozen picture.
    if (engine::SkeletonAnimation* animation = Engine())
        animation->timeScale = value ? 0.0f : currentTimeScale;
    _pause = value;
}

void SpineAnimControl::InitEvents()
{
    engine::SkeletonAnimation* animation = GetObject().GetComponent<engine::SkeletonAnimation>();
    skeletonAnimation = animation;
    if (!animation || !animation->IsValid()) return;
    engine::AnimationState& state = *animation->GetState();
    state.onStart.Subscribe(*this, [this](engine::TrackEntry& e) { started.Raise(e); });
    // Every start runs its own fill: a later start must not put off the first fill, which
    // lets the skeleton hear its events.
    state.onStart.Subscribe(*this, [this](engine::TrackEntry&) { StartRoutine(FillTextBoxes()); });
    state.onComplete.Subscribe(*this,
                               [this](engine::TrackEntry& e)
                               {
                                   // The sounds are stopped before the listeners are told: a
                                   // listener may start the same animation again, and sounds begun
                                   // by that start would otherwise be cut off.
                                   StopSpineAudio(e.GetAnimation().name);
                                   completed.Raise(e);
                               });
    state.onEvent.Subscribe(*this,
                            [this](engine::TrackEntry& e, const engine::Event& ev)
                            {
                                // The text of the area is changed first, so listeners of fired
                                // find it up to date.
                                HandleAnimationStateEvent(e, ev);
                                fired.Raise(e, ev);
                            });
    state.onEventSound.Subscribe(*this, [this](engine::TrackEntry& e, const engine::Event& ev)
                                 { HandleEventSound(e, ev); });
}

void SpineAnimControl::InitFollowers()
{
    // The list is built anew on each call and holds handles, so the loops over it have to check
    // for followers that have since been destroyed.
    followers.clear();
    for (engine::BoundingBoxFollower* follower :
         GetObject().GetComponentsInChildren<engine::BoundingBoxFollower>(true))
        followers.emplace_back(follower);
}

bool SpineAnimControl::Init()
{
    InitEvents();
    InitFollowers();
    return true;
}

void SpineAnimControl::InitAnimation()
{
    engine::SkeletonAnimation* animation = Engine();
    if (!animation) return;
    // The speed is read before Initialize and written back after it, so setting the skeleton up
    // again does not change it.
    const float scale = animation->timeScale;
    animation->Initialize(animation->GetSkeleton()->SharedData());
    animation->timeScale = scale;
}

void SpineAnimControl::InitAnimations(const std::vector<animBinding>& _animBindings,
                                      engine::Object* taskTransform)
{
    if (!isInit)
    {
        InitEvents();
        InitFollowers();
        isInit = true;
    }
    spineTask = taskTransform ? taskTransform->GetComponent<SpineTask>() : nullptr;
    animBindings = _animBindings;
    animGroupSkeleton.clear();
    groupsSource = nullptr;
    if (SpineTask* task = spineTask.Get())
    {
        // animGroupSkeleton points into the task's vector. Its address, its data pointer and its
        // size are noted here, so that GroupsValid can tell when the vector has changed and the
        // pointers may no longer be used.
        groupsSource = &task->animGroups;
        groupsData = task->animGroups.data();
        groupsCount = task->animGroups.size();
        // A group belongs here when it names this object or carries the name "any", which fits
        // every skeleton. Its place in animGroupSkeleton later serves as its default track.
        for (animGroup& group : task->animGroups)
            if (group.skeleton_name == GetObject().Name() || group.skeleton_name == "any")
                animGroupSkeleton.push_back(&group);
    }
    for (std::size_t g = 0; g < animGroupSkeleton.size(); ++g)
    {
        animGroup& group = *animGroupSkeleton[g];
        group.inxAnim = 0;
        const std::string first = group.anim_names.empty() ? std::string() : group.anim_names.front();
        if (!CheckAnimExist(first))
        {
            WarnMissing(first);
            // A group whose first animation is missing is reported and passed over; the other
            // groups are still set up, and the numbers of their tracks do not shift.
            continue;
        }
        int track = static_cast<int>(g);
        SetAnimation(track, first, false);
    }
    // This ends the setup with speed 0, so the skeleton stands still until a speed is set.
    SetFirstAnimToStart(false);
}

void SpineAnimControl::SetFirstAnimToStart(bool reinitialise)
{
    const std::string first = GetAnimsFromSkeleton(0);
    if (!first.empty())
    {
        if (reinitialise) InitAnimation();
        int track = 0;
        SetAnimation(track, first, false);
    }
    // The speed is zeroed last, after InitAnimation has written the earlier one back, and also for
    // a skeleton without animations.
    SetTimeScale(0.0f);
}

const std::string& SpineAnimControl::DrawnSlotName(const engine::Skeleton& skeleton, int place)
{
    // The result is a reference, so the empty name has to outlive the call. The lookup takes two
    // steps, from the place to a slot index and from there to a name: with the order {2, 0, 1},
    // place 0 gives the name of slot 2.
    static const std::string none;
    const std::vector<int>& order = skeleton.DrawOrder();
    if (place < 0 || static_cast<std::size_t>(place) >= order.size()) return none;
    const int slot = order[static_cast<std::size_t>(place)];
    const auto& slots = skeleton.Data().slots;
    return slot >= 0 && static_cast<std::size_t>(slot) < slots.size()
               ? slots[static_cast<std::size_t>(slot)].name
               : none;
}

std::vector<std::string> SpineAnimControl::GetDrawOrderNameBoundBox() const
{
    std::vector<std::string> names;
    const engine::SkeletonAnimation* animation = Engine();
    if (!animation) return names;
    const engine::Skeleton& skeleton = *animation->GetSkeleton();
    for (const int s : SpineLoader::BoundingBoxSlots(skeleton.Data()))
        if (const std::string& name = DrawnSlotName(skeleton, s); !name.empty()) names.push_back(name);
    return names;
}

void SpineAnimControl::LateUpdate()
{
    const engine::SkeletonAnimation* animation = Engine();
    if (followers.empty() || !animation) return;
    const engine::Skeleton& skeleton = *animation->GetSkeleton();
    // The positions depend on the draw order, so they are worked out again only when its revision
    // changes. The sorted flag makes the first pass run whatever number the revision starts with.
    if (sorted && skeleton.DrawOrderRevision() == sortedDrawOrder) return;
    sorted = true;
    sortedDrawOrder = skeleton.DrawOrderRevision();
    const int slotCount = static_cast<int>(skeleton.Data().slots.size());
    const int followerCount = static_cast<int>(followers.size());
    for (const int s : SpineLoader::BoundingBoxSlots(skeleton.Data()))
    {
        const std::string& placed = DrawnSlotName(skeleton, s);
        for (const auto& handle : followers)
            if (engine::BoundingBoxFollower* follower = handle.Get();
                follower && !placed.empty() && follower->GetObject().Name() == placed)
            {
                engine::Object& area = follower->GetObject();
                const engine::Vec3 at = area.LocalPosition();
                // Only z changes, and a higher s gives a lower z. With 10 slots and 3 followers, s
                // 9 gives 9 + 3 - 10 + 1 = 3 and so -3 times zSpacing, while s 7 gives -1 times
                // zSpacing.
                area.SetLocalPosition(
                    {at.x, at.y, -(zSpacing * static_cast<float>(s + followerCount - slotCount + 1))});
            }
    }
}

void SpineAnimControl::PlaySequenceEx(int trackIndex, std::vector<std::string> anim_names,
                                      animFrame::cCrystal dCrystal)
{
    // The names and the crystal are moved into the routine, which still needs them after this call
    // has returned.
    StartRoutine(ePlaySequence(trackIndex, std::move(anim_names), std::move(dCrystal)));
}

engine::Routine SpineAnimControl::WaitUnpaused(float seconds)
{
    float elapsed = 0.0f;
    // Frame times are added up by hand because time spent in a pause must not count. The wait ends
    // on the first frame that reaches the given time, and zero or less returns without waiting for
    // a frame.
    while (elapsed < seconds)
    {
        co_await engine::NextFrame();
        if (!_pause) elapsed += GetWorld().GetTime().deltaTime;
    }
}

engine::Routine SpineAnimControl::ePlaySequence(int trackIndex, std::vector<std::string> anim_names,
                                                animFrame::cCrystal dCrystal)
{
    for (const std::string& name : anim_names)
    {
        float callerDelay = 0.0f;
        float endTime = 0.0f;
        // A binding joins two animations: anim_caller is the name found in the sequence, and
        // anim_called is started beside it by AnimBind after a delay of its own.
        const auto binding = std::find_if(animBindings.begin(), animBindings.end(),
                                          [&](const animBinding& b) { return b.anim_caller == name; });
        if (binding != animBindings.end())
        {
            StartRoutine(AnimBind(trackIndex, binding->anim_called, binding->called_delay));
            callerDelay = binding->caller_delay;
            co_await WaitUnpaused(callerDelay + 0.05f);
            if (CheckAnimExist(name))
            {
                StopAllAnim();
                int track = trackIndex;
                SetAnimation(track, name, false);
            }
            else
                WarnMissing(name);
        }
        else if (CheckAnimExist(name))
        {
            // Clearing first empties settedAnims, so the animation runs on trackIndex and not on a
            // track it was given earlier.
            StopAllAnim();
            int track = trackIndex;
            const auto entry = SetAnimation(track, name, false);
            endTime = (entry ? entry->animationEnd : 0.0f) + callerDelay;
        }
        else
            WarnMissing(name);
        // InitAnimations leaves the speed at 0; without this line a sequence started after it
        // would stand still.
        SetTimeScale(1.0f);
        // The next name follows 0.05 s after the end of an unbound animation: one of 2 s holds the
        // sequence for 2.05 s, not counting pauses. A missing animation costs just the 0.05 s.
        co_await WaitUnpaused(endTime + 0.05f);
    }
    // Listeners hear of the end only for a crystal that has a name and asks for a pause; other
    // sequences finish silently.
    if (!dCrystal.name.empty() && dCrystal.do_pause) OnEndSequence.Raise(true);
}

engine::Routine SpineAnimControl::AnimBind(int trackIndex, std::string anim_name, float called_delay)
{
    // The bound animation takes the other one of tracks 0 and 1: a caller on track 0 puts it on 1,
    // and a caller on another track puts it on 0.
    const int track = trackIndex == 0 ? 1 : 0;
    co_await WaitUnpaused(called_delay + 0.05f);
    if (!CheckAnimExist(anim_name))
    {
        WarnMissing(anim_name);
        co_return;
    }
    StopAllAnim();
    int bound = track;
    SetAnimation(bound, anim_name, false);
}

// ---- tap areas and animation groups ----

std::string SpineAnimControl::NormaliseAreaName(std::string_view boundBoxName)
{
    // "almaz_1[BoundingBox]" becomes "area_1". FindGroup and BoundBoxText compare the result with
    // b_box_name as it stands, so a group's area name has to be written in this short form.
    std::string name(boundBoxName);
    for (std::size_t at = name.find("almaz"); at != std::string::npos; at = name.find("almaz", at))
        name.replace(at, 5, "area");
    static constexpr std::string_view box = "[BoundingBox]";
    for (std::size_t at = name.find(box); at != std::string::npos; at = name.find(box, at))
        name.erase(at, box.size());
    return name;
}

bool SpineAnimControl::GroupsValid() const
{
    // Without a task no group pointers were collected, so there is nothing that could have gone
    // stale.
    if (!groupsSource) return true;
    const SpineTask* task = spineTask.Get();
    // An added or removed group shows in the size and moved storage in the data pointer. In both
    // cases the pointers in animGroupSkeleton must not be followed.
    return task && &task->animGroups == groupsSource && task->animGroups.data() == groupsData &&
           task->animGroups.size() == groupsCount;
}

int SpineAnimControl::FindGroup(std::string_view boundBoxName) const
{
    if (!GroupsValid()) return -1;
    const std::string name = NormaliseAreaName(boundBoxName);
    // The search runs from the back, so the last of several groups with the same area name wins.
    // The index returned is also the track a tap uses by default.
    for (int g = static_cast<int>(animGroupSkeleton.size()) - 1; g >= 0; --g)
        if (animGroupSkeleton[static_cast<std::size_t>(g)]->b_box_name == name) return g;
    return -1;
}

void SpineAnimControl::PlayNext(std::string_view boundBoxName, bool, bool force, bool, int trackIndexForce,
                                float timeScaleForce)
{
    // The name is copied into a string because the routine can outlive the text behind the view.
    // The two unnamed flags have no effect.
    StartRoutine(ePlayNext(std::string(boundBoxName), force, trackIndexForce, timeScaleForce));
}

animGroup* SpineAnimControl::GroupForTap(std::string_view boundBoxName, bool force, int trackIndexForce,
                                         int& track)
{
    if (!GroupsValid())
    {
        engine::Log::Warning("animGroups is wrong!");
        engine::Log::Warning("anim_name is empty!");
        return nullptr;
    }
    const int g = FindGroup(boundBoxName);
    if (g < 0)
    {
        engine::Log::Info("!!! No animation for boundBoxName = " + NormaliseAreaName(boundBoxName));
        return nullptr;
    }
    // A forced track of 0 or more replaces the group's own; a negative value means that none is
    // forced.
    track = trackIndexForce >= 0 ? trackIndexForce : g;
    const engine::SkeletonAnimation* animation = Engine();
    if (!animation) return nullptr;
    // A current entry whose AnimationLast is not 0 marks the track as busy, and the tap is dropped
    // without a message unless force is set.
    if (const auto current = animation->GetState()->GetCurrent(track);
        current && current->AnimationLast() != 0.0f && !force)
        return nullptr;
    return animGroupSkeleton[static_cast<std::size_t>(g)];
}

engine::Routine SpineAnimControl::GroupTextThenTimeScale(animGroup& group, float length, float timeScaleForce)
{
    engine::Object* box = GetTextBoxTrf();
    IPelText* text = box ? box->GetComponentInChildren<IPelText>() : nullptr;
    if (!group.bboxText.empty())
    {
        // The text is held back for the time the animation takes at the given speed: 3 s at 1.5 is
        // a wait of 2 s. Without a positive speed the plain length is used.
        co_await engine::WaitSeconds(timeScaleForce > 0.0f ? length / timeScaleForce : length);
        if (text) text->SetText(std::u16string_view(group.bboxText));
    }
    else if (text)
        text->SetText(std::u16string_view());
    // A group without text reaches this line at once, as only the branch with text waits.
    SetTimeScale(timeScaleForce);
}

engine::Routine SpineAnimControl::ePlayNext(std::string boundBoxName, bool force, int trackIndexForce,
                                            float timeScaleForce)
{
    int track = 0;
    animGroup* found = GroupForTap(boundBoxName, force, trackIndexForce, track);
    if (!found) co_return;
    animGroup& group = *found;
    const std::string name = CurrentAnimName(group);
    if (name.empty()) co_return;
    const int g = FindGroup(boundBoxName);
    const auto binding = std::find_if(animBindings.begin(), animBindings.end(),
                                      [&](const animBinding& b) { return b.anim_caller == name; });
    if (binding != animBindings.end())
    {
        StartRoutine(AnimBind(g, binding->anim_called, binding->called_delay));
        // The caller of a binding starts after its own delay, while the AnimBind routine counts
        // the other delay in parallel.
        co_await engine::WaitSeconds(binding->caller_delay + 0.05f);
        if (CheckAnimExist(name)) SetAnimation(track, name, false);
    }
    else if (CheckAnimExist(name))
    {
        StopAllAnim();
        SetAnimation(track, name, false);
    }
    const engine::SkeletonAnimation* animation = Engine();
    const auto entry = animation ? animation->GetState()->GetCurrent(track) : nullptr;
    if (!entry) co_return;
    co_await GroupTextThenTimeScale(group, entry->animationEnd, timeScaleForce);
    // The index moves on after the wait for the text, so a tap accepted before that plays the same
    // animation again. It may reach the size of the list, and CurrentAnimName then turns it back:
    // two names give 0, 1, 2 and then 0.
    if (group.inxAnim < static_cast<int>(group.anim_names.size())) ++group.inxAnim;
}

void SpineAnimControl::PlayNext2(std::string_view boundBoxName, bool, bool force, bool, int trackIndexForce,
                                 float timeScaleForce)
{
    StartRoutine(ePlayNext2(std::string(boundBoxName), force, trackIndexForce, timeScaleForce));
}

engine::Routine SpineAnimControl::ePlayNext2(std::string boundBoxName, bool force, int trackIndexForce,
                                             float timeScaleForce)
{
    int track = 0;
    animGroup* found = GroupForTap(boundBoxName, force, trackIndexForce, track);
    if (!found) co_return;
    animGroup& group = *found;
    if (group.inxAnim >= static_cast<int>(group.anim_names.size())) group.inxAnim = 0;
    if (group.anim_names.empty())
    {
        engine::Log::Warning("anim_name is empty!");
        co_return;
    }
    // Only the first name is checked before the whole list is queued. Unlike ePlayNext, which
    // plays one name per tap, this plays the full list and loops its last animation.
    if (CheckAnimExist(group.anim_names.front()))
    {
        StopAllAnim();
        PlaySequence(track, group.anim_names, true);
    }
    const engine::SkeletonAnimation* animation = Engine();
    const auto entry = animation ? animation->GetState()->GetCurrent(track) : nullptr;
    if (!entry) co_return;
    co_await GroupTextThenTimeScale(group, entry->animationEnd, timeScaleForce);
}

std::string SpineAnimControl::CurrentAnimName(animGroup& group)
{
    // An index past the end starts again at 0. An empty list also ends up at 0, so the list is
    // checked before it is read.
    if (group.inxAnim >= static_cast<int>(group.anim_names.size())) group.inxAnim = 0;
    const std::string name =
        group.anim_names.empty() ? std::string() : group.anim_names[static_cast<std::size_t>(group.inxAnim)];
    if (name.empty()) engine::Log::Warning("anim_name is empty!");
    return name;
}

void SpineAnimControl::SetAnimationToEnd(std::string_view boundBoxName)
{
    if (!GroupsValid())
    {
        engine::Log::Warning("animGroups is wrong!");
        engine::Log::Warning("anim_name is empty!");
        return;
    }
    const int g = FindGroup(boundBoxName);
    if (g < 0)
    {
        engine::Log::Warning("No animation for boundBoxName = " + NormaliseAreaName(boundBoxName));
        return;
    }
    animGroup& group = *animGroupSkeleton[static_cast<std::size_t>(g)];
    const std::string name = CurrentAnimName(group);
    if (name.empty()) return;
    engine::SkeletonAnimation* animation = Engine();
    if (!animation || !CheckAnimExist(name))
    {
        Dbg::LogDevWarning("animation " + name + " not exist!!", "animation not exist", GetObject().Name(),
                           true);
        return;
    }
    // The other tracks are emptied, so the group's animation alone decides the final pose and runs
    // on the group's own track.
    StopAllAnim();
    int track = g;
    SetAnimation(track, name, false);
    // The next frame advances a thousand frame times and shows the last pose.
    animation->timeScale = 1000.0f;
    // The high speed was written to the component directly, so currentTimeScale still holds the
    // earlier one. An advance by zero seconds stays zero at any speed; the jump to the end is left
    // to the next frame.
    animation->Advance(0.0f);
    // The text is only kept here. FillTextBoxes waits at least two frames before AddAllFields
    // reads it, so a fill begun by the start above finds it in place.
    folderText = group.bboxText;
}

bool SpineAnimControl::isBoundBoxTextExist(std::string_view boundBoxName) const
{
    return !BoundBoxText(boundBoxName).empty();
}

std::u16string SpineAnimControl::BoundBoxText(std::string_view boundBoxName) const
{
    if (!GroupsValid()) return {};
    const std::string name = NormaliseAreaName(boundBoxName);
    // This search runs from the front, unlike FindGroup, and skips groups without a text. With two
    // groups for one area, the text can come from the first while a tap plays the second.
    for (const animGroup* g : animGroupSkeleton)
        if (g->b_box_name == name && !g->bboxText.empty()) return g->bboxText;
    return {};
}

engine::Object* SpineAnimControl::GetTextBoxTrf() const
{
    // The names form the outer loop, so a "text_box" is preferred to a "folder_box" in whatever
    // order the children stand. Deeper descendants are not searched.
    for (const std::string_view name : {"text_box", "folder_box"})
        for (const auto& child : GetObject().Children())
            if (child->Name() == name) return child.get();
    return nullptr;
}

void SpineAnimControl::SetTextToFolder(const std::u16string& text)
{
    // An empty text leaves the folder's present text as it is.
    if (text.empty()) return;
    for (const auto& child : GetObject().Children())
        if (child->Name() == "folder")
        {
            if (IPelText* field = child->GetComponentInChildren<IPelText>())
                field->SetText(std::u16string_view(text));
            // The search ends at the first child named "folder", even if no text field was found
            // in it.
            return;
        }
}

void SpineAnimControl::CrystalShow(std::string_view name)
{
    const std::vector<CrystalScrt*> crystals = GetObject().GetComponentsInChildren<CrystalScrt>(true);
    if (crystals.empty())
    {
        engine::Log::Warning(" - Not find BoundingBox-collider -> not show Crystal ");
        return;
    }
    // A crystal is recognised by the name of its parent object, the area it hangs on, and all
    // crystals under a parent of that name are shown.
    for (CrystalScrt* crystal : crystals)
        if (const engine::Object* parent = crystal->GetObject().Parent(); parent && parent->Name() == name)
            crystal->SetVisible(true);
}

engine::Routine SpineAnimControl::FillTextBoxes()
{
    co_await engine::NextFrame();
    // One check a frame, 300 checks at most, then one more frame.
    for (int checks = 1;; ++checks)
    {
        // The fill needs a collider on every follower. all_of is true for an empty list, hence the
        // separate check: a skeleton without followers counts as not ready and goes through all
        // 300 checks, about 5 s at 60 frames a second.
        const bool ready = !followers.empty() &&
                           std::all_of(followers.begin(), followers.end(),
                                       [](const auto& f) { return f.Get() && f.Get()->CurrentCollider(); });
        if (ready || checks >= 300) break;
        co_await engine::NextFrame();
    }
    co_await engine::NextFrame();
    AddAllFields();
    // The handlers for event texts and event sounds ignore what fires before this flag is set.
    isAnimationLoadFinished = true;
}

void SpineAnimControl::AddAllFields()
{
    if (followers.empty()) return;
    for (const auto& handle : followers)
    {
        engine::BoundingBoxFollower* follower = handle.Get();
        // A follower may still lack a collider when the checks ran out, and it is passed over
        // then.
        if (!follower || !follower->CurrentCollider()) continue;
        const std::string& areaSlot = follower->slotName;
        if (areaSlot.find("folder") == std::string::npos && areaSlot.find("text_box") == std::string::npos)
            continue;
        // One field is filled and no more: the flag ends the loop in this run and also in later
        // ones.
        if (textFieldFilled) break;
        if (engine::Object* field = follower->GetObject().FindChild("oTextF"))
        {
            field->SetLocalPosition({follower->GetObject().LocalPosition().x, 0.0f, 0.0f});
            if (IPelText* text = field->GetComponentInChildren<IPelText>())
            {
                text->FontSize(50, 15);
                text->SetText(std::u16string_view(folderText));
            }
            // Clearing the text makes the check after the loop return, so the same text does not
            // go into the text box as well.
            folderText.clear();
            textFieldFilled = true;
        }
    }
    // A text that no area's field has taken goes to the text box child instead.
    if (folderText.empty()) return;
    if (engine::Object* box = GetTextBoxTrf())
    {
        if (IPelText* text = box->GetComponentInChildren<IPelText>())
            text->SetText(std::u16string_view(folderText));
        else
            engine::Log::Warning("folder_box is null!!!");
    }
}

// ---- event sounds and texts ----

void SpineAnimControl::HandleAnimationStateEvent(engine::TrackEntry& trackEntry, const engine::Event& e)
{
    if (!isAnimationLoadFinished || !e.data) return;
    const engine::EventData& definition = *e.data;
    // Only events that carry a text pass. One with an audio path belongs to HandleEventSound, and
    // one without a name cannot be matched to an area.
    if (!definition.audioPath.empty() || definition.stringValue.empty() || followers.empty() ||
        definition.name.empty())
        return;
    for (const auto& handle : followers)
    {
        engine::BoundingBoxFollower* follower = handle.Get();
        // An area is meant when its slot name occurs anywhere in the event's name: "show_area_2"
        // reaches the slot "area_2". The first match in the list ends the search.
        if (!follower || definition.name.find(follower->slotName) == std::string::npos) continue;
        // The value 1 shows the translated text, and any other value empties the field.
        if (IPelText* text = follower->GetObject().GetComponentInChildren<IPelText>())
            text->SetText(definition.intValue == 1 ? Localization::Translate(definition.stringValue)
                                                   : std::string());
        return;
    }
}

void SpineAnimControl::HandleEventSound(engine::TrackEntry& trackEntry, const engine::Event& e)
{
    if (!isAnimationLoadFinished || e.audioPath.empty()) return;
    const std::string animName = trackEntry.GetAnimation().name;
    const auto known = audios.find(e.audioPath);
    if (known == audios.end())
    {
        // Fetched when it first fires and kept for later firings; only the lesson's audio
        // folder is asked.
        const std::string file = EventAudioFile(e.audioPath);
        if (file.empty()) return;
        // The clip may arrive after this component, the track entry and the event have gone. The
        // callback therefore holds a handle, which it checks, and copies of the path, name and
        // volume.
        const engine::Handle<SpineAnimControl> self(this);
        const std::string audioPath = e.audioPath;
        const float volume = e.volume;
        Storage::GetAudioSource(file,
                                [self, audioPath, animName, volume](std::unique_ptr<engine::AudioClip> clip)
                                {
                                    SpineAnimControl* control = self.Get();
                                    // A failed fetch leaves no entry in audios, so the next firing
                                    // tries again.
                                    if (!control || !clip) return;
                                    const int id = control->AddEventSound(audioPath, std::move(clip));
                                    // A skeleton muted meanwhile keeps the sound for later.
                                    if (!control->muteSpineAudio)
                                        control->PlayAudioSource(StreamingAudioSourceInterop::GetById(id),
                                                                 animName, volume);
                                });
        return;
    }
    // Muting is checked after the lookup, so a sound first fired while muted is still fetched and
    // is ready once muting ends.
    if (muteSpineAudio) return;
    PlayAudioSource(StreamingAudioSourceInterop::GetById(known->second), animName, e.volume);
}

std::string SpineAnimControl::EventAudioFile(std::string_view audioPath)
{
    // Only the file name is kept, so the path stays inside the lesson's audio folder.
    const std::string name = std::filesystem::path(audioPath).stem().string();
    // The folder and the extension are gone by now: "sfx/door.wav" has become "door". A path
    // ending in a slash leaves an empty name, and ".." stays as it is; both give an empty result,
    // on which HandleEventSound returns.
    if (name.empty() || name == "..") return {};
    const Task* current = Task::CurrentTask();
    const auto lesson = current ? current->lesson.lock() : nullptr;
    // The folder is joined without a separator, so audiosPath has to end with one: "audio/" and
    // "door" give "audio/door." and the extension. Without a lesson the bare file name is used.
    return (lesson ? lesson->audiosPath : std::string()) + name + "." +
           CommonUtils::GetAudioFormatExtension();
}

int SpineAnimControl::AddEventSound(const std::string& audioPath, std::unique_ptr<engine::AudioClip> clip)
{
    auto source = std::make_unique<StreamingAudioSourceInterop>(audioPath, GetObject(), false);
    source->SetClip(std::move(clip));
    source->SetOutputGroup(engine::AudioGroup::Voiceover);
    const int id = source->Id();
    // An event that fires again before its clip has arrived starts a second fetch. The later clip
    // then replaces the earlier source, so there is one source for a path.
    if (const auto old = audios.find(audioPath); old != audios.end())
        std::erase_if(eventSources, [&](const auto& s) { return s->Id() == old->second; });
    audios[audioPath] = id;
    // eventSources owns the source, while audios holds just its id. The id has to be read before
    // the pointer is moved away.
    eventSources.push_back(std::move(source));
    return id;
}

void SpineAnimControl::PlayAudioSource(StreamingAudioSourceInterop* audioSource, const std::string& animName,
                                       float audioVolume)
{
    AudioControlBase* voice = PelluviaController::voiceOverAudio.Get();
    if (!audioSource || !audioSource->IsValid() || !voice) return;
    const int id = voice->PlayNewAudioSourceOnce(*audioSource, audioVolume);
    // The id of the playback is noted with the animation's name, which is how StopSpineAudio finds
    // the sounds to end with that animation.
    spineAudiosForStopIdxs.emplace(id, animName);
}

void SpineAnimControl::StopSpineAudio(std::string_view animName)
{
    for (auto it = spineAudiosForStopIdxs.begin(); it != spineAudiosForStopIdxs.end();)
    {
        if (it->second != animName)
        {
            ++it;
            continue;
        }
        // A source that no longer exists is not an error; its entry is simply removed.
        if (StreamingAudioSourceInterop* source = StreamingAudioSourceInterop::GetById(it->first))
            source->Stop();
        // erase returns the next entry, so the loop steps on by itself only where it skips one.
        it = spineAudiosForStopIdxs.erase(it);
    }
}

void SpineAnimControl::DestroyAllAudioSrsOncePlay()
{
    // This ends all routines of the component, so running sequences, text fills and delayed track
    // clears stop along with the sounds.
    StopAllRoutines();
    for (const auto& [path, id] : audios)
        StreamingAudioSourceInterop::DestroyById(id);
    audios.clear();
    eventSources.clear();
    spineAudiosForStopIdxs.clear();
}

void SpineAnimControl::OnDestroy()
{
    DestroyAllAudioSrsOncePlay();
}

} // namespace pelluvia
