#pragma once

#include "engine/core/FrameSystem.h"
#include "engine/io/SyncBatch.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <stop_token>
#include <thread>

namespace engine
{

// Makes written files durable on a worker thread, so that a frame which saves a few files does
// not wait for the disk: writers fill a SyncBatch (the files are whole for the running system at
// once) and hand it over, and the worker syncs the batches one after the other in the order they
// came. Until a batch is synced a machine crash may leave its files empty or missing, as
// SyncBatch says; a crash of the process loses nothing.
//
// A system of the world (World::AddSystem); any thread may hand over batches. The worker starts
// with the first batch. Destruction syncs whatever is still pending before it returns.
// Sync failures are logged by SyncBatch.
class FileSyncer final : public FrameSystem
{
public:
    FileSyncer() = default;
    ~FileSyncer() override;
    FileSyncer(const FileSyncer&) = delete;
    FileSyncer& operator=(const FileSyncer&) = delete;

    // Takes over what `batch` recorded, leaving it empty. An empty batch is ignored.
    void Sync(SyncBatch&& batch);
    // Batches handed over and not yet synced, the one being synced included.
    std::size_t Pending() const;
    // Waits until every batch handed over so far is synced.
    void Finish();

private:
    void Work(std::stop_token stop);

    mutable std::mutex mutex;
    // A batch came (to the worker) or one was synced (to Finish).
    std::condition_variable_any queued;
    std::condition_variable synced;
    // Handed over, the front one while the worker syncs it.
    std::deque<SyncBatch> batches;
    // Last: stopped and joined before the queue it reads goes.
    std::jthread worker;
};

} // namespace engine
