/*
 * Checks how RichText::Parse splits marked-up text into the visible units and the styles they
 * carry. The result is a set of parallel tables: visibleStyle indexes into styles, while
 * visibleToSource and sourceToVisible translate positions both ways. Malformed or unknown tags
 * must come through as plain text.
 */
#include "engine/font/RichText.h"

#include <gtest/gtest.h>

#include <string>

namespace engine
{
namespace
{

// An alpha of 0.5 instead of 1 makes the product of tag alpha and base alpha show in the results.
const CharStyle base{{1.0f, 1.0f, 1.0f, 0.5f}, 30.0f, false, false};

const CharStyle& StyleAt(const RichText& rich, std::size_t visibleIndex)
{
    return rich.styles[rich.visibleStyle[visibleIndex]];
}

TEST(RichTextTest, RecognisedTagsAreHiddenAndStyleWhatFollows)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::u16string visible;
        CharStyle styleOfX;
    };
    const Color red{1.0f, 0.0f, 0.0f, 0.5f};               // tag alpha times base alpha
    const Color translucentGreen{0.0f, 1.0f, 0.0f, 0.25f}; // 0x80 is about a half
    // In the nested case the inner close returns to the enclosing 72, not to the base size of 30.
    const Case cases[] = {
        {"bold", u"<b>x</b>", u"x", {base.color, 30.0f, true, false}},
        {"italic", u"<i>x</i>", u"x", {base.color, 30.0f, false, true}},
        {"colour", u"<color=#FF0000>x</color>", u"x", {red, 30.0f, false, false}},
        {"colour with alpha", u"<color=#00ff0080>x</color>", u"x", {translucentGreen, 30.0f, false, false}},
        {"size", u"<size=72>x</size>", u"x", {base.color, 72.0f, false, false}},
        {"decimal size", u"<size=12.5>x</size>", u"x", {base.color, 12.5f, false, false}},
        {"nested sizes", u"<size=72><size=10>y</size>x</size>", u"yx", {base.color, 72.0f, false, false}},
        {"unclosed runs to the end", u"<b>x", u"x", {base.color, 30.0f, true, false}},
        {"closed before", u"<b>a</b>x", u"ax", base},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const RichText rich = RichText::Parse(c.text, true, base);
        EXPECT_EQ(rich.visible, c.visible);
        const CharStyle& style = StyleAt(rich, rich.visible.find(u'x'));
        EXPECT_EQ(style.bold, c.styleOfX.bold);
        EXPECT_EQ(style.italic, c.styleOfX.italic);
        EXPECT_FLOAT_EQ(style.size, c.styleOfX.size);
        EXPECT_NEAR(style.color.r, c.styleOfX.color.r, 1e-6f);
        EXPECT_NEAR(style.color.g, c.styleOfX.color.g, 1e-6f);
        // The looser tolerance is for the hex alpha: 128 / 255 * 0.5 is about 0.251, not exactly
        // 0.25.
        EXPECT_NEAR(style.color.a, c.styleOfX.color.a, 0.01f);
    }
}

TEST(RichTextTest, AnythingElseInBracketsIsText)
{
    const std::u16string texts[] = {
        u"a<u>b</u>",
        u"</b>x",
        u"<color=red>x</color>",
        u"<color=#FF00>x",
        u"<size=0>x</size>",
        u"<size=-3>x",
        u"<B>x</B>",
        u"< b>x",
        u"1 < 2 > 0",
        u"<b",
        u"<size=1e3>x",
        u"</color>",
    };
    // A closing tag whose opening tag was rejected stays visible too, and the one style left is
    // the base.
    for (const std::u16string& text : texts)
    {
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const RichText rich = RichText::Parse(text, true, base);
        EXPECT_EQ(rich.visible, text);
        EXPECT_EQ(rich.styles.size(), 1u);
    }
}

TEST(RichTextTest, MapsBetweenTextAndShownUnits)
{
    const std::u16string text = u"a<b>b</b>c";
    const RichText rich = RichText::Parse(text, true, base);
    EXPECT_EQ(rich.visible, u"abc");
    // The units are a at 0, the opening tag at 1 to 3, b at 4, the closing tag at 5 to 8 and c at
    // 9. Tag units have no visible position and map to -1.
    EXPECT_EQ(rich.visibleToSource, (std::vector<int>{0, 4, 9}));
    EXPECT_EQ(rich.sourceToVisible, (std::vector<int>{0, -1, -1, -1, 1, -1, -1, -1, -1, 2}));
    // endStyle is the style in force after the last unit, where the bold tag is already closed.
    EXPECT_FALSE(rich.styles[rich.endStyle].bold);
}

TEST(RichTextTest, TagsAreTextWhenSwitchedOff)
{
    const RichText rich = RichText::Parse(u"<b>x</b>", false, base);
    EXPECT_EQ(rich.visible, u"<b>x</b>");
    EXPECT_EQ(rich.styles.size(), 1u);
}

} // namespace
} // namespace engine
