/*
 * Writes and reads the list of answers in a sort result.
 */
#include "content/TaskSortResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskSortResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    // An empty list writes no key, and a missing array leaves answers unchanged on reading.
    if (!answers.empty()) keys["answers"] = answers;
    return keys;
}

void TaskSortResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    if (const engine::Json* array = engine::JsonUtil::GetArray(*result, "answers"))
        answers = ResultJson::ReadInts(*array);
}

} // namespace pelluvia
