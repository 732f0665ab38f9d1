#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// The engine's JSON document: objects keep their members in document (insertion) order.
using Json = nlohmann::ordered_json;

// Parsing, deterministic writing and lenient typed reading of Json values. Nothing here throws.
//
// The As* readers convert one value; Get* read a member of an object (absent, null, or
// `object` not being an object all give the default). A value that cannot be read as the type
// gives the default:
//   AsString  strings as they are; numbers as Dump writes them; booleans as "true"/"false".
//   AsInt, AsInt64, AsUInt64  integers that fit; floats truncated toward zero if the result
//             fits; booleans as 0/1; strings holding a number (surrounding ASCII white space
//             and a leading '+' allowed), read by the same rules.
//   AsFloat, AsDouble  any number, boolean as 0/1, numeric strings; a float result beyond the
//             float range gives the default.
//   AsBool    booleans; numbers (zero false, anything else true); strings "true"/"false" in
//             any letter case, and numeric strings by the number rule.
class JsonUtil final
{
public:
    // Deeper nesting is refused by Parse so that writing and walking a document stays bounded.
    static constexpr int MaxDepth = 512;

    JsonUtil() = delete;

    // Strict JSON (RFC 8259; a leading UTF-8 BOM is skipped). On failure returns nullopt,
    // logs a warning and, when `error` is given, stores the reason with line and column.
    // A repeated key keeps its first position and its last value.
    static std::optional<Json> Parse(std::string_view text, std::string* error = nullptr);
    // Compact text: no white space, members in document order, strings as UTF-8 (invalid
    // sequences become U+FFFD), floats in the shortest form that reads back to the same double
    // (always with a '.' or an exponent), NaN and infinities as null. Equal documents give
    // equal bytes, so a compact document parsed and dumped again comes back byte for byte
    // when it was itself written this way.
    static std::string Dump(const Json& value);

    // The member `key` of `object` (null members included), or nullptr.
    static const Json* Find(const Json& object, std::string_view key);
    // True when the member exists and is not null.
    static bool Has(const Json& object, std::string_view key);

    static std::string AsString(const Json& value, std::string_view defaultValue = {});
    static int AsInt(const Json& value, int defaultValue = 0);
    // The value by AsInt's rules; nullopt where AsInt gives its default, a number beyond the
    // int range included, so a caller can tell a bad number from a zero.
    static std::optional<int> ReadInt(const Json& value);
    static std::int64_t AsInt64(const Json& value, std::int64_t defaultValue = 0);
    static std::uint64_t AsUInt64(const Json& value, std::uint64_t defaultValue = 0);
    static float AsFloat(const Json& value, float defaultValue = 0.0f);
    static double AsDouble(const Json& value, double defaultValue = 0.0);
    static bool AsBool(const Json& value, bool defaultValue = false);

    static std::string GetString(const Json& object, std::string_view key,
                                 std::string_view defaultValue = {});
    static int GetInt(const Json& object, std::string_view key, int defaultValue = 0);
    static std::int64_t GetInt64(const Json& object, std::string_view key, std::int64_t defaultValue = 0);
    static std::uint64_t GetUInt64(const Json& object, std::string_view key, std::uint64_t defaultValue = 0);
    static float GetFloat(const Json& object, std::string_view key, float defaultValue = 0.0f);
    static double GetDouble(const Json& object, std::string_view key, double defaultValue = 0.0);
    static bool GetBool(const Json& object, std::string_view key, bool defaultValue = false);

    // The member if it is an array (GetArray) or an object (GetObject), else nullptr. The
    // pointer is valid until the parent object is changed.
    static const Json* GetArray(const Json& object, std::string_view key);
    static Json* GetArray(Json& object, std::string_view key);
    static const Json* GetObject(const Json& object, std::string_view key);
    static Json* GetObject(Json& object, std::string_view key);
};

} // namespace engine
