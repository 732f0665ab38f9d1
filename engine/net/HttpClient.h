#pragma once

#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestOptions.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine
{

class Clock;
class HttpTransfer;

// HTTP(S) and file:// requests, driven from the main thread: libcurl's multi interface does
// the network work inside Poll(), which the frame loop calls once per frame. No threads of
// ours, and every callback runs inside Poll(). The owner creates one per app. Handles may
// outlive it and keep their results; destroying it aborts the requests still running.
//
// Starting a request never completes it at once, not even for file:// or a failure found at
// the start: completion, and the callback, come in a later Poll(). Redirects are followed (up
// to 10); only http and https go to the network. Failures are logged as warnings, with the URL
// cut before its query.
class HttpClient final
{
public:
    // The clock times the per-request time-outs; it must outlive the client.
    explicit HttpClient(const Clock& sourceClock);
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // GET of http(s) URLs. file:// URLs read the local file whole during the next Poll()
    // (headers and time-outs do not apply to them).
    HttpRequest Get(std::string_view url, const HttpRequestOptions& options = {});
    // POST of a multipart/form-data body.
    HttpRequest Post(std::string_view url, const HttpForm& form, const HttpRequestOptions& options = {});
    // POST of a raw body (e.g. UTF-8 JSON), sent with the given Content-Type unless the
    // options set one.
    HttpRequest Post(std::string_view url, std::string_view body, std::string_view contentType,
                     const HttpRequestOptions& options = {});

    // Moves every request on: reads files, lets libcurl send and receive without blocking,
    // applies the time-outs, then runs the completion callbacks of the requests that ended.
    // Ignored (with a warning) when called from inside a completion callback.
    void Poll();

    // Blocks at most `seconds` while the running requests move on (libcurl sends and receives
    // as their sockets get ready), and returns true as soon as one of them has ended or a file
    // read or early failure waits, so that the next Poll() completes it without waiting for
    // the frame after; false when the time passed first or nothing was running (then it
    // returns at once). Runs no callback. Ignored (false) from inside a completion callback.
    bool WaitForCompletion(double seconds);

    // Requests started and not yet done.
    std::size_t ActiveCount() const { return running.size() + deferred.size(); }

private:
    friend class HttpTransfer;
    friend class HttpRequest;

    HttpRequest Create(std::string_view url, const char* method, const HttpRequestOptions& options);
    bool Prepare(HttpTransfer& transfer, const HttpRequestOptions& options);
    bool AttachForm(HttpTransfer& transfer, const HttpForm& form);
    bool AttachBody(HttpTransfer& transfer, std::string_view body);
    void Launch(HttpTransfer& transfer);
    void Defer(HttpTransfer& transfer, std::string error);

    void FinishDeferred();
    void ReadFile(HttpTransfer& transfer);
    void ReadCompletions();
    void ApplyTimeouts(double nowSeconds);
    void RunCallbacks();

    // Takes the transfer out of every queue and frees its curl objects.
    void Detach(HttpTransfer& transfer);
    void Finish(HttpTransfer& transfer, std::string error);
    void Abort(HttpTransfer& transfer);
    void QueueCallback(HttpTransfer& transfer);
    void Unlink(HttpTransfer& transfer);

    const Clock* clock;
    bool curlReady = false;
    void* multi = nullptr; // CURLM*, kept opaque so users need no curl headers
    bool polling = false;

    std::vector<HttpTransfer*> linked;    // every live transfer this client started
    std::vector<HttpTransfer*> running;   // in the curl multi
    std::vector<HttpTransfer*> deferred;  // file reads and early failures, done next Poll()
    std::vector<HttpTransfer*> completed; // ended; callbacks due
    std::vector<HttpTransfer*> firing;    // callbacks of this Poll(); null once unlinked
};

} // namespace engine
