#pragma once

#include "engine/net/HttpHeaders.h"

#include <vector>

namespace engine
{

// Per-request settings. Time-outs are in seconds of the client's clock, checked once per
// HttpClient::Poll(); 0 means none. Either one ends the request with "Request timeout".
struct HttpRequestOptions
{
    // Sent as given, e.g. User-Agent or If-Modified-Since; an empty value sends an empty field.
    HttpHeaders headers;
    // Limit on the whole request, from the call that starts it to the last byte.
    double timeoutSeconds = 0.0;
    // Limit on a silence: no header or body byte for this long, counted from the start too.
    double stallTimeoutSeconds = 0.0;
    // Status codes this request expects to meet now and then (a 404 on an optional copy): a
    // failure with one of them is logged at info, not as a warning. The error text is the same.
    std::vector<int> infoStatuses{};
    // False when the caller logs the failure itself: the client then logs none, so that one
    // failure reads as one line.
    bool logFailure = true;
};

} // namespace engine
