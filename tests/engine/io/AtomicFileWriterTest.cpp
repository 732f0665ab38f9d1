/*
 * Checks that AtomicFileWriter puts new content in place of a file in one step. The tests open a
 * writer on a target, write to it and then commit, discard or abandon it, and compare the target
 * with what it held before. They also count the entries left in the temporary folder, since a
 * stray temporary file would show up there. One test passes a SyncBatch, where Commit() still puts
 * the file in place but the syncing waits for batch.Sync().
 */
#include "engine/io/AtomicFileWriter.h"

#include "engine/io/FileSystem.h"
#include "engine/io/SyncBatch.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

class AtomicFileWriterTest : public ::testing::Test
{
protected:
    // Counts direct children only, files and folders alike, so one finished target gives 1 and a
    // temporary left beside it gives 2.
    std::size_t EntriesInFolder() const
    {
        return static_cast<std::size_t>(std::distance(std::filesystem::directory_iterator(temp.Path()),
                                                      std::filesystem::directory_iterator()));
    }

    LogCapture log;
    ScopedTempFolder temp;
};

TEST_F(AtomicFileWriterTest, TargetKeepsOldContentUntilCommit)
{
    const auto file = temp / "progress.json";
    ASSERT_TRUE(FileSystem::WriteText(file, "old"));

    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(writer.Write(std::string_view("new ")));
    ASSERT_TRUE(writer.Write(std::string_view("content")));
    // Both writes were accepted, yet a reader still sees the old text because nothing has been
    // committed.
    EXPECT_EQ(FileSystem::ReadText(file), "old");

    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(FileSystem::ReadText(file), "new content");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(AtomicFileWriterTest, AbandonedWriteLeavesNothingBehind)
{
    const auto file = temp / "progress.json";
    ASSERT_TRUE(FileSystem::WriteText(file, "old"));
    {
        AtomicFileWriter writer;
        ASSERT_TRUE(writer.Open(file));
        ASSERT_TRUE(writer.Write(std::string_view("half")));
    }
    EXPECT_EQ(FileSystem::ReadText(file), "old");
    EXPECT_EQ(EntriesInFolder(), 1u);

    AtomicFileWriter discarded;
    ASSERT_TRUE(discarded.Open(temp / "fresh.json"));
    discarded.Discard();
    // Discard() ends the write for good: a later Commit() has to fail and must not create the
    // target.
    EXPECT_FALSE(discarded.Commit());
    EXPECT_FALSE(FileSystem::Exists(temp / "fresh.json"));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(AtomicFileWriterTest, ReopeningDropsThePreviousTemporary)
{
    AtomicFileWriter writer;
    ASSERT_TRUE(writer.Open(temp / "first"));
    // The second Open() comes without a commit, so it must abandon the first write and its
    // temporary before starting anew.
    ASSERT_TRUE(writer.Open(temp / "second"));
    ASSERT_TRUE(writer.Write(std::string_view("2")));
    ASSERT_TRUE(writer.Commit());
    EXPECT_FALSE(FileSystem::Exists(temp / "first"));
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(AtomicFileWriterTest, TargetNamesUpToTheSystemLimitWork)
{
    // 255 bytes is the longest single name that common Linux file systems take, so a temporary
    // named by adding a suffix to the target's name would fail here.
    const auto file = temp / std::string(255, 'n');
    ASSERT_TRUE(FileSystem::WriteText(file, "long"));
    EXPECT_EQ(FileSystem::ReadText(file), "long");
    EXPECT_EQ(EntriesInFolder(), 1u);
}

TEST_F(AtomicFileWriterTest, DeferredWriterRenamesAtOnceAndLeavesTheSyncsToTheBatch)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "old.txt", "old"));
    // Declared outside the loop because the writers hold a pointer to it and it has to outlive
    // each of them.
    SyncBatch batch;
    // One name replaces an existing file, the other needs two new folders first.
    for (const char* name : {"old.txt", "new/deep/fresh.txt"})
    {
        SCOPED_TRACE(name);
        AtomicFileWriter writer(&batch);
        ASSERT_TRUE(writer.Open(temp / name));
        ASSERT_TRUE(writer.Write(std::string_view(name)));
        ASSERT_TRUE(writer.Commit());
        EXPECT_EQ(FileSystem::ReadText(temp / name), name);
    }
    // Both targets in place and no temporary left anywhere, though nothing is synced yet.
    const auto everything = std::distance(std::filesystem::recursive_directory_iterator(temp.Path()),
                                          std::filesystem::recursive_directory_iterator());
    EXPECT_EQ(everything, 4); // old.txt, new, new/deep, new/deep/fresh.txt
    EXPECT_FALSE(batch.IsEmpty());

    EXPECT_TRUE(batch.Sync());
    EXPECT_TRUE(batch.IsEmpty());
    EXPECT_EQ(FileSystem::ReadText(temp / "old.txt"), "old.txt");
    EXPECT_EQ(FileSystem::ReadText(temp / "new/deep/fresh.txt"), "new/deep/fresh.txt");
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(AtomicFileWriterTest, WritingWhenClosedFailsQuietly)
{
    AtomicFileWriter writer;
    // A writer that was never opened reports failure through its result alone and logs no problem.
    EXPECT_FALSE(writer.Write(std::string_view("x")));
    EXPECT_FALSE(writer.Commit());
    EXPECT_TRUE(log.Problems().empty());
}

} // namespace
} // namespace engine
