/*
 * Fills the shared animation fields of a task model from its "spine" block. The three lists are
 * appended to, so a second call would add to them, while the blinking delay would be overwritten.
 */
#include "content/tasks/SpineAnimations.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

void SpineAnimations::ReadSpineAnimations(const Json& spine, std::string_view framesKey)
{
    crystal_blinking_delay = JsonUtil::GetFloat(spine, "crystal_blinking_delay");
    if (TaskJson::Present(spine, "crystal_show_onend"))
        crystal_show_onend = JsonUtil::GetBool(spine, "crystal_show_onend");
    if (const Json* groups = JsonUtil::GetArray(spine, "animation_onclick"))
        for (const Json& entry : *groups)
            animGroups.emplace_back(entry);
    if (const Json* bindings = JsonUtil::GetArray(spine, "animation_binding"))
        for (const Json& entry : *bindings)
            animBindings.emplace_back(entry);
    // The caller names the key of the frames; the other keys are fixed.
    if (const Json* frames = JsonUtil::GetArray(spine, framesKey))
        for (const Json& entry : *frames)
            animFrames.emplace_back(entry);
}

} // namespace pelluvia
