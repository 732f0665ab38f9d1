#pragma once

#include "app/PelluviaController.h"
#include "content/tasks/objVisibility.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"
#include "engine/core/Signal.h"

#include <string>
#include <vector>

namespace pelluvia
{

class SpineAnimControl;

// Makes an object of an animated story clickable and lets it appear, disappear, blink, swing
// or alternate two skeleton animations. A press on its collider raises the one static
// OnClickVisibility with the index of the story object it stands for; the screens that
// listen decide what the click means. Times in seconds. Lives on its object. Main thread.
class Visibility final : public PelluviaController
{
public:
    static inline engine::Signal<int> OnClickVisibility;

    int storyItemIdx = -1;

    bool IsDone() const { return isDone; }
    // true raises OnClickVisibility(storyItemIdx); false only clears the flag.
    void SetIsDone(bool value);
    bool isVisible() const { return _visible; }
    void SetVisible(bool value);
    bool IsSelect() const { return isSelect; }

    // Shows the object and starts the effects of the rule's start action.
    void DoActionStart(const objVisibility& visibility);
    // Hides the object and stops its blinking.
    void DoActionEnd(const objVisibility& visibility);
    // Turns to -45 degrees in 0.3 s, then swings between +45 and -45 in 0.6 s for ever.
    void EffectRotation(float delay, float speed);
    // After `delay`, and `delay` more of unpaused time, toggles the picture every `frequency`
    // seconds while the object stays visible and not done.
    void EffectBlink(float delay, float frequency);
    // Plays animNames[0] and animNames[1] in turn, once each, on `trackIdx`.
    void EffectAnimSpine(const std::vector<std::string>& animNames, SpineAnimControl& animControl,
                         int trackIdx);
    // Pauses (true) or resumes every tween of the object and the blink clock.
    void SetPause(bool value);

    void OnMouseDownS() override;

private:
    engine::Routine BlinkIe(float delay, float frequency);
    // Counts `seconds` of unpaused frame time; with endWhenHidden, a hidden object ends the
    // wait at once with its picture off.
    engine::Routine WaitUnpaused(float seconds, bool endWhenHidden);
    // Shows or hides the picture and the sparkles without touching _visible.
    void ShowPicture(bool value);

    bool isDone = false;
    bool _visible = false;
    bool isSelect = false;
    int idxLast = 1;
    bool _pause = false;
    engine::RoutineHandle lastRoutine;
};

} // namespace pelluvia
