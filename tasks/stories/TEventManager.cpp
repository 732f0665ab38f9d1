/*
 * Looks up a task's handlers by event name and plays the sounds they ask for. The lookup is done
 * at once, but a clip arrives later through a callback, which uses nothing of the task: path and
 * looping are copied into it beforehand.
 */
#include "tasks/stories/TEventManager.h"

#include "app/PelluviaController.h"
#include "audio/AudioSoundControl.h"
#include "audio/StreamingAudioSourceInterop.h"
#include "content/tasks/TEventHandlerContainer.h"
#include "content/tasks/TEventObjectAudio.h"
#include "content/tasks/Task.h"
#include "storage/Storage.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <memory>
#include <string>

namespace pelluvia
{

void TEventManager::InvokeEvent(Task& task, std::string_view eventName)
{
    if (task.eventHandlers.empty())
    {
        engine::Log::Warning("No task handlers found.");
        return;
    }
    const auto entry = task.eventHandlers.find(eventName);
    if (entry == task.eventHandlers.end()) return;
    for (const TEventHandler& handler : entry->second.handlers)
    {
        if (!handler.tObject)
        {
            engine::Log::Warning("TObject not found.");
            continue;
        }
        if (handler.tObject->type == "spine")
        {
            engine::Log::Info("Spine objects will be supported soon.");
            continue;
        }
        const auto* audio = dynamic_cast<const TEventObjectAudio*>(handler.tObject);
        // An object that is neither a figure nor a sound is passed over without a message, and the
        // handlers after it still run.
        if (!audio) continue;
        const std::string path = audio->audioPath;
        const bool looped = handler.parameters == "looped";
        Storage::GetAudioSource(
            path,
            [path, looped](std::unique_ptr<engine::AudioClip> clip)
            {
                // A clip that could not be had ends here; the other handlers are not affected.
                if (!clip) return;
                engine::Log::Info("Within audio callback, trying to play audio clip at path \u201C" + path +
                                  "\u201D.");
                // Looked up when the clip arrives rather than when it is requested, for the player
                // may have gone or changed in between.
                AudioSoundControl* player = PelluviaController::soundControl.Get();
                if (!player || !player->audioSource()) return;
                // The source keeps the clip while it plays it; a later clip
                // replaces it.
                player->audioSource()->SetClip(std::move(clip));
                player->PlayAudio(nullptr, looped, AudioControlBase::AudioKind::Sound, 0.8f);
            });
    }
}

} // namespace pelluvia
