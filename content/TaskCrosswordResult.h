#pragma once

#include "content/CrosswordWordResultPart.h"
#include "content/TaskResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Result of a "crossword" task: the letters entered per word.
class TaskCrosswordResult final : public TaskResult
{
public:
    std::vector<CrosswordWordResultPart> words;

    using TaskResult::TaskResult;

    // Replaces the word of that id, or appends a record.
    void AddWord(int wordId, std::u16string word);
    // The first record of that id, or null.
    const CrosswordWordResultPart* GetWord(int wordId) const;
    int Count() const { return static_cast<int>(words.size()); }

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
