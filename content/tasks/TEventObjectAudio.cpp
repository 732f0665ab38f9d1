/*
 * Fills an audio object from its JSON and turns the clip's file name into a path through the task.
 */
#include "content/tasks/TEventObjectAudio.h"

#include "app/CommonUtils.h"
#include "content/tasks/Task.h"

namespace pelluvia
{

using engine::JsonUtil;

void TEventObjectAudio::UpdateFromJson(Task& t, const engine::Json& obj)
{
    task = &t;
    type = "audio";
    id = JsonUtil::GetString(obj, "id");
    title = JsonUtil::GetString(obj, "title");
    const engine::Json* audio = JsonUtil::GetObject(obj, "audio");
    const std::string extension = CommonUtils::GetAudioFormatExtension();
    // An element without this platform's format keeps id and title but no path.
    if (!audio || !JsonUtil::Has(*audio, extension)) return;
    audioName = JsonUtil::GetString(*audio, extension);
    audioPath = t.AudioPath(audioName);
}

} // namespace pelluvia
