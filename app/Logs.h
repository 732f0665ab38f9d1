#pragma once

#include "engine/core/Signal.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The run's log file under the data folder's "logs" folder (the temporary folder's when the
// server flag "log2TmpDir" is set, which the feature switches write here): one file per run named by its UTC
// start
// ("yy-MM-dd__HH_mm_ss.log"), old files rotated away, the newest uploaded on request.
// Every line passes LogRedactor first, so secrets never reach a file or an upload.
//
// Fed by the log console (devtools/Console) from the engine's log listener, which may run on a
// worker thread: the writer is guarded, and nothing here logs while holding it. Write
// failures are silent (a log writer cannot log them).
class Logs final
{
public:
    Logs() = delete;

    // Bytes.
    static constexpr std::uint64_t lowFreeSpace = 104857600;
    static constexpr std::uint64_t largeRecentLogs = 2097152;
    static constexpr int keepFiles = 10;
    static constexpr int keepFilesShort = 3;
    static constexpr std::int64_t oldAgeSeconds = 7 * 24 * 3600;

    struct Upload
    {
        std::string title;
        std::string text;
    };

    // Raised by UploadLogFiles for the log lines held in memory: the log console puts them in
    // the text (left empty without a console).
    static inline engine::Signal<std::string&> linesInMemoryWanted;
    // Raised for each upload and extended log (title, text, log type): the log console sends it
    // to the server.
    static inline engine::Signal<std::string_view, std::string_view, std::optional<std::string_view>>
        uploadReady;

    static std::filesystem::path GetLogsPath();
    // Set by the feature switches (settings/Features) from the server flag "log2TmpDir" each
    // time they change; main thread.
    static void SetLogToTempFolder(bool value);
    static std::string logFilePath();

    // Rotates, then starts a new file named by the UTC time now and writes its first line.
    static void InitLogsWriter();
    static void RotateLogFiles();
    // The rotation rule over `folder` with the free bytes and UTC time given (milliseconds).
    static void RotateLogFilesIn(const std::filesystem::path& folder, std::uint64_t freeBytes,
                                 std::int64_t nowUtcMilliseconds);
    // Opens fileName for appending as the current file; an empty name is ignored.
    static void OpenLogFileForWrite(const std::string& fileName);
    // Appends one line; flushes when `flush` or in developer mode. Nothing without an open file
    // or for an empty text.
    static void WriteToLogFile(std::string_view log, bool flush);
    static void CloseLogFile();

    // Sends the newest three files to the back end through the log console, then reopens the
    // current file.
    static void UploadLogFiles();
    // The uploads UploadLogFiles sends for `files` (sorted oldest first, newest three taken);
    // an empty newest file is replaced by the console's lines in memory.
    static std::vector<Upload> CollectUploads(const std::filesystem::path& folder,
                                              const std::vector<std::filesystem::path>& files,
                                              const std::string& linesInMemory);
    static void SendExtendedLog(std::string_view logType, std::string_view logText);

    // The first line of a file started at that time.
    static std::string FirstLine(std::int64_t utcMilliseconds, int localOffsetMinutes);

    static void ResetForTests();
};

} // namespace pelluvia
