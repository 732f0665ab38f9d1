/*
 * Checks that ZipArchive reads and extracts what ZipWriter builds and refuses archives that are
 * damaged, oversized or try to write outside their target. Most tests build the bytes in memory
 * with Build, open them with Open and compare the extracted folder through Tree. Some tests change
 * the built bytes or put end records together by hand, to get archives whose declared values do
 * not match their content. Unsafe names, links and declared limits must be refused before anything
 * is written, while damage found during extraction leaves the earlier files in place.
 */
#include "engine/io/ZipArchive.h"

#include "engine/io/FileSystem.h"
#include "engine/io/ZipWriter.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TextBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

// A writer that fails to finish records a non-fatal failure and yields an empty vector, which
// OpenMemory then refuses.
std::vector<std::uint8_t> Build(const std::function<void(ZipWriter&)>& fill)
{
    ZipWriter writer;
    fill(writer);
    auto bytes = writer.Finish();
    EXPECT_TRUE(bytes.has_value());
    return bytes.value_or(std::vector<std::uint8_t>());
}

// Takes the bytes by value and moves them on. A null result is recorded here, but the caller must
// still assert before using it.
std::unique_ptr<ZipArchive> Open(std::vector<std::uint8_t> bytes)
{
    auto archive = ZipArchive::OpenMemory(std::move(bytes));
    EXPECT_NE(archive, nullptr);
    return archive;
}

// Everything below `folder`, files and folders, relative and sorted.
std::vector<std::string> Tree(const fs::path& folder)
{
    std::vector<std::string> names;
    // A missing folder looks the same as an empty one, so tests that need the folder itself to be
    // absent check fs::exists.
    if (!fs::exists(folder)) return names;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        names.push_back(entry.path().lexically_relative(folder).string());
    std::sort(names.begin(), names.end());
    return names;
}

class ZipArchiveTest : public ::testing::Test
{
protected:
    LogCapture log;
    ScopedTempFolder temp;
};

TEST_F(ZipArchiveTest, RoundTripKeepsNamesSizesFoldersAndBytes)
{
    std::vector<std::uint8_t> binary(100'000);
    // A fixed pattern that varies from byte to byte, so shifted or swapped data would show and a
    // run can be repeated.
    for (std::size_t i = 0; i < binary.size(); ++i)
        binary[i] = static_cast<std::uint8_t>((i * 7919) >> 3);
    auto archive = Open(Build(
        [&](ZipWriter& zip)
        {
            zip.AddFolder("audio");
            // The last argument turns compression off, which is why both sizes of this entry are
            // equal below.
            zip.AddFile("audio/intro.ogg", binary, false);
            zip.AddFile("lekcja/źdźbło.json", std::string_view("{\"a\":1}"));
            zip.AddFile("empty.txt", std::string_view(""));
        }));
    ASSERT_NE(archive, nullptr);

    const auto& entries = archive->Entries();
    ASSERT_EQ(entries.size(), 4u);
    // The writer added the slash that marks a folder entry.
    EXPECT_EQ(entries[0].name, "audio/");
    EXPECT_TRUE(entries[0].isFolder);
    EXPECT_EQ(entries[1].name, "audio/intro.ogg");
    EXPECT_FALSE(entries[1].isFolder);
    EXPECT_EQ(entries[1].size, binary.size());
    EXPECT_EQ(entries[1].compressedSize, binary.size());
    EXPECT_EQ(entries[2].name, "lekcja/źdźbło.json");
    EXPECT_EQ(entries[2].size, 7u);

    const auto* json = archive->FindEntry("lekcja/źdźbło.json");
    ASSERT_NE(json, nullptr);
    EXPECT_EQ(archive->ReadEntry(json->index), test::TextBytes("{\"a\":1}"));
    EXPECT_EQ(archive->ReadEntry(1), binary);
    // An empty entry gives a present but empty vector, unlike a failed read, which gives no value.
    EXPECT_EQ(archive->ReadEntry(3), std::vector<std::uint8_t>());
    EXPECT_EQ(archive->FindEntry("missing"), nullptr);

    ASSERT_TRUE(archive->ExtractAll(temp / "out"));
    // "lekcja" has no folder entry of its own, so extraction has to create the parents a file
    // needs.
    EXPECT_EQ(Tree(temp / "out"), (std::vector<std::string>{"audio", "audio/intro.ogg", "empty.txt", "lekcja",
                                                            "lekcja/źdźbło.json"}));
    EXPECT_EQ(FileSystem::ReadBytes(temp / "out/audio/intro.ogg"), binary);
    EXPECT_EQ(FileSystem::ReadText(temp / "out/lekcja/źdźbło.json"), "{\"a\":1}");
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(ZipArchiveTest, OpensFromAFile)
{
    ASSERT_TRUE(FileSystem::WriteBytes(
        temp / "bundle.zip", Build([](ZipWriter& zip) { zip.AddFile("a.txt", std::string_view("hello")); })));
    auto archive = ZipArchive::OpenFile(temp / "bundle.zip");
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(archive->ReadEntry(0), test::TextBytes("hello"));
}

TEST_F(ZipArchiveTest, EmptyArchiveHasNoEntries)
{
    auto archive = Open(Build([](ZipWriter&) {}));
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->Entries().empty());
    EXPECT_TRUE(archive->ExtractAll(temp / "out"));
}

TEST_F(ZipArchiveTest, NonArchivesFailToOpen)
{
    EXPECT_EQ(ZipArchive::OpenMemory(test::TextBytes("not a zip at all, just text")), nullptr);
    EXPECT_EQ(ZipArchive::OpenMemory({}), nullptr);
    EXPECT_EQ(ZipArchive::OpenFile(temp / "missing.zip"), nullptr);
    ASSERT_TRUE(FileSystem::WriteText(temp / "empty.zip", ""));
    EXPECT_EQ(ZipArchive::OpenFile(temp / "empty.zip"), nullptr);
    // Four failed opens, one logged problem for each.
    EXPECT_EQ(log.Problems().size(), 4u);
}

class ZipArchiveUnsafeTest : public ::testing::TestWithParam<const char*>
{
};

TEST_P(ZipArchiveUnsafeTest, RejectsTheArchiveAndWritesNothing)
{
    LogCapture log;
    ScopedTempFolder temp;
    auto archive = Open(Build(
        [](ZipWriter& zip)
        {
            // The harmless entry comes first, so an empty folder afterwards shows that names are
            // checked before any file is written.
            zip.AddFile("ok.txt", std::string_view("fine"));
            zip.AddFile(GetParam(), std::string_view("escaped"));
        }));
    ASSERT_NE(archive, nullptr);
    // The target lies three levels below the temp folder so that relative escapes still land where
    // Tree can see them: "a/../../../evil.txt" would end up as deep/evil.txt. None of these
    // folders exist yet, and a refused archive must not create them.
    const fs::path target = temp / "deep/er/target";

    EXPECT_FALSE(archive->ExtractAll(target));
    EXPECT_EQ(Tree(temp.Path()), std::vector<std::string>());
    EXPECT_TRUE(log.Mentions("rejected archive"));
}

// Names with drive letters or backslashes are refused too, although Linux would take them as
// ordinary file names. "a/../../evil.txt" starts harmlessly and leaves the target only at its
// second step up.
INSTANTIATE_TEST_SUITE_P(Names, ZipArchiveUnsafeTest,
                         ::testing::Values("../evil.txt", "a/../../evil.txt", "a/../../../evil.txt",
                                           "/tmp/pelluvia-evil.txt", "C:/evil.txt", "c:evil.txt",
                                           "..\\evil.txt", "a\\..\\..\\evil.txt", "..", "./"));

TEST_F(ZipArchiveTest, RejectsLinkEntries)
{
    auto archive = Open(Build(
        [](ZipWriter& zip)
        {
            // If the link were created, the next entry would be written through it to /etc/passwd.
            zip.AddLink("link", "/etc");
            zip.AddFile("link/passwd", std::string_view("x"));
        }));
    ASSERT_NE(archive, nullptr);
    EXPECT_TRUE(archive->Entries()[0].isLink);
    EXPECT_FALSE(archive->ExtractAll(temp / "out"));
    EXPECT_FALSE(fs::exists(temp / "out"));
}

TEST_F(ZipArchiveTest, LimitsCapEntriesAndExpandedBytes)
{
    auto archive = Open(Build(
        [](ZipWriter& zip)
        {
            zip.AddFile("a.bin", std::string(600, 'a'));
            zip.AddFolder("f");
            zip.AddFile("f/b.bin", std::string(400, 'b'));
        }));
    ASSERT_NE(archive, nullptr);
    struct Case
    {
        std::uint64_t maxEntries;
        std::uint64_t maxTotalBytes;
        bool extracts;
    };
    // The archive has 3 entries, the folder included, and expands to 600 + 400 = 1000 bytes.
    // Limits are inclusive, so {3, 1000} just passes, and one entry or one byte less fails. Zero
    // means nothing is allowed, not that there is no limit.
    const Case cases[] = {
        {3, 1000, true}, {2, 1000, false}, {3, 999, false}, {0, 1000, false}, {3, 0, false}};
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(std::to_string(testCase.maxEntries) + " entries, " +
                     std::to_string(testCase.maxTotalBytes) + " bytes");
        const fs::path target = temp / "out";
        EXPECT_EQ(archive->ExtractAll(target, {testCase.maxEntries, testCase.maxTotalBytes}),
                  testCase.extracts);
        EXPECT_EQ(fs::exists(target), testCase.extracts);
        // Without this, the output of the first case would make the later checks for an absent
        // folder fail.
        fs::remove_all(target);
    }
}

// Patches every central-directory record's declared expanded size, as a hostile archive would.
void DeclareSize(std::vector<std::uint8_t>& zip, std::uint32_t size)
{
    // The signature of a central-directory record, whose fixed part is 46 bytes with the expanded
    // size at offset 24. Local headers and data stay as they are. The bound of 46 also keeps the
    // four written bytes inside the buffer. ZIP fields are little-endian, so copying `size` as it
    // lies in memory relies on a little-endian host.
    const std::uint8_t signature[] = {'P', 'K', 1, 2};
    for (std::size_t i = 0; i + 46 <= zip.size(); ++i)
        if (std::memcmp(zip.data() + i, signature, 4) == 0) std::memcpy(zip.data() + i + 24, &size, 4);
}

TEST_F(ZipArchiveTest, EntryExpandingBeyondItsDeclaredSizeFails)
{
    auto bytes = Build([](ZipWriter& zip) { zip.AddFile("bomb.bin", std::string(200'000, 'z')); });
    DeclareSize(bytes, 100);
    auto archive = Open(std::move(bytes));
    ASSERT_NE(archive, nullptr);
    ASSERT_EQ(archive->Entries()[0].size, 100u);

    EXPECT_FALSE(archive->ReadEntry(0));
    // The declared 100 bytes are well within the limit of 1000, so only counting the bytes that
    // really come out can stop this entry.
    EXPECT_FALSE(archive->ExtractAll(temp / "out", {10, 1000}));
    // Not even the part expanded before the failure may stay behind as a file.
    EXPECT_EQ(Tree(temp / "out"), std::vector<std::string>());
}

TEST_F(ZipArchiveTest, DamagedEntryIsNeverHalfWritten)
{
    auto bytes = Build(
        [](ZipWriter& zip)
        {
            zip.AddFile("good.txt", std::string_view("good"));
            // Stored without compression, so the run of q's can be found in the archive's bytes
            // and changing one alters the content, not a deflate stream.
            zip.AddFile("bad.txt", std::string(5000, 'q'), false);
        });
    // Flip one stored byte of the second entry: its CRC no longer matches.
    const std::string run(100, 'q');
    // The name "bad.txt" has no q, so the match starts in the content, and offset 50 lies inside
    // the matched run.
    const auto at = std::search(bytes.begin(), bytes.end(), run.begin(), run.end());
    ASSERT_NE(at, bytes.end());
    *(at + 50) = 'X';
    auto archive = Open(std::move(bytes));
    ASSERT_NE(archive, nullptr);

    EXPECT_FALSE(archive->ReadEntry(1));
    EXPECT_FALSE(archive->ExtractAll(temp / "out"));
    // A wrong CRC shows only when the entry is read, so the file extracted before it remains.
    EXPECT_EQ(Tree(temp / "out"), std::vector<std::string>{"good.txt"});
    EXPECT_EQ(FileSystem::ReadText(temp / "out/good.txt"), "good");
}

TEST_F(ZipArchiveTest, ReadEntryRefusesEntriesAboveTheCap)
{
    auto archive = Open(Build([](ZipWriter& zip) { zip.AddFile("big.bin", std::string(4096, 'b')); }));
    ASSERT_NE(archive, nullptr);
    // The cap is inclusive: 4096 bytes pass a cap of 4096 but not one of 4095.
    EXPECT_FALSE(archive->ReadEntry(0, 4095));
    EXPECT_TRUE(archive->ReadEntry(0, 4096));
    // The archive has one entry, so index 5 is out of range and gives no value.
    EXPECT_FALSE(archive->ReadEntry(5));
}

TEST_F(ZipArchiveTest, WriteFailureIsReportedAsFalse)
{
    auto archive = Open(Build(
        [](ZipWriter& zip)
        {
            zip.AddFile("lesson", std::string_view("a file"));
            // Both names are acceptable by themselves. The clash appears only on disk, where
            // "lesson" is already a file and can't become the parent folder, so that first file
            // stays.
            zip.AddFile("lesson/inside.json", std::string_view("needs lesson to be a folder"));
        }));
    ASSERT_NE(archive, nullptr);
    EXPECT_FALSE(archive->ExtractAll(temp / "out"));
    EXPECT_EQ(Tree(temp / "out"), std::vector<std::string>{"lesson"});

    ASSERT_TRUE(FileSystem::WriteText(temp / "file-as-target", "x"));
    EXPECT_FALSE(archive->ExtractAll(temp / "file-as-target"));
}

// Little-endian bytes of `value`, `width` of them, appended to `bytes`.
void Append(std::vector<std::uint8_t>& bytes, std::uint64_t value, int width)
{
    // The lowest byte goes first: 60,000 is 0xEA60, so with width 2 it becomes 60 EA in hex. The
    // width can be at most 8, since a shift by 64 bits is undefined.
    for (int i = 0; i < width; ++i)
        bytes.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// An end-of-central-directory record declaring `count` entries and no central directory.
std::vector<std::uint8_t> EndRecord(std::uint16_t count)
{
    std::vector<std::uint8_t> bytes = {'P', 'K', 5, 6};
    // Two 2-byte disk numbers, followed by the entry count for this disk and the count for the
    // whole archive.
    Append(bytes, 0, 4);
    Append(bytes, count, 2);
    Append(bytes, count, 2);
    // Directory size (4), directory offset (4) and comment length (2), which brings the record to
    // 22 bytes.
    Append(bytes, 0, 10);
    return bytes;
}

// A ZIP64 end record declaring `count`, its locator, and the classic record saturated.
std::vector<std::uint8_t> Zip64EndRecords(std::uint64_t count)
{
    std::vector<std::uint8_t> bytes = {'P', 'K', 6, 6};
    // The record's size without the signature and this field itself: 2 + 2 + 8 + 8 + 8 + 16 = 44.
    // The two values of 45 stand for version 4.5, the first with ZIP64.
    Append(bytes, 44, 8);
    Append(bytes, 45, 2);
    Append(bytes, 45, 2);
    Append(bytes, 0, 8);
    Append(bytes, count, 8);
    Append(bytes, count, 8);
    // The directory's size and offset, 8 bytes each.
    Append(bytes, 0, 16);
    // The locator: the disk number, the offset of the record above, which is 0 because that record
    // starts the buffer, and the number of disks.
    bytes.insert(bytes.end(), {'P', 'K', 6, 7});
    Append(bytes, 0, 4);
    Append(bytes, 0, 8); // the ZIP64 record's offset
    Append(bytes, 1, 4);
    // 0xFFFF in the classic count tells a reader to take the real one from the ZIP64 record.
    const auto classic = EndRecord(0xFFFF);
    bytes.insert(bytes.end(), classic.begin(), classic.end());
    return bytes;
}

TEST_F(ZipArchiveTest, TheDeclaredEntryCountIsReadFromTheEndRecords)
{
    auto commented = Build(
        [](ZipWriter& zip)
        {
            zip.AddFile("a.txt", std::string_view("a"));
            zip.AddFolder("f");
            zip.AddFile("f/b.txt", std::string_view("b"));
        });
    // A comment after the record: the signature is searched for, not assumed at the end.
    commented[commented.size() - 2] = 5;
    // The record ends with its 2-byte comment length, whose low byte was just set to 5 to match
    // these five letters.
    commented.insert(commented.end(), {'h', 'e', 'l', 'l', 'o'});
    auto saturated = EndRecord(0xFFFF);
    const struct
    {
        const char* what;
        std::vector<std::uint8_t> bytes;
        // No value means that no end record was found, which is different from a record that
        // declares zero entries.
        std::optional<std::uint64_t> count;
    } cases[] = {
        {"a written archive", Build([](ZipWriter& zip) { zip.AddFile("a.txt", std::string_view("a")); }), 1},
        {"a record followed by its comment", commented, 3},
        {"the record alone", EndRecord(60'000), 60'000},
        {"a ZIP64 record", Zip64EndRecords(70'000), 70'000},
        {"a saturated count without ZIP64 records", saturated, 0xFFFF},
        {"no record", std::vector<std::uint8_t>(100, 'x'), std::nullopt},
        {"shorter than a record", {'P', 'K', 5, 6}, std::nullopt},
        {"nothing", {}, std::nullopt},
    };
    // The count is taken from the end records alone, without opening the archive, so 60,000 is
    // reported although no directory exists. With 0xFFFF and no ZIP64 records, the count is taken
    // literally as 65,535.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ZipArchive::DeclaredEntryCount(c.bytes), c.count);
    }
}

} // namespace
} // namespace engine
