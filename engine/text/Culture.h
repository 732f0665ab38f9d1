#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine
{

// Culture-dependent text services. Culture names are .NET/BCP 47 style ("tr", "tr-TR", "ro-RO");
// an empty name is the invariant culture. Number and time texts are ASCII, in the invariant
// culture. Parsing never logs: an unparsable text is an expected input and returns nullopt/false.
class Culture final
{
public:
    // Full Unicode case mapping (the text may grow: "ß" upper-cases to "SS") with the language's
    // own rules where Unicode has them: "tr" and "az" map i <-> İ and ı <-> I, "lt" keeps the dot
    // above, "el" drops accents on upper-casing. Romanian has no special rules; "ro-RO" gets the
    // default mapping (ș -> Ș). Unknown names get the default mapping too.
    static std::u16string ToUpper(std::u16string_view text, std::string_view cultureName = {});
    static std::u16string ToLower(std::u16string_view text, std::string_view cultureName = {});

    // Fixed-point text with decimals digits after '.' (clamped to 0..99), as "F2"/"f2" gives it.
    // Binary doubles are first taken to 15 significant digits, then rounded half away from zero,
    // so 2.675 (stored as 2.67499999...) gives "2.68" and 1.005 gives "1.01", as the decimal text
    // reads. Digits past the 15th are printed as zeros. A result that is all zeros has no sign
    // ("-0.001" gives "0.00"). NaN and infinities give "NaN", "Infinity" and "-Infinity".
    static std::string FormatFixed(double value, int decimals);
    // Fixed-point text as printf's "%.*f" gives it in the "C" locale: the binary value rounded
    // (2.675 gives "2.67"), every digit printed. For figures sent or logged as they always were.
    static std::string FormatFixedAsPrintf(double value, int decimals);

    // [ws][+|-]digits[.digits][(e|E)[+|-]digits][ws], also ".5" and "5."; ws is U+0009..U+000D
    // and space. The decimal point is '.' only; ',' is rejected. Infinity, NaN and values outside
    // the finite double range give nullopt. Texts with other than ASCII characters give nullopt.
    static std::optional<double> ParseFloatInvariant(std::string_view text);
    static std::optional<double> ParseFloatInvariant(std::u16string_view text);

    // .NET int.Parse: [ws][+|-]digits[ws], ASCII digits only, nullopt on bad format or overflow.
    static std::optional<std::int32_t> ParseInt(std::string_view text);
    static std::optional<std::int32_t> ParseInt(std::u16string_view text);
    // The same for 64-bit values; on failure value is set to 0, as .NET's TryParse does.
    static bool TryParseInt64(std::string_view text, std::int64_t& value);
    static bool TryParseInt64(std::u16string_view text, std::int64_t& value);

    // Round-trip "o" text of a UTC time: "2017-12-17T08:30:05.1230000Z". Times outside the years
    // 0001..9999 log a warning and give "".
    static std::string FormatRoundTrip(std::int64_t utcMilliseconds);
    // Reads "yyyy-MM-ddTHH:mm:ss" with an optional fraction of 1 to 7 digits and a suffix of "Z",
    // "+hh:mm" / "-hh:mm" (converted to UTC) or nothing (taken as UTC). Fractions below a
    // millisecond are truncated. Anything else, including white space, gives nullopt.
    static std::optional<std::int64_t> ParseRoundTrip(std::string_view text);

    // The specific cultures (a language with a region) this system knows, as "en-US" or
    // "zh-Hans-CN", in the system's order (sorted by name). Read once.
    static const std::vector<std::string>& SpecificCultureNames();
};

} // namespace engine
