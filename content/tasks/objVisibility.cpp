/*
 * Turns one JSON rule into a start action and an end action, both read by ReadAction, which
 * gathers a time and a list of effects.
 */
#include "content/tasks/objVisibility.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::JsonUtil;

namespace
{

objVisibility::stAction ReadAction(const engine::Json& action)
{
    objVisibility::stAction read;
    // Read as an integer and then widened, so this time has no fraction, while an effect's delay
    // and speed do.
    read.ts = static_cast<float>(JsonUtil::GetInt(action, "ts"));
    if (const engine::Json* effects = JsonUtil::GetArray(action, "effects"))
    {
        for (const engine::Json& entry : *effects)
        {
            objVisibility::stEffect effect;
            effect.type = JsonUtil::GetString(entry, "type");
            effect.delay = JsonUtil::GetFloat(entry, "delay");
            effect.speed = JsonUtil::GetFloat(entry, "speed");
            effect.animNames = TaskJson::Strings(entry, "anim_names");
            effect.trackIdx = JsonUtil::GetInt(entry, "track_idx");
            read.effects.push_back(std::move(effect));
        }
    }
    return read;
}

} // namespace

objVisibility::objVisibility(const engine::Json& node) : id(JsonUtil::GetString(node, "id"))
{
    if (TaskJson::Present(node, "is_correct")) isCorrect = JsonUtil::GetBool(node, "is_correct");
    // A null "start" keeps the default action: time 0 and no effects. The end action is read
    // without this test.
    if (!TaskJson::IsNull(node, "start")) sActionOnStart = ReadAction(TaskJson::At(node, "start"));
    sActionOnEnd = ReadAction(TaskJson::At(node, "end"));
}

} // namespace pelluvia
