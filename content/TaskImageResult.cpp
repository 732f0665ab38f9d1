/*
 * Writes and reads the optional text of an image result.
 */
#include "content/TaskImageResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskImageResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    keys["text"] = ResultJson::Text(text);
    return keys;
}

void TaskImageResult::ReadResult(const engine::Json* result)
{
    // A null result leaves the current text in place.
    if (result) text = ResultJson::ReadOptionalText(*result, "text", text);
}

} // namespace pelluvia
