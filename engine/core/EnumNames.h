#pragma once

#include <iterator>
#include <optional>
#include <string_view>
#include <type_traits>

namespace engine
{

// Lookups in a fixed table of an enumeration's names, a range of (value, name) pairs such as
// std::array<std::pair<Enum, std::string_view>, N> or a plain array of them. The first pair
// that matches wins; nullopt when none does, so each caller keeps its own fallback.
class EnumNames final
{
public:
    EnumNames() = delete;

    template <class Table, class Enum>
    static std::optional<std::string_view> NameOf(const Table& table, Enum value)
    {
        for (const auto& [v, name] : table)
            if (v == value) return name;
        return std::nullopt;
    }

    template <class Table>
    static auto ValueOf(const Table& table, std::string_view name)
        -> std::optional<std::remove_cvref_t<decltype(std::begin(table)->first)>>
    {
        for (const auto& [v, n] : table)
            if (n == name) return v;
        return std::nullopt;
    }
};

} // namespace engine
