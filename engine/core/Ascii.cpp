/*
 * Lowercases a copy byte by byte, so the length stays the same.
 */
#include "engine/core/Ascii.h"

namespace engine
{

std::string Ascii::Lower(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

} // namespace engine
