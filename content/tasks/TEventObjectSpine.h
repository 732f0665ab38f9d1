#pragma once

#include "content/tasks/TEventObject.h"

#include <string>
#include <vector>

namespace pelluvia
{

// A skeletal animation of a task: atlas textures, atlas text and skeleton JSON, all in the
// lesson's raster folder.
class TEventObjectSpine final : public TEventObject
{
public:
    void UpdateFromJson(Task& t, const engine::Json& obj) override;

    std::vector<std::string> texturePaths;
    std::string dataPath;
    std::string jsonPath;
    // Background height the skeleton was drawn for; 0 for none.
    int referenceHeight = 0;
    std::vector<std::string> animationNames;
};

} // namespace pelluvia
