/*
 * Runs HTTP(S) and file requests on libcurl's multi interface. Get and Post create a transfer,
 * then launch it into the multi handle or put it on the deferred list, which carries file reads
 * and early failures. Poll handles deferred work first, then network progress, completions and
 * time-outs, all of which end in Finish, and runs the callbacks last. The lists hold plain
 * pointers while the returned handle owns the transfer, so Unlink has to take a dropped transfer
 * out of them.
 */
#include "engine/net/HttpClient.h"

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/io/FileSystem.h"
#include "engine/net/HttpTransfer.h"
#include "engine/net/NetworkGuard.h"
#include "engine/net/Url.h"

#include <curl/curl.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine
{

namespace
{

constexpr std::string_view timeoutText = "Request timeout";
constexpr std::string_view abortedText = "Request aborted";
// libcurl reads this option from its variadic arguments as a long, hence the type. An eleventh
// redirect ends the transfer with an error.
constexpr long maxRedirects = 10;

// Standard reason phrases, so the error text does not depend on what a server (or HTTP/2,
// which has none) puts in its status line.
std::string_view ReasonPhrase(int status)
{
    switch (status)
    {
    case 400:
        return "Bad Request";
    case 401:
        return "Unauthorized";
    case 402:
        return "Payment Required";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 406:
        return "Not Acceptable";
    case 407:
        return "Proxy Authentication Required";
    case 408:
        return "Request Timeout";
    case 409:
        return "Conflict";
    case 410:
        return "Gone";
    case 411:
        return "Length Required";
    case 412:
        return "Precondition Failed";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 415:
        return "Unsupported Media Type";
    case 416:
        return "Range Not Satisfiable";
    case 417:
        return "Expectation Failed";
    case 421:
        return "Misdirected Request";
    case 422:
        return "Unprocessable Entity";
    case 425:
        return "Too Early";
    case 426:
        return "Upgrade Required";
    case 428:
        return "Precondition Required";
    case 429:
        return "Too Many Requests";
    case 431:
        return "Request Header Fields Too Large";
    case 451:
        return "Unavailable For Legal Reasons";
    case 500:
        return "Internal Server Error";
    case 501:
        return "Not Implemented";
    case 502:
        return "Bad Gateway";
    case 503:
        return "Service Unavailable";
    case 504:
        return "Gateway Timeout";
    case 505:
        return "HTTP Version Not Supported";
    default:
        return {};
    }
}

// The table's phrase wins over the server's, and the protocol part is fixed whatever version was
// spoken: 404 gives "HTTP/1.1 404 Not Found". A status outside the table, say 599, takes the
// server's words, or ends after the number when there are none.
std::string StatusErrorText(int status, std::string_view serverReason)
{
    std::string_view reason = ReasonPhrase(status);
    if (reason.empty()) reason = serverReason;
    std::string text = "HTTP/1.1 " + std::to_string(status);
    if (!reason.empty()) text.append(" ").append(reason);
    return text;
}

// Common failures get fixed wording, and a time-out found by libcurl reads the same as one found
// by ApplyTimeouts. For the rest, the detail libcurl wrote for this transfer is preferred; an
// empty buffer falls back to the general text for the code.
std::string TransportErrorText(CURLcode code, const char* detail)
{
    switch (code)
    {
    case CURLE_OPERATION_TIMEDOUT:
        return std::string(timeoutText);
    case CURLE_COULDNT_RESOLVE_HOST:
        return "Cannot resolve destination host";
    case CURLE_COULDNT_RESOLVE_PROXY:
        return "Cannot resolve proxy host";
    case CURLE_COULDNT_CONNECT:
        return "Cannot connect to destination host";
    default:
        return detail[0] != '\0' ? detail : curl_easy_strerror(code);
    }
}

// Query strings may carry tokens; the log does not need them.
std::string_view WithoutQuery(std::string_view url)
{
    return url.substr(0, url.find_first_of("?#"));
}

CURLM* Multi(void* multi)
{
    return static_cast<CURLM*>(multi);
}

// The URL's host as libcurl reads it (without a scheme, as libcurl guesses one); empty when it
// does not parse.
std::string UrlHost(const std::string& url)
{
    std::string host;
    CURLU* parsed = curl_url();
    char* part = nullptr;
    if (parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), CURLU_GUESS_SCHEME) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &part, 0) == CURLUE_OK)
        host = part;
    // Both cleanup calls accept null, so failed steps can end here too. The host was copied out
    // before its libcurl string is freed.
    curl_free(part);
    curl_url_cleanup(parsed);
    return host;
}

// Every socket libcurl opens (to the server, a proxy or a redirect's target) passes here while
// the network guard is on; clientp is the transfer.
curl_socket_t OpenGuardedSocket(void* clientp, curlsocktype, curl_sockaddr* address)
{
    // Returning CURL_SOCKET_BAD makes libcurl treat this address as one it cannot connect to. The
    // check sees the resolved address, which Prepare, knowing only the host name, does not.
    const auto& transfer = *static_cast<const HttpTransfer*>(clientp);
    if (!NetworkGuard::AllowsAddress(address->addr, WithoutQuery(transfer.url))) return CURL_SOCKET_BAD;
    return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
}

// libcurl keeps pointers to the transfer and its error buffer, so the transfer must stay at its
// address until Detach. CURLOPT_PRIVATE is how ReadCompletions gets from an easy handle back to
// its transfer.
bool SetOptions(CURL* easy, HttpTransfer& transfer)
{
    CURLcode code = CURLE_OK;
    // The first failure sticks and later options are skipped. curl_easy_setopt is variadic, so a
    // value must already have the type its option expects: 1L, not 1.
    const auto set = [&](CURLoption option, auto value)
    {
        if (code == CURLE_OK) code = curl_easy_setopt(easy, option, value);
    };
    set(CURLOPT_URL, transfer.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&transfer));
    set(CURLOPT_ERRORBUFFER, transfer.errorBuffer.data());
    set(CURLOPT_WRITEFUNCTION, &HttpTransfer::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&transfer));
    set(CURLOPT_HEADERFUNCTION, &HttpTransfer::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&transfer));
    set(CURLOPT_NOSIGNAL, 1L);
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, maxRedirects);
    // file:// is served by the client itself, so a redirect can never read local files.
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // The guard is looked at once per request, here; switching it on later does not give this
    // transfer the socket callback.
    if (NetworkGuard::IsOn())
    {
        set(CURLOPT_OPENSOCKETFUNCTION, &OpenGuardedSocket);
        set(CURLOPT_OPENSOCKETDATA, static_cast<void*>(&transfer));
    }
    return code == CURLE_OK;
}

} // namespace

HttpClient::HttpClient(const Clock& sourceClock) : clock(&sourceClock)
{
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK)
    {
        Log::Error("HttpClient: libcurl failed to initialise; every request will fail");
        return;
    }
    // Kept apart from multi, because a successful global init needs its cleanup even when the
    // multi handle could not be made.
    curlReady = true;
    multi = curl_multi_init();
    if (!multi) Log::Error("HttpClient: cannot create a libcurl multi handle; every request will fail");
}

HttpClient::~HttpClient()
{
    // Aborting takes the easy handles out of the multi handle before that is cleaned up, and drops
    // their callbacks. Finished transfers keep their results; clearing client leaves surviving
    // handles without a pointer to a destroyed object.
    for (HttpTransfer* transfer : std::vector(linked))
    {
        if (!transfer->done) Abort(*transfer);
        transfer->client = nullptr;
    }
    if (multi) curl_multi_cleanup(Multi(multi));
    if (curlReady) curl_global_cleanup();
}

HttpRequest HttpClient::Get(std::string_view url, const HttpRequestOptions& options)
{
    HttpRequest request = Create(url, "GET", options);
    // The reference stays valid when request is returned: the transfer lives on the heap and only
    // its ownership moves.
    HttpTransfer& transfer = *request.transfer;
    if (IsFileUrl(url))
    {
        transfer.filePath = PathFromFileUrl(url);
        // Deferred with an empty deferredError, which is how FinishDeferred tells a file read from
        // a failure.
        if (transfer.filePath)
            deferred.push_back(&transfer);
        else
            Defer(transfer, "Cannot read a file URL that is not a local absolute path");
    }
    else if (Prepare(transfer, options))
    {
        Launch(transfer);
    }
    return request;
}

HttpRequest HttpClient::Post(std::string_view url, const HttpForm& form, const HttpRequestOptions& options)
{
    HttpRequest request = Create(url, "POST", options);
    HttpTransfer& transfer = *request.transfer;
    // Each step defers its own error before returning false, so the caller still gets a handle
    // that completes in a later Poll.
    if (Prepare(transfer, options) && AttachForm(transfer, form)) Launch(transfer);
    return request;
}

HttpRequest HttpClient::Post(std::string_view url, std::string_view body, std::string_view contentType,
                             const HttpRequestOptions& options)
{
    // Copied because the header must be in the options before Prepare builds the header list from
    // them.
    HttpRequestOptions typed = options;
    if (!typed.headers.Contains("Content-Type")) typed.headers.Set("Content-Type", std::string(contentType));
    HttpRequest request = Create(url, "POST", typed);
    HttpTransfer& transfer = *request.transfer;
    if (Prepare(transfer, typed) && AttachBody(transfer, body)) Launch(transfer);
    return request;
}

HttpRequest HttpClient::Create(std::string_view url, const char* method, const HttpRequestOptions& options)
{
    // The start time is taken before any setup, so the overall time-out counts from the call to
    // Get or Post.
    auto transfer = std::make_unique<HttpTransfer>(*this, std::string(url), method, clock->RealSeconds());
    transfer->timeoutSeconds = options.timeoutSeconds;
    transfer->stallTimeoutSeconds = options.stallTimeoutSeconds;
    transfer->infoStatuses = options.infoStatuses;
    transfer->logFailure = options.logFailure;
    // Only a raw pointer is kept here, so Unlink must run before the transfer is destroyed.
    linked.push_back(transfer.get());
    return HttpRequest(std::move(transfer));
}

// Returns true only with an easy handle fully set up. A false return means the transfer is already
// on the deferred list, so the caller must neither launch nor defer it again. A partly set up easy
// handle stays on the transfer until Detach releases it.
bool HttpClient::Prepare(HttpTransfer& transfer, const HttpRequestOptions& options)
{
    if (IsFileUrl(transfer.url))
    {
        Defer(transfer, "Cannot " + transfer.method + " to a file URL");
        return false;
    }
    // A name only a name server knows is refused before its lookup leaves the machine.
    if (const std::string host = UrlHost(transfer.url);
        !NetworkGuard::AllowsHost(host, host + " (" + std::string(WithoutQuery(transfer.url)) + ")"))
    {
        Defer(transfer, "Not sent: " + host + " is outside this machine");
        return false;
    }
    if (!multi || !(transfer.easy = curl_easy_init()))
    {
        Defer(transfer, "Cannot create an HTTP request");
        return false;
    }
    bool ok = SetOptions(transfer.easy, transfer);

    const auto appendLine = [&](const std::string& line)
    {
        // On failure curl_slist_append returns null and leaves the old list intact, so the head is
        // replaced only on success; otherwise the list could no longer be freed. After one failure
        // the later lines are skipped.
        curl_slist* extended = ok ? curl_slist_append(transfer.headerList, line.c_str()) : nullptr;
        ok = extended != nullptr;
        if (ok) transfer.headerList = extended;
    };
    // In libcurl's syntax "Name:" removes a header and "Name;" sends it with an empty value. A
    // field X-Flag without a value therefore becomes "X-Flag;".
    for (const HttpHeaders::Field& field : options.headers.Fields())
        appendLine(field.value.empty() ? field.name + ";" : field.name + ": " + field.value);
    // libcurl would otherwise wait up to a second for "100 Continue" before larger bodies.
    if (transfer.method == "POST" && !options.headers.Contains("Expect")) appendLine("Expect:");
    // libcurl does not copy this list, so the transfer has to keep it for as long as the easy
    // handle is in use.
    if (ok && transfer.headerList)
        ok = curl_easy_setopt(transfer.easy, CURLOPT_HTTPHEADER, transfer.headerList) == CURLE_OK;

    if (!ok) Defer(transfer, "Cannot set up the HTTP request");
    return ok;
}

// After one failed step ok stays false and the remaining parts are passed over. curl_mime_data
// copies the given number of bytes, so parts may hold NULs and the form need not outlive the call.
bool HttpClient::AttachForm(HttpTransfer& transfer, const HttpForm& form)
{
    transfer.mime = curl_mime_init(transfer.easy);
    bool ok = transfer.mime != nullptr;
    for (const HttpForm::Part& part : form.Parts())
    {
        curl_mimepart* mimePart = ok ? curl_mime_addpart(transfer.mime) : nullptr;
        ok = mimePart && curl_mime_name(mimePart, part.name.c_str()) == CURLE_OK &&
             curl_mime_data(mimePart, part.data.data(), part.data.size()) == CURLE_OK;
        if (ok && part.isFile)
            ok = curl_mime_filename(mimePart, part.fileName.c_str()) == CURLE_OK &&
                 (part.contentType.empty() || curl_mime_type(mimePart, part.contentType.c_str()) == CURLE_OK);
    }
    ok = ok && curl_easy_setopt(transfer.easy, CURLOPT_MIMEPOST, transfer.mime) == CURLE_OK;
    if (!ok) Defer(transfer, "Cannot build the form body");
    return ok;
}

// libcurl copies the body, so the caller's view may end with the call. An empty view can have a
// null data pointer, which libcurl would not take as an empty body, hence the "".
bool HttpClient::AttachBody(HttpTransfer& transfer, std::string_view body)
{
    // The size goes first: COPYPOSTFIELDS copies that many bytes, so the body may hold NULs.
    const bool ok =
        curl_easy_setopt(transfer.easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size())) ==
            CURLE_OK &&
        curl_easy_setopt(transfer.easy, CURLOPT_COPYPOSTFIELDS, body.empty() ? "" : body.data()) == CURLE_OK;
    if (!ok) Defer(transfer, "Cannot attach the request body");
    return ok;
}

void HttpClient::Launch(HttpTransfer& transfer)
{
    if (curl_multi_add_handle(Multi(multi), transfer.easy) != CURLM_OK)
    {
        Defer(transfer, "Cannot start the HTTP request");
        return;
    }
    // Added only once the multi handle has the transfer: Detach takes membership in running as the
    // sign that it must be removed from there.
    running.push_back(&transfer);
    // Its connection is opened now rather than at the next Poll, which then finds it open and
    // sends the request: a near server's answer is read a Poll (a frame) sooner. Completions and
    // callbacks still wait for Poll.
    int stillRunning = 0;
    if (const CURLMcode code = curl_multi_perform(Multi(multi), &stillRunning); code != CURLM_OK)
        Log::Warning(std::string("HttpClient: ") + curl_multi_strerror(code));
}

// The error must not be empty, or FinishDeferred would treat the transfer as a file read and use
// its filePath.
void HttpClient::Defer(HttpTransfer& transfer, std::string error)
{
    transfer.deferredError = std::move(error);
    deferred.push_back(&transfer);
}

void HttpClient::Poll()
{
    if (polling)
    {
        Log::Warning("HttpClient::Poll called from inside a completion callback; ignored");
        return;
    }
    polling = true;
    // Needs no multi handle, so deferred requests complete even when libcurl could not be set up.
    FinishDeferred();
    if (!running.empty())
    {
        int stillRunning = 0;
        const CURLMcode code = curl_multi_perform(Multi(multi), &stillRunning);
        if (code != CURLM_OK) Log::Warning(std::string("HttpClient: ") + curl_multi_strerror(code));
        // One time serves the whole pass. Data that arrived since the last Poll is stamped with it
        // before the stall check, so a transfer that just received something does not count as
        // stalled.
        const double now = clock->RealSeconds();
        for (HttpTransfer* transfer : running)
        {
            if (!transfer->gotData) continue;
            transfer->lastDataSeconds = now;
            transfer->gotData = false;
        }
        // Goes before the time-outs: a transfer that has ended leaves running here and cannot be
        // reported as timed out.
        ReadCompletions();
        ApplyTimeouts(now);
    }
    // polling is still set, so a callback cannot re-enter Poll, but it may start new requests.
    RunCallbacks();
    polling = false;
}

// Changes none of the lists and applies no time-outs: a request that passes its limit during the
// wait ends only in the next Poll.
bool HttpClient::WaitForCompletion(double seconds)
{
    if (polling) return false;
    if (!deferred.empty()) return true;
    if (running.empty()) return false;
    // On the machine's clock, whatever clock times the requests: this waits in real time.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;)
    {
        // running shrinks only in Detach, so a lower count from libcurl means a transfer has
        // ended, perhaps as early as Launch. With three in running and two reported, the next Poll
        // has one to complete.
        int stillRunning = 0;
        if (const CURLMcode code = curl_multi_perform(Multi(multi), &stillRunning); code != CURLM_OK)
        {
            Log::Warning(std::string("HttpClient: ") + curl_multi_strerror(code));
            return false;
        }
        // An ended transfer leaves its message for Poll()'s ReadCompletions().
        if (static_cast<std::size_t>(stillRunning) < running.size()) return true;
        const auto left = deadline - std::chrono::steady_clock::now();
        if (left <= std::chrono::steady_clock::duration::zero()) return false;
        // Whole milliseconds, rounded up, so the last wait does not spin.
        const int milliseconds =
            static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) + 1;
        // Socket activity ends this wait early. With 12.3 ms left it lasts at most about 13 ms,
        // and the loop then checks the deadline again.
        if (curl_multi_poll(Multi(multi), nullptr, 0, milliseconds, nullptr) != CURLM_OK) return false;
    }
}

void HttpClient::FinishDeferred()
{
    // The list is taken over first, since Finish erases from deferred while this loop runs.
    const std::vector<HttpTransfer*> batch = std::move(deferred);
    deferred.clear();
    for (HttpTransfer* transfer : batch)
    {
        if (transfer->deferredError.empty())
            ReadFile(*transfer);
        else
            Finish(*transfer, transfer->deferredError);
    }
}

// Presents a local file as an HTTP answer: 200 with a Content-Length, or 404 with complete set, so
// infoStatuses applies to a missing file too. A file that exists but cannot be read gets no status
// and leaves complete false, like a transport failure.
void HttpClient::ReadFile(HttpTransfer& transfer)
{
    const std::filesystem::path& path = *transfer.filePath;
    if (!FileSystem::IsFile(path))
    {
        transfer.statusCode = 404;
        transfer.complete = true;
        Finish(transfer, StatusErrorText(404, {}));
        return;
    }
    std::optional<std::vector<std::uint8_t>> bytes = FileSystem::ReadBytes(path);
    if (!bytes)
    {
        transfer.body.clear();
        Finish(transfer, "Cannot read local file");
        return;
    }
    transfer.body = std::move(*bytes);
    const std::size_t size = transfer.body.size();
    transfer.statusCode = 200;
    transfer.expectedBytes = static_cast<std::int64_t>(size);
    transfer.headers.Set("Content-Length", std::to_string(size));
    transfer.complete = true;
    Finish(transfer, {});
}

void HttpClient::ReadCompletions()
{
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(Multi(multi), &queued))
    {
        if (message->msg != CURLMSG_DONE) continue;
        // The message dies with the easy handle, so read it before Finish removes that.
        const CURLcode result = message->data.result;
        char* privateData = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &privateData);
        auto* transfer = reinterpret_cast<HttpTransfer*>(privateData);
        if (!transfer) continue;
        if (result != CURLE_OK)
        {
            Finish(*transfer, TransportErrorText(result, transfer->errorBuffer.data()));
            continue;
        }
        long status = 0;
        curl_easy_getinfo(transfer->easy, CURLINFO_RESPONSE_CODE, &status);
        transfer->statusCode = static_cast<int>(status);
        transfer->complete = true;
        // An error status still has complete set, which tells an answered request from a transport
        // failure. A 304 gives an empty error, a 503 "HTTP/1.1 503 Service Unavailable".
        Finish(*transfer, status >= 400 ? StatusErrorText(transfer->statusCode, transfer->reasonPhrase) : "");
    }
}

// A limit of zero or less is off. With a time-out of 30 and a start at 100.0, the first Poll at
// 130.0 or later ends the request; the stall limit counts the same way from the last data.
void HttpClient::ApplyTimeouts(double nowSeconds)
{
    // Gathered first, because Finish erases from running and would invalidate the loop over it.
    std::vector<HttpTransfer*> expired;
    for (HttpTransfer* transfer : running)
    {
        const bool overall =
            transfer->timeoutSeconds > 0.0 && nowSeconds - transfer->startSeconds >= transfer->timeoutSeconds;
        const bool stalled = transfer->stallTimeoutSeconds > 0.0 &&
                             nowSeconds - transfer->lastDataSeconds >= transfer->stallTimeoutSeconds;
        if (overall || stalled) expired.push_back(transfer);
    }
    for (HttpTransfer* transfer : expired)
        Finish(*transfer, std::string(timeoutText));
}

void HttpClient::RunCallbacks()
{
    // A callback may drop any handle, its own included: Unlink clears dropped entries here,
    // and nothing of a transfer is touched after its callback returns.
    firing = std::move(completed);
    // A moved-from vector has no guaranteed content. Transfers queued by the callbacks land in
    // this list and wait for the next Poll.
    completed.clear();
    for (std::size_t i = 0; i < firing.size(); ++i)
    {
        HttpTransfer* transfer = firing[i];
        if (!transfer || !transfer->onComplete) continue;
        // Moved into a local, so the callable survives a callback that drops its own handle and
        // the transfer with it.
        const HttpRequest::CompletionCallback callback = std::move(transfer->onComplete);
        transfer->onComplete = nullptr;
        callback(*transfer->handle);
    }
    firing.clear();
}

// The easy handle must leave the multi handle before it is freed. A transfer that failed during
// setup is not in running and skips that removal.
void HttpClient::Detach(HttpTransfer& transfer)
{
    if (std::erase(running, &transfer) > 0) curl_multi_remove_handle(Multi(multi), transfer.easy);
    std::erase(deferred, &transfer);
    transfer.ReleaseCurl();
}

// Queues the callback instead of calling it, so no user callback runs while Poll is still working
// through its lists. An empty error means success and is not logged.
void HttpClient::Finish(HttpTransfer& transfer, std::string error)
{
    Detach(transfer);
    transfer.done = true;
    transfer.error = std::move(error);
    if (!transfer.error.empty() && transfer.logFailure)
    {
        const std::string line =
            "HTTP " + transfer.method + " " + std::string(WithoutQuery(transfer.url)) + ": " + transfer.error;
        // Only a status the server answered counts: a transport failure is always a warning.
        const bool expected =
            transfer.complete && std::find(transfer.infoStatuses.begin(), transfer.infoStatuses.end(),
                                           transfer.statusCode) != transfer.infoStatuses.end();
        if (expected)
            Log::Info(line);
        else
            Log::Warning(line);
    }
    completed.push_back(&transfer);
}

// Ends a request without a log line or callback. A finished one is left alone, so its result and
// any callback still due remain.
void HttpClient::Abort(HttpTransfer& transfer)
{
    if (transfer.done) return;
    Detach(transfer);
    transfer.done = true;
    transfer.aborted = true;
    transfer.error = std::string(abortedText);
    transfer.onComplete = nullptr;
}

void HttpClient::QueueCallback(HttpTransfer& transfer)
{
    // Keeps a transfer in the list at most once.
    if (std::find(completed.begin(), completed.end(), &transfer) == completed.end())
        completed.push_back(&transfer);
}

void HttpClient::Unlink(HttpTransfer& transfer)
{
    Abort(transfer);
    std::erase(linked, &transfer);
    std::erase(completed, &transfer);
    // Nulled, not erased, since RunCallbacks may be walking firing by index. If the first of three
    // callbacks dropped its own handle, erasing would move the second entry to index 0 and the
    // loop, going on at 1, would skip it.
    std::replace(firing.begin(), firing.end(), &transfer, static_cast<HttpTransfer*>(nullptr));
}

} // namespace engine
