#include "player/PlayerWiring.h"

#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "player/DonePanel.h"
#include "player/EncouragementVoice.h"
#include "player/LessonScene.h"
#include "player/LessonScoreStars.h"
#include "player/TransitionScreen.h"
#include "tasks/drawing/TaskColorizeImageScript.h"

namespace pelluvia
{

void PlayerWiring::Connect(const engine::Instance& owner)
{
    LessonResult::resultMadeAnew.Subscribe(owner,
                                           []
                                           {
                                               if (LessonScene* scene =
                                                       PelluviaController::_LessonScene.Get())
                                                   scene->isCreateNewResult = true;
                                           });
    EncouragementVoice::Connect(owner);
    // The colouring task's done bar goes with the player's old style; its family has no wiring
    // of its own.
    PelluviaController::navigationStyleChosen.Subscribe(owner,
                                                        [](bool isNew)
                                                        {
                                                            TransitionScreen::isNewStyle = isNew;
                                                            LessonScoreStars::starsWoScoresStyle = isNew;
                                                            DonePanel::isNewStyle = isNew;
                                                            TaskColorizeImageScript::isDoneBar = !isNew;
                                                        });
}

} // namespace pelluvia
