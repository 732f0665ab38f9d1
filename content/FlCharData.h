#pragma once

#include "content/TaskResultPart.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace pelluvia
{

// One letter placed in a first-letter task: {"char_id", "letter_id"}.
class FlCharData final : public TaskResultPart
{
public:
    TaskResult* taskResult = nullptr;
    std::int32_t charId = 0;
    std::int32_t letterId = 0;

    FlCharData() = default;
    // Reads both ids as numbers (fractions dropped); missing ones stay 0.
    explicit FlCharData(std::string_view json);
    std::string ToJson() const;
};

} // namespace pelluvia
