/*
 * Checks a map from picture file names to timestamps, and the splitting of picture URLs into path
 * and timestamp. The storage tests run in a temporary data folder. Where saving matters, one
 * object writes and a fresh one loads, so the values compared have passed through storage. Loading
 * also covers the older text list, a missing file and unreadable JSON.
 */
#include "home/TagBackgroundTimestamps.h"

#include "storage/Storage.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/FileSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace pelluvia
{
namespace
{

class TagBackgroundTimestampsTest : public ::testing::Test
{
protected:
    void SetUp() override { engine::FileSystem::SetDataFolder(folder.Path()); }
    void TearDown() override { engine::FileSystem::SetDataFolder({}); }

    // As a member it outlives TearDown, so the data folder setting is cleared before this object
    // is destroyed.
    engine::ScopedTempFolder folder{"pelluvia-tslist"};
};

TEST_F(TagBackgroundTimestampsTest, NamesAreWholeKeysNotPartsOfOtherNames)
{
    TagBackgroundTimestamps list;
    list.Set("bg_kids.png", "111");
    list.Set("kids.png", "222");
    EXPECT_EQ(list.Get("kids.png"), "222");
    EXPECT_EQ(list.Get("bg_kids.png"), "111");
    // This is the tail of both stored names, so a search for part of a name would wrongly find it.
    EXPECT_FALSE(list.Has("ids.png"));
    // Separators of the old text list are plain characters in a key.
    list.Set("odd,name;.png", "5");
    ASSERT_TRUE(list.Save());
    TagBackgroundTimestamps read;
    read.Load();
    EXPECT_EQ(read.Entries(), list.Entries());
}

TEST_F(TagBackgroundTimestampsTest, TheOldTextListIsReadOnceAndThenReplaced)
{
    // Semicolons end entries and a comma parts name from timestamp. "broken" has no comma and is
    // dropped, while "b.png," stays with an empty timestamp, which leaves three entries.
    ASSERT_TRUE(
        Storage::WriteString(TagBackgroundTimestamps::legacyCsvPath, "a.png,111;b.png,;broken;c.png,9;"));
    TagBackgroundTimestamps list;
    list.Load();
    EXPECT_EQ(list.Get("a.png"), "111");
    EXPECT_TRUE(list.Has("b.png"));
    EXPECT_EQ(list.Get("b.png"), "");
    EXPECT_EQ(list.Get("c.png"), "9");
    EXPECT_EQ(list.Entries().size(), 3u);

    list.Set("a.png", "112");
    ASSERT_TRUE(list.Save());
    // The map wins from now on, whatever the old list says.
    ASSERT_TRUE(Storage::WriteString(TagBackgroundTimestamps::legacyCsvPath, "a.png,1;"));
    TagBackgroundTimestamps again;
    again.Load();
    EXPECT_EQ(again.Get("a.png"), "112");
}

TEST_F(TagBackgroundTimestampsTest, AMissingOrUnreadableListIsEmpty)
{
    TagBackgroundTimestamps list;
    list.Load();
    EXPECT_TRUE(list.Empty());
    ASSERT_TRUE(Storage::WriteString(TagBackgroundTimestamps::jsonPath, "{not json"));
    list.Load();
    EXPECT_TRUE(list.Empty());
}

struct UrlCase
{
    std::string url;
    std::string path;
    std::string ts;
    std::string fileName;
};

class TagBackgroundUrlTest : public ::testing::TestWithParam<UrlCase>
{
};

TEST_P(TagBackgroundUrlTest, TheTimestampFollowsTheLastQuestionMark)
{
    const UrlCase& c = GetParam();
    std::string path;
    std::string ts;
    TagBackgroundTimestamps::SplitUrl(c.url, path, ts);
    EXPECT_EQ(path, c.path);
    EXPECT_EQ(ts, c.ts);
    // The name is taken from the split path, so an earlier question mark stays in it, as in
    // "b.png?x".
    EXPECT_EQ(TagBackgroundTimestamps::FileName(path), c.fileName);
}

// Only the last question mark splits, and not when it is the first character: "?123" stays whole
// as a path. A trailing one is removed and leaves an empty timestamp.
INSTANTIATE_TEST_SUITE_P(Urls, TagBackgroundUrlTest,
                         ::testing::Values(UrlCase{"/lessons/lesson_tags/kids.png?111",
                                                   "/lessons/lesson_tags/kids.png", "111", "kids.png"},
                                           UrlCase{"/lessons/lesson_tags/kids.png",
                                                   "/lessons/lesson_tags/kids.png", "", "kids.png"},
                                           UrlCase{"/a/b.png?x?222", "/a/b.png?x", "222", "b.png?x"},
                                           UrlCase{"?123", "?123", "", "?123"},
                                           UrlCase{"plain.png?", "plain.png", "", "plain.png"}));

} // namespace
} // namespace pelluvia
