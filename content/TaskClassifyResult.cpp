/*
 * Writes and reads the answer texts of a classify result.
 */
#include "content/TaskClassifyResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskClassifyResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    // An empty list leaves the key out, and reading such a result keeps the answers already held.
    if (!answers.empty()) keys["answers"] = ResultJson::Texts(answers);
    return keys;
}

void TaskClassifyResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    if (const engine::Json* array = engine::JsonUtil::GetArray(*result, "answers"))
        answers = ResultJson::ReadTexts(*array);
}

} // namespace pelluvia
