/*
 * Writes and reads the word rows of a first-letter result.
 */
#include "content/TaskFirstLetterResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskFirstLetterResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    // With no rows the key is left out, and reading that back keeps the current rows.
    if (!words.empty()) keys["words"] = ResultJson::Texts(words);
    return keys;
}

void TaskFirstLetterResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    if (const engine::Json* array = engine::JsonUtil::GetArray(*result, "words"))
        words = ResultJson::ReadTexts(*array);
}

} // namespace pelluvia
