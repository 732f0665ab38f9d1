#pragma once

#include "engine/text/RegexMatch.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct pcre2_real_code_16;

namespace engine
{

// A regular expression compiled once, with the .NET behaviour the app relies on:
// - Unicode classes and case folding: \w is [\p{L}\p{Mn}\p{Nd}\p{Pc}] and \b, \B follow it; \d is
//   any decimal digit; (?i) folds non-ASCII letters. Inline (?i), (?m), (?s), (?x), (?n) work.
// - "." and "$" treat only "\n" as a line break; \uXXXX and \xXX escapes are accepted.
// - Empty matches advance by one code point; after a non-empty match an empty one may follow at
//   its end (Replace("abc", "b*", "-") gives "-a--c-").
// - Replacement strings: $1, ${name}, ${1}, $$, $&, $`, $', $+, $_; an unknown group stays literal.
// Not supported: variable-length lookbehind, \W inside a character class keeps the PCRE2 meaning,
// class subtraction, RightToLeft. Subject texts may hold lone surrogates; no pattern matches them.
//
// Positions and lengths are UTF-16 code units. A pattern that does not compile logs an error; the
// regex is then invalid and matches nothing: IsMatch is false, Match fails, Matches is empty,
// Replace returns the input and Split returns it as the only piece. A start past the end of the
// input matches nothing. Runtime match failures (match limits) log a warning and read as no match.
class Regex final
{
public:
    struct Options
    {
        bool ignoreCase = false;
        bool multiline = false;  // ^ and $ match at every "\n"
        bool singleline = false; // "." matches "\n" too
    };
    // Runs synchronously inside Replace, once per match, in order.
    using Evaluator = std::function<std::u16string(const RegexMatch& match)>;

    explicit Regex(std::u16string_view patternText);
    Regex(std::u16string_view patternText, Options options);
    explicit Regex(std::string_view utf8Pattern);
    Regex(std::string_view utf8Pattern, Options options);
    ~Regex();
    Regex(Regex&& other) noexcept;
    Regex& operator=(Regex&& other) noexcept;

    bool IsValid() const { return code != nullptr; }
    const std::u16string& Pattern() const { return pattern; }

    bool IsMatch(std::u16string_view input, std::size_t start = 0) const;
    RegexMatch Match(std::u16string_view input, std::size_t start = 0) const;
    std::vector<RegexMatch> Matches(std::u16string_view input, std::size_t start = 0) const;
    std::u16string Replace(std::u16string_view input, std::u16string_view replacement) const;
    std::u16string Replace(std::u16string_view input, const Evaluator& evaluator) const;
    // The pieces between matches, with the values of the groups that took part in each match
    // inserted after the piece before it (as .NET does).
    std::vector<std::u16string> Split(std::u16string_view input) const;

    // UTF-8 conveniences: convert, run the UTF-16 form, convert back.
    bool IsMatch(std::string_view utf8Input) const;
    std::string Replace(std::string_view utf8Input, std::string_view utf8Replacement) const;
    std::vector<std::string> Split(std::string_view utf8Input) const;

private:
    struct CodeDeleter
    {
        void operator()(pcre2_real_code_16* compiled) const;
    };

    void Compile(Options options);
    void MapGroups();
    // Calls onMatch(match) for each match from start on, until it returns false.
    void ForEachMatch(std::u16string_view input, std::size_t start,
                      const std::function<bool(const RegexMatch&)>& onMatch) const;

    std::u16string pattern;
    std::unique_ptr<pcre2_real_code_16, CodeDeleter> code;
    std::vector<std::vector<std::uint32_t>> groupSlots; // .NET group number -> PCRE2 group numbers
    std::vector<RegexMatch::GroupName> groupNames;
};

} // namespace engine
