#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/core/Math.h"
#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// One phrase of a texts map moving between two key frames; times in seconds.
class phrasesData final : public TaskPart
{
public:
    phrasesData() = default;
    explicit phrasesData(const engine::Json& node);

    engine::Vec3 start_keyTop{0.0f};
    engine::Vec3 start_keyBottom{0.0f};
    float start_timestamp = 0.0f;
    engine::Vec3 end_keyTop{0.0f};
    engine::Vec3 end_keyBottom{0.0f};
    float end_timestamp = 0.0f;
    // As written.
    std::u16string phrasesText;
    // One time per highlighted word.
    std::vector<float> highlight_ts;
};

} // namespace pelluvia
