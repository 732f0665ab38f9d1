/*
 * Checks how FileSystem recognises, skips and removes the temporary files that AtomicFileWriter
 * leaves when a write is cut short. Exact names are tested first, then the name a live writer
 * really uses, and last a folder tree that mixes temporaries with files that must stay.
 */
#include "engine/io/AtomicFileWriter.h"
#include "engine/io/FileSystem.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace engine
{
namespace
{

namespace fs = std::filesystem;

// The stream is a temporary, so the text is flushed and the file closed before the function
// returns, and sizes can be read at once.
void Write(const fs::path& file, std::string_view text)
{
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << text;
}

TEST(LeftoverTemporariesTest, OnlyTheWritersExactPatternIsATemporary)
{
    const struct
    {
        const char* name;
        bool temporary;
    } cases[] = {
        {".lesson-7.json.tmp-0123456789abcdef", true},
        {".a.tmp-ffffffffffffffff", true},
        {"lesson-7.json.tmp-0123456789abcdef", false},   // no leading dot
        {".lesson-7.json.tmp-0123456789abcde", false},   // 15 digits
        {".lesson-7.json.tmp-0123456789abcdef0", false}, // 17 digits
        {".lesson-7.json.tmp-0123456789ABCDEF", false},  // upper case is not written
        {".lesson-7.json.tmp-0123456789abcdeg", false},
        {".tmp-0123456789abcdef", false}, // no name
        {".lesson-7.json.tmp", false},
        {".hidden", false},
        {"lesson-7.json", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FileSystem::IsLeftoverTemporary(fs::path("/data/results") / c.name), c.temporary) << c.name;
}

// The writer's own temporary name must be the one recognised, or the start-up never removes it.
TEST(LeftoverTemporariesTest, AnOpenWritersTemporaryIsRecognised)
{
    ScopedTempFolder temp;
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(temp / "lesson-7.json"));
    // Until the write is finished the target does not exist, so the temporary is the only file. A
    // failed listing becomes an empty one, which the size check stops before front() is called.
    const auto files = FileSystem::ListFilesRecursive(temp.Path()).value_or(std::vector<fs::path>{});
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(FileSystem::IsLeftoverTemporary(files.front())) << files.front();
}

TEST(LeftoverTemporariesTest, RemovalTakesOnlyTemporariesAndSizesNeverCountThem)
{
    ScopedTempFolder temp;
    Write(temp / "results/lesson-7.json", "12345");
    Write(temp / "results/.lesson-7.json.tmp-0123456789abcdef", "1234567890");
    Write(temp / "lessons/12/.bg.ogg.tmp-fedcba9876543210", "1234567890");
    Write(temp / "lessons/12/bg.ogg", "123");
    Write(temp / "lessons/12/.bg.ogg.tmp-notatemporary", "1");

    // 5 + 3 + 1 bytes. The two temporaries of 10 bytes are left out, while
    // .bg.ogg.tmp-notatemporary counts as an ordinary file. Removing the temporaries must
    // therefore not change the sum.
    EXPECT_EQ(FileSystem::FolderSize(temp.Path()), 9u);
    EXPECT_EQ(FileSystem::RemoveLeftoverTemporaries(temp.Path()), 2u);
    EXPECT_EQ(FileSystem::FolderSize(temp.Path()), 9u);
    std::vector<std::string> left;
    for (const auto& file : FileSystem::ListFilesRecursive(temp.Path()).value_or(std::vector<fs::path>{}))
        left.push_back(fs::relative(file, temp.Path()).string());
    // The comparison includes the order, so the listing has to come sorted by path.
    EXPECT_EQ(left, (std::vector<std::string>{"lessons/12/.bg.ogg.tmp-notatemporary", "lessons/12/bg.ogg",
                                              "results/lesson-7.json"}));
    EXPECT_EQ(FileSystem::RemoveLeftoverTemporaries(temp.Path()), 0u);
    EXPECT_EQ(FileSystem::RemoveLeftoverTemporaries(temp / "missing"), 0u);
}

} // namespace
} // namespace engine
