#pragma once

#include "content/tasks/TaskWithResult.h"

#include <string>

namespace pelluvia
{

// The model of "video" tasks. A video has no answer stars, no background music and done
// stars that always count as correct.
class TaskVideo final : public TaskWithResult
{
public:
    std::string ThumbnailAlias() const override { return "tn_video"; }
    bool UpdateFromJson(const engine::Json& node) override;

    std::string videoPath;
    bool toFitWidth = false;
    bool forceLandscapeOnStart = false;
};

} // namespace pelluvia
