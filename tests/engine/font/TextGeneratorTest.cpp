/*
 * Checks the layout cache of TextGenerator and what generators share through their FontLibrary.
 * Generate looks up the text together with its settings and returns a reference to a layout held
 * by the generator; the hit and miss counters show which way a call went. Most tests use the exact
 * measures of the test font, while the last one lays out several scripts with the system fonts.
 * Glyphs, line breaker and shaper belong to the library, so generators on the same library meet
 * there.
 */
#include "engine/font/TextGenerator.h"

#include "tests/engine/font/TestFonts.h"

#include <gtest/gtest.h>

#include <malloc.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine
{
namespace
{

// At size 20 a Latin letter of the test font advances 10 units, so the short texts below fit on
// one line of the 100 wide box.
TextSettings Settings()
{
    TextSettings settings;
    settings.font = test::TestFonts::Mono().GetFont("Mono");
    settings.fontSize = 20.0f;
    settings.width = 100.0f;
    settings.height = 100.0f;
    return settings;
}

TEST(TextGeneratorTest, AnUnchangedLayoutComesFromTheCache)
{
    TextGenerator generator(test::TestFonts::Mono());
    const TextLayout& first = generator.Generate(u"aaa bbb", Settings());
    const TextLayout& second = generator.Generate(u"aaa bbb", Settings());
    // Comparing addresses proves that the stored layout itself was returned, not an equal copy.
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(generator.CacheMisses(), 1u);
    EXPECT_EQ(generator.CacheHits(), 1u);
    // Seven units of 10 each make 70. The hit counted below shows that the width was read from the
    // cached layout.
    EXPECT_FLOAT_EQ(generator.PreferredWidth(u"aaa bbb", Settings()), 70.0f);
    EXPECT_EQ(generator.CacheHits(), 2u);
}

TEST(TextGeneratorTest, EveryInputIsPartOfTheKey)
{
    struct Case
    {
        const char* name;
        std::function<void(TextSettings&)> change;
    };
    // Each entry changes one field of otherwise equal settings, so a field left out of the key
    // would show up as a hit. The auto-fit sizes count even while auto-fit is off.
    const Case cases[] = {
        {"font size", [](TextSettings& s) { s.fontSize = 21.0f; }},
        {"style", [](TextSettings& s) { s.fontStyle = FontStyle::Bold; }},
        {"colour", [](TextSettings& s) { s.color.a = 0.5f; }},
        {"width", [](TextSettings& s) { s.width = 99.0f; }},
        {"height", [](TextSettings& s) { s.height = 99.0f; }},
        {"pivot", [](TextSettings& s) { s.pivot.y = 0.0f; }},
        {"alignment", [](TextSettings& s) { s.alignment = TextAlignment::LowerRight; }},
        {"wrap", [](TextSettings& s) { s.horizontalOverflow = HorizontalOverflow::Overflow; }},
        {"truncate", [](TextSettings& s) { s.verticalOverflow = VerticalOverflow::Overflow; }},
        {"line spacing", [](TextSettings& s) { s.lineSpacing = 0.85f; }},
        {"letter spacing", [](TextSettings& s) { s.letterSpacing = 1.0f; }},
        {"rich text", [](TextSettings& s) { s.richText = false; }},
        {"auto-fit", [](TextSettings& s) { s.autoFit = true; }},
        {"auto-fit minimum", [](TextSettings& s) { s.autoFitMinSize = 11; }},
        {"auto-fit maximum", [](TextSettings& s) { s.autoFitMaxSize = 41; }},
        {"outline", [](TextSettings& s) { s.outline.enabled = true; }},
        {"shadow", [](TextSettings& s) { s.shadow.distance.x = 2.0f; }},
        {"pixels per unit", [](TextSettings& s) { s.pixelsPerUnit = 2.0f; }},
        {"font", [](TextSettings& s) { s.font = nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new generator per case starts both counters at zero, so the two misses belong to this
        // case alone.
        TextGenerator generator(test::TestFonts::Mono());
        generator.Generate(u"aaa bbb", Settings());
        TextSettings changed = Settings();
        c.change(changed);
        generator.Generate(u"aaa bbb", changed);
        EXPECT_EQ(generator.CacheMisses(), 2u);
        EXPECT_EQ(generator.CacheHits(), 0u);
    }
    // The text is the remaining part of the key: one different letter is a miss.
    TextGenerator generator(test::TestFonts::Mono());
    generator.Generate(u"aaa bbb", Settings());
    generator.Generate(u"aaa bbc", Settings());
    EXPECT_EQ(generator.CacheMisses(), 2u);
}

TEST(TextGeneratorTest, AClearedAtlasVoidsCachedLayouts)
{
    // A library of its own, because clearing the atlas of the shared one would void the glyphs
    // other tests rely on.
    FontLibrary library;
    TextSettings settings = Settings();
    // Settings() points at the font of the shared library, so it is replaced by the one from this
    // library.
    settings.font = library.AddFont("Mono", {test::TestFonts::MonoPath()});
    TextGenerator generator(library);
    generator.Generate(u"ab", settings);
    library.Glyphs().Clear();
    // Text and settings are unchanged, so only the cleared atlas can cause the second miss. A
    // layout kept from before would point at atlas regions that no longer hold its glyphs.
    const TextLayout& layout = generator.Generate(u"ab", settings);
    EXPECT_EQ(generator.CacheMisses(), 2u);
    // The glyphs were rendered again into the fresh atlas.
    EXPECT_EQ(library.Atlas().PageCount(), 1);
    EXPECT_EQ(layout.glyphs.size(), 2u);
}

TEST(TextGeneratorTest, EvictsTheLeastRecentlyUsedLayout)
{
    TextGenerator generator(test::TestFonts::Mono(), 2);
    generator.Generate(u"a", Settings());
    generator.Generate(u"b", Settings());
    generator.Generate(u"a", Settings()); // hit: b is now the oldest
    generator.Generate(u"c", Settings()); // evicts b
    generator.Generate(u"a", Settings()); // hit
    EXPECT_EQ(generator.CacheHits(), 2u);
    generator.Generate(u"b", Settings());
    // The misses are a, b, c and b again after its eviction. Had the hit on a not renewed it, a
    // would have been evicted in place of b.
    EXPECT_EQ(generator.CacheMisses(), 4u);
}

TEST(TextGeneratorTest, WithoutAnyFontTextsLayOutEmpty)
{
    FontLibrary library;
    TextGenerator generator(library);
    TextSettings settings = Settings();
    settings.font = nullptr;
    const TextLayout& layout = generator.Generate(u"ab\ncd", settings);
    // Five units, the line break included, plus one entry for the position past the end. The caret
    // thus has a place even when nothing can be drawn.
    EXPECT_EQ(layout.characters.size(), 6u);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.glyphs.empty());
}

// A screen holds many texts, each with its own generator: the line breaker and the shaper (ICU
// and HarfBuzz objects of several KiB each) are the library's, so a generator with its laid-out
// text costs little more than the layout.
TEST(TextGeneratorTest, ManyTextsShareOneLineBreakerAndShaper)
{
    FontLibrary& library = test::TestFonts::Mono();
    // The library's own are made before counting.
    TextGenerator(library).Generate(u"warm up", Settings());
    constexpr int texts = 64;
    std::vector<std::unique_ptr<TextGenerator>> generators;
    // Reserved before the first reading, so growth of the vector is not charged to the texts.
    generators.reserve(texts);
    // uordblks is the number of bytes malloc has handed out that are still in use, so the
    // generators must stay alive in the vector until the second reading.
    const std::size_t before = mallinfo2().uordblks;
    for (int i = 0; i < texts; ++i)
    {
        generators.push_back(std::make_unique<TextGenerator>(library));
        generators.back()->Generate(
            u"Lesson number " + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)), Settings());
    }
    const double perText = static_cast<double>(mallinfo2().uordblks - before) / texts;
    EXPECT_LT(perText, 8.0 * 1024.0) << "bytes per laid-out text";
}

// The shared breaker and shaper carry nothing from one text to the next: texts of both
// directions, with forced and soft breaks, lay out alike alone and interleaved with others.
TEST(TextGeneratorTest, TextsLaidOutInTurnLayOutAsTheyDoAlone)
{
    FontLibrary& library = test::TestFonts::System();
    TextSettings settings;
    settings.font = library.DefaultFont();
    settings.fontSize = 20.0f;
    settings.width = 120.0f;
    settings.height = 400.0f;
    const std::u16string texts[] = {
        u"\u0633\u0644\u0627\u0645 Genesis 1:3 \u05E9\u05DC\u05D5\u05DD.",
        u"In the begin\u00ADning God created\nthe heaven and the earth",
        u"\u4E0A\u5E1D\u8BF4\u8981\u6709\u5149\uFF0C\u5C31\u6709\u4E86\u5149\u3002"};
    // Flattens a layout into plain numbers, which allows comparing layouts of different
    // generators. The values are copied out, so they outlive the layout they came from.
    const auto shape = [](const TextLayout& layout)
    {
        std::vector<float> values;
        for (const TextLayout::Line& line : layout.lines)
            values.insert(values.end(), {static_cast<float>(line.firstCharacter), line.baseline, line.width,
                                         line.rightToLeft ? 1.0f : 0.0f});
        for (const TextLayout::Character& character : layout.characters)
            values.insert(values.end(), {character.cursor.x, static_cast<float>(character.line),
                                         character.rightToLeft ? 1.0f : 0.0f});
        return values;
    };
    // The reference results: a temporary generator per text, which lives until the end of the
    // statement and so until shape has copied its layout.
    std::vector<std::vector<float>> alone;
    for (const std::u16string& text : texts)
        alone.push_back(shape(TextGenerator(library).Generate(text, settings)));
    TextGenerator first(library);
    TextGenerator second(library);
    // The order is reversed against the first pass, and the generators alternate: text 2 goes to
    // first, text 1 to second, text 0 to first again. State left behind in the shared breaker or
    // shaper would thus meet a different successor than before.
    for (int round = 0; round < 2; ++round)
        for (int i = 2; i >= 0; --i)
        {
            TextGenerator& generator = i % 2 == 0 ? first : second;
            // The floats are compared without a tolerance, since the same input must take the same
            // path to the same numbers.
            EXPECT_EQ(shape(generator.Generate(texts[i], settings)), alone[static_cast<std::size_t>(i)])
                << "text " << i << ", round " << round;
        }
}

} // namespace
} // namespace engine
