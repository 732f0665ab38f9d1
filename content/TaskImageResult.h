#pragma once

#include "content/TaskResult.h"

#include <optional>
#include <string>

namespace pelluvia
{

// Result of a "image" task (the image task screen): "text", written as JSON null while unset.
class TaskImageResult final : public TaskResult
{
public:
    std::optional<std::u16string> text;

    using TaskResult::TaskResult;

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
