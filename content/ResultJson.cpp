/*
 * Converts text and 32-bit integers between JSON and memory, with each reader answering a value of
 * the wrong type with a default, an unset result or the caller's current value instead of an
 * error.
 */
#include "content/ResultJson.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

Json ResultJson::Text(std::u16string_view text)
{
    return engine::Utf::ToUtf8(text);
}

Json ResultJson::Text(const std::optional<std::u16string>& text)
{
    // The explicit view selects the overload above; a plain std::u16string converts equally well
    // to the view and to the optional, so the call would be ambiguous.
    return text ? Text(std::u16string_view(*text)) : Json(nullptr);
}

Json ResultJson::Texts(const std::vector<std::u16string>& texts)
{
    Json array = Json::array();
    for (const std::u16string& text : texts)
        array.push_back(Text(std::u16string_view(text)));
    return array;
}

std::optional<std::u16string> ResultJson::ReadOptionalText(const Json& object, std::string_view key,
                                                           const std::optional<std::u16string>& current)
{
    const Json* value = JsonUtil::Find(object, key);
    // A missing key does not keep the current value: it gives a set but empty text, while JSON
    // null gives an unset one.
    if (!value) return std::u16string();
    if (value->is_null()) return std::nullopt;
    if (!value->is_string()) return current;
    return engine::Utf::ToUtf16(value->get_ref<const std::string&>());
}

std::u16string ResultJson::ReadText(const Json& object, std::string_view key)
{
    const Json* value = JsonUtil::Find(object, key);
    return value && value->is_string() ? engine::Utf::ToUtf16(value->get_ref<const std::string&>())
                                       : std::u16string();
}

std::vector<std::u16string> ResultJson::ReadTexts(const Json& array)
{
    std::vector<std::u16string> texts;
    // A wrong element still takes its place, so indexes match the array: ["a", 5, "b"] gives "a",
    // "", "b".
    for (const Json& item : array)
        texts.push_back(item.is_string() ? engine::Utf::ToUtf16(item.get_ref<const std::string&>())
                                         : std::u16string());
    return texts;
}

std::vector<std::int32_t> ResultJson::ReadInts(const Json& array)
{
    std::vector<std::int32_t> values;
    // Positions are kept here too: [4, "x", 2.7] gives 4, 0, 2.
    for (const Json& item : array)
        values.push_back(item.is_number() ? JsonUtil::AsInt(item) : 0);
    return values;
}

std::optional<std::int32_t> ResultJson::ReadInt(const Json& object, std::string_view key)
{
    const Json* value = JsonUtil::Find(object, key);
    if (!value || !value->is_number()) return std::nullopt;
    return JsonUtil::AsInt(*value);
}

} // namespace pelluvia
