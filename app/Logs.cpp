/*
 * Keeps one writer and its path in a state that the calls share under a mutex. InitLogsWriter
 * rotates the folder, opens a file named by the current time and writes its first line; after that
 * WriteToLogFile redacts each text and appends it. UploadLogFiles closes the writer, reads the
 * newest files back, raises uploadReady for each and reopens the same file. Writers are opened and
 * released outside the lock, since the mutex cannot be taken twice by one thread.
 */
#include "app/Logs.h"

#include "app/CoreSettings.h"
#include "platform/LogRedactor.h"
#include "platform/TimeUtils.h"

#include "engine/io/AppendFileWriter.h"
#include "engine/io/FileSystem.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>

namespace pelluvia
{
namespace
{
struct LogFileState
{
    std::mutex mutex;
    std::unique_ptr<engine::AppendFileWriter> writer;
    std::string path;
    // Read on the main thread only, so outside the lock.
    bool logToTempFolder = false;
};

LogFileState& StateOfLogFile()
{
    static LogFileState state;
    return state;
}

std::int64_t ToUtcMilliseconds(engine::FileSystem::TimePoint time)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(time.time_since_epoch()).count();
}

// The file's start: the earlier of its birth and last-write times, since not every file system
// keeps birth times and copies reset them.
std::optional<std::int64_t> CreatedUtcMilliseconds(const std::filesystem::path& file)
{
    const auto created = engine::FileSystem::CreationTime(file);
    const auto written = engine::FileSystem::LastWriteTime(file);
    if (!created && !written) return std::nullopt;
    if (!created) return ToUtcMilliseconds(*written);
    if (!written) return ToUtcMilliseconds(*created);
    return std::min(ToUtcMilliseconds(*created), ToUtcMilliseconds(*written));
}

} // namespace

std::filesystem::path Logs::GetLogsPath()
{
    const std::filesystem::path base = StateOfLogFile().logToTempFolder ? engine::FileSystem::TempFolder()
                                                                        : engine::FileSystem::DataFolder();
    return base / "logs";
}

std::string Logs::logFilePath()
{
    auto& state = StateOfLogFile();
    std::lock_guard lock(state.mutex);
    return state.path;
}

std::string Logs::FirstLine(std::int64_t utcMilliseconds, int localOffsetMinutes)
{
    // Shifting the UTC time by the offset lets FormatUtc print local time: an offset of 120
    // minutes adds 7,200,000 ms, so 10:00 UTC prints as 12:00.
    const std::int64_t localMilliseconds =
        utcMilliseconds + static_cast<std::int64_t>(localOffsetMinutes) * 60000;
    return "Log start " + TimeUtils::FileStamp(utcMilliseconds) + " (local time " +
           TimeUtils::FormatUtc(localMilliseconds, "%Y-%m-%d  %H:%M:%S") +
           "sec) UTC = " + std::to_string(utcMilliseconds / 1000);
}

void Logs::InitLogsWriter()
{
    // Rotation comes before the new file exists, so that file is not counted: ten kept files
    // become eleven once it is opened.
    RotateLogFiles();
    const std::filesystem::path folder = GetLogsPath();
    if (!engine::FileSystem::CreateFolders(folder)) return;
    const std::int64_t now = TimeUtils::UtcMilliseconds();
    OpenLogFileForWrite((folder / (TimeUtils::FileStamp(now) + ".log")).string());
    WriteToLogFile(FirstLine(now, TimeUtils::LocalOffsetMinutes()), false);
}

void Logs::RotateLogFiles()
{
    const std::filesystem::path folder = GetLogsPath();
    const std::uint64_t free = engine::FileSystem::FreeSpace(folder).value_or(UINT64_MAX);
    RotateLogFilesIn(folder, free, TimeUtils::UtcMilliseconds());
}

void Logs::RotateLogFilesIn(const std::filesystem::path& folder, std::uint64_t freeBytes,
                            std::int64_t nowUtcMilliseconds)
{
    if (!engine::FileSystem::IsFolder(folder)) return;
    const auto files = engine::FileSystem::ListFiles(folder);
    if (!files || files->size() < 2) return;
    const int count = static_cast<int>(files->size());
    const bool lowSpace = freeBytes < lowFreeSpace;
    // This first limit sets how many of the newest files are examined; the one used for deletion
    // is chosen again once their sizes are known.
    int keep = lowSpace ? keepFilesShort : keepFiles;
    int lastOld = -1;
    std::uint64_t sum = 0;
    for (int i = std::max(0, count - keep); i < count; ++i)
    {
        const auto& file = (*files)[static_cast<std::size_t>(i)];
        const auto created = CreatedUtcMilliseconds(file);
        // Old files move the cut and stay out of the sum; a file without a readable time counts as
        // recent.
        if (created && nowUtcMilliseconds - *created > oldAgeSeconds * 1000)
            lastOld = i;
        else
            sum += engine::FileSystem::FileSize(file).value_or(0);
    }
    keep = (sum > largeRecentLogs || lowSpace) ? keepFilesShort : keepFiles;
    // The larger cut wins. With 12 recent files whose newest ten total 1 MB, 12 - 10 deletes the
    // first 2; at 3 MB the limit drops to 3 and 9 go. If the file at index 4 is over a week old,
    // at least 5 go. lastOld starts at -1, so the cut never falls below 0.
    const int deleteUpTo = std::max(lastOld + 1, count - keep);
    for (int i = 0; i < deleteUpTo; ++i)
        engine::FileSystem::DeleteFile((*files)[static_cast<std::size_t>(i)]);
}

void Logs::OpenLogFileForWrite(const std::string& fileName)
{
    if (fileName.empty()) return;
    // Opened outside the lock: Open may log, and the log listener takes the lock.
    auto writer = std::make_unique<engine::AppendFileWriter>();
    // A failed open leaves the current writer and path in place.
    if (!writer->Open(fileName)) return;
    // Holds the replaced writer past the inner block, so it is destroyed after the lock is
    // released.
    std::unique_ptr<engine::AppendFileWriter> previous;
    {
        auto& state = StateOfLogFile();
        std::lock_guard lock(state.mutex);
        previous = std::move(state.writer);
        state.writer = std::move(writer);
        state.path = fileName;
    }
}

void Logs::WriteToLogFile(std::string_view log, bool flush)
{
    if (log.empty()) return;
    std::string line = LogRedactor::Redact(log);
    line.push_back('\n');
    const bool flushNow = flush || CoreSettings::developerMode;
    auto& state = StateOfLogFile();
    std::lock_guard lock(state.mutex);
    if (!state.writer) return;
    state.writer->Write(line);
    if (flushNow) state.writer->Flush();
}

void Logs::CloseLogFile()
{
    // Outlives the inner block, so the writer is destroyed unlocked. The path stays set, and
    // logFilePath still names the last file.
    std::unique_ptr<engine::AppendFileWriter> writer;
    {
        auto& state = StateOfLogFile();
        std::lock_guard lock(state.mutex);
        writer = std::move(state.writer);
    }
}

std::vector<Logs::Upload> Logs::CollectUploads(const std::filesystem::path& folder,
                                               const std::vector<std::filesystem::path>& files,
                                               const std::string& linesInMemory)
{
    std::vector<Upload> uploads;
    // With 5 files m is 3 and first is 2, so k = 1 to 3 reads indices 2, 3 and 4; with no files
    // the loop does not run.
    const std::size_t m = std::min<std::size_t>(3, files.size());
    const std::size_t first = files.size() - m;
    for (std::size_t k = 1; k <= m; ++k)
    {
        const auto& file = files[first + k - 1];
        const char* tag = k == 1 ? "(oldest)" : (k == m ? "(latest)" : "");
        Upload upload;
        upload.title = "Log File #" + std::to_string(k) + " of " + std::to_string(m) + tag + " " +
                       file.lexically_relative(folder).string();
        upload.text = engine::FileSystem::ReadText(file).value_or("");
        if (k == m && upload.text.empty()) upload.text = "From Memory...\n" + linesInMemory;
        // Runs after the fallback above, so lines taken from memory are redacted too.
        upload.text = LogRedactor::Redact(upload.text);
        uploads.push_back(std::move(upload));
    }
    return uploads;
}

void Logs::UploadLogFiles()
{
    const std::filesystem::path folder = GetLogsPath();
    if (!engine::FileSystem::IsFolder(folder)) return;
    WriteToLogFile("Flushing Log file due to Logs Upload", true);
    const std::string current = logFilePath();
    // Until the reopening at the end, WriteToLogFile finds no writer and drops its lines, so the
    // file does not grow while it is read.
    CloseLogFile();
    const auto files = engine::FileSystem::ListFiles(folder).value_or(std::vector<std::filesystem::path>{});
    std::string linesInMemory;
    linesInMemoryWanted.Raise(linesInMemory);
    // Listeners get views into these uploads, valid only during the call; one that keeps the text
    // must copy it.
    for (const Upload& upload : CollectUploads(folder, files, linesInMemory))
        uploadReady.Raise(upload.title, upload.text, std::nullopt);
    OpenLogFileForWrite(current);
}

void Logs::SendExtendedLog(std::string_view logType, std::string_view logText)
{
    if (logText.empty()) return;
    const std::string title = logType.empty() ? std::string() : std::string(logType) + " Log File";
    uploadReady.Raise(title, LogRedactor::Redact(logText), logType);
}

void Logs::SetLogToTempFolder(bool value)
{
    StateOfLogFile().logToTempFolder = value;
}

void Logs::ResetForTests()
{
    // CloseLogFile takes the same non-recursive mutex, so it must run before the lock below.
    CloseLogFile();
    auto& state = StateOfLogFile();
    std::lock_guard lock(state.mutex);
    state.path.clear();
    state.logToTempFolder = false;
}

} // namespace pelluvia
