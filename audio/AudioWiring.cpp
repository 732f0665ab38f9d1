#include "audio/AudioWiring.h"

#include "app/PelluviaController.h"
#include "audio/BackgrdMusicController.h"
#include "content/SystemLessons.h"
#include "content/TaskBehaviour.h"

namespace pelluvia
{

void AudioWiring::Connect(const engine::Instance& owner)
{
    SystemLessons::defaultMusicLoaded.Subscribe(owner,
                                                [](const std::string& path, bool isUpdate)
                                                {
                                                    if (BackgrdMusicController* controller =
                                                            PelluviaController::backgrdMusicController.Get())
                                                        controller->SetDefaultMusic(path, isUpdate);
                                                });
    TaskBehaviour::musicDefaultAsked.Subscribe(
        owner,
        [](bool& isDefault)
        {
            const BackgrdMusicController* music = PelluviaController::backgrdMusicController.Get();
            isDefault = music && music->backgrdAudioPath == BackgrdMusicController::DEFAULT_MUSIC_PATH;
        });
}

} // namespace pelluvia
