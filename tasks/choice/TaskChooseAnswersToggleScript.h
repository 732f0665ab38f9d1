#pragma once

#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace pelluvia
{

class ToggleS;

// The true-or-not screen of a choose-answers task: one statement per plate, stacked down the
// work area (a scrolling list when the area scrolls), each with an optional picture at its left
// end and a three-state switch (no, unknown, yes) with a label above it at its right end. The
// child sets every correct statement to yes and every wrong one to no; 0.2 s after the last
// change the switches are checked. The frame saves the states as signed answer ids (+id yes,
// -id no) and restores them; a restored switch shows its side with the plate's colours and its
// label, as if the child had moved it. Sizes are scene units; the switches are ToggleS widgets
// under their plates and live with the screen.
class TaskChooseAnswersToggleScript final : public TaskChooseAnswersScript
{
public:
    // ---- TaskScript hook ----
    void RunAnimOnStart() override;

    // ---- frame operations ----
    engine::Object* GetAreaPrefabs() override;
    void SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                              engine::Color& areasColor) override;
    void SetItemsToAreas(engine::Object* prefObj,
                         const std::vector<std::shared_ptr<engine::Texture>>& textures,
                         const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts,
                         bool isBgTextures) override;
    void OnAfterLoadResult() override;
    void ClickUpItemEffect(int idx, bool isClickOutsideButton) override;
    void ClickDownItemEffect(int idx, bool isSelect, bool isLoad) override {}
    bool CheckAllCorrect(bool isLoad) override;
    bool AnimHelperT(int targetAnswerIdx) override;

    // Turns the plates into statement rows with their pictures, switches and labels, and
    // sizes the scrolling list to them.
    void CreateAnswerObjects(const std::vector<std::shared_ptr<engine::Texture>>& textures);
    // The child moved switch `id` (its plate's position): the plate and label follow at once;
    // the check runs 0.2 s after the last change.
    void OnTogglingState(int id);
    engine::Routine OnTogglingCo(int id);
    // The plate's colour, sprite and text colour for a yes (isSelect) or another state.
    void SetColorTextPlate(int idx, bool isSelect);
    // The start-up hint that the list scrolls.
    void ScrollAnimOnStart(std::function<void()> callback);
    // The hand taps the knob; in an automatic test it drags it to the side the answer needs.
    bool AnimHelperNew(engine::Object& targetTr, bool isCorrect);

    // The first plate (in order) whose switch the child still has to move: a true statement not
    // at yes, a wrong one at yes, or one never moved; -1 when every switch stands right.
    int FirstPlateNeedingChild() const;
    // The switch of plate idx, or null.
    ToggleS* ToggleAt(int idx) const;

    std::u16string toggleTextOn = u"YES";
    std::u16string toggleTextUnknown = u"?";
    std::u16string toggleTextOff = u"NO";
    engine::RoutineHandle onToggling;

private:
    // World y (scene units) of the scrolling list's lower edge: the work area's, or the bar's top
    // for a list that outgrew a plain area.
    float listBottom = 0.0f;
    // The plate, its item state and the switch label as the switch now stands.
    void ShowSwitchState(int id);
};

} // namespace pelluvia
