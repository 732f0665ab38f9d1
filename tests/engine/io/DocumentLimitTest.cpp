/*
 * Checks the size limit for documents in both its forms, for text already in memory and for a file
 * on disk. Each table puts sizes on both sides of DocumentLimit::maxBytes and runs them through
 * one loop, with a new LogCapture per case so that warnings from one case can't count for the
 * next.
 */
#include "engine/io/DocumentLimit.h"

#include "tests/support/LogCapture.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace
{

using engine::DocumentLimit;
using engine::LogLevel;

constexpr std::uint64_t limit = DocumentLimit::maxBytes;

TEST(DocumentLimitTest, TextsAboveTheLimitAreRefusedWithAWarningNamingThem)
{
    // Pins the value to 16777216 bytes, as the other checks are relative to it and would pass with
    // any limit.
    EXPECT_EQ(limit, 16u * 1024 * 1024);
    const struct
    {
        const char* name;
        std::uint64_t bytes;
        bool allowed;
    } cases[] = {
        {"empty", 0, true},
        {"exactly the limit", limit, true},
        {"one byte over", limit + 1, false},
        {"four times the limit", 4 * limit, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        engine::LogCapture log;
        const std::string text(static_cast<std::size_t>(c.bytes), 'a');
        EXPECT_EQ(DocumentLimit::Allows(text, "doc.json"), c.allowed);
        if (c.allowed)
        {
            EXPECT_TRUE(log.Problems().empty());
        }
        else
        {
            ASSERT_EQ(log.Count(LogLevel::Warning, "doc.json"), 1);
            // The warning has to give the actual size, so one byte over the limit must read
            // "16777217 bytes".
            EXPECT_EQ(log.Count(LogLevel::Warning, std::to_string(c.bytes) + " bytes"), 1);
        }
    }
}

// Files are judged by their size on disk: the sparse files here are never read.
TEST(DocumentLimitTest, FilesAreJudgedBySizeWithoutReading)
{
    engine::ScopedTempFolder folder{"pelluvia-document-limit"};
    // The limit itself is allowed and one byte more is not. The size 1 << 32 becomes 0 when cut to
    // 32 bits, so it would pass if the size were narrowed on the way. A missing file is allowed
    // without a warning.
    const struct
    {
        const char* name;
        std::optional<std::uint64_t> bytes; // none: no file
        bool allowed;
        bool warns;
    } cases[] = {
        {"at-limit.json", limit, true, false},
        {"over-limit.json", limit + 1, false, true},
        {"huge.json", std::uint64_t{1} << 32, false, true},
        {"missing.json", std::nullopt, true, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::filesystem::path file = folder / c.name;
        if (c.bytes)
        {
            std::ofstream(file).close();
            // Growing an empty file sets its size without writing data, which keeps the 4 GiB case
            // quick.
            std::filesystem::resize_file(file, *c.bytes);
        }
        engine::LogCapture log;
        EXPECT_EQ(DocumentLimit::AllowsFile(file), c.allowed);
        EXPECT_EQ(log.Count(LogLevel::Warning, file.string()), c.warns ? 1 : 0);
        if (!c.warns)
        {
            EXPECT_TRUE(log.Problems().empty());
        }
    }
}

} // namespace
