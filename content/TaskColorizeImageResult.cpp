/*
 * Keeps the records of coloured pictures and converts them to and from the "images" array, with
 * the paint colours beside it under "paints". AddImageData and ReadResult both fill the same
 * vector, and ResultKeys writes it out in its order.
 */
#include "content/TaskColorizeImageResult.h"

#include "content/ResultJson.h"

#include <algorithm>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

void TaskColorizeImageResult::AddImageData(int imageId, std::optional<std::string_view> colors,
                                           std::optional<std::string_view> svg,
                                           std::optional<std::string_view> png, bool isPainted)
{
    // Searching from the back updates the newest record when ids repeat. AddImageData adds no
    // second record for an id, but ReadResult appends each item without comparing ids.
    auto it = std::find_if(colorizedImageData.rbegin(), colorizedImageData.rend(),
                           [imageId](const ColorizedImageData& data) { return data.imageId == imageId; });
    ColorizedImageData* data = nullptr;
    if (it != colorizedImageData.rend())
        data = &*it;
    else
    {
        data = &colorizedImageData.emplace_back(this);
        data->imageId = imageId;
    }
    // An empty view is not nullopt: it overwrites the stored text, and ResultKeys then omits that
    // format.
    if (colors) data->colors = std::string(*colors);
    if (svg) data->svg = std::string(*svg);
    if (png) data->base64EncodedPng = std::string(*png);
    data->isPainted = isPainted;
}

// The pointer leads into the vector, so an append in AddImageData or a later ReadResult can
// invalidate it.
ColorizedImageData* TaskColorizeImageResult::GetImageData(int imageId)
{
    const auto it =
        std::find_if(colorizedImageData.begin(), colorizedImageData.end(),
                     [imageId](const ColorizedImageData& data) { return data.imageId == imageId; });
    return it == colorizedImageData.end() ? nullptr : &*it;
}

Json TaskColorizeImageResult::ResultKeys() const
{
    Json images = Json::array();
    for (const ColorizedImageData& data : colorizedImageData)
    {
        Json formats = Json::object();
        // A picture with no formats is still written, as its id and an empty "formats" object;
        // isPainted is not written.
        if (!data.colors.empty()) formats["colors"] = data.colors;
        if (!data.svg.empty()) formats["svg"] = data.svg;
        if (!data.base64EncodedPng.empty()) formats["png"] = data.base64EncodedPng;
        Json image = Json::object();
        image["id"] = data.imageId;
        image["formats"] = std::move(formats);
        images.push_back(std::move(image));
    }
    Json keys = Json::object();
    keys["images"] = std::move(images);
    if (paintColors && !paintColors->empty()) keys["paints"] = *paintColors;
    return keys;
}

void TaskColorizeImageResult::ReadResult(const Json* result)
{
    // Clearing comes before the null check, so a null result drops the images but keeps
    // paintColors.
    colorizedImageData.clear();
    if (!result) return;
    if (const Json* images = JsonUtil::GetArray(*result, "images"))
        for (const Json& image : *images)
        {
            ColorizedImageData& data = colorizedImageData.emplace_back(this);
            // When no id can be read, the record stays in the list with id 0.
            data.imageId = ResultJson::ReadInt(image, "id").value_or(0);
            if (const Json* formats = JsonUtil::GetObject(image, "formats"))
            {
                data.colors = JsonUtil::GetString(*formats, "colors");
                data.svg = JsonUtil::GetString(*formats, "svg");
                data.base64EncodedPng = JsonUtil::GetString(*formats, "png");
            }
        }
    if (JsonUtil::Has(*result, "paints")) paintColors = JsonUtil::GetString(*result, "paints");
}

} // namespace pelluvia
