#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// When a hidden story object shows and hides, and with which effects.
class objVisibility final : public TaskPart
{
public:
    struct stEffect
    {
        // "rotate", "blink" and "anim_spine" are known to the story screen.
        std::string type;
        float speed = 0.0f;
        float delay = 0.0f;
        int trackIdx = 0;
        // Empty when the JSON list is empty or absent.
        std::vector<std::string> animNames = {};
    };
    struct stAction
    {
        // Seconds (whole seconds from the JSON).
        float ts = 0.0f;
        std::vector<stEffect> effects;
    };

    objVisibility() = default;
    explicit objVisibility(const engine::Json& node);

    std::string id;
    stAction sActionOnStart;
    stAction sActionOnEnd;
    bool isCorrect = false;
};

} // namespace pelluvia
