/*
 * Checks the URL helpers: percent encoding and its inverse, adding a query parameter, and mapping
 * between file URLs and local paths. Most tests walk a table of inputs and expected results, and
 * two of them also send a value through a pair of functions and back.
 */
#include "engine/net/Url.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(UrlTest, PercentEncodeKeepsOnlyUnreservedCharacters)
{
    EXPECT_EQ(PercentEncode("AZaz09-._~"), "AZaz09-._~");
    EXPECT_EQ(PercentEncode("a b&c=d/e?f#g+h%"), "a%20b%26c%3Dd%2Fe%3Ff%23g%2Bh%25");
    // Encoding works on bytes, so one two-byte UTF-8 character becomes two escapes.
    EXPECT_EQ(PercentEncode("\xC3\xA9"), "%C3%A9");
    // The length is given because a plain literal would end at the zero byte and make an empty
    // string.
    EXPECT_EQ(PercentEncode(std::string("\0", 1)), "%00");
}

TEST(UrlTest, PercentDecodeUndoesEncodingAndKeepsMalformedEscapes)
{
    // Hex digits may be in either case. A broken escape is kept as text and decoding goes on after
    // it: "%zz%41" gives "%zzA". A plus sign stays a plus and does not become a space.
    const struct
    {
        const char* text;
        const char* decoded;
    } cases[] = {
        {"a%20b%2fc%C3%A9", "a b/c\xC3\xA9"},
        {"100%", "100%"},
        {"%4", "%4"},
        {"%zz%41", "%zzA"},
        {"a+b", "a+b"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PercentDecode(c.text), c.decoded);
    }
    // Contains a bare percent sign, which must become %25 to survive the round trip.
    const std::string awkward = "x y%&=\xF0\x9F\x90\x91";
    EXPECT_EQ(PercentDecode(PercentEncode(awkward)), awkward);
}

TEST(UrlTest, AppendQueryParameterJoinsQueryBeforeFragment)
{
    // The separator depends on how the query ends: a question mark if there is none, nothing after
    // a trailing "?" or "&", otherwise "&". The value is encoded on the way in, so "1 2" arrives
    // as "1%202".
    const struct
    {
        const char* url;
        const char* result;
    } cases[] = {
        {"https://h/a.json", "https://h/a.json?file_ts=1%202"},
        {"https://h/a.json?x=1", "https://h/a.json?x=1&file_ts=1%202"},
        {"https://h/a.json?", "https://h/a.json?file_ts=1%202"},
        {"https://h/a.json?x=1&", "https://h/a.json?x=1&file_ts=1%202"},
        {"https://h/a.json#top", "https://h/a.json?file_ts=1%202#top"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(AppendQueryParameter(c.url, "file_ts", "1 2"), c.result);
    }
}

TEST(UrlTest, FileUrlsMapToLocalPaths)
{
    // Slashes stay as they are here, unlike in PercentEncode, while "%" and "#" must be escaped or
    // they would read as an escape and a fragment.
    EXPECT_EQ(FileUrlFromPath("/data/clip 1%#.ogg"), "file:///data/clip%201%25%23.ogg");
    EXPECT_EQ(PathFromFileUrl(FileUrlFromPath("/data/clip 1%#.ogg")),
              std::filesystem::path("/data/clip 1%#.ogg"));

    const struct
    {
        const char* url;
        std::optional<std::filesystem::path> path;
    } cases[] = {
        {"file:///data/a.png", "/data/a.png"},      {"FILE://localhost/data/a.png", "/data/a.png"},
        {"file:/data/a.png", "/data/a.png"},        {"file:///data/a%20b.png?file_ts=3#x", "/data/a b.png"},
        {"file://server/data/a.png", std::nullopt}, {"file:data/a.png", std::nullopt},
        {"http://host/data/a.png", std::nullopt},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(PathFromFileUrl(c.url), c.path);
        // Only the scheme counts for IsFileUrl: a URL with a foreign host or a relative path is
        // still a file URL, though it has no local path.
        EXPECT_EQ(IsFileUrl(c.url), std::string_view(c.url).substr(0, 5) != "http:");
    }
}

} // namespace
} // namespace engine
