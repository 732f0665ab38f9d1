#pragma once

#include "content/tasks/TaskWithResult.h"

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "input_text" tasks: a free text answer, or a chat form with questions.
class TaskInputText final : public TaskWithResult
{
public:
    struct InputTextQuestion
    {
        int id = 0;
        std::u16string text;
        std::u16string keywords;
    };

    std::string ThumbnailAlias() const override
    {
        return viewStr.find("chat") != std::string::npos ? "tn_chat" : "tn_input";
    }
    bool UpdateFromJson(const engine::Json& node) override;

    engine::Color headerBgColor{0, 0, 0, 0};
    engine::Color headerTextColor{0, 0, 0, 0};
    engine::Color inputBgColor{0, 0, 0, 0};
    engine::Color inputTextColor{0, 0, 0, 0};
    // Chat form only, ordered by id.
    std::vector<InputTextQuestion> questions;
};

} // namespace pelluvia
