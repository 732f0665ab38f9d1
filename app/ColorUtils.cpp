#include "app/ColorUtils.h"

#include "app/Dbg.h"
#include "app/TextUtils.h"

#include "engine/text/Culture.h"

#include <algorithm>
#include <string>
#include <vector>

namespace pelluvia
{

void ColorUtils::UpdateColorTheme()
{
}

engine::Color ColorUtils::GetColorFromRGBAstr(std::string_view value, std::string_view logTag)
{
    if (value.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
    const std::vector<std::string> parts = TextUtils::Split(value, ',', false);
    if (parts.size() != 4) return HexToColor32(value, logTag).ToColor();
    float channels[4];
    for (std::size_t i = 0; i < 4; ++i)
        channels[i] =
            static_cast<float>(std::clamp(engine::Culture::ParseInt(parts[i]).value_or(0), 0, 255)) / 255.0f;
    return {channels[0], channels[1], channels[2], channels[3]};
}

engine::Color32 ColorUtils::HexToColor32(std::string_view hex, std::string_view logTag)
{
    std::string digits;
    for (char c : hex)
        if (c != '#') digits.push_back(c);
    if (hex.empty()) digits = "00000000";
    const auto value = [](char c) -> int
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    const bool allHex = std::all_of(digits.begin(), digits.end(), [&](char c) { return value(c) >= 0; });
    if (digits.size() <= 5 || !allHex)
    {
        Dbg::LogDevWarning("HexToColor32 : string is not html Color! = '" + std::string(hex) +
                               "' taskId = " + std::string(logTag),
                           "strNotHtmlColor", logTag, true);
        return {0, 0, 0, 0};
    }
    const auto pair = [&](std::size_t at)
    { return static_cast<std::uint8_t>(value(digits[at]) * 16 + value(digits[at + 1])); };
    return {pair(0), pair(2), pair(4), digits.size() == 8 ? pair(6) : std::uint8_t{255}};
}

void ColorUtils::ResetForTests()
{
    state = ColorUtilsState{};
}

engine::Color ColorUtils::HexToColor(std::string_view hex, std::string_view tag)
{
    if (hex.empty()) return {0.0f, 0.0f, 0.0f, 0.0f};
    return HexToColor32(hex, tag).ToColor();
}

} // namespace pelluvia
