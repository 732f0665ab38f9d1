#pragma once

#include "content/TaskResult.h"

#include <string>

namespace pelluvia
{

// Result of a "memorize_key_verse" task (every key-verse view and sea battle): the verse as
// typed, the letters selected and the diamonds earned in the letter board.
class TaskMemorizeKeyVerseResult final : public TaskResult
{
public:
    std::u16string text;
    std::int32_t additionalPoints = 0;
    std::u16string selected;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
