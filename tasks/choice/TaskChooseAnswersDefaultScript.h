#pragma once

#include "tasks/choice/TaskChooseAnswersScript.h"

#include <functional>
#include <string>
#include <vector>

namespace pelluvia
{

// The text-plate screen of the default and bubble views (and of any view without a screen of
// its own): one plate per answer, with its picture when it has one, in a grid or, when the work
// area scrolls, in a column of text panels. Chosen plates take the stroke colour and a larger
// scale; selection happens on release. Sizes are scene units.
class TaskChooseAnswersDefaultScript : public TaskChooseAnswersScript
{
public:
    // With the screen's default areas (the task gives none), the plates take the empty second
    // work area below the first as well; then the frame's areas step.
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider) override;
    engine::Object* GetAreaPrefabs() override;
    void SetAreasGridProperty(engine::Vec2& areaPadding, engine::Vec2& areaSpacing,
                              engine::Color& areasColor) override;
    void SetItemsToAreas(engine::Object* prefObj,
                         const std::vector<std::shared_ptr<engine::Texture>>& textures,
                         const std::vector<engine::Color>& areasColors, const std::vector<std::string>& texts,
                         bool isBgTextures) override;
    void ClickDownItemEffect(int idx, bool isSelect, bool isLoad) override;
    void ClickUpItemEffect(int idx, bool isClickOutsideButton) override;
    void RunAnimOnStart() override;
    bool AnimHelperT(int targetAnswerIdx) override;

    // The plate and text colours of one item, chosen or not.
    void SetColorTextPlate(int idx, bool isSelect);
    // The start-up hint that the plates scroll: down a tenth of the screen and back.
    void ScrollAnimOnStart(std::function<void()> callback);
    // The hand taps the item and moves down by half an item.
    bool AnimHelperNew(int answIdx);
    // One copy of the text template per cell, inside the cell less one padding unit.
    std::vector<engine::Object*> CreateTextObjs(const engine::Object& prefTextObj,
                                                engine::Object& areasParent,
                                                const std::vector<std::string>& texts);

private:
    // The cell colour of each plate as the grid filled it; a plate whose stroke colour is clear
    // shows it (the plate and its stroke are one sprite).
    std::vector<engine::Color> cellColors;
};

} // namespace pelluvia
