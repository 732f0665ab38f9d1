/*
 * Reads a slideshow task: the autoplay flag and one Slide for each entry of "slides", built with a
 * pointer to this task.
 */
#include "content/tasks/TaskSlideshow.h"

#include "app/Dbg.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskSlideshow::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    // Missing data is not a failure: the reading succeeds, but it ends before the star and reward
    // settings below are applied.
    if (!TaskJson::Present(node, "data"))
    {
        Dbg::LogWarning("Slideshow data is NULL, returning.");
        return true;
    }
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "autoplay")) isAutoPlayEnabled = JsonUtil::GetBool(data, "autoplay");
    if (const Json* list = JsonUtil::GetArray(data, "slides"))
        for (const Json& entry : *list)
            slides.emplace_back(this, entry);
    isDoneButtonStarsAlwaysCorrect = true;
    SetAnswerStarsCount(0);
    notShowRewardPanel = true;
    return true;
}

} // namespace pelluvia
