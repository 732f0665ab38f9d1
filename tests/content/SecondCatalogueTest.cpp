// Data test of the second sample catalogue (sample-content/second-catalogue/server): its lesson
// documents read as the app reads them, from the ".zip" it fetches first, in each language.
#include "content/Lesson.h"
#include "tests/content/ContentTest.h"
#include "tests/support/SourceDir.h"

#include "engine/io/FileSystem.h"
#include "engine/io/JsonUtil.h"
#include "engine/io/ZipArchive.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia::test
{
namespace
{

namespace fs = std::filesystem;

fs::path LessonFolder(const std::string& language)
{
    return ::test::SourceDir() / "sample-content" / "second-catalogue" / "server" / "lessons" / "json" /
           language;
}

// The one text of a lesson document's archive; "" when it holds none.
std::string ZippedText(const fs::path& file)
{
    const auto archive = engine::ZipArchive::OpenFile(file);
    EXPECT_TRUE(archive) << file;
    if (!archive || archive->Entries().size() != 1) return "";
    const auto bytes = archive->ReadEntry(archive->Entries().front().index);
    return bytes ? std::string(bytes->begin(), bytes->end()) : "";
}

class SecondCatalogueTest : public ContentTest
{
};

// The archive holds the document's own text, and every Bible verse of a lesson has a text in
// the lesson's language: a language other than English and Russian reads the translation the
// document names as its default, which its verses must carry.
TEST_F(SecondCatalogueTest, EveryLessonReadsItsVersesFromItsArchive)
{
    int lessons = 0;
    for (const std::string language : {"en", "ru", "ar"})
    {
        // The language as a child's device stores it, whatever languages this test knows.
        Settings::ResetForTests();
        ASSERT_TRUE(Settings::OpenStore(root / ("prefs-" + language + ".sqlite")));
        Settings::Store()->SetString("language", language);
        ASSERT_EQ(Settings::Language(), language);
        for (const fs::directory_entry& entry : fs::directory_iterator(LessonFolder(language)))
        {
            if (entry.path().extension() != ".json") continue;
            SCOPED_TRACE(entry.path().string());
            const std::string text = engine::FileSystem::ReadText(entry.path()).value_or("");
            const std::string zipped = ZippedText(fs::path(entry.path().string() + ".zip"));
            EXPECT_TRUE(zipped == text) << "the archive holds another text";
            const auto lesson = std::make_shared<Lesson>();
            lesson->number = std::stoi(entry.path().stem().string());
            lesson->language = language;
            ASSERT_TRUE(lesson->UpdateFromJson(zipped, Lesson::TaskParsing::FullTaskParsing));
            for (const auto* verses : {&lesson->keyVerses, &lesson->bibleTexts})
                for (const BibleVerse& verse : *verses)
                {
                    EXPECT_FALSE(verse.text.empty()) << "verse " << verse.id;
                    EXPECT_FALSE(verse.reference.empty()) << "verse " << verse.id;
                }
            ++lessons;
        }
    }
    EXPECT_EQ(lessons, 36);
}

} // namespace
} // namespace pelluvia::test
