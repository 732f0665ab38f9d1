#pragma once

#include "content/tasks/FlChar.h"
#include "content/tasks/TaskWithResult.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "first_letter" tasks: the first letters of picture words. Without a "chars"
// array the reading fails.
class TaskFirstLetter final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_unjumble_pic"; }
    bool UpdateFromJson(const engine::Json& node) override;

    // Letters as themselves, a newline as "\n", a space as " ".
    std::u16string CharsToString() const;
    // CharsToString split at spaces and line feeds, empty parts kept.
    std::vector<std::u16string> CharsToWords() const;

    std::vector<std::u16string> words;
    std::vector<FlChar> flChars;
};

} // namespace pelluvia
