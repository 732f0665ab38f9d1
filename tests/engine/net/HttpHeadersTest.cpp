/*
 * Checks that HttpHeaders keeps fields in a list where Add appends, even under a name already
 * present, while Set leaves one field per name, and that names match without regard to case.
 */
#include "engine/net/HttpHeaders.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(HttpHeadersTest, LookupIgnoresCaseAndFindsFirstOfRepeatedFields)
{
    HttpHeaders headers;
    headers.Add("Set-Cookie", "a=1");
    headers.Add("Last-Modified", "Sun, 06 Nov 1994 08:49:37 GMT");
    headers.Add("set-cookie", "b=2");

    EXPECT_EQ(headers.Find("LAST-MODIFIED"), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(headers.Find("Set-Cookie"), "a=1");
    // A stored name that is just a prefix of the one asked for is no match.
    EXPECT_EQ(headers.Find("Last-Modified-Since"), std::nullopt);
    EXPECT_EQ(headers.Fields().size(), 3u);
}

TEST(HttpHeadersTest, SetReplacesEveryFieldOfThatName)
{
    HttpHeaders headers;
    headers.Add("Accept", "a");
    headers.Add("ACCEPT", "b");
    headers.Add("User-Agent", "x");
    headers.Set("accept", "c");

    // Both spellings of Accept are gone and the new field went to the end, which moves User-Agent
    // to index 0. The assertion stops the test before that index is read from a list of the wrong
    // size.
    ASSERT_EQ(headers.Fields().size(), 2u);
    EXPECT_EQ(headers.Fields()[0].name, "User-Agent");
    EXPECT_EQ(headers.Find("Accept"), "c");
}

} // namespace
} // namespace engine
