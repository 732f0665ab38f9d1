#include "engine/font/TextGenerator.h"

#include "tests/engine/font/TestFonts.h"

#include <gtest/gtest.h>

#include <functional>

namespace engine
{
namespace
{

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
    EXPECT_EQ(&first, &second);
    EXPECT_EQ(generator.CacheMisses(), 1u);
    EXPECT_EQ(generator.CacheHits(), 1u);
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
        TextGenerator generator(test::TestFonts::Mono());
        generator.Generate(u"aaa bbb", Settings());
        TextSettings changed = Settings();
        c.change(changed);
        generator.Generate(u"aaa bbb", changed);
        EXPECT_EQ(generator.CacheMisses(), 2u);
        EXPECT_EQ(generator.CacheHits(), 0u);
    }
    TextGenerator generator(test::TestFonts::Mono());
    generator.Generate(u"aaa bbb", Settings());
    generator.Generate(u"aaa bbc", Settings());
    EXPECT_EQ(generator.CacheMisses(), 2u);
}

TEST(TextGeneratorTest, AClearedAtlasVoidsCachedLayouts)
{
    FontLibrary library;
    TextSettings settings = Settings();
    settings.font = library.AddFont("Mono", {test::TestFonts::MonoPath()});
    TextGenerator generator(library);
    generator.Generate(u"ab", settings);
    library.Glyphs().Clear();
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
    EXPECT_EQ(generator.CacheMisses(), 4u);
}

TEST(TextGeneratorTest, WithoutAnyFontTextsLayOutEmpty)
{
    FontLibrary library;
    TextGenerator generator(library);
    TextSettings settings = Settings();
    settings.font = nullptr;
    const TextLayout& layout = generator.Generate(u"ab\ncd", settings);
    EXPECT_EQ(layout.characters.size(), 6u);
    EXPECT_EQ(layout.lines.size(), 2u);
    EXPECT_TRUE(layout.glyphs.empty());
}

} // namespace
} // namespace engine
