#include "storage/Unzipper.h"

#include "app/Dbg.h"
#include "storage/Storage.h"

#include "engine/core/Worker.h"
#include "engine/io/FileSystem.h"
#include "engine/io/SyncBatch.h"
#include "engine/io/ZipArchive.h"

#include <utility>

namespace pelluvia
{

namespace
{

std::string Quoted(std::string_view text)
{
    return "\xE2\x80\x9C" + std::string(text) + "\xE2\x80\x9D";
}

std::string LastComponent(const std::string& name)
{
    const auto slash = name.find_last_of('/');
    return slash == std::string::npos ? name : name.substr(slash + 1);
}

// A refused archive or entry; nothing of the archive is written.
bool Reject(Unzipper::Report& report, std::string_view why)
{
    report.errTxt = "Some exception occurred while unpacking file from archive: " + Quoted(why) + ".";
    return false;
}

// The extraction of every entry (or only the first, written as `singleName`) below `destination`.
bool Extract(std::span<const std::uint8_t> bytes, const std::string& destination, bool woDir,
             const std::string& singleName, Unzipper::Report& report)
{
    auto archive = engine::ZipArchive::OpenMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!archive) return Reject(report, "the data is not a readable ZIP archive");
    const auto& entries = archive->Entries();
    if (entries.size() > Unzipper::maxEntries) return Reject(report, "too many entries");

    const bool single = !singleName.empty();
    const bool flat = woDir || single;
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
    for (const auto& entry : entries)
    {
        const std::string fileName = LastComponent(entry.name);
        if (!fileName.empty())
        {
            if (entry.isLink) return Reject(report, "link entry \"" + entry.name + "\"");
            // Even a flattened entry must have a safe name: hostile archives are refused whole.
            if (!engine::FileSystem::ResolveInside(destination, entry.name))
                return Reject(report, "unsafe entry name \"" + entry.name + "\"");
            const std::string relative = single ? singleName : (flat ? fileName : entry.name);
            auto target = engine::FileSystem::ResolveInside(destination, relative);
            if (!target) return Reject(report, "unsafe entry name \"" + entry.name + "\"");
            declared += entry.size;
            if (declared > Unzipper::maxTotalBytes)
                return Reject(report, "the archive expands beyond the limit");
            plan.push_back({entry.index, entry.name, fileName, std::move(*target), entry.size});
        }
        if (single) break;
    }
    if (declared > 0)
    {
        const auto standIn = Storage::FreeSpaceStandIn();
        const auto free = !standIn        ? engine::FileSystem::FreeSpace(destination)
                          : *standIn >= 0 ? std::optional<std::uint64_t>(*standIn)
                                          : std::nullopt;
        if (free && *free < declared) return Reject(report, "not enough free space");
    }

    std::uint64_t total = 0;
    std::uint64_t files = 0;
    const auto summary = [&](bool success)
    {
        return "Unzipped into " + std::to_string(total) + " bytes of " + std::to_string(files) +
               " files, success=" + (success ? "True" : "False");
    };
    // The archive's files reach the disk together before success is reported, so a lesson
    // marked downloaded never rests on files a crash could still empty. A failure syncs what
    // was written when the batch goes.
    engine::SyncBatch batch;
    for (const auto& item : plan)
    {
        report.filePathsLst.push_back(item.name);
        ++files;
        if (!archive->ExtractEntry(item.index, item.target, &batch))
        {
            report.errTxt = "Cannot unpack " + Quoted(item.fileName) +
                            ", IOException: " + Quoted("the entry is damaged or the file cannot be written") +
                            ".";
            report.logTxt = summary(false);
            return false;
        }
        total += item.size;
    }
    if (!batch.Sync())
    {
        report.errTxt = "Some exception occurred while unpacking file from archive: " +
                        Quoted("the unpacked files cannot be saved to disk") + ".";
        report.logTxt = summary(false);
        return false;
    }
    report.logTxt = summary(true);
    return true;
}

bool Run(std::span<const std::uint8_t> bytes, const std::string& destination, bool woDir,
         const std::string& singleName, Unzipper::Report& report)
{
    report = {};
    report.success = Extract(bytes, destination, woDir, singleName, report);
    if (report.logTxt.empty())
        report.logTxt =
            "Unzipped into 0 bytes of 0 files, success=" + std::string(report.success ? "True" : "False");
    return report.success;
}

} // namespace

Unzipper::Unzipper() = default;
Unzipper::~Unzipper() = default;

bool Unzipper::Unzip(std::span<const std::uint8_t> bytes, const std::string& destinationDirectory, bool woDir,
                     Report* report)
{
    Report local;
    Report& out = report ? *report : local;
    const bool ok = Run(bytes, destinationDirectory, woDir, {}, out);
    LogResult(out, ok);
    return ok;
}

std::optional<std::string> Unzipper::UnzipOneFile(std::span<const std::uint8_t> bytes)
{
    Report report;
    if (bytes.size() <= 4)
    {
        report.logTxt = "Unzipped into 0 bytes of 0 files, success=False";
        LogResult(report, false);
        return std::nullopt;
    }
    // Read in memory: no shared temporary file that two callers could overwrite.
    auto archive = engine::ZipArchive::OpenMemory(std::vector<std::uint8_t>(bytes.begin(), bytes.end()));
    if (!archive)
    {
        Reject(report, "the data is not a readable ZIP archive");
        report.logTxt = "Unzipped into 0 bytes of 0 files, success=False";
        LogResult(report, false);
        return std::nullopt;
    }
    const auto& entries = archive->Entries();
    if (entries.empty() || LastComponent(entries.front().name).empty())
    {
        report.logTxt = "Unzipped into 0 bytes of 0 files, success=True";
        LogResult(report, true);
        return std::nullopt;
    }
    const auto& first = entries.front();
    auto data = first.isLink ? std::nullopt : archive->ReadEntry(first.index);
    if (!data)
    {
        report.errTxt = "Cannot unpack " + Quoted(LastComponent(first.name)) +
                        ", IOException: " + Quoted("the entry is damaged") + ".";
        report.logTxt = "Unzipped into 0 bytes of 1 files, success=False";
        LogResult(report, false);
        return std::nullopt;
    }
    report.logTxt = "Unzipped into " + std::to_string(data->size()) + " bytes of 1 files, success=True";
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
    // The thread works on its own copies and its own report; the main thread reads the report
    // only after the done flag.
    auto shared = std::make_shared<Report>();
    auto input = std::make_shared<std::vector<std::uint8_t>>(std::move(bytes));
    worker = std::make_unique<engine::Worker>([shared, input, destinationDirectory]
                                              { Run(*input, destinationDirectory, false, {}, *shared); });
    co_await engine::WaitUntil([this] { return worker->IsDone(); });
    lastReport = *shared;
    result = lastReport.success;
    worker.reset();
    LogResult(lastReport, result);
}

} // namespace pelluvia
