/*
 * Small text helpers that return new strings or counts, except ReplaceAll, which edits its
 * argument in place.
 */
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
        // An empty piece between adjacent spaces is not counted, so "a b" and the same text with
        // two spaces both give 2.
        if (end > start) ++count;
        start = end + 1;
    }
    return count;
}

std::u16string ExtensionMethods::Truncate(std::u16string_view value, int maxLength)
{
    // A negative maxLength means no limit; lengths count UTF-16 units.
    if (maxLength < 0 || value.size() <= static_cast<std::size_t>(maxLength)) return std::u16string(value);
    return std::u16string(value.substr(0, static_cast<std::size_t>(maxLength)));
}

std::string ExtensionMethods::Quoted(std::string_view text)
{
    return "\xE2\x80\x9C" + std::string(text) + "\xE2\x80\x9D";
}

std::string ExtensionMethods::TrueFalse(bool value)
{
    return value ? "True" : "False";
}

std::string ExtensionMethods::LowerTrueFalse(bool value)
{
    return value ? "true" : "false";
}

void ExtensionMethods::ReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // The search resumes after the inserted text, so replacing "a" with "aa" in "aba" ends at
    // "aabaa".
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

} // namespace pelluvia
