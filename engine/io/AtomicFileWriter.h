#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string_view>

namespace engine
{
class SyncBatch;

// Writes a file so that it is either wholly replaced or left as it was: bytes go to a
// temporary in the target's folder (".<name>.tmp-<random>"), and Commit fsyncs it and renames
// it over the target, then fsyncs the folder. Destroying the writer before Commit deletes the
// temporary. A crash of the process or machine may leave a stray temporary, never a
// half-written target.
// A writer made with a SyncBatch renames without syncing and records the target and its
// folder in the batch, which must outlive Commit: the target is whole for the running system
// at once, and after a machine crash once the batch has synced.
// Writes are unbuffered: hand over large blocks. Failures are logged as warnings and return
// false; after any failure the temporary is gone and the writer is closed.
class AtomicFileWriter final
{
public:
    AtomicFileWriter() = default;
    // Null syncs in every Commit, as the default writer does.
    explicit AtomicFileWriter(SyncBatch* deferredSyncs) : batch(deferredSyncs) {}
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // Creates the target's parent folders and the temporary. An open writer is discarded first.
    bool Open(const std::filesystem::path& file);
    bool Write(std::span<const std::uint8_t> bytes);
    bool Write(std::string_view text);
    // Makes the written bytes the target's content. The writer is closed afterwards either way.
    bool Commit();
    // Drops the temporary; the target keeps its old content.
    void Discard();
    bool IsOpen() const { return fd >= 0; }

private:
    bool Fail(std::string_view what);

    SyncBatch* batch = nullptr;
    int fd = -1;
    std::filesystem::path target;
    std::filesystem::path temporary;
};

} // namespace engine
