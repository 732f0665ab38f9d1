/*
 * Keeps header fields in a plain vector and searches it linearly. Set, Remove and Find all match
 * names through NamesEqual.
 */
#include "engine/net/HttpHeaders.h"

#include "engine/core/Ascii.h"

#include <algorithm>

namespace engine
{

void HttpHeaders::Add(std::string name, std::string value)
{
    fields.push_back({std::move(name), std::move(value)});
}

void HttpHeaders::Set(std::string name, std::string value)
{
    // Must come before the Add, which moves name away and would otherwise have its new field
    // removed too. The replacement goes to the end of the list.
    Remove(name);
    Add(std::move(name), std::move(value));
}

void HttpHeaders::Remove(std::string_view name)
{
    std::erase_if(fields, [name](const Field& field) { return NamesEqual(field.name, name); });
}

std::optional<std::string_view> HttpHeaders::Find(std::string_view name) const
{
    const auto found = std::find_if(fields.begin(), fields.end(),
                                    [name](const Field& field) { return NamesEqual(field.name, name); });
    if (found == fields.end()) return std::nullopt;
    return std::string_view(found->value);
}

bool HttpHeaders::NamesEqual(std::string_view a, std::string_view b)
{
    // Names of different lengths compare unequal.
    return std::ranges::equal(a, b, [](char x, char y) { return Ascii::Lower(x) == Ascii::Lower(y); });
}

} // namespace engine
