/*
 * Turns mouse presses, moves and releases on answer buttons into taps and drags, and directs the
 * helper hand to the button to show next. UpdateAnswers has no effect until SetTaskScript has
 * supplied the screen; each call handles a press or release first, then the drag, then a newly
 * given answer. A press picks buttonAnim and sets state to 0 at the rest place or 1 at the
 * pulled-out place, and later calls work from both until another press. AnimHelper compares the
 * same two places to choose the hand's movement.
 */
#include "tasks/choice/AnswerButtonsInput.h"

#include "tasks/choice/ChoiceSupport.h"
#include "audio/AudioSoundControl.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "tasks/choice/AwButtonAnim.h"
#include "tasks/choice/TaskChooseAnswersPositionedButtonsScript.h"
#include "tasks/framework/HandHelper.h"
#include "ui/text/IPelText.h"
#include "ui/widgets/InputS.h"
#include "ui/widgets/ItemAnim.h"

#include "engine/core/Camera.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace pelluvia
{

namespace
{

// Rest and pulled-out places are compared on the local x they were laid out at.
bool AtX(float x, float target)
{
    // The limit is exclusive: 100.4 counts as being at 100, 100.5 does not.
    return std::abs(x - target) < 0.5f;
}

// Decides the pull direction: a button whose text is exactly "right" is pulled out towards smaller
// x, any other towards larger x.
bool IsRight(const ItemAnim& anim)
{
    return anim.text == u"right";
}

} // namespace

void AnswerButtonsInput::SetTaskScript(TaskChooseAnswersPositionedButtonsScript& screen)
{
    taskScript = &screen;
    task = screen.task;
}

// The object under the pointer; null when nothing is hit, and also without a camera or physics
// system, so callers treat these cases alike.
engine::Object* AnswerButtonsInput::RayHit(engine::Vec3 mouse) const
{
    const engine::Camera* camera = PelluviaController::mainCamera.Get();
    const auto* physics = GetWorld().GetSystem<engine::Physics>();
    if (!camera || !physics) return nullptr;
    const auto hit =
        physics->Raycast(camera->ScreenPointToRay({mouse.x, mouse.y}), PelluviaController::RayDistance);
    return hit ? hit->object : nullptr;
}

// Keeps the distance between pointer and button so that the button does not jump when grabbed:
// pointer 120 on a button at 100 stores 20, and pointer 150 then puts it at 130. The start point
// is taken anew, so a drag that grew out of a Radio press measures its shift from here, not from
// the press.
void AnswerButtonsInput::BeginDrag(float pointerX)
{
    AwButtonAnim* button = buttonAnim.Get();
    if (!button) return;
    dragEnd = false;
    mouseDragStartedPosX = pointerX;
    dragObjShiftPosX = pointerX - button->GetObject().Position().x;
    dragCan = true;
    dragBegan = true;
}

// Returns false while a drag is in progress and true otherwise, also when there is no screen.
bool AnswerButtonsInput::UpdateAnswers(engine::Vec3 mouse, engine::Vec3 drag)
{
    TaskChooseAnswersPositionedButtonsScript* screen = taskScript.Get();
    if (!screen) return true;
    if (InputS::GetMouseButtonDown(0))
    {
        engine::Object* hit = RayHit(mouse);
        if (hit && (hit->Name() == "Radio" || hit->Name() == "AwButton"))
        {
            screen->StopAnimOnStartCo();
            buttonCoreDown = hit->Name() == "Radio";
            // Radio is a child of the button, and the animation components are looked up on the
            // button itself, so a Radio hit moves up to its parent.
            engine::Object* object = buttonCoreDown ? hit->Parent() : hit;
            AwButtonAnim* button = object ? object->GetComponent<AwButtonAnim>() : nullptr;
            ItemAnim* anim = object ? object->GetComponent<ItemAnim>() : nullptr;
            if (button && anim)
            {
                buttonAnim = button;
                button->DoKillAnimEffect();
                // The others give way to the button in hand, not it to one handled before.
                for (engine::Object* other : screen->answerObjects)
                    if (AwButtonAnim* otherButton = other ? other->GetComponent<AwButtonAnim>() : nullptr)
                        otherButton->isShown = false;
                // Set after the loop, because the loop also clears this button's flag when it is
                // among answerObjects.
                button->isShown = true;
                const float x = object->LocalPosition().x;
                // A button caught between the two places matches neither test and leaves state
                // unchanged.
                if (AtX(x, anim->startPosition.x))
                    state = 0;
                else if (AtX(x, anim->targetPosition.x))
                    state = 1;
                // The least movement that counts as a drag, a tenth of the button's width: 30 for
                // a width of 300. With a background of 500, dragDistanceMax is 200, the furthest a
                // resting button follows the pointer.
                dragDistance = 0.1f * button->buttonWidth;
                dragDistanceMax = button->buttonBkgWidth - button->buttonWidth;
                anim->anim_speedLine = movingSpeed;
                ChoiceSupport::PlayOnce(&AudioSoundControl::buttonClickDown);
                // A press on Radio may still become a tap or a drag, so dragging waits for enough
                // movement. A press on the button body starts a drag at once and therefore never
                // counts as a tap.
                if (buttonCoreDown)
                {
                    mouseDragStartedPosX = drag.x;
                    dragCan = false;
                    dragBegan = false;
                }
                else
                {
                    BeginDrag(drag.x);
                }
            }
        }
    }
    else if (InputS::GetMouseButtonUp(0))
    {
        if (engine::Object* hit = RayHit(mouse))
        {
            if (hit->Name() == "Radio" && buttonCoreDown) buttonCoreUp = true;
            AwButtonAnim* button = buttonAnim.Get();
            ItemAnim* anim = button ? button->Anim() : nullptr;
            if (buttonCoreDown && buttonCoreUp && !dragBegan && button && anim)
            {
                ChoiceSupport::PlayOnce(&AudioSoundControl::buttonClickUp);
                // A tap on a resting button only pulls it out; the answer is checked or unchecked
                // by a tap on a button that was already out when pressed. state is not updated
                // here but read again from the position at the next press.
                if (state == 1)
                {
                    // With a single choice the other answers are unchecked first. The tapped
                    // button is left out so that ToggleCheck still finds its own mark as it was.
                    if (screen->choiceSingle)
                        for (engine::Object* other : screen->answerObjects)
                            if (AwButtonAnim* otherButton =
                                    other ? other->GetComponent<AwButtonAnim>() : nullptr;
                                otherButton && otherButton != button)
                                otherButton->Uncheck();
                    button->ToggleCheck();
                    // Checking an answer reaches CheckAllCorrect through isAnswerGiven at the end
                    // of this same call; unchecking calls it directly.
                    if (button->IsChecked())
                        ClickUpItemEffect(anim->idMark);
                    else
                        screen->CheckAllCorrect(false);
                }
                if (state == 0)
                {
                    anim->animToTargetLine(true);
                    button->isShown = true;
                }
                else
                {
                    button->isShown = false;
                }
                button->IsEnabled(true);
            }
            buttonCoreDown = false;
            buttonCoreUp = false;
        }
        // Kept outside the hit test so that a drag released over empty space ends too. The drag
        // block below settles the button in this same call.
        if (dragBegan) dragEnd = true;
    }

    AwButtonAnim* button = buttonAnim.Get();
    ItemAnim* anim = button ? button->Anim() : nullptr;
    // Turns a held Radio press into a drag: with dragDistance 30 and a press at 100, it starts
    // once the pointer is past 130 or below 70.
    if (buttonCoreDown && !dragBegan && InputS::GetMouseButton(0) &&
        std::abs(mouseDragStartedPosX - drag.x) > dragDistance)
        BeginDrag(drag.x);
    if (dragBegan && button && anim)
    {
        // Start minus current, so a positive shift means the pointer moved towards smaller x: from
        // 400 to 350 gives 50.
        mouseDragShiftX = mouseDragStartedPosX - drag.x;
        const float shift = mouseDragShiftX;
        const bool right = IsRight(*anim);
        // The button follows only away from the place it started at: outwards from rest, up to
        // dragDistanceMax, or back inwards when it was out, with no such limit.
        const bool follows = right ? ((shift < 0.0f && state == 1) ||
                                      (shift > 0.0f && state == 0 && std::abs(shift) < dragDistanceMax))
                                   : ((shift > 0.0f && state == 1) ||
                                      (shift < 0.0f && state == 0 && std::abs(shift) < dragDistanceMax));
        engine::Object& object = button->GetObject();
        if (follows && !dragEnd)
        {
            const engine::Vec3 at = object.Position();
            object.SetPosition({drag.x - dragObjShiftPosX, at.y, at.z});
        }
        button->isShown = true;
        if (dragEnd)
        {
            // Past dragDistance the direction of the drag picks the end place. A shorter drag
            // returns the button to the place given by state: with a limit of 30, a shift of 20
            // undoes itself.
            if (std::abs(shift) > dragDistance)
            {
                ChoiceSupport::PlayOnce(&AudioSoundControl::dragSound);
                const bool out = right ? shift > 0.0f : shift <= 0.0f;
                if (out)
                    anim->animToTargetLine(true);
                else
                    anim->animToStartLine(true);
                button->IsEnabled(true);
            }
            else if (state == 1)
            {
                anim->animToTargetLine(true);
            }
            else
            {
                anim->animToStartLine(true);
            }
            // buttonCoreDown is cleared here as well because a release over nothing skips the
            // reset above; left set, a later press on empty space could start dragging this button
            // again.
            dragBegan = false;
            dragEnd = false;
            buttonCoreDown = false;
        }
    }
    if (isAnswerGiven)
    {
        screen->CheckAllCorrect(false);
        isAnswerGiven = false;
    }
    return !dragBegan;
}

// Plays the answer's voice-over if it has one and marks the answer as given. An index out of range
// or an empty path only skips the sound.
void AnswerButtonsInput::ClickUpItemEffect(int selectIdx)
{
    TaskChooseAnswersPositionedButtonsScript* screen = taskScript.Get();
    const TaskChooseAnswers* model = screen ? screen->task : nullptr;
    if (model && selectIdx >= 0 && static_cast<std::size_t>(selectIdx) < model->answers.size() &&
        !model->answers[selectIdx].imageSoundPath.empty())
        screen->playVoiceover4Answer(model->answers[selectIdx].imageSoundPath);
    isAnswerGiven = true;
}

// Works out the hand's path in world coordinates, from Radio to where it ends up when pulled out.
// The text and collider sizes are local, hence the scale: text 200, knob 40 and scale 0.5 give a
// travel of 110. A missing Text or collider counts as 0, and a missing Radio falls back to the
// button's position.
void AnswerButtonsInput::GetAwButtonPos(const AwButtonAnim& button, engine::Vec3& startPos,
                                        engine::Vec3& endPos) const
{
    const engine::Object& object = button.GetObject();
    const engine::Object* radio = object.FindChild("Radio");
    startPos = radio ? radio->Position() : object.Position();
    float knob = 0.0f;
    if (const auto* box = radio ? radio->GetComponent<engine::BoxCollider>() : nullptr) knob = box->size.x;
    float text = 0.0f;
    if (const engine::Object* label = object.FindChild("Text"))
        if (const IPelText* pel = label->GetComponent<IPelText>()) text = pel->TextContainerSize().x;
    const ItemAnim* anim = button.Anim();
    const float travel = (text + knob / 2.0f) * object.LossyScale().x;
    endPos = startPos;
    endPos.x += anim && IsRight(*anim) ? -travel : travel;
}

// For a button already out, the script uses move1 and move2 and ignores move3; otherwise it goes
// through all three points.
void AnswerButtonsInput::DoAnimHelper(bool isTargetPos, engine::Vec3 move1, engine::Vec3 move2,
                                      engine::Vec3 move3)
{
    HandHelper* hand = HandHelper::Instance();
    if (!hand) return;
    hand->AnimHelper(move1, move2, move3,
                     isTargetPos
                         ? "move1(1.0);click(0.2);down(0.2);upfake(0.2);move2(1.0);"
                         : "move1(1.0);click(0.5);move2(0.4);click(0.2);down(0.2);upfake(0.2);down(0.1);"
                           "move3(1.0);up(0.1);",
                     true);
}

// Directs the hand to one answer and returns whether there was one to show. A negative
// targetAnswerIdx lets the method choose; any other value is a position among the answer objects
// that have an AwButtonAnim. Correct answers are matched by itemId, not by that position.
bool AnswerButtonsInput::AnimHelper(int targetAnswerIdx)
{
    TaskChooseAnswersPositionedButtonsScript* screen = taskScript.Get();
    if (!screen) return false;
    const std::vector<int> correct = screen->GetCorrectAnswIdxs();
    std::vector<AwButtonAnim*> buttons;
    for (engine::Object* object : screen->answerObjects)
        if (AwButtonAnim* button = object ? object->GetComponent<AwButtonAnim>() : nullptr)
            buttons.push_back(button);
    const auto isCorrect = [&correct](const AwButtonAnim& button)
    {
        const ItemAnim* anim = button.Anim();
        return anim && std::find(correct.begin(), correct.end(), anim->itemId) != correct.end();
    };
    int index = targetAnswerIdx;
    // Takes the first correct answer not yet checked: if buttons 1 and 3 are correct and 1 is
    // checked, index becomes 3.
    for (std::size_t i = 0; index < 0 && targetAnswerIdx < 0 && i < buttons.size(); ++i)
        if (isCorrect(*buttons[i]) && !buttons[i]->IsChecked()) index = static_cast<int>(i);
    // Nothing left to check: the hand shows unchecking a wrong one.
    for (std::size_t i = 0; index < 0 && !screen->choiceSingle && i < buttons.size(); ++i)
        if (!isCorrect(*buttons[i]) && buttons[i]->IsChecked()) index = static_cast<int>(i);
    AwButtonAnim* target =
        index >= 0 && static_cast<std::size_t>(index) < buttons.size() ? buttons[index] : nullptr;
    // Nothing to show, or an index past the list: a hand still moving from an earlier call is
    // stopped.
    if (!target)
    {
        if (HandHelper* hand = HandHelper::Instance()) hand->AnimHelperStop(false);
        return false;
    }
    engine::Vec3 start;
    engine::Vec3 end;
    GetAwButtonPos(*target, start, end);
    const engine::Vec3 lowered{start.x, start.y - HandHelper::Size().y / 2.0f, start.z};
    const ItemAnim* anim = target->Anim();
    const float x = target->GetObject().LocalPosition().x;
    // A button that is out needs only a tap, a resting one must be pulled out first, and one in
    // between has no settled position yet, so the hand waits for it.
    if (anim && AtX(x, anim->targetPosition.x))
        DoAnimHelper(true, start, lowered, engine::Vec3(0.0f));
    else if (anim && AtX(x, anim->startPosition.x))
        DoAnimHelper(false, start, end, lowered);
    else
        StartRoutine(AnimHelperLatence(target));
    return true;
}

// Waits, for at most about 10 seconds of frame time, until the button's animation is complete or
// it reaches either place, then starts the hand. It takes a handle because the button may be gone
// after any frame, so the pointer is fetched again on each pass.
engine::Routine AnswerButtonsInput::AnimHelperLatence(engine::Handle<AwButtonAnim> button)
{
    float waited = 0.0f;
    while (waited < 10.0f)
    {
        const AwButtonAnim* current = button.Get();
        const ItemAnim* anim = current ? current->Anim() : nullptr;
        if (!anim || anim->IsYoYoComplete()) break;
        const float x = current->GetObject().LocalPosition().x;
        if (AtX(x, anim->startPosition.x) || AtX(x, anim->targetPosition.x)) break;
        co_await engine::NextFrame();
        waited += GetWorld().GetTime().deltaTime;
    }
    // The loop also ends when the button is gone, so it is checked once more before use.
    AwButtonAnim* current = button.Get();
    if (!current) co_return;
    engine::Vec3 start;
    engine::Vec3 end;
    // Measured only now, since the button may have moved during the wait.
    GetAwButtonPos(*current, start, end);
    DoAnimHelper(false, start, end, {start.x, start.y - HandHelper::Size().y / 2.0f, start.z});
}

} // namespace pelluvia
