#pragma once

#include "content/tasks/animBinding.h"
#include "content/tasks/animFrame.h"
#include "content/tasks/animGroup.h"

#include "engine/io/JsonUtil.h"

#include <string_view>
#include <vector>

namespace pelluvia
{

// The skeleton animations a task model reads from its "spine" block: the tap animations,
// the bindings, the frames and the crystal timing (seconds). A base of the models whose
// screens play them, so their fields keep the models' names.
class SpineAnimations
{
public:
    std::vector<animGroup> animGroups;
    std::vector<animBinding> animBindings;
    std::vector<animFrame> animFrames;
    float crystal_blinking_delay = 0.0f;
    bool crystal_show_onend = false;

protected:
    // Appends the block's entries; the frames are the array at framesKey.
    void ReadSpineAnimations(const engine::Json& spine, std::string_view framesKey);
};

} // namespace pelluvia
