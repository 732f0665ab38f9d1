/*
 * Saves and restores the fills, rewards and scroll position of a fill-in result; all three keys
 * are always written.
 */
#include "content/TaskFillBlanksResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

Json TaskFillBlanksResult::ResultKeys() const
{
    Json keys = Json::object();
    keys["fills"] = ResultJson::Texts(fills);
    keys["rewards"] = rewards;
    keys["scroll_pos"] = scrollPos;
    return keys;
}

void TaskFillBlanksResult::ReadResult(const Json* result)
{
    if (!result) return;
    // Each key is read on its own, so a missing one leaves its field unchanged.
    if (const Json* array = JsonUtil::GetArray(*result, "fills")) fills = ResultJson::ReadTexts(*array);
    if (const Json* array = JsonUtil::GetArray(*result, "rewards")) rewards = ResultJson::ReadInts(*array);
    // A scroll position that isn't a number is ignored.
    if (const Json* pos = JsonUtil::Find(*result, "scroll_pos"); pos && pos->is_number())
        scrollPos = JsonUtil::AsFloat(*pos);
}

} // namespace pelluvia
