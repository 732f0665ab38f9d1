#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// Small text and array helpers.
class ExtensionMethods final
{
public:
    ExtensionMethods() = delete;

    // Non-empty parts when the text is split at " ".
    static int WordCount(std::string_view text);
    // The first maxLength UTF-16 units; the text itself when it is not longer.
    static std::u16string Truncate(std::u16string_view value, int maxLength);
    // The text between typographic double quotes (UTF-8), as log lines quote names.
    static std::string Quoted(std::string_view text);
    // "True" or "False", as the log lines print flags.
    static std::string TrueFalse(bool value);
    // "true" or "false", as analytics parameters carry flags.
    static std::string LowerTrueFalse(bool value);
    // Replaces every `from` in `text` by `to`, left to right; replaced text is not searched again.
    // `from` must not be empty.
    static void ReplaceAll(std::string& text, std::string_view from, std::string_view to);

    // x followed by y, as a new array.
    template <class T>
    static std::vector<T> Concat(std::span<const T> x, std::span<const T> y)
    {
        std::vector<T> joined;
        joined.reserve(x.size() + y.size());
        joined.insert(joined.end(), x.begin(), x.end());
        joined.insert(joined.end(), y.begin(), y.end());
        return joined;
    }

    // All elements in order, sized once by the sum of the lengths.
    template <class T>
    static std::vector<T> ConcatArrays(const std::vector<std::vector<T>>& arrays)
    {
        std::size_t total = 0;
        for (const auto& array : arrays)
            total += array.size();
        std::vector<T> joined;
        joined.reserve(total);
        for (const auto& array : arrays)
            joined.insert(joined.end(), array.begin(), array.end());
        return joined;
    }
};

} // namespace pelluvia
