// The hostile archives as libzip reads them back: the sizes and ratios that readers' limits are
// tested against, and contents whose CRCs check out, so a reader's refusal is never due to a
// broken archive.
#include "tests/support/HostileInputs.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <zip.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace test
{
namespace
{

using Archive = std::unique_ptr<zip_t, decltype(&zip_discard)>;

// The handle is released through zip_discard, which closes the archive without writing anything
// back. A failed open only records a non-fatal failure and returns null, so callers assert on the
// result before they use it.
Archive Open(const std::filesystem::path& file)
{
    int error = 0;
    Archive archive(zip_open(file.c_str(), ZIP_RDONLY, &error), &zip_discard);
    EXPECT_TRUE(archive) << file << ": libzip error " << error;
    return archive;
}

// zip_stat_init runs first so that a failed lookup returns an initialised struct instead of stack
// garbage. The failure is non-fatal, and the caller's own size checks then run on that struct.
zip_stat_t Stat(zip_t* archive, zip_uint64_t index)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    EXPECT_EQ(zip_stat_index(archive, index, 0, &stat), 0);
    return stat;
}

// The entry's first piece (up to 1 MiB), with its length in `total`. Reads it to its end, where
// libzip fails the read when the CRC is wrong.
std::string Read(zip_t* archive, zip_uint64_t index, std::uint64_t& total)
{
    // The entry handle is local, so it is closed before the caller's archive is discarded. A null
    // handle is never passed to zip_fclose.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, index, 0), &zip_fclose);
    EXPECT_TRUE(file);
    std::string first;
    total = 0;
    std::vector<char> buffer(std::size_t{1} << 20);
    // `file` does not change inside the loop. The condition only skips the loop after a failed
    // open, and the break ends it at 0 (end of entry) or -1 (read error).
    while (file)
    {
        const zip_int64_t count = zip_fread(file.get(), buffer.data(), buffer.size());
        EXPECT_GE(count, 0) << zip_strerror(archive);
        if (count <= 0) break;
        // Only the first piece is kept, while `total` counts them all, so a large entry never sits
        // in memory whole.
        if (first.empty()) first.assign(buffer.data(), static_cast<std::size_t>(count));
        total += static_cast<std::uint64_t>(count);
    }
    return first;
}

class HostileInputsTest : public ::testing::Test
{
protected:
    engine::ScopedTempFolder folder{"pelluvia-hostile"};
};

constexpr std::uint64_t mib = std::uint64_t{1} << 20;

TEST_F(HostileInputsTest, ZipBombExpandsToOneGibAtOverAHundredTimes)
{
    const auto file = WriteZipBomb(folder.Path());
    // Deflate shrinks data by a factor of at most about 1032, so 1 GiB of zeros needs roughly 1
    // MiB. The 2 MiB bound leaves room for the zip records.
    EXPECT_LT(std::filesystem::file_size(file), 2 * mib);
    const Archive archive = Open(file);
    ASSERT_TRUE(archive);
    ASSERT_EQ(zip_get_num_entries(archive.get(), 0), 1);
    const zip_stat_t stat = Stat(archive.get(), 0);
    EXPECT_EQ(stat.size, 1024 * mib);
    // Multiplying the compressed size avoids the rounding of an integer division, and a division
    // by zero.
    EXPECT_GT(stat.size, 100 * stat.comp_size);
}

// Sizes around the 258-byte copies the stream is made of; reading 1 GiB would take seconds.
TEST_F(HostileInputsTest, ZipBombsReadBackAsZerosWithTheirCrc)
{
    // A deflate copy needs an earlier byte to copy from, so 259 zeros are one literal plus one
    // full 258-byte copy, and 258 and 260 fall on either side. The last size leaves a remainder
    // and takes several reads.
    for (const std::uint32_t size : {0u, 1u, 258u, 259u, 260u, 16u << 20, (16u << 20) + 1000u})
    {
        SCOPED_TRACE(size);
        const Archive archive = Open(WriteZipBomb(folder / std::to_string(size), size));
        ASSERT_TRUE(archive);
        std::uint64_t total = 0;
        const std::string first = Read(archive.get(), 0, total);
        EXPECT_EQ(total, size);
        // The expected string takes its length from `first`, so this line checks content only. The
        // length is covered by `total`, and bytes after the first piece by the CRC.
        EXPECT_EQ(first, std::string(first.size(), '\0'));
    }
}

TEST_F(HostileInputsTest, ManyEntriesExpandOver512MibEachUnderAHundredTimes)
{
    const Archive archive = Open(WriteManyEntriesZip(folder.Path()));
    ASSERT_TRUE(archive);
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    EXPECT_EQ(entries, 600);
    std::uint64_t expanded = 0;
    for (zip_int64_t i = 0; i < entries; ++i)
    {
        const zip_stat_t stat = Stat(archive.get(), static_cast<zip_uint64_t>(i));
        EXPECT_EQ(stat.size, manyEntriesEntryBytes);
        // With each ratio between 20 and 100, a limit of 100 per entry lets these through, and
        // only a limit on the sum can stop them. Passing 512 MiB with 600 entries takes more than
        // 894,784 bytes in each.
        EXPECT_LT(stat.size, 100 * stat.comp_size);
        EXPECT_GT(stat.size, 20 * stat.comp_size);
        expanded += stat.size;
    }
    EXPECT_GT(expanded, 512 * mib);
    std::uint64_t total = 0;
    // Only the last entry is really expanded. For the others the sizes in the directory are
    // enough.
    const std::string text = Read(archive.get(), static_cast<zip_uint64_t>(entries - 1), total);
    EXPECT_EQ(total, manyEntriesEntryBytes);
    EXPECT_EQ(text.find_first_not_of("abcdefghijklmnopqrstuvwxyz "), std::string::npos);
}

TEST_F(HostileInputsTest, DuplicateNamesAndSymlinkAreWhatLibzipSees)
{
    struct Entry
    {
        std::string name;
        std::string content;
        mode_t type;
    };
    const struct
    {
        std::filesystem::path file;
        std::vector<Entry> entries;
    } cases[] = {
        {WriteDuplicateNameZip(folder.Path()),
         {{"lesson.json", "first", S_IFREG}, {"lesson.json", "second", S_IFREG}}},
        {WriteSymlinkZip(folder.Path()),
         {{"readme.txt", "a file beside the link\n", S_IFREG}, {"link", "../../outside", S_IFLNK}}},
    };
    for (const auto& [file, entries] : cases)
    {
        SCOPED_TRACE(file.filename().string());
        const Archive archive = Open(file);
        ASSERT_TRUE(archive);
        ASSERT_EQ(zip_get_num_entries(archive.get(), 0), static_cast<zip_int64_t>(entries.size()));
        for (std::size_t i = 0; i < entries.size(); ++i)
        {
            // zip_get_name returns null on failure, which std::string must not be built from. The
            // empty fallback fails the comparison instead.
            const char* name = zip_get_name(archive.get(), i, 0);
            EXPECT_EQ(std::string(name ? name : ""), entries[i].name);
            zip_uint8_t system = 0;
            zip_uint32_t attributes = 0;
            ASSERT_EQ(zip_file_get_external_attributes(archive.get(), i, 0, &system, &attributes), 0);
            EXPECT_EQ(system, ZIP_OPSYS_UNIX);
            // For entries made on Unix the high 16 bits hold the file mode, which is why `system`
            // is checked first. A link with mode 0120777 is 0xA1FF, and masked with S_IFMT it
            // gives 0xA000, S_IFLNK.
            EXPECT_EQ((attributes >> 16) & S_IFMT, entries[i].type);
            std::uint64_t total = 0;
            // A symlink entry stores its target path as its content. Reading by index also tells
            // the two entries with the same name apart.
            EXPECT_EQ(Read(archive.get(), i, total), entries[i].content);
        }
    }
}

} // namespace
} // namespace test
