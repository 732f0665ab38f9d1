#pragma once

#include "content/TaskResult.h"

#include <optional>
#include <string>

namespace pelluvia
{

// Result of a "find_words" task (the word search and reveal-text screens): "selections", written as JSON null
// while unset.
class TaskFindWordsResult final : public TaskResult
{
public:
    std::optional<std::u16string> selections;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
