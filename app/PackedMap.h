#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace pelluvia
{

// The packed-map text format of stored values: "key==value;;" entries one after another. The
// entry of a key is the last "key==" that starts the text or follows ";;". Pure text; never
// fails.
class PackedMap final
{
public:
    PackedMap() = delete;

    // The value of key's entry in `text`; nullopt when it has none.
    static std::optional<std::string> Read(std::string_view text, std::string_view key);
    // `text` with key's entry removed and "key==value;;" appended.
    static std::string Write(std::string text, std::string_view key, std::string_view value);
};

} // namespace pelluvia
