#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine
{

// Parses an HTTP date (e.g. a Last-Modified value) to seconds since 1970-01-01 00:00 UTC.
// Accepts the three forms HTTP/1.1 recipients must: IMF-fixdate "Sun, 06 Nov 1994 08:49:37 GMT",
// RFC 850 "Sunday, 06-Nov-94 08:49:37 GMT" (two-digit years 70-99 are 19xx, 00-69 are 20xx)
// and asctime "Sun Nov  6 08:49:37 1994". Names match case-insensitively; "UTC" is taken for
// "GMT". nullopt for anything else, including impossible dates such as 31 Feb.
std::optional<std::int64_t> ParseHttpDate(std::string_view text);

// Formats UTC seconds as an IMF-fixdate, the form to send (e.g. in If-Modified-Since).
std::string FormatHttpDate(std::int64_t utcSeconds);

} // namespace engine
