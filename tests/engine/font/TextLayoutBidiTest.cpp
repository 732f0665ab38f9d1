#include "engine/font/TextGenerator.h"

#include "tests/engine/font/TestFonts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace engine
{
namespace
{

// Bidirectional layout with the Debian fonts. The rectangle is 1000 wide with its pivot at the
// upper-left corner, so x runs from 0 to 1000.
class TextLayoutBidiTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { test::TestFonts::System().AddSystemFonts(); }

    static TextSettings Settings(TextAlignment alignment = TextAlignment::UpperLeft, float width = 1000.0f)
    {
        TextSettings settings;
        settings.fontSize = 40.0f;
        settings.width = width;
        settings.height = 1000.0f;
        settings.pivot = {0.0f, 1.0f};
        settings.alignment = alignment;
        return settings;
    }

    // The left end of each unit's box.
    std::vector<float> Lefts(std::u16string_view text, const TextSettings& settings)
    {
        const TextLayout& layout = generator.Generate(text, settings);
        std::vector<float> lefts;
        for (std::size_t i = 0; i < text.size(); ++i)
            lefts.push_back(layout.characters[i].cursor.x);
        return lefts;
    }

    TextGenerator generator{test::TestFonts::System()};
};

TEST_F(TextLayoutBidiTest, RunsOfEachDirectionReadAsTheirReadersExpect)
{
    // An Arabic sentence with a Bible reference and a final full stop: the Arabic starts at the
    // right, the reference reads left to right in the middle, the full stop ends at the left.
    // Units: the Arabic word 0-2, space 3, "Genesis" 4-10, space 11, "1:3" 12-14, "." 15.
    const std::u16string ar = u"\u0642\u0627\u0644 Genesis 1:3.";
    const std::vector<float> x = Lefts(ar, Settings());
    EXPECT_GT(x[0], x[1]);
    EXPECT_GT(x[1], x[2]);
    EXPECT_GT(x[2], x[3]); // the space after the Arabic word is on its left
    for (int i = 4; i < 14; ++i)
        EXPECT_LT(x[i], x[i + 1]) << i;
    EXPECT_LT(x[15], x[4]);
    EXPECT_GT(x[3], x[14]);

    // An Arabic word in an English sentence reads right to left where it stands.
    // Units: "the" 0-2, space 3, the Arabic word 4-6, space 7, "end" 8-10.
    const std::u16string en = u"the \u0628\u062A\u062B end";
    const std::vector<float> y = Lefts(en, Settings());
    EXPECT_LT(y[3], y[6]);
    EXPECT_GT(y[4], y[5]);
    EXPECT_GT(y[5], y[6]);
    EXPECT_LT(y[4], y[7]);
    EXPECT_LT(y[0], y[3]);

    // Digits keep their order inside Arabic, Eastern Arabic digits too.
    for (const std::u16string digits : {u"\u0628 123 \u0628", u"\u0628 \u0661\u0662\u0663 \u0628"})
    {
        const std::vector<float> z = Lefts(digits, Settings());
        EXPECT_LT(z[2], z[3]);
        EXPECT_LT(z[3], z[4]);
        EXPECT_GT(z[0], z[4]);
        EXPECT_LT(z[6], z[2]);
    }
}

TEST_F(TextLayoutBidiTest, ARightToLeftParagraphStartsAtTheRight)
{
    struct Case
    {
        const char* name;
        TextAlignment alignment;
        // Where the Arabic line's content ends up: 0 left, 0.5 centre, 1 right.
        float arabicAt;
        float latinAt;
    };
    const Case cases[] = {
        {"start", TextAlignment::UpperLeft, 1.0f, 0.0f},
        {"centre", TextAlignment::MiddleCenter, 0.5f, 0.5f},
        {"right", TextAlignment::LowerRight, 1.0f, 1.0f},
    };
    // One text, a Latin paragraph and an Arabic one (digits first: the first letter decides).
    const std::u16string text = u"Genesis 1:3\n3 \u0627\u0644\u062E\u0631\u0648\u0641 Genesis";
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TextLayout& layout = generator.Generate(text, Settings(c.alignment));
        ASSERT_EQ(layout.lines.size(), 2u);
        const TextLayout::Line& latin = layout.lines[0];
        const TextLayout::Line& arabic = layout.lines[1];
        EXPECT_FALSE(latin.rightToLeft);
        EXPECT_TRUE(arabic.rightToLeft);
        EXPECT_NEAR(latin.x, (1000.0f - latin.width) * c.latinAt, 0.01f);
        EXPECT_NEAR(arabic.x, (1000.0f - arabic.width) * c.arabicAt, 0.01f);
    }
}

TEST_F(TextLayoutBidiTest, LinesBreakInReadingOrderAndSpacesHangOnTheLeft)
{
    // Three Arabic words that need two lines: the first two words read fill the first line,
    // from the right edge; the space after the second word hangs past its left end.
    const std::u16string word = u"\u0627\u0644\u062E\u0631\u0648\u0641";
    const std::u16string text = word + u" " + word + u" " + word;
    const float wordWidth = generator.Generate(word, Settings()).lines[0].width;
    const float lineWidth = generator.Generate(word + u" " + word, Settings()).lines[0].width;
    const TextLayout& layout = generator.Generate(text, Settings(TextAlignment::UpperLeft, lineWidth + 1.0f));
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(layout.lines[1].firstCharacter, 14);
    EXPECT_NEAR(layout.lines[0].x + layout.lines[0].width, lineWidth + 1.0f, 0.01f);
    // Word one at the right, word two left of it, the hanging space left of word two.
    EXPECT_GT(layout.characters[0].cursor.x, layout.characters[7].cursor.x);
    EXPECT_NEAR(layout.characters[7].cursor.x + layout.characters[7].advance, layout.lines[0].x + wordWidth,
                0.5f);
    EXPECT_LT(layout.characters[13].cursor.x, layout.lines[0].x);
    // The glyphs drawn stay inside the line's content.
    for (const TextLayout::Glyph& glyph : layout.glyphs)
        if (layout.characters[static_cast<std::size_t>(glyph.character)].line == 0)
        {
            EXPECT_GE(glyph.positions[0].x, layout.lines[0].x - 2.0f);
        }
}

TEST_F(TextLayoutBidiTest, TagsAndTheEndSitAfterTheirCharacterInItsDirection)
{
    // beh, a bold tag, teh, end: the tag sits at teh's right edge (where the pen is after beh),
    // the entry past the end at teh's left edge.
    const std::u16string text = u"\u0628<b>\u062A</b>";
    const TextLayout& layout = generator.Generate(text, Settings());
    const TextLayout::Character& beh = layout.characters[0];
    const TextLayout::Character& tag = layout.characters[1];
    const TextLayout::Character& teh = layout.characters[4];
    EXPECT_TRUE(tag.isTag);
    EXPECT_NEAR(tag.cursor.x, beh.cursor.x, 0.01f);
    EXPECT_NEAR(teh.cursor.x + teh.advance, beh.cursor.x, 0.01f);
    EXPECT_NEAR(layout.characters.back().cursor.x, teh.cursor.x, 0.01f);
}

TEST_F(TextLayoutBidiTest, AlignByGeometryCentresArabicInkAndLeavesOtherScriptsOnTheLine)
{
    // A tile-sized box centred on its origin: an Arabic letter hangs from the text font's
    // baseline in its own proportions, deep below it, and is centred on its ink; Latin and
    // Cyrillic letters keep the line box, so a row of their tiles shares one baseline.
    TextSettings settings = Settings(TextAlignment::MiddleCenter, 100.0f);
    settings.height = 100.0f;
    settings.pivot = {0.5f, 0.5f};
    settings.fontSize = 60.0f;
    const auto inkCentre = [&](std::u16string_view text, bool byGeometry)
    {
        settings.alignByGeometry = byGeometry;
        const TextLayout& layout = generator.Generate(text, settings);
        float low = 1e9f;
        float high = -1e9f;
        for (const TextLayout::Glyph& glyph : layout.glyphs)
            for (const Vec2 corner : glyph.positions)
            {
                low = std::min(low, corner.y);
                high = std::max(high, corner.y);
            }
        return 0.5f * (low + high);
    };
    // waw, meem, hah, beh, noon, alef, an isolated ain form and a word.
    for (const std::u16string_view arabic : {u"\u0648", u"\u0645", u"\u062D", u"\u0628", u"\u0646", u"\u0627",
                                             u"\uFEC9", u"\u0631\u0627\u0639\u064A"})
    {
        SCOPED_TRACE(static_cast<int>(arabic.front()));
        // The glyph quads carry a pixel of empty border, hence the tolerance.
        EXPECT_NEAR(inkCentre(arabic, true), 0.0f, 2.0f);
    }
    EXPECT_LT(inkCentre(u"\u0648", false), -10.0f);
    for (const std::u16string_view other : {u"A", u"g", u"\u0416", u"\u0434", u"Ab"})
    {
        SCOPED_TRACE(static_cast<int>(other.front()));
        EXPECT_EQ(inkCentre(other, true), inkCentre(other, false));
    }
}

} // namespace
} // namespace engine
