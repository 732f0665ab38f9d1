#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// An ordered list of HTTP header fields. Names compare case-insensitively (ASCII), as HTTP
// defines them; values are kept as given, without the surrounding whitespace.
class HttpHeaders final
{
public:
    struct Field
    {
        std::string name;
        std::string value;
    };

    // Appends a field, keeping earlier ones of the same name (e.g. Set-Cookie).
    void Add(std::string name, std::string value);
    // Replaces every field of that name by one field.
    void Set(std::string name, std::string value);
    void Remove(std::string_view name);
    void Clear() { fields.clear(); }

    // The first field of that name, or nullopt. The view lives as long as the field.
    std::optional<std::string_view> Find(std::string_view name) const;
    bool Contains(std::string_view name) const { return Find(name).has_value(); }

    const std::vector<Field>& Fields() const { return fields; }
    bool IsEmpty() const { return fields.empty(); }

    static bool NamesEqual(std::string_view a, std::string_view b);

private:
    std::vector<Field> fields;
};

} // namespace engine
