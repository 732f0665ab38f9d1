/*
 * Checks that FileSyncer works through the batches handed to it in order, and that both Finish()
 * and destruction wait until they are done. Batches that name a missing file leave a warning each,
 * so the captured log serves as the record of what was synced and in which order.
 */
#include "engine/io/FileSyncer.h"

#include "engine/io/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <string>

namespace engine
{
namespace
{

// A batch naming a file that is gone: syncing it logs a warning with the name, which shows
// that, and when, the batch was synced.
SyncBatch BatchWithGoneFile(const ScopedTempFolder& temp, const std::string& name)
{
    SyncBatch batch;
    batch.AddFile(temp / name);
    batch.AddFolder(temp.Path());
    return batch;
}

TEST(FileSyncerTest, BatchesAreSyncedInTheOrderTheyCameAndFinishWaitsForThem)
{
    LogCapture log;
    ScopedTempFolder temp;
    FileSyncer syncer;
    SyncBatch written;
    ASSERT_TRUE(FileSystem::WriteText(temp / "results.json", "{\"stars\":3}", &written));
    syncer.Sync(std::move(written));
    // Reads the batch after the move on purpose: handing it over must leave the caller's batch
    // empty and not merely unspecified.
    EXPECT_TRUE(written.IsEmpty());
    for (const char* name : {"first.json", "second.json", "third.json"})
        syncer.Sync(BatchWithGoneFile(temp, name));
    // An empty batch is accepted and adds no problem, so the count below stays at 3.
    syncer.Sync(SyncBatch());

    // The log may be read only after this call, since until then batches can still be pending.
    syncer.Finish();
    EXPECT_EQ(syncer.Pending(), 0u);
    // An ASSERT, because the lines below index three entries.
    ASSERT_EQ(log.Problems().size(), 3u);
    EXPECT_NE(log.Problems()[0].find("first.json"), std::string::npos);
    EXPECT_NE(log.Problems()[1].find("second.json"), std::string::npos);
    EXPECT_NE(log.Problems()[2].find("third.json"), std::string::npos);
    EXPECT_EQ(FileSystem::ReadText(temp / "results.json"), "{\"stars\":3}");
}

TEST(FileSyncerTest, DestructionSyncsWhatIsStillPending)
{
    LogCapture log;
    ScopedTempFolder temp;
    {
        FileSyncer syncer;
        // Twenty batches make it likely that some are still waiting when the scope ends, and the
        // destructor must not drop them.
        for (int i = 0; i < 20; ++i)
            syncer.Sync(BatchWithGoneFile(temp, "lesson" + std::to_string(i) + ".json"));
    }
    EXPECT_EQ(log.Problems().size(), 20u);
    EXPECT_TRUE(log.Mentions("lesson19.json"));
}

} // namespace
} // namespace engine
