/*
 * Exercises Storage's file side against the fixture's data folder: writing, reading, deleting,
 * listing and unpacking. Files are addressed by server-style paths that start with a slash, and
 * the tests read them back through Storage or look at the disk through DataFile. GetString and
 * GetStrings answer through a callback, which comes inside the call for a stored text and after a
 * download for a missing one. The lists and byte arrays at the end go through NrbfCodec's binary
 * form, whose decoder must refuse what it does not recognise.
 */
#include "StorageFixture.h"

#include "storage/NrbfCodec.h"
#include "storage/Storage.h"

#include "engine/io/FileSyncer.h"
#include "engine/io/ZipWriter.h"

#include <sys/stat.h>

#include <fstream>

namespace
{

using pelluvia::NrbfCodec;
using pelluvia::Storage;

class StorageFileTest : public test::StorageFixture
{
};

TEST_F(StorageFileTest, WritesMirrorServerPathsWithoutTheQuery)
{
    ASSERT_TRUE(Storage::WriteString("/api/v6/a.json?file_ts=12", "{\"a\":1}"));
    EXPECT_TRUE(std::filesystem::is_regular_file(DataFile("/api/v6/a.json")));
    EXPECT_EQ(Storage::ReadString("/api/v6/a.json"), "{\"a\":1}");
    EXPECT_TRUE(Storage::FileExists("/api/v6/a.json"));
    EXPECT_FALSE(Storage::FileExists("/api/v6/b.json"));
    // A missing file gives no value, which callers can tell from an empty text.
    EXPECT_EQ(Storage::ReadString("/api/v6/b.json"), std::nullopt);
    // The data folder is the user's alone.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(DataFile("/").c_str(), &info), 0);
    // The mask drops the file type bits, leaving read, write and search for the owner and nothing
    // for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0700);
}

TEST_F(StorageFileTest, WritesWhoseSyncsWaitForTheWorldsSyncerReadBackAtOnce)
{
    // From here on the world has a syncer to take over the syncs, so the writes below must be
    // readable before Finish() has run.
    auto& syncer = driver->world.AddSystem<engine::FileSyncer>();
    ASSERT_TRUE(Storage::WriteString("/results/user/en/lesson_101.json", "{\"stars\":1}"));
    ASSERT_TRUE(Storage::WriteString("/results/user/en/lesson_101.json", "{\"stars\":3}"));
    ASSERT_TRUE(Storage::WriteBytes("/results/user/en/views.bytes", std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(Storage::ReadString("/results/user/en/lesson_101.json"), "{\"stars\":3}");
    EXPECT_EQ(Storage::ReadBytes("/results/user/en/views.bytes"), (std::vector<std::uint8_t>{1, 2}));

    syncer.Finish();
    EXPECT_EQ(syncer.Pending(), 0u);
    EXPECT_TRUE(log.Problems().empty());
    // Two files after three writes: the second lesson write replaced the first, and no temporary
    // file is left beside them.
    EXPECT_EQ(engine::FileSystem::ListFiles(DataFile("/results/user/en"))->size(), 2u);
}

TEST_F(StorageFileTest, ShorterWriteLeavesExactlyTheNewBytes)
{
    // If the old length survived, 97 of the 100 sevens would still follow the three nines.
    const std::vector<std::uint8_t> longer(100, 7), shorter(3, 9);
    for (bool truncate : {false, true})
    {
        SCOPED_TRACE(truncate);
        ASSERT_TRUE(Storage::WriteBytes("/b.bin", longer, false, truncate));
        ASSERT_TRUE(Storage::WriteBytes("/b.bin", shorter, false, truncate));
        EXPECT_EQ(Storage::ReadBytes("/b.bin"), shorter);
    }
}

TEST_F(StorageFileTest, PathsThatEscapeTheDataFolderAreRefused)
{
    // Two of these climb with slashes, one with backslashes and one names a drive. The last two
    // would be ordinary names on Linux, yet they are refused as well.
    const char* hostile[] = {"/../outside.txt", "/a/../../outside.txt", "/a\\..\\outside.txt",
                             "/C:/outside.txt"};
    for (const char* path : hostile)
    {
        SCOPED_TRACE(path);
        EXPECT_FALSE(Storage::WriteString(path, "x"));
        EXPECT_FALSE(Storage::WriteBytes(path, std::vector<std::uint8_t>{1}));
        EXPECT_FALSE(Storage::FileExists(path));
        EXPECT_EQ(Storage::ReadBytes(path), std::nullopt);
    }
    EXPECT_FALSE(std::filesystem::exists(folder / "outside.txt"));
    // The delete is judged by its effect: a file is put where the path would lead, and it must
    // still be there afterwards.
    std::ofstream(folder / "victim.txt") << "keep";
    Storage::DeleteFile("/../victim.txt");
    EXPECT_TRUE(std::filesystem::exists(folder / "victim.txt"));
}

TEST_F(StorageFileTest, DeleteAcceptsAPathWithoutItsLeadingSlash)
{
    Storage::WriteString("/x/y.txt", "1");
    Storage::DeleteFile("x/y.txt");
    EXPECT_FALSE(Storage::FileExists("/x/y.txt"));
}

TEST_F(StorageFileTest, ClearRemovesFilesAtEveryLevelAndKeepsFolders)
{
    Storage::WriteString("/a/1.txt", "1");
    Storage::WriteString("/a/b/2.txt", "2");
    Storage::WriteString("/a/b/c/3.txt", "3");
    Storage::Clear("/a");
    EXPECT_TRUE(Storage::DirectoryExists("/a/b/c"));
    // A size of 0 covers all three levels at once, while the check above shows that the deepest
    // folder is still there.
    EXPECT_EQ(Storage::GetDirectorySize("/a"), 0);
    EXPECT_FALSE(Storage::FileExists("/a/b/2.txt"));
}

TEST_F(StorageFileTest, ListingsAndSizes)
{
    Storage::WriteString("/f/one.txt", "12345");
    Storage::WriteString("/f/sub/two.txt", "123");
    // 5 + 3 bytes: the size counts subfolders, while the listings below stop at the folder's own
    // files.
    EXPECT_EQ(Storage::GetDirectorySize("/f"), 8);
    EXPECT_EQ(Storage::GetFileList("/f"), std::vector<std::string>{"/f/one.txt"});
    // The names lose their folder but keep a leading slash.
    EXPECT_EQ(Storage::GetFileNamesList("/f"), std::vector<std::string>{"/one.txt"});
    EXPECT_EQ(Storage::GetFileList("/missing"), std::nullopt);
    // A missing path gives ZeroDate, which the next check shows to be earlier than a real file's
    // time.
    EXPECT_EQ(Storage::GetFileLastWriteTime("/missing"), Storage::ZeroDate);
    EXPECT_GT(Storage::GetFileLastWriteTime("/f/one.txt"), Storage::ZeroDate);
}

TEST_F(StorageFileTest, FileCopyReportsWhatIsMissing)
{
    const std::string source = (folder / "nope.txt").string();
    const std::string destination = (folder / "nodir" / "x.txt").string();
    // The source and the destination's folder are both missing, so one returned string has to
    // mention both. Success is the empty string.
    EXPECT_EQ(Storage::FileCopy(source, destination),
              "not exist source file " + source + "  not exist dest dir " + (folder / "nodir").string());
    std::ofstream(folder / "src.txt") << "data";
    EXPECT_EQ(Storage::FileCopy((folder / "src.txt").string(), (folder / "dst.txt").string()), "");
    EXPECT_TRUE(std::filesystem::exists(folder / "dst.txt"));
}

TEST_F(StorageFileTest, MarkerFileShowsTheFolderSurvived)
{
    // The marker is /magic.mxt. A file called /magic.txt does not count as one, and saving the
    // marker removes it.
    Storage::WriteString("/magic.txt", "old");
    EXPECT_FALSE(Storage::CheckSandboxExist());
    Storage::SaveMagicFileToSandbox();
    EXPECT_TRUE(Storage::CheckSandboxExist());
    EXPECT_EQ(Storage::ReadString("/magic.mxt"), "test\n");
    EXPECT_FALSE(Storage::FileExists("/magic.txt"));
}

TEST_F(StorageFileTest, StringsCallBackOnceInPathOrder)
{
    Storage::WriteString("/s/a.txt", "A");
    Storage::WriteString("/s/b.txt", "B");
    int calls = 0;
    std::vector<std::string> got;
    // An empty path holds its place with an empty text, so the results line up with the paths by
    // index.
    Storage::GetStrings({"/s/a.txt", "", "/s/b.txt"},
                        [&](std::vector<std::string> texts)
                        {
                            ++calls;
                            got = std::move(texts);
                        });
    // Checked without RunUntil: stored texts are handed over inside the call.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(got, (std::vector<std::string>{"A", "", "B"}));
    // With no file to read at all, the callback still has to come.
    Storage::GetStrings({"", ""},
                        [&](std::vector<std::string> texts)
                        {
                            ++calls;
                            got = std::move(texts);
                        });
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(got, (std::vector<std::string>{"", ""}));
}

TEST_F(StorageFileTest, MissingTextIsDownloadedStoredAndHandedOver)
{
    server->SetFile("/api/v6/t.json", "{\"t\":2}");
    std::optional<std::string> text;
    bool called = false;
    Storage::GetString("/api/v6/t.json",
                       [&](std::optional<std::string> value)
                       {
                           called = true;
                           text = std::move(value);
                       });
    // The answer arrives later, so the test waits for it, and stops here if it never comes.
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(text, "{\"t\":2}");
    EXPECT_EQ(Storage::ReadString("/api/v6/t.json"), "{\"t\":2}");
    const auto requests = server->Requests();
    ASSERT_EQ(requests.size(), 1u);
    // The request carries a query, yet the text was stored under the plain path.
    EXPECT_TRUE(requests[0].query.starts_with("file_ts=003330")) << requests[0].query;
}

TEST_F(StorageFileTest, LoadingOnlyFromTheWebFetchesAPresentTextAgainAndOverwritesIt)
{
    Storage::WriteString("/api/v6/t.json", "old");
    server->SetFile("/api/v6/t.json", "new");
    pelluvia::Settings::SetLoadAllFromWeb(true);
    std::optional<std::string> text;
    bool called = false;
    // Serves both requests, so `called` is set back to false before the second.
    const auto keep = [&](std::optional<std::string> value)
    {
        called = true;
        text = std::move(value);
    };
    Storage::GetString("/api/v6/t.json", keep);
    ASSERT_TRUE(RunUntil([&] { return called; }));
    EXPECT_EQ(text, "new");
    EXPECT_EQ(Storage::ReadString("/api/v6/t.json"), "new");
    EXPECT_EQ(server->Requests().size(), 1u);

    // Otherwise the stored copy answers at once.
    pelluvia::Settings::SetLoadAllFromWeb(false);
    server->SetFile("/api/v6/t.json", "newer");
    called = false;
    Storage::GetString("/api/v6/t.json", keep);
    // No RunUntil here: the callback has to come inside GetString, and the request count below
    // stays at 1.
    EXPECT_TRUE(called);
    EXPECT_EQ(text, "new");
    EXPECT_EQ(server->Requests().size(), 1u);
}

TEST_F(StorageFileTest, SerialisedListsRoundTripAndForeignRecordsAreRefused)
{
    // Includes a negative number and the largest signed 32-bit value.
    const std::vector<std::int32_t> list{3, -1, 2147483647};
    ASSERT_TRUE(Storage::SerealizeObj("AssetsDownloadedList", "en", list));
    // The name and the language become a path below /results/default, with .bytes added.
    EXPECT_TRUE(std::filesystem::exists(DataFile("/results/default/en/AssetsDownloadedList.bytes")));
    EXPECT_EQ(Storage::DeSerealizeObj("AssetsDownloadedList", "en"), list);
    EXPECT_EQ(Storage::DeSerealizeObj("Missing", "en"), std::nullopt);

    const std::vector<std::uint8_t> bytes{0, 1, 255};
    ASSERT_TRUE(Storage::SerializeBytes("/b.bytes", bytes));
    EXPECT_EQ(Storage::DeserializeBytes("/b.bytes"), bytes);

    const auto encoded = NrbfCodec::EncodeInt32List(list);
    auto trailing = encoded;
    trailing.push_back(0);
    auto cut = encoded;
    cut.resize(cut.size() - 5);
    auto otherClass = encoded;
    otherClass[30] = 'X'; // inside the class name
    // One byte too many, five too few, another class name, a record of another kind and no bytes
    // at all: each must give no value instead of a partial list.
    const std::vector<std::vector<std::uint8_t>> refused = {
        trailing, cut, otherClass, NrbfCodec::EncodeByteArray(bytes), {}};
    for (const auto& damaged : refused)
        EXPECT_EQ(NrbfCodec::DecodeInt32List(damaged), std::nullopt);
    // The refusal works in the other direction too: a list is not read as a byte array.
    EXPECT_EQ(NrbfCodec::DecodeByteArray(encoded), std::nullopt);
}

TEST_F(StorageFileTest, PackedBytesUnpackIntoTheDataFolder)
{
    engine::ZipWriter zip;
    zip.AddFolder("lessons/");
    zip.AddFile("lessons/a.txt", std::string_view("A"));
    const auto bytes = *zip.Finish();
    EXPECT_TRUE(Storage::UnpackBytes(bytes));
    // Entry names are taken relative to the data folder, so lessons/a.txt is read back as
    // /lessons/a.txt.
    EXPECT_EQ(Storage::ReadString("/lessons/a.txt"), "A");
    EXPECT_TRUE(Storage::UnpackPreloadedLanguagesFlags());
}

} // namespace
