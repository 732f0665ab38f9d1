#include "storage/ServerHosts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace pelluvia
{

namespace
{

std::string LocalDevelopmentHost()
{
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost:3000";
    return std::string(name.data()) + ":3000";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

} // namespace

std::string ServerHosts::production;
std::string ServerHosts::direct;
std::string ServerHosts::mirror;
std::string ServerHosts::staging;
std::string ServerHosts::testing;
std::string ServerHosts::temp;
std::string ServerHosts::local;
std::string ServerHosts::offline;
std::string ServerHosts::webclient;
std::vector<std::string> ServerHosts::pingTargets;

namespace
{

// Sets the defaults before main runs (after the fields above are constructed).
[[maybe_unused]] const bool defaultsSet = (ServerHosts::RestoreDefaults(), true);

} // namespace

bool ServerHosts::IsKnownServerHost(std::string_view host)
{
    if (host.empty()) return false;
    for (const std::string* known : {&production, &staging, &testing, &temp, &local})
        if (EqualsIgnoreCase(host, *known)) return true;
    return false;
}

void ServerHosts::RestoreDefaults()
{
    production = "api.pelluvia.org";
    direct = "direct.pelluvia.org";
    mirror = "mirror.pelluvia.org";
    staging = "staging.pelluvia.org";
    testing = "testing.pelluvia.org";
    temp = "temp.pelluvia.org";
    local = LocalDevelopmentHost();
    offline = "offline.invalid";
    webclient = "web.pelluvia.org";
    pingTargets = {"104.21.48.10:443", "172.67.155.20:443", "203.0.113.10:443",   "203.0.113.11:443",
                   "8.8.8.8:53",       "208.67.222.222:53", "114.114.114.114:53", "77.88.8.8:53"};
}

} // namespace pelluvia
