/*
 * Checks how an alphabet is read from its backend document and how it decides whether its picture
 * archive has to be downloaded. Document builds the text, UpdateFromJson takes it in, and the
 * tests then compare fields, static timestamps and files on disk. Alphabets and timestamps are
 * static and shared between lookups.
 */
#include "StorageFixture.h"

#include "storage/Alphabet.h"

namespace
{

using pelluvia::Alphabet;
using pelluvia::Settings;
using pelluvia::Storage;

// The size is pasted in as raw JSON, so a caller can pass a number or a quoted string, while both
// timestamps are put in quotes. The letter "a" appears twice, and the first id is fractional, on
// purpose for the checks below.
std::string Document(const std::string& res, const std::string& size, const std::string& ts,
                     const std::string& localizedTs)
{
    return R"({"multimedia":{"images":{"zip_name":"abc.zip","zip_sizes":{")" + res + "\":" + size +
           R"(},"zip":{"created_ts":{")" + res + "\":\"" + ts + R"("},"created_ts_localized":{")" + res +
           "\":\"" + localizedTs +
           R"("}}}},"letters":[)"
           R"({"id":3.9,"letter":"a","images":[{"id":1,"image":{"raster":"a1.png"}},{"id":2,"image":{"raster":"a2.png"}}]},)"
           R"({"id":4,"letter":"b"},)"
           R"({"id":5,"letter":"a","images":[{"id":7,"image":{"raster":"a3.png"}}]}]})";
}

class AlphabetTest : public test::StorageFixture
{
};

TEST_F(AlphabetTest, ClientCodesShareTheBackendAlphabet)
{
    EXPECT_EQ(&Alphabet::GetByLanguage("gb"), &Alphabet::GetByLanguage("en"));
    EXPECT_EQ(Alphabet::GetByLanguage("ua").Language(), "uk");
    // Three lookups leave two entries, en and uk.
    EXPECT_EQ(Alphabet::alphabets.size(), 2u);
}

TEST_F(AlphabetTest, ReadsSizesTimestampsAndLetters)
{
    const std::string res = Settings::BestResolution();
    // A size of 1 or one that isn't a number gives 1048576; 2 is taken as it is. A localized
    // timestamp of 250 wins over 100, and 0 leaves 100 standing. With neither readable the result
    // is 0, and getRemoteZipTs falls back to remoteTs, 42.
    const struct
    {
        const char* size;
        const char* ts;
        const char* localized;
        std::int64_t expectedSize;
        std::uint64_t expectedTs;
    } cases[] = {
        {"1", "100", "0", 1048576, 100},
        {"2", "100", "250", 2, 250},
        {"\"big\"", "x", "", 1048576, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.size);
        Alphabet::ResetForTests();
        Alphabet::remoteTs = 42;
        Alphabet& alphabet = Alphabet::GetByLanguage("en");
        ASSERT_TRUE(alphabet.UpdateFromJson(Document(res, c.size, c.ts, c.localized)));
        EXPECT_EQ(alphabet.imagesZipSize, c.expectedSize);
        EXPECT_EQ(Alphabet::remoteZipTs, c.expectedTs);
        EXPECT_EQ(Alphabet::getRemoteZipTs(), c.expectedTs ? c.expectedTs : 42u);
    }
    Alphabet& alphabet = Alphabet::GetByLanguage("en");
    EXPECT_EQ(alphabet.imagesZipPath, "/lessons/alphabets/images/raster/" + res + "/abc.zip");
    ASSERT_EQ(alphabet.letters.size(), 3u);
    // The id 3.9 loses its fraction. Both entries for "a" stay in the list, but a lookup finds the
    // later one, id 5, whose single picture makes the random choice predictable.
    EXPECT_EQ(alphabet.letters[0]->letterId, 3);
    EXPECT_EQ(alphabet.GetLetter("a")->letterId, 5);
    EXPECT_EQ(alphabet.GetRandomTexturePathForLetter("a"), alphabet.imagesPath + "a3.png");
    EXPECT_EQ(alphabet.GetRandomTexturePathForLetter("b"), std::nullopt);
    EXPECT_EQ(alphabet.GetLetter("z"), nullptr);
}

TEST_F(AlphabetTest, PicturesOnDiskDecideWhetherTheArchiveIsNeeded)
{
    Alphabet& alphabet = Alphabet::GetByLanguage("en");
    EXPECT_FALSE(alphabet.CheckAllLocalImages());
    ASSERT_TRUE(alphabet.UpdateFromJson(Document(Settings::BestResolution(), "5", "1", "0")));
    EXPECT_TRUE(alphabet.NeedAssetsUpdate());
    // Pictures of both "a" entries are needed, not just those of the entry a lookup finds.
    for (const char* name : {"a1.png", "a2.png", "a3.png"})
        Storage::WriteString(alphabet.imagesPath + name, "x");
    EXPECT_FALSE(alphabet.NeedAssetsUpdate());
    EXPECT_TRUE(alphabet.ImagesDownloaded());
    Alphabet::ResetAllAlphabets();
    EXPECT_FALSE(alphabet.imagesDownloaded);
}

TEST_F(AlphabetTest, ADamagedDocumentChangesNothing)
{
    Alphabet& alphabet = Alphabet::GetByLanguage("en");
    ASSERT_TRUE(alphabet.UpdateFromJson(Document(Settings::BestResolution(), "5", "1", "0")));
    EXPECT_FALSE(alphabet.UpdateFromJson("<html>portal</html>"));
    EXPECT_EQ(alphabet.letters.size(), 3u);
    // An empty object is valid JSON, so the update succeeds, yet the letters already read stay.
    ASSERT_TRUE(alphabet.UpdateFromJson("{}"));
    EXPECT_EQ(alphabet.letters.size(), 3u);
}

} // namespace
