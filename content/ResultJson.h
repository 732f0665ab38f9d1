#pragma once

#include "engine/io/JsonUtil.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Reading and writing the values of result files: texts are UTF-16 in memory and UTF-8 in
// the file; a text field that was never set is written as JSON null and reads back unset.
// Readers take a key only when it is present with the right type; numbers read into
// integers drop their fraction; a missing text reads as "".
class ResultJson final
{
public:
    ResultJson() = delete;

    static engine::Json Text(std::u16string_view text);
    static engine::Json Text(const std::optional<std::u16string>& text);
    static engine::Json Texts(const std::vector<std::u16string>& texts);

    // "" when missing; nullopt for JSON null; another type keeps `current`.
    static std::optional<std::u16string> ReadOptionalText(const engine::Json& object, std::string_view key,
                                                          const std::optional<std::u16string>& current);
    // "" when missing or not a string.
    static std::u16string ReadText(const engine::Json& object, std::string_view key);
    // The string elements of an array (other elements read as "").
    static std::vector<std::u16string> ReadTexts(const engine::Json& array);
    // The number elements of an array, fractions dropped (other elements read as 0).
    static std::vector<std::int32_t> ReadInts(const engine::Json& array);
    // The value when it is a number, else nullopt.
    static std::optional<std::int32_t> ReadInt(const engine::Json& object, std::string_view key);
};

} // namespace pelluvia
