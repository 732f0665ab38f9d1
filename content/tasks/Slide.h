#pragma once

#include "content/tasks/TaskPart.h"
#include "content/tasks/PelTextBase.h"

#include "engine/io/JsonUtil.h"

#include <string>

namespace pelluvia
{

// One slide of a slideshow.
class Slide final : public TaskPart
{
public:
    Slide() = default;
    Slide(Task* owner, const engine::Json& node);

    std::u16string text;
    std::string imagePath;
    // Voice-over seconds at which the slide shows; -1 for none (also for a text value).
    float timestamp = -1.0f;
    PelTextBase::TextFitMode fitMode = PelTextBase::TextFitMode::Default;
};

} // namespace pelluvia
