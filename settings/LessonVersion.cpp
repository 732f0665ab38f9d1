/*
 * Reads a dotted version text into three numbers, compares such versions and writes them back as
 * text. The string constructor zeroes the fields and hands over to UpdateFromVersionString, which
 * logs a part it cannot convert and goes on with the next. IsVersionStringValid is the strict
 * check; the reader does not run it, so a caller that must reject odd texts has to ask it first.
 */
#include "settings/LessonVersion.h"

#include "app/Dbg.h"

#include "engine/text/Culture.h"
#include "engine/text/Regex.h"

#include <algorithm>
#include <cctype>

namespace pelluvia
{
namespace
{
// The message .NET's int.Parse gives for the text, which the warnings quote.
std::string_view ConversionError(std::string_view text)
{
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
    // Digits alone can have failed just for their range: "99999999999" gets the first message,
    // while "1a" and an empty part get the second.
    const bool digitsOnly =
        !text.empty() && std::all_of(text.begin(), text.end(),
                                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; });
    return digitsOnly ? "Value was either too large or too small for an Int32."
                      : "Input string was not in a correct format.";
}
} // namespace

LessonVersion::LessonVersion(int majorVersion, int minorVersion, int patchVersion)
    : major(majorVersion), minor(minorVersion), patch(patchVersion)
{
}

LessonVersion::LessonVersion(std::string_view version, std::string_view info) : major(0), minor(0), patch(0)
{
    UpdateFromVersionString(version, info);
}

void LessonVersion::UpdateFromVersionString(std::string_view versionString, std::string_view info)
{
    // Returning here leaves the fields untouched: 0.0.0 from the string constructor, the current
    // numbers on a later call.
    if (versionString.empty())
    {
        Dbg::LogWarning("Version string is null or empty, major, minor and patch versions will have their "
                        "default values.");
        return;
    }
    struct Part
    {
        int* field;
        std::string_view name;
    };
    const Part parts[] = {{&major, "major"}, {&minor, "minor"}, {&patch, "patch"}};
    std::size_t start = 0;
    for (const Part& part : parts)
    {
        const std::size_t dot = versionString.find('.', start);
        // Without a further point, dot is npos and the huge count makes substr take the rest.
        // "2.x.7" sets major to 2, logs the minor and still sets patch to 7.
        const std::string_view piece = versionString.substr(start, dot - start);
        if (const auto value = engine::Culture::ParseInt(piece))
            *part.field = *value;
        else
            Dbg::LogWarning("Couldn’t parse lesson " + std::string(part.name) +
                            " version, passed version string is “" + std::string(versionString) +
                            "”, error message: “" + std::string(ConversionError(piece)) + "”. " +
                            std::string(info));
        if (dot == std::string_view::npos) break;
        start = dot + 1;
    }
}

bool LessonVersion::Equals(const LessonVersion& ver) const
{
    return major == ver.major && minor == ver.minor && patch == ver.patch;
}

bool LessonVersion::EqualsOrLessThan(const LessonVersion& ver) const
{
    // The first differing number decides: 1.9.0 is below 2.0.0 although 9 is greater than 0.
    if (major != ver.major) return major < ver.major;
    if (minor != ver.minor) return minor < ver.minor;
    return patch <= ver.patch;
}

std::string LessonVersion::ToString() const
{
    return std::to_string(major) + "." + std::to_string(minor) + "." + std::to_string(patch);
}

bool LessonVersion::IsVersionStringValid(std::string_view versionString)
{
    if (versionString.empty())
    {
        Dbg::LogWarning("Version string is null or empty.");
        return false;
    }
    static const engine::Regex pattern(std::string_view(R"(^\d+(\.\d+)*$)"));
    return pattern.IsMatch(versionString);
}

} // namespace pelluvia
