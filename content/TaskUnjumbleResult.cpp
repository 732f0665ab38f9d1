/*
 * Stores the built verse, the view number and the placed words of an unjumble task. The view
 * number decides the form when writing: grouped text for Traffic, a word list otherwise. Reading
 * takes whichever keys are present.
 */
#include "content/TaskUnjumbleResult.h"

#include "app/TextUtils.h"
#include "content/ResultJson.h"

namespace pelluvia
{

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
        // Each group adds its "|" even without words, so one empty group gives "|" and the key is
        // left out only when there are no groups.
        if (!text.empty()) keys["word_groups"] = ResultJson::Text(std::u16string_view(text));
    }
    else if (!words.empty())
        keys["words"] = ResultJson::Texts(words);
    return keys;
}

void TaskUnjumbleResult::ReadResult(const engine::Json* result)
{
    if (!result) return;
    // A missing number keeps the view given to the constructor.
    taskView = ResultJson::ReadInt(*result, "task_view").value_or(taskView);
    if (const engine::Json* array = engine::JsonUtil::GetArray(*result, "words"))
        words = ResultJson::ReadTexts(*array);
    if (const engine::Json* text = engine::JsonUtil::Find(*result, "str_verse"); text && text->is_string())
        verse = ResultJson::ReadText(*result, "str_verse");
    const engine::Json* groups = engine::JsonUtil::Find(*result, "word_groups");
    if (!groups || groups->is_null()) return;
    // Cleared only once the key is known to be there, so new groups replace old ones instead of
    // adding to them.
    wordGroups.clear();
    for (const std::u16string& group :
         TextUtils::Split(ResultJson::ReadText(*result, "word_groups"), u"|", false))
        wordGroups.emplace_back().wordsResult = TextUtils::Split(group, u" ", false);
}

} // namespace pelluvia
