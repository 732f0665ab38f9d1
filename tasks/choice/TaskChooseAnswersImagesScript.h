#pragma once

#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Routine.h"
#include "engine/core/RoutineHandle.h"

#include <string>
#include <vector>

namespace pelluvia
{

class TextPanel;

// The picture screen of the Images view: round pictures with a caption bubble (Circle items),
// wide plates with picture and fitted text (Rect) or square tiles with picture, text and an
// optional check box (Square). A tap shows the answer's text above the item for a moment, rings
// a bell and plays the answer's sound; chosen tiles tick their check box. Sizes are scene units;
// the items live under the work area with the screen.
class TaskChooseAnswersImagesScript : public TaskChooseAnswersScript
{
public:
    void SetOnStart() override;
    // With the default areas the pictures take the whole room down to the navigation bar: the
    // second default area holds nothing of this view and would leave the lower half empty. The
    // music menu keeps its areas as they are.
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
    bool AnimHelperT(int targetAnswerIdx) override;

    // Captions of the round items from texShortNames (texts is not used).
    void SetImageTexts(const std::vector<engine::Object*>& itemsObjs, const std::vector<std::string>& texts);
    // Keeps the panel up for 0.08 s a character (at least 0.5 s), then fades it out over 0.9 s
    // while it floats to local y = posY in 1 s.
    engine::Routine ShowTextWithDelayIe(engine::Object& textPanel, float posY);

    // The delayed-text routine while it runs.
    engine::RoutineHandle ShowTextWithDelayCo;

private:
    // The round picture of `item` made smaller and raised, its top kept, so that it ends half a
    // padding above the caption bubble instead of running under the caption; item-local units.
    static void RaisePicture(engine::Object& item, const engine::Object& bubble);
    // The check box of item idx shows the selection (isOn) as tint or sprite.
    void SetCheckBox(int idx, bool isOn);
    // The text panel of item idx above the item, fading to alpha in 0.1 s.
    void PlaceTextPanel(int idx, float alpha);
    TextPanel* PanelOf(int idx) const;
};

} // namespace pelluvia
