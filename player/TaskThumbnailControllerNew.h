#pragma once

#include "player/TaskThumbnailControllerBase.h"
#include "ui/widgets/ButtonS_UI.h"
#include "ui/widgets/PelSprite.h"

namespace pelluvia
{

class ButtonS_UI;

// The new-style card: a framed card (its own PelSprite, "thumbBorder") with a round status
// button in the top right corner (lock or replay) and, for a task with points, a score badge
// with the points in the bottom left corner. The status colours the background, the button,
// the badge and the picture's greyness; the current task's card has the selected border.
class TaskThumbnailControllerNew final : public TaskThumbnailControllerBase
{
public:
    void SetExtenObjs() override;
    void SetStatus(int doneStatus) override;
    DoneStatus GetStatus() const override { return static_cast<DoneStatus>(currentStatus); }
    void EffectOnCurrentSelect(bool enable) override;
    void LockEffect() override;

    // The status button's tap: the replay dialog of the card's task unless it is locked.
    void OnReplayClick(const std::string& name);

    ButtonS_UI* StatusButton() const { return statusBtnScript.Get(); }
    PelSprite* BaseSprite() const { return baseSprite.Get(); }
    PelSprite* ScoreBack() const { return scoreBack.Get(); }
    PelSprite* ScoreStar() const { return scoreStar.Get(); }
    IPelText* ScoreValue() const { return scoreVal; }
    bool IsCurrentSelected() const { return isCurrentSelected; }

protected:
    void SetBorderGray(bool value) override;

private:
    void FollowBaseColour();

    engine::Handle<PelSprite> baseSprite;
    engine::Handle<ButtonS_UI> statusBtnScript;
    engine::Handle<PelSprite> scoreBack;
    engine::Handle<PelSprite> scoreStar;
    IPelText* scoreVal = nullptr;
    bool isCurrentSelected = false;
};

} // namespace pelluvia
