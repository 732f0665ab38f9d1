/*
 * Pins down the app's text functions by example: preparing text for display, character classes,
 * keyboard layouts, line breaking, shuffling, number and log formats, hex, hashes and
 * transliteration. The display-form examples run as a parameterized suite, one test per row, while
 * the rest are plain tests grouped by topic. No world or fixture is needed, as each call gets its
 * input directly. Non-ASCII characters are mostly written as escapes, because many of the expected
 * differences are invisible or look alike in print.
 */
#include "app/TextUtils.h"

#include "settings/Settings.h"

#include "engine/core/Log.h"
#include "engine/text/Utf.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <utility>

namespace pelluvia
{
namespace
{

// One row of the suite below: raw text, the language whose rules apply, and the exact display
// form.
struct PreprocessCase
{
    std::u16string input;
    std::string language;
    std::u16string expected;
};

class TextUtilsPreprocessTest : public ::testing::TestWithParam<PreprocessCase>
{
};

TEST_P(TextUtilsPreprocessTest, GivesTheDisplayForm)
{
    const PreprocessCase& c = GetParam();
    EXPECT_EQ(TextUtils::PreprocessText(c.input, c.language), c.expected);
}

// Typography depends on spacing: a hyphen between spaces becomes an en dash, a double one an em
// dash, and one inside a word U+2010. An ellipsis pulls the next word to itself, but not a single
// letter. Escapes typed as text, such as a backslash and n, become real characters, while carriage
// returns vanish. Chinese text gets full-width marks, but Latin text under "zh" keeps its
// parentheses. In Hindi an underscore becomes a zero-width space, and the vowel sign U+093F moves
// before its consonant.
INSTANTIATE_TEST_SUITE_P(
    Examples, TextUtilsPreprocessTest,
    ::testing::Values(
        PreprocessCase{u"Wait ... he said - go...", "en", u"Wait \u2026he said \u2013 go\u2026"},
        PreprocessCase{u"well-known", "en", u"well\u2010known"},
        PreprocessCase{u"A\u2013B", "en", u"A\u2010B"}, PreprocessCase{u"\u2026 and", "en", u"\u2026and"},
        PreprocessCase{u"a - b", "en", u"a \u2013 b"}, PreprocessCase{u"a -- b", "en", u"a \u2014 b"},
        PreprocessCase{u"a-b", "en", u"a\u2010b"}, PreprocessCase{u"x \u2212 y", "en", u"x \u2013 y"},
        PreprocessCase{u"he said ... and", "en", u"he said \u2026and"},
        PreprocessCase{u"and so...", "en", u"and so\u2026"}, PreprocessCase{u"so ...", "en", u"so\u2026"},
        PreprocessCase{u"\u2013 text", "en", u"\u2013 text"},
        PreprocessCase{u"\u2013text", "en", u"\u2010text"},
        PreprocessCase{u"text\u2013", "en", u"text\u2010"},
        PreprocessCase{u"text \u2013", "en", u"text \u2013"}, PreprocessCase{u"\u2014", "en", u"\u2014"},
        PreprocessCase{u"\u2026 a", "en", u"\u2026 a"}, PreprocessCase{u"\u2026 ab", "en", u"\u2026ab"},
        PreprocessCase{u"line\\nbreak", "en", u"line\nbreak"}, PreprocessCase{u"a\\rb\rc", "en", u"abc"},
        PreprocessCase{u"say \\\"hi\\\"", "en", u"say \"hi\""}, PreprocessCase{u"f( x )", "en", u"f (x) "},
        PreprocessCase{u"", "en", u""},
        PreprocessCase{u"\u4F60\u597D:\u4E16\u754C", "zh", u"\u4F60\u597D\uFF1A\u4E16\u754C"},
        PreprocessCase{u"(a) b", "zh", u"(a) b"}, PreprocessCase{u"a  b", "zh", u"a b"},
        PreprocessCase{u"\u4F60\u3002\u597D?", "zh", u"\u4F60\u3002 \u597D\uFF1F"},
        PreprocessCase{u"\u4F60_\uFF0C", "zh", u"\u4F60\uFF0C"},
        PreprocessCase{u"\u0915_\u0916", "hi", u"\u0915\u200B\u0916"},
        PreprocessCase{u"\u0915\u093F \u0916", "hi", u"\u093F\u0915 \u0916"}));

// The result stays in reading order, not reversed. Lam and alef merge into one character, so the
// five code units before the space become four.
TEST(TextUtilsTest, ArabicIsShapedWithVowelMarksAndArabicDigits)
{
    // Initial seen, the fatha in its medial form, the final lam-alef ligature, final meem,
    // and the digits as Arabic-Indic digits.
    EXPECT_EQ(TextUtils::PreprocessText(u"\u0633\u064E\u0644\u0627\u0645 12", "ar"),
              u"\uFEB3\uFE77\uFEFC\uFEE1 \u0661\u0662");
}

TEST(TextUtilsTest, CharacterSetsAndPredicates)
{
    // The sizes guard the tables against lost or doubled entries; a deliberate change to a set
    // must update its number here.
    EXPECT_EQ(TextUtils::superscriptDigits.size(), 10u);
    EXPECT_EQ(TextUtils::chinesePunctuation.size(), 8u);
    EXPECT_EQ(TextUtils::punctuationMarks.size(), 37u);
    EXPECT_EQ(TextUtils::spaceChars.size(), 6u);
    EXPECT_EQ(TextUtils::accentChars.size(), 6u);
    EXPECT_EQ(TextUtils::apostrophesChars.size(), 6u);
    EXPECT_EQ(TextUtils::quotationChars.size(), 11u);
    EXPECT_EQ(TextUtils::dashesChars.size(), 4u);
    EXPECT_EQ(TextUtils::hypensDashesChars.size(), 10u);

    // The classes overlap: a space is also punctuation, and U+00B7 is both a dash and a Chinese
    // mark. A newline counts as a space, but a tab doesn't.
    EXPECT_TRUE(TextUtils::IsPunctuationMark(u' '));
    EXPECT_TRUE(TextUtils::IsSpaceMark(u'\n'));
    EXPECT_FALSE(TextUtils::IsSpaceMark(u'\t'));
    EXPECT_TRUE(TextUtils::IsApostropheMark(u'-'));
    EXPECT_TRUE(TextUtils::IsHyphenDashMark(u'\u00AD'));
    EXPECT_TRUE(TextUtils::IsDashMark(u'\u00B7'));
    EXPECT_TRUE(TextUtils::IsChinesePunctuation(u'\u00B7'));
    EXPECT_TRUE(TextUtils::IsAccent(u'\u0301'));
    EXPECT_TRUE(TextUtils::IsSuperscriptDigit(u'\u00B9'));
    EXPECT_FALSE(TextUtils::IsPunctuationMark(u'a'));
    // The space goes along with the comma, because both belong to the punctuation set.
    EXPECT_EQ(TextUtils::RemovePunctuationMark(u"a, b"), u"ab");
    EXPECT_EQ(TextUtils::RemoveSpaceMark(u"a b\u00A0c\nd"), u"abcd");
    // The first occurrence of each character stays in place and later ones are dropped. The two
    // letter variants below also discard the comma and the space.
    EXPECT_EQ(TextUtils::RemoveDuplicateChars(u"banana"), u"ban");
    EXPECT_EQ(TextUtils::GetNotDuplicateLetters(u"HELLO, WORLD"), u"HELOWRD");
    EXPECT_EQ(TextUtils::GetSortedNotDuplicateLetter(u"HELLO, WORLD"), u"DEHLORW");
}

TEST(TextUtilsTest, KeyboardLayoutsByLanguage)
{
    const std::u16string english = TextUtils::GetKeboardLetters("en");
    EXPECT_EQ(english, u"QWERTYUIOP\b\nASDFGHJKL\nZXCVBNM");
    // Rows of 10, 9 and 7 letters, two newlines and one backspace character: 29.
    EXPECT_EQ(english.size(), 29u);
    EXPECT_EQ(TextUtils::GetKeboardLetters("gb"), english);
    EXPECT_EQ(TextUtils::GetKeboardLetters("fr").substr(0, 5), u"\u00C9\u00C8\u00C7\u00C0\b");
    EXPECT_EQ(TextUtils::GetKeboardLetters("fr").back(), u'N');
    // A language without a layout gives an empty string, so callers must expect one.
    EXPECT_EQ(TextUtils::GetKeboardLetters("hi"), u"");
    EXPECT_EQ(TextUtils::GetKeboardLetters(""), u"");
    const std::u16string chinese = TextUtils::GetKeboardLetters("zh");
    // The bottom row, after the last newline, starts with the full-width Z, not the ASCII one.
    EXPECT_EQ(chinese[chinese.rfind(u'\n') + 1], u'\uFF3A');
    for (std::string_view language : {"es", "pt", "no", "de", "at", "hr", "it", "ro", "cs", "tr", "ru", "ua"})
    {
        SCOPED_TRACE(std::string(language));
        const std::u16string layout = TextUtils::GetKeboardLetters(language);
        EXPECT_EQ(std::count(layout.begin(), layout.end(), u'\b'), 1);
        // The backspace character closes the first row in each of these layouts.
        EXPECT_EQ(layout[layout.find(u'\n') - 1], u'\b');
    }
}

TEST(TextUtilsTest, CamelCaseTwoLinesAndLongestWord)
{
    // Each piece between underscores gets a capital first letter; empty pieces, from a doubled or
    // leading underscore, add nothing.
    const std::pair<std::string_view, std::string_view> camel[] = {
        {"choose_answers", "ChooseAnswers"},
        {"crossword", "Crossword"},
        {"key__verse", "KeyVerse"},
        {"mark_Words", "MarkWords"},
        {"", ""},
        {"_a", "A"},
    };
    for (const auto& [input, expected] : camel)
        EXPECT_EQ(TextUtils::ToCamelCase(input), expected) << input;

    // The text has 8 characters and spaces at 2 and 5. The one at 5 is nearer the middle and is
    // replaced by the newline; without a space the text stays as it is.
    EXPECT_EQ(TextUtils::ToTwoLines(u"ab cd ef"), u"ab cd\nef");
    EXPECT_EQ(TextUtils::ToTwoLines(u"abcdef"), u"abcdef");
    EXPECT_EQ(TextUtils::ToTwoLines(u"a"), u"a");
    EXPECT_EQ(TextUtils::ToTwoLines(u"abc de"), u"abc\nde");
    EXPECT_EQ(TextUtils::GetLongestWordFromString(u"<b>hello</b> big world"), u"hello");
    // A soft hyphen and a newline both end a word, leaving "a", "bc" and "d". Markup tags are not
    // counted as text.
    EXPECT_EQ(TextUtils::GetLongestWordFromString(u"a\u00ADbc\nd"), u"bc");
    EXPECT_EQ(TextUtils::GetLongestWordFromString(u"<i></i>"), u"");
}

TEST(TextUtilsTest, ToTwoLinesBreaksAtTheRightSpaceOfTwoEquallyNearTheMiddle)
{
    // In "one two six" the spaces at 3 and 7 are both 4 - 2 = 2 away from the centre at 5, and the
    // later one wins, so the first line is the longer.
    const std::pair<std::u16string_view, std::u16string_view> ties[] = {
        {u"a b c", u"a b\nc"},
        {u"one two six", u"one two\nsix"},
        {u"ab c de", u"ab c\nde"},
    };
    for (const auto& [input, expected] : ties)
        EXPECT_EQ(TextUtils::ToTwoLines(input), expected) << engine::Utf::ToUtf8(input);
}

TEST(TextUtilsTest, ShufflesDifferWhereTheyCan)
{
    EXPECT_EQ(TextUtils::Shuffle(u"AB"), u"BA");
    // With identical letters or a single one no other order exists, so the input must come back
    // instead of being retried forever.
    EXPECT_EQ(TextUtils::Shuffle(u"AAA"), u"AAA");
    EXPECT_EQ(TextUtils::Shuffle(u"A"), u"A");
    // The result is random, hence the repeated rounds. Sorting afterwards proves that no letter
    // was lost or added.
    for (int round = 0; round < 20; ++round)
    {
        std::u16string shuffled = TextUtils::Shuffle(u"SHEPHERD");
        EXPECT_NE(shuffled, u"SHEPHERD");
        std::sort(shuffled.begin(), shuffled.end());
        EXPECT_EQ(shuffled, u"DEEHHPRS");
    }
    // The last two of four positions differ, which gives one half; texts of unequal length give 0.
    EXPECT_FLOAT_EQ(TextUtils::EstimateShuffle(u"abcd", u"abdc"), 0.5f);
    EXPECT_FLOAT_EQ(TextUtils::EstimateShuffle(u"abc", u"ab"), 0.0f);
    // Unlike Shuffle, this has one fixed result: in these examples the first letter moves to the
    // end.
    EXPECT_EQ(TextUtils::SafeShuffle(u"abc"), u"bca");
    EXPECT_EQ(TextUtils::SafeShuffle(u"aab"), u"aba");
    EXPECT_EQ(TextUtils::SafeShuffle(u"aaa"), u"aaa");
}

TEST(TextUtilsTest, SymbolsKeepAccentsWithTheirLetter)
{
    using Symbol = TextUtils::LangLetterSymbol;
    // The numbers are the first and last code unit of the symbol, both inclusive: the letter with
    // its accent spans 1 to 2, so "t" is at 3.
    EXPECT_EQ(TextUtils::SplitWordByLangSymbols(u"ca\u0301t", "en"),
              (std::vector<Symbol>{{u"c", 0, 0}, {u"a\u0301", 1, 2}, {u"t", 3, 3}}));
    // The zero-width space at index 2 belongs to no symbol, so the second one starts at 3.
    EXPECT_EQ(TextUtils::SplitWordByLangSymbols(u"\u0915\u093F\u200B\u0916", "hi"),
              (std::vector<Symbol>{{u"\u0915\u093F", 0, 1}, {u"\u0916", 3, 3}}));
}

TEST(TextUtilsTest, AbbreviatesNumbers)
{
    // Below 1000 the fraction is cut towards zero, so 999.9 gives 999 and -5.5 gives -5. Above,
    // one decimal is kept and a zero decimal is dropped. Halves go to the even digit: 1050 gives
    // 1K, while 1150 and 1250 both give 1.2K. 1960 stays at 1.9K and does not carry over to 2K.
    const std::pair<float, std::string_view> cases[] = {
        {999.0f, "999"},   {999.9f, "999"},   {1000.0f, "1K"},     {1234.0f, "1.2K"},    {1050.0f, "1K"},
        {1150.0f, "1.2K"}, {1250.0f, "1.2K"}, {1960.0f, "1.9K"},   {2500000.0f, "2.5M"}, {1e9f, "1B"},
        {0.0f, "0"},       {-5.5f, "-5"},     {-1234.0f, "-1.2K"},
    };
    for (const auto& [number, expected] : cases)
        EXPECT_EQ(TextUtils::AbbreviateNumber(number), expected) << number;
}

TEST(TextUtilsTest, LogTextsAreShortAndWhole)
{
    // Null and empty input get distinct words, so a log line tells them apart.
    EXPECT_EQ(TextUtils::Truncate4Log(nullptr, 10), u"NULL");
    EXPECT_EQ(TextUtils::Truncate4Log(u"", 10), u"EMPTY");
    EXPECT_EQ(TextUtils::Truncate4Log(u"abc", 5), u"abc");
    EXPECT_EQ(TextUtils::Truncate4Log(u"abcdef", 3), u"abc");
    // The limit of 3 falls inside the emoji's surrogate pair, so its remaining half is written as
    // an asterisk. In the next case the pair lies wholly past the cut and leaves no trace.
    EXPECT_EQ(TextUtils::Truncate4Log(u"ab\U0001F600cd", 3), u"ab*");
    EXPECT_EQ(TextUtils::Truncate4Log(u"abcd\U0001F600", 3), u"abc");
    // Words are cut to five letters, and each run of spaces or marks becomes one dot. The result
    // here is 30 characters long, and the final "it" is left out.
    EXPECT_EQ(TextUtils::MinifyText(u"Hello world, this is a test of it"), u"Hello.world.this.is.a.test.of.");
    EXPECT_EQ(TextUtils::MinifyText(u"Wonderful=day-long 'x'"), u"Wonde.day.long.x.");
    EXPECT_EQ(TextUtils::MinifyText(u""), u"");
    EXPECT_EQ(TextUtils::IndexOfSurrogate(u"ab\U0001F600", 0), 2);
    EXPECT_EQ(TextUtils::IndexOfSurrogate(u"ab\U0001F600", 4), -1);
    // One asterisk per half of the pair, so the length and later indexes are unchanged.
    EXPECT_EQ(TextUtils::ReplaceSurrogate(u"a\U0001F600b"), u"a**b");
}

TEST(TextUtilsTest, JsonHexAndHashes)
{
    // Only an object in braces passes, not an array. Control characters are refused, except for
    // the five listed in the last accepted case.
    EXPECT_TRUE(TextUtils::IsJsonStringValid(std::u16string_view(u"{}")));
    EXPECT_FALSE(TextUtils::IsJsonStringValid(std::u16string_view(u"[1]")));
    // The explicit length is needed, because otherwise the view would end at the null character.
    EXPECT_FALSE(TextUtils::IsJsonStringValid(std::u16string_view(u"{\0}", 3)));
    EXPECT_FALSE(TextUtils::IsJsonStringValid(std::u16string_view(u"{\u0085}")));
    EXPECT_TRUE(TextUtils::IsJsonStringValid(std::u16string_view(u"{\t\n\r\f\b}")));
    EXPECT_FALSE(TextUtils::IsJsonStringValid(std::u16string_view(u"{")));

    EXPECT_EQ(TextUtils::HexFromInt(255), "FF");
    EXPECT_EQ(TextUtils::HexFromInt(0), "0");
    EXPECT_EQ(TextUtils::HexFromInt(-1), "FFFFFFFF");
    // Eight digits are read as a 32-bit pattern, so FFFFFFFF is -1. Input that is invalid, empty
    // or too wide gives 0, which can't be told from a real zero; outer spaces are ignored.
    const std::pair<std::string_view, int> hex[] = {
        {"0xFF", 255}, {"#ff", 255}, {"FFFFFFFF", -1}, {"zz", 0},
        {"", 0},       {"#", 0},     {"1FFFFFFFF", 0}, {" 10 ", 16},
    };
    for (const auto& [text, expected] : hex)
        EXPECT_EQ(TextUtils::IntFromHex(text), expected) << text;

    // Each UTF-16 unit is written low byte first, so A, 0x0041, becomes 4100.
    EXPECT_EQ(TextUtils::ToHexString(u"A\u00E9"), "4100E900");
    EXPECT_EQ(TextUtils::FromHexString("4100E900"), u"A\u00E9");
    // A lone last digit is dropped, while a lone last byte, as in the next case, becomes the
    // replacement character.
    EXPECT_EQ(TextUtils::FromHexString("41004"), u"A");
    EXPECT_EQ(TextUtils::FromHexString("410042"), u"A\uFFFD");
    // The result is still a UTF-16 string, with one UTF-8 byte in each unit.
    EXPECT_EQ(TextUtils::Utf16ToUtf8(u"\u00E9"), (std::u16string{0xC3, 0xA9}));
    EXPECT_EQ(TextUtils::ByteArrayToString({1, 20, 255}), "1,20,255");
    EXPECT_EQ(TextUtils::CreateHashMD5(std::string_view("abc")), "900150983CD24FB0D6963F7D28E17F72");
    // The UTF-16 overload hashes the UTF-8 bytes, so both overloads agree on the same text.
    EXPECT_EQ(TextUtils::CreateHashMD5(std::u16string_view(u"\u00E9")),
              TextUtils::CreateHashMD5(std::string_view("\xC3\xA9")));
}

TEST(TextUtilsTest, SmallStringHelpers)
{
    EXPECT_EQ(TextUtils::ToSuperscriptDigit(u'2'), u'\u00B2');
    EXPECT_EQ(TextUtils::ToSuperscriptDigit(u'0'), u'\u2070');
    EXPECT_EQ(TextUtils::ToSuperscriptDigit(u'x'), u'x');
    EXPECT_EQ(TextUtils::InverseString(u"abc"), u"cba");
    EXPECT_EQ(TextUtils::SortStringABC(u"cab"), u"abc");
    EXPECT_EQ(TextUtils::Alphabetize(u"bca"), u"abc");
    // Letters and digits of other scripts are kept, as are spaces; the hyphen, the exclamation
    // mark and the emoji go.
    EXPECT_EQ(TextUtils::StripNonAlphaNum(u"a-b c1!\u0434\u0663\U0001F600"), u"ab c1\u0434\u0663");
    EXPECT_EQ(TextUtils::RemoveSuffix(std::u16string_view(u"file.json"), std::u16string_view(u".json")),
              u"file");
    EXPECT_EQ(TextUtils::RemoveSuffix(std::string_view("file"), std::string_view(".json")), "file");
    // Every line is trimmed on its own, and the line breaks survive, including the last.
    EXPECT_EQ(TextUtils::TrimFormattedString(u" a \n\tb \n"), u"a\nb\n");
    EXPECT_EQ(TextUtils::Trim(u"\u200A x \u00A0"), u"x");
    std::u16string text = u"aaaa";
    // Matches are taken from the left without overlap, so four letters hold two. The text is
    // changed in place, and the return value says whether anything was replaced.
    EXPECT_TRUE(TextUtils::ReplaceAll(text, u"aa", u"b"));
    EXPECT_EQ(text, u"bb");
    EXPECT_FALSE(TextUtils::ReplaceAll(text, u"c", u"d"));
}

TEST(TextUtilsTest, TransliterationTables)
{
    EXPECT_EQ(TextUtils::ForeignCharacters().size(), 89u);
    EXPECT_EQ(TextUtils::SimilarCharacters().size(), 30u);
    // In a string one letter may grow into several, as with "Ae" and "zh". The single-character
    // overload has room for one only and gives a plain A.
    EXPECT_EQ(TextUtils::RemoveDiacritics(u"\u00C4\u043F\u0440\u0436!"), u"Aeprzh!");
    EXPECT_EQ(TextUtils::RemoveDiacritics(u'\u00C4'), u'A');
    EXPECT_EQ(TextUtils::RemoveDiacritics(u'\u0429'), u'S');
    EXPECT_EQ(TextUtils::RemoveDiacritics(u'q'), u'q');
    // Here the mapping is one to one and gives capitals, also for the lower-case input; the digit
    // passes through.
    EXPECT_EQ(TextUtils::MakeSimilar(u"\u0416\u00FC\u044A7"), u"ZUI7");
    EXPECT_EQ(TextUtils::RemoveDiacritics(u"\u044C"), u"'");
}

} // namespace
} // namespace pelluvia
