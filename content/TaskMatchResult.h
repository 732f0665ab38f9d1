#pragma once

#include "content/MatchResultPart.h"
#include "content/TaskResult.h"

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Result of a "match" task (match-letters and match-stickers screens): the pairs matched.
class TaskMatchResult final : public TaskResult
{
public:
    std::vector<MatchResultPart> matches;

    using TaskResult::TaskResult;
    // Reads the text as UpdateFromJson does.
    explicit TaskMatchResult(std::string_view json);

    // Drops every match of either part, then appends the new one.
    void AddMatch(int part1Id, std::u16string part1Name, int part2Id, std::u16string part2Name);
    void Clear() { matches.clear(); }
    // The other part of the first match with that part, -1 when none.
    int CheckForPart1(int part1Id_) const;
    int CheckForPart2(int part2Id_) const;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
