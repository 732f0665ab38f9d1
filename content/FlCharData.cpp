/*
 * Converts one placed letter between its two ids and JSON; unreadable text leaves both ids at 0,
 * and writing puts out both keys even when they are 0.
 */
#include "content/FlCharData.h"

#include "content/ResultJson.h"

namespace pelluvia
{

FlCharData::FlCharData(std::string_view json)
{
    const auto doc = engine::JsonUtil::Parse(json);
    if (!doc) return;
    charId = ResultJson::ReadInt(*doc, "char_id").value_or(0);
    letterId = ResultJson::ReadInt(*doc, "letter_id").value_or(0);
}

std::string FlCharData::ToJson() const
{
    engine::Json doc = engine::Json::object();
    doc["char_id"] = charId;
    doc["letter_id"] = letterId;
    return engine::JsonUtil::Dump(doc);
}

} // namespace pelluvia
