#pragma once

#include <algorithm>
#include <compare>

namespace pelluvia
{

// Element-by-element comparison of sequences.
class StructuralExtensions final
{
public:
    StructuralExtensions() = delete;

    // Negative, 0 or positive: the first differing element decides, then the length.
    template <typename Sequence>
    static int StructuralCompare(const Sequence& a, const Sequence& b)
    {
        const auto order = std::lexicographical_compare_three_way(a.begin(), a.end(), b.begin(), b.end());
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }
    // Equal elements in the same order.
    template <typename Sequence>
    static bool StructuralEquals(const Sequence& a, const Sequence& b)
    {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
};

} // namespace pelluvia
