#pragma once

#include <string>
#include <string_view>

namespace engine
{

// Case folding of the ASCII letters alone, for protocol words, host names and log texts: every
// other byte (UTF-8 included) stays as it is, whatever the process's locale.
class Ascii final
{
public:
    static char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }
    static std::string Lower(std::string_view text);
};

} // namespace engine
