/*
 * Shapes a text in two ICU calls, the first to learn the length and the second to write into a
 * buffer of that length. Either call failing gives back the input.
 */
#include "app/ArabicShaper.h"

#include "engine/core/Log.h"

#include <unicode/ushape.h>
#include <unicode/utypes.h>

#include <cstdint>
#include <string>

namespace pelluvia
{

std::u16string ArabicShaper::Shape(std::u16string_view text)
{
    if (text.empty()) return {};
    constexpr std::uint32_t options = U_SHAPE_LETTERS_SHAPE | U_SHAPE_LENGTH_GROW_SHRINK |
                                      U_SHAPE_TEXT_DIRECTION_LOGICAL | U_SHAPE_DIGITS_EN2AN |
                                      U_SHAPE_DIGIT_TYPE_AN;
    const auto* source = reinterpret_cast<const UChar*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    UErrorCode status = U_ZERO_ERROR;
    // Shaping never grows letters, but ask for the size rather than rely on it.
    const int32_t needed = u_shapeArabic(source, length, nullptr, 0, options, &status);
    // With no buffer and capacity 0, ICU reports an overflow for a text that needs room, and still
    // returns the length. Only other failures count here.
    if (status != U_BUFFER_OVERFLOW_ERROR && U_FAILURE(status))
    {
        engine::Log::Warning(std::string("Arabic shaping failed: ") + u_errorName(status));
        return std::u16string(text);
    }
    std::u16string shaped(static_cast<std::size_t>(needed), u'\0');
    // The overflow from the sizing call must be cleared, because ICU functions do nothing when the
    // status passed in already holds a failure.
    status = U_ZERO_ERROR;
    const int32_t written =
        u_shapeArabic(source, length, reinterpret_cast<UChar*>(shaped.data()), needed, options, &status);
    if (U_FAILURE(status))
    {
        engine::Log::Warning(std::string("Arabic shaping failed: ") + u_errorName(status));
        return std::u16string(text);
    }
    shaped.resize(static_cast<std::size_t>(written));
    return shaped;
}

} // namespace pelluvia
