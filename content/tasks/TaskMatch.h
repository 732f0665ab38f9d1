#pragma once

#include "content/tasks/MatchItem.h"
#include "content/tasks/TaskWithResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "match" tasks: pairs of pictures or texts to match.
class TaskMatch final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_match"; }
    bool UpdateFromJson(const engine::Json& node) override;

    // "stickers", "puzzle" and "images" have screens of their own; any other view gets the
    // default match screen.
    std::string view;
    // JSON order.
    std::vector<MatchItem> matchItems;
    // Separate objects of the same content, ordered by part2Position.
    std::vector<MatchItem> matchItemsOrderedByPart2;
};

} // namespace pelluvia
