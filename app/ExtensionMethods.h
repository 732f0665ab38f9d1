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
