#include "app/ExtensionMethods.h"

namespace pelluvia
{

int ExtensionMethods::WordCount(std::string_view text)
{
    int count = 0;
    std::size_t start = 0;
    while (start <= text.size())
    {
        auto end = text.find(' ', start);
        if (end == std::string_view::npos) end = text.size();
        if (end > start) ++count;
        start = end + 1;
    }
    return count;
}

std::u16string ExtensionMethods::Truncate(std::u16string_view value, int maxLength)
{
    if (maxLength < 0 || value.size() <= static_cast<std::size_t>(maxLength)) return std::u16string(value);
    return std::u16string(value.substr(0, static_cast<std::size_t>(maxLength)));
}

} // namespace pelluvia
