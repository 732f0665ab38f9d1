/*
 * Feeds hostile ZIP archives to Unzipper and checks both its verdict and what it leaves on disk.
 * The first test walks a table of generated archives, extracts each into its own folder and
 * compares the return value, the report, the log and the files found. The others cover a link met
 * by the single-file read, and a disk that fills midway, where the report must tell a full disk
 * from a broken archive.
 */
#include "StorageFixture.h"

#include "tests/support/HostileInputs.h"
#include "tests/support/ScopedTempFolder.h"

#include "storage/Unzipper.h"

#include "engine/io/FileSystem.h"
#include "engine/io/ZipWriter.h"

#include <functional>
#include <string>

#include <sys/mount.h>

namespace
{

using engine::LogLevel;
using pelluvia::Unzipper;

// Hostile archives are written in `inputs`; each extraction goes to a fresh folder below
// `work`, so anything written beside the target shows.
class HostileArchivesTest : public test::StorageFixture
{
protected:
    std::vector<std::uint8_t> ReadInput(const std::filesystem::path& file)
    {
        // A file that cannot be read comes back as an empty vector, which the caller's check for
        // empty bytes turns into a failure instead of an archive refused for the wrong reason.
        return engine::FileSystem::ReadBytes(file).value_or(std::vector<std::uint8_t>{});
    }

    // Every file below `work`, relative to it.
    std::vector<std::string> FilesUnderWork() const
    {
        std::vector<std::string> names;
        for (const auto& file : engine::FileSystem::ListFilesRecursive(work.Path())
                                    .value_or(std::vector<std::filesystem::path>{}))
            names.push_back(std::filesystem::relative(file, work.Path()).string());
        return names;
    }

    engine::ScopedTempFolder inputs{"pelluvia-hostile-archives"};
    engine::ScopedTempFolder work{"pelluvia-hostile-archives-out"};
};

TEST_F(HostileArchivesTest, EachHostileArchiveIsRefusedWithNothingWrittenOrTolerated)
{
    const auto& in = inputs.Path();
    const struct
    {
        const char* name;
        std::function<std::filesystem::path()> write;
        const char* warning;            // "" when tolerated
        std::vector<std::string> files; // expected below the target when tolerated
    } cases[] = {
        {"1 GiB bomb", [&] { return test::WriteZipBomb(in); }, "expands beyond the limit", {}},
        {"16 MiB bomb: within the total, over the ratio",
         [&] { return test::WriteZipBomb(in, 16u << 20); },
         "expands more than 100 times its size",
         {}},
        {"600 MiB in 600 entries",
         [&] { return test::WriteManyEntriesZip(in); },
         "expands beyond the limit",
         {}},
        {"10 MiB in 10 entries",
         [&] { return test::WriteManyEntriesZip(in, 10); },
         "",
         {"text-000.txt", "text-001.txt", "text-002.txt", "text-003.txt", "text-004.txt", "text-005.txt",
          "text-006.txt", "text-007.txt", "text-008.txt", "text-009.txt"}},
        {"duplicate names",
         [&] { return test::WriteDuplicateNameZip(in); },
         "damaged archive: entry \"lesson.json\" appears twice",
         {}},
        {"symbolic link", [&] { return test::WriteSymlinkZip(in); }, "link entry \"link\"", {}},
    };
    int round = 0;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const auto bytes = ReadInput(c.write());
        ASSERT_FALSE(bytes.empty());
        // A number per round keeps the targets apart: the fourth case, round 3, extracts into
        // target-3.
        const std::filesystem::path target = work / ("target-" + std::to_string(round++));
        const bool tolerated = std::string(c.warning).empty();
        log.Clear();
        Unzipper::Report report;
        EXPECT_EQ(Unzipper::Unzip(bytes, target.string(), false, &report), tolerated);
        EXPECT_EQ(report.success, tolerated);
        if (tolerated)
        {
            EXPECT_TRUE(log.Problems().empty());
            EXPECT_EQ(report.filePathsLst, c.files);
            std::vector<std::string> written;
            // FilesUnderWork names files relative to `work`, so the expected names get the target
            // folder in front, such as target-3/text-000.txt.
            for (const auto& name : c.files)
                written.push_back((target.filename() / name).string());
            auto found = FilesUnderWork();
            std::sort(found.begin(), found.end());
            EXPECT_EQ(found, written);
            // The refused cases that follow expect `work` to hold no files, so what this case
            // extracted has to go first.
            std::filesystem::remove_all(target);
        }
        else
        {
            EXPECT_NE(report.errTxt.find(c.warning), std::string::npos) << report.errTxt;
            EXPECT_EQ(log.Count(LogLevel::Warning, c.warning), 1);
            EXPECT_TRUE(report.filePathsLst.empty());
            EXPECT_TRUE(FilesUnderWork().empty());
        }
    }
}

TEST_F(HostileArchivesTest, ALinkReadAsTheOneFileIsReportedAsALink)
{
    engine::ZipWriter writer;
    ASSERT_TRUE(writer.AddLink("lesson.json", "../../outside"));
    ASSERT_TRUE(writer.AddFile("other.json", std::string_view("{}")));
    const auto bytes = writer.Finish();
    ASSERT_TRUE(bytes.has_value());
    log.Clear();
    EXPECT_EQ(Unzipper::UnzipOneFile(*bytes), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Warning, "the entry is a link, not a file"), 1);
    // Being a link is a reason of its own: the archive must not be called damaged as well.
    EXPECT_EQ(log.Count(LogLevel::Warning, "damaged"), 0);
}

// A disk that fills while the files are written (the free-space check has nothing to go on)
// is told apart from a damaged archive.
TEST_F(HostileArchivesTest, ADiskThatFillsDuringExtractionIsReportedAsFull)
{
    const std::filesystem::path disk = work / "disk";
    std::filesystem::create_directories(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here";
    // Declared once the mount has succeeded, so a skipped run unmounts nothing, while a failed
    // assertion further down still does. It also runs before the fixture's `work` member is
    // destroyed.
    struct Unmount
    {
        std::filesystem::path at;
        ~Unmount() { ::umount(at.c_str()); }
    } unmount{disk};
    engine::ZipWriter writer;
    // 600 << 10 is 614,400 bytes. One such file is smaller than the 1,048,576-byte disk but two
    // need 1,228,800, so the room runs out while files are being written.
    std::vector<std::uint8_t> noise(600 << 10);
    std::uint32_t state = 1;
    // The state wraps modulo 2^32 and its top byte is taken: from 1 the first step gives
    // 1015568748, hence byte 60. The fixed seed repeats the same noise in each run.
    for (auto& byte : noise)
        byte = static_cast<std::uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    for (const char* name : {"a.bin", "b.bin", "c.bin"})
        ASSERT_TRUE(writer.AddFile(name, noise, false));
    const auto bytes = writer.Finish();
    ASSERT_TRUE(bytes.has_value());

    pelluvia::Storage::SetFreeSpaceStandIn(pelluvia::Storage::NO_INFORMATION_AVAILABLE);
    Unzipper::Report report;
    EXPECT_FALSE(Unzipper::Unzip(*bytes, (disk / "target").string(), false, &report));
    pelluvia::Storage::SetFreeSpaceStandIn(std::nullopt);
    EXPECT_TRUE(report.diskFull) << report.errTxt;

    Unzipper::Report damaged;
    std::vector<std::uint8_t> broken = *bytes;
    broken[100] ^= 0xFF; // inside the first entry's data: its CRC fails
    // Extracted beside the mounted disk, not onto it, so the small disk plays no part in this
    // failure.
    EXPECT_FALSE(Unzipper::Unzip(broken, (work / "target").string(), false, &damaged));
    EXPECT_FALSE(damaged.diskFull);
}

} // namespace
