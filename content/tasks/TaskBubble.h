#pragma once

#include "content/tasks/TaskWithResult.h"

#include <string>

namespace pelluvia
{

// The model of "bubble" tasks: a speech bubble over a picture.
class TaskBubble final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_bubble"; }
    bool UpdateFromJson(const engine::Json& node) override;

    // As written (not preprocessed).
    std::u16string text;
};

} // namespace pelluvia
