/*
 * Drives the log file code against real files under the fixture's root folder and reads the
 * results back from disk. The rotation cases go through MakeFiles, which builds a folder of
 * backdated files, then RotateLogFilesIn, then Remaining, which lists what survived. The writing
 * cases open a file by InitLogsWriter, OpenLogFileForWrite or a Console component and compare its
 * text. The open file is static state in Logs, so a test that expects no file depends on starting
 * with none open.
 */
#include "app/Logs.h"

#include "devtools/Console.h"
#include "platform/LogRedactor.h"
#include "platform/TimeUtils.h"
#include "settings/Features.h"
#include "tests/app/AppTestFixture.h"

#include "engine/core/Object.h"
#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>

namespace pelluvia
{
namespace
{

constexpr std::uint64_t mebibyte = 1048576;

class LogsTest : public test::AppTest
{
protected:
    // Nothing creates this folder up front: MakeFiles and the upload test make it themselves, and
    // the missing-folder test relies on its absence.
    std::filesystem::path Folder() const { return root / "logs-under-test"; }

    // Log files named by their start, oldest first, each `bytes` long and `ageDays` old.
    void MakeFiles(const std::vector<std::pair<int, std::uint64_t>>& ageDaysAndBytes)
    {
        std::filesystem::create_directories(Folder());
        int index = 0;
        for (const auto& [ageDays, bytes] : ageDaysAndBytes)
        {
            // Numbering starts at 10 so that each name has two digits and name order equals start
            // order: twelve files run from 26-01-10 to 26-01-21. The age is set apart from the
            // name, so a file can be newer by name than its neighbour and older by date.
            const auto file = Folder() / ("26-01-" + std::to_string(10 + index++) + "__00_00_00.log");
            ASSERT_TRUE(engine::FileSystem::WriteText(file, std::string(bytes, 'x')));
            // The age has to be set after the text is written, since writing would set the file
            // time to the present again.
            std::filesystem::last_write_time(file, std::filesystem::file_time_type::clock::now() -
                                                       std::chrono::hours(24 * ageDays));
        }
    }

    std::vector<std::string> Remaining() const
    {
        std::vector<std::string> names;
        // A folder that can't be listed counts as empty. The rotation test takes the last name as
        // the newest, so it relies on the listing coming back in name order.
        for (const auto& file :
             engine::FileSystem::ListFiles(Folder()).value_or(std::vector<std::filesystem::path>{}))
            names.push_back(file.filename().string());
        return names;
    }

    std::int64_t Now() const { return driver.clock.UtcMilliseconds(); }
    // File times come from the system clock, so rotation is judged against it.
    static std::int64_t SystemNow()
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    }
};

TEST_F(LogsTest, RotationKeepsTenRecentRunsOrThreeWhenShort)
{
    struct Case
    {
        const char* what;
        std::vector<std::pair<int, std::uint64_t>> files;
        std::uint64_t freeBytes;
        std::size_t remaining;
    };
    // Twelve files of 100 KiB make about 1.2 MiB, below the 2 MiB mark, so here the count of ten
    // is what limits them.
    std::vector<std::pair<int, std::uint64_t>> twelveSmall(12, {1, 100 * 1024});
    // The 8-day-old file is fourth of five by name. It goes together with the three before it,
    // although those are only 1 to 3 days old by date, and one file remains.
    std::vector<std::pair<int, std::uint64_t>> fiveWithOld{{1, 10}, {2, 10}, {3, 10}, {8, 10}, {1, 10}};
    // The three files left still hold 3 MiB, more than 2 MiB: the size limit stops at three files,
    // while age can bring the count down to one.
    std::vector<std::pair<int, std::uint64_t>> fourLarge(4, {1, mebibyte});
    const Case cases[] = {
        {"twelve young small files, plenty of space", twelveSmall, 200 * mebibyte, 10},
        {"the newest but one is 8 days old", fiveWithOld, 200 * mebibyte, 1},
        {"little free space", twelveSmall, 99 * mebibyte, 3},
        {"recent files above 2 MiB", fourLarge, 200 * mebibyte, 3},
        {"a single file", {{30, 10}}, 1, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Names repeat from case to case, so files left by the case before would be counted in
        // this one.
        std::filesystem::remove_all(Folder());
        MakeFiles(c.files);
        Logs::RotateLogFilesIn(Folder(), c.freeBytes, SystemNow());
        const auto names = Remaining();
        // The count must be an assertion that ends the test, because back() on an empty list is
        // undefined.
        ASSERT_EQ(names.size(), c.remaining);
        // The newest always stays, and deletion goes oldest first.
        EXPECT_EQ(names.back(), "26-01-" + std::to_string(10 + c.files.size() - 1) + "__00_00_00.log");
    }
}

TEST_F(LogsTest, AMissingFolderIsNotAnError)
{
    // Zero free bytes is the tightest setting, and even so the absent folder must pass without a
    // warning.
    Logs::RotateLogFilesIn(Folder(), 0, Now());
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
}

TEST_F(LogsTest, FileNamesAndFirstLineCarryTheStart)
{
    // 2026-01-02 03:04:05 UTC, local time two hours ahead.
    const std::int64_t start = 1767323045000;
    EXPECT_EQ(TimeUtils::FileStamp(start), "26-01-02__03_04_05");
    // The offset is in minutes and moves only the local time: 03:04:05 plus 120 minutes gives
    // 05:04:05. The last number is the start in whole seconds, the milliseconds divided by 1000.
    EXPECT_EQ(Logs::FirstLine(start, 120),
              "Log start 26-01-02__03_04_05 (local time 2026-01-02  05:04:05sec) UTC = 1767323045");
}

TEST_F(LogsTest, ANewRunStartsItsOwnFileInTheDataFolder)
{
    Logs::InitLogsWriter();
    const std::filesystem::path file = Logs::logFilePath();
    EXPECT_EQ(file.parent_path(), engine::FileSystem::DataFolder() / "logs");
    EXPECT_EQ(file.filename().string(), TimeUtils::FileStamp(Now()) + ".log");
    // The empty message leaves no blank line: the text compared below goes straight from the start
    // line to the second message.
    Logs::WriteToLogFile("", true);
    Logs::WriteToLogFile("second line", true);
    const auto text = engine::FileSystem::ReadText(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, Logs::FirstLine(Now(), 0) + "\nsecond line\n");

    // The flag takes effect on the next GetLogsPath call, with no new InitLogsWriter in between.
    ASSERT_TRUE(Features::UpdateFromJson(R"({"data":{"flags":["log2TmpDir"]}})"));
    EXPECT_EQ(Logs::GetLogsPath(), engine::FileSystem::TempFolder() / "logs");
}

TEST_F(LogsTest, WritingWithoutAFileDoesNothing)
{
    Logs::WriteToLogFile("nowhere", true);
    EXPECT_TRUE(Logs::logFilePath().empty());
}

TEST_F(LogsTest, SecretsAreRedactedBeforeTheyReachTheFile)
{
    // This text is hidden because it was registered. The mail address and the value after
    // "password=" are never registered and are recognised by their shape.
    LogRedactor::AddSecret("session-secret-42");
    // A file opened this way gets no start line, so the expected text is the one message alone.
    Logs::OpenLogFileForWrite((root / "run.log").string());
    Logs::WriteToLogFile("login mother@example.com with session-secret-42 password=abc123", true);
    Logs::CloseLogFile();
    EXPECT_EQ(engine::FileSystem::ReadText(root / "run.log").value_or(""),
              "login <email> with <secret> password=<secret>\n");
}

TEST_F(LogsTest, TheConsoleWritesEveryEngineLineToTheFile)
{
    // Adding the component is enough to open the log file; the test makes no InitLogsWriter call
    // of its own.
    engine::Object& object = driver.world.CreateObject("Console");
    auto& console = object.AddComponent<Console>();
    PelluviaController::console = console;
    engine::Log::Info("hello <show_on_screen>there");
    engine::Log::Warning("trouble");
    const std::string file = Logs::logFilePath();
    driver.world.DestroyImmediate(object);
    const std::string text = engine::FileSystem::ReadText(file).value_or("");
    // The display marker is cut out before the line is stored. The time reads 0.000 as no frame
    // has been stepped, and the leading line break shows that the entry starts on a line of its
    // own.
    EXPECT_NE(text.find("\n0.000: hello there\n"), std::string::npos);
    EXPECT_NE(text.find("0.000: trouble\nexception stack trace:\n\n\ngetStackTrace:\n"), std::string::npos);
}

TEST_F(LogsTest, UploadsNameTheNewestThreeFiles)
{
    std::filesystem::create_directories(Folder());
    std::vector<std::filesystem::path> files;
    for (const char* name : {"a.log", "b.log", "c.log", "d.log"})
    {
        files.push_back(Folder() / name);
        ASSERT_TRUE(engine::FileSystem::WriteText(files.back(), std::string("text of ") + name));
    }
    // The list is passed oldest first and the last three are taken, so a.log drops out. The memory
    // text goes unused while the newest file has content.
    auto uploads = Logs::CollectUploads(Folder(), files, "memory");
    ASSERT_EQ(uploads.size(), 3u);
    EXPECT_EQ(uploads[0].title, "Log File #1 of 3(oldest) b.log");
    EXPECT_EQ(uploads[1].title, "Log File #2 of 3 c.log");
    EXPECT_EQ(uploads[2].title, "Log File #3 of 3(latest) d.log");
    EXPECT_EQ(uploads[2].text, "text of d.log");

    // With the newest file empty, the memory text takes its place under the same title, and it is
    // redacted as file text is.
    ASSERT_TRUE(engine::FileSystem::WriteText(files[3], ""));
    uploads = Logs::CollectUploads(Folder(), {files[2], files[3]}, "line one\nme@example.org");
    ASSERT_EQ(uploads.size(), 2u);
    EXPECT_EQ(uploads[0].title, "Log File #1 of 2(oldest) c.log");
    EXPECT_EQ(uploads[1].title, "Log File #2 of 2(latest) d.log");
    EXPECT_EQ(uploads[1].text, "From Memory...\nline one\n<email>");

    uploads = Logs::CollectUploads(Folder(), {files[0]}, "");
    ASSERT_EQ(uploads.size(), 1u);
    // A single file is both first and last, and the title calls it the oldest.
    EXPECT_EQ(uploads[0].title, "Log File #1 of 1(oldest) a.log");
}

TEST_F(LogsTest, UploadingReopensTheCurrentFile)
{
    Logs::InitLogsWriter();
    const std::string file = Logs::logFilePath();
    Logs::UploadLogFiles();
    Logs::WriteToLogFile("after upload", true);
    const std::string text = engine::FileSystem::ReadText(file).value_or("");
    // The later message follows the flush line directly, so the same file is continued after the
    // upload, without a second start line.
    EXPECT_NE(text.find("Flushing Log file due to Logs Upload\nafter upload\n"), std::string::npos);
}

} // namespace
} // namespace pelluvia
