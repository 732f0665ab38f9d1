/*
 * Gives the task models forgiving access to JSON members and texts. At is the base: it answers a
 * missing member with a null value, so lookups can be chained and type tests need no check for
 * absence. The text readers build on JsonUtil and convert UTF-8 to UTF-16, with Preprocess adding
 * the language-dependent step.
 */
#include "content/tasks/TaskJson.h"

#include "app/TextUtils.h"
#include "settings/Settings.h"

#include "engine/text/Utf.h"

namespace pelluvia
{

using engine::Json;
using engine::JsonUtil;

const Json& TaskJson::At(const Json& object, std::string_view key)
{
    // Static, because the function returns a reference that must outlive the call; all misses
    // share this one value.
    static const Json none;
    const Json* member = JsonUtil::Find(object, key);
    return member ? *member : none;
}

const Json& TaskJson::At(const Json& object, std::initializer_list<std::string_view> path)
{
    const Json* node = &object;
    // After a missing key the node is the null value, so later keys miss too. An empty path
    // returns the object itself.
    for (std::string_view key : path)
        node = &At(*node, key);
    return *node;
}

bool TaskJson::Present(const Json& object, std::string_view key)
{
    return JsonUtil::Has(object, key);
}

bool TaskJson::IsNull(const Json& object, std::string_view key)
{
    // Uses Find rather than At, which would make an absent key look like null.
    const Json* member = JsonUtil::Find(object, key);
    return member && member->is_null();
}

bool TaskJson::IsString(const Json& object, std::string_view key)
{
    return At(object, key).is_string();
}

bool TaskJson::IsBool(const Json& object, std::string_view key)
{
    return At(object, key).is_boolean();
}

bool TaskJson::IsNumber(const Json& object, std::string_view key)
{
    return At(object, key).is_number();
}

std::u16string TaskJson::Text(const Json& object, std::string_view key)
{
    return engine::Utf::ToUtf16(JsonUtil::GetString(object, key));
}

std::u16string TaskJson::Preprocessed(const Json& object, std::string_view key)
{
    return Preprocess(JsonUtil::GetString(object, key));
}

std::u16string TaskJson::Preprocess(std::string_view utf8)
{
    return TextUtils::PreprocessText(engine::Utf::ToUtf16(utf8), Settings::Language());
}

std::vector<std::string> TaskJson::Strings(const Json& object, std::string_view key)
{
    std::vector<std::string> strings;
    if (const Json* list = JsonUtil::GetArray(object, key))
        for (const Json& entry : *list)
            strings.push_back(JsonUtil::AsString(entry));
    return strings;
}

std::vector<std::u16string> TaskJson::PreprocessedStrings(const Json& object, std::string_view key)
{
    std::vector<std::u16string> texts;
    for (const std::string& text : Strings(object, key))
        texts.push_back(Preprocess(text));
    return texts;
}

std::vector<std::string> TaskJson::Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    // The split works on UTF-16, so the separator is widened to one unit and must be ASCII.
    for (const std::u16string& part :
         TextUtils::Split(engine::Utf::ToUtf16(text), std::u16string(1, separator), false))
        parts.push_back(engine::Utf::ToUtf8(part));
    return parts;
}

std::vector<std::u16string> TaskJson::Split(std::u16string_view text, char16_t separator)
{
    // The view covers the single separator parameter and is needed only during this call.
    return TextUtils::Split(text, std::u16string_view(&separator, 1), false);
}

} // namespace pelluvia
