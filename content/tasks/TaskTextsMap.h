#pragma once

#include "content/tasks/TaskWithResult.h"
#include "content/tasks/phrasesData.h"

#include "engine/core/Math.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The model of "texts_map" tasks: a text page. The text screen shows the title and `text`;
// the phrase key frames (phData) are read and kept, and nothing plays them.
class TaskTextsMap final : public TaskWithResult
{
public:
    bool UpdateFromJson(const engine::Json& node) override;

    std::u16string text;
    bool isAnimated = false;
    // Size of the task picture, or of the background.
    engine::Vec2 Size{0.0f};
    std::vector<phrasesData> phData;
};

} // namespace pelluvia
