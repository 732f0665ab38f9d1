/*
 * Checks Regex from compiling a pattern through matching, groups, replacing and splitting, with
 * the results expected of .NET's syntax and numbering. A Regex is built once from its pattern and
 * options, then queried; a query yields RegexMatch objects whose indices and lengths count UTF-16
 * units. A bad pattern does not throw: it logs an error and leaves an object that finds nothing,
 * so tests that expect no match need to check validity first.
 */
#include "engine/text/Regex.h"

#include "engine/text/Utf.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine
{
namespace
{

struct IsMatchCase
{
    std::u16string pattern;
    // Options can be set here or inside the pattern: singleline and (?s), or multiline and (?m),
    // must give the same answers.
    Regex::Options options;
    std::u16string input;
    bool expected;
};

TEST(RegexTest, MatchesWithDotNetSemantics)
{
    const Regex::Options none;
    // The literals with \xD800 are split in two because a following b would be read as another hex
    // digit. The dot does not match a lone surrogate, yet a search can pass over one to find a
    // later b.
    const IsMatchCase cases[] = {
        {u"\\d+", none, u"abc123", true},
        {u"\\d+", none, u"abc", false},
        {u"\\d", none, u"\u0663", true}, // Arabic-Indic digit
        {u"lesson-([0-9]+).json", none, u"content/lesson-12.json", true},
        {u"^\\d+(\\.\\d+)*$", none, u"1.2.3", true},
        {u"^\\d+(\\.\\d+)*$", none, u"1..2", false},
        {u"^\\d+(\\.\\d+)*$", none, u"1.2\n", true},    // $ also matches before a final \n
        {u"^\\d+(\\.\\d+)*$", none, u"1.2\r\n", false}, // but \r is an ordinary character
        {u"(?i)привет", none, u"ПРИВЕТ, мир", true},
        {u"(?i)éCOLE", none, u"ÉCOLE", true},
        {u"ΣΟΦΙΑ", {.ignoreCase = true}, u"σοφια", true},
        {u"ΣΟΦΙΑ", none, u"σοφια", false},
        {u"^\\w+$", none, u"Привет", true},
        {u"^\\w+$", none, u"नमस्ते", true}, // vowel signs and virama are word characters
        {u"^\\w+$", none, u"hello world", false},
        {u"^\\w+$", none, u"हिन्दी", false}, // as in .NET, spacing marks (Mc) are not word characters
        {u"^[\\w-]+$", none, u"नमस्ते-text", true},
        {u"^\\W$", none, u"\u094D", false},
        {u"\\bмир\\b", none, u"привет мир!", true},
        {u"\\bमस\\b", none, u"नमस्ते", false}, // no boundary before a combining mark
        {u"\\Bир\\b", none, u"мир", true},
        {u"\\bक\u200D\\b", none, u"क\u200Dष", false}, // joiners do not end a word
        {u"a.c", none, u"a\nc", false},
        {u"a.c", {.singleline = true}, u"a\nc", true},
        {u"(?s)a.c", none, u"a\nc", true},
        {u"^b$", none, u"a\nb\nc", false},
        {u"^b$", {.multiline = true}, u"a\nb\nc", true},
        {u"(?m)^b$", none, u"a\nb\nc", true},
        {u"\\u00e9\\x41", none, u"éA", true},
        {u"b", none,
         u"a\xD800"
         u"b",
         true}, // a lone surrogate in the text does not stop the search
        {u"a.b", none,
         u"a\xD800"
         u"b",
         false},
        {u"^.$", none, u"\U0001F600", true}, // one code point, two units
        {u"", none, u"", true},
    };
    for (const IsMatchCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.pattern) + " on " + Utf::ToUtf8(c.input));
        const Regex regex(c.pattern, c.options);
        // An invalid pattern also answers false to IsMatch, so without this check a row that
        // expects false could pass for the wrong reason.
        ASSERT_TRUE(regex.IsValid());
        EXPECT_EQ(regex.IsMatch(c.input), c.expected);
    }
}

TEST(RegexTest, LookbehindFindsTextBetweenBraces)
{
    // The braces are required but stay outside the match, so it starts at 5, after the brace at 4,
    // and is 5 units long.
    const Regex regex(u"(?<=\\{).*?(?=\\})");
    const RegexMatch match = regex.Match(u"Say {hello} and {bye}");
    ASSERT_TRUE(match.Success());
    EXPECT_EQ(match.Index(), 5u);
    EXPECT_EQ(match.Length(), 5u);
    EXPECT_EQ(match.Value(), u"hello");

    // Continues from 5 + 5 = 10, the closing brace of the first word, so the next text that
    // follows an opening brace is bye.
    const RegexMatch second = regex.Match(u"Say {hello} and {bye}", match.Index() + match.Length());
    EXPECT_EQ(second.Value(), u"bye");
}

TEST(RegexTest, CountsPositionsInUtf16Units)
{
    // The emoji takes units 0 and 1 and the first а unit 2, so the match starts at 3; counted in
    // code points it would be 2. The temporary Regex is gone after this statement, so the match
    // has to be usable without it.
    const RegexMatch match = Regex(u"б+").Match(u"\U0001F600абба");
    EXPECT_EQ(match.Index(), 3u);
    EXPECT_EQ(match.Length(), 2u);
}

TEST(RegexTest, NumbersUnnamedGroupsBeforeNamedOnes)
{
    // The year comes first in the pattern but gets number 3, after the unnamed groups 1 and 2.
    // Group 0 is the whole match, which makes four in all.
    const Regex regex(u"(?<year>\\d{4})-(\\d{2})(x)?");
    const RegexMatch match = regex.Match(u"on 2017-12.");
    ASSERT_TRUE(match.Success());
    ASSERT_EQ(match.Groups().size(), 4u);
    EXPECT_EQ(match.GetGroup(1).value, u"12");
    EXPECT_FALSE(match.GetGroup(2).success); // (x)? took no part
    EXPECT_EQ(match.GetGroup(3).value, u"2017");
    EXPECT_EQ(match.GetGroup(u"year").index, 3u);
    EXPECT_EQ(match.GetGroup(u"year").value, u"2017");
    // Asking for an unknown name or number is allowed and gives a group whose success is false.
    EXPECT_FALSE(match.GetGroup(u"month").success);
    EXPECT_FALSE(match.GetGroup(9).success);
}

// Both alternatives fill the same group, so there are two groups: the whole match and n. The
// lookup has to return the alternative that took part, the second for 12em and the first for 7px.
TEST(RegexTest, RepeatedNameIsOneGroup)
{
    const Regex regex(u"(?<n>\\d+)px|(?<n>\\d+)em");
    EXPECT_EQ(regex.Match(u"12em").GetGroup(u"n").value, u"12");
    EXPECT_EQ(regex.Match(u"7px").GetGroup(u"n").value, u"7");
    EXPECT_EQ(regex.Match(u"7px").Groups().size(), 2u);
}

struct MatchesCase
{
    std::u16string pattern;
    std::u16string input;
    // Runs parallel to values: entry i of each list describes the same match.
    std::vector<std::size_t> indices;
    std::vector<std::u16string> values;
};

// After an empty match the search moves on by one code point, or it would never end. For b* on abc
// that gives an empty match at 0, b at 1, then empty matches at 2 and at the end, 3.
TEST(RegexTest, FindsAllMatchesAndStepsOverEmptyOnes)
{
    const MatchesCase cases[] = {
        {u"\\d+", u"a1b22c333", {1, 3, 6}, {u"1", u"22", u"333"}},
        {u"x*", u"abc", {0, 1, 2, 3}, {u"", u"", u"", u""}},
        {u"a*?", u"aa", {0, 1, 2}, {u"", u"", u""}}, // an empty match moves on, never retried longer
        {u"b*", u"abc", {0, 1, 2, 3}, {u"", u"b", u"", u""}},
        {u"", u"\U0001F600", {0, 2}, {u"", u""}}, // never stops inside a surrogate pair
        {u"\\[\\w+?\\]", u"[a] [бв]", {0, 4}, {u"[a]", u"[бв]"}},
        {u"\\<(.*?)\\>", u"<b>x</b>", {0, 4}, {u"<b>", u"</b>"}},
        {u"(?i)\\bмир\\w*", u"Мир, миру МИРОМ", {0, 5, 10}, {u"Мир", u"миру", u"МИРОМ"}},
        {u"z", u"abc", {}, {}},
    };
    for (const MatchesCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.pattern) + " on " + Utf::ToUtf8(c.input));
        // The matches are collected and compared as whole lists, so a missing or extra one fails
        // too.
        std::vector<std::size_t> indices;
        std::vector<std::u16string> values;
        for (const RegexMatch& match : Regex(c.pattern).Matches(c.input))
        {
            indices.push_back(match.Index());
            values.push_back(match.Value());
        }
        EXPECT_EQ(indices, c.indices);
        EXPECT_EQ(values, c.values);
    }
}

TEST(RegexTest, SearchStartsAtTheGivenIndex)
{
    const Regex regex(u"\\d");
    // Starting at 1 skips the digit at 0 and leaves those at 2 and 4. Indices still count from the
    // start of the text, not from the given position.
    const std::vector<RegexMatch> matches = regex.Matches(u"1a2b3", 1);
    ASSERT_EQ(matches.size(), 2u);
    EXPECT_EQ(matches[0].Index(), 2u);
    EXPECT_FALSE(Regex(u"^a").IsMatch(u"ba", 1)); // ^ still means the start of the text
    // A start past the end of the text is simply no match.
    EXPECT_FALSE(regex.Match(u"12", 3).Success());
}

struct ReplaceCase
{
    std::u16string pattern;
    std::u16string input;
    // May use $1, ${name}, $$ for a dollar sign, $& for the match, $` and $' for the text before
    // and after it, $_ for the whole input and $+ for the last group.
    std::u16string replacement;
    std::u16string expected;
};

TEST(RegexTest, ReplacesWithSubstitutions)
{
    // With (?<first>\w+) (\w+) the unnamed group is number 1, so $1 is cd and $2 is ab. $10 is not
    // read as $1 followed by 0. $+ is empty for (a)(b)? on a, because the last group took no part.
    // For b* on abc, the matches at 0, 1, 2 and 3 give -a--c-.
    const ReplaceCase cases[] = {
        {u"(\\w+) (\\w+)", u"hello world", u"$2 $1", u"world hello"},
        {u"(?<first>\\w+) (?<second>\\w+)", u"ab cd", u"${second}-${first}", u"cd-ab"},
        {u"(?<first>\\w+) (\\w+)", u"ab cd", u"$1|$2|${2}", u"cd|ab|ab"},
        {u"a", u"banana", u"$$", u"b$n$n$"},
        {u"b", u"abc", u"[$`|$'|$&|$_]", u"a[a|c|b|abc]c"},
        {u"(a)(b)?", u"a", u"<$+>", u"<>"},
        {u"b*", u"abc", u"-", u"-a--c-"},
        {u"(a)", u"a", u"$2", u"$2"}, // unknown groups stay literal
        {u"(a)", u"a", u"$10", u"$10"},
        {u"(a)", u"a", u"${nope}", u"${nope}"},
        {u"(a)", u"a", u"${1", u"${1"},
        {u"(a)", u"a", u"$", u"$"},
        {u"(a)", u"a", u"$1$", u"a$"},
        {u"\\s+", u"a  b\tc", u" ", u"a b c"},
        {u"(?i)мир", u"Привет, МИР", u"world", u"Привет, world"},
        {u"(\\d+)", u"\U0001F600 7", u"#$1", u"\U0001F600 #7"},
        {u"x", u"abc", u"y", u"abc"},
    };
    for (const ReplaceCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.pattern) + " on " + Utf::ToUtf8(c.input) + " with " +
                     Utf::ToUtf8(c.replacement));
        EXPECT_EQ(Regex(c.pattern).Replace(c.input, c.replacement), c.expected);
    }
}

TEST(RegexTest, ReplacesThroughEvaluatorInMatchOrder)
{
    std::vector<std::u16string> seen;
    // The function is called once for each match, and its result takes the place of that match: 22
    // has length 2 and becomes <##>.
    const std::u16string result =
        Regex(u"\\d+").Replace(u"a1b22c",
                               [&seen](const RegexMatch& match)
                               {
                                   seen.push_back(match.Value());
                                   return u"<" + std::u16string(match.Length(), u'#') + u">";
                               });
    EXPECT_EQ(result, u"a<#>b<##>c");
    // Shows that the calls run from left to right, with none repeated or added.
    EXPECT_EQ(seen, (std::vector<std::u16string>{u"1", u"22"}));
}

struct SplitCase
{
    std::u16string pattern;
    std::u16string input;
    std::vector<std::u16string> expected;
};

TEST(RegexTest, SplitsAndKeepsCapturedSeparators)
{
    // Only groups that took part are added between the pieces, so a-b+c gives five entries and no
    // empty ones for the unused alternative. Separators at the edges or side by side leave empty
    // pieces. The empty pattern matches at 0, 1 and 2 of ab, which gives an empty piece at each
    // end.
    const SplitCase cases[] = {
        {u",", u"a,b,,c", {u"a", u"b", u"", u"c"}},
        {u",", u",a,", {u"", u"a", u""}},
        {u"(-)|(\\+)", u"a-b+c", {u"a", u"-", u"b", u"+", u"c"}},
        {u"x", u"abc", {u"abc"}},
        {u"", u"ab", {u"", u"a", u"b", u""}},
        {u"\\s+", u"", {u""}},
    };
    for (const SplitCase& c : cases)
    {
        SCOPED_TRACE(Utf::ToUtf8(c.pattern) + " on " + Utf::ToUtf8(c.input));
        EXPECT_EQ(Regex(c.pattern).Split(c.input), c.expected);
    }
}

TEST(RegexTest, Utf8OverloadsMatchTheUtf16Forms)
{
    const Regex regex("(\\w+)@");
    ASSERT_TRUE(regex.IsValid());
    EXPECT_TRUE(regex.IsMatch(std::string_view("имя@"))); // Cyrillic letters in UTF-8
    // The match is имя@ and $1 is имя, so the @ is dropped and the x after the match is kept.
    EXPECT_EQ(regex.Replace(std::string_view("имя@x"), std::string_view("<$1>")), "<имя>x");
    // The match a@ starts at 0, so the piece before it is empty; then come the captured a and the
    // remaining b.
    EXPECT_EQ(regex.Split(std::string_view("a@b")), (std::vector<std::string>{"", "a", "b"}));
}

TEST(RegexTest, InvalidPatternIsLoggedAndMatchesNothing)
{
    // Each pattern is broken in its own way: an open group, an open class, a range with its bounds
    // reversed, a lookbehind without a length limit, and a lone backslash at the end. .NET would
    // accept the lookbehind; this Regex refuses it.
    const std::u16string patterns[] = {u"(abc", u"[a-", u"a{2,1}", u"(?<=a+)b", u"\\"};
    for (const std::u16string& pattern : patterns)
    {
        SCOPED_TRACE(Utf::ToUtf8(pattern));
        // Created for each pattern and before the Regex, so the count starts at zero and includes
        // the error logged during construction.
        const LogCapture log;
        const Regex regex(pattern);
        EXPECT_FALSE(regex.IsValid());
        EXPECT_EQ(log.Count(LogLevel::Error), 1);
        EXPECT_FALSE(regex.IsMatch(u"abc"));
        EXPECT_FALSE(regex.Match(u"abc").Success());
        EXPECT_TRUE(regex.Matches(u"abc").empty());
        // With no match there is nothing to replace or cut, so the input comes back unchanged, and
        // Split gives it as one piece.
        EXPECT_EQ(regex.Replace(u"abc", u"x"), u"abc");
        EXPECT_EQ(regex.Split(u"abc"), (std::vector<std::u16string>{u"abc"}));
    }
}

TEST(RegexTest, MatchesInputTooLongForTheJitStack)
{
    // A repeated group over 20 000 units overflows the default JIT stack.
    const std::u16string text = std::u16string(20000, u'a') + u"c";
    const RegexMatch match = Regex(u"^(a|b)*c").Match(text);
    ASSERT_TRUE(match.Success());
    // The match must cover all 20,001 units, so neither a failure nor a shorter match passes.
    EXPECT_EQ(match.Length(), text.size());
}

TEST(RegexTest, MovedRegexKeepsItsCompiledPattern)
{
    Regex source(u"(?<d>\\d)");
    const Regex moved(std::move(source));
    // Looking the group up by name shows that the names moved along with the pattern. The source
    // is not used after the move.
    EXPECT_EQ(moved.Match(u"a5").GetGroup(u"d").value, u"5");
}

} // namespace
} // namespace engine
