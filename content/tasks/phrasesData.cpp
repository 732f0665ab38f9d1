/*
 * Reads a phrase, its highlight times and the two key frames it moves between. Each key frame
 * gives a top point, a bottom point and a timestamp.
 */
#include "content/tasks/phrasesData.h"

#include "content/tasks/TaskJson.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

namespace
{

// Exactly three numbers, else zero.
engine::Vec3 Point(const Json& key, std::string_view name)
{
    const Json* numbers = JsonUtil::GetArray(key, name);
    // A short or long list is dropped whole: [1, 2] gives (0, 0, 0), not (1, 2, 0).
    if (!numbers || numbers->size() != 3) return engine::Vec3{0.0f};
    return {JsonUtil::AsFloat((*numbers)[0]), JsonUtil::AsFloat((*numbers)[1]),
            JsonUtil::AsFloat((*numbers)[2])};
}

} // namespace

phrasesData::phrasesData(const Json& node)
{
    const Json& start = TaskJson::At(node, "start_keyframe");
    start_keyTop = Point(start, "top");
    start_keyBottom = Point(start, "bottom");
    start_timestamp = JsonUtil::GetFloat(start, "timestamp");
    const Json& end = TaskJson::At(node, "end_keyframe");
    end_keyTop = Point(end, "top");
    end_keyBottom = Point(end, "bottom");
    end_timestamp = JsonUtil::GetFloat(end, "timestamp");
    const Json& phrase = TaskJson::At(node, "string");
    phrasesText = TaskJson::Text(phrase, "text");
    // The times keep the order of the JSON list; without a list highlight_ts stays empty.
    if (const Json* stamps = JsonUtil::GetArray(phrase, "highlight_timestamps"))
        for (const Json& stamp : *stamps)
            highlight_ts.push_back(JsonUtil::AsFloat(stamp));
}

} // namespace pelluvia
