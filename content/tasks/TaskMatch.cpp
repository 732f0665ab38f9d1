/*
 * Reads the pairs of a match task into two lists, one in JSON order and one ordered by the second
 * part's position. The final view decides which items earn stars and which button flags are set,
 * so it is settled before the items are counted.
 */
#include "content/tasks/TaskMatch.h"

#include "content/tasks/TaskJson.h"

#include <algorithm>
#include <set>
#include <string>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskMatch::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    if (!TaskJson::Present(node, "data")) return true;
    const Json& data = TaskJson::At(node, "data");
    view = JsonUtil::GetString(data, "view");
    if (TaskJson::Present(node, "additional_data"))
    {
        const std::string extra = JsonUtil::GetString(TaskJson::At(node, "additional_data"), "view");
        // Additional data can switch the view only to these two; other values are ignored.
        if (extra == "puzzle" || extra == "images") view = extra;
    }
    if (const Json* items = JsonUtil::GetArray(data, "items"))
    {
        for (const Json& entry : *items)
        {
            matchItems.emplace_back(this, entry);
            matchItemsOrderedByPart2.emplace_back(this, entry);
        }
    }
    // A screen pairs the two parts by the item's id: items of one id could not be told apart.
    std::set<int> ids;
    for (const MatchItem& item : matchItems)
        if (!ids.insert(item.id).second)
            return Fail("two match items have the id " + std::to_string(item.id));
    // Items with equal positions keep their JSON order.
    std::stable_sort(matchItemsOrderedByPart2.begin(), matchItemsOrderedByPart2.end(),
                     [](const MatchItem& a, const MatchItem& b)
                     { return a.part2Position < b.part2Position; });
    // In these two views an item counts even without a first text. Items with the texts "A" and ""
    // give 2 stars for "puzzle" but 1 for "stickers".
    const bool everyItemCounts = view == "puzzle" || view == "images";
    const auto counted = std::count_if(matchItems.begin(), matchItems.end(),
                                       [everyItemCounts](const MatchItem& item)
                                       { return everyItemCounts || !item.part1Text.empty(); });
    SetAnswerStarsCount(static_cast<int>(counted));
    isShowCheckMarkButton = view == "stickers" || view == "images";
    isDoneButtonStarsAlwaysCorrect = view == "puzzle";
    return true;
}

} // namespace pelluvia
