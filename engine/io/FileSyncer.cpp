/*
 * Runs a single-consumer queue: Sync appends under the mutex and wakes the worker, which syncs the
 * front batch with the mutex released and then wakes Finish.
 */
#include "engine/io/FileSyncer.h"

namespace engine
{

FileSyncer::~FileSyncer()
{
    // Must come before the members are destroyed, as the jthread's destructor requests a stop that
    // ends the loop once the queue is empty.
    Finish();
}

void FileSyncer::Sync(SyncBatch&& batch)
{
    if (batch.IsEmpty()) return;
    {
        std::lock_guard lock(mutex);
        batches.push_back(std::move(batch));
        // Started under the lock, so two first callers cannot both create a worker.
        if (!worker.joinable()) worker = std::jthread([this](std::stop_token stop) { Work(stop); });
    }
    queued.notify_one();
}

std::size_t FileSyncer::Pending() const
{
    std::lock_guard lock(mutex);
    return batches.size();
}

void FileSyncer::Finish()
{
    std::unique_lock lock(mutex);
    synced.wait(lock, [this] { return batches.empty(); });
}

void FileSyncer::Work(std::stop_token stop)
{
    std::unique_lock lock(mutex);
    while (queued.wait(lock, stop, [this] { return !batches.empty(); }))
    {
        // Only this thread removes batches, so the front stays put while the lock is let go.
        SyncBatch& batch = batches.front();
        lock.unlock();
        batch.Sync();
        lock.lock();
        // Removed only after syncing, so Pending and Finish still count the batch in progress.
        batches.pop_front();
        synced.notify_all();
    }
}

} // namespace engine
