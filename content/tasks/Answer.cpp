/*
 * Turns one JSON entry into an answer in a single pass of the constructor. The fields common to
 * every view are read first. Then the owner's view and the presence of an "images" array choose
 * one of three endings: a button place, a list of pictures, or one short text with at most one
 * picture.
 */
#include "content/tasks/Answer.h"

#include "app/CommonUtils.h"
#include "content/tasks/TaskChooseAnswers.h"
#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

Answer::Answer(TaskChooseAnswers* owner, const Json& node) : TaskPart(owner)
{
    id = JsonUtil::GetInt(node, "id");
    const std::string answerText = JsonUtil::GetString(node, "text");
    // The literal word "null" counts as no text, so the child never sees it.
    text = answerText == "null" ? std::u16string() : TaskJson::Preprocess(answerText);
    if (TaskJson::Present(node, "is_correct")) isCorrect = JsonUtil::GetBool(node, "is_correct");
    // Read only when present: GetInt gives 0 for a missing key, which would replace the -1 that
    // means no jump.
    if (TaskJson::Present(node, "goto_task_id")) gotoTaskId = JsonUtil::GetInt(node, "goto_task_id");
    if (TaskJson::Present(node, "preferred")) isPreferred = JsonUtil::GetBool(node, "preferred");
    if (JsonUtil::GetArray(node, "languages")) lgTags = TaskJson::Strings(node, "languages");
    const std::string extension = CommonUtils::GetAudioFormatExtension();
    imageSoundPath = JsonUtil::GetString(node, "voiceover_" + extension);
    if (imageSoundPath.empty()) imageSoundPath = JsonUtil::GetString(node, "sound_" + extension);
    imageVideoUrl = JsonUtil::GetString(node, "video_url");
    itemBgColor = JsonUtil::GetString(node, "bg_color");
    if (const std::string background = JsonUtil::GetString(node, "bg_raster"); !background.empty())
        bgImagePath = RasterPath(background);

    if (owner && owner->view == TaskChooseAnswers::View::PositionedButtons)
    {
        if (TaskJson::Present(node, "button"))
        {
            const Json& button = TaskJson::At(node, "button");
            // Every value except "right" becomes "left", a missing position included.
            buttonPosition = JsonUtil::GetString(button, "position") == "right" ? "right" : "left";
            buttonOffset = JsonUtil::GetFloat(button, "offset");
        }
        return;
    }
    if (const Json* images = JsonUtil::GetArray(node, "images"))
    {
        // Both lists get their full size first, so index i means the same picture in each. With
        // three entries of which the second is null, slot 1 stays empty and the third picture
        // still lands in slot 2.
        imageTexts.assign(images->size(), std::u16string());
        imagePaths.assign(images->size(), std::string());
        for (std::size_t i = 0; i < images->size(); ++i)
        {
            const Json& picture = (*images)[i];
            if (picture.is_null()) continue;
            if (!TaskJson::IsNull(picture, "text")) imageTexts[i] = TaskJson::Preprocessed(picture, "text");
            if (const Json& image = TaskJson::At(picture, "image"); TaskJson::Present(image, "raster"))
                imagePaths[i] = RasterPath(JsonUtil::GetString(image, "raster"));
        }
        return;
    }
    // Here the text slot is added even when empty, but a path only when there is a raster, so
    // imagePaths can be shorter than imageTexts.
    imageTexts.push_back(TaskJson::Preprocessed(node, "short_text"));
    if (const Json& image = TaskJson::At(node, "image"); TaskJson::Present(image, "raster"))
        imagePaths.push_back(RasterPath(JsonUtil::GetString(image, "raster")));
}

} // namespace pelluvia
