/*
 * Writes and reads the text, selection and extra points of a key-verse result; all three keys are
 * always written.
 */
#include "content/TaskMemorizeKeyVerseResult.h"

#include "content/ResultJson.h"

namespace pelluvia
{

engine::Json TaskMemorizeKeyVerseResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    keys["text"] = ResultJson::Text(std::u16string_view(text));
    keys["selected"] = ResultJson::Text(std::u16string_view(selected));
    keys["additional_points"] = additionalPoints;
    return keys;
}

void TaskMemorizeKeyVerseResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    // The key check keeps the current text when the key is absent; additionalPoints likewise falls
    // back to its current value.
    if (engine::JsonUtil::Has(*result, "text")) text = ResultJson::ReadText(*result, "text");
    if (engine::JsonUtil::Has(*result, "selected")) selected = ResultJson::ReadText(*result, "selected");
    additionalPoints = ResultJson::ReadInt(*result, "additional_points").value_or(additionalPoints);
}

} // namespace pelluvia
