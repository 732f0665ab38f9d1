/*
 * Lays out short strings with a test font of fixed advances and compares lines, characters and
 * glyph quads with numbers that can be worked out by hand. The fixture's tests send text and
 * settings through one TextGenerator; where a test generates twice, it checks the first layout
 * before asking for the second. The table-driven tests loop over rows and name the failing one
 * with SCOPED_TRACE. The last test drives TextLayoutBuilder directly and compares a reused builder
 * with a new one at each step.
 */
#include "engine/font/TextGenerator.h"
#include "engine/font/TextLayoutBuilder.h"

#include "tests/engine/font/TestFonts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine
{
namespace
{

// With the test font at size 20 a Latin letter advances 10, an ideograph 20, a line is 20 high
// and the baseline lies 16 below the line's top. The rectangle's pivot is its upper-left corner.
TextSettings Mono(float width, float height = 1000.0f)
{
    // The height of 1000 keeps vertical limits out of tests about width. With the pivot at the
    // upper-left corner x grows from 0 to the right and y falls from 0, so the first line has its
    // top at 0 and its baseline at -16.
    TextSettings settings;
    settings.font = test::TestFonts::Mono().GetFont("Mono");
    settings.fontSize = 20.0f;
    settings.width = width;
    settings.height = height;
    settings.pivot = {0.0f, 1.0f};
    return settings;
}

// Gives the index in the source text at which each line starts, counted in UTF-16 units with tags
// and line breaks included. One comparison of the result thus checks both the number of lines and
// the break positions.
std::vector<int> FirstCharacters(const TextLayout& layout)
{
    std::vector<int> firsts;
    for (const TextLayout::Line& line : layout.lines)
        firsts.push_back(line.firstCharacter);
    return firsts;
}

class TextLayoutTest : public ::testing::Test
{
protected:
    TextGenerator generator{test::TestFonts::Mono()};
};

TEST_F(TextLayoutTest, WrapsAtTheLastOpportunityThatFits)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        float width;
        std::vector<int> firsts;
        bool fits;
    };
    // At width 70 "aaa bbb" takes 7 x 10 and fits exactly; at 69 "bbb" moves down. The three
    // spaces after "aaa" would reach 60 in a width of 40, yet they neither move to the next line
    // nor spoil the fit. Ten letters at width 35 break after every third, and breaking inside a
    // word is what makes fits false. In the full stop row two ideographs would fill 40, but the
    // stop would then open the next line, so the second ideograph moves down with it.
    const Case cases[] = {
        {"two words fill the line exactly", u"aaa bbb ccc", 70.0f, {0, 8}, true},
        {"one unit less pushes the word down", u"aaa bbb ccc", 69.0f, {0, 4, 8}, true},
        {"spaces hang past the line end", u"aaa   bbb", 40.0f, {0, 6}, true},
        {"after a hyphen", u"aa-bb", 30.0f, {0, 3}, true},
        {"a word wider than the line breaks inside", u"aaaaaaaaaa", 35.0f, {0, 3, 6, 9}, false},
        {"line feed", u"aaa\nbbb", 1000.0f, {0, 4}, true},
        {"carriage return with line feed is one break", u"a\r\nb", 1000.0f, {0, 3}, true},
        {"two line feeds leave an empty line", u"a\n\nb", 1000.0f, {0, 2, 3}, true},
        {"a final line feed opens an empty last line", u"ab\n", 1000.0f, {0, 3}, true},
        {"the empty text is one line", u"", 100.0f, {0}, true},
        {"ideographs wrap without spaces", u"\u4E00\u4E01\u4E02\u4E03\u4E04\u4E05", 50.0f, {0, 2, 4}, true},
        {"no ideographic full stop starts a line", u"\u4E00\u4E01\u3002\u4E03", 40.0f, {0, 1, 3}, true},
        {"latin between ideographs", u"\u4E00ab\u4E01", 30.0f, {0, 1, 3}, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TextLayout& layout = generator.Generate(c.text, Mono(c.width));
        EXPECT_EQ(FirstCharacters(layout), c.firsts);
        EXPECT_EQ(layout.fits, c.fits);
    }
}

TEST_F(TextLayoutTest, NoWrapKeepsLinesWhole)
{
    TextSettings settings = Mono(30.0f);
    settings.horizontalOverflow = HorizontalOverflow::Overflow;
    const TextLayout& layout = generator.Generate(u"aaa bbb\nc", settings);
    // Just the line feed at index 7 starts a new line. The first line keeps its 7 x 10 units in a
    // width of 30, and that excess is reported through fits.
    EXPECT_EQ(FirstCharacters(layout), (std::vector<int>{0, 8}));
    EXPECT_FLOAT_EQ(layout.lines[0].width, 70.0f);
    EXPECT_FALSE(layout.fits);
}

TEST_F(TextLayoutTest, PreferredAndRenderedSizes)
{
    TextSettings settings = Mono(50.0f, 30.0f);
    const TextLayout& layout = generator.Generate(u"aaa bbbbb cc", settings);
    EXPECT_FLOAT_EQ(layout.preferredWidth, 120.0f); // on one line
    EXPECT_FLOAT_EQ(layout.preferredHeight, 60.0f); // three lines as wrapped
    EXPECT_EQ(layout.visibleLineCount, 1);          // truncated to the 30 units of height
    // The rendered size covers the visible line alone: "aaa" is 30 wide, and the space at which
    // the line wrapped adds nothing.
    EXPECT_FLOAT_EQ(layout.renderedSize.x, 30.0f);
    EXPECT_FLOAT_EQ(layout.renderedSize.y, 20.0f);
}

TEST_F(TextLayoutTest, SoftHyphenShowsOnlyWhereItEndsALine)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        float width;
        std::vector<int> firsts;
        // Index of the soft hyphen to look at; the last row has two, and this picks the second.
        int softHyphen;
        float hyphenAdvance;
        float firstLineWidth;
        std::size_t glyphs;
    };
    // A shown soft hyphen counts in the line's width: "aaa" plus the hyphen is 40, which fits in
    // 50. In the last row "aa" with the second hyphen makes 30 of the 35 available, while the
    // first hyphen stays at zero width; the glyphs are two letters, one hyphen and three letters,
    // 6 in all. In the row before it "aabb" fills 40 and the break falls at the space, so the
    // hyphen stays hidden, and the space adds no glyph to the 6 letters.
    const Case cases[] = {
        {"inside a line it is hidden", u"aaa\u00ADbbb", 100.0f, {0}, 3, 0.0f, 60.0f, 6},
        {"a line may end at it", u"aaa\u00ADbbb", 50.0f, {0, 4}, 3, 10.0f, 40.0f, 7},
        {"before a line feed it shows", u"aaa\u00AD\nbbb", 100.0f, {0, 5}, 3, 10.0f, 40.0f, 7},
        {"at the end of the text it shows", u"aaa\u00AD", 100.0f, {0}, 3, 10.0f, 40.0f, 4},
        {"away from the break it is hidden", u"aa\u00ADbb cc", 50.0f, {0, 6}, 2, 0.0f, 40.0f, 6},
        {"only the soft hyphen at the break shows", u"a\u00ADa\u00ADaaa", 35.0f, {0, 4}, 3, 10.0f, 30.0f, 6},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TextLayout& layout = generator.Generate(c.text, Mono(c.width));
        EXPECT_EQ(FirstCharacters(layout), c.firsts);
        EXPECT_FLOAT_EQ(layout.characters[static_cast<std::size_t>(c.softHyphen)].advance, c.hyphenAdvance);
        EXPECT_EQ(layout.characters[static_cast<std::size_t>(c.softHyphen)].glyphCount,
                  c.hyphenAdvance > 0 ? 1 : 0);
        EXPECT_FLOAT_EQ(layout.lines[0].width, c.firstLineWidth);
        EXPECT_EQ(layout.glyphs.size(), c.glyphs);
    }
}

TEST_F(TextLayoutTest, AutoFitPicksTheLargestSizeThatFits)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        float width;
        float height;
        int minSize;
        int maxSize;
        float lineSpacing;
        float fitted;
        bool fits;
    };
    const Case cases[] = {
        {"short text takes the maximum", u"aaaa", 100.0f, 100.0f, 10, 40, 1.0f, 40.0f, true},
        {"width limits one line", u"aaaa", 70.0f, 100.0f, 10, 40, 1.0f, 35.0f, true},
        {"wrapping to two lines fits larger", u"aaaa aaaa", 100.0f, 50.0f, 10, 40, 1.0f, 25.0f, true},
        {"height limits lines", u"aaaa\naaaa\naaaa", 1000.0f, 60.0f, 10, 40, 1.0f, 20.0f, true},
        {"line spacing counts", u"aaaa\naaaa\naaaa", 1000.0f, 60.0f, 10, 40, 2.0f, 12.0f, true},
        {"a long word fits by its width", u"aaaaaaaaaaaaaaaaaaaa", 100.0f, 100.0f, 10, 40, 1.0f, 10.0f, true},
        {"nothing fits: the minimum", u"aaaaaaaaaaaaaaaaaaaa", 100.0f, 100.0f, 12, 40, 1.0f, 12.0f, false},
        {"tag sizes scale with the fit", u"<size=120>aa</size>", 100.0f, 1000.0f, 10, 60, 1.0f, 50.0f, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TextSettings settings = Mono(c.width, c.height);
        // The size in a tag keeps its ratio to this one. The tag asks for 120, twice 60, so at a
        // fitted size of 50 its letters are laid out at 100 and advance 50, and two of them fill
        // the width of 100.
        settings.fontSize = 60.0f;
        settings.autoFit = true;
        settings.autoFitMinSize = c.minSize;
        settings.autoFitMaxSize = c.maxSize;
        settings.lineSpacing = c.lineSpacing;
        const TextLayout& layout = generator.Generate(c.text, settings);
        EXPECT_FLOAT_EQ(layout.fontSize, c.fitted);
        EXPECT_EQ(layout.fits, c.fits);
    }
}

TEST_F(TextLayoutTest, AlignmentAndPivotPlaceTheBlock)
{
    // Expected positions are relative to the pivot, with y upwards. With the pivot at (0.5, 0.5)
    // the rectangle spans -50 to 50 and -30 to 30, so LowerRight puts the line at x = 50 - 20 = 30
    // and its top at -30 + 20 = -10. With the pivot at (1, 1) it spans -100 to 0 and -60 to 0,
    // which puts the top of a LowerLeft line at -40.
    struct Case
    {
        TextAlignment alignment;
        Vec2 pivot;
        Vec2 lineStart; // x of the line, top of the line
    };
    // "aa" is 20 wide and 20 high in a 100 x 60 rectangle.
    const Case cases[] = {
        {TextAlignment::UpperLeft, {0.5f, 0.5f}, {-50.0f, 30.0f}},
        {TextAlignment::UpperRight, {0.5f, 0.5f}, {30.0f, 30.0f}},
        {TextAlignment::MiddleCenter, {0.5f, 0.5f}, {-10.0f, 10.0f}},
        {TextAlignment::MiddleLeft, {0.5f, 0.5f}, {-50.0f, 10.0f}},
        {TextAlignment::LowerRight, {0.5f, 0.5f}, {30.0f, -10.0f}},
        {TextAlignment::LowerCenter, {0.5f, 0.5f}, {-10.0f, -10.0f}},
        {TextAlignment::UpperCenter, {0.0f, 0.0f}, {40.0f, 60.0f}},
        {TextAlignment::LowerLeft, {1.0f, 1.0f}, {-100.0f, -40.0f}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        TextSettings settings = Mono(100.0f, 60.0f);
        settings.alignment = c.alignment;
        settings.pivot = c.pivot;
        const TextLayout& layout = generator.Generate(u"aa", settings);
        EXPECT_FLOAT_EQ(layout.lines[0].x, c.lineStart.x);
        EXPECT_FLOAT_EQ(layout.lines[0].top, c.lineStart.y);
        EXPECT_FLOAT_EQ(layout.lines[0].baseline, c.lineStart.y - 16.0f);
        // A character's cursor lies at the top of its line, not on the baseline.
        EXPECT_EQ(layout.characters[0].cursor, c.lineStart);
        EXPECT_EQ(layout.characters[1].cursor, c.lineStart + Vec2(10.0f, 0.0f));
    }
}

TEST_F(TextLayoutTest, CharacterTableCountsTagsAsZeroWidthEntries)
{
    // a <b> b </b> <color=#FF0000> c </color>
    const std::u16string text = u"a<b>b</b><color=#FF0000>c</color>";
    const TextLayout& layout = generator.Generate(text, Mono(1000.0f));
    // The table has an entry for each UTF-16 unit of the source, tags included, and one more for
    // the position after the last. Indices into the text therefore work as indices into the table.
    ASSERT_EQ(layout.characters.size(), text.size() + 1);
    const float bold = 10.0f + 20.0f / 24.0f; // synthetic bold widens the advance by 1/24 em

    struct Entry
    {
        std::size_t index;
        float cursorX;
        float advance;
        bool isTag;
    };
    // The tags occupy 1 to 3, 5 to 8, 9 to 23 and 25 to 32. They leave the cursor where the letter
    // before them ended, so "c" at 24 starts right after the bold advance of about 10.83.
    const Entry entries[] = {
        {0, 0.0f, 10.0f, false},        {1, 10.0f, 0.0f, true},
        {3, 10.0f, 0.0f, true},         {4, 10.0f, bold, false},
        {5, 10.0f + bold, 0.0f, true},  {24, 10.0f + bold, 10.0f, false},
        {25, 20.0f + bold, 0.0f, true}, {text.size(), 20.0f + bold, 0.0f, false},
    };
    for (const Entry& e : entries)
    {
        SCOPED_TRACE(e.index);
        const TextLayout::Character& character = layout.characters[e.index];
        EXPECT_NEAR(character.cursor.x, e.cursorX, 1e-4f);
        EXPECT_FLOAT_EQ(character.cursor.y, 0.0f);
        EXPECT_NEAR(character.advance, e.advance, 1e-4f);
        EXPECT_EQ(character.isTag, e.isTag);
        EXPECT_EQ(character.line, 0);
    }

    // The box glyph's ink runs from 0.05 to 0.45 em across and 0 to 0.7 em up from the baseline.
    const Rect a = layout.characters[0].bounds;
    EXPECT_FLOAT_EQ(a.x, 1.0f);
    EXPECT_FLOAT_EQ(a.width, 8.0f);
    EXPECT_FLOAT_EQ(a.y, -16.0f);
    EXPECT_FLOAT_EQ(a.height, 14.0f);
    const Rect b = layout.characters[4].bounds;
    // Bold widens the ink by 20/24, half of it on each side. Without it the ink of "b" would start
    // at 10 + 1 = 11 and be 8 wide.
    EXPECT_NEAR(b.x, 11.0f - 10.0f / 24.0f, 1e-4f);
    EXPECT_NEAR(b.width, 8.0f + 20.0f / 24.0f, 1e-4f);

    ASSERT_EQ(layout.glyphs.size(), 3u);
    // A glyph names its character by the index in the source text, and the character points back
    // through glyphStart and glyphCount. Tags yield no glyph, so "c" is character 24 but glyph 2.
    EXPECT_EQ(layout.glyphs[2].character, 24);
    EXPECT_EQ(layout.glyphs[2].color, (Color{1.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(layout.glyphs[0].color, Color{});
    EXPECT_EQ(layout.characters[24].glyphStart, 2);
    EXPECT_EQ(layout.characters[24].glyphCount, 1);
}

TEST_F(TextLayoutTest, TagsAreTextWhenRichTextIsOff)
{
    TextSettings settings = Mono(1000.0f);
    settings.richText = false;
    const std::u16string text = u"<b>a</b>";
    const TextLayout& layout = generator.Generate(text, settings);
    EXPECT_EQ(layout.glyphs.size(), text.size());
    // All eight units are letters here, 8 x 10, and the last entry is the position after them.
    EXPECT_FLOAT_EQ(layout.characters.back().cursor.x, 80.0f);
}

TEST_F(TextLayoutTest, TagAtABreakBelongsToTheLineBefore)
{
    const std::u16string text = u"aa <color=#00FF00>bb</color>";
    const TextLayout& layout = generator.Generate(text, Mono(30.0f));
    const int b = static_cast<int>(text.find(u'b'));
    EXPECT_EQ(FirstCharacters(layout), (std::vector<int>{0, b}));
    EXPECT_EQ(layout.characters[3].line, 0);
    EXPECT_FLOAT_EQ(layout.characters[3].cursor.x, 30.0f);
    EXPECT_EQ(layout.characters[static_cast<std::size_t>(b)].line, 1);
    EXPECT_EQ(layout.characters[static_cast<std::size_t>(b)].cursor, Vec2(0.0f, -20.0f));
}

TEST_F(TextLayoutTest, GlyphQuadsCoverTheInkAndPointIntoTheAtlas)
{
    const TextLayout& layout = generator.Generate(u"a", Mono(100.0f));
    ASSERT_EQ(layout.glyphs.size(), 1u);
    const TextLayout::Glyph& glyph = layout.glyphs[0];
    const Rect ink = layout.characters[0].bounds;
    // One empty pixel of border around the rendered box.
    EXPECT_FLOAT_EQ(glyph.positions[0].x, ink.x - 1.0f);
    EXPECT_FLOAT_EQ(glyph.positions[0].y, ink.y - 1.0f);
    EXPECT_FLOAT_EQ(glyph.positions[2].x, ink.XMax() + 1.0f);
    EXPECT_FLOAT_EQ(glyph.positions[2].y, ink.YMax() + 1.0f);
    const GlyphAtlas& atlas = test::TestFonts::Mono().Atlas();
    // Texture coordinates are fractions of a page, so multiplying by its size gives pixels. Ink of
    // 8 x 14 with a border pixel on either side makes 10 x 16, and the offsets 5 and 8 below are
    // half of that.
    const float page = static_cast<float>(atlas.PageSize());
    EXPECT_FLOAT_EQ((glyph.uvs[2].x - glyph.uvs[0].x) * page, 10.0f);
    EXPECT_FLOAT_EQ((glyph.uvs[2].y - glyph.uvs[0].y) * page, 16.0f);
    // The middle of the box is fully covered in the atlas.
    const int x = static_cast<int>(glyph.uvs[0].x * page) + 5;
    const int y = static_cast<int>(glyph.uvs[0].y * page) + 8;
    EXPECT_EQ(atlas.PagePixels(glyph.page)[static_cast<std::size_t>(y * atlas.PageSize() + x)], 255);
}

TEST_F(TextLayoutTest, TruncationHidesLinesBelowTheRectangle)
{
    TextSettings settings = Mono(100.0f, 50.0f);
    settings.alignment = TextAlignment::MiddleLeft;
    const TextLayout& truncated = generator.Generate(u"a\nb\nc", settings);
    EXPECT_EQ(truncated.visibleLineCount, 2);
    EXPECT_EQ(truncated.glyphs.size(), 2u);
    // Index 4 is "c". Its line does not fit in the height, so it has no glyph, but it keeps its
    // entry in the table and still counts in the preferred height.
    EXPECT_FALSE(truncated.characters[4].visible);
    EXPECT_FLOAT_EQ(truncated.lines[0].top, -5.0f); // two lines centred in 50
    EXPECT_FLOAT_EQ(truncated.preferredHeight, 60.0f);

    settings.verticalOverflow = VerticalOverflow::Overflow;
    const TextLayout& overflowing = generator.Generate(u"a\nb\nc", settings);
    EXPECT_EQ(overflowing.visibleLineCount, 3);
    EXPECT_EQ(overflowing.glyphs.size(), 3u);
    // All three lines are centred now: 60 units in a height of 50 stick out by 5 at the top and at
    // the bottom.
    EXPECT_FLOAT_EQ(overflowing.lines[0].top, 5.0f);
}

TEST_F(TextLayoutTest, SpacingStylesAndEffects)
{
    TextSettings settings = Mono(1000.0f);
    settings.letterSpacing = 2.0f;
    settings.lineSpacing = 1.5f;
    settings.outline = {true, {0.0f, 0.0f, 1.0f, 1.0f}, {2.0f, 2.0f}};
    settings.shadow = {true, {0.0f, 0.0f, 0.0f, 0.5f}, {1.0f, -3.0f}};
    const TextLayout& spaced = generator.Generate(u"aa a\nb", settings);
    EXPECT_FLOAT_EQ(spaced.characters[1].advance, 12.0f);
    EXPECT_FLOAT_EQ(spaced.characters[2].advance, 12.0f); // the space too
    // Four characters of 12, so the spacing is added after the last one as well.
    EXPECT_FLOAT_EQ(spaced.lines[0].width, 48.0f);
    EXPECT_FLOAT_EQ(spaced.lines[1].baseline, spaced.lines[0].baseline - 30.0f);
    // Line spacing stretches just the distance between baselines, 1.5 x 20 = 30. The 16 above the
    // first baseline and the 4 below the last stay as they are.
    EXPECT_FLOAT_EQ(spaced.preferredHeight, 16.0f + 30.0f + 4.0f);
    EXPECT_EQ(spaced.outline, settings.outline);
    EXPECT_EQ(spaced.shadow, settings.shadow);

    // Starts from plain settings again, or the letter spacing would show in the italic advance.
    settings = Mono(1000.0f);
    settings.fontStyle = FontStyle::Italic;
    const TextLayout& italic = generator.Generate(u"a", settings);
    const TextLayout::Glyph& glyph = italic.glyphs[0];
    // Slanted: the top edge lies further right than the bottom edge by 0.2 x its height.
    const float height = glyph.positions[1].y - glyph.positions[0].y;
    EXPECT_NEAR(glyph.positions[1].x - glyph.positions[0].x, 0.2f * height, 1e-4f);
    EXPECT_FLOAT_EQ(italic.characters[0].advance, 10.0f);
}

// The builder keeps the shaping of its last texts for the next build of the same text; whatever
// came between, and whichever setting changed, a build gives what a fresh builder gives.
TEST(TextLayoutBuilderTest, ABuildAfterOthersMatchesAFreshBuilder)
{
    // Applies one change to new settings of the given width, so no step inherits a change from the
    // step before it.
    const auto with = [](float width, auto change)
    {
        TextSettings settings = Mono(width);
        change(settings);
        return settings;
    };
    struct Step
    {
        const char* name;
        std::u16string text;
        TextSettings settings;
    };
    const std::u16string first = u"aaa <b>bbb</b> <color=#ff0000>ccc</color> dd\u00ADee";
    const std::u16string second = u"\u4E00\u4E01 xyz";
    // The order of the steps matters, because the reused builder carries its state from one to the
    // next. Runs of the same text with one setting changed would expose shaping kept although that
    // setting affects it; returning to a text after one or two others would expose a mix-up
    // between kept texts.
    const Step steps[] = {
        {"a text", first, Mono(1000.0f)},
        {"the same text narrower", first, Mono(45.0f)},
        {"another text", second, Mono(45.0f)},
        {"the first text again", first, Mono(70.0f)},
        {"letter spacing", first, with(70.0f, [](TextSettings& s) { s.letterSpacing = 3.0f; })},
        {"bold", first, with(70.0f, [](TextSettings& s) { s.fontStyle = FontStyle::Bold; })},
        {"italic", first, with(70.0f, [](TextSettings& s) { s.fontStyle = FontStyle::Italic; })},
        {"tags as text", first, with(70.0f, [](TextSettings& s) { s.richText = false; })},
        {"another colour", first,
         with(70.0f,
              [](TextSettings& s) {
                  s.color = {0.0f, 1.0f, 0.0f, 0.5f};
              })},
        {"another size", first, with(70.0f, [](TextSettings& s) { s.fontSize = 30.0f; })},
        {"auto-fit", first,
         with(70.0f,
              [](TextSettings& s)
              {
                  s.autoFit = true;
                  s.height = 60.0f;
              })},
        {"a third text", u"q", Mono(70.0f)},
        {"the second text after two others", second, Mono(1000.0f)},
        {"the first text after it", first, Mono(1000.0f)},
    };
    // Lives through all steps, while the builder it is compared with is created anew inside the
    // loop.
    TextLayoutBuilder reused(test::TestFonts::Mono());
    for (const Step& step : steps)
    {
        SCOPED_TRACE(step.name);
        TextLayout got;
        reused.Build(step.text, step.settings, got);
        TextLayoutBuilder fresh(test::TestFonts::Mono());
        TextLayout expected;
        fresh.Build(step.text, step.settings, expected);
        // Compared exactly, without a tolerance: kept shaping has to give the same floats as new
        // shaping.
        EXPECT_EQ(got.fontSize, expected.fontSize);
        EXPECT_EQ(got.fits, expected.fits);
        EXPECT_EQ(got.preferredWidth, expected.preferredWidth);
        EXPECT_EQ(got.preferredHeight, expected.preferredHeight);
        EXPECT_EQ(FirstCharacters(got), FirstCharacters(expected));
        // Stops the test when the sizes differ, since the loop below indexes both vectors with one
        // counter.
        ASSERT_EQ(got.lines.size(), expected.lines.size());
        for (std::size_t i = 0; i < got.lines.size(); ++i)
            EXPECT_EQ(got.lines[i].width, expected.lines[i].width) << "line " << i;
        ASSERT_EQ(got.characters.size(), expected.characters.size());
        for (std::size_t i = 0; i < got.characters.size(); ++i)
        {
            EXPECT_EQ(got.characters[i].cursor, expected.characters[i].cursor) << "character " << i;
            EXPECT_EQ(got.characters[i].advance, expected.characters[i].advance) << "character " << i;
        }
        ASSERT_EQ(got.glyphs.size(), expected.glyphs.size());
        for (std::size_t i = 0; i < got.glyphs.size(); ++i)
        {
            EXPECT_EQ(got.glyphs[i].positions, expected.glyphs[i].positions) << "glyph " << i;
            EXPECT_EQ(got.glyphs[i].color, expected.glyphs[i].color) << "glyph " << i;
        }
    }
}

} // namespace
} // namespace engine
