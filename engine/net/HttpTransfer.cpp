/*
 * Holds one request's curl objects and collects its response. libcurl hands over header lines and
 * body chunks through two static callbacks, which find the transfer through their last argument.
 * Received data also sets gotData for the client to notice. On destruction the transfer leaves its
 * client before its curl objects are freed.
 */
#include "engine/net/HttpTransfer.h"

#include "engine/net/HttpClient.h"

#include <charconv>

namespace engine
{

namespace
{

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

template <class Number>
std::optional<Number> ParseNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number: "12a", an empty string and an overflowing value all give
    // nullopt.
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

} // namespace

HttpTransfer::HttpTransfer(HttpClient& owner, std::string requestUrl, std::string requestMethod,
                           double nowSeconds)
    : url(std::move(requestUrl)), method(std::move(requestMethod)), client(&owner), startSeconds(nowSeconds),
      lastDataSeconds(nowSeconds)
{
}

HttpTransfer::~HttpTransfer()
{
    // Has to precede ReleaseCurl, because an easy handle must leave its multi handle before it is
    // cleaned up.
    if (client) client->Unlink(*this);
    ReleaseCurl();
}

void HttpTransfer::ReleaseCurl()
{
    // The mime parts belong to the easy handle until it is cleaned up.
    if (easy) curl_easy_cleanup(easy);
    if (mime) curl_mime_free(mime);
    if (headerList) curl_slist_free_all(headerList);
    // Clearing the pointers makes a second call harmless, such as the one from the destructor
    // after an earlier release.
    easy = nullptr;
    mime = nullptr;
    headerList = nullptr;
}

std::size_t HttpTransfer::OnBody(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto& self = *static_cast<HttpTransfer*>(transfer);
    const std::size_t length = size * count;
    self.body.insert(self.body.end(), data, data + length);
    self.gotData = true;
    // Any other count would make libcurl abort the transfer with a write error.
    return length;
}

std::size_t HttpTransfer::OnHeader(char* data, std::size_t size, std::size_t count, void* transfer)
{
    auto& self = *static_cast<HttpTransfer*>(transfer);
    const std::size_t length = size * count;
    self.gotData = true;
    const std::string_view line = Trim(std::string_view(data, length));

    // Each status line starts a new header block: an interim 100 Continue or a followed
    // redirect must not leave its fields behind.
    if (line.starts_with("HTTP/"))
    {
        self.headers.Clear();
        self.expectedBytes = -1;
        const std::size_t codeAt = line.find(' ');
        const std::string_view rest =
            codeAt == std::string_view::npos ? std::string_view() : line.substr(codeAt + 1);
        const std::size_t reasonAt = rest.find(' ');
        // For "HTTP/1.1 404 Not Found", rest is "404 Not Found" and reasonAt is 3, giving 404 and
        // "Not Found". A line without a reason, such as "HTTP/2 200", still yields its code; an
        // unreadable code becomes 0.
        self.statusCode = ParseNumber<int>(rest.substr(0, reasonAt)).value_or(0);
        self.reasonPhrase =
            reasonAt == std::string_view::npos ? std::string() : std::string(Trim(rest.substr(reasonAt)));
        return length;
    }
    // The blank line closes a header block, so Content-Length is read once its fields are in. A
    // missing or malformed value leaves the length unknown at -1.
    if (line.empty())
    {
        if (const auto contentLength = self.headers.Find("Content-Length"))
            self.expectedBytes = ParseNumber<std::int64_t>(*contentLength).value_or(-1);
        return length;
    }
    // Splitting at the first colon keeps later ones in the value, as in "Date: Sun, 06 Nov 1994
    // 08:49:37 GMT". Lines without a colon are skipped.
    const std::size_t colon = line.find(':');
    if (colon != std::string_view::npos)
        self.headers.Add(std::string(Trim(line.substr(0, colon))), std::string(Trim(line.substr(colon + 1))));
    return length;
}

} // namespace engine
