/*
 * Prepares, searches and converts display and log text, mostly as UTF-16 code units.
 * PreprocessText is the main path: shared punctuation rules run first, then one language's own
 * step, then the dash and ellipsis tidying. ReplaceAll edits its argument in place and carries
 * most of that work, while the other helpers return new values. ReplaceWithDict serves both
 * character tables, in which the first matching entry wins. The tables and the shuffle's random
 * generator are function-local statics, created at first use and shared by later calls.
 */
#include "app/TextUtils.h"

#include "app/ArabicShaper.h"
#include "app/Dbg.h"
#include "app/HindiCorrector.h"

#include "engine/io/Hash.h"
#include "engine/text/CharInfo.h"
#include "engine/text/Regex.h"
#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>

namespace pelluvia
{

namespace
{

bool Contains(std::u16string_view set, char16_t c)
{
    return set.find(c) != std::u16string_view::npos;
}

// Widens ASCII marks, turns underscores into hair spaces (U+200A) and then settles the spacing
// around marks and brackets. The order matters: the later steps look for the full-width marks and
// hair spaces that the first ones produce.
void PreprocessChinese(std::u16string& text)
{
    TextUtils::ReplaceAll(text, u":", u"\uFF1A");
    TextUtils::ReplaceAll(text, u";", u"\uFF1B");
    TextUtils::ReplaceAll(text, u"!", u"\uFF01");
    TextUtils::ReplaceAll(text, u"?", u"\uFF1F");
    TextUtils::ReplaceAll(text, u"_", u"\u200A");
    // A mark that already had a space after it now has two; the double-space rule below brings
    // that back to one.
    TextUtils::ReplaceAll(text, u"\uFF0C", u"\uFF0C ");
    TextUtils::ReplaceAll(text, u"\u3002", u"\u3002 ");
    TextUtils::ReplaceAll(text, u"\u3001", u"\u3001 ");
    // A space just inside a bracket moves outside it, so the bracket stays next to the text it
    // encloses.
    TextUtils::ReplaceAll(text, u"\uFF08 ", u" \uFF08");
    TextUtils::ReplaceAll(text, u" \uFF09", u"\uFF09 ");
    TextUtils::ReplaceAll(text, u"  ", u" ");
    // Also removes the space that was added after a mark at the very end of the text.
    text = TextUtils::Trim(text);
    TextUtils::ReplaceAll(text, u"\uFF08\u200A", u"\u200A\uFF08");
    TextUtils::ReplaceAll(text, u"\u200A\uFF09", u"\uFF09\u200A");
    // Drops a hair space that stands before a mark. An underscore followed by an ASCII colon has
    // become a hair space and U+FF1A by now, and only U+FF1A is left.
    for (char16_t mark : std::u16string_view(u"\uFF0C\u3002\u3001\uFF1A\uFF1B\uFF01\uFF1F"))
    {
        const char16_t pair[] = {u'\u200A', mark};
        TextUtils::ReplaceAll(text, std::u16string_view(pair, 2), std::u16string_view(&mark, 1));
    }
}

// A dash not set off by space marks joins words, so it is shown as a hyphen.
void DashesToHyphens(std::u16string& text)
{
    if (text.find_first_of(u"\u2013\u2014") == std::u16string::npos) return;
    // The early return above guarantees at least one character here, so the subtraction cannot
    // wrap round.
    const std::size_t last = text.size() - 1;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (text[i] != TextUtils::dashEn && text[i] != TextUtils::dashEm) continue;
        // A dash alone has no neighbour to judge by and stays a dash.
        if (text.size() == 1) break;
        const bool spaceBefore = i > 0 && TextUtils::IsSpaceMark(text[i - 1]);
        const bool spaceAfter = i < last && TextUtils::IsSpaceMark(text[i + 1]);
        // At either end of the text only the inner neighbour counts, while in the middle a dash
        // needs space marks on both sides to stay. So "1–2" and "a –b" get a hyphen, and "a – b"
        // keeps its dash.
        bool join;
        if (i == 0)
            join = !spaceAfter;
        else if (i == last)
            join = !spaceBefore;
        else
            join = !(spaceBefore && spaceAfter);
        if (join) text[i] = TextUtils::hyphen;
    }
}

} // namespace

// Searches the old text while it builds a new one, so inserted text is never searched again and a
// replacement may contain the pattern, as when a comma becomes a comma and a space. Matches do not
// overlap: replacing "aa" by "b" in "aaa" gives "ba". Returns whether anything was replaced;
// without a match the text is left as it was.
bool TextUtils::ReplaceAll(std::u16string& text, std::u16string_view from, std::u16string_view to)
{
    // An empty pattern matches at every position without moving on, so the loop below would never
    // end.
    if (from.empty()) return false;
    std::u16string out;
    std::size_t start = 0;
    bool found = false;
    for (std::size_t at = text.find(from); at != std::u16string::npos; at = text.find(from, start))
    {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
        found = true;
    }
    if (!found) return false;
    out.append(text, start, std::u16string::npos);
    text = std::move(out);
    return true;
}

// Each character of the separators splits on its own. "a,,b" gives "a", "", "b" with keepEmpty and
// "a", "b" without it. An empty text gives one empty part with keepEmpty and no parts otherwise.
std::vector<std::u16string> TextUtils::Split(std::u16string_view text, std::u16string_view separators,
                                             bool keepEmpty)
{
    std::vector<std::u16string> parts;
    std::size_t start = 0;
    // The index runs one past the last character, so the end of the text closes the last part just
    // as a separator does. The size test must come first in the condition below, as there is no
    // character at that index.
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && !Contains(separators, text[i])) continue;
        if (keepEmpty || i > start) parts.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

// Works on bytes. An ASCII separator is fine in UTF-8 text, because the bytes of a multi-byte
// character are all above 0x7F.
std::vector<std::string> TextUtils::Split(std::string_view text, char separator, bool keepEmpty)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i)
    {
        if (i < text.size() && text[i] != separator) continue;
        if (keepEmpty || i > start) parts.emplace_back(text.substr(start, i - start));
        start = i + 1;
    }
    return parts;
}

std::u16string TextUtils::Trim(std::u16string_view text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && engine::CharInfo::IsWhiteSpace(text[first]))
        ++first;
    // Stops at first, so a text of nothing but white space comes out empty.
    while (last > first && engine::CharInfo::IsWhiteSpace(text[last - 1]))
        --last;
    return std::u16string(text.substr(first, last - first));
}

// ---- predicates and removals ----

bool TextUtils::IsSpaceMark(char16_t c)
{
    return Contains(spaceChars, c);
}

bool TextUtils::IsPunctuationMark(char16_t c)
{
    return Contains(punctuationMarks, c);
}

bool TextUtils::IsApostropheMark(char16_t c)
{
    return Contains(apostrophesChars, c);
}

bool TextUtils::IsAccent(char16_t c)
{
    return Contains(accentChars, c);
}

bool TextUtils::IsDashMark(char16_t c)
{
    return Contains(dashesChars, c);
}

bool TextUtils::IsHyphenDashMark(char16_t c)
{
    return Contains(hypensDashesChars, c);
}

bool TextUtils::IsSuperscriptDigit(char16_t c)
{
    return Contains(superscriptDigits, c);
}

bool TextUtils::IsChinesePunctuation(char16_t c)
{
    return Contains(chinesePunctuation, c);
}

std::u16string TextUtils::RemovePunctuationMark(std::u16string_view strIn)
{
    std::u16string out;
    for (char16_t c : strIn)
        if (!IsPunctuationMark(c)) out.push_back(c);
    return out;
}

std::u16string TextUtils::RemoveSpaceMark(std::u16string_view strIn)
{
    std::u16string out;
    for (char16_t c : strIn)
        if (!IsSpaceMark(c)) out.push_back(c);
    return out;
}

// Keeps the first occurrence of each code unit in its original order and compares exactly, so
// "Hello" becomes "Helo" while "Aa" stays "Aa". Each character is searched for in the output so
// far, which suits short inputs.
std::u16string TextUtils::RemoveDuplicateChars(std::u16string_view inStr)
{
    std::u16string out;
    for (char16_t c : inStr)
        if (out.find(c) == std::u16string::npos) out.push_back(c);
    return out;
}

std::u16string TextUtils::GetNotDuplicateLetters(std::u16string_view strIn)
{
    std::u16string out = RemoveSpaceMark(RemovePunctuationMark(RemoveDuplicateChars(strIn)));
    // Line feeds are erased separately, so the result does not depend on whether the mark sets
    // list them.
    std::erase(out, u'\n');
    return out;
}

// ---- preprocessing ----

std::u16string TextUtils::PreprocessText(std::u16string_view sTextIn, std::string_view language)
{
    if (sTextIn.empty()) return {};
    std::u16string text(sTextIn);

    // Texts may carry escapes written out as a backslash and a letter, so both that form and the
    // real carriage return are removed. The written-out line feed becomes a real one.
    ReplaceAll(text, u"\\r", u"");
    ReplaceAll(text, u"\r", u"");
    ReplaceAll(text, u"\\n", u"\n");
    ReplaceAll(text, u"\\\"", u"\"");
    // Moves a space from inside a bracket to its outside: "f( x )" becomes "f (x) ".
    ReplaceAll(text, u"( ", u" (");
    ReplaceAll(text, u" )", u") ");
    // Must come before the plain rule for three dots, which would use up the dots and leave the
    // space after them: "wait ... go" becomes "wait …go".
    ReplaceAll(text, u" ... ", u" \u2026");
    ReplaceAll(text, u"...", u"\u2026");
    // The spaced forms are handled before the single hyphen-minus is replaced below. Otherwise "
    // -- " would turn into two hyphens instead of one em dash.
    ReplaceAll(text, u" - ", u" \u2013 ");
    ReplaceAll(text, u" -- ", u" \u2014 ");
    ReplaceAll(text, u"\u2212", u"\u2010");
    ReplaceAll(text, u"-", u"\u2010");
    // Catches spaced hyphens that the earlier rule could not see. "5 − 3" with the minus sign
    // U+2212 first gets U+2010 and here the en dash. The same goes for the second hyphen of "a - -
    // b", whose leading space was used up by the first match.
    ReplaceAll(text, u" \u2010 ", u" \u2013 ");

    if (language == "zh")
    {
        PreprocessChinese(text);
    }
    else if (language == "hi")
    {
        text = HindiCorrector::Correct(text);
        // The zero-width space marks the symbol borders at which SplitWordByLangSymbols later cuts
        // Hindi words. It is put in after the correction, so the corrector still receives the
        // underscores.
        ReplaceAll(text, u"_", u"\u200B");
    }
    else if (language == "ar")
    {
        text = ArabicShaper::Shape(text);
    }

    // Runs after the language step, so each dash is judged by the neighbours that step leaves.
    DashesToHyphens(text);

    // Pulls an ellipsis at either end up to its word: "… word" becomes "…word" and "word …"
    // becomes "word…". Texts of three characters or fewer are left alone.
    if (text.size() > 3)
    {
        if (text[0] == ellipsisHorizontal && text[1] == spaceChar) text.erase(1, 1);
        // The size is read again because the erase above may have shortened the text.
        const std::size_t n = text.size();
        if (n >= 2 && text[n - 1] == ellipsisHorizontal && text[n - 2] == spaceChar) text.erase(n - 2, 1);
    }
    return text;
}

// ---- keyboard layouts ----

std::u16string TextUtils::GetKeboardLetters(std::string_view language)
{
    // The rows of one keyboard from top to bottom. An unused fourth row is an empty string, which
    // ends the list.
    struct Layout
    {
        std::string_view language;
        std::u16string_view rows[4];
    };
    static constexpr Layout layouts[] = {
        {"gb", {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM", u""}},
        {"en", {u"QWERTYUIOP", u"ASDFGHJKL", u"ZXCVBNM", u""}},
        {"es", {u"QWERTYUIOP", u"ASDFGHJKL\u00D1\u00C7", u"ZXCVBNM", u""}},
        {"pt", {u"QWERTYUIOP", u"ASDFGHJKL\u00C7", u"ZXCVBNM", u""}},
        {"no", {u"QWERTYUIOP\u00C5", u"ASDFGHJKL\u00D8\u00C6", u"ZXCVBNM", u""}},
        {"de", {u"QWERTZUIOP\u00DC", u"ASDFGHJKL\u00D6\u00C4", u"YXCVBNM", u""}},
        {"at", {u"QWERTZUIOP\u00DC", u"ASDFGHJKL\u00D6\u00C4", u"YXCVBNM", u""}},
        {"hr", {u"QWERTZUIOP\u0160\u0110\u0141\u017D", u"ASDFGHJKL\u010C\u0106\u00DF", u"YXCVBNM", u""}},
        {"fr", {u"\u00C9\u00C8\u00C7\u00C0", u"AZERTYUIOP", u"QSDFGHJKLM", u"WXCVBN"}},
        {"it", {u"\u00CC", u"QWERTYUIOP\u00C9\u00C8", u"ASDFGHJKL\u00C7\u00D2\u00C0\u00D9", u"ZXCVBNM"}},
        {"ro", {u"\u0102", u"QWERTYUIOP\u00CE\u00C2\u0110\u0141", u"ASDFGHJKL\u0218\u021A", u"ZXCVBNM"}},
        {"cs",
         {u"\u011A\u0160\u010C\u0158\u017D\u00DD\u00C1\u00CD\u00C9", u"QWERTYUIOP\u0110",
          u"ASDFGHJKL\u0141\u016E", u"ZXCVBNM"}},
        {"tr", {u"FG\u011EIODRNHPQW", u"U\u0130EA\u00DCTKMLY\u015EX", u"J\u00D6VC\u00C7ZSB", u""}},
        {"ru",
         {u"\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417\u0425\u042A",
          u"\u0424\u042B\u0412\u0410\u041F\u0420\u041E\u041B\u0414\u0416\u042D",
          u"\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E", u""}},
        {"ua",
         {u"\u0419\u0426\u0423\u041A\u0415\u041D\u0413\u0428\u0429\u0417\u0425\u0407",
          u"\u0424\u0406\u0412\u0410\u041F\u0420\u041E\u041B\u0414\u0416\u0404",
          u"\u0490\u042F\u0427\u0421\u041C\u0418\u0422\u042C\u0411\u042E", u""}},
        {"zh",
         {u"\u624B\u7530\u6C34\u53E3\u5EFF\u535C\u5C71\u6208\u4EBA\u5FC3",
          u"\u65E5\u5C38\u6728\u706B\u571F\u7AF9\u5341\u5927\u4E2D", u"\uFF3A\u96E3\u91D1\u5973\u6708\u5F13",
          u""}},
    };
    // Returns the rows joined by line feeds, with a backspace character closing the first row:
    // "en" gives QWERTYUIOP, backspace, line feed, ASDFGHJKL, line feed, ZXCVBNM. For "fr" the
    // first row is the one with the accented letters, so the backspace follows that.
    for (const Layout& layout : layouts)
    {
        if (layout.language != language) continue;
        std::u16string letters(layout.rows[0]);
        letters.push_back(u'\b');
        for (int row = 1; row < 4 && !layout.rows[row].empty(); ++row)
        {
            letters.push_back(u'\n');
            letters.append(layout.rows[row]);
        }
        return letters;
    }
    // An unknown language code gives an empty string and no fallback layout.
    return {};
}

// ---- tables ----

const TextUtils::CharTable& TextUtils::ForeignCharacters()
{
    // Each entry pairs a set of characters with the text that replaces any one of them. Order
    // matters where sets overlap: U+00C4 is in the "Ae" entry and again in the long "A" entry, and
    // the earlier one decides. Keep every replacement non-empty, because the single-character
    // RemoveDiacritics reads its first character.
    static const CharTable table = {
        {u"\u00E4\u00E6\u01FD", u"ae"},
        {u"\u00F6\u0153", u"oe"},
        {u"\u00FC", u"ue"},
        {u"\u00C4", u"Ae"},
        {u"\u00DC", u"Ue"},
        {u"\u00D6", u"Oe"},
        {u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u01FA\u0100\u0102\u0104\u01CD\u0391\u0386\u1EA2\u1EA0\u1EA6"
         u"\u1EAA\u1EA8\u1EAC\u1EB0\u1EAE\u1EB4\u1EB2\u1EB6\u0410",
         u"A"},
        {u"\u00E0\u00E1\u00E2\u00E3\u00E5\u01FB\u0101\u0103\u0105\u01CE\u00AA\u03B1\u03AC\u1EA3\u1EA1\u1EA7"
         u"\u1EA5\u1EAB\u1EA9\u1EAD\u1EB1\u1EAF\u1EB5\u1EB3\u1EB7\u0430",
         u"a"},
        {u"\u0411", u"B"},
        {u"\u0431", u"b"},
        {u"\u00C7\u0106\u0108\u010A\u010C", u"C"},
        {u"\u00E7\u0107\u0109\u010B\u010D", u"c"},
        {u"\u0414", u"D"},
        {u"\u0434", u"d"},
        {u"\u00D0\u010E\u0110\u0394", u"Dj"},
        {u"\u00F0\u010F\u0111\u03B4", u"dj"},
        {u"\u00C8\u00C9\u00CA\u00CB\u0112\u0114\u0116\u0118\u011A\u0395\u0388\u1EBC\u1EBA\u1EB8\u1EC0\u1EBE"
         u"\u1EC4\u1EC2\u1EC6\u0415\u042D",
         u"E"},
        {u"\u00E8\u00E9\u00EA\u00EB\u0113\u0115\u0117\u0119\u011B\u03AD\u03B5\u1EBD\u1EBB\u1EB9\u1EC1\u1EBF"
         u"\u1EC5\u1EC3\u1EC7\u0435\u044D",
         u"e"},
        {u"\u0424", u"F"},
        {u"\u0444", u"f"},
        {u"\u011C\u011E\u0120\u0122\u0393\u0413\u0490", u"G"},
        {u"\u011D\u011F\u0121\u0123\u03B3\u0433\u0491", u"g"},
        {u"\u0124\u0126", u"H"},
        {u"\u0125\u0127", u"h"},
        {u"\u00CC\u00CD\u00CE\u00CF\u0128\u012A\u012C\u01CF\u012E\u0130\u0397\u0389\u038A\u0399\u03AA\u1EC8"
         u"\u1ECA\u0418\u042B",
         u"I"},
        {u"\u00EC\u00ED\u00EE\u00EF\u0129\u012B\u012D\u01D0\u012F\u0131\u03B7\u03AE\u03AF\u03B9\u03CA\u1EC9"
         u"\u1ECB\u0438\u044B\u0457",
         u"i"},
        {u"\u0134", u"J"},
        {u"\u0135", u"j"},
        {u"\u0136\u039A\u041A", u"K"},
        {u"\u0137\u03BA\u043A", u"k"},
        {u"\u0139\u013B\u013D\u013F\u0141\u039B\u041B", u"L"},
        {u"\u013A\u013C\u013E\u0140\u0142\u03BB\u043B", u"l"},
        {u"\u041C", u"M"},
        {u"\u043C", u"m"},
        {u"\u00D1\u0143\u0145\u0147\u039D\u041D", u"N"},
        {u"\u00F1\u0144\u0146\u0148\u0149\u03BD\u043D", u"n"},
        {u"\u00D2\u00D3\u00D4\u00D5\u014C\u014E\u01D1\u0150\u01A0\u00D8\u01FE\u039F\u038C\u03A9\u038F\u1ECE"
         u"\u1ECC\u1ED2\u1ED0\u1ED6\u1ED4\u1ED8\u1EDC\u1EDA\u1EE0\u1EDE\u1EE2\u041E",
         u"O"},
        {u"\u00F2\u00F3\u00F4\u00F5\u014D\u014F\u01D2\u0151\u01A1\u00F8\u01FF\u00BA\u03BF\u03CC\u03C9\u03CE"
         u"\u1ECF\u1ECD\u1ED3\u1ED1\u1ED7\u1ED5\u1ED9\u1EDD\u1EDB\u1EE1\u1EDF\u1EE3\u043E",
         u"o"},
        {u"\u041F", u"P"},
        {u"\u043F", u"p"},
        {u"\u0154\u0156\u0158\u03A1\u0420", u"R"},
        {u"\u0155\u0157\u0159\u03C1\u0440", u"r"},
        {u"\u015A\u015C\u015E\u0218\u0160\u03A3\u0421", u"S"},
        {u"\u015B\u015D\u015F\u0219\u0161\u017F\u03C3\u03C2\u0441", u"s"},
        {u"\u021A\u0162\u0164\u0166\u03C4\u0422", u"T"},
        {u"\u021B\u0163\u0165\u0167\u0442", u"t"},
        {u"\u00D9\u00DA\u00DB\u0168\u016A\u016C\u016E\u0170\u0172\u01AF\u01D3\u01D5\u01D7\u01D9\u01DB\u0168"
         u"\u1EE6\u1EE4\u1EEA\u1EE8\u1EEE\u1EEC\u1EF0\u0423",
         u"U"},
        {u"\u00F9\u00FA\u00FB\u0169\u016B\u016D\u016F\u0171\u0173\u01B0\u01D4\u01D6\u01D8\u01DA\u01DC\u03C5"
         u"\u03CD\u03CB\u1EE7\u1EE5\u1EEB\u1EE9\u1EEF\u1EED\u1EF1\u0443",
         u"u"},
        {u"\u00DD\u0178\u0176\u03A5\u038E\u03AB\u1EF2\u1EF8\u1EF6\u1EF4\u0419", u"Y"},
        {u"\u00FD\u00FF\u0177\u1EF3\u1EF9\u1EF7\u1EF5\u0439", u"y"},
        {u"\u0412", u"V"},
        {u"\u0432", u"v"},
        {u"\u0174", u"W"},
        {u"\u0175", u"w"},
        {u"\u0179\u017B\u017D\u0396\u0417", u"Z"},
        {u"\u017A\u017C\u017E\u03B6\u0437", u"z"},
        {u"\u00C6\u01FC", u"AE"},
        {u"\u00DF", u"ss"},
        {u"\u0132", u"IJ"},
        {u"\u0133", u"ij"},
        {u"\u0152", u"OE"},
        {u"\u0192", u"f"},
        {u"\u03BE", u"ks"},
        {u"\u03C0", u"p"},
        {u"\u03B2", u"v"},
        {u"\u03BC", u"m"},
        {u"\u03C8", u"ps"},
        {u"\u0401", u"Yo"},
        {u"\u0451", u"yo"},
        {u"\u0404", u"Ye"},
        {u"\u0454", u"ye"},
        {u"\u0407", u"Yi"},
        {u"\u0416", u"Zh"},
        {u"\u0436", u"zh"},
        {u"\u0425", u"Kh"},
        {u"\u0445", u"kh"},
        {u"\u0426", u"Ts"},
        {u"\u0446", u"ts"},
        {u"\u0427", u"Ch"},
        {u"\u0447", u"ch"},
        {u"\u0428", u"Sh"},
        {u"\u0448", u"sh"},
        {u"\u0429", u"Shch"},
        {u"\u0449", u"shch"},
        {u"\u042A\u044A\u042C\u044C", u"'"},
        {u"\u042E", u"Yu"},
        {u"\u044E", u"yu"},
        {u"\u042F", u"Ya"},
        {u"\u044F", u"ya"},
    };
    return table;
}

const TextUtils::CharTable& TextUtils::SimilarCharacters()
{
    // Folds both cases of accented, Greek and Cyrillic letters into one Latin capital. Each
    // replacement is a single character, so MakeSimilar keeps the length and the positions of the
    // text. Characters not listed pass through unchanged; of the plain ASCII letters only J and j
    // are listed, and they become I.
    static const CharTable table = {
        {u"\u00C4\u00C6\u01FC\u00E4\u00E6\u01FD\u042F\u044F", u"A"},
        {u"\u00C0\u00C1\u00C2\u00C3\u00C4\u00C5\u01FA\u0100\u0102\u0104\u01CD\u0391\u0386\u1EA2\u1EA0\u1EA6"
         u"\u1EAA\u1EA8\u1EAC\u1EB0\u1EAE\u1EB4\u1EB2\u1EB6\u0410\u00E0\u00E1\u00E2\u00E3\u00E5\u01FB\u0101"
         u"\u0103\u0105\u01CE\u00AA\u03B1\u03AC\u1EA3\u1EA1\u1EA7\u1EA5\u1EAB\u1EA9\u1EAD\u1EB1\u1EAF\u1EB5"
         u"\u1EB3\u1EB7\u0430",
         u"A"},
        {u"\u0411\u0431", u"B"},
        {u"\u00C7\u0106\u0108\u010A\u010C\u00E7\u0107\u0109\u010B\u010D", u"C"},
        {u"\u0414\u0434\u00D0\u010E\u0110\u0394\u00F0\u010F\u0111\u03B4", u"D"},
        {u"\u00C8\u00C9\u00CA\u00CB\u0112\u0114\u0116\u0118\u011A\u0395\u0388\u1EBC\u1EBA\u1EB8\u1EC0\u1EBE"
         u"\u1EC4\u1EC2\u1EC6\u0415\u042D\u00E8\u00E9\u00EA\u00EB\u0113\u0115\u0117\u0119\u011B\u03AD\u03B5"
         u"\u1EBD\u1EBB\u1EB9\u1EC1\u1EBF\u1EC5\u1EC3\u1EC7\u0435\u044D\u0401\u0451\u0404\u0454",
         u"E"},
        {u"\u0424\u0444\u0192", u"F"},
        {u"\u011C\u011E\u0120\u0122\u0393\u0413\u0490\u011D\u011F\u0121\u0123\u03B3\u0433\u0491", u"G"},
        {u"\u0124\u0126\u0125\u0127", u"H"},
        {u"\u00CC\u00CD\u00CE\u00CF\u0128\u012A\u012C\u01CF\u012E\u0130\u0397\u0389\u038A\u0399\u03AA\u1EC8"
         u"\u1ECA\u0418\u042B\u00EC\u00ED\u00EE\u00EF\u0129\u012B\u012D\u01D0\u012F\u0131\u03B7\u03AE\u03AF"
         u"\u03B9\u03CA\u1EC9\u1ECB\u0438\u044B\u0407\u0457",
         u"I"},
        {u"\u00DD\u0178\u0176\u03A5\u038E\u03AB\u1EF2\u1EF8\u1EF6\u1EF4\u0419\u00FD\u00FF\u0177\u1EF3\u1EF9"
         u"\u1EF7\u1EF5\u0439\u0132\u0133\u0134\u0135Jj",
         u"I"},
        {u"\u0136\u039A\u041A\u0137\u03BA\u043A\u03BE", u"K"},
        {u"\u0139\u013B\u013D\u013F\u0141\u039B\u041B\u013A\u013C\u013E\u0140\u0142\u03BB\u043B", u"L"},
        {u"\u041C\u043C\u03BC", u"M"},
        {u"\u00D1\u0143\u0145\u0147\u039D\u041D\u00F1\u0144\u0146\u0148\u0149\u03BD\u043D", u"N"},
        {u"\u00D2\u00D3\u00D4\u00D5\u014C\u014E\u01D1\u0150\u01A0\u00D8\u01FE\u039F\u038C\u03A9\u038F\u1ECE"
         u"\u1ECC\u1ED2\u1ED0\u1ED6\u1ED4\u1ED8\u1EDC\u1EDA\u1EE0\u1EDE\u1EE2\u041E\u00F2\u00F3\u00F4\u00F5"
         u"\u014D\u014F\u01D2\u0151\u01A1\u00F8\u01FF\u00BA\u03BF\u03CC\u03C9\u03CE\u1ECF\u1ECD\u1ED3\u1ED1"
         u"\u1ED7\u1ED5\u1ED9\u1EDD\u1EDB\u1EE1\u1EDF\u1EE3\u043E",
         u"O"},
        {u"\u00D6\u0152\u00F6\u0153", u"O"},
        {u"\u041F\u043F\u03C0\u03C8", u"P"},
        {u"\u0154\u0156\u0158\u03A1\u0420\u0155\u0157\u0159\u03C1\u0440", u"R"},
        {u"\u015A\u015C\u015E\u0218\u0160\u03A3\u0421\u015B\u015D\u015F\u0219\u0161\u017F\u03C3\u03C2\u0441"
         u"\u00DF",
         u"S"},
        {u"\u021A\u0162\u0164\u0166\u03C4\u0422\u021B\u0163\u0165\u0167\u0442", u"T"},
        {u"\u00D9\u00DA\u00DB\u0168\u016A\u016C\u016E\u0170\u0172\u01AF\u01D3\u01D5\u01D7\u01D9\u01DB\u0168"
         u"\u1EE6\u1EE4\u1EEA\u1EE8\u1EEE\u1EEC\u1EF0\u0423\u00F9\u00FA\u00FB\u0169\u016B\u016D\u016F\u0171"
         u"\u0173\u01B0\u01D4\u01D6\u01D8\u01DA\u01DC\u03C5\u03CD\u03CB\u1EE7\u1EE5\u1EEB\u1EE9\u1EEF\u1EED"
         u"\u1EF1\u0443\u042E\u044E",
         u"U"},
        {u"\u00DC\u00FC", u"U"},
        {u"\u0412\u0432\u03B2", u"V"},
        {u"\u0174\u0175", u"W"},
        {u"\u0425\u0445", u"X"},
        {u"\u0179\u017B\u017D\u0396\u0417\u017A\u017C\u017E\u03B6\u0437\u0416\u0436", u"Z"},
        {u"\u0426\u0446\u0427\u0447", u"C"},
        {u"\u0428\u0448\u0429\u0449", u"S"},
        {u"\u042A\u044A\u042C\u044C", u"I"},
    };
    return table;
}

const std::map<long long, std::string>& TextUtils::Abbrevations()
{
    // AbbreviateNumber relies on the ascending key order, which it walks backwards to try the
    // largest unit first, and divides each key by 10 to get its tenths.
    static const std::map<long long, std::string> table = {{1000, "K"}, {1000000, "M"}, {1000000000, "B"}};
    return table;
}

// ---- text utilities ----

std::u16string TextUtils::ToCamelCase(std::u16string_view t)
{
    // "score_text" becomes "ScoreText". Only the first character of each part changes; capitals
    // further on are kept.
    std::u16string out;
    // Empty parts are dropped, so doubled or leading underscores do no harm and part[0] always
    // exists.
    for (const std::u16string& part : Split(t, u"_", false))
    {
        out.push_back(static_cast<char16_t>(engine::CharInfo::ToUpper(part[0])));
        out.append(part, 1, std::u16string::npos);
    }
    return out;
}

std::string TextUtils::ToCamelCase(std::string_view t)
{
    return engine::Utf::ToUtf8(ToCamelCase(engine::Utf::ToUtf16(t)));
}

// Turns the space nearest the middle into a line feed and leaves the rest as it is. The search
// moves outwards from the middle and tries the right side first, so a tie goes to the right. "one
// two three" has 13 characters and starts at index 6; the space at index 7 is found at distance 1,
// giving "one two" above "three". Without a suitable space the text comes back unchanged.
std::u16string TextUtils::ToTwoLines(std::u16string_view s)
{
    std::u16string out(s);
    if (s.size() < 2) return out;
    const std::size_t half = s.size() / 2;
    // With d below half, half + d stays inside the text and half - d never reaches 0, so a leading
    // space is not turned into a line break.
    for (std::size_t d = 0; d < half; ++d)
    {
        if (s[half + d] == u' ')
        {
            out[half + d] = u'\n';
            return out;
        }
        if (s[half - d] == u' ')
        {
            out[half - d] = u'\n';
            return out;
        }
    }
    return out;
}

std::u16string TextUtils::GetLongestWordFromString(std::u16string_view text)
{
    // The lazy match ends at the nearest closing bracket. A greedy one would swallow everything
    // from the first tag to the last, words included.
    static const engine::Regex tags(u"<.*?>");
    const std::u16string plain = tags.Replace(text, u"");
    std::u16string longest;
    // The soft hyphen U+00AD is a separator too, so a word with break points counts as its
    // separate pieces. The strict comparison keeps the first of several equally long words, and a
    // text without words gives an empty string.
    for (std::u16string& word : Split(plain, u" \u2009\u200A\u00AD\n", false))
        if (word.size() > longest.size()) longest = std::move(word);
    return longest;
}

std::u16string TextUtils::DoShuffle(std::u16string_view s)
{
    // Seeded once and shared by all calls, so each call continues the same random sequence.
    static std::mt19937 random{std::random_device{}()};
    std::u16string shuffled(s);
    // Retries when the shuffle happens to give the input back. The limit is needed for texts such
    // as "aaa", which have no other arrangement and are returned as they came.
    for (int attempt = 0; attempt < 10; ++attempt)
    {
        std::shuffle(shuffled.begin(), shuffled.end(), random);
        if (shuffled != s) break;
    }
    return shuffled;
}

// Makes up to ten rounds and keeps the arrangement with the most characters out of place, stopping
// early once the goal is met. Each round shuffles the previous result further, but the score is
// always taken against the original text.
std::u16string TextUtils::Shuffle(std::u16string_view s)
{
    if (s.size() <= 1) return std::u16string(s);
    const float length = static_cast<float>(s.size());
    // The goal is the share of positions that must differ. Below six characters it grows with the
    // length: 2 gives 0.25, 5 gives 0.625. From six on the length cancels out and leaves 1 / 1.3,
    // about 0.77, so with eight characters seven must differ, as 6 / 8 = 0.75 falls short.
    const float goal = s.size() < 6 ? length * 0.125f : length / (length * 1.3f);
    std::u16string best(s);
    float bestScore = 0.0f;
    std::u16string current(s);
    for (int round = 0; round < 10 && bestScore < goal; ++round)
    {
        current = DoShuffle(current);
        const float score = EstimateShuffle(s, current);
        if (score > bestScore)
        {
            bestScore = score;
            best = current;
        }
    }
    // When no round beat a score of zero, best is still the input, and rotating it gives a
    // different order if there is one.
    return best == s ? SafeShuffle(best) : best;
}

// Returns the share of positions whose characters differ: "abcd" against "abdc" gives 2 / 4 = 0.5.
// The length check comes first because both texts are read with the same index and the size is the
// divisor.
float TextUtils::EstimateShuffle(std::u16string_view original, std::u16string_view shuffled)
{
    if (original.empty() || shuffled.empty() || original.size() != shuffled.size())
    {
        Dbg::LogDevWarning("Original and shuffled strings either empty or have different length.",
                           "EstimateShuffle", "TextUtils", false);
        return 0.0f;
    }
    std::size_t differing = 0;
    for (std::size_t i = 0; i < original.size(); ++i)
        if (original[i] != shuffled[i]) ++differing;
    return static_cast<float>(differing) / static_cast<float>(original.size());
}

// Rotates left one step at a time until the text differs: "aab" becomes "aba" at once. At most one
// full turn is made, so a text of equal characters ends up unchanged, and an empty text never
// reaches the rotation.
std::u16string TextUtils::SafeShuffle(std::u16string_view s)
{
    std::u16string rotated(s);
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        std::rotate(rotated.begin(), rotated.begin() + 1, rotated.end());
        if (rotated != s) break;
    }
    return rotated;
}

// Cuts a word into the units treated as one letter, with the first and last index of each in s.
// Hindi is cut at the zero-width spaces; in other languages a character takes one directly
// following accent with it.
std::vector<TextUtils::LangLetterSymbol> TextUtils::SplitWordByLangSymbols(std::u16string_view s,
                                                                           std::string_view language)
{
    std::vector<LangLetterSymbol> symbols;
    if (language == "hi")
    {
        int first = 0;
        for (std::u16string& part : Split(s, u"\u200B", true))
        {
            // The length is read before the part is moved into the symbol, since a moved-from
            // string has no dependable size.
            const int length = static_cast<int>(part.size());
            symbols.push_back({std::move(part), first, first + length - 1});
            // The extra 1 steps over the separator, so indices refer to the uncut text: "ab",
            // U+200B, "c" gives 0 to 1 and 3 to 3. An empty part gets a last index one below its
            // first.
            first += length + 1;
        }
        return symbols;
    }
    for (std::size_t i = 0; i < s.size(); ++i)
    {
        LangLetterSymbol symbol{std::u16string(1, s[i]), static_cast<int>(i), static_cast<int>(i)};
        if (i + 1 < s.size() && IsAccent(s[i + 1]))
        {
            // Advancing i here keeps the accent from being given out again as a symbol of its own.
            // An accent at the very start has no letter before it and does become its own symbol.
            symbol.value.push_back(s[++i]);
            symbol.lastIdx = static_cast<int>(i);
        }
        symbols.push_back(std::move(symbol));
    }
    return symbols;
}

// Shortens a number to whole units and at most one decimal: 1500 has rest 500 and whole 1, and 500
// / 100 = 5 gives "1.5K"; 2000 gives "2K". Values between -1000 and 1000 are cut to whole numbers
// without a suffix.
std::string TextUtils::AbbreviateNumber(float number)
{
    // Negative counts do not occur on screen; they read as the count with a minus sign.
    if (number <= -1000.0f) return "-" + AbbreviateNumber(-number);
    const auto& table = Abbrevations();
    for (auto it = table.rbegin(); it != table.rend(); ++it)
    {
        const float threshold = static_cast<float>(it->first);
        if (std::fabs(number) < threshold) continue;
        const float rest = std::fmod(number, threshold);
        const float whole = (number - rest) / threshold;
        float tenth = std::nearbyint(rest / static_cast<float>(it->first / 10));
        // A rest of 960 rounds to 10 tenths and would print as "1.10K". Capping it makes 1960 read
        // "1.9K".
        if (tenth >= 10.0f) tenth = 9.0f;
        std::string text = std::to_string(static_cast<long long>(whole));
        if (tenth != 0.0f) text += "." + std::to_string(static_cast<long long>(tenth));
        return text + it->second;
    }
    return std::to_string(static_cast<long long>(number));
}

// The placeholder words keep a missing string and an empty one apart in the log.
std::u16string TextUtils::Truncate4Log(const std::u16string* str, int size)
{
    if (!str) return u"NULL";
    return Truncate4Log(std::u16string_view(*str), size);
}

std::u16string TextUtils::Truncate4Log(std::u16string_view str, int size)
{
    if (str.empty()) return u"EMPTY";
    if (size < 0) size = 0;
    if (str.size() <= static_cast<std::size_t>(size)) return std::u16string(str);
    std::u16string text(str);
    const int surrogate = IndexOfSurrogate(str, 0);
    // Replaces surrogates before the cut, which could otherwise leave half a pair at the end. The
    // replacement keeps the length, so the cut falls in the same place: an emoji after "ab" cut at
    // 3 gives "ab*".
    if (surrogate >= 0 && surrogate <= size) text = ReplaceSurrogate(str);
    return text.substr(0, static_cast<std::size_t>(size));
}

// Makes a short tag from the first seven words, five characters of each, every one closed by a
// full stop: "Congratulations, you won" becomes "Congr.you.won.". The result is never longer than
// 42 characters.
std::u16string TextUtils::MinifyText(std::u16string_view str)
{
    std::u16string out;
    const std::vector<std::u16string> parts = Split(str, u"'\". \n\r-=,", false);
    for (std::size_t i = 0; i < parts.size() && i < 7; ++i)
    {
        out.append(parts[i], 0, 5);
        out.push_back(u'.');
    }
    return out;
}

char16_t TextUtils::ToSuperscriptDigit(char16_t d)
{
    if (d < u'0' || d > u'9') return d;
    // Relies on superscriptDigits listing its characters in the order 0 to 9.
    return superscriptDigits[static_cast<std::size_t>(d - u'0')];
}

std::u16string TextUtils::InverseString(std::u16string_view s)
{
    return std::u16string(s.rbegin(), s.rend());
}

// Orders by code unit value and not by any language's alphabet, so capitals come before small
// letters: "bAa" becomes "Aab".
std::u16string TextUtils::SortStringABC(std::u16string_view stringIn)
{
    std::u16string sorted(stringIn);
    std::sort(sorted.begin(), sorted.end());
    return sorted;
}

std::u16string TextUtils::Alphabetize(std::u16string_view s)
{
    return SortStringABC(s);
}

// Texts made of the same letters give the same result, whatever the order or number of repeats:
// "hello" and "hole" both give "ehlo".
std::u16string TextUtils::GetSortedNotDuplicateLetter(std::u16string_view strIn)
{
    return SortStringABC(GetNotDuplicateLetters(strIn));
}

std::u16string TextUtils::StripNonAlphaNum(std::u16string_view src)
{
    std::u16string out;
    for (std::size_t i = 0; i < src.size();)
    {
        const std::size_t start = i;
        // Reads whole code points and moves i past them, so a letter stored as a surrogate pair is
        // tested and copied as one.
        const char32_t c = engine::Utf::NextCodePoint(src, i);
        // A surrogate that comes back as a single unit has no partner; it is dropped before the
        // character tests.
        const bool lone = i - start == 1 && c >= 0xD800 && c <= 0xDFFF;
        if (!lone && (engine::CharInfo::IsLetter(c) || engine::CharInfo::IsWhiteSpace(c) ||
                      engine::CharInfo::IsDigit(c)))
            out.append(src.substr(start, i - start));
    }
    return out;
}

// A quick screen and not a parser: it asks for an opening brace, at least two characters and no
// forbidden control characters. "{x" passes, while "[1]" fails on its first character.
bool TextUtils::IsJsonStringValid(std::u16string_view str)
{
    if (str.size() < 2 || str[0] != u'{') return false;
    for (char16_t c : str)
    {
        // Leaves backspace, tab, line feed, form feed and carriage return allowed.
        const bool control = c <= 0x07 || c == 0x0B || (c >= 0x0E && c <= 0x1F) || (c >= 0x7F && c <= 0x9F);
        if (control) return false;
    }
    return true;
}

bool TextUtils::IsJsonStringValid(std::string_view utf8)
{
    return IsJsonStringValid(engine::Utf::ToUtf16(utf8));
}

// Removes the suffix once at most: "aXX" without "X" is "aX". An empty suffix changes nothing.
std::u16string TextUtils::RemoveSuffix(std::u16string_view str, std::u16string_view suffix)
{
    if (str.ends_with(suffix)) str.remove_suffix(suffix.size());
    return std::u16string(str);
}

std::string TextUtils::RemoveSuffix(std::string_view str, std::string_view suffix)
{
    if (str.ends_with(suffix)) str.remove_suffix(suffix.size());
    return std::string(str);
}

std::string TextUtils::HexFromInt(int id)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    // Unsigned, so the right shift brings in zeros and the loop ends for negative numbers as well:
    // -1 gives "FFFFFFFF". The body runs before the test, so 0 gives "0" and not an empty string.
    auto value = static_cast<std::uint32_t>(id);
    std::string hex;
    do
    {
        hex.insert(hex.begin(), digits[value & 0xF]);
        value >>= 4;
    } while (value != 0);
    return hex;
}

// Reads what HexFromInt writes, in either case, and also accepts "#" and "0x" marks: "0xFF" gives
// 255. Unusable input gives 0, which a caller cannot tell from a real zero.
int TextUtils::IntFromHex(std::string_view hexId)
{
    std::string rest;
    for (std::size_t i = 0; i < hexId.size(); ++i)
    {
        if (hexId[i] == '#') continue;
        if (hexId[i] == '0' && i + 1 < hexId.size() && (hexId[i + 1] == 'x' || hexId[i + 1] == 'X'))
        {
            ++i;
            continue;
        }
        rest.push_back(hexId[i]);
    }
    if (rest.empty())
    {
        Dbg::Log("IntFromHex: Error parse " + rest);
        return 0;
    }
    const auto isSpace = [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); };
    std::size_t first = 0;
    std::size_t last = rest.size();
    while (first < last && isSpace(rest[first]))
        ++first;
    while (last > first && isSpace(rest[last - 1]))
        --last;
    if (first == last) return 0;
    // The value is 64 bits wide so that one more digit on a full 32-bit value still fits and the
    // range check below can see it.
    std::uint64_t value = 0;
    for (std::size_t i = first; i < last; ++i)
    {
        const char c = rest[i];
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            return 0;
        value = value * 16 + static_cast<std::uint64_t>(digit);
        // More than 32 bits does not fit an int.
        if (value > 0xFFFFFFFFull) return 0;
    }
    // Going through 32 unsigned bits restores negative numbers: "FFFFFFFF" gives -1.
    return static_cast<int>(static_cast<std::uint32_t>(value));
}

// Writes four digits for each code unit, low byte first, so "A" (0x0041) becomes "4100".
// FromHexString expects the same byte order.
std::string TextUtils::ToHexString(std::u16string_view str)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(str.size() * 4);
    for (char16_t unit : str)
    {
        for (unsigned byte : {static_cast<unsigned>(unit & 0xFF), static_cast<unsigned>(unit >> 8)})
        {
            hex.push_back(digits[byte >> 4]);
            hex.push_back(digits[byte & 0xF]);
        }
    }
    return hex;
}

std::u16string TextUtils::FromHexString(std::string_view hexString)
{
    const auto digitValue = [](char c) -> int
    {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::vector<unsigned char> bytes;
    // A single digit left over at the end is ignored: "41004" is read as "4100" and gives "A".
    for (std::size_t i = 0; i + 1 < hexString.size(); i += 2)
    {
        const int high = digitValue(hexString[i]);
        const int low = digitValue(hexString[i + 1]);
        // Text past a pair that is not hex is not a byte string any more.
        if (high < 0 || low < 0) break;
        bytes.push_back(static_cast<unsigned char>(high * 16 + low));
    }
    std::u16string text;
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8)));
    // A byte without its partner cannot be a code unit.
    if (bytes.size() % 2 != 0) text.push_back(u'\uFFFD');
    return text;
}

// The result holds one UTF-8 byte per 16-bit unit, so it is byte data in a wide string: "é"
// becomes the two units 0x00C3 and 0x00A9.
std::u16string TextUtils::Utf16ToUtf8(std::u16string_view utf16String)
{
    const std::string utf8 = engine::Utf::ToUtf8(utf16String);
    std::u16string units;
    units.reserve(utf8.size());
    // The step through unsigned char matters where char is signed; without it the byte 0xC3 would
    // widen to 0xFFC3.
    for (char byte : utf8)
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    return units;
}

// Writes the bytes as decimal numbers, so 1 and 255 give "1,255"; no bytes give an empty string.
std::string TextUtils::ByteArrayToString(const std::vector<unsigned char>& bytes)
{
    std::string text;
    for (std::size_t i = 0; i < bytes.size(); ++i)
    {
        if (i > 0) text.push_back(',');
        text += std::to_string(bytes[i]);
    }
    return text;
}

std::string TextUtils::CreateHashMD5(std::string_view utf8Data)
{
    std::string hex = engine::Hash::Md5Hex(utf8Data);
    // Only a to f are raised, so the hash is in capitals whichever case the engine returns.
    std::transform(hex.begin(), hex.end(), hex.begin(),
                   [](char c) { return c >= 'a' && c <= 'f' ? static_cast<char>(c - 'a' + 'A') : c; });
    return hex;
}

std::string TextUtils::CreateHashMD5(std::u16string_view data)
{
    // Hashes the UTF-8 bytes, so the same text gives the same hash through either overload.
    return CreateHashMD5(engine::Utf::ToUtf8(data));
}

std::u16string TextUtils::TrimFormattedString(std::u16string_view s)
{
    std::u16string out;
    // Empty lines are kept, so trimming changes neither the number of lines nor the blank lines
    // between paragraphs.
    const std::vector<std::u16string> lines = Split(s, u"\n", true);
    for (std::size_t i = 0; i < lines.size(); ++i)
    {
        if (i > 0) out.push_back(u'\n');
        out += Trim(lines[i]);
    }
    return out;
}

int TextUtils::IndexOfSurrogate(std::u16string_view s, int startIdx)
{
    // A negative start counts as 0, and a start past the end finds nothing and gives -1.
    for (std::size_t i = static_cast<std::size_t>(std::max(startIdx, 0)); i < s.size(); ++i)
        if (s[i] >= 0xD800 && s[i] <= 0xDFFF) return static_cast<int>(i);
    return -1;
}

std::u16string TextUtils::ReplaceSurrogate(std::u16string_view s)
{
    std::u16string out(s);
    for (std::size_t i = 0; i < out.size(); ++i)
    {
        if (out[i] < 0xD800 || out[i] > 0xDFFF) continue;
        out[i] = u'*';
        // The unit after a surrogate is taken as its partner and replaced too, so a pair becomes
        // two stars and the length stays the same, as Truncate4Log needs.
        if (i + 1 < out.size()) out[++i] = u'*';
    }
    return out;
}

// Each character is looked up by itself, entry by entry, and the first set that contains it
// decides. Characters without an entry are copied, and the result grows where a replacement is
// longer than one character.
std::u16string TextUtils::ReplaceWithDict(std::u16string_view s, const CharTable& dict)
{
    std::u16string out;
    for (char16_t c : s)
    {
        const auto entry =
            std::find_if(dict.begin(), dict.end(), [c](const auto& pair) { return Contains(pair.first, c); });
        if (entry == dict.end())
            out.push_back(c);
        else
            out.append(entry->second);
    }
    return out;
}

char16_t TextUtils::RemoveDiacritics(char16_t c)
{
    const CharTable& table = ForeignCharacters();
    const auto entry =
        std::find_if(table.begin(), table.end(), [c](const auto& pair) { return Contains(pair.first, c); });
    // Only one character can be returned, so a longer replacement is cut to its first: U+00C4
    // gives "A" here, while the string overload gives "Ae".
    return entry == table.end() ? c : entry->second[0];
}

std::u16string TextUtils::RemoveDiacritics(std::u16string_view s)
{
    return ReplaceWithDict(s, ForeignCharacters());
}

std::u16string TextUtils::MakeSimilar(std::u16string_view s)
{
    return ReplaceWithDict(s, SimilarCharacters());
}

} // namespace pelluvia
