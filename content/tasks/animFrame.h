#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// The animations and the crystal of one skeleton; delays and times in seconds.
class animFrame final : public TaskPart
{
public:
    struct cCrystal
    {
        std::string name;
        bool after_frame = false;
        bool after_anim = false;
        float appearance_delay = 0.0f;
        float disappearance_delay = 0.0f;
        float blinking_delay = 0.0f;
        float blinking_time = 0.0f;
        bool do_pause = false;
    };

    animFrame() = default;
    explicit animFrame(const engine::Json& node);

    std::vector<std::string> anim_names;
    // -1 when the JSON names no skeleton (nothing else is read then).
    int skeleton_inx = -1;
    std::string skeleton_name;
    cCrystal oCrystal;
};

} // namespace pelluvia
