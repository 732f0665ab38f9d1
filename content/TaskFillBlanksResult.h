#pragma once

#include "content/TaskResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// Result of a "fill_blanks" task (fill-in and text reader screens): the text of each blank,
// the reward per blank and the scroll position.
class TaskFillBlanksResult final : public TaskResult
{
public:
    std::vector<std::u16string> fills;
    std::vector<std::int32_t> rewards;
    float scrollPos = 0.0f;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
