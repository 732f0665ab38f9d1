#include "content/TaskUnjumbleResult.h"

#include "content/ResultJson.h"

#include "engine/text/Utf.h"

namespace pelluvia
{
namespace
{
// The non-empty pieces of text between separators.
std::vector<std::u16string> Pieces(std::u16string_view text, char16_t separator)
{
    std::vector<std::u16string> pieces;
    std::size_t start = 0;
    while (start <= text.size())
    {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        if (end > start) pieces.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return pieces;
}
} // namespace

engine::Json TaskUnjumbleResult::ResultKeys() const
{
    engine::Json keys = engine::Json::object();
    if (verse && !verse->empty()) keys["str_verse"] = ResultJson::Text(verse);
    keys["task_view"] = taskView;
    if (taskView == trafficView)
    {
        std::u16string text;
        for (const wordGroup& group : wordGroups)
        {
            for (const std::u16string& word : group.wordsResult)
                text += word + u" ";
            text += u"|";
        }
        if (!text.empty()) keys["word_groups"] = ResultJson::Text(std::u16string_view(text));
    }
    else if (!words.empty())
        keys["words"] = ResultJson::Texts(words);
    return keys;
}

void TaskUnjumbleResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    taskView = ResultJson::ReadInt(*result, "task_view").value_or(taskView);
    if (const engine::Json* array = engine::JsonUtil::GetArray(*result, "words"))
        words = ResultJson::ReadTexts(*array);
    if (const engine::Json* text = engine::JsonUtil::Find(*result, "str_verse"); text && text->is_string())
        verse = ResultJson::ReadText(*result, "str_verse");
    const engine::Json* groups = engine::JsonUtil::Find(*result, "word_groups");
    if (!groups || groups->is_null()) return;
    wordGroups.clear();
    for (const std::u16string& group : Pieces(ResultJson::ReadText(*result, "word_groups"), u'|'))
        wordGroups.emplace_back().wordsResult = Pieces(group, u' ');
}

} // namespace pelluvia
