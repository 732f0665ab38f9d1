/*
 * Checks unpacking of ZIP archives into a folder, of one-file archives into text, and as a routine
 * that works in the background. The archives are built in memory, some are then damaged or patched
 * byte by byte, and both the report and the files on disk are compared with what is expected. The
 * limits on entries and total bytes are static; a test lowers them freely because the fixture
 * restores them. Background extractions publish their result as frames are stepped, so those tests
 * need a host component and the driver.
 */
#include "StorageFixture.h"

#include "storage/Unzipper.h"

#include "engine/core/Component.h"
#include "engine/io/ZipWriter.h"

#include <chrono>
#include <fstream>
#include <memory>
#include <thread>

namespace
{

using pelluvia::Unzipper;

// The callback adds the entries and the finished archive is returned as bytes, so no archive file
// appears in the folders the tests search.
std::vector<std::uint8_t> Zip(const std::function<void(engine::ZipWriter&)>& fill)
{
    engine::ZipWriter writer;
    fill(writer);
    return *writer.Finish();
}

class UnzipperTest : public test::StorageFixture
{
protected:
    std::string Target() const { return (folder / "target").string(); }
    // Every file written anywhere in the test folder outside the target and the server tree.
    std::vector<std::filesystem::path> FilesOutsideTarget() const
    {
        std::vector<std::filesystem::path> outside;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        {
            const std::string path = entry.path().string();
            // The preferences store is left out as well, since the fixture creates it itself. The
            // data folder is not left out, so a stray file there would be noticed.
            if (entry.is_regular_file() && !path.starts_with(Target()) &&
                !path.starts_with((folder / "server").string()) &&
                !path.starts_with((folder / "prefs").string()))
                outside.push_back(entry.path());
        }
        return outside;
    }
};

TEST_F(UnzipperTest, FoldersAreKeptOrDropped)
{
    const auto bytes = Zip(
        [](auto& z)
        {
            z.AddFolder("a/");
            z.AddFile("a/b.txt", std::string_view("hello"));
        });
    Unzipper::Report report;
    // With false the archive's folders are recreated; with true, below, they are dropped and b.txt
    // lands directly in the target. The report lists files only, so the entry a/ does not appear,
    // and its 5 bytes are the length of "hello".
    ASSERT_TRUE(Unzipper::Unzip(bytes, Target(), false, &report));
    EXPECT_TRUE(std::filesystem::exists(folder / "target/a/b.txt"));
    EXPECT_EQ(report.filePathsLst, std::vector<std::string>{"a/b.txt"});
    EXPECT_EQ(report.logTxt, "Unzipped into 5 bytes of 1 files, success=True");
    ASSERT_TRUE(Unzipper::Unzip(bytes, Target() + "/flat", true));
    EXPECT_TRUE(std::filesystem::exists(folder / "target/flat/b.txt"));
}

TEST_F(UnzipperTest, EmptyArchiveIsASuccess)
{
    Unzipper::Report report;
    // A valid archive without entries differs from unreadable bytes: nothing is written, yet it
    // counts as success.
    EXPECT_TRUE(Unzipper::Unzip(Zip([](auto&) {}), Target(), false, &report));
    EXPECT_EQ(report.logTxt, "Unzipped into 0 bytes of 0 files, success=True");
}

TEST_F(UnzipperTest, HostileArchivesWriteNothingAnywhere)
{
    // The limit is 1 MiB and the data below 4 MiB of zeros. Those compress to a tiny archive, so
    // only the unpacked size gives it away.
    Unzipper::maxTotalBytes = 1 << 20;
    const std::vector<std::uint8_t> zeros(4 << 20, 0);
    const struct
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
    } cases[] = {
        {"traversal", Zip(
                          [](auto& z)
                          {
                              // The harmless entry comes first on purpose: code that wrote entries
                              // while still checking later ones would leave it on disk.
                              z.AddFile("ok.txt", std::string_view("fine"));
                              z.AddFile("../../x.txt", std::string_view("evil"));
                          })},
        {"absolute", Zip([](auto& z) { z.AddFile("/tmp/pelluvia-evil.txt", std::string_view("evil")); })},
        {"backslash", Zip([](auto& z) { z.AddFile("a\\..\\..\\x.txt", std::string_view("evil")); })},
        {"drive letter", Zip([](auto& z) { z.AddFile("C:/x.txt", std::string_view("evil")); })},
        {"link", Zip([](auto& z) { z.AddLink("l", "/etc/passwd"); })},
        {"bomb", Zip(
                     [&](auto& z)
                     {
                         z.AddFile("small.txt", std::string_view("fine"));
                         z.AddFile("bomb.bin", std::span<const std::uint8_t>(zeros));
                     })},
        {"truncated",
         []
         {
             auto bytes =
                 Zip([](auto& z) { z.AddFile("a.txt", std::string_view("some text that is long enough")); });
             // A ZIP archive keeps its directory at the end, so cutting off the second half
             // removes the list of entries.
             bytes.resize(bytes.size() / 2);
             return bytes;
         }()},
        {"not a zip", {'{', '}', 1, 2, 3, 4, 5, 6}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        Unzipper::Report report;
        EXPECT_FALSE(Unzipper::Unzip(c.bytes, Target(), false, &report));
        EXPECT_FALSE(report.errTxt.empty());
        EXPECT_TRUE(report.logTxt.ends_with("success=False"));
        // Refused whole: not even the harmless entries were written.
        EXPECT_FALSE(std::filesystem::exists(folder / "target" / "ok.txt"));
        EXPECT_FALSE(std::filesystem::exists(folder / "target" / "small.txt"));
        EXPECT_TRUE(FilesOutsideTarget().empty());
        // An absolute path leads outside the test folder, where the search above does not look, so
        // it is checked separately.
        EXPECT_FALSE(std::filesystem::exists("/tmp/pelluvia-evil.txt"));
    }
}

// The error texts name the file and the kind of error: a failure of the file system while an
// entry is written, damaged data of an entry, and an archive that cannot be read at all.
TEST_F(UnzipperTest, FailuresGiveTheirErrorTexts)
{
    // The last argument stores the text uncompressed, so a byte of it can be changed at a known
    // place.
    const auto archive =
        Zip([](auto& z) { z.AddFile("a/b.txt", std::string_view("some text to unpack"), false); });
    std::vector<std::uint8_t> damaged = archive;
    // The local header takes 30 bytes and the name a/b.txt 7, so offset 40 is the fourth byte of
    // the text. The headers stay intact and the archive still opens; the error shows up only when
    // the entry is unpacked.
    damaged[30 + 7 + 3] ^= 0xFF; // inside the entry's stored data: its CRC fails
    // Curly quotation marks in UTF-8, three bytes each, stand around the file name and the message
    // in the error texts.
    const std::string open = "\xE2\x80\x9C", close = "\xE2\x80\x9D";
    const struct Case
    {
        const char* name;
        std::vector<std::uint8_t> bytes;
        bool folderInTheWay;
        std::string prefix;
    } cases[] = {
        {"file system", archive, true, "Cannot unpack " + open + "b.txt" + close + ", IOException: " + open},
        {"damaged data", damaged, false,
         "Some exception occurred while unpacking " + open + "b.txt" + close + ", ZipException: " + open},
        {"not an archive",
         {'{', '}', 1, 2, 3, 4, 5, 6},
         false,
         "Some exception occurred while unpacking file from archive: " + open},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The first case leaves a folder where b.txt belongs. Without this clean-up the next case
        // would fail for that reason and give the wrong text.
        std::filesystem::remove_all(folder / "target");
        // A folder with a file in it where the entry's file belongs: it cannot be replaced.
        if (c.folderInTheWay)
        {
            std::filesystem::create_directories(folder / "target/a/b.txt");
            std::ofstream(folder / "target/a/b.txt/inside") << "x";
        }
        Unzipper::Report report;
        EXPECT_FALSE(Unzipper::Unzip(c.bytes, Target(), false, &report));
        EXPECT_TRUE(report.errTxt.starts_with(c.prefix)) << report.errTxt;
        EXPECT_TRUE(report.errTxt.ends_with(close + ".")) << report.errTxt;
        // The text must be longer than its prefix plus the closing mark and the full stop, so an
        // empty message between the marks does not pass.
        EXPECT_GT(report.errTxt.size(), c.prefix.size() + close.size() + 1) << "with the error's message";
    }
}

TEST_F(UnzipperTest, OneFileArchives)
{
    // The three bytes of the UTF-8 byte order mark in front of the text are removed from the
    // result.
    EXPECT_EQ(Unzipper::UnzipOneFile(
                  Zip([](auto& z) { z.AddFile("doc.json", std::string_view("\xEF\xBB\xBF{}")); })),
              "{}");
    // The folder entry counts as well: with it the archive holds two entries, so there is no
    // result although just one of them is a file.
    EXPECT_EQ(Unzipper::UnzipOneFile(Zip(
                  [](auto& z)
                  {
                      z.AddFolder("d/");
                      z.AddFile("d/x.json", std::string_view("{}"));
                  })),
              std::nullopt);
    EXPECT_EQ(Unzipper::UnzipOneFile(std::vector<std::uint8_t>{'P', 'K', 3, 4}), std::nullopt);
    EXPECT_EQ(Unzipper::UnzipOneFile(std::vector<std::uint8_t>(40, 'x')), std::nullopt);
    // The calls above end in success as well as refusal, and none of them may leave the temporary
    // file behind.
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(pelluvia::Storage::TmpDirectory()) / "tmp/unzip.tmp"));
}

// Four bytes or fewer are no archive at all: refused without a reading attempt, so without the
// warning of an unreadable archive that five bytes get.
TEST_F(UnzipperTest, FourBytesAreRefusedWithoutReadingThem)
{
    // The two inputs differ by a single zero byte, which puts them on either side of the length
    // limit. Both give no result and the same closing log line; only the warning tells them apart.
    const struct
    {
        std::vector<std::uint8_t> bytes;
        int warnings;
    } cases[] = {{{'P', 'K', 3, 4}, 0}, {{'P', 'K', 3, 4, 0}, 1}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.bytes.size());
        log.Clear();
        EXPECT_EQ(Unzipper::UnzipOneFile(c.bytes), std::nullopt);
        EXPECT_EQ(log.Count(engine::LogLevel::Warning, "not a readable ZIP archive"), c.warnings);
        EXPECT_EQ(log.Count(engine::LogLevel::Log, "Unzipped into 0 bytes of 0 files, success=False"), 1);
    }
}

// An empty component, needed because a routine has to be started on a component of an object in
// the world.
class Host final : public engine::Component
{
};

TEST_F(UnzipperTest, AsyncExtractionsKeepTheirOwnReports)
{
    auto& host = driver->world.CreateObject("host").AddComponent<Host>();
    // Both run at the same time into the same target, so a report shared between them would mix
    // their file lists.
    Unzipper first, second;
    host.StartRoutine(
        first.UnzipAsync(Zip([](auto& z) { z.AddFile("one/a.png", std::string_view("1")); }), Target()));
    host.StartRoutine(second.UnzipAsync(Zip(
                                            [](auto& z)
                                            {
                                                z.AddFile("two/b.png", std::string_view("2"));
                                                z.AddFile("two/c.png", std::string_view("3"));
                                            }),
                                        Target()));
    // This text is in place as soon as the routine starts and is replaced when it finishes. A
    // routine that is stopped early therefore keeps a report that says so.
    EXPECT_EQ(first.LastReport().logTxt, "UnzipAsync exited prematurely!!!");
    // Each result is set only when its own extraction is done, so the reports may be read once
    // both are there.
    ASSERT_TRUE(RunUntil([&] { return first.result && second.result; }));
    EXPECT_EQ(first.LastReport().filePathsLst, std::vector<std::string>{"one/a.png"});
    EXPECT_EQ(second.LastReport().filePathsLst, (std::vector<std::string>{"two/b.png", "two/c.png"}));
    EXPECT_TRUE(std::filesystem::exists(folder / "target/two/c.png"));
}

TEST_F(UnzipperTest, DestroyingMidExtractionStopsItBetweenEntries)
{
    // Enough entries to keep the extraction busy well after the first file appears, so the stop
    // really falls in the middle.
    constexpr int entries = 4000;
    const std::string content(1024, 'x');
    const auto bytes = Zip(
        [&](auto& z)
        {
            for (int i = 0; i < entries; ++i)
                z.AddFile("big/" + std::to_string(i) + ".bin", std::string_view(content));
        });
    engine::Object& hostObject = driver->world.CreateObject("host");
    auto unzipper = std::make_unique<Unzipper>();
    hostObject.AddComponent<Host>().StartRoutine(unzipper->UnzipAsync(bytes, Target()));
    // No frame is stepped in this loop, so the first file can only come from work on another
    // thread. The ten seconds are a bound for a hang.
    const auto started = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!std::filesystem::exists(folder / "target/big/0.bin") &&
           std::chrono::steady_clock::now() < started)
        std::this_thread::yield();
    // Without a first file the low count at the end would prove nothing, as the extraction might
    // never have begun.
    ASSERT_TRUE(std::filesystem::exists(folder / "target/big/0.bin"));
    // The host goes first, with a frame to carry out its removal, and the unzipper after it. The
    // count that follows relies on no file being written once both are gone.
    driver->world.Destroy(hostObject);
    driver->Step();
    unzipper.reset();

    // Stopped long before the end, and every file there is a whole entry: no temporaries.
    int written = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder / "target"))
    {
        // The search also yields the folder big itself, which is not an entry.
        if (!entry.is_regular_file()) continue;
        ++written;
        EXPECT_EQ(entry.path().parent_path(), folder / "target/big") << entry.path();
        EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();
        // A stop in the middle of an entry would show up here as a file shorter than 1024 bytes.
        EXPECT_EQ(entry.file_size(), content.size()) << entry.path();
    }
    // Half is a loose bound: it allows for the files written between seeing the first one and the
    // stop, but not for an extraction that ran on to the end.
    EXPECT_LT(written, entries / 2);
}

TEST_F(UnzipperTest, AnArchiveDeclaringTooManyEntriesIsRefusedBeforeItsEntriesAreRead)
{
    // Only the end record, declaring 60,000 entries: the count alone refuses it, with the
    // reason, where opening it would first list every entry.
    std::vector<std::uint8_t> endRecord = {'P', 'K', 5, 6, 0, 0, 0, 0, 0x60, 0xEA, 0x60, 0xEA};
    // Ten zeros fill the record up to its fixed 22 bytes: the directory's size and offset, four
    // bytes each, and a comment length of zero.
    endRecord.insert(endRecord.end(), 10, 0);
    Unzipper::Report report;
    EXPECT_FALSE(Unzipper::Unzip(endRecord, Target(), false, &report));
    EXPECT_NE(report.errTxt.find("too many entries"), std::string::npos) << report.errTxt;
    // The call below has no report to fill, so its reason can be found only in the log. Clearing
    // it first keeps the earlier refusal from answering the check.
    log.Clear();
    EXPECT_EQ(Unzipper::UnzipOneFile(endRecord), std::nullopt);
    EXPECT_TRUE(log.Mentions("too many entries"));

    // An archive that declares fewer entries than it holds is still refused by what it holds.
    pelluvia::Unzipper::maxEntries = 2;
    auto understated = Zip(
        [](auto& z)
        {
            for (const char* name : {"a.txt", "b.txt", "c.txt"})
                z.AddFile(name, std::string_view("x"));
        });
    // Without an archive comment the end record is the last 22 bytes. The total count then starts
    // 12 bytes before the end and the count for this disk 14. Both now claim 1 entry, which is
    // under the limit of 2, so only counting the three real entries can refuse the archive.
    understated[understated.size() - 12] = 1;
    understated[understated.size() - 14] = 1;
    EXPECT_FALSE(Unzipper::Unzip(understated, Target(), false, &report));
    // Neither refusal got as far as creating the target folder, let alone a file in it.
    EXPECT_FALSE(std::filesystem::exists(folder / "target"));
}

} // namespace
