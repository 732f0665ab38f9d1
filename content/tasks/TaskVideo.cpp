/*
 * Fills a video task from its JSON node after the base class has read the common keys, then fixes
 * the settings that are alike for videos.
 */
#include "content/tasks/TaskVideo.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

bool TaskVideo::UpdateFromJson(const engine::Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // A "video_url" that is not text leaves videoPath as it was.
    if (TaskJson::IsString(node, "video_url")) videoPath = JsonUtil::GetString(node, "video_url");
    const engine::Json& data = TaskJson::At(node, "data");
    toFitWidth = JsonUtil::GetBool(data, "fit_width");
    forceLandscapeOnStart = JsonUtil::GetBool(data, "landscape_on_start");
    isAllowBgMusic = false;
    isDoneButtonStarsAlwaysCorrect = true;
    SetAnswerStarsCount(0);
    return true;
}

} // namespace pelluvia
