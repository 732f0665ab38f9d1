#pragma once

#include "content/tasks/AnimTS.h"
#include "content/tasks/TaskPart.h"

#include "engine/core/Math.h"
#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// A skeletal animation: atlas textures, the atlas text and the skeleton JSON (raster paths
// of the task's lesson), the animations it offers and, for stories, its timed animations.
class prSpine final : public TaskPart
{
public:
    prSpine() = default;
    // timestamps may be nullptr (no timed animations).
    prSpine(Task* owner, const engine::Json& skeleton, const engine::Json* timestamps);

    int id = 0;
    // Upper case; fill-in tasks only.
    std::u16string key;
    std::vector<std::string> texturePaths;
    std::string dataPath;
    std::string jsonPath;
    // Background height the skeleton was drawn for; 0 for none.
    int referenceHeight = 0;
    engine::Vec2 imageSize{0.0f};
    std::vector<std::string> animationNames;
    // Fill-in tasks only.
    std::string animationOnIdle;
    std::string animationOnTap;
    // Set by the classify screen.
    int idImage = -1;
    std::vector<AnimTS> animTS;
    // Set by the classify screen.
    bool AllInOne = false;
};

} // namespace pelluvia
