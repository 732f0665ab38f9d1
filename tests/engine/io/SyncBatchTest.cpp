/*
 * Checks that a sync which meets a missing file reports it once, fails as a whole and still
 * empties the batch.
 */
#include "engine/io/SyncBatch.h"

#include "engine/io/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(SyncBatchTest, GoneFileFailsTheSyncAndTheBatchIsCleared)
{
    LogCapture log;
    ScopedTempFolder temp;
    ASSERT_TRUE(FileSystem::WriteText(temp / "kept.txt", "kept"));
    SyncBatch batch;
    batch.AddFile(temp / "gone.txt");
    batch.AddFile(temp / "kept.txt");
    batch.AddFolder(temp.Path());

    EXPECT_FALSE(batch.Sync());
    EXPECT_TRUE(log.Mentions("gone.txt"));
    EXPECT_EQ(log.Problems().size(), 1u);
    EXPECT_TRUE(batch.IsEmpty());
    // An empty batch succeeds, so the missing file is not tried again.
    EXPECT_TRUE(batch.Sync());
}

} // namespace
} // namespace engine
