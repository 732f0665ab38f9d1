/*
 * Holds the matched pairs and converts them to and from the "matches" array. AddMatch keeps each
 * part in at most one pair, which lets the two lookups give a single partner; ReadResult stores
 * the pairs as they come.
 */
#include "content/TaskMatchResult.h"

#include "content/ResultJson.h"

#include <algorithm>

namespace pelluvia
{

using engine::Json;

TaskMatchResult::TaskMatchResult(std::string_view json)
{
    // In the constructor body matches already exists, and virtual calls from the base reach this
    // class's ReadResult.
    UpdateFromJson(json);
}

void TaskMatchResult::AddMatch(int part1Id, std::u16string part1Name, int part2Id, std::u16string part2Name)
{
    // One call can remove two pairs: with 1-10 and 2-20 stored, matching 1 with 20 drops both and
    // leaves only 1-20.
    std::erase_if(matches,
                  [&](const MatchResultPart& m) { return m.part1Id == part1Id || m.part2Id == part2Id; });
    MatchResultPart& match = matches.emplace_back();
    match.part1Id = part1Id;
    match.part1Name = std::move(part1Name);
    match.part2Id = part2Id;
    match.part2Name = std::move(part2Name);
}

int TaskMatchResult::CheckForPart1(int part1Id_) const
{
    const auto it =
        std::find_if(matches.begin(), matches.end(), [=](const auto& m) { return m.part1Id == part1Id_; });
    // -1 means unmatched, so a stored partner id of -1 would look the same.
    return it == matches.end() ? -1 : it->part2Id;
}

int TaskMatchResult::CheckForPart2(int part2Id_) const
{
    const auto it =
        std::find_if(matches.begin(), matches.end(), [=](const auto& m) { return m.part2Id == part2Id_; });
    return it == matches.end() ? -1 : it->part1Id;
}

Json TaskMatchResult::ResultKeys() const
{
    Json array = Json::array();
    for (const MatchResultPart& m : matches)
    {
        Json match = Json::object();
        match["part1_id"] = m.part1Id;
        match["part1_name"] = ResultJson::Text(std::u16string_view(m.part1Name));
        match["part2_id"] = m.part2Id;
        match["part2_name"] = ResultJson::Text(std::u16string_view(m.part2Name));
        array.push_back(std::move(match));
    }
    Json keys = Json::object();
    keys["matches"] = std::move(array);
    return keys;
}

void TaskMatchResult::ReadResult(const Json* result)
{
    if (!result) return;
    // Clearing follows the null check, so a null result keeps the old pairs, but a result without
    // "matches" empties them.
    matches.clear();
    if (const Json* array = engine::JsonUtil::GetArray(*result, "matches"))
        for (const Json& item : *array)
        {
            MatchResultPart& m = matches.emplace_back();
            m.part1Id = ResultJson::ReadInt(item, "part1_id").value_or(0);
            m.part1Name = ResultJson::ReadText(item, "part1_name");
            m.part2Id = ResultJson::ReadInt(item, "part2_id").value_or(0);
            m.part2Name = ResultJson::ReadText(item, "part2_name");
        }
}

} // namespace pelluvia
