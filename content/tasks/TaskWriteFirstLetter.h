#pragma once

#include "content/tasks/TaskWithResult.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace pelluvia
{

// The model of "write_first_letter" tasks: the common keys, the word whose first letter the
// child writes ("data"."word", preprocessed; empty without one) and its picture
// ("data"."image"."raster" as imagePath; empty without one).
class TaskWriteFirstLetter final : public TaskWithResult
{
public:
    bool UpdateFromJson(const engine::Json& node) override;

    // The word's first letter in capitals ("D" for "dove"), empty without a letter in the word.
    std::u16string FirstLetter() const;
    // What follows that letter in the word ("ove" for "dove").
    std::u16string AfterFirstLetter() const;
    // The first letter of any text in capitals, past leading spaces and marks; empty without
    // a letter.
    static std::u16string FirstLetterOf(std::u16string_view text);

    std::u16string word;

private:
    // Where the first letter starts and ends in text; both text's size without one.
    static std::pair<std::size_t, std::size_t> FirstLetterSpan(std::u16string_view text);
};

} // namespace pelluvia
