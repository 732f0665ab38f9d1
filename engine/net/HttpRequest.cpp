/*
 * Gives the caller safe readings of a transfer that the client fills in. Each accessor handles an
 * empty handle first, then reads the HttpTransfer directly. Abort and OnComplete go on to the
 * client, as long as the transfer still has one.
 */
#include "engine/net/HttpRequest.h"

#include "engine/net/HttpClient.h"
#include "engine/net/HttpTransfer.h"

#include <algorithm>

namespace engine
{

namespace
{

// These stand in where an empty handle must return a reference; they have to outlive every
// caller's use of it.
const std::string emptyText;
const HttpHeaders emptyHeaders;

} // namespace

HttpRequest::HttpRequest() = default;

HttpRequest::HttpRequest(std::unique_ptr<HttpTransfer> state) : transfer(std::move(state))
{
    // The transfer points back at its handle, so the constructors and the move assignment must all
    // keep this pointer current.
    transfer->handle = this;
}

// Defined here because unique_ptr needs the complete HttpTransfer type to delete it, and the
// header only declares that type.
HttpRequest::~HttpRequest() = default;

HttpRequest::HttpRequest(HttpRequest&& other) noexcept : transfer(std::move(other.transfer))
{
    if (transfer) transfer->handle = this;
}

HttpRequest& HttpRequest::operator=(HttpRequest&& other) noexcept
{
    if (this != &other)
    {
        // Destroys the transfer held before, which unlinks it from its client.
        transfer = std::move(other.transfer);
        if (transfer) transfer->handle = this;
    }
    return *this;
}

const std::string& HttpRequest::Url() const
{
    return transfer ? transfer->url : emptyText;
}

bool HttpRequest::IsDone() const
{
    return transfer && transfer->done;
}

bool HttpRequest::Succeeded() const
{
    // An empty error alone is not enough, since a running request has one as well.
    return IsDone() && transfer->error.empty();
}

const std::string& HttpRequest::Error() const
{
    return transfer ? transfer->error : emptyText;
}

int HttpRequest::StatusCode() const
{
    return transfer ? transfer->statusCode : 0;
}

const HttpHeaders& HttpRequest::Headers() const
{
    return transfer ? transfer->headers : emptyHeaders;
}

std::optional<std::string_view> HttpRequest::Header(std::string_view name) const
{
    return Headers().Find(name);
}

float HttpRequest::Progress() const
{
    if (!transfer) return 0.0f;
    if (transfer->complete) return 1.0f;
    // Covers both the unknown length of -1 and a declared length of 0, which would divide by zero.
    if (transfer->expectedBytes <= 0) return 0.0f;
    // With 50 of 200 bytes this gives 0.25. The cap holds the result at 1 if the body outgrows the
    // announced length.
    return std::min(1.0f, static_cast<float>(static_cast<double>(transfer->body.size()) /
                                             static_cast<double>(transfer->expectedBytes)));
}

std::int64_t HttpRequest::ReceivedBytes() const
{
    return transfer ? static_cast<std::int64_t>(transfer->body.size()) : 0;
}

std::optional<std::int64_t> HttpRequest::ExpectedBytes() const
{
    if (!transfer || transfer->expectedBytes < 0) return std::nullopt;
    return transfer->expectedBytes;
}

std::span<const std::uint8_t> HttpRequest::Bytes() const
{
    if (!transfer) return {};
    return transfer->body;
}

std::string_view HttpRequest::Text() const
{
    const std::span<const std::uint8_t> bytes = Bytes();
    std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // These three bytes are the UTF-8 byte-order mark; Bytes() still includes them.
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
    return text;
}

void HttpRequest::Abort()
{
    if (transfer && transfer->client) transfer->client->Abort(*transfer);
}

void HttpRequest::OnComplete(CompletionCallback callback)
{
    if (!transfer || transfer->aborted) return;
    transfer->onComplete = std::move(callback);
    // The request has already ended, so the callback must be queued here to run at all.
    if (transfer->done && transfer->client) transfer->client->QueueCallback(*transfer);
}

} // namespace engine
