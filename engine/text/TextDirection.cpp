/*
 * Wraps two independent ICU queries: one finds a text's base direction, the other orders a line
 * under a direction the caller passes in and does not detect it.
 */
#include "engine/text/TextDirection.h"

#include <unicode/ubidi.h>

#include <cstdint>
#include <numeric>

namespace engine
{

bool TextDirection::IsRightToLeft(std::u16string_view text)
{
    if (text.empty()) return false;
    // ICU has a third answer, neutral, for a text with no strong character; comparing with
    // UBIDI_RTL makes it read as left to right.
    return ubidi_getBaseDirection(reinterpret_cast<const UChar*>(text.data()),
                                  static_cast<int32_t>(text.size())) == UBIDI_RTL;
}

std::vector<std::size_t> TextDirection::VisualOrder(std::u16string_view line, bool rightToLeft)
{
    std::vector<std::size_t> order(line.size());
    // The identity order is also the result of the early returns below.
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (line.empty()) return order;
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    if (bidi == nullptr) return order;
    const auto count = static_cast<int32_t>(line.size());
    ubidi_setPara(bidi, reinterpret_cast<const UChar*>(line.data()), count, rightToLeft ? 1 : 0, nullptr,
                  &status);
    std::vector<int32_t> visual(line.size());
    if (U_SUCCESS(status)) ubidi_getVisualMap(bidi, visual.data(), &status);
    // Closed before the status check, so a failure does not leak the object.
    ubidi_close(bidi);
    if (U_FAILURE(status)) return order;
    // visual[i] is the logical index shown at place i: two Arabic letters, a space and "12" in a
    // right-to-left line give 3, 4, 2, 1, 0.
    for (std::size_t i = 0; i < visual.size(); ++i)
        order[i] = static_cast<std::size_t>(visual[i]);
    return order;
}

} // namespace engine
