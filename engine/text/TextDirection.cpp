#include "engine/text/TextDirection.h"

#include <unicode/ubidi.h>

#include <cstdint>

namespace engine
{

bool TextDirection::IsRightToLeft(std::u16string_view text)
{
    if (text.empty()) return false;
    return ubidi_getBaseDirection(reinterpret_cast<const UChar*>(text.data()),
                                  static_cast<int32_t>(text.size())) == UBIDI_RTL;
}

} // namespace engine
