#pragma once

#include "content/tasks/Slide.h"
#include "content/tasks/TaskWithResult.h"

#include <vector>

namespace pelluvia
{

// The model of "slideshow" tasks: pictures with texts shown in turn, timed by the voice-over.
class TaskSlideshow final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_slideshow"; }
    bool UpdateFromJson(const engine::Json& node) override;

    std::vector<Slide> slides;
    bool isAutoPlayEnabled = false;
};

} // namespace pelluvia
