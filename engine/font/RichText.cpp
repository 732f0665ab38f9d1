/*
 * Splits a marked-up UTF-16 text into the units to show and a style for each, with index maps in
 * both directions. Parse walks the text once: at a '<' ParseTag tries to read a tag, StyleState
 * applies it, and StyleIndex turns the resulting style into an index in the style list. Whatever
 * is not accepted as a tag falls through and is shown.
 */
#include "engine/font/RichText.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine
{

namespace
{

// Longest tag looked at: "<color=#RRGGBBAA>" with room for a long size value.
constexpr std::size_t maxTagLength = 24;

enum class TagKind
{
    Bold,
    Italic,
    Color,
    Size,
};

// One tag as read. color and size carry a value only in an opening tag of that kind.
struct Tag
{
    TagKind kind;
    bool closing = false;
    Color color;
    float size = 0.0f;
};

int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9') return c - u'0';
    if (c >= u'a' && c <= u'f') return c - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c - u'A' + 10;
    return -1;
}

std::optional<Color> ParseHexColor(std::u16string_view hex)
{
    // A '#' and three or four pairs of digits. The odd length is what lets the loop below read
    // hex[i + 1] without a check.
    if (hex.size() != 7 && hex.size() != 9) return std::nullopt;
    if (hex[0] != u'#') return std::nullopt;
    // Alpha starts at 255, so the form without an alpha pair is opaque.
    std::uint8_t channels[4] = {0, 0, 0, 255};
    for (std::size_t i = 1; i < hex.size(); i += 2)
    {
        const int high = HexDigit(hex[i]);
        const int low = HexDigit(hex[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        // i runs 1, 3, 5, 7, so i / 2 gives channels 0 to 3. The pair "80" becomes 8 * 16 + 0 =
        // 128.
        channels[i / 2] = static_cast<std::uint8_t>(high * 16 + low);
    }
    return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

std::optional<float> ParseSize(std::u16string_view digits)
{
    if (digits.empty() || digits.size() > 10) return std::nullopt;
    std::string ascii;
    for (char16_t c : digits)
    {
        // Signs, exponents, spaces, "inf" and "nan", which strtof would take, are stopped here.
        if ((c < u'0' || c > u'9') && c != u'.') return std::nullopt;
        ascii.push_back(static_cast<char>(c));
    }
    char* end = nullptr;
    const float size = std::strtof(ascii.c_str(), &end);
    // strtof stops at a second point, so "1.2.3" leaves end short of the string's end and is
    // refused; so are "." and "0".
    if (end != ascii.c_str() + ascii.size() || !std::isfinite(size) || size <= 0.0f) return std::nullopt;
    return size;
}

// body is the text between '<' and '>'.
std::optional<Tag> ParseTag(std::u16string_view body)
{
    const bool closing = !body.empty() && body[0] == u'/';
    if (closing) body.remove_prefix(1);
    if (body == u"b") return Tag{TagKind::Bold, closing, {}, 0.0f};
    if (body == u"i") return Tag{TagKind::Italic, closing, {}, 0.0f};
    if (closing && body == u"color") return Tag{TagKind::Color, true, {}, 0.0f};
    if (closing && body == u"size") return Tag{TagKind::Size, true, {}, 0.0f};
    // Past this point only opening tags with a value remain; a bare <color> or <size> matches none
    // of them and stays text.
    if (closing) return std::nullopt;
    if (body.starts_with(u"color="))
        if (const std::optional<Color> color = ParseHexColor(body.substr(6)))
            return Tag{TagKind::Color, false, *color, 0.0f};
    if (body.starts_with(u"size="))
        if (const std::optional<float> size = ParseSize(body.substr(5)))
            return Tag{TagKind::Size, false, {}, *size};
    return std::nullopt;
}

// The tags open at the current position, on top of the base style. Bold and italic need only a
// depth, while colour and size need stacks, because closing one brings back the value around it.
// Each kind is tracked on its own, so overlapping tags such as <b><i></b></i> are all accepted.
class StyleState
{
public:
    explicit StyleState(const CharStyle& baseStyle) : base(baseStyle) {}

    // False when a closing tag has nothing to close.
    bool Apply(const Tag& tag)
    {
        switch (tag.kind)
        {
        case TagKind::Bold:
            return Count(boldDepth, tag.closing);
        case TagKind::Italic:
            return Count(italicDepth, tag.closing);
        case TagKind::Color:
            return Stack(colors, tag.closing, tag.color);
        case TagKind::Size:
            return Stack(sizes, tag.closing, tag.size);
        }
        return false;
    }

    CharStyle Current() const
    {
        CharStyle style = base;
        if (!colors.empty())
        {
            style.color = colors.back();
            // Only the base alpha is multiplied in; the alpha of an enclosing colour tag plays no
            // part.
            style.color.a *= base.color.a;
        }
        if (!sizes.empty()) style.size = sizes.back();
        // Tags can add bold to the base but not remove it: with a bold base, a lone </b> finds
        // depth 0 and is shown as text.
        style.bold = base.bold || boldDepth > 0;
        style.italic = base.italic || italicDepth > 0;
        return style;
    }

private:
    static bool Count(int& depth, bool closing)
    {
        if (closing && depth == 0) return false;
        depth += closing ? -1 : 1;
        return true;
    }
    template <typename T>
    static bool Stack(std::vector<T>& stack, bool closing, const T& value)
    {
        if (!closing)
            stack.push_back(value);
        else if (stack.empty())
            return false;
        else
            stack.pop_back();
        return true;
    }

    CharStyle base;
    std::vector<Color> colors;
    std::vector<float> sizes;
    int boldDepth = 0;
    int italicDepth = 0;
};

// Reuses the index of an equal style, so returning to an earlier style after a closing tag adds no
// entry. The list stops growing at 65536 entries, whose last index, 65535, is the largest the type
// holds.
std::uint16_t StyleIndex(std::vector<CharStyle>& styles, const CharStyle& style)
{
    // Texts use a handful of styles; the last one is by far the most likely.
    for (std::size_t i = styles.size(); i-- > 0;)
        if (styles[i] == style) return static_cast<std::uint16_t>(i);
    // A text with more styles than an index holds keeps the last one for the rest.
    if (styles.size() > UINT16_MAX) return static_cast<std::uint16_t>(styles.size() - 1);
    styles.push_back(style);
    return static_cast<std::uint16_t>(styles.size() - 1);
}

} // namespace

RichText RichText::Parse(std::u16string_view text, bool richText, const CharStyle& base)
{
    RichText result;
    result.visible.reserve(text.size());
    result.visibleToSource.reserve(text.size());
    result.visibleStyle.reserve(text.size());
    // Units start out as hidden, so skipping a tag needs no write here.
    result.sourceToVisible.assign(text.size(), -1);
    result.styles.push_back(base);
    StyleState state(base);
    std::uint16_t style = 0;
    for (std::size_t i = 0; i < text.size(); ++i)
    {
        if (richText && text[i] == u'<')
        {
            // The search starts at the '<' itself, so close is at least 1 and close - 1 cannot
            // wrap around. For "<b>" close is 2 and the body is one unit long.
            const std::size_t close = text.substr(i, maxTagLength).find(u'>');
            if (close != std::u16string_view::npos)
                if (const std::optional<Tag> tag = ParseTag(text.substr(i + 1, close - 1));
                    tag && state.Apply(*tag))
                {
                    style = StyleIndex(result.styles, state.Current());
                    // Moves to the '>'; the loop's own increment then steps past it.
                    i += close;
                    continue;
                }
        }
        result.sourceToVisible[i] = static_cast<int>(result.visible.size());
        result.visible.push_back(text[i]);
        result.visibleToSource.push_back(static_cast<int>(i));
        result.visibleStyle.push_back(style);
    }
    result.endStyle = style;
    return result;
}

} // namespace engine
