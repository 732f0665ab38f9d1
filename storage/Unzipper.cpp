#include "storage/Unzipper.h"

#include "app/Dbg.h"
#include "app/ExtensionMethods.h"
#include "storage/Storage.h"

#include "engine/core/Worker.h"
#include "engine/io/FileSystem.h"
#include "engine/io/SyncBatch.h"
#include "engine/io/ZipArchive.h"

#include <cerrno>
#include <optional>
#include <set>
#include <string_view>
#include <system_error>
#include <utility>

namespace pelluvia
{

namespace
{

std::string LastComponent(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

std::string Summary(std::uint64_t bytes, std::uint64_t files, bool success)
{
    return "Unzipped into " + std::to_string(bytes) + " bytes of " + std::to_string(files) +
           " files, success=" + ExtensionMethods::TrueFalse(success);
}

// The error texts of an extraction. Failures of the disk or the file system are input/output
// errors; a damaged or refused archive is any other error.
constexpr std::string_view ioErrorType = "IOException";
constexpr std::string_view dataErrorType = "ZipException";

// A failure while copying one entry's data into its file.
std::string CopyError(const std::string& fileName, bool ioError, std::string_view message)
{
    return (ioError ? "Cannot unpack " : "Some exception occurred while unpacking ") +
           ExtensionMethods::Quoted(fileName) + ", " + std::string(ioError ? ioErrorType : dataErrorType) +
           ": " + ExtensionMethods::Quoted(message) + ".";
}

// A failure outside an entry's copy: reading the archive, checking it or saving the files.
std::string ArchiveError(bool ioError, std::string_view message)
{
    return (ioError ? std::string(ioErrorType) : std::string("Some exception")) +
           " occurred while unpacking file from archive: " + ExtensionMethods::Quoted(message) + ".";
}

// The system's text for errno, or a fallback when no error number was set.
std::string SystemError(int error, std::string_view fallback)
{
    return error != 0 ? std::generic_category().message(error) : std::string(fallback);
}

// A refused archive or entry; nothing of the archive is written.
bool Reject(Unzipper::Report& report, std::string_view why, bool ioError = false)
{
    report.errTxt = ArchiveError(ioError, why);
    return false;
}

// The archive in `bytes`, or null with the reason in the report. The count the archive
// declares at its end is checked first: opening lists every entry in memory, several times
// the archive's own size for tens of thousands of small ones.
std::unique_ptr<engine::ZipArchive> OpenArchive(std::vector<std::uint8_t> bytes, Unzipper::Report& report)
{
    const std::optional<std::uint64_t> declared = engine::ZipArchive::DeclaredEntryCount(bytes);
    if (declared && *declared > Unzipper::maxEntries)
    {
        Reject(report, "too many entries");
        return nullptr;
    }
    auto archive = engine::ZipArchive::OpenMemory(std::move(bytes));
    if (!archive)
        Reject(report, "the data is not a readable ZIP archive");
    else if (archive->Entries().size() > Unzipper::maxEntries)
    {
        Reject(report, "too many entries");
        return nullptr;
    }
    return archive;
}

// The extraction of every entry below `destination`; the archive keeps `bytes`.
// A set `cancelled` stops it before the next entry.
bool Extract(std::vector<std::uint8_t> bytes, const std::string& destination, bool woDir,
             Unzipper::Report& report, const std::atomic<bool>* cancelled)
{
    const std::uint64_t archiveBytes = bytes.size();
    auto archive = OpenArchive(std::move(bytes), report);
    if (!archive) return false;
    const auto& entries = archive->Entries();

    struct Planned
    {
        std::uint64_t index;
        std::string name;
        std::string fileName;
        std::filesystem::path target;
        std::uint64_t size;
    };
    std::vector<Planned> plan;
    std::uint64_t declared = 0;
    std::set<std::string> names;
    for (const auto& entry : entries)
    {
        const std::string fileName = LastComponent(entry.name);
        if (!fileName.empty())
        {
            if (entry.isLink) return Reject(report, "link entry \"" + entry.name + "\"");
            // Which copy would win depends on the writer: the archive cannot be trusted.
            if (!names.insert(entry.name).second)
                return Reject(report, "damaged archive: entry \"" + entry.name + "\" appears twice");
            // Even a flattened entry must have a safe name: hostile archives are refused whole.
            if (!engine::FileSystem::ResolveInside(destination, entry.name))
                return Reject(report, "unsafe entry name \"" + entry.name + "\"");
            const std::string relative = woDir ? fileName : entry.name;
            auto target = engine::FileSystem::ResolveInside(destination, relative);
            if (!target) return Reject(report, "unsafe entry name \"" + entry.name + "\"");
            declared += entry.size;
            if (declared > Unzipper::maxTotalBytes)
                return Reject(report, "the archive expands beyond the limit");
            if (declared > archiveBytes * Unzipper::maxExpansionRatio)
                return Reject(report, "the archive expands more than " +
                                          std::to_string(Unzipper::maxExpansionRatio) + " times its size");
            plan.push_back({entry.index, entry.name, fileName, std::move(*target), entry.size});
        }
    }
    if (declared > 0)
    {
        const std::int64_t free = Storage::FreeSpace(destination);
        if (free != Storage::NO_INFORMATION_AVAILABLE && static_cast<std::uint64_t>(free) < declared)
            return Reject(report, "not enough free space", true);
    }

    std::uint64_t total = 0;
    std::uint64_t files = 0;
    // The archive's files reach the disk together before success is reported, so a lesson
    // marked downloaded never rests on files a crash could still empty. A failure syncs what
    // was written when the batch goes.
    engine::SyncBatch batch;
    for (const auto& item : plan)
    {
        if (cancelled && cancelled->load(std::memory_order_relaxed))
        {
            report.errTxt = ArchiveError(false, "the extraction was cancelled");
            report.logTxt = Summary(total, files, false);
            return false;
        }
        report.filePathsLst.push_back(item.name);
        ++files;
        errno = 0;
        bool fileFailed = false;
        if (!archive->ExtractEntry(item.index, item.target, &batch, &fileFailed))
        {
            const int error = errno;
            report.diskFull = fileFailed && error == ENOSPC;
            report.errTxt =
                fileFailed ? CopyError(item.fileName, true, SystemError(error, "the file cannot be written"))
                           : CopyError(item.fileName, false, "the entry's data is damaged");
            report.logTxt = Summary(total, files, false);
            return false;
        }
        total += item.size;
    }
    errno = 0;
    if (!batch.Sync())
    {
        const int error = errno;
        report.diskFull = error == ENOSPC;
        report.errTxt = ArchiveError(true, SystemError(error, "the unpacked files cannot be saved to disk"));
        report.logTxt = Summary(total, files, false);
        return false;
    }
    report.logTxt = Summary(total, files, true);
    return true;
}

bool Run(std::vector<std::uint8_t> bytes, const std::string& destination, bool woDir,
         Unzipper::Report& report, const std::atomic<bool>* cancelled = nullptr)
{
    report = {};
    report.success = Extract(std::move(bytes), destination, woDir, report, cancelled);
    if (report.logTxt.empty()) report.logTxt = Summary(0, 0, report.success);
    return report.success;
}

} // namespace

Unzipper::Unzipper() = default;
Unzipper::~Unzipper()
{
    Cancel();
}

void Unzipper::Cancel()
{
    if (cancelled) cancelled->store(true, std::memory_order_relaxed);
}

bool Unzipper::Unzip(std::span<const std::uint8_t> bytes, const std::string& destinationDirectory, bool woDir,
                     Report* report)
{
    Report local;
    Report& out = report ? *report : local;
    const bool ok =
        Run(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), destinationDirectory, woDir, out);
    LogResult(out, ok);
    return ok;
}

std::optional<std::string> Unzipper::UnzipOneFile(std::span<const std::uint8_t> bytes)
{
    Report report;
    if (bytes.size() <= 4)
    {
        report.logTxt = Summary(0, 0, false);
        LogResult(report, false);
        return std::nullopt;
    }
    // Read in memory: no shared temporary file that two callers could overwrite.
    auto archive = OpenArchive(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), report);
    if (!archive)
    {
        report.logTxt = Summary(0, 0, false);
        LogResult(report, false);
        return std::nullopt;
    }
    const auto& entries = archive->Entries();
    if (entries.empty() || LastComponent(entries.front().name).empty())
    {
        report.logTxt = Summary(0, 0, true);
        LogResult(report, true);
        return std::nullopt;
    }
    const auto& first = entries.front();
    if (first.isLink)
    {
        report.errTxt = CopyError(LastComponent(first.name), false, "the entry is a link, not a file");
        report.logTxt = Summary(0, 1, false);
        LogResult(report, false);
        return std::nullopt;
    }
    auto data = archive->ReadEntry(first.index);
    if (!data)
    {
        report.errTxt = CopyError(LastComponent(first.name), false, "the entry's data is damaged");
        report.logTxt = Summary(0, 1, false);
        LogResult(report, false);
        return std::nullopt;
    }
    report.logTxt = Summary(data->size(), 1, true);
    LogResult(report, true);
    std::string text(data->begin(), data->end());
    if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
    return text;
}

void Unzipper::LogResult(const Report& report, bool res)
{
    if (!res && !report.errTxt.empty()) Dbg::LogWarning(report.errTxt);
    Dbg::Log(report.logTxt);
}

engine::Routine Unzipper::UnzipAsync(std::vector<std::uint8_t> bytes, std::string destinationDirectory)
{
    result = false;
    lastReport = {};
    lastReport.logTxt = "UnzipAsync exited prematurely!!!";
    // The thread works on its own bytes and its own report; the main thread reads the report
    // only after the done flag.
    auto shared = std::make_shared<Report>();
    auto input = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    cancelled = std::make_shared<std::atomic<bool>>(false);
    worker = std::make_unique<engine::Worker>(
        [shared, input, destinationDirectory, flag = cancelled]
        { Run(std::move(*input), destinationDirectory, false, *shared, flag.get()); });
    co_await engine::WaitUntil([this] { return worker->IsDone(); });
    lastReport = *shared;
    result = lastReport.success;
    worker.reset();
    cancelled.reset();
    LogResult(lastReport, result);
}

} // namespace pelluvia
