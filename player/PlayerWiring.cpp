#include "player/PlayerWiring.h"

#include "app/PelluviaController.h"
#include "content/LessonResult.h"
#include "player/EncouragementVoice.h"
#include "player/LessonScene.h"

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
}

} // namespace pelluvia
