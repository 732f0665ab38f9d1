#pragma once

#include "content/tasks/ColorableImage.h"
#include "content/tasks/TaskWithResult.h"

#include "engine/render/Color32.h"

#include <vector>

namespace pelluvia
{

// The model of "colorize_image" tasks: colouring pictures by regions, or drawing them dot by
// dot. Without an "images" array the reading fails.
class TaskColorizeImage final : public TaskWithResult
{
public:
    enum class View
    {
        Default = 0,
        ByDots = 1,
    };

    std::string ThumbnailAlias() const override
    {
        return view == View::ByDots ? "tn_draw_by_dots" : "tn_colorize";
    }
    bool UpdateFromJson(const engine::Json& node) override;

    View view = View::Default;
    std::vector<ColorableImage> images;
    bool newMaskMode = true;
    // Line-art colours that cannot be painted.
    std::vector<engine::Color32> nonColorableColors{engine::Color32{0, 0, 0, 255}};
    bool drawingOnly = false;
};

} // namespace pelluvia
