#include "content/TaskAnimatedStoryResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskAnimatedStoryResult::Keys() const
{
    engine::Json keys = engine::Json::object();
    keys["selections"] = ResultJson::Text(selections);
    keys["resultStrs"] = textByLettersRes ? ResultJson::Texts(*textByLettersRes) : engine::Json::array();
    return keys;
}

engine::Json TaskAnimatedStoryResult::ResultKeys() const
{
    if ((!selections || selections->empty()) && !textByLettersRes) return nullptr;
    return Keys();
}

void TaskAnimatedStoryResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    selections = ResultJson::ReadOptionalText(*result, "selections", selections);
    if (const engine::Json* texts = engine::JsonUtil::GetArray(*result, "resultStrs"))
        textByLettersRes = ResultJson::ReadTexts(*texts);
}

} // namespace pelluvia
