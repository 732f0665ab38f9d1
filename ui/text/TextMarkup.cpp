/*
 * Rewrites strings for the text objects without touching the objects, except in TruncateText,
 * which measures and sets a text in turn. RewriteContentMarkup runs before a text is laid out and
 * changes its length, and ShownPositions leads from indices in the given text to indices in the
 * shown one. BreakAtLineStarts works the other way, from a finished layout back to a string with
 * fixed breaks.
 */
#include "ui/text/TextMarkup.h"

#include "app/TextUtils.h"
#include "ui/text/IPelText.h"
#include "ui/text/UTextCreate.h"

#include "engine/text/Utf.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace pelluvia
{
namespace
{
void ReplaceWhenPresent(std::u16string& text, char16_t from, std::u16string_view to)
{
    if (text.find(from) == std::u16string::npos) return;
    TextUtils::ReplaceAll(text, std::u16string(1, from), to);
}
} // namespace

// A second run changes nothing, since the output holds none of the four marks; a shown text can
// therefore be set again without harm.
std::u16string TextMarkup::RewriteContentMarkup(std::u16string_view text)
{
    std::u16string out(text);
    ReplaceWhenPresent(out, TextUtils::newLineNS, u"\n");
    ReplaceWhenPresent(out, u'\uE001', u"<size=72>");
    ReplaceWhenPresent(out, u'\uE002', u"<size=78>");
    ReplaceWhenPresent(out, u'\uE000', u"</size>");
    return out;
}

// Walks both strings side by side, and each pass moves i, j or both on, so the loop ends. With
// "a{b}" given, an open tag of 10 units and a close tag of 8, the result is 0, 1, 11, 12, 20.
std::vector<int> TextMarkup::ShownPositions(std::u16string_view given, std::u16string_view shown)
{
    std::vector<int> at(given.size() + 1, 0);
    std::size_t j = 0;
    std::size_t i = 0;
    while (i < given.size())
    {
        // Equal units are matched before tags are looked for, so a tag that the given text itself
        // contains is matched unit by unit and not skipped.
        const char16_t c = given[i];
        if (j < shown.size() && shown[j] == c)
        {
            at[i++] = static_cast<int>(j++);
            continue;
        }
        // A tag the text object put in: a link's colour for its brace, a size for its mark.
        if (const std::size_t close =
                j < shown.size() && shown[j] == u'<' ? shown.find(u'>', j) : std::u16string_view::npos;
            close != std::u16string_view::npos)
        {
            at[i] = static_cast<int>(j);
            j = close + 1;
            // Only a brace or a size mark is used up by the tag. For another unit i stays, and its
            // position is written again once the tag is passed.
            if (c == u'{' || c == u'}' || (c >= u'\uE000' && c <= u'\uE002')) ++i;
            continue;
        }
        if (c == TextUtils::charSoftHyphen)
        {
            at[i++] = static_cast<int>(j);
            continue;
        }
        if (j < shown.size() && shown[j] == u'\n')
        {
            ++j;
            continue;
        }
        at[i++] = static_cast<int>(std::min(j, shown.size()));
        if (j < shown.size()) ++j;
    }
    at[given.size()] = static_cast<int>(std::min(j, shown.size()));
    return at;
}

// Only a value that reads as a number to its last character is compared. With maxSize 40.5 the
// limit is 40, so a size of 90 becomes 40, while 32, an empty value or "5em" is copied unchanged.
std::u16string TextMarkup::ClampSizeTags(std::u16string_view text, float maxSize)
{
    static constexpr std::u16string_view open = u"<size=";
    const int limit = std::max(1, static_cast<int>(std::floor(maxSize)));
    std::u16string out;
    std::size_t at = 0;
    while (true)
    {
        const std::size_t tag = text.find(open, at);
        if (tag == std::u16string_view::npos) break;
        const std::size_t close = text.find(u'>', tag + open.size());
        if (close == std::u16string_view::npos) break;
        const std::u16string_view value = text.substr(tag + open.size(), close - tag - open.size());
        out.append(text.substr(at, tag + open.size() - at));
        const std::string number = engine::Utf::ToUtf8(value);
        char* end = nullptr;
        const double size = std::strtod(number.c_str(), &end);
        if (!number.empty() && end && *end == '\0' && size > limit)
            out.append(engine::Utf::ToUtf16(std::to_string(limit)));
        else
            out.append(value);
        // Going on from the ">" itself leaves it to the next append, so it is copied exactly once.
        at = close;
    }
    out.append(text.substr(at));
    return out;
}

// Whatever stands between a "<" and the next ">" counts as a tag, so "1 < 2 and 3 > 2" loses its
// middle. A "<" with no ">" after it stays, along with the rest of the text.
std::u16string TextMarkup::RemoveTags(std::u16string_view text)
{
    std::u16string out;
    std::size_t at = 0;
    while (at < text.size())
    {
        const std::size_t open = text.find(u'<', at);
        if (open == std::u16string_view::npos) break;
        const std::size_t close = text.find(u'>', open + 1);
        if (close == std::u16string_view::npos) break;
        out.append(text.substr(at, open - at));
        at = close + 1;
    }
    if (at < text.size()) out.append(text.substr(at));
    return out;
}

std::u16string TextMarkup::BreakAtLineStarts(std::u16string text, const std::vector<int>& lineStarts)
{
    const std::u16string openTag = engine::Utf::ToUtf16(UTextCreate::ColorOpenTag());
    // One unit is replaced by one other, so the text keeps its length and the remaining line
    // starts stay valid.
    for (std::size_t line = lineStarts.size(); line-- > 1;)
    {
        const int j = lineStarts[line] - 1;
        if (j < 0 || j >= static_cast<int>(text.size())) continue;
        const char16_t before = text[static_cast<std::size_t>(j)];
        if (before == u'\n') continue;
        if (before != u'>')
        {
            text[static_cast<std::size_t>(j)] = u'\n';
            continue;
        }
        // The break moves in front of the coloured passage that ends the line.
        const std::size_t q = text.rfind(openTag, static_cast<std::size_t>(j));
        if (q != std::u16string::npos && q >= 1 && text[q - 1] == u' ') text[q - 1] = u'\n';
    }
    return text;
}

// The first pass drops two characters, later ones the ellipsis and one more: "abcdef" becomes
// "abcd…", then "abc…". Each pass reads the text again, because SetText may have rewritten it.
void TextMarkup::TruncateText(IPelText& text, float preferredWidth)
{
    while (text.PreferredWidth() > preferredWidth)
    {
        const std::u16string current = text.Text();
        if (current.size() <= 2) return;
        text.SetText(current.substr(0, current.size() - 2) + TextUtils::ellipsisHorizontal);
    }
}

} // namespace pelluvia
