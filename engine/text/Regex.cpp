/*
 * Runs .NET-style regular expressions on PCRE2's 16-bit library. Construction rewrites the
 * pattern, compiles it and maps PCRE2's capture numbers to .NET's group numbers. Searching,
 * replacing and splitting all go through ForEachMatch, which walks the input from left to right
 * and hands each match to a callback that may stop it. A pattern that does not compile is logged
 * once and leaves code null; from then on no matches are reported, and Replace returns its input.
 * The UTF-8 overloads convert to UTF-16, call their counterparts and convert any text result back.
 */
#include "engine/text/Regex.h"

#include "engine/core/Log.h"
#include "engine/text/Utf.h"

#define PCRE2_CODE_UNIT_WIDTH 16
#include <pcre2.h>

#include <algorithm>
#include <string>

namespace engine
{
namespace
{
// Kept without brackets, so that it can stand inside a class the pattern has already opened as
// well as in a new one, plain or negated.
constexpr std::u16string_view wordMembers = u"\\p{L}\\p{Mn}\\p{Nd}\\p{Pc}";

// PCRE2 10.42 leaves combining marks out of \w, and so out of \b, which breaks Devanagari words
// apart; spell out the .NET word class instead.
std::u16string TranslatePattern(std::u16string_view pattern)
{
    // Inside a class these cannot be used: the added "[" would be read as a member. There only the
    // bare wordMembers go in.
    const std::u16string word = u"[" + std::u16string(wordMembers) + u"]";
    const std::u16string notWord = u"[^" + std::u16string(wordMembers) + u"]";
    // Word boundaries also count the zero-width joiners as word characters, as .NET does.
    const std::u16string joined = u"[" + std::u16string(wordMembers) + u"\u200C\u200D]";
    // A boundary is a place with a word character on exactly one side. Lookarounds test both sides
    // without consuming text, and at either end of the input the missing side counts as no word
    // character.
    const std::u16string boundary =
        u"(?:(?<=" + joined + u")(?!" + joined + u")|(?<!" + joined + u")(?=" + joined + u"))";
    const std::u16string notBoundary =
        u"(?:(?<=" + joined + u")(?=" + joined + u")|(?<!" + joined + u")(?!" + joined + u"))";

    std::u16string result;
    bool inClass = false;
    for (std::size_t i = 0; i < pattern.size(); ++i)
    {
        const char16_t c = pattern[i];
        if (c == u'\\' && i + 1 < pattern.size())
        {
            // An escape is consumed as a pair, so in the pattern \\w the second backslash belongs
            // to the first and the w stays a literal. A lone backslash at the very end skips this
            // branch and is copied as it is.
            const char16_t escaped = pattern[++i];
            if (escaped == u'w')
                result += inClass ? std::u16string(wordMembers) : word;
            else if (!inClass && escaped == u'W')
                result += notWord;
            else if (!inClass && escaped == u'b')
                result += boundary;
            else if (!inClass && escaped == u'B')
                result += notBoundary;
            else
                result.append({c, escaped});
            // Escapes other than those above pass through, among them \b in a class, where it
            // means backspace. The jump also keeps an escaped bracket from opening or closing a
            // class.
            continue;
        }
        result += c;
        if (inClass)
        {
            // The first unescaped "]" ends the class. Until then "[" is an ordinary member and
            // must not start another one.
            inClass = c != u']';
            continue;
        }
        if (c == u'[')
        {
            inClass = true;
            // A "]" right after "[" or "[^" is a member, not the end of the class.
            if (i + 1 < pattern.size() && pattern[i + 1] == u'^') result += pattern[++i];
            if (i + 1 < pattern.size() && pattern[i + 1] == u']') result += pattern[++i];
        }
    }
    return result;
}

std::string ErrorText(int errorCode)
{
    PCRE2_UCHAR buffer[256];
    // Only an unknown code gives PCRE2_ERROR_BADDATA. A message too long for the buffer is cut but
    // still terminated, so it can be used.
    if (pcre2_get_error_message(errorCode, buffer, std::size(buffer)) == PCRE2_ERROR_BADDATA)
        return "error " + std::to_string(errorCode);
    return Utf::ToUtf8(reinterpret_cast<const char16_t*>(buffer));
}

// Copies the offsets and texts out of the match data, because ForEachMatch reuses that block for
// its next search. The ovector holds a begin and end pair per PCRE2 capture; slots lists, for each
// .NET group number, the captures that feed it.
RegexMatch BuildMatch(std::u16string_view input, const PCRE2_SIZE* ovector,
                      const std::vector<std::vector<std::uint32_t>>& slots,
                      const std::vector<RegexMatch::GroupName>& names)
{
    std::vector<RegexMatch::Group> groups(slots.size());
    for (std::size_t number = 0; number < slots.size(); ++number)
    {
        // Of duplicate names the last one set wins, as the last capture does in .NET.
        for (const std::uint32_t slot : slots[number])
        {
            const PCRE2_SIZE begin = ovector[2 * std::size_t{slot}];
            const PCRE2_SIZE end = ovector[2 * std::size_t{slot} + 1];
            // A capture that took no part is PCRE2_UNSET, and one can end before it begins when \K
            // is used in a lookahead. Skipping both leaves the group unset, or keeps the value of
            // an earlier slot.
            if (begin == PCRE2_UNSET || end < begin) continue;
            groups[number] = {true, begin, end - begin, std::u16string(input.substr(begin, end - begin))};
        }
    }
    return RegexMatch(std::move(groups), names);
}

// One step of a parsed replacement text. text matters only for Kind::Text and group only for
// Kind::Group; the other kinds take their content from the match and the input.
struct ReplacementPart
{
    enum class Kind
    {
        Text,
        Group,
        Before,
        After,
        Input,
    };
    Kind kind = Kind::Text;
    std::u16string text;
    std::size_t group = 0;
};

bool IsAsciiDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// Group number for a "$12" or "${name}" reference, or groupCount when there is no such group.
std::size_t ReferencedGroup(std::u16string_view reference, std::size_t groupCount,
                            const std::vector<RegexMatch::GroupName>& names)
{
    // Names are tried first, then digits are read as a number.
    for (const auto& [name, number] : names)
        if (name == reference) return number;
    if (reference.empty() || !std::all_of(reference.begin(), reference.end(), IsAsciiDigit))
        return groupCount;
    std::size_t number = 0;
    for (const char16_t digit : reference)
    {
        number = number * 10 + static_cast<std::size_t>(digit - u'0');
        // Stopping here keeps number below groupCount before each multiplication, so a long run of
        // digits cannot overflow.
        if (number >= groupCount) return groupCount;
    }
    return number;
}

// Splits the replacement once, so that Expand need not read it again for every match. "$1-$$"
// becomes the group 1 part and one text part "-$", since neighbouring texts are joined.
std::vector<ReplacementPart> ParseReplacement(std::u16string_view replacement, std::size_t groupCount,
                                              const std::vector<RegexMatch::GroupName>& names)
{
    using Kind = ReplacementPart::Kind;
    std::vector<ReplacementPart> parts;
    const auto addText = [&parts](std::u16string_view text)
    {
        if (parts.empty() || parts.back().kind != Kind::Text) parts.push_back({Kind::Text, {}, 0});
        parts.back().text += text;
    };
    const auto addGroup = [&parts](std::size_t group) { parts.push_back({Kind::Group, {}, group}); };

    std::size_t i = 0;
    while (i < replacement.size())
    {
        // A "$" as the last character has nothing to refer to and stays literal.
        if (replacement[i] != u'$' || i + 1 == replacement.size())
        {
            addText(replacement.substr(i, 1));
            ++i;
            continue;
        }
        const char16_t next = replacement[i + 1];
        std::size_t used = 2; // "$" and one character
        switch (next)
        {
        case u'$':
            addText(u"$");
            break;
        case u'&':
            addGroup(0);
            break;
        case u'+':
            // "$+" is the highest group number, or the whole match when the pattern has no groups.
            // groupCount must be at least 1, or this would wrap; MapGroups guarantees that by
            // entering group 0 first.
            addGroup(groupCount - 1);
            break;
        case u'`':
            parts.push_back({Kind::Before, {}, 0});
            break;
        case u'\'':
            parts.push_back({Kind::After, {}, 0});
            break;
        case u'_':
            parts.push_back({Kind::Input, {}, 0});
            break;
        default:
        {
            std::u16string_view reference;
            if (IsAsciiDigit(next))
            {
                std::size_t end = i + 1;
                // Takes all the digits. With 3 groups "$12" is not group 1 followed by "2" but an
                // unknown group, and comes out as the text "$12".
                while (end < replacement.size() && IsAsciiDigit(replacement[end]))
                    ++end;
                reference = replacement.substr(i + 1, end - i - 1);
                used = end - i;
            }
            else if (next == u'{')
            {
                const std::size_t close = replacement.find(u'}', i + 2);
                // Without a closing brace reference stays empty, which ReferencedGroup answers
                // with groupCount, so the "$" becomes text.
                if (close != std::u16string_view::npos)
                {
                    reference = replacement.substr(i + 2, close - i - 2);
                    used = close + 1 - i;
                }
            }
            const std::size_t group = ReferencedGroup(reference, groupCount, names);
            if (group < groupCount)
            {
                addGroup(group);
            }
            else
            {
                // Not a reference: the "$" is literal and the rest is read again as text.
                addText(u"$");
                // Steps over the "$" alone, so the characters after it go through the loop again.
                used = 1;
            }
        }
        }
        i += used;
    }
    return parts;
}

std::u16string Expand(const std::vector<ReplacementPart>& parts, const RegexMatch& match,
                      std::u16string_view input)
{
    using Kind = ReplacementPart::Kind;
    std::u16string result;
    for (const ReplacementPart& part : parts)
    {
        switch (part.kind)
        {
        case Kind::Text:
            result += part.text;
            break;
        case Kind::Group:
            result += match.GetGroup(part.group).value;
            break;
        case Kind::Before:
            // Both this and the After case refer to the original input, not to text already
            // replaced.
            result += input.substr(0, match.Index());
            break;
        case Kind::After:
            result += input.substr(match.Index() + match.Length());
            break;
        case Kind::Input:
            result += input;
            break;
        }
    }
    return result;
}

// Length in UTF-16 units of the code point at index: 2 for a surrogate pair. NextCodePoint moves
// the index it is given, so a copy is passed.
std::size_t CodePointUnits(std::u16string_view text, std::size_t index)
{
    std::size_t next = index;
    Utf::NextCodePoint(text, next);
    return next - index;
}
} // namespace

void Regex::CodeDeleter::operator()(pcre2_real_code_16* compiled) const
{
    pcre2_code_free(compiled);
}

Regex::Regex(std::u16string_view patternText) : Regex(patternText, Options{})
{
}

Regex::Regex(std::u16string_view patternText, Options options) : pattern(patternText)
{
    Compile(options);
}

Regex::Regex(std::string_view utf8Pattern) : Regex(utf8Pattern, Options{})
{
}

Regex::Regex(std::string_view utf8Pattern, Options options) : pattern(Utf::ToUtf16(utf8Pattern))
{
    Compile(options);
}

Regex::~Regex() = default;
Regex::Regex(Regex&& other) noexcept = default;
Regex& Regex::operator=(Regex&& other) noexcept = default;

void Regex::Compile(Options options)
{
    // UTF makes a surrogate pair one character, and UCP gives \d, \s and the like their Unicode
    // meaning. MATCH_INVALID_UTF lets input with lone surrogates be searched instead of failing,
    // and DUPNAMES allows the repeated names that MapGroups merges.
    std::uint32_t flags = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF | PCRE2_DUPNAMES;
    if (options.ignoreCase) flags |= PCRE2_CASELESS;
    if (options.multiline) flags |= PCRE2_MULTILINE;
    if (options.singleline) flags |= PCRE2_DOTALL;

    std::unique_ptr<pcre2_compile_context, decltype(&pcre2_compile_context_free)> context(
        pcre2_compile_context_create(nullptr), &pcre2_compile_context_free);
    if (!context)
    {
        Log::Error("Regex: out of memory");
        return;
    }
    // Only a line feed ends a line, for ".", "^" and "$"; without this the choice would depend on
    // how PCRE2 was built.
    pcre2_set_newline(context.get(), PCRE2_NEWLINE_LF);
    pcre2_set_compile_extra_options(context.get(), PCRE2_EXTRA_ALT_BSUX);

    const std::u16string translated = TranslatePattern(pattern);
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    code.reset(pcre2_compile(reinterpret_cast<PCRE2_SPTR>(translated.c_str()), translated.size(), flags,
                             &errorCode, &errorOffset, context.get()));
    if (!code)
    {
        // Logs the pattern as the caller wrote it, not the translated text.
        Log::Error("Regex: cannot compile \"" + Utf::ToUtf8(pattern) + "\": " + ErrorText(errorCode));
        return;
    }
    // Where JIT is unavailable the interpreter runs the same code.
    pcre2_jit_compile(code.get(), PCRE2_JIT_COMPLETE);
    MapGroups();
}

// Fills groupSlots and groupNames from the compiled code. PCRE2 numbers captures by their opening
// bracket, so for (?<y>a)(b) y is slot 1 and the unnamed group slot 2. The result is groupSlots
// {0}, {2}, {1} with y as number 2, and "$1" in a replacement means b.
void Regex::MapGroups()
{
    std::uint32_t captureCount = 0;
    std::uint32_t nameCount = 0;
    std::uint32_t entrySize = 0;
    PCRE2_SPTR table = nullptr;
    pcre2_pattern_info(code.get(), PCRE2_INFO_CAPTURECOUNT, &captureCount);
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMECOUNT, &nameCount);
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMEENTRYSIZE, &entrySize);
    pcre2_pattern_info(code.get(), PCRE2_INFO_NAMETABLE, &table);

    std::vector<std::u16string> nameOf(captureCount + 1);
    for (std::uint32_t i = 0; i < nameCount; ++i)
    {
        // In the 16-bit library an entry is the capture number in one unit, then the name with its
        // terminator. entrySize counts units, not bytes, so plain pointer arithmetic fits.
        const PCRE2_SPTR entry = table + static_cast<std::size_t>(i) * entrySize;
        nameOf[entry[0]] = reinterpret_cast<const char16_t*>(entry + 1);
    }

    // .NET numbers unnamed groups first, then named ones; a repeated name is one group.
    groupSlots.assign(1, {0});
    for (std::uint32_t slot = 1; slot <= captureCount; ++slot)
        if (nameOf[slot].empty()) groupSlots.push_back({slot});
    for (std::uint32_t slot = 1; slot <= captureCount; ++slot)
    {
        if (nameOf[slot].empty()) continue;
        const auto known = std::find_if(groupNames.begin(), groupNames.end(),
                                        [&](const auto& entry) { return entry.first == nameOf[slot]; });
        if (known != groupNames.end())
        {
            // For (?<n>a)|(?<n>b) both captures end up under one number, as {1, 2}; BuildMatch
            // then picks whichever was set.
            groupSlots[known->second].push_back(slot);
            continue;
        }
        groupNames.emplace_back(nameOf[slot], groupSlots.size());
        groupSlots.push_back({slot});
    }
}

// Calls onMatch for each match in order until it returns false, the input ends or PCRE2 reports an
// error. Matches already delivered before an error stand. The RegexMatch passed in is a temporary,
// so a callback that wants to keep it must copy it.
void Regex::ForEachMatch(std::u16string_view input, std::size_t start,
                         const std::function<bool(const RegexMatch&)>& onMatch) const
{
    // start may equal the size, since a pattern such as "$" can match the empty end.
    if (!code || start > input.size()) return;
    std::unique_ptr<pcre2_match_data, decltype(&pcre2_match_data_free)> data(
        pcre2_match_data_create_from_pattern(code.get(), nullptr), &pcre2_match_data_free);
    if (!data)
    {
        Log::Error("Regex: out of memory");
        return;
    }
    // pcre2_match rejects a null subject even when its length is zero.
    static constexpr char16_t emptyText[] = u"";
    const auto subject = reinterpret_cast<PCRE2_SPTR>(input.empty() ? emptyText : input.data());

    std::size_t position = start;
    while (position <= input.size())
    {
        // The whole input is passed with an offset, not a shortened view. Lookbehinds and word
        // boundaries can thus see the text before position, and offsets count from the start of
        // the input.
        int result = pcre2_match(code.get(), subject, input.size(), position, 0, data.get(), nullptr);
        // The interpreter keeps its backtracking on the heap, so it can go where JIT's stack ends.
        if (result == PCRE2_ERROR_JIT_STACKLIMIT)
            result =
                pcre2_match(code.get(), subject, input.size(), position, PCRE2_NO_JIT, data.get(), nullptr);
        if (result == PCRE2_ERROR_NOMATCH) return;
        if (result < 0)
        {
            Log::Warning("Regex: matching \"" + Utf::ToUtf8(pattern) + "\" failed: " + ErrorText(result));
            return;
        }
        const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(data.get());
        const std::size_t begin = ovector[0];
        const std::size_t end = ovector[1];
        if (!onMatch(BuildMatch(input, ovector, groupSlots, groupNames))) return;
        // After an empty match the search must move on by itself or it would find the same one
        // forever. "x*" on "ab" matches at 0, 1 and 2, and the last one, at the end of the input,
        // returns. Moving by a whole code point avoids starting inside a surrogate pair.
        if (end > begin)
            position = end;
        else if (end < input.size())
            position = end + CodePointUnits(input, end);
        else
            return;
    }
}

bool Regex::IsMatch(std::u16string_view input, std::size_t start) const
{
    return Match(input, start).Success();
}

// Copies the first match and returns false to stop the walk. With no match the result is a default
// RegexMatch.
RegexMatch Regex::Match(std::u16string_view input, std::size_t start) const
{
    RegexMatch first;
    ForEachMatch(input, start,
                 [&first](const RegexMatch& match)
                 {
                     first = match;
                     return false;
                 });
    return first;
}

std::vector<RegexMatch> Regex::Matches(std::u16string_view input, std::size_t start) const
{
    std::vector<RegexMatch> matches;
    ForEachMatch(input, start,
                 [&matches](const RegexMatch& match)
                 {
                     matches.push_back(match);
                     return true;
                 });
    return matches;
}

std::u16string Regex::Replace(std::u16string_view input, std::u16string_view replacement) const
{
    // Without compiled code MapGroups has not run and there may be no group 0, which
    // ParseReplacement relies on.
    if (!code) return std::u16string(input);
    const std::vector<ReplacementPart> parts = ParseReplacement(replacement, groupSlots.size(), groupNames);
    return Replace(input, [&](const RegexMatch& match) { return Expand(parts, match, input); });
}

// Builds the result from the gaps between matches and the evaluator's texts, with copied marking
// the end of the input already dealt with. Replacing digits by "X" in "a1b" adds "a" and "X", then
// the tail "b". If nothing matches, the tail is the whole input.
std::u16string Regex::Replace(std::u16string_view input, const Evaluator& evaluator) const
{
    if (!evaluator)
    {
        Log::Error("Regex: Replace called without an evaluator");
        return std::u16string(input);
    }
    std::u16string result;
    std::size_t copied = 0;
    ForEachMatch(input, 0,
                 [&](const RegexMatch& match)
                 {
                     result += input.substr(copied, match.Index() - copied);
                     result += evaluator(match);
                     copied = match.Index() + match.Length();
                     return true;
                 });
    result += input.substr(copied);
    return result;
}

// Always returns at least one piece. A match at the very start or end gives an empty piece there,
// and captured groups are placed between the pieces: splitting "a1b" at (\d) gives "a", "1", "b".
std::vector<std::u16string> Regex::Split(std::u16string_view input) const
{
    std::vector<std::u16string> pieces;
    std::size_t copied = 0;
    ForEachMatch(input, 0,
                 [&](const RegexMatch& match)
                 {
                     pieces.emplace_back(input.substr(copied, match.Index() - copied));
                     // Starts at 1 because group 0 is the separator itself. Groups that took no
                     // part are left out, so the number of pieces can differ between matches.
                     for (std::size_t number = 1; number < match.Groups().size(); ++number)
                         if (match.GetGroup(number).success) pieces.push_back(match.GetGroup(number).value);
                     copied = match.Index() + match.Length();
                     return true;
                 });
    pieces.emplace_back(input.substr(copied));
    return pieces;
}

bool Regex::IsMatch(std::string_view utf8Input) const
{
    return IsMatch(Utf::ToUtf16(utf8Input));
}

std::string Regex::Replace(std::string_view utf8Input, std::string_view utf8Replacement) const
{
    return Utf::ToUtf8(Replace(Utf::ToUtf16(utf8Input), Utf::ToUtf16(utf8Replacement)));
}

std::vector<std::string> Regex::Split(std::string_view utf8Input) const
{
    std::vector<std::string> pieces;
    // The pieces own their text, so they do not depend on the temporary UTF-16 copy of the input.
    for (const std::u16string& piece : Split(Utf::ToUtf16(utf8Input)))
        pieces.push_back(Utf::ToUtf8(piece));
    return pieces;
}

} // namespace engine
