/*
 * Loads a first-letter task from JSON and turns its characters back into text on request. Reading
 * appends to flChars and words, and the star total is counted from flChars. CharsToWords splits
 * what CharsToString returns, so both share one mapping of entries to characters.
 */
#include "content/tasks/TaskFirstLetter.h"

#include "content/tasks/TaskJson.h"
#include "settings/Settings.h"

#include <algorithm>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskFirstLetter::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    const Json* chars = JsonUtil::GetArray(TaskJson::At(node, "data"), "chars");
    if (!chars) return Fail("first_letter task has no \"chars\" array");
    for (const Json& entry : *chars)
        flChars.emplace_back(entry);
    // Counts only letter entries, so it has to follow the loop that fills flChars.
    SetAnswerStarsCount(static_cast<int>(std::count_if(
        flChars.begin(), flChars.end(), [](const FlChar& c) { return c.kind == FlChar::Kind::Letter; })));
    isDoneButtonStarsAlwaysCorrect = true;
    // A missing step in this path gives a null value, so a task without the current language just
    // adds no words.
    const Json& language = TaskJson::At(TaskJson::At(node, "additional_data"), Settings::Language());
    const std::vector<std::u16string> listed = TaskJson::PreprocessedStrings(language, "words");
    words.insert(words.end(), listed.begin(), listed.end());
    return true;
}

std::u16string TaskFirstLetter::CharsToString() const
{
    std::u16string text;
    for (const FlChar& c : flChars)
    {
        if (c.kind == FlChar::Kind::Letter)
            text += c.letter;
        else
            text.push_back(c.kind == FlChar::Kind::Newline ? u'\n' : u' ');
    }
    return text;
}

std::vector<std::u16string> TaskFirstLetter::CharsToWords() const
{
    // Starts with one part, so empty text gives one empty word and "ab  c" gives "ab", "" and "c".
    std::vector<std::u16string> parts(1);
    for (char16_t c : CharsToString())
    {
        if (c == u' ' || c == u'\n')
            parts.emplace_back();
        else
            parts.back().push_back(c);
    }
    return parts;
}

} // namespace pelluvia
