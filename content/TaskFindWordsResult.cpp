/*
 * Writes and reads the single "selections" text of a find-words result.
 */
#include "content/TaskFindWordsResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskFindWordsResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    keys["selections"] = ResultJson::Text(selections);
    return keys;
}

void TaskFindWordsResult::ReadResult(const engine::Json* result)
{
    // A null result leaves selections as it was.
    if (result) selections = ResultJson::ReadOptionalText(*result, "selections", selections);
}

} // namespace pelluvia
