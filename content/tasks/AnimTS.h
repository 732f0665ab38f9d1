#pragma once

#include "content/tasks/TaskPart.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One timed animation of a story skeleton; times are voice-over seconds.
class AnimTS final : public TaskPart
{
public:
    AnimTS() = default;
    explicit AnimTS(const engine::Json& node);

    std::string animName;
    int id = 0;
    float startTS = 0.0f;
    float endTS = 0.0f;
    // "fit" stretches the animation over startTS..endTS, "loop" loops it until endTS, any
    // other value plays it once.
    std::string type;
    // -1 in a part made without JSON; 0 when the JSON has no "track_idx".
    int trackIdx = -1;
    // Run time (story screen): 0 not started, 1 playing, 2 ended.
    int isPlayed = 0;
    bool isNoTs = false;
};

} // namespace pelluvia
