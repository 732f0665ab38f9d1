/*
 * Runs AppendFileWriter against real files in a temporary folder. The tests reopen a file to check
 * that text is added after what it holds, read it while the writer is still open, and point a
 * writer at a folder to make every call fail.
 */
#include "engine/io/AppendFileWriter.h"

#include "engine/io/FileSystem.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

class AppendFileWriterTest : public ::testing::Test
{
protected:
    LogCapture log;
    ScopedTempFolder temp;
};

TEST_F(AppendFileWriterTest, AppendsToExistingContentAcrossReopens)
{
    const auto file = temp / "logs/log-1.txt";
    {
        // This writer is never closed by hand, so leaving the scope has to release the file with
        // its line in it.
        AppendFileWriter writer;
        ASSERT_TRUE(writer.Open(file));
        ASSERT_TRUE(writer.Write("first\n"));
    }
    AppendFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(writer.Write("second\n"));
    writer.Close();
    EXPECT_EQ(FileSystem::ReadText(file), "first\nsecond\n");
}

TEST_F(AppendFileWriterTest, FlushMakesTextVisibleWhileOpen)
{
    const auto file = temp / "log.txt";
    AppendFileWriter writer;
    ASSERT_TRUE(writer.Open(file));
    ASSERT_TRUE(writer.Write("line\n"));
    ASSERT_TRUE(writer.Flush());
    EXPECT_EQ(FileSystem::ReadText(file), "line\n");
}

TEST_F(AppendFileWriterTest, FailuresReturnFalse)
{
    std::filesystem::create_directory(temp / "folder");
    AppendFileWriter writer;
    EXPECT_FALSE(writer.Open(temp / "folder"));
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_FALSE(writer.Write("x"));
    EXPECT_FALSE(writer.Flush());
    // Three calls fail but one problem is logged, so repeated writes to an unopened writer don't
    // flood the log.
    EXPECT_EQ(log.Problems().size(), 1u);
}

} // namespace
} // namespace engine
