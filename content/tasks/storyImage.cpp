/*
 * Reads one story object from JSON: its text and colours, place, bounding box, animation,
 * visibility rules, and picture or skeleton. The order matters, because later steps use earlier
 * results: the animation falls back on the bounding box, and the skeleton takes the object's size.
 */
#include "content/tasks/storyImage.h"

#include "app/Dbg.h"
#include "content/tasks/Task.h"
#include "content/tasks/TaskJson.h"

#include "engine/text/Culture.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

storyImage::storyImage(Task* owner, const Json& node)
    : TaskPart(owner), id(JsonUtil::GetString(node, "id")), key(JsonUtil::GetString(node, "key")),
      data(JsonUtil::GetString(node, "data"))
{
    if (TaskJson::Present(node, "text"))
    {
        const Json& text = TaskJson::At(node, "text");
        if (TaskJson::IsString(text, "content")) textContent = TaskJson::Preprocessed(text, "content");
        // Later keys win: "ph_correct_color" over "bg_color", "bubble_color" over "effect_color".
        const std::pair<std::string_view, std::string*> colours[] = {
            {"color", &textColorHex},
            {"bg_color", &textPhCorrectHex},
            {"effect_color", &textBubbleColorHex},
            {"ph_correct_color", &textPhCorrectHex},
            {"ph_incorrect_color", &textPhIncorrectHex},
            {"ph_highlight_color", &textPhHighlightHex},
            {"bubble_color", &textBubbleColorHex},
        };
        // A colour that is absent or not text keeps the default from the class, so the fields here
        // need no reset.
        for (const auto& [name, field] : colours)
            if (TaskJson::IsString(text, name)) *field = JsonUtil::GetString(text, name);
        if (TaskJson::IsBool(text, "input")) textInput = JsonUtil::GetBool(text, "input");
    }
    if (TaskJson::Present(node, "size"))
    {
        const Json& s = TaskJson::At(node, "size");
        size = {JsonUtil::GetFloat(s, "width"), JsonUtil::GetFloat(s, "height")};
    }
    if (TaskJson::Present(node, "position"))
    {
        const Json& p = TaskJson::At(node, "position");
        position = {JsonUtil::GetFloat(p, "x"), JsonUtil::GetFloat(p, "y"), JsonUtil::GetFloat(p, "z")};
        if (TaskJson::IsString(p, "bounding_box")) bboxName = JsonUtil::GetString(p, "bounding_box");
        // Here the id is written as text. Text that is not a number gives 0, whereas a missing
        // "spine_id" keeps -1.
        if (TaskJson::IsString(p, "spine_id"))
            bboxSpineId = engine::Culture::ParseInt(JsonUtil::GetString(p, "spine_id")).value_or(0);
    }
    // Read after "position", so a name or id given here replaces the one from there.
    if (TaskJson::Present(node, "bb"))
    {
        const Json& bb = TaskJson::At(node, "bb");
        if (TaskJson::IsString(bb, "name")) bboxName = JsonUtil::GetString(bb, "name");
        if (TaskJson::IsNumber(bb, "spine_id")) bboxSpineId = JsonUtil::GetInt(bb, "spine_id");
    }
    if (TaskJson::IsString(node, "anim_name")) animName = JsonUtil::GetString(node, "anim_name");
    // A bounding box named "door_open" plays "door" when no animation is named.
    if (animName.empty() && bboxName.find('_') != std::string::npos)
        animName = bboxName.substr(0, bboxName.find('_'));
    if (TaskJson::IsNumber(node, "anim_spine_id")) animSpineId = JsonUtil::GetInt(node, "anim_spine_id");
    // Needs the final bboxSpineId, so it stays below both places that set it. With "anim_spine_id"
    // -1 and a bounding box on skeleton 2, animSpineId becomes 2; with neither given, both stay
    // -1.
    if (!TaskJson::IsNumber(node, "anim_spine_id") || animSpineId < 0) animSpineId = bboxSpineId;
    isClickable = JsonUtil::GetBool(node, "clickable");
    isDraggable = JsonUtil::GetBool(node, "draggable");
    if (const Json* rules = JsonUtil::GetArray(node, "visibilities"))
        for (const Json& rule : *rules)
            objVisibilites.emplace_back(rule);

    const Json& image = TaskJson::At(node, "image");
    if (TaskJson::Present(image, "spine"))
    {
        const Json& spine = TaskJson::At(image, "spine");
        // Only a skeleton with timestamps is kept; without them storySpine stays empty and the
        // object can still show its raster picture.
        if (TaskJson::Present(image, "spine_timestamps"))
        {
            storySpine.emplace(owner, spine, &TaskJson::At(image, "spine_timestamps"));
            // prSpine's constructor does not set the size or the id, so both are filled in here,
            // the size from the "size" read above.
            storySpine->imageSize = size;
            storySpine->id = JsonUtil::GetInt(spine, "id");
        }
        else if (owner && owner->mediaLesson.published)
        {
            Dbg::LogWarning("Spine id=" + JsonUtil::GetString(spine, "id") +
                            " not animated, remove it from T" + std::to_string(owner->taskId) + " L" +
                            std::to_string(owner->mediaLesson.number) + "?!");
        }
    }
    // Independent of the skeleton: an object may have both.
    if (const std::string raster = JsonUtil::GetString(image, "raster"); !raster.empty())
        imagePath = RasterPath(raster);
}

} // namespace pelluvia
