#pragma once

#include "engine/core/Routine.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine
{
class Worker;
}

namespace pelluvia
{

// Extracts ZIP archives held in memory. Every extraction keeps its own report (outcome, summary
// line, error text, entry list), so overlapping extractions never see each other's results and
// the worker thread shares nothing with the main thread but its own report.
//
// Safety: an archive is checked whole before anything is written. An entry name that would
// leave the destination (absolute, "..", drive letter, backslash), a link entry, two file
// entries of the same name (a damaged archive), more than maxEntries entries, more than
// maxTotalBytes declared expanded bytes, more than maxExpansionRatio times the archive's own
// size or more than the free space rejects the archive with nothing written. Each file is written to a
// temporary and renamed into place, so a failed or interrupted extraction never leaves a half-written file;
// files completed before a failure stay. An archive's files are synced to disk together, once,
// before success is reported; a failed sync fails the extraction.
class Unzipper final
{
public:
    struct Report
    {
        bool success = false;
        // "Unzipped into <bytes> bytes of <files> files, success=True|False".
        std::string logTxt;
        // Why the extraction failed; "" on success.
        std::string errTxt;
        // A write or the sync failed because the disk filled (ENOSPC), not the archive.
        bool diskFull = false;
        // Archive-relative names of the extracted files (folder entries excluded), in archive order.
        std::vector<std::string> filePathsLst;
    };

    // Limits of one archive.
    static inline std::uint64_t maxEntries = 20'000;
    static inline std::uint64_t maxTotalBytes = 512ull << 20;
    // Declared expanded bytes per byte of the archive; lesson assets reach about 10.
    static constexpr std::uint64_t maxExpansionRatio = 100;

    Unzipper();
    ~Unzipper();
    Unzipper(const Unzipper&) = delete;
    Unzipper& operator=(const Unzipper&) = delete;

    // Extracts every file into destinationDirectory (an absolute folder), keeping the entries'
    // folders unless woDir. The report, when asked for, receives this extraction's texts.
    static bool Unzip(std::span<const std::uint8_t> bytes, const std::string& destinationDirectory,
                      bool woDir, Report* report = nullptr);
    // The text of the archive's first entry; nullopt for missing, 4-byte-or-shorter or
    // unreadable archives, when the first entry is a folder and when it is a link (warned as one).
    static std::optional<std::string> UnzipOneFile(std::span<const std::uint8_t> bytes);
    // Writes the report's texts to the log: the error as a warning when res is false.
    static void LogResult(const Report& report, bool res);

    // A routine for the caller's component: extracts on a worker thread and checks a done
    // flag once per frame; then `result` and LastReport() hold the outcome. The instance must
    // outlive the routine (its owner runs both); destroying it mid-extraction cancels the
    // extraction and waits only for the entry being written.
    engine::Routine UnzipAsync(std::vector<std::uint8_t> bytes, std::string destinationDirectory);
    // Stops the running asynchronous extraction before its next entry, without waiting: it then
    // fails ("cancelled"); the entries already written stay, each complete. Nothing when none runs.
    void Cancel();

    // Outcome of this instance's last asynchronous extraction.
    bool result = false;
    const Report& LastReport() const { return lastReport; }

private:
    Report lastReport;
    // Shared with the running extraction's thread, which reads it between entries.
    std::shared_ptr<std::atomic<bool>> cancelled;
    std::unique_ptr<engine::Worker> worker;
};

} // namespace pelluvia
