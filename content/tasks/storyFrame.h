#pragma once

#include "content/tasks/TaskPart.h"
#include "content/tasks/PelTextBase.h"

#include "engine/core/Math.h"
#include "engine/io/JsonUtil.h"

#include <string>
#include <vector>

namespace pelluvia
{

// One camera frame of a story: viewports in story units, times in voice-over seconds.
class storyFrame final : public TaskPart
{
public:
    storyFrame() = default;
    explicit storyFrame(const engine::Json& node);

    engine::Vec2 start_size{0.0f};
    engine::Vec2 start_position{0.0f};
    float start_timestamp = 0.0f;
    engine::Vec2 end_size{0.0f};
    engine::Vec2 end_position{0.0f};
    float end_timestamp = 0.0f;
    std::u16string phraseText;
    std::vector<float> highlight_ts;
    bool pauseAtEnd = false;
    PelTextBase::TextFitMode fitMode = PelTextBase::TextFitMode::Default;
    // Consecutive frames with the same first tag form one mega frame.
    std::vector<std::string> frTags;
    // Filled by the story screen for mega frames.
    int startFrIdx = -1;
    int endFrIdx = -1;
    float macroStartAudioTime = -1.0f;
    float macroEndAudioTime = -1.0f;
};

} // namespace pelluvia
