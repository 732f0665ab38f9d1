/*
 * Reads either a fill-in exercise or a read-only text, decided by "view" in "additional_data" or
 * in "data". The images list is split in two on the way: plain pictures go to fbImages and
 * skeletons to prSpines.
 */
#include "content/tasks/TaskFillBlanks.h"

#include "app/TextUtils.h"
#include "content/tasks/TaskJson.h"

#include "engine/text/Culture.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

bool TaskFillBlanks::UpdateFromJson(const Json& node)
{
    if (!Task::UpdateFromJson(node)) return false;
    const auto namesTextReader = [](const Json& owner)
    { return TaskJson::IsString(owner, "view") && JsonUtil::GetString(owner, "view") == "text_reader"; };
    const auto setTextReader = [this]
    {
        textReader = true;
        viewStr = "text_reader";
    };
    // Either place can switch the reader on, and neither can switch it off again.
    if (namesTextReader(TaskJson::At(node, "additional_data"))) setTextReader();
    const Json& data = TaskJson::At(node, "data");
    if (TaskJson::Present(data, "only_right_answers_up_to_level"))
        onlyRightAnswersLevelUpTo = JsonUtil::GetInt(data, "only_right_answers_up_to_level");
    text = TaskJson::Text(data, "text");
    if (namesTextReader(data)) setTextReader();
    if (const Json* images = JsonUtil::GetArray(data, "images"))
    {
        hasImagesList = true;
        for (const Json& entry : *images)
        {
            if (!TaskJson::Present(entry, "spine"))
            {
                fbImages.emplace_back(this, entry);
                continue;
            }
            // The reference is used only within this pass, as the next emplace_back may move the
            // vector's elements.
            prSpine& skeleton = prSpines.emplace_back(this, TaskJson::At(entry, "spine"), nullptr);
            // Trimmed and upper-cased, so a key's case and outer spaces make no difference.
            if (TaskJson::Present(entry, "key"))
                skeleton.key = engine::Culture::ToUpper(TextUtils::Trim(TaskJson::Text(entry, "key")));
            if (TaskJson::Present(entry, "animation_on_idle"))
                skeleton.animationOnIdle = JsonUtil::GetString(entry, "animation_on_idle");
            if (TaskJson::Present(entry, "animation_on_tap"))
                skeleton.animationOnTap = JsonUtil::GetString(entry, "animation_on_tap");
        }
    }
    if (TaskJson::Present(data, "font_size_scale"))
        fontSizeMultiplyer = JsonUtil::GetFloat(data, "font_size_scale");
    // The reader needs a text but no answers, hence zero stars and an early return.
    if (textReader)
    {
        if (text.empty()) return Fail("the text reader has no \"text\"");
        notShowDonePanelIfDone = true;
        isTextReader = true;
        SetAnswerStarsCount(0);
        return true;
    }
    // Skeletons do not count: three entries of which one has "spine" give 2 stars.
    SetAnswerStarsCount(static_cast<int>(fbImages.size()));
    isDoneButtonStarsAlwaysCorrect = true;
    return true;
}

} // namespace pelluvia
