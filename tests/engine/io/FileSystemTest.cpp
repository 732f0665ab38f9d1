/*
 * Runs the FileSystem functions against the real file system, mostly inside a temporary folder
 * made for each test. The cases cover where data is kept, how relative paths are confined to a
 * folder, and reading, writing, copying, deleting, listing and measuring files. Failures are
 * expected as false or an empty optional, and LogCapture shows whether a problem was logged along
 * with them. Tests that change the environment or the data folder use a fixture that puts both
 * back, because that state belongs to the whole process.
 */
#include "engine/io/FileSystem.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"
#include "tests/support/TextBytes.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include <fcntl.h>
#include <sys/stat.h>

namespace engine
{
namespace
{
namespace fs = std::filesystem;

// Makes paths relative to base so that expected lists don't depend on where the temporary folder
// lies. The order is kept, so comparing the result also checks the sorting of a listing.
std::vector<std::string> Names(const std::vector<fs::path>& paths, const fs::path& base)
{
    std::vector<std::string> names;
    for (const auto& path : paths)
        names.push_back(path.lexically_relative(base).string());
    return names;
}

class FileSystemTest : public ::testing::Test
{
protected:
    // Declared before temp, so it is destroyed after it and still exists while the temporary
    // folder is torn down.
    LogCapture log;
    ScopedTempFolder temp;
};

// Restores the environment and the data folder override after each case.
class FileSystemDataFolderTest : public FileSystemTest
{
protected:
    // Saves both variables before the test body can change them.
    FileSystemDataFolderTest() : savedXdg(Get("XDG_DATA_HOME")), savedHome(Get("HOME")) {}
    // Runs even when an ASSERT ends the test early, so later tests in the process see the original
    // environment.
    ~FileSystemDataFolderTest() override
    {
        Restore("XDG_DATA_HOME", savedXdg);
        Restore("HOME", savedHome);
        FileSystem::SetDataFolder({});
    }

    // Copies the value, because the pointer from getenv() may not survive a later setenv(). An
    // unset variable gives nullopt, which is distinct from one set to an empty text.
    static std::optional<std::string> Get(const char* name)
    {
        const char* value = std::getenv(name);
        return value ? std::optional<std::string>(value) : std::nullopt;
    }
    static void Restore(const char* name, const std::optional<std::string>& value)
    {
        // A variable that was not set has to be removed again, as setting it to an empty text
        // would leave a different environment.
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }

    std::optional<std::string> savedXdg;
    std::optional<std::string> savedHome;
};

TEST_F(FileSystemDataFolderTest, DefaultFollowsXdgDataHomeThenHome)
{
    ::setenv("HOME", "/home/child", 1);
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    EXPECT_EQ(FileSystem::DataFolder(), fs::path("/xdg/data/pelluvia"));

    ::setenv("XDG_DATA_HOME", "relative/ignored", 1);
    // A relative XDG_DATA_HOME counts as not set, so the folder comes from HOME, just as it does
    // below when the variable is gone.
    EXPECT_EQ(FileSystem::DataFolder(), fs::path("/home/child/.local/share/pelluvia"));

    ::unsetenv("XDG_DATA_HOME");
    EXPECT_EQ(FileSystem::DataFolder(), fs::path("/home/child/.local/share/pelluvia"));
}

TEST_F(FileSystemDataFolderTest, SetDataFolderOverridesUntilCleared)
{
    ::setenv("XDG_DATA_HOME", "/xdg/data", 1);
    // The ".." is resolved when the path is taken over: "custom/../data" comes back as "data",
    // though the test creates no "custom" folder.
    FileSystem::SetDataFolder(temp / "custom/../data");
    EXPECT_EQ(FileSystem::DataFolder(), temp.Path() / "data");

    FileSystem::SetDataFolder("relative-data");
    // A relative override is made absolute against the current folder.
    EXPECT_EQ(FileSystem::DataFolder(), fs::current_path() / "relative-data");

    // An empty path lifts the override, and the environment decides again.
    FileSystem::SetDataFolder({});
    EXPECT_EQ(FileSystem::DataFolder(), fs::path("/xdg/data/pelluvia"));
}

TEST_F(FileSystemTest, TempFolderExistsAndIsPrivate)
{
    const fs::path folder = FileSystem::TempFolder();
    ASSERT_TRUE(fs::is_directory(folder));
    // The struct keyword is needed because the function stat() hides the type of the same name.
    struct stat info
    {
    };
    ASSERT_EQ(::stat(folder.c_str(), &info), 0);
    // The mask 0077 picks the permission bits of group and others. Mode 0700 leaves 0, while 0755
    // would leave 0055 and fail.
    EXPECT_EQ(info.st_mode & 0077, 0u);
}

struct ResolveCase
{
    const char* label;
    // A std::string and not a C string, so that a case can hold a NUL byte in the middle.
    std::string relative;
    // The accepted path relative to the folder, or nullopt when the input must be rejected with a
    // log message.
    std::optional<std::string> expected;
};

class FileSystemResolveTest : public ::testing::TestWithParam<ResolveCase>
{
};

TEST_P(FileSystemResolveTest, StaysInsideItsFolder)
{
    LogCapture log;
    const auto& testCase = GetParam();
    // The test doesn't create this folder, so the accepted cases must not depend on it being
    // there.
    const fs::path folder = "/data/lessons";
    const auto resolved = FileSystem::ResolveInside(folder, testCase.relative);
    if (testCase.expected)
    {
        ASSERT_TRUE(resolved.has_value());
        // Accepted paths come back cleaned up: "./a//./b/" has to give "/data/lessons/a/b".
        EXPECT_EQ(*resolved, folder / *testCase.expected);
        EXPECT_TRUE(log.Problems().empty());
    }
    else
    {
        // The streamed text is evaluated only when the check fails, which is when resolved holds a
        // path to dereference.
        EXPECT_FALSE(resolved.has_value()) << resolved->string();
        EXPECT_TRUE(log.Mentions("rejected path"));
    }
}

// Only a segment that is exactly ".." is a parent, so "..a" and "..." pass. "a/.." is rejected
// although it never leaves the folder, since it names the folder itself, as do the empty and
// dots-only inputs. A colon is refused after a single leading letter, as in "c:x", but not in
// "ab:c". Backslashes are refused too, though Linux allows them in names. The NUL case passes its
// length of 10, or the text would end after "a". Labels become test names, so they may hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, FileSystemResolveTest,
    ::testing::Values(ResolveCase{"plain", "a/b.txt", "a/b.txt"},
                      ResolveCase{"dotsAndEmptySegments", "./a//./b/", "a/b"},
                      ResolveCase{"dotNamesThatAreNotParents", ".../..a/b..", ".../..a/b.."},
                      ResolveCase{"colonInside", "ab:c/d", "ab:c/d"},
                      ResolveCase{"utf8", "lekcja/źdźbło.json", "lekcja/źdźbło.json"},
                      ResolveCase{"parent", "../x", std::nullopt},
                      ResolveCase{"parentAfterDescent", "a/../../x", std::nullopt},
                      ResolveCase{"parentAtEnd", "a/..", std::nullopt},
                      ResolveCase{"absolute", "/etc/passwd", std::nullopt},
                      ResolveCase{"driveLetter", "C:/x", std::nullopt},
                      ResolveCase{"driveRelative", "c:x", std::nullopt},
                      ResolveCase{"backslashParent", "..\\x", std::nullopt},
                      ResolveCase{"backslashInside", "a\\..\\..\\x", std::nullopt},
                      ResolveCase{"nul", std::string("a\0/../../x", 10), std::nullopt},
                      ResolveCase{"empty", "", std::nullopt}, ResolveCase{"onlyDots", "./.", std::nullopt},
                      ResolveCase{"onlySlashes", "//", std::nullopt}),
    [](const auto& testCase) { return std::string(testCase.param.label); });

TEST_F(FileSystemTest, WriteTextCreatesFoldersAndReadsBackWithoutBom)
{
    const fs::path file = temp / "a/b/c.json";
    ASSERT_TRUE(FileSystem::WriteText(file, "{\"name\":\"Dawid\"}"));
    EXPECT_EQ(FileSystem::ReadText(file), "{\"name\":\"Dawid\"}");
    // Looks at the raw bytes, because ReadText() would strip a byte order mark and so hide that
    // one was written.
    EXPECT_EQ(FileSystem::ReadBytes(file)->front(), '{');
}

TEST_F(FileSystemTest, ReadTextStripsOnlyALeadingBom)
{
    const fs::path file = temp / "bom.txt";
    // A hex escape runs on for as long as hex digits follow. It ends before "text" because "t" is
    // not one, but a word starting with a to f would need a split literal here.
    const std::string withBom = "\xEF\xBB\xBFtext\xEF\xBB\xBF";
    ASSERT_TRUE(FileSystem::WriteText(file, withBom));
    EXPECT_EQ(FileSystem::ReadText(file), "text\xEF\xBB\xBF");
    // WriteText() stores the marks as they are, and only ReadText() drops the leading one.
    EXPECT_EQ(FileSystem::ReadBytes(file), test::TextBytes(withBom));
}

TEST_F(FileSystemTest, WriteReplacesWholeContentAndLeavesNoTemporary)
{
    const fs::path file = temp / "state.bin";
    // Zero bytes and 255 show that nothing is treated as text on the way. Being shorter than the
    // first version, this also shows that no old tail remains.
    const std::vector<std::uint8_t> binary = {0, 1, 2, 0, 255};
    ASSERT_TRUE(FileSystem::WriteText(file, "a much longer first version"));
    ASSERT_TRUE(FileSystem::WriteBytes(file, binary));
    EXPECT_EQ(FileSystem::ReadBytes(file), binary);
    EXPECT_EQ(Names(*FileSystem::ListFiles(temp.Path()), temp.Path()), std::vector<std::string>{"state.bin"});
}

TEST_F(FileSystemTest, EmptyFileReadsAsEmptyNotMissing)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "empty", ""));
    // Comparing the optional with an empty string fails for nullopt, so this tells an empty file
    // from a failed read.
    EXPECT_EQ(FileSystem::ReadText(temp / "empty"), std::string());
    EXPECT_EQ(FileSystem::ReadBytes(temp / "empty"), std::vector<std::uint8_t>());
}

TEST_F(FileSystemTest, ReadFailuresAreLoggedNotThrown)
{
    fs::create_directory(temp / "folder");
    EXPECT_FALSE(FileSystem::ReadText(temp / "missing.txt"));
    EXPECT_FALSE(FileSystem::ReadBytes(temp / "folder"));
    // One problem for each failed read, for the missing file as well as for the folder.
    EXPECT_EQ(log.Problems().size(), 2u);
}

TEST_F(FileSystemTest, FailedWriteKeepsOldContentAndLeavesNoTemporary)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "blocker", "file"));
    fs::create_directory(temp / "target");
    // A file where a parent folder should be, and a folder where the file should be.
    EXPECT_FALSE(FileSystem::WriteText(temp / "blocker/inside.txt", "x"));
    EXPECT_FALSE(FileSystem::WriteText(temp / "target", "x"));
    EXPECT_EQ(FileSystem::ReadText(temp / "blocker"), "file");
    EXPECT_TRUE(fs::is_directory(temp / "target"));
    // The folder in the way must not be replaced, and no temporary may be left inside it.
    EXPECT_TRUE(fs::is_empty(temp / "target"));
    // ListFiles() skips folders, so "target" is not expected, while a temporary left beside it
    // would appear.
    EXPECT_EQ(Names(*FileSystem::ListFiles(temp.Path()), temp.Path()), std::vector<std::string>{"blocker"});
    EXPECT_FALSE(log.Problems().empty());
}

TEST_F(FileSystemTest, CopyFileCopiesManyBlocksAndReplacesTarget)
{
    std::vector<std::uint8_t> large(700 * 1024);
    // The factor 31 alone would repeat every 256 bytes and make all blocks alike. Adding i / 4096
    // shifts each block: byte 0 is 0 and byte 4096 is 1. The 716800 bytes make 175 blocks, fewer
    // than 256, so no two are equal and a lost or swapped block shows.
    for (std::size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<std::uint8_t>(i * 31 + i / 4096);
    ASSERT_TRUE(FileSystem::WriteBytes(temp / "source.bin", large));
    ASSERT_TRUE(FileSystem::WriteText(temp / "copy/target.bin", "old"));

    ASSERT_TRUE(FileSystem::CopyFile(temp / "source.bin", temp / "copy/target.bin"));
    EXPECT_EQ(FileSystem::ReadBytes(temp / "copy/target.bin"), large);
}

TEST_F(FileSystemTest, CopyFromMissingSourceLeavesTargetAlone)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "target.txt", "keep"));
    // The failure must come before the target is touched, or its content would be lost with
    // nothing to replace it.
    EXPECT_FALSE(FileSystem::CopyFile(temp / "missing", temp / "target.txt"));
    EXPECT_EQ(FileSystem::ReadText(temp / "target.txt"), "keep");
}

TEST_F(FileSystemTest, ExistenceChecksTellFilesFromFolders)
{
    ASSERT_TRUE(FileSystem::CreateFolders(temp / "x/y"));
    ASSERT_TRUE(FileSystem::WriteText(temp / "x/file", "1"));
    EXPECT_TRUE(FileSystem::Exists(temp / "x/y"));
    EXPECT_TRUE(FileSystem::IsFolder(temp / "x/y"));
    EXPECT_FALSE(FileSystem::IsFile(temp / "x/y"));
    EXPECT_TRUE(FileSystem::IsFile(temp / "x/file"));
    EXPECT_FALSE(FileSystem::Exists(temp / "x/none"));
    // Folders that already exist count as success, so callers needn't check first.
    EXPECT_TRUE(FileSystem::CreateFolders(temp / "x/y"));
    // A file in the middle of the path can't become a folder, so this fails.
    EXPECT_FALSE(FileSystem::CreateFolders(temp / "x/file/sub"));
}

TEST_F(FileSystemTest, DeleteFileTreatsAbsenceAsDoneAndRefusesFolders)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "f", "1"));
    fs::create_directory(temp / "d");
    EXPECT_TRUE(FileSystem::DeleteFile(temp / "f"));
    EXPECT_FALSE(fs::exists(temp / "f"));
    // Deleting the same file again succeeds, because the wanted state is already reached.
    EXPECT_TRUE(FileSystem::DeleteFile(temp / "f"));
    EXPECT_FALSE(FileSystem::DeleteFile(temp / "d"));
    EXPECT_TRUE(fs::exists(temp / "d"));
}

TEST_F(FileSystemTest, DeleteRecursiveRemovesLinksWithoutFollowingThem)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "outside/precious.txt", "keep"));
    ASSERT_TRUE(FileSystem::WriteText(temp / "cache/a/b.txt", "x"));
    // The link sits inside the folder to delete but leads out of it. Deleting must remove the link
    // itself and leave "outside" as it was.
    fs::create_directory_symlink(temp / "outside", temp / "cache/a/link");

    EXPECT_TRUE(FileSystem::DeleteRecursive(temp / "cache"));
    EXPECT_FALSE(fs::exists(temp / "cache"));
    EXPECT_EQ(FileSystem::ReadText(temp / "outside/precious.txt"), "keep");
    // A folder that is already gone counts as deleted.
    EXPECT_TRUE(FileSystem::DeleteRecursive(temp / "cache"));
}

TEST_F(FileSystemTest, DeleteRecursiveRefusesRootEmptyAndCurrentFolder)
{
    // These calls use real paths outside the temporary folder, so a change that loses a refusal
    // would really delete things when the test runs.
    EXPECT_FALSE(FileSystem::DeleteRecursive(""));
    EXPECT_FALSE(FileSystem::DeleteRecursive("/"));
    EXPECT_FALSE(FileSystem::DeleteRecursive("."));
    // Resolves to "..", the parent of the current folder, so the refusal has to look at the
    // resolved path and not at the text given.
    EXPECT_FALSE(FileSystem::DeleteRecursive("a/../.."));
    EXPECT_EQ(log.Problems().size(), 4u);
}

TEST_F(FileSystemTest, ClearFolderEmptiesButKeepsTheFolder)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "bundles/one/a.bin", "1"));
    ASSERT_TRUE(FileSystem::WriteText(temp / "bundles/b.bin", "2"));
    EXPECT_TRUE(FileSystem::ClearFolder(temp / "bundles"));
    EXPECT_TRUE(fs::is_directory(temp / "bundles"));
    EXPECT_TRUE(fs::is_empty(temp / "bundles"));
    // A missing folder has nothing to clear and counts as success.
    EXPECT_TRUE(FileSystem::ClearFolder(temp / "absent"));
}

TEST_F(FileSystemTest, ListFilesMatchesPatternSkipsFoldersAndSorts)
{
    for (const char* name : {"flag-2", "flag-10", "flag-", "xflag-1", "flag", "other.json"})
        ASSERT_TRUE(FileSystem::WriteText(temp / name, "1"));
    fs::create_directory(temp / "flag-folder");

    // The star also matches nothing, so "flag-" is listed. Sorting goes by character and not by
    // number, which puts "flag-10" before "flag-2".
    EXPECT_EQ(Names(*FileSystem::ListFiles(temp.Path(), "flag-*"), temp.Path()),
              (std::vector<std::string>{"flag-", "flag-10", "flag-2"}));
    // With no pattern all six files are listed, but not "flag-folder".
    EXPECT_EQ(FileSystem::ListFiles(temp.Path())->size(), 6u);
    EXPECT_EQ(Names(*FileSystem::ListFolders(temp.Path(), "flag-*"), temp.Path()),
              std::vector<std::string>{"flag-folder"});
}

TEST_F(FileSystemTest, ListingAMissingFolderIsNulloptWithoutNoise)
{
    // Callers get nullopt for a missing folder, which differs from the empty list of an existing
    // one, and no problem is logged.
    EXPECT_FALSE(FileSystem::ListFiles(temp / "none"));
    EXPECT_FALSE(FileSystem::ListFilesRecursive(temp / "none"));
    EXPECT_TRUE(log.Problems().empty());
}

TEST_F(FileSystemTest, ListFilesRecursiveFindsNestedFilesOnly)
{
    // Created out of order, so the sorted result can't come from the order of creation.
    for (const char* name : {"b/2.txt", "a/deep/er/1.txt", "top.txt"})
        ASSERT_TRUE(FileSystem::WriteText(temp / name, "1"));
    fs::create_directory(temp / "emptyFolder");
    EXPECT_EQ(Names(*FileSystem::ListFilesRecursive(temp.Path()), temp.Path()),
              (std::vector<std::string>{"a/deep/er/1.txt", "b/2.txt", "top.txt"}));
}

struct WildcardCase
{
    const char* name;
    const char* pattern;
    bool matches;
};

TEST(FileSystemWildcardTest, MatchesWholeNames)
{
    // A question mark stands for one character and not one byte: "ź" takes two bytes in UTF-8, yet
    // "a?c" matches "aźc". In "m*iss*ppi" the first star takes nothing and the second takes
    // "issi". The pattern must cover the whole name, so "abc" doesn't match "abcd", and case
    // counts.
    const WildcardCase cases[] = {
        {"flag-1", "flag-*", true},
        {"flag-", "flag-*", true},
        {"xflag-1", "flag-*", false},
        {"a.json", "*.json", true},
        {"a.json.bak", "*.json", false},
        {"lesson-12.json", "lesson-*.json", true},
        {"abc", "a?c", true},
        {"ac", "a?c", false},
        {"aźc", "a?c", true},
        {"", "*", true},
        {"", "?", false},
        {"mississippi", "m*iss*ppi", true},
        {"mississippi", "m*iss*ppx", false},
        {"ab", "a*b*", true},
        {"Flag-1", "flag-*", false},
        {"abc", "abc", true},
        {"abcd", "abc", false},
        {"źź", "*?", true},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(std::string(testCase.name) + " ~ " + testCase.pattern);
        EXPECT_EQ(FileSystem::MatchesWildcard(testCase.name, testCase.pattern), testCase.matches);
    }
}

TEST_F(FileSystemTest, SizesCountRealFilesOnly)
{
    ASSERT_TRUE(FileSystem::WriteText(temp / "s/a.bin", std::string(1000, 'a')));
    ASSERT_TRUE(FileSystem::WriteText(temp / "s/sub/b.bin", std::string(234, 'b')));
    // The link points to the file of 1000 bytes. Following it would give 2234 in the folder size
    // below instead of 1000 + 234 = 1234.
    fs::create_symlink(temp / "s/a.bin", temp / "s/sub/link");

    EXPECT_EQ(FileSystem::FileSize(temp / "s/a.bin"), 1000u);
    EXPECT_EQ(FileSystem::FolderSize(temp / "s"), 1234u);
    // A missing path gives nullopt and not 0, which would look like an empty file.
    EXPECT_FALSE(FileSystem::FileSize(temp / "none"));
    EXPECT_FALSE(FileSystem::FolderSize(temp / "none"));
}

TEST_F(FileSystemTest, LastWriteTimeIsUtcWithSubsecondPrecision)
{
    const fs::path file = temp / "log-1.txt";
    ASSERT_TRUE(FileSystem::WriteText(file, "x"));
    // The first entry is the access time, the second the modification time. They differ by 250 ms,
    // so reading the wrong one, or dropping the fraction, fails the comparison.
    const timespec times[2] = {{1'600'000'000, 0}, {1'600'000'000, 250'000'000}};
    ASSERT_EQ(::utimensat(AT_FDCWD, file.c_str(), times, 0), 0);

    const auto expected =
        std::chrono::system_clock::from_time_t(1'600'000'000) + std::chrono::milliseconds(250);
    EXPECT_EQ(FileSystem::LastWriteTime(file), expected);
    EXPECT_FALSE(FileSystem::LastWriteTime(temp / "none"));
}

TEST_F(FileSystemTest, CreationTimeOfNewFileIsNow)
{
    // The margin of two seconds on each side allows for file timestamps that come from a coarser
    // clock than system_clock::now().
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(FileSystem::WriteText(temp / "new.txt", "x"));
    const auto created = FileSystem::CreationTime(temp / "new.txt");
    ASSERT_TRUE(created.has_value());
    EXPECT_GE(*created, before);
    EXPECT_LE(*created, std::chrono::system_clock::now() + std::chrono::seconds(2));
}

TEST_F(FileSystemTest, FreeSpaceOfNotYetCreatedPathUsesExistingAncestor)
{
    // None of these folders exist, so the answer has to come from the nearest parent that does.
    const auto free = FileSystem::FreeSpace(temp / "not/yet/there");
    ASSERT_TRUE(free.has_value());
    EXPECT_GT(*free, 0u);
    // Asking for the free space must not create the path.
    EXPECT_FALSE(fs::exists(temp / "not"));
}

} // namespace
} // namespace engine
