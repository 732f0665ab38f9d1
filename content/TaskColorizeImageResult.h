#pragma once

#include "content/ColorizedImageData.h"
#include "content/TaskResult.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Result of a "colorize_image" task (colouring and dot-to-dot screens): one record per
// coloured picture and the paint colours.
class TaskColorizeImageResult final : public TaskResult
{
public:
    std::vector<ColorizedImageData> colorizedImageData;
    std::optional<std::string> paintColors;

    using TaskResult::TaskResult;

    // Updates the last record of that picture, or appends one; a format given as nullopt
    // keeps the stored value. isPainted is always stored.
    void AddImageData(int imageId, std::optional<std::string_view> colors,
                      std::optional<std::string_view> svg, std::optional<std::string_view> png,
                      bool isPainted);
    // The first record of that picture, or null.
    ColorizedImageData* GetImageData(int imageId);

protected:
    engine::Json ResultKeys() const override;
    void ReadResult(const engine::Json* result) override;
};

} // namespace pelluvia
