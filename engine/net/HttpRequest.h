#pragma once

#include "engine/net/HttpHeaders.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace engine
{

class HttpTransfer;

// The caller's handle on one request started by HttpClient. Move-only: the handle owns the
// request, and dropping it (destroying or assigning over it) aborts a request that is still
// running and cancels its completion callback, so a callback never outlives the object that
// holds the handle. The results stay readable through the handle after the request ends,
// even once the client is gone.
//
// State changes only inside HttpClient::Poll() (and Abort()); main thread only.
// A default-constructed handle is empty: not valid, never done, every reading empty.
class HttpRequest final
{
public:
    using CompletionCallback = std::function<void(HttpRequest& request)>;

    HttpRequest();
    ~HttpRequest();
    HttpRequest(HttpRequest&& other) noexcept;
    HttpRequest& operator=(HttpRequest&& other) noexcept;
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool IsValid() const { return transfer != nullptr; }
    const std::string& Url() const;

    // True once the request ended: a response arrived, it failed, or it was aborted.
    bool IsDone() const;
    // Done with an empty Error().
    bool Succeeded() const;
    // Empty while running and on success. Otherwise one of:
    //   "HTTP/1.1 <code> <reason>" for a status >= 400, e.g. "HTTP/1.1 404 Not Found" (the body
    //     stays readable); a missing file:// path reads as 404 too;
    //   "Request timeout" (total or stall time-out, or libcurl's own);
    //   "Cannot resolve destination host"; "Cannot connect to destination host";
    //   "Request aborted"; otherwise libcurl's description of the failure.
    const std::string& Error() const;

    // The status of the last response line received; 0 until then. 200 for a file read.
    int StatusCode() const;
    // Fields of the final response (not of redirects), filled in as they arrive.
    const HttpHeaders& Headers() const;
    std::optional<std::string_view> Header(std::string_view name) const;

    // 0..1: received / Content-Length; 0 while the length is unknown; 1 once the whole
    // response arrived, whatever its status.
    float Progress() const;
    std::int64_t ReceivedBytes() const;
    // Content-Length of the response, when the server sent one.
    std::optional<std::int64_t> ExpectedBytes() const;

    // The body received so far: readable while the request runs (for streaming) and after it
    // ends. The views stay valid until the next HttpClient::Poll() or until the handle is
    // dropped; once IsDone(), until the handle is dropped.
    std::span<const std::uint8_t> Bytes() const;
    // The body as UTF-8 text, without a leading byte-order mark. Not validated.
    std::string_view Text() const;

    // Stops a running request: done, Error() "Request aborted", no callback. No-op otherwise.
    void Abort();

    // Runs once, from HttpClient::Poll() on the main thread, after the request ends on its own
    // (success or error; never after Abort()). Set on a request that already ended, it runs in
    // the next Poll() if the client still exists. The callback may read, move or drop the
    // handle it is given and may start new requests; it must not destroy the client.
    void OnComplete(CompletionCallback callback);

private:
    friend class HttpClient;
    explicit HttpRequest(std::unique_ptr<HttpTransfer> state);

    std::unique_ptr<HttpTransfer> transfer;
};

} // namespace engine
