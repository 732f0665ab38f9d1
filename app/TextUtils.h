#pragma once

#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pelluvia
{

// The app's static text toolbox: named characters and character sets, the normalisation of
// every text a child reads (PreprocessText), keyboard layouts, camel-case type names,
// shuffles, number abbreviation, hex, hashes and transliteration.
//
// Texts are UTF-16 and every position, length and set counts code units (a surrogate pair is
// two). Nothing here fails: bad input gives an empty or unchanged text; the two operations
// that complain (EstimateShuffle, IntFromHex) log and return 0. Stateless; the tables are
// constant. Main thread only (Shuffle uses the app's random source).
class TextUtils final
{
public:
    TextUtils() = delete;

    // ---- named characters ----
    static constexpr char16_t nullWidthChar = u'\u200C';
    static constexpr char16_t spaceChar = u' ';
    static constexpr char16_t spaceNoBreake = u'\u00A0';
    static constexpr char16_t spaceThin = u'\u2009';
    static constexpr char16_t spaceHair = u'\u200A';
    static constexpr char16_t spaceZeroWidth = u'\u200B';
    static constexpr char16_t spaceNewLine = u'\n';
    static constexpr char16_t noBreakSpace = u'\u00A0';
    static constexpr char16_t hairSpaceChar = u'\u200A';
    static constexpr char16_t newLineNS = u'\u0085';

    static constexpr char16_t minusSign = u'\u2212';
    static constexpr char16_t hyphenMinus = u'-';
    static constexpr char16_t hyphenAmerican = u'\u058A';
    static constexpr char16_t hyphen = u'\u2010';
    static constexpr char16_t hyphenNonBreaking = u'\u2011';
    static constexpr char16_t hyphenSoft = u'\u00AD';
    static constexpr char16_t charSoftHyphen = u'\u00AD';
    static constexpr char16_t dashFigure = u'\u2012';
    static constexpr char16_t dashEn = u'\u2013';
    static constexpr char16_t dashEm = u'\u2014';
    static constexpr char16_t dotMiddle = u'\u00B7';

    static constexpr char16_t acuteAccent = u'\u00B4';
    static constexpr char16_t modifierLetterAcuteAccent = u'\u02CA';
    static constexpr char16_t combiningAcuteAccent = u'\u0301';
    static constexpr char16_t combiningAcuteAccentBelow = u'\u0317';
    static constexpr char16_t combiningDoubleAcuteAccent = u'\u030B';
    static constexpr char16_t modifierLetterMiddleDoubleAcuteAccent = u'\u02F6';

    static constexpr char16_t apostrophe = u'\'';
    static constexpr char16_t apostropheModLetter = u'\u02BC';
    static constexpr char16_t apostropheFullwidth = u'\uFF07';
    static constexpr char16_t quotation = u'"';
    static constexpr char16_t quotationLeftDoubleAngle = u'\u00AB';
    static constexpr char16_t quotationRightDoubleAngle = u'\u00BB';
    static constexpr char16_t quotationDoubleLowPaws = u'\u201E';
    static constexpr char16_t quotationDoubleLowReversedPaws = u'\u2E42';
    static constexpr char16_t quotationLeftPaws = u'\u201C';
    static constexpr char16_t quotationRightPaws = u'\u201D';
    static constexpr char16_t quotationLeftSinglePaw = u'\u2018';
    static constexpr char16_t quotationRightSinglePaw = u'\u2019';
    static constexpr char16_t quotationLeftAngle = u'\u2039';
    static constexpr char16_t quotationRightAngle = u'\u203A';

    static constexpr char16_t ellipsisHorizontal = u'\u2026';
    static constexpr char16_t ellipsisVertical = u'\u22EE';
    static constexpr char16_t fullStopIdeographic = u'\u3002';
    static constexpr char16_t commaFullwidth = u'\uFF0C';
    static constexpr char16_t commaIdeographic = u'\u3001';
    static constexpr char16_t parenthesisLeft = u'(';
    static constexpr char16_t parenthesisRight = u')';
    static constexpr char16_t parenthesisLeftFullwidth = u'\uFF08';
    static constexpr char16_t parenthesisRightFullwidth = u'\uFF09';

    static constexpr char16_t superscriptZero = u'\u2070';
    static constexpr char16_t superscriptOne = u'\u00B9';
    static constexpr char16_t superscriptTwo = u'\u00B2';
    static constexpr char16_t superscriptThree = u'\u00B3';
    static constexpr char16_t superscriptFour = u'\u2074';
    static constexpr char16_t superscriptFive = u'\u2075';
    static constexpr char16_t superscriptSix = u'\u2076';
    static constexpr char16_t superscriptSeven = u'\u2077';
    static constexpr char16_t superscriptEight = u'\u2078';
    static constexpr char16_t superscriptNine = u'\u2079';
    static constexpr char16_t superscriptMinus = u'\u207B';
    static constexpr char16_t superscriptColon = u'\u02F8';

    // ---- character sets (members in their documented order) ----
    static constexpr std::u16string_view superscriptDigits =
        u"\u2070\u00B9\u00B2\u00B3\u2074\u2075\u2076\u2077\u2078\u2079";
    static constexpr std::u16string_view chinesePunctuation =
        u"\u3002\uFF0C\u3001\u00B7\uFF1A\uFF1B\uFF1F\uFF01";
    static constexpr std::u16string_view punctuationMarks =
        u" .,:;!\u00A1?\u00BF/\u3002\uFF0C\u3001\u00B7\uFF1A\uFF1B\uFF1F\uFF01"
        u"\u2026\u200A\"\u2018\u2019\u201C\u201D-\u00AD\u00AB\u00BB\u201E\u2E42()\uFF08\uFF09\u2039\u203A";
    static constexpr std::u16string_view spaceChars = u" \u00A0\u2009\u200A\u200B\n";
    static constexpr std::u16string_view accentChars = u"\u00B4\u02CA\u0301\u0317\u030B\u02F6";
    static constexpr std::u16string_view apostrophesChars = u"'\u02BC\u2010-\u058A\u2011";
    static constexpr std::u16string_view quotationChars =
        u"\"\u00AB\u00BB\u201E\u2E42\u201C\u201D\u2018\u2019\u2039\u203A";
    static constexpr std::u16string_view dashesChars = u"\u2012\u2013\u2014\u00B7";
    static constexpr std::u16string_view hypensDashesChars =
        u"\u2012\u2013\u2014\u00B7\u2212-\u058A\u2010\u2011\u00AD";

    // ---- predicates and removals ----
    static bool IsSpaceMark(char16_t c);
    static bool IsPunctuationMark(char16_t c);
    static bool IsApostropheMark(char16_t c);
    static bool IsAccent(char16_t c);
    static bool IsDashMark(char16_t c);
    static bool IsHyphenDashMark(char16_t c);
    static bool IsSuperscriptDigit(char16_t c);
    static bool IsChinesePunctuation(char16_t c);
    // Spaces too: the ordinary space is a punctuation mark.
    static std::u16string RemovePunctuationMark(std::u16string_view strIn);
    static std::u16string RemoveSpaceMark(std::u16string_view strIn);
    // Characters in order of first occurrence.
    static std::u16string RemoveDuplicateChars(std::u16string_view inStr);
    // The distinct letters of a text: no punctuation, spaces or line feeds.
    static std::u16string GetNotDuplicateLetters(std::u16string_view strIn);

    // Replaces every non-overlapping occurrence, left to right; true when there was one.
    static bool ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to);
    // The pieces between any units of `separators`; empty pieces only when keepEmpty.
    static std::vector<std::u16string> Split(std::u16string_view text, std::u16string_view separators,
                                             bool keepEmpty);
    // The same over UTF-8 bytes at one ASCII separator, which never falls inside a character.
    static std::vector<std::string> Split(std::string_view text, char separator, bool keepEmpty);
    // Without white space (Unicode) at both ends.
    static std::u16string Trim(std::u16string_view text);

    // The display form of a content or app text in `language` (a short code): escaped line
    // breaks, ellipses, dashes and hyphens, and the Chinese, Hindi and Arabic branches.
    static std::u16string PreprocessText(std::u16string_view sTextIn, std::string_view language);

    // ---- keyboard layouts ----
    // Rows separated by "\n", U+0008 (backspace) ending the first row; empty for a language
    // without a layout.
    static std::u16string GetKeboardLetters(std::string_view language);

    // ---- text utilities ----
    // A letter, a letter with its accent, or for Hindi a syllable, with the indexes of its
    // first and last code units in the word.
    struct LangLetterSymbol
    {
        std::u16string value;
        int firstIdx = 0;
        int lastIdx = 0;
        friend bool operator==(const LangLetterSymbol&, const LangLetterSymbol&) = default;
    };
    // Ordered (key characters, replacement) lists; a lookup takes the first key holding the
    // character.
    using CharTable = std::vector<std::pair<std::u16string_view, std::u16string_view>>;
    static const CharTable& ForeignCharacters();
    static const CharTable& SimilarCharacters();
    // Threshold to suffix: 1000 "K", 1000000 "M", 1000000000 "B".
    static const std::map<long long, std::string>& Abbrevations();

    // "choose_answers" -> "ChooseAnswers" (invariant upper case of each part's first unit).
    static std::string ToCamelCase(std::string_view t);
    static std::u16string ToCamelCase(std::u16string_view t);
    // The space nearest the middle (right of it on a tie) becomes a line feed.
    static std::u16string ToTwoLines(std::u16string_view s);
    static std::u16string GetLongestWordFromString(std::u16string_view text);
    // The unjumble letter shuffle: a copy that differs from s where it can.
    static std::u16string Shuffle(std::u16string_view s);
    // Share 0..1 of positions that differ; 0 with a developer warning for unequal lengths.
    static float EstimateShuffle(std::u16string_view original, std::u16string_view shuffled);
    // Rotates left by one unit until the text differs (at most length times).
    static std::u16string SafeShuffle(std::u16string_view s);
    // A shuffled copy of the code units: up to 10 shuffles until some position differs (a text
    // of one repeated unit comes back as it was).
    static std::u16string DoShuffle(std::u16string_view s);
    static std::vector<LangLetterSymbol> SplitWordByLangSymbols(std::u16string_view s,
                                                                std::string_view language);
    // 1234 -> "1.2K", halves of the tenth round to even, no carry into the whole part.
    static std::string AbbreviateNumber(float number);
    // "NULL" / "EMPTY" for null or empty; at most size units, never half a surrogate pair.
    static std::u16string Truncate4Log(const std::u16string* str, int size);
    static std::u16string Truncate4Log(std::u16string_view str, int size);
    // The first 7 words cut to 5 units, each followed by ".".
    static std::u16string MinifyText(std::u16string_view str);

    static char16_t ToSuperscriptDigit(char16_t d);
    static std::u16string InverseString(std::u16string_view s);
    static std::u16string SortStringABC(std::u16string_view stringIn);
    static std::u16string Alphabetize(std::u16string_view s);
    static std::u16string GetSortedNotDuplicateLetter(std::u16string_view strIn);
    // Keeps letters of any script, white space and decimal digits.
    static std::u16string StripNonAlphaNum(std::u16string_view src);
    static bool IsJsonStringValid(std::u16string_view str);
    static bool IsJsonStringValid(std::string_view utf8);
    static std::u16string RemoveSuffix(std::u16string_view str, std::u16string_view suffix);
    static std::string RemoveSuffix(std::string_view str, std::string_view suffix);
    static std::string HexFromInt(int id);
    static int IntFromHex(std::string_view hexId);
    // UTF-16 little-endian bytes as upper-case hex pairs, and back.
    static std::string ToHexString(std::u16string_view str);
    static std::u16string FromHexString(std::string_view hexString);
    // One unit per UTF-8 byte (values 0..255).
    static std::u16string Utf16ToUtf8(std::u16string_view utf16String);
    static std::string ByteArrayToString(const std::vector<unsigned char>& bytes);
    // MD5 of the UTF-8 bytes, 32 upper-case hex digits.
    static std::string CreateHashMD5(std::string_view utf8Data);
    static std::string CreateHashMD5(std::u16string_view data);
    static std::u16string TrimFormattedString(std::u16string_view s);
    static int IndexOfSurrogate(std::u16string_view s, int startIdx);
    static std::u16string ReplaceSurrogate(std::u16string_view s);
    static std::u16string ReplaceWithDict(std::u16string_view s, const CharTable& dict);
    static char16_t RemoveDiacritics(char16_t c);
    static std::u16string RemoveDiacritics(std::u16string_view s);
    static std::u16string MakeSimilar(std::u16string_view s);
};

} // namespace pelluvia
