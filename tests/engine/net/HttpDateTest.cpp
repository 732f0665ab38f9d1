/*
 * Checks that ParseHttpDate turns header text into seconds since 1970 or an empty optional, and
 * that FormatHttpDate writes such seconds back as text. Two tables drive the parser, and the last
 * test feeds formatted output back into it.
 */
#include "engine/net/HttpDate.h"

#include <gtest/gtest.h>

namespace engine
{
namespace
{

TEST(HttpDateTest, ParsesEachAcceptedForm)
{
    // The 2069 row says Wednesday although that day is a Tuesday, so a day name must be a known
    // one but is not compared with the date. Second 60 runs on into the next minute: 23:59:60 on
    // 31 Dec 2016 gives the first second of 2017.
    const struct
    {
        const char* text;
        std::int64_t utcSeconds;
    } cases[] = {
        {"Sun, 06 Nov 1994 08:49:37 GMT", 784111777},
        {"Sunday, 06-Nov-94 08:49:37 GMT", 784111777},
        {"Sun Nov  6 08:49:37 1994", 784111777},
        {"  sun, 06 nov 1994 08:49:37 utc ", 784111777},
        {"Sunday, 06-Nov-1994 08:49:37 GMT", 784111777},
        {"Thu, 29 Feb 2024 12:00:00 GMT", 1709208000},
        {"Thu, 01 Jan 1970 00:00:00 GMT", 0},
        {"Wed, 31 Dec 1969 23:59:59 GMT", -1},
        // Two-digit years: 70-99 are 19xx, 00-69 are 20xx.
        {"Friday, 31-Dec-99 23:59:59 GMT", 946684799},
        {"Saturday, 01-Jan-00 00:00:00 GMT", 946684800},
        {"Wednesday, 31-Dec-69 23:59:59 GMT", 3155759999},
        {"Sat, 31 Dec 2016 23:59:60 GMT", 1483228800}, // leap second
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        // A failed parse is an empty optional, which equals no number, so it cannot pass for 0 or
        // -1.
        EXPECT_EQ(ParseHttpDate(c.text), c.utcSeconds);
    }
}

TEST(HttpDateTest, RejectsMalformedAndImpossibleDates)
{
    // Mostly near misses of accepted forms: a two-digit year is fine between dashes but not
    // between spaces, and the form that ends in the year takes no zone.
    const char* cases[] = {
        "",
        "yesterday",
        "Sun, 31 Feb 1994 08:49:37 GMT",
        "Sun, 06 Nov 1994 24:00:00 GMT",
        "Sun, 06 Nov 1994 08:60:00 GMT",
        "Sun, 06 Nov 1994 8:49:37 GMT",
        "Sun, 06 Nov 1994 08:49:37",
        "Sun, 06 Nov 1994 08:49:37 PST",
        "Sun, 06 Nov 1994 08:49:37 GMT trailing",
        "Sun, 06 Foo 1994 08:49:37 GMT",
        "Sun, 06 Nov 94 08:49:37 GMT",
        "Xyz, 06 Nov 1994 08:49:37 GMT",
        "Sunday, 06-Nov-994 08:49:37 GMT",
        "Sun Nov  6 08:49:37 1994 GMT",
        "784111777",
    };
    for (const char* text : cases)
    {
        SCOPED_TRACE(text);
        EXPECT_EQ(ParseHttpDate(text), std::nullopt);
    }
}

TEST(HttpDateTest, FormatsImfFixdateThatParsesBack)
{
    EXPECT_EQ(FormatHttpDate(784111777), "Sun, 06 Nov 1994 08:49:37 GMT");
    EXPECT_EQ(FormatHttpDate(-1), "Wed, 31 Dec 1969 23:59:59 GMT");
    // 4102444799 is the last second of 2099, past what 32 signed bits hold.
    for (const std::int64_t utcSeconds :
         {std::int64_t{0}, std::int64_t{1709208000}, std::int64_t{4102444799}})
    {
        SCOPED_TRACE(utcSeconds);
        EXPECT_EQ(ParseHttpDate(FormatHttpDate(utcSeconds)), utcSeconds);
    }
}

} // namespace
} // namespace engine
