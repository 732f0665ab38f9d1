#pragma once

#include "content/TaskResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Result of a "first_letter" task: per word row the letters placed in it, "_" for an
// empty place.
class TaskFirstLetterResult final : public TaskResult
{
public:
    std::vector<std::u16string> words;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
