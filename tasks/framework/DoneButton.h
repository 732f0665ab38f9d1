#pragma once

#include "tasks/toolkit/DraggablePanel.h"

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/core/Signal.h"

#include <functional>
#include <string_view>
#include <vector>

namespace engine
{
class Instance;
class Object;
} // namespace engine

namespace pelluvia
{

class AnswerItems;
class ButtonS_UI;

// The slide-in done button of the new navigation style: a wide blue button whose left part
// holds the task's answer-stars row and whose right part may hold a tick. It slides
// horizontally between its hidden and shown positions (DraggingHandler); the navigation bar
// slides it with its modes, the task framework fills its stars and listens to its click, the
// pull-down panel flies its stars into the current thumbnail, the reward sequence hides it. They
// reach it through PelluviaController::_DoneButton and skip their step while it is empty.
//
// Scene units (p the padding unit). The button object is named as asked and owns the component,
// the stars row and the tick; both die with it. A click raises the done event once, until the
// navigation bar clears isDoneButtonClick on entering its done-question mode; none while the
// loading indicator shows. Main thread only.
class DoneButton final : public DraggablePanel
{
public:
    // The button under parentTrf at its hidden position; with isTick the tick "TickObj" takes the
    // right 30 % of its width. nullptr when the button cannot be made.
    static DoneButton* CreateNewObj(std::string_view name, engine::Object* parentTrf, engine::Vec2 size,
                                    engine::Vec3 doneButtonShownPos, engine::Vec3 doneButtonHiddenPos,
                                    bool isTick);

    // Replaces the stars row: answerCount stars (minCount of them counting), selectedAnswerCount
    // of them given (gold when isStarsAnswersCorrect, else grey).
    void SetAnswerCount(int answerCount, int selectedAnswerCount, int minCount, bool isStarsAnswersCorrect);
    // Forwards to the row; nothing without one.
    void SetAnswerSelected(int selectedAnswerCount, int minCount, bool isStarsAnswersCorrect);
    // Flies the row's stars one a frame under newParent to positions[i] (world) in 0.5 s each,
    // sized sizes[i]; ends when the last flight has, at most 300 frames later. Nothing without a
    // row, or with fewer stars than positions (or sizes).
    engine::Routine AnimAnswItemsIe(std::vector<engine::Vec3> positions, std::vector<engine::Vec2> sizes,
                                    engine::Object* newParent);
    // Destroys every star of the row (the row stays); destroys the row.
    void DestroyAnswItems();
    void DestroyAnswrItems();
    // Has no effect.
    void RefreshCurrentAnswItems() {}

    // One subscriber: a later one replaces the earlier; the subscription ends with `subscriber`.
    void SubscribeToDoneButtonEvent(const engine::Instance& subscriber, std::function<void(bool)> callback);
    void UnSubscribeToDoneButtonEvent() { OnDoneEvent.Clear(); }

    ButtonS_UI* ButtonScrt() const { return buttonScrt.Get(); }
    AnswerItems* AnswerItemsRow() const { return answerItems.Get(); }
    // Share of the width the stars row takes: 0.7 with a tick, 1 without.
    float StarsWidthShare() const { return starsWidtPc; }

    // A click was reported; the navigation bar clears it when it enters its done-question mode.
    bool isDoneButtonClick = false;

    void Update() override;

    // Frames the star flight waits for its last tween at most.
    static constexpr int maxFlightFrames = 300;
    static constexpr float flightSeconds = 0.5f;

private:
    engine::Handle<ButtonS_UI> buttonScrt;
    engine::Handle<AnswerItems> answerItems;
    float starsWidtPc = 1.0f;
    engine::Signal<bool> OnDoneEvent;
};

} // namespace pelluvia
