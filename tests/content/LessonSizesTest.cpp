/*
 * Checks the table of lesson sizes first alone, encoded and decoded in memory, then through the
 * static functions of Lesson, which keep it in the shared catalogue and in a data file. A record
 * is six bytes: a 16-bit lesson number, then a 32-bit size, both low byte first.
 */
#include "content/LessonSizes.h"

#include "tests/content/ContentTest.h"

#include <gtest/gtest.h>

namespace pelluvia::test
{
namespace
{

using Bytes = std::vector<std::uint8_t>;

class LessonSizesTest : public ContentTest
{
};

TEST_F(LessonSizesTest, WritesRecordsInEntryOrderAsTheFileFormat)
{
    LessonSizes sizes;
    sizes.Set(12, 999);
    sizes.Set(300, 700);
    const Bytes expected = {0x0C, 0x00, 0xE7, 0x03, 0x00, 0x00, 0x2C, 0x01, 0xBC, 0x02, 0x00, 0x00};
    EXPECT_EQ(sizes.Encode(), expected);

    const std::string file = Fixture("lessonsSizes.byte");
    EXPECT_EQ(Bytes(file.begin(), file.end()), expected);
    LessonSizes read;
    read.Decode(expected);
    EXPECT_EQ(read.Entries(), sizes.Entries());
}

TEST_F(LessonSizesTest, ReadingKeepsTheWholeRecordsOfADamagedFile)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::vector<LessonSizes::Entry> entries;
        int logLines;
    };
    // Thirteen bytes are two whole records and one stray byte, which is dropped and logged. When
    // number 5 comes twice, its first size, 1, is kept and reading goes on to number 6.
    const Case cases[] = {
        {"13 bytes", {0x0C, 0, 0xE7, 3, 0, 0, 0x2C, 1, 0xBC, 2, 0, 0, 0x55}, {{12, 999}, {300, 700}}, 1},
        {"empty", {}, {}, 0},
        {"repeated number", {5, 0, 1, 0, 0, 0, 5, 0, 2, 0, 0, 0, 6, 0, 3, 0, 0, 0}, {{5, 1}, {6, 3}}, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::LogCapture lines;
        LessonSizes sizes;
        // This entry must be gone after Decode, even for empty input: decoding replaces the table.
        sizes.Set(77, 1);
        sizes.Decode(c.bytes);
        EXPECT_EQ(sizes.Entries(), c.entries);
        EXPECT_EQ(lines.Count(engine::LogLevel::Log, "lessonSizes.byte file has wrong size: "), c.logLines);
    }
}

TEST_F(LessonSizesTest, LargeNumbersAndSizesKeepTheirLowBits)
{
    LessonSizes sizes;
    // 65539 keeps 16 bits and becomes 3; 2^32 + 10 keeps 32 bits and becomes 10.
    sizes.Set(65536 + 3, (std::int64_t{1} << 32) + 10);
    ASSERT_TRUE(sizes.Get(3));
    EXPECT_EQ(*sizes.Get(3), 10u);
}

TEST_F(LessonSizesTest, TheLessonTableLoadsSavesAndTellsAMissingFile)
{
    EXPECT_FALSE(Lesson::LoadLessonsSizesDict());
    WriteData("/lessonsSizes.byte", "");
    EXPECT_TRUE(Lesson::LoadLessonsSizesDict()); // empty file: nothing to recompute
    EXPECT_TRUE(Lesson::catalogue.lessonsSizes.Entries().empty());

    Lesson::SetLessonSizeToDict(12, 999);
    Lesson::SetLessonSizeToDict(300, 700);
    Lesson::SaveLessonsSizesDict();
    // Emptying the table in memory makes the next load prove that the sizes came back from the
    // file.
    Lesson::catalogue.lessonsSizes.Clear();
    ASSERT_TRUE(Lesson::LoadLessonsSizesDict());
    EXPECT_EQ(Lesson::GetLessonSizeFromDict(300), 700);
    EXPECT_EQ(Lesson::GetAllLessonsSizeFromDict(false), 1699);

    WriteData("/lessons/audios/40/a.ogg", std::string(25, 'a'));
    WriteData("/lessons/images/raster/40/320/b.png", std::string(5, 'b'));
    EXPECT_EQ(Lesson::GetLessonSizeFromDict(40), 30); // measured when absent
    // The first removal succeeds because measuring also stored the 25 + 5 bytes under 40; the
    // second finds nothing.
    EXPECT_TRUE(Lesson::RemoveLessonSizeFromDict(40));
    EXPECT_FALSE(Lesson::RemoveLessonSizeFromDict(40));

    Lesson::ClearLessonsSizesInfo();
    EXPECT_FALSE(DataExists("/lessonsSizes.byte"));
    EXPECT_TRUE(Lesson::catalogue.lessonsSizes.Entries().empty());
}

} // namespace
} // namespace pelluvia::test
