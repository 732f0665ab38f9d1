// The SQLite helper keeps each statement it compiled for its next run: a kept query run again
// from within its own rows, and a kept query after another connection wrote, give what the
// file holds.
#include "devserver/SqliteFile.h"

#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pelluvia
{
namespace
{

constexpr std::string_view schema = "CREATE TABLE IF NOT EXISTS words (word TEXT NOT NULL);";
constexpr std::string_view allWords = "SELECT word FROM words ORDER BY word";

std::vector<std::string> Words(SqliteFile& file)
{
    std::vector<std::string> words;
    auto rows = file.Query(allWords);
    if (rows)
    {
        for (const SqliteFile::Row& row : *rows)
            words.push_back(row[0].text);
    }
    return words;
}

TEST(SqliteFileTest, AQueryRunFromWithinItsOwnRowsReadsEveryRow)
{
    engine::ScopedTempFolder folder{"pelluvia-sqlite-file"};
    SqliteFile file;
    ASSERT_TRUE(file.Open(folder / "words.sqlite", schema, "SqliteFileTest"));
    for (const char* word : {"ark", "dove", "rain"})
        ASSERT_TRUE(file.Run("INSERT INTO words (word) VALUES (?)", {word}));
    std::vector<std::string> outer;
    std::vector<std::vector<std::string>> inner;
    ASSERT_TRUE(file.Each(allWords, {},
                          [&](SqliteFile::Row& row)
                          {
                              outer.push_back(row[0].text);
                              inner.push_back(Words(file));
                          }));
    const std::vector<std::string> expected{"ark", "dove", "rain"};
    EXPECT_EQ(outer, expected);
    ASSERT_EQ(inner.size(), 3u);
    for (const auto& words : inner)
        EXPECT_EQ(words, expected);
    EXPECT_EQ(Words(file), expected) << "the kept query after its nested use";
}

TEST(SqliteFileTest, AKeptQuerySeesWhatAnotherConnectionWroteSince)
{
    engine::ScopedTempFolder folder{"pelluvia-sqlite-file"};
    SqliteFile reader;
    SqliteFile writer;
    ASSERT_TRUE(reader.Open(folder / "words.sqlite", schema, "SqliteFileTest"));
    ASSERT_TRUE(writer.Open(folder / "words.sqlite", schema, "SqliteFileTest"));
    ASSERT_TRUE(writer.Run("INSERT INTO words (word) VALUES (?)", {"ark"}));
    EXPECT_EQ(Words(reader), std::vector<std::string>{"ark"});
    // The writer commits while the reader's query waits for its next run, holding nothing.
    ASSERT_TRUE(
        writer.InTransaction([&] { return writer.Run("INSERT INTO words (word) VALUES (?)", {"dove"}); }));
    EXPECT_EQ(Words(reader), (std::vector<std::string>{"ark", "dove"}));
    // A statement that fails is ready for its next run too.
    EXPECT_FALSE(reader.Run("INSERT INTO words (word) VALUES (?)", {SqliteFile::Value()}));
    EXPECT_TRUE(reader.Run("INSERT INTO words (word) VALUES (?)", {"rain"}));
    EXPECT_EQ(Words(writer), (std::vector<std::string>{"ark", "dove", "rain"}));
}

} // namespace
} // namespace pelluvia
