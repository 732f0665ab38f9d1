#pragma once

#include "content/TaskResult.h"

#include <optional>
#include <string>

namespace pelluvia
{

// Result of a "input_text" task (the free text input screen; the text typed by the child): "text", written as
// JSON null while unset.
class TaskInputTextResult final : public TaskResult
{
public:
    std::optional<std::u16string> text;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
