/*
 * Stores the entered crossword words by id and converts them to and from the "words" array.
 * AddWord keeps one record per id, whereas ReadResult takes the array as it comes, repeated ids
 * included.
 */
#include "content/TaskCrosswordResult.h"

#include "content/ResultJson.h"

#include <algorithm>

namespace pelluvia
{

using engine::Json;

void TaskCrosswordResult::AddWord(int wordId, std::u16string word)
{
    const auto it =
        std::find_if(words.begin(), words.end(), [wordId](const auto& w) { return w.id == wordId; });
    if (it != words.end())
    {
        // Overwriting in place keeps the record's position, and so the order in which ResultKeys
        // writes the words.
        it->word = std::move(word);
        return;
    }
    CrosswordWordResultPart& part = words.emplace_back();
    part.id = wordId;
    part.word = std::move(word);
}

// The pointer is valid only until the vector changes, for example when AddWord appends.
const CrosswordWordResultPart* TaskCrosswordResult::GetWord(int wordId) const
{
    const auto it =
        std::find_if(words.begin(), words.end(), [wordId](const auto& w) { return w.id == wordId; });
    return it == words.end() ? nullptr : &*it;
}

Json TaskCrosswordResult::ResultKeys() const
{
    Json array = Json::array();
    for (const CrosswordWordResultPart& part : words)
    {
        Json word = Json::object();
        word["id"] = part.id;
        word["word"] = ResultJson::Text(std::u16string_view(part.word));
        array.push_back(std::move(word));
    }
    Json keys = Json::object();
    keys["words"] = std::move(array);
    return keys;
}

void TaskCrosswordResult::ReadResult(const Json* result)
{
    // Words are cleared even for a null result, so old entries don't survive it.
    words.clear();
    if (!result) return;
    if (const Json* array = engine::JsonUtil::GetArray(*result, "words"))
        for (const Json& item : *array)
        {
            CrosswordWordResultPart& part = words.emplace_back();
            part.id = ResultJson::ReadInt(item, "id").value_or(0);
            part.word = ResultJson::ReadText(item, "word");
        }
}

} // namespace pelluvia
