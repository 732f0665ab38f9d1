/*
 * Reads the reward once and uses that amount for the task's score, the flying text and the
 * diamonds panel, so the three agree.
 */
#include "tasks/toolkit/ShareReward.h"

#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "scores/DiamondScorePanel.h"
#include "scores/ScoreFly.h"
#include "settings/Features.h"
#include "tasks/framework/TaskScript.h"

#include "engine/core/Object.h"

#include <string>

namespace pelluvia
{

void ShareReward::Give(TaskScript& screen)
{
    const int reward = Features::scoreToShareColoring;
    screen.AddTaskAdditionalScore(reward);
    ScoreFly::Show(screen.GetObject().Parent(), "+" + std::to_string(reward), screen.GetObject().Position());
    // The score is already added here, so a missing sound control or clip costs the child nothing.
    if (AudioSoundControl* sound = PelluviaController::soundControl.Get(); sound && sound->successClip)
        sound->PlayNewAudioOnce(sound->successClip);
    if (DiamondScorePanel* diamonds = DiamondScorePanel::Instance()) diamonds->AddAdditionalScore(reward);
}

} // namespace pelluvia
