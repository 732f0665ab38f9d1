/*
 * Keeps the replaceable server addresses in one function-local state object and exposes its fields
 * through static references. Because the references are bound to that object for the whole run,
 * restoring the defaults assigns new values into it instead of creating another, and every reader
 * sees the change at once.
 */
#include "storage/ServerHosts.h"

#include <unistd.h>

#include <algorithm>
#include <array>
#include <cctype>

namespace pelluvia
{

namespace
{

// This machine's host name with port 3000, or "localhost:3000" when the name cannot be read or is
// empty.
std::string LocalDevelopmentHost()
{
    // The array starts zeroed and its last byte is withheld from gethostname, so a cut-off name
    // still ends in a null.
    std::array<char, 256> name{};
    if (gethostname(name.data(), name.size() - 1) != 0 || name[0] == '\0') return "localhost:3000";
    return std::string(name.data()) + ":3000";
}

bool EqualsIgnoreCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) {
                                                  // tolower is undefined for negative values other
                                                  // than EOF, hence the cast of a possibly signed char
                                                  // first.
                                                  return std::tolower(static_cast<unsigned char>(x)) ==
                                                         std::tolower(static_cast<unsigned char>(y));
                                              });
}

// Everything ServerHosts keeps between calls, with its values at start.
struct ServerHostsState
{
    std::string production = "api.pelluvia.org";
    std::string direct = "direct.pelluvia.org";
    std::string mirror = "mirror.pelluvia.org";
    std::string staging = "staging.pelluvia.org";
    std::string testing = "testing.pelluvia.org";
    std::string temp = "temp.pelluvia.org";
    std::string local = LocalDevelopmentHost();
    std::string offline = "offline.invalid";
    std::string webclient = "web.pelluvia.org";
    std::vector<std::string> pingTargets = {"104.21.48.10:443",   "172.67.155.20:443", "203.0.113.10:443",
                                            "203.0.113.11:443",   "8.8.8.8:53",        "208.67.222.222:53",
                                            "114.114.114.114:53", "77.88.8.8:53"};
};

ServerHostsState& StateOfServerHosts()
{
    // Built on first use, so the static references below can bind to it during start-up.
    static ServerHostsState state;
    return state;
}

} // namespace

std::string& ServerHosts::production = StateOfServerHosts().production;
std::string& ServerHosts::direct = StateOfServerHosts().direct;
std::string& ServerHosts::mirror = StateOfServerHosts().mirror;
std::string& ServerHosts::staging = StateOfServerHosts().staging;
std::string& ServerHosts::testing = StateOfServerHosts().testing;
std::string& ServerHosts::temp = StateOfServerHosts().temp;
std::string& ServerHosts::local = StateOfServerHosts().local;
std::string& ServerHosts::offline = StateOfServerHosts().offline;
std::string& ServerHosts::webclient = StateOfServerHosts().webclient;
std::vector<std::string>& ServerHosts::pingTargets = StateOfServerHosts().pingTargets;

bool ServerHosts::IsKnownServerHost(std::string_view host)
{
    if (host.empty()) return false;
    // The direct, mirror, offline and web client hosts are deliberately absent here: naming one of
    // them is answered with false.
    for (const std::string* known : {&production, &staging, &testing, &temp, &local})
        if (EqualsIgnoreCase(host, *known)) return true;
    return false;
}

void ServerHosts::RestoreDefaults()
{
    // Building the fresh state runs LocalDevelopmentHost again, so the local entry follows the
    // machine's present name.
    StateOfServerHosts() = ServerHostsState{};
}

} // namespace pelluvia
