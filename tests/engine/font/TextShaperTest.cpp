/*
 * Shapes text in several scripts with the installed system fonts and checks which font each
 * character gets, how characters combine into glyphs, and where these are placed. Some tests call
 * TextShaper directly through Shape and look at the families or glyph ids of the clusters; the
 * others go through TextGenerator and read the finished layout. Both routes use the font library
 * that the suite's setup fills, so no test can work before it has run.
 */
#include "engine/font/TextShaper.h"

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

class TextShaperTest : public ::testing::Test
{
protected:
    // Runs once, before the first test. The expected families and glyph counts depend on the
    // installed fonts, so a count other than six is reported here as missing fonts.
    static void SetUpTestSuite()
    {
        ASSERT_EQ(test::TestFonts::System().AddSystemFonts(), 6) << "fonts missing";
    }

    // Shaped with the system fonts, Noto Sans first.
    ShapedText Shape(std::u16string_view text)
    {
        FontLibrary& library = test::TestFonts::System();
        // The chain keeps the order of the library's fallbacks, and this order decides which font
        // wins when several have a character.
        const std::vector<const Font*> chain(library.Fallbacks().begin(), library.Fallbacks().end());
        ShapedText shaped;
        shaper.Shape(RichText::Parse(text, false, CharStyle{}), chain, shaped);
        return shaped;
    }
    std::vector<std::string> ClusterFamilies(std::u16string_view text)
    {
        std::vector<std::string> families;
        // Clusters come in reading order, also for right-to-left text. The loop binds to a member
        // of the returned temporary, which keeps the whole ShapedText alive until the loop ends.
        for (const ShapedCluster& cluster : Shape(text).clusters)
            families.push_back(cluster.face->FamilyName());
        return families;
    }
    // The first glyph of each cluster.
    std::vector<std::uint32_t> ClusterGlyphs(std::u16string_view text)
    {
        const ShapedText shaped = Shape(text);
        std::vector<std::uint32_t> glyphs;
        for (const ShapedCluster& cluster : shaped.clusters)
            glyphs.push_back(shaped.glyphs[static_cast<std::size_t>(cluster.firstGlyph)].glyph);
        // A cluster refers to its glyphs by an index into the array that all clusters of the text
        // share.
        return glyphs;
    }

    // Wide enough to keep the short samples on one line; the wrapping test narrows it.
    TextSettings Settings() const
    {
        TextSettings settings;
        settings.fontSize = 40.0f;
        settings.width = 2000.0f;
        settings.height = 500.0f;
        return settings;
    }

    TextShaper shaper;
    TextGenerator generator{test::TestFonts::System()};
};

TEST_F(TextShaperTest, EachCharacterTakesTheFirstFontThatHasIt)
{
    // The Cyrillic letter at the end goes back to Noto Sans: the search starts from the front of
    // the chain again instead of staying with the font used last.
    EXPECT_EQ(ClusterFamilies(u"a\u092C\u4E2D\u0627\u05D0\u0416"),
              (std::vector<std::string>{"Noto Sans", "Noto Sans Devanagari", "WenQuanYi Micro Hei",
                                        "Noto Sans Arabic", "Noto Sans Hebrew", "Noto Sans"}));
}

TEST_F(TextShaperTest, SpacesAndMarksStayWithTheFontBeforeThem)
{
    // A space between Devanagari words and a combining acute on a Latin letter.
    EXPECT_EQ(
        ClusterFamilies(u"\u0915 \u0916"),
        (std::vector<std::string>{"Noto Sans Devanagari", "Noto Sans Devanagari", "Noto Sans Devanagari"}));
    // Three code units give two entries, because the accent joins the cluster of its letter.
    EXPECT_EQ(ClusterFamilies(u"e\u0301x"), (std::vector<std::string>{"Noto Sans", "Noto Sans"}));
}

TEST_F(TextShaperTest, ComplexScriptsShapeToFewerGlyphsThanCodeUnits)
{
    struct Case
    {
        const char* name;
        std::u16string text;
        std::size_t glyphs;
    };
    // The Devanagari row has eight code units: three form ksha, three form tra, and the vowel sign
    // and the last consonant have a glyph each, which makes 4.
    const Case cases[] = {
        // ksha and tra conjuncts, and the short i sign drawn before its consonant.
        {"Devanagari conjuncts", u"\u0915\u094D\u0937\u0924\u094D\u0930\u093F\u092F", 4},
        // Reading order: seen, lam, alef, meem; lam and alef ligate.
        {"Arabic lam-alef", u"\u0633\u0644\u0627\u0645", 3},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TextLayout& layout = generator.Generate(c.text, Settings());
        EXPECT_EQ(layout.glyphs.size(), c.glyphs);
        EXPECT_LT(layout.glyphs.size(), c.text.size());
        // Later units of a cluster carry no advance and point at their cluster.
        float advances = 0.0f;
        for (std::size_t i = 0; i < c.text.size(); ++i)
        {
            const TextLayout::Character& character = layout.characters[i];
            advances += character.advance;
            // The cluster field holds the index of the unit that starts the cluster, so a unit
            // with a different index is a later part of one. Its advance has to be zero, or the
            // sum below would exceed the line's width.
            if (character.cluster != static_cast<int>(i))
            {
                EXPECT_EQ(character.advance, 0.0f) << i;
                EXPECT_EQ(character.bounds,
                          layout.characters[static_cast<std::size_t>(character.cluster)].bounds);
            }
        }
        EXPECT_NEAR(advances, layout.lines[0].width, 1e-3f);
    }
}

TEST_F(TextShaperTest, PreBaseVowelSignDrawsLeftOfItsConsonant)
{
    const TextLayout& layout = generator.Generate(u"\u0915\u093F", Settings()); // ki
    ASSERT_EQ(layout.glyphs.size(), 2u);
    // The sign comes second in the text but belongs to the consonant's cluster, so the order of
    // drawing can differ from the order of reading.
    EXPECT_EQ(layout.characters[1].cluster, 0);
    EXPECT_LT(layout.glyphs[0].positions[0].x, layout.glyphs[1].positions[0].x);
}

TEST_F(TextShaperTest, RightToLeftRunsRunFromTheRight)
{
    struct Case
    {
        const char* name;
        std::u16string text;
    };
    const Case cases[] = {
        {"Hebrew", u"\u05D0\u05D1\u05D2"},
        {"Arabic without ligatures", u"\u0628\u062A\u062B"},
        {"Arabic presentation forms", u"\uFE91\uFE98\uFE9A"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const TextLayout& layout = generator.Generate(c.text, Settings());
        // One glyph for each unit, with nothing ligated, is what lets the checks below match
        // glyphs to letters by position.
        ASSERT_EQ(layout.glyphs.size(), c.text.size());
        for (std::size_t i = 1; i < c.text.size(); ++i)
            EXPECT_LT(layout.characters[i].cursor.x, layout.characters[i - 1].cursor.x);
        for (std::size_t i = 0; i < c.text.size(); ++i)
            EXPECT_TRUE(layout.characters[i].rightToLeft);
        // Glyphs are drawn left to right: the last letter read comes first.
        EXPECT_EQ(layout.glyphs.front().character, static_cast<int>(c.text.size() - 1));
        EXPECT_EQ(layout.glyphs.back().character, 0);
    }
}

TEST_F(TextShaperTest, ArabicLettersJoinInReadingOrder)
{
    // The first letter of a word read is its initial form, the last its final form. Tatweel
    // (U+0640) joins on both sides, so next to it beh takes its initial or final form.
    const std::vector<std::uint32_t> word = ClusterGlyphs(u"\u0628\u0628");
    const std::uint32_t isolated = ClusterGlyphs(u"\u0628")[0];
    const std::uint32_t initialForm = ClusterGlyphs(u"\u0628\u0640")[0];
    // Takes cluster 1, because the tatweel before the letter is cluster 0.
    const std::uint32_t finalForm = ClusterGlyphs(u"\u0640\u0628")[1];
    EXPECT_EQ(word, (std::vector<std::uint32_t>{initialForm, finalForm}));
    // Without these three checks a font with one shape for all forms would pass the comparison
    // above.
    EXPECT_NE(finalForm, isolated);
    EXPECT_NE(initialForm, isolated);
    EXPECT_NE(finalForm, initialForm);
}

TEST_F(TextShaperTest, CjkWrapsWithoutSpacesInTheRealFont)
{
    TextSettings settings = Settings();
    settings.width = 100.0f;
    const std::u16string text = u"\u6211\u4EEC\u5B66\u4E60\u5723\u7ECF\u6545\u4E8B"; // eight ideographs
    const TextLayout& layout = generator.Generate(text, settings);
    EXPECT_GT(layout.lines.size(), 2u);
    // A break between ideographs is an ordinary one, so the text fits although it has no spaces.
    // The width of each line is checked against the limit instead of exact break positions.
    EXPECT_TRUE(layout.fits);
    for (const TextLayout::Line& line : layout.lines)
        EXPECT_LE(line.width, 100.0f);
}

TEST_F(TextShaperTest, ACharacterNoFontHasUsesTheTextFontsMissingGlyph)
{
    // U+10FFFD is a private-use character that takes two UTF-16 units but forms one cluster. It
    // gets the font of the text around it.
    EXPECT_EQ(ClusterFamilies(u"a\U0010FFFD"), (std::vector<std::string>{"Noto Sans", "Noto Sans"}));
}

} // namespace
} // namespace engine
