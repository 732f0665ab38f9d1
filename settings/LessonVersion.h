#pragma once

#include <string>
#include <string_view>

namespace pelluvia
{

// A version of three numbers, major.minor.patch, of a lesson's content, of one task or of the
// app. Reading a text never fails: a part that does not convert keeps the field's value and
// is logged as a warning.
class LessonVersion final
{
public:
    int major = 1;
    int minor = 1;
    int patch = 1;

    // 1.1.1.
    LessonVersion() = default;
    LessonVersion(int majorVersion, int minorVersion, int patchVersion);
    // Starts at 0.0.0, then reads the text (UpdateFromVersionString); `info` ends the warnings.
    explicit LessonVersion(std::string_view version, std::string_view info = {});

    // Splits at every "." (empty parts kept) and converts up to three parts as .NET int.Parse
    // does (white space and a sign allowed, 32-bit range); further parts are ignored and fewer
    // parts leave the remaining fields as they are.
    void UpdateFromVersionString(std::string_view versionString, std::string_view info);

    bool Equals(const LessonVersion& ver) const;
    // This version is lower than or equal to ver, by major, then minor, then patch.
    bool EqualsOrLessThan(const LessonVersion& ver) const;
    // "major.minor.patch" in decimal.
    std::string ToString() const;

    // One or more groups of decimal digits joined by single points; an empty text is logged.
    static bool IsVersionStringValid(std::string_view versionString);
};

} // namespace pelluvia
