/*
 * Reads an input-text task: colours and area sizes from "areas", then the chat questions when the
 * chat form applies. Header and input colours go to the task itself, while each area keeps only
 * what the layout uses. ThumbnailAlias depends on the viewStr set here.
 */
#include "content/tasks/TaskInputText.h"

#include "app/ColorUtils.h"
#include "app/PelluviaController.h"
#include "content/tasks/TaskJson.h"

#include <algorithm>

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskInputText::UpdateFromJson(const Json& node)
{
    // The typing field takes the hand's place.
    isShowHandHelper = false;
    if (!Task::UpdateFromJson(node)) return false;
    const Json& data = TaskJson::At(node, "data");
    const std::string tag = std::to_string(taskId);
    if (const Json* list = JsonUtil::GetArray(data, "areas"))
    {
        // The input screen lays out only names, heights and colours.
        std::vector<Area> read;
        for (const Json& entry : *list)
        {
            Area area;
            if (const std::string name = JsonUtil::GetString(entry, "name"); !name.empty()) area.name = name;
            area.rect.height = JsonUtil::GetFloat(entry, "height");
            // Writes one parsed colour to all given targets; an absent or empty text leaves them
            // at their earlier values.
            const auto colour = [&](std::string_view key, std::initializer_list<engine::Color*> targets)
            {
                const std::string text = JsonUtil::GetString(entry, key);
                if (text.empty()) return;
                const engine::Color value = ColorUtils::GetColorFromRGBAstr(text, tag);
                for (engine::Color* target : targets)
                    *target = value;
            };
            if (area.name == "bubble")
            {
                colour("bg_color", {&headerBgColor});
                colour("font_color", {&headerTextColor});
            }
            else if (area.name == "work")
            {
                // The work area's background is needed twice, by the input field and by the area
                // itself.
                colour("bg_color", {&inputBgColor, &area.bgColor});
                colour("font_color", {&inputTextColor});
                colour("items_bg_color", {&area.itemsBgColor});
            }
            read.push_back(std::move(area));
        }
        // Replaces the whole list at once; without an "areas" array the existing areas remain.
        areas = std::move(read);
    }
    // The JSON flag alone is not enough: the controller must also allow chat, else the task stays
    // a plain text input and its questions are not read.
    if (TaskJson::Present(data, "chat") && JsonUtil::GetBool(data, "chat") &&
        PelluviaController::enableChat())
    {
        viewStr = "chat";
        isDoneButtonStarsAlwaysCorrect = true;
        if (const Json* list = JsonUtil::GetArray(data, "questions"))
            for (const Json& entry : *list)
                questions.push_back({JsonUtil::GetInt(entry, "id"), TaskJson::Text(entry, "text"),
                                     TaskJson::Text(entry, "keywords")});
        // Questions sharing an id keep their JSON order.
        std::stable_sort(questions.begin(), questions.end(),
                         [](const InputTextQuestion& a, const InputTextQuestion& b) { return a.id < b.id; });
    }
    return true;
}

} // namespace pelluvia
