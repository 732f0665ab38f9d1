#pragma once

#include "engine/io/JsonUtil.h"

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The lenient readers shared by the task models. A key is present when it exists and is not
// JSON null; an absent text reads as empty, a number as 0 (fractions dropped toward zero for
// integers), a flag as false. Nothing throws; a node that is not an object has no members.
class TaskJson final
{
public:
    TaskJson() = delete;

    // The member, or a null value when absent. The reference lives as long as `object`.
    static const engine::Json& At(const engine::Json& object, std::string_view key);
    // Nested members: At(At(object, a), b) ...
    static const engine::Json& At(const engine::Json& object, std::initializer_list<std::string_view> path);
    static bool Present(const engine::Json& object, std::string_view key);
    // The key exists and is JSON null (an absent key is not null).
    static bool IsNull(const engine::Json& object, std::string_view key);
    static bool IsString(const engine::Json& object, std::string_view key);
    static bool IsBool(const engine::Json& object, std::string_view key);
    static bool IsNumber(const engine::Json& object, std::string_view key);

    // The text as written, UTF-16.
    static std::u16string Text(const engine::Json& object, std::string_view key);
    // The text after TextUtils::PreprocessText with the current language.
    static std::u16string Preprocessed(const engine::Json& object, std::string_view key);
    static std::u16string Preprocess(std::string_view utf8);

    // Each entry of the array member as JsonUtil::AsString reads it; empty when the member
    // is not an array.
    static std::vector<std::string> Strings(const engine::Json& object, std::string_view key);
    // Strings, each after Preprocess (a null entry reads as empty).
    static std::vector<std::u16string> PreprocessedStrings(const engine::Json& object, std::string_view key);

    // The non-empty pieces between separators.
    static std::vector<std::string> Split(std::string_view text, char separator);
    static std::vector<std::u16string> Split(std::u16string_view text, char16_t separator);
};

} // namespace pelluvia
