/*
 * Checks the digests, Base64 and GUIDs of Hash. Digests and Base64 are compared with known
 * results, both for text and for raw bytes. A large round trip and a list of malformed inputs then
 * cover what short samples can't, and GUIDs, being random, are checked by form and by the absence
 * of repeats.
 */
#include "engine/io/Hash.h"

#include "tests/support/TextBytes.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>

namespace engine
{
namespace
{

TEST(HashTest, DigestsMatchPublishedVectors)
{
    struct Case
    {
        const char* text;
        const char* sha256;
        const char* md5;
    };
    const Case cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855",
         "d41d8cd98f00b204e9800998ecf8427e"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad",
         "900150983cd24fb0d6963f7d28e17f72"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592",
         "9e107d9d372bb6826bd81d3542a419d6"},
    };
    for (const auto& testCase : cases)
    {
        SCOPED_TRACE(testCase.text);
        EXPECT_EQ(Hash::Sha256Hex(testCase.text), testCase.sha256);
        EXPECT_EQ(Hash::Md5Hex(testCase.text), testCase.md5);
        // The overload for bytes must agree with the one for text.
        EXPECT_EQ(Hash::Sha256Hex(test::TextBytes(testCase.text)), testCase.sha256);
        EXPECT_EQ(Hash::Md5Hex(test::TextBytes(testCase.text)), testCase.md5);
    }
}

TEST(HashTest, Base64MatchesRfcVectorsBothWays)
{
    // The lengths 0 to 6 go through each padding form twice. "f" is 01100110, which splits into
    // 011001 for "Z" and 10 filled up to 100000 for "g", and "==" completes the group of four.
    const std::pair<const char*, const char*> cases[] = {{"", ""},
                                                         {"f", "Zg=="},
                                                         {"fo", "Zm8="},
                                                         {"foo", "Zm9v"},
                                                         {"foob", "Zm9vYg=="},
                                                         {"fooba", "Zm9vYmE="},
                                                         {"foobar", "Zm9vYmFy"}};
    for (const auto& [plain, encoded] : cases)
    {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Hash::Base64Encode(std::string_view(plain)), encoded);
        EXPECT_EQ(Hash::Base64Decode(encoded), test::TextBytes(plain));
    }
}

TEST(HashTest, Base64DecodeSkipsLineBreaksAndRejectsMalformedText)
{
    EXPECT_EQ(Hash::Base64Decode("Zm9v\nYmFy\r\n"), test::TextBytes("foobar"));
    // In turn: a group cut short, a stray character, data after padding within a group, the URL
    // alphabet, a single character that holds only 6 bits of a byte, and a second text after the
    // padding.
    for (const char* bad : {"Zm9", "Zm9v!", "Zg=A", "Zm9v-_", "Z===", "Zg==Zg=="})
    {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(Hash::Base64Decode(bad).has_value());
    }
}

TEST(HashTest, Base64RoundTripsEveryByteAcrossLargeInputs)
{
    // The size is 3145730 bytes, two more than a multiple of 3, so the last group is padded. The
    // encoded size is 4 * (3145732 / 3) = 4 * 1048577 = 4194308.
    std::vector<std::uint8_t> bytes(3 * (1 << 20) + 2);
    // Mixing in the higher bits makes neighbouring runs of 256 bytes differ: byte 0 is 0, but byte
    // 256 is 1.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i ^ (i >> 8));
    const std::string encoded = Hash::Base64Encode(bytes);
    EXPECT_EQ(encoded.size(), 4 * ((bytes.size() + 2) / 3));
    EXPECT_EQ(encoded.find('\n'), std::string::npos);
    EXPECT_EQ(Hash::Base64Decode(encoded), bytes);
}

TEST(HashTest, GuidsAreRandomVersionFourText)
{
    // The fixed 4 is the version digit, and [89ab] holds the variant, whose top two bits are 10.
    const std::regex form("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}");
    std::set<std::string> seen;
    for (int i = 0; i < 1000; ++i)
    {
        const std::string guid = Hash::NewGuid();
        ASSERT_TRUE(std::regex_match(guid, form)) << guid;
        seen.insert(guid);
    }
    // The set drops repeats, so 1000 entries mean that no GUID came twice.
    EXPECT_EQ(seen.size(), 1000u);
}

} // namespace
} // namespace engine
