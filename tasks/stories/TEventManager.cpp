#include "tasks/stories/TEventManager.h"

#include "content/tasks/Task.h"
#include "storage/Storage.h"
#include "tasks/stories/TEventHandlerContainer.h"
#include "tasks/stories/TEventObjectAudio.h"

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
        if (!audio) continue;
        const std::string path = audio->audioPath;
        // The sound-effect player's clip playback comes with the audio players; the load and
        // its log line already run so that a handler's clip is fetched when its event fires.
        Storage::GetAudioSource(path,
                                [path](std::shared_ptr<StreamingAudioSourceInterop> source)
                                {
                                    if (!source) return;
                                    engine::Log::Info(
                                        "Within audio callback, trying to play audio clip at path \u201C" +
                                        path + "\u201D.");
                                });
    }
}

} // namespace pelluvia
