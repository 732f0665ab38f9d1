/*
 * Checks how a FontLibrary turns names and paths into faces and named fonts. Each test builds its
 * own library, so search directories, loaded faces and the default font do not leak from one test
 * to the next. FindFile resolves a file, LoadFace yields a face, and AddFont joins files into a
 * named font whose Face picks a face and says which styles must be synthesised. Several
 * expectations need the Debian font files to be installed.
 */
#include "engine/font/FontLibrary.h"

#include "tests/engine/font/TestFonts.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace engine
{
namespace
{

TEST(FontLibraryTest, FindsFilesByPathOrByNameInTheSearchDirectories)
{
    FontLibrary library;
    const std::filesystem::path mono = test::TestFonts::MonoPath();
    EXPECT_EQ(library.FindFile(mono.string()), std::filesystem::absolute(mono));
    EXPECT_TRUE(library.FindFile("PelluviaTestMono.ttf").empty());
    // Two levels up is tests/fixtures while the file lies in tests/fixtures/fonts, so the search
    // has to descend into subdirectories.
    library.AddSearchDirectory(mono.parent_path().parent_path());
    EXPECT_EQ(library.FindFile("PelluviaTestMono.ttf"), mono);
    // Found although no directory with it was added: the system's fonts are searched from the
    // start.
    EXPECT_EQ(library.FindFile("DejaVuSans.ttf"), "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    // A name with directories is taken as a path and is not cut down to its last part, which alone
    // would be found.
    EXPECT_TRUE(library.FindFile("no/such/dir/DejaVuSans.ttf").empty());
}

TEST(FontLibraryTest, LoadsEachFaceOnce)
{
    FontLibrary library;
    const FontFace* face = library.LoadFace(test::TestFonts::MonoPath());
    ASSERT_NE(face, nullptr);
    // The same address shows that the second call returned the loaded face instead of a new one.
    EXPECT_EQ(library.LoadFace(test::TestFonts::MonoPath()), face);
    EXPECT_EQ(face->FamilyName(), "Pelluvia Test Mono");
    EXPECT_FLOAT_EQ(face->Ascender(), 0.8f);
    EXPECT_FLOAT_EQ(face->Descender(), -0.2f);
    EXPECT_FLOAT_EQ(face->GlyphAdvance(face->GlyphIndex(U'a')), 0.5f);
    EXPECT_FALSE(face->HasCodePoint(U'\u0915'));
}

TEST(FontLibraryTest, MissingFilesAreWarnedAboutAndLeftOut)
{
    LogCapture log;
    FontLibrary library;
    EXPECT_EQ(library.LoadFace("NoSuchFont.ttf"), nullptr);
    EXPECT_EQ(library.AddFont("Nothing", {"NoSuchFont.ttf"}), nullptr);
    EXPECT_EQ(library.LoadFace(test::TestFonts::MonoPath() + ".missing"), nullptr);
    // Not a font at all.
    EXPECT_EQ(library.LoadFace(test::TestFonts::Fixture("make_test_font.py")), nullptr);
    EXPECT_EQ(library.DefaultFont(), nullptr);
    EXPECT_GE(log.Count(LogLevel::Warning), 4);

    // The second file is the bold one. Without it the font still exists, and bold falls back to a
    // synthesised style.
    const Font* font = library.AddFont("Mono", {test::TestFonts::MonoPath(), "NoSuchBold.ttf"});
    ASSERT_NE(font, nullptr);
    EXPECT_TRUE(font->Face(true, false).syntheticBold);
    // A name already taken is refused with null, and the first font stays registered under it.
    EXPECT_EQ(library.AddFont("Mono", {test::TestFonts::MonoPath()}), nullptr);
    EXPECT_EQ(library.DefaultFont(), font);
    EXPECT_EQ(library.GetFont("Mono"), font);
    EXPECT_EQ(library.GetFont("Arial.ttf"), nullptr);
}

TEST(FontLibraryTest, AnEmptyFileIsNoFont)
{
    const std::filesystem::path empty = std::filesystem::temp_directory_path() / "pelluvia-empty-font.ttf";
    // The temporary stream closes at the end of this statement, leaving a file of zero bytes for
    // LoadFace.
    std::ofstream{empty};
    LogCapture log;
    FontLibrary library;
    EXPECT_EQ(library.LoadFace(empty.string()), nullptr);
    EXPECT_TRUE(log.Mentions("FontFace"));
    std::filesystem::remove(empty);
}

TEST(FontLibraryTest, StylesWithoutTheirFaceAreSynthesised)
{
    FontLibrary library;
    const std::string mono = test::TestFonts::MonoPath();
    const Font* font = library.AddFont("Styled", {mono, "DejaVuSans-Bold.ttf"});
    ASSERT_NE(font, nullptr);
    const FontFace* regular = &font->Regular();
    const FontFace* bold = font->Face(true, false).face;
    struct Case
    {
        bool bold;
        bool italic;
        const FontFace* face;
        bool syntheticBold;
        bool syntheticItalic;
    };
    const Case cases[] = {
        {false, false, regular, false, false},
        {true, false, bold, false, false},
        {false, true, regular, false, true},
        {true, true, bold, false, true},
    };
    // Were both pointers equal, the table could not tell a real bold face from the regular one.
    EXPECT_NE(bold, regular);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.bold << c.italic);
        const Font::Choice choice = font->Face(c.bold, c.italic);
        EXPECT_EQ(choice.face, c.face);
        EXPECT_EQ(choice.syntheticBold, c.syntheticBold);
        EXPECT_EQ(choice.syntheticItalic, c.syntheticItalic);
    }
}

TEST(FontLibraryTest, SystemFontsCoverTheAppsScripts)
{
    FontLibrary library;
    ASSERT_EQ(library.AddSystemFonts(), 6);
    EXPECT_EQ(library.DefaultFont()->Name(), "Noto Sans");
    EXPECT_EQ(library.Fallbacks().size(), 6u);
    const char32_t samples[] = {U'A', U'\u0416', U'\u03A9', U'\u0915', U'\u0627', U'\u05D0', U'\u4E2D'};
    for (char32_t sample : samples)
    {
        bool covered = false;
        for (const Font* font : library.Fallbacks())
            covered = covered || font->Regular().HasCodePoint(sample);
        EXPECT_TRUE(covered) << static_cast<unsigned>(sample);
    }
    // A repeated call reports the same count and adds no second copy to the fallback chain.
    EXPECT_EQ(library.AddSystemFonts(), 6);
    EXPECT_EQ(library.Fallbacks().size(), 6u);
}

} // namespace
} // namespace engine
