/*
 * Reads one slide of a slideshow from its JSON entry, leaving the header's default wherever a
 * value is missing or of the wrong type.
 */
#include "content/tasks/Slide.h"

#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

Slide::Slide(Task* owner, const Json& node) : TaskPart(owner)
{
    if (TaskJson::Present(node, "text")) text = TaskJson::Preprocessed(node, "text");
    const Json& image = TaskJson::At(node, "image");
    if (!image.is_null() && TaskJson::IsString(image, "raster"))
    {
        const std::string raster = JsonUtil::GetString(image, "raster");
        imagePath = RasterPath(raster);
    }
    // A timestamp written as the string "3" is not a number, so it stays -1.
    if (TaskJson::IsNumber(node, "timestamp")) timestamp = JsonUtil::GetFloat(node, "timestamp");
    if (JsonUtil::GetString(node, "fit_mode") == "fit_each_line")
        fitMode = PelTextBase::TextFitMode::FitEachLine;
}

} // namespace pelluvia
