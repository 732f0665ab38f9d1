/*
 * Writes and reads the optional text of an input-text result.
 */
#include "content/TaskInputTextResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskInputTextResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    keys["text"] = ResultJson::Text(text);
    return keys;
}

void TaskInputTextResult::ReadResult(const engine::Json* result)
{
    // A null result leaves the text already held untouched.
    if (result) text = ResultJson::ReadOptionalText(*result, "text", text);
}

} // namespace pelluvia
