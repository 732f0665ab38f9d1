/*
 * Reads both halves of a pair, each with an optional text and picture. The two pictures go through
 * one helper, which gives an empty path when there is no image or raster.
 */
#include "content/tasks/MatchItem.h"

#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// The raster path of "image"."raster" when both are present.
std::string PictureOf(const TaskPart& item, const Json& part)
{
    const Json& image = TaskJson::At(part, "image");
    if (image.is_null() || !TaskJson::Present(image, "raster")) return {};
    const std::string raster = JsonUtil::GetString(image, "raster");
    return item.RasterPath(raster);
}

} // namespace

MatchItem::MatchItem(Task* owner, const Json& node) : TaskPart(owner), id(JsonUtil::GetInt(node, "id"))
{
    const Json& part1 = TaskJson::At(node, "part1");
    // Stricter than the second part: a number here is not a string and leaves the text empty.
    if (TaskJson::IsString(part1, "text")) part1Text = TaskJson::Preprocessed(part1, "text");
    part1ImagePath = PictureOf(*this, part1);
    const Json& part2 = TaskJson::At(node, "part2");
    // A number reads as its text.
    if (TaskJson::Present(part2, "text")) part2Text = TaskJson::Preprocessed(part2, "text");
    part2ImagePath = PictureOf(*this, part2);
    // Only the second part has a place, stored as read without a range check.
    part2Position = JsonUtil::GetInt(part2, "position");
}

} // namespace pelluvia
