#pragma once

#include "engine/net/HttpHeaders.h"

#include <curl/curl.h>

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine
{

class HttpClient;
class HttpRequest;

// Internal to engine/net: the state of one request. Owned by its HttpRequest handle (one
// handle per transfer, which keeps `handle` pointing at itself across moves); linked to the
// client that started it while both live. Destroying it aborts the transfer if it still runs.
class HttpTransfer final
{
public:
    HttpTransfer(HttpClient& owner, std::string requestUrl, std::string requestMethod, double nowSeconds);
    ~HttpTransfer();
    HttpTransfer(const HttpTransfer&) = delete;
    HttpTransfer& operator=(const HttpTransfer&) = delete;

    // Frees the curl objects; the client has removed the easy handle from its multi first.
    void ReleaseCurl();

    // libcurl write and header callbacks; userdata is the transfer. They only record data:
    // they run inside curl_multi_perform, so inside HttpClient::Poll().
    static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* transfer);

    const std::string url;
    const std::string method;
    HttpClient* client;            // null once the client is destroyed
    HttpRequest* handle = nullptr; // the handle owning this transfer
    std::function<void(HttpRequest&)> onComplete;

    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    curl_mime* mime = nullptr;
    std::array<char, CURL_ERROR_SIZE> errorBuffer{};
    std::optional<std::filesystem::path> filePath; // set for file:// requests
    std::string deferredError;                     // a failure found before the transfer could start

    double startSeconds;
    double lastDataSeconds;
    double timeoutSeconds = 0.0;
    double stallTimeoutSeconds = 0.0;
    // Failure statuses logged at info (HttpRequestOptions::infoStatuses).
    std::vector<int> infoStatuses;
    // HttpRequestOptions::logFailure.
    bool logFailure = true;
    bool gotData = false; // a byte arrived since the client last looked

    int statusCode = 0;
    std::string reasonPhrase; // as the server sent it
    HttpHeaders headers;
    std::vector<std::uint8_t> body;
    std::int64_t expectedBytes = -1; // from Content-Length; -1 while unknown
    bool done = false;
    bool complete = false; // the whole response arrived (whatever its status)
    bool aborted = false;
    std::string error;
};

} // namespace engine
