/*
 * Reads one story frame: the viewport and time at its start and end, its tags, its phrase and how
 * it is shown. Both ends go through ReadKey, so they have the same layout in JSON.
 */
#include "content/tasks/storyFrame.h"

#include "app/TextUtils.h"
#include "content/tasks/TaskJson.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// Writes through its references, so one function fills either the start_ or the end_ fields.
void ReadKey(const Json& key, float& timestamp, engine::Vec2& size, engine::Vec2& position)
{
    timestamp = JsonUtil::GetFloat(key, "timestamp");
    const Json& viewport = TaskJson::At(key, "viewport");
    const Json& viewSize = TaskJson::At(viewport, "size");
    const Json& viewPosition = TaskJson::At(viewport, "position");
    size = {JsonUtil::GetFloat(viewSize, "width"), JsonUtil::GetFloat(viewSize, "height")};
    position = {JsonUtil::GetFloat(viewPosition, "x"), JsonUtil::GetFloat(viewPosition, "y")};
}

} // namespace

storyFrame::storyFrame(const Json& node)
{
    ReadKey(TaskJson::At(node, "start"), start_timestamp, start_size, start_position);
    ReadKey(TaskJson::At(node, "end"), end_timestamp, end_size, end_position);
    if (TaskJson::Present(node, "tag"))
    {
        // Trimmed before and after splitting: " a ; b " becomes "a ; b", then "a " and " b", then
        // "a" and "b".
        const std::u16string tag = TextUtils::Trim(TaskJson::Text(node, "tag"));
        for (const std::u16string& part : TextUtils::Split(tag, u";", false))
            frTags.push_back(engine::Utf::ToUtf8(TextUtils::Trim(part)));
    }
    // A frame without a phrase keeps an empty text and no highlight times.
    if (TaskJson::Present(node, "phrase"))
    {
        const Json& phrase = TaskJson::At(node, "phrase");
        phraseText = TaskJson::Preprocessed(phrase, "text");
        if (const Json* stamps = JsonUtil::GetArray(phrase, "highlight_timestamps"))
            for (const Json& stamp : *stamps)
                highlight_ts.push_back(JsonUtil::AsFloat(stamp));
    }
    pauseAtEnd = JsonUtil::GetBool(node, "pause_at_end");
    // Any other "fit_mode" text leaves the default mode.
    if (JsonUtil::GetString(node, "fit_mode") == "fit_each_line")
        fitMode = PelTextBase::TextFitMode::FitEachLine;
}

} // namespace pelluvia
