/*
 * Reads one colouring picture: its texts, its vector and raster files and its voice-over. Each
 * part is optional, and one that is missing leaves its field empty.
 */
#include "content/tasks/ColorableImage.h"

#include "app/CommonUtils.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

ColorableImage::ColorableImage(Task* owner, const Json& node)
    : TaskPart(owner), imageId(JsonUtil::GetInt(node, "id"))
{
    if (TaskJson::Present(node, "title")) title = TaskJson::Text(node, "title");
    if (TaskJson::Present(node, "text")) text = TaskJson::Preprocessed(node, "text");
    const Json& image = TaskJson::At(node, "image");
    // An empty file name is skipped, so an empty path keeps meaning that there is no such picture.
    if (TaskJson::IsString(image, "vector"))
        if (const std::string name = JsonUtil::GetString(image, "vector"); !name.empty())
            vectorImagePath = VectorPath(name);
    if (TaskJson::IsString(image, "raster"))
        if (const std::string name = JsonUtil::GetString(image, "raster"); !name.empty())
            rasterImagePath = RasterPath(name);
    const Json& voiceover = TaskJson::At(node, "voiceover");
    // The voice-over object is keyed by audio format, so only the file for the current extension
    // is taken.
    const std::string extension = CommonUtils::GetAudioFormatExtension();
    if (!voiceover.is_null() && TaskJson::Present(voiceover, extension))
        voiceoverAudioPath = AudioPath(JsonUtil::GetString(voiceover, extension));
}

} // namespace pelluvia
