#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pelluvia
{

// The deployment's server addresses: each host is a name with an optional ":port", without
// scheme or trailing "/". The defaults are the product's; tests and developer builds replace
// them before the first request. Read on every URL the app builds, so a change applies at once.
class ServerHosts final
{
public:
    ServerHosts() = delete;

    // The production API and content server, behind the CDN front.
    static std::string& production;
    // The production server without the CDN front.
    static std::string& direct;
    // A mirror of the production server in another country, without the CDN front.
    static std::string& mirror;
    static std::string& staging;
    static std::string& testing;
    static std::string& temp;
    // The developer machine's own name with port 3000 unless set.
    static std::string& local;
    // A name that never resolves, so that every request fails quickly in offline mode.
    static std::string& offline;
    // Host of the web client that web-view tasks open.
    static std::string& webclient;

    // Ping targets of the host probe, in its order: two CDN front addresses, two addresses of
    // the app's own servers, then Google Public DNS, OpenDNS, 114DNS and Yandex.DNS. Each is
    // an address with an optional ":port" (the port the reachability check connects to).
    static std::vector<std::string>& pingTargets;

    // One of the environments developer settings choose from (production, staging, testing,
    // temporary, local); compared without letter case.
    static bool IsKnownServerHost(std::string_view host);

    // Restores the defaults (start-up and tests).
    static void RestoreDefaults();
};

} // namespace pelluvia
