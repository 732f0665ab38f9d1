/*
 * Converts the marks, their colours and the count to and from JSON.
 */
#include "content/TaskMarkWordsResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

Json TaskMarkWordsResult::ResultKeys() const
{
    Json keys = Json::object();
    keys["sel_count"] = selCount;
    keys["selects"] = selects;
    keys["selectsColors"] = selectsColors;
    return keys;
}

void TaskMarkWordsResult::ReadResult(const Json* result)
{
    // Both lists are emptied even for a null result, while selCount keeps its value.
    selects.clear();
    selectsColors.clear();
    if (!result) return;
    selCount = ResultJson::ReadInt(*result, "sel_count").value_or(selCount);
    if (const Json* array = JsonUtil::GetArray(*result, "selects"))
        for (const Json& item : *array)
            selects.push_back(item.is_boolean() && item.get<bool>());
    if (const Json* array = JsonUtil::GetArray(*result, "selectsColors"))
        for (const Json& item : *array)
            selectsColors.push_back(JsonUtil::AsString(item));
}

} // namespace pelluvia
