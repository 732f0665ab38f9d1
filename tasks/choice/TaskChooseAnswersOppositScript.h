#pragma once

#include "tasks/choice/TaskChooseAnswersScript.h"

#include "engine/core/Math.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The screen of the Opposites view: every answer is a round two-sided card, its picture and
// caption in front and the opposite picture and caption on the back. A tap turns the card over
// and chooses it, a second tap turns it back and takes it back; the bubble lists the chosen
// answers. Sizes are scene units; the cards live under the work area with the screen.
class TaskChooseAnswersOppositScript : public TaskChooseAnswersScript
{
public:
    void SetOnStart() override;
    void SetAreas(std::vector<Task::Area>& areasData, engine::BoxCollider* bkgCollider) override;
    engine::Object* GetAreaPrefabs() override;
    void CreateAnswersButtons(engine::Object* prefObj, engine::Object& parentArea,
                              const std::vector<std::shared_ptr<engine::Texture>>& textures,
                              const std::vector<std::shared_ptr<engine::Texture>>* texturesOpp) override;
    void ClickDownItemEffect(int idx, bool isSelect, bool isLoad) override;
    void ClickUpItemEffect(int idx, bool isClickOutsideButton) override;
    bool AnimHelperT(int targetAnswerIdx) override;
    void SaveResult() override;
    void LoadResult() override;

    // Turns card idx over: back up when it rests front up, else front up.
    void TurnOver(int idx);
    // Whether card idx rests front up.
    bool IsFrontUp(int idx) const;

    // The opaque disc between a card's two pictures, so that neither shows through the other,
    // and its colour (a warm white, as a card).
    static constexpr std::string_view plateName = "cardPlate";
    static constexpr engine::Color plateColor{1.0f, 0.98f, 0.93f, 1.0f};
    // The colour of the ring round a chosen card's picture.
    static constexpr engine::Color ringColor{1.0f, 0.8f, 0.2f, 1.0f};

    // Per answer of `answers` the back caption: its second image text, else "opposit" + position.
    std::vector<std::string> textShortOpposit;

private:
    void ShowContour(int idx, bool show);
};

} // namespace pelluvia
