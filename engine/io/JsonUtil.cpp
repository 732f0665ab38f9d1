/*
 * Parses and writes JSON and reads its values leniently as C++ types. Numeric readers first reduce
 * a value to one tagged number, whether it came as a number, a boolean or a string, and then
 * convert that to the wanted type with a range check. The Get readers look a member up and pass it
 * to the matching As reader, so both follow the same conversion rules. Parse measures nesting
 * before it lets the parser build anything. The functions share no state, and the pointers handed
 * out refer into the caller's document.
 */
#include "engine/io/JsonUtil.h"

#include "engine/core/Ascii.h"
#include "engine/core/Log.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

namespace engine
{
namespace
{
// A number in the widest type that holds it, so large integers need not pass through double. Only
// the field named by `kind` is meaningful. NumberOf fills the fields by position, so their order
// matters.
struct Number
{
    enum class Kind
    {
        Signed,
        Unsigned,
        Floating,
    };
    Kind kind;
    std::int64_t signedValue = 0;
    std::uint64_t unsignedValue = 0;
    double floatingValue = 0.0;
};

template <typename T>
bool ParseWhole(std::string_view text, T& value)
{
    const char* end = text.data() + text.size();
    const auto [last, error] = std::from_chars(text.data(), end, value);
    // from_chars stops at the first character it cannot use and still reports success, so "12abc"
    // would read as 12 without the test against `end`. A value too large for T sets `error`.
    return error == std::errc() && last == end;
}

std::optional<Number> ParseNumber(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    // from_chars does not accept a leading '+', so one is removed. "+-5" keeps its sign and is
    // then rejected, as is a lone "+".
    if (text.size() > 1 && text.front() == '+' && text[1] != '-') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;

    // Integers are tried before double to stay exact: "9223372036854775808" is one too large for
    // int64 and is kept as unsigned. Only a larger number, or one with a fraction or exponent such
    // as "1e3", becomes a double.
    Number number{Number::Kind::Signed};
    if (ParseWhole(text, number.signedValue)) return number;
    number.kind = Number::Kind::Unsigned;
    if (ParseWhole(text, number.unsignedValue)) return number;
    number.kind = Number::Kind::Floating;
    // from_chars also reads "inf" and "nan"; isfinite turns them away.
    if (ParseWhole(text, number.floatingValue) && std::isfinite(number.floatingValue)) return number;
    return std::nullopt;
}

std::optional<Number> NumberOf(const Json& value)
{
    switch (value.type())
    {
    case Json::value_t::number_integer:
        return Number{Number::Kind::Signed, value.get<std::int64_t>()};
    case Json::value_t::number_unsigned:
        return Number{Number::Kind::Unsigned, 0, value.get<std::uint64_t>()};
    case Json::value_t::number_float:
        return Number{Number::Kind::Floating, 0, 0, value.get<double>()};
    case Json::value_t::boolean:
        return Number{Number::Kind::Signed, value.get<bool>() ? 1 : 0};
    case Json::value_t::string:
        return ParseNumber(value.get_ref<const std::string&>());
    // Null, arrays and objects have no numeric reading, which ends in the caller's default.
    default:
        return std::nullopt;
    }
}

template <typename T>
std::optional<T> ToIntegral(const Json& value)
{
    const auto number = NumberOf(value);
    if (!number) return std::nullopt;
    switch (number->kind)
    {
    case Number::Kind::Signed:
        // in_range compares by mathematical value across signedness, so -1 is refused for an
        // unsigned T instead of wrapping to a huge number.
        if (!std::in_range<T>(number->signedValue)) return std::nullopt;
        return static_cast<T>(number->signedValue);
    case Number::Kind::Unsigned:
        if (!std::in_range<T>(number->unsignedValue)) return std::nullopt;
        return static_cast<T>(number->unsignedValue);
    case Number::Kind::Floating:
        break;
    }
    // Truncating before the range check lets 2147483647.9 be read as the int 2147483647, while
    // 2147483648.0 is refused. For an unsigned T, -0.5 becomes zero and passes.
    const double truncated = std::trunc(number->floatingValue);
    // max() + 1 is a power of two, so the upper bound is exact even where max() is not.
    const double lower = static_cast<double>(std::numeric_limits<T>::min());
    const double upper = static_cast<double>(std::numeric_limits<T>::max()) + 1.0;
    // Converting an out-of-range double to an integer is undefined behaviour, so this must come
    // before the cast. Written as a negation, the test also refuses NaN, for which both
    // comparisons are false.
    if (!(truncated >= lower && truncated < upper)) return std::nullopt;
    return static_cast<T>(truncated);
}

// Integers beyond 2^53 may be rounded here, which is why ToIntegral does not build on this
// function.
std::optional<double> ToDouble(const Json& value)
{
    const auto number = NumberOf(value);
    if (!number) return std::nullopt;
    switch (number->kind)
    {
    case Number::Kind::Signed:
        return static_cast<double>(number->signedValue);
    case Number::Kind::Unsigned:
        return static_cast<double>(number->unsignedValue);
    case Number::Kind::Floating:
        return number->floatingValue;
    }
    return std::nullopt;
}

// Only `text` is lowered, so `lowerCase` must already be in lower case to match.
bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase)
{
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (Ascii::Lower(text[i]) != lowerCase[i]) return false;
    }
    return true;
}

// Counts bracket nesting outside strings; the parser itself would accept any depth.
bool WithinDepth(std::string_view text)
{
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        const char c = text[i];
        if (inString)
        {
            // Steps over the escaped character, so the quote in \" does not end the string and
            // brackets after it are still taken as text.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
            inString = true;
        else if (c == '[' || c == '{')
        {
            // 512 open brackets pass and the 513th fails. Surplus closing brackets merely lower
            // the count; such text is left for the parser to reject.
            if (++depth > JsonUtil::MaxDepth) return false;
        }
        else if (c == ']' || c == '}')
            --depth;
    }
    return true;
}

// Shared body of the scalar Get readers. A null member still reaches `read`, which gives the
// default for it. Result is the reader's return type, since it can differ from Default: GetString
// passes a string_view default but returns a std::string.
template <typename Default, typename Reader>
auto ReadMember(const Json& object, std::string_view key, Default defaultValue, Reader read)
{
    using Result = decltype(read(object, defaultValue));
    const Json* member = JsonUtil::Find(object, key);
    return member != nullptr ? read(*member, defaultValue) : Result(defaultValue);
}
} // namespace

std::optional<Json> JsonUtil::Parse(std::string_view text, std::string* error)
{
    std::string reason;
    if (!WithinDepth(text))
        reason = "nesting deeper than " + std::to_string(MaxDepth) + " levels";
    else
    {
        try
        {
            return Json::parse(text.begin(), text.end());
        }
        catch (const Json::exception& exception)
        {
            reason = exception.what();
        }
    }
    // Logged before `reason` is moved out to the caller. On success `error` is left as it was.
    Log::Warning("JsonUtil: cannot parse: " + reason);
    if (error != nullptr) *error = std::move(reason);
    return std::nullopt;
}

std::string JsonUtil::Dump(const Json& value)
{
    // Indent -1 selects the compact form and `false` keeps non-ASCII characters unescaped. The
    // replace handler matters because the default one throws on invalid UTF-8.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

const Json* JsonUtil::Find(const Json& object, std::string_view key)
{
    // With this check callers may pass any Json value, such as an array or null, and get nullptr.
    if (!object.is_object()) return nullptr;
    const auto found = object.find(key);
    return found != object.end() ? &*found : nullptr;
}

bool JsonUtil::Has(const Json& object, std::string_view key)
{
    const Json* member = Find(object, key);
    return member != nullptr && !member->is_null();
}

std::string JsonUtil::AsString(const Json& value, std::string_view defaultValue)
{
    if (value.is_string()) return value.get<std::string>();
    // Strings must be handled before this, as Dump would add quotes and escapes to them. The
    // number 1.0 gives "1.0".
    if (value.is_number()) return Dump(value);
    if (value.is_boolean()) return value.get<bool>() ? "true" : "false";
    return std::string(defaultValue);
}

int JsonUtil::AsInt(const Json& value, int defaultValue)
{
    // 3.9 gives 3, "-2.5" gives -2, and 2147483648 gives the default.
    return ToIntegral<int>(value).value_or(defaultValue);
}

std::optional<int> JsonUtil::ReadInt(const Json& value)
{
    return ToIntegral<int>(value);
}

std::int64_t JsonUtil::AsInt64(const Json& value, std::int64_t defaultValue)
{
    return ToIntegral<std::int64_t>(value).value_or(defaultValue);
}

std::uint64_t JsonUtil::AsUInt64(const Json& value, std::uint64_t defaultValue)
{
    return ToIntegral<std::uint64_t>(value).value_or(defaultValue);
}

float JsonUtil::AsFloat(const Json& value, float defaultValue)
{
    const auto number = ToDouble(value);
    // Compared as double before narrowing, because a cast beyond the float range is undefined:
    // 1e39 gives the default.
    if (!number || std::fabs(*number) > std::numeric_limits<float>::max()) return defaultValue;
    return static_cast<float>(*number);
}

double JsonUtil::AsDouble(const Json& value, double defaultValue)
{
    return ToDouble(value).value_or(defaultValue);
}

bool JsonUtil::AsBool(const Json& value, bool defaultValue)
{
    if (value.is_boolean()) return value.get<bool>();
    if (value.is_string())
    {
        const auto& text = value.get_ref<const std::string&>();
        if (EqualsIgnoringCase(text, "true")) return true;
        if (EqualsIgnoringCase(text, "false")) return false;
    }
    // Reached by numbers and by strings other than "true" and "false": "0.0" is false, "2" is
    // true, and "yes" has no numeric reading and gives the default.
    const auto number = ToDouble(value);
    return number ? *number != 0.0 : defaultValue;
}

std::string JsonUtil::GetString(const Json& object, std::string_view key, std::string_view defaultValue)
{
    // An empty string member comes back as "", not as the default.
    return ReadMember(object, key, defaultValue, AsString);
}

int JsonUtil::GetInt(const Json& object, std::string_view key, int defaultValue)
{
    return ReadMember(object, key, defaultValue, AsInt);
}

std::int64_t JsonUtil::GetInt64(const Json& object, std::string_view key, std::int64_t defaultValue)
{
    return ReadMember(object, key, defaultValue, AsInt64);
}

std::uint64_t JsonUtil::GetUInt64(const Json& object, std::string_view key, std::uint64_t defaultValue)
{
    return ReadMember(object, key, defaultValue, AsUInt64);
}

float JsonUtil::GetFloat(const Json& object, std::string_view key, float defaultValue)
{
    return ReadMember(object, key, defaultValue, AsFloat);
}

double JsonUtil::GetDouble(const Json& object, std::string_view key, double defaultValue)
{
    return ReadMember(object, key, defaultValue, AsDouble);
}

bool JsonUtil::GetBool(const Json& object, std::string_view key, bool defaultValue)
{
    return ReadMember(object, key, defaultValue, AsBool);
}

const Json* JsonUtil::GetArray(const Json& object, std::string_view key)
{
    const Json* member = Find(object, key);
    // An empty array still gives a valid pointer; nullptr means absent or of another type.
    return member != nullptr && member->is_array() ? member : nullptr;
}

Json* JsonUtil::GetArray(Json& object, std::string_view key)
{
    // as_const selects the const overload; without it this function would call itself forever.
    // Casting const away is sound because `object` came in as non-const.
    return const_cast<Json*>(GetArray(std::as_const(object), key));
}

const Json* JsonUtil::GetObject(const Json& object, std::string_view key)
{
    const Json* member = Find(object, key);
    return member != nullptr && member->is_object() ? member : nullptr;
}

Json* JsonUtil::GetObject(Json& object, std::string_view key)
{
    // Same delegation as the mutable GetArray, so the type check stays in the const overload.
    return const_cast<Json*>(GetObject(std::as_const(object), key));
}

} // namespace engine
