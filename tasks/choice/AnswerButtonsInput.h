#pragma once

#include "app/PelluviaController.h"
#include "tasks/choice/AwButtonAnim.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"

namespace pelluvia
{

class TaskChooseAnswers;
class TaskChooseAnswersPositionedButtonsScript;

// The input of the slide-out answer buttons on the "AwButtons" object: the child pulls a
// button out or pushes it back by dragging it sideways, slides it out with a tap on its knob
// and, once it is out, checks or unchecks its answer with another tap. Answers go to the
// choose-answers frame; the idle hand shows the same moves. Pointer travel is measured in
// scene units (the world point under the pointer). Main thread only; it lives with "AwButtons".
class AnswerButtonsInput final : public PelluviaController
{
public:
    void SetTaskScript(TaskChooseAnswersPositionedButtonsScript& screen);
    // One frame: mouse in screen pixels, drag the world point under it; false while a drag runs.
    bool UpdateAnswers(engine::Vec3 mouse, engine::Vec3 drag);
    void ClickUpItemEffect(int selectIdx);
    bool AnimHelper(int targetAnswerIdx);
    // The knob's world position and the point a hand drag pulls it out to.
    void GetAwButtonPos(const AwButtonAnim& button, engine::Vec3& startPos, engine::Vec3& endPos) const;
    void DoAnimHelper(bool isTargetPos, engine::Vec3 move1, engine::Vec3 move2, engine::Vec3 move3);

    TaskChooseAnswers* task = nullptr;
    engine::Handle<TaskChooseAnswersPositionedButtonsScript> taskScript;
    int state = 0;
    float movingSpeed = 1000.0f;
    engine::Handle<AwButtonAnim> buttonAnim;
    bool buttonCoreDown = false;
    bool buttonCoreUp = false;
    float mouseDragStartedPosX = 0.0f;
    bool dragCan = false;
    bool dragBegan = false;
    bool dragEnd = false;
    float dragObjShiftPosX = 0.0f;
    float mouseDragShiftX = 0.0f;
    float dragDistance = 0.0f;
    float dragDistanceMax = 0.0f;
    bool isAnswerGiven = false;

private:
    engine::Routine AnimHelperLatence(engine::Handle<AwButtonAnim> button);
    void BeginDrag(float pointerX);
    engine::Object* RayHit(engine::Vec3 mouse) const;
};

} // namespace pelluvia
