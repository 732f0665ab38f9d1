/*
 * Limits network use to the local machine while an environment variable turns the guard on.
 * AllowsHost judges a name as written, and AllowsAddress judges a socket address; both log a
 * refusal and return false. The host check turns literal addresses into socket addresses, so both
 * share the IsLoopback rules.
 */
#include "engine/net/NetworkGuard.h"

#include "engine/core/Ascii.h"
#include "engine/core/Log.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

namespace engine
{

namespace
{

// "host", "host:port", "[v6]" or "[v6]:port" -> the bare host.
std::string_view BareHost(std::string_view host)
{
    if (!host.empty() && host.front() == '[')
    {
        const std::size_t close = host.find(']');
        // For "[::1]:80", close is 4, so three characters from index 1 give "::1". Without a
        // closing bracket, the rest of the text is taken.
        return close == std::string_view::npos ? host.substr(1) : host.substr(1, close - 1);
    }
    // More than one colon: an IPv6 literal without brackets.
    if (const std::size_t colon = host.find(':');
        colon != std::string_view::npos && host.find(':', colon + 1) == std::string_view::npos)
        return host.substr(0, colon);
    return host;
}

std::string MachineName()
{
    std::array<char, 256> name{};
    // Passing one byte less than the array holds keeps the last zero as terminator, even if the
    // name is cut off.
    if (gethostname(name.data(), name.size() - 1) != 0) return {};
    return Ascii::Lower(name.data());
}

} // namespace

bool NetworkGuard::IsOn()
{
    const char* value = std::getenv(variable);
    // Unset, empty and exactly "0" mean off; any other value, even "false", means on.
    return value && value[0] != '\0' && std::strcmp(value, "0") != 0;
}

bool NetworkGuard::IsLoopback(const sockaddr& address)
{
    if (address.sa_family == AF_INET)
    {
        const auto& v4 = reinterpret_cast<const sockaddr_in&>(address);
        // The address is stored in network byte order, so it is converted before the top byte is
        // taken: 0x7F000001 >> 24 is 127. The whole 127 block counts as loopback.
        return (ntohl(v4.sin_addr.s_addr) >> 24) == 127;
    }
    if (address.sa_family == AF_INET6)
    {
        const in6_addr& v6 = reinterpret_cast<const sockaddr_in6&>(address).sin6_addr;
        if (IN6_IS_ADDR_LOOPBACK(&v6)) return true;
        // An IPv4-mapped address carries its four IPv4 bytes at indexes 12 to 15, so the first of
        // them gets the same test as above.
        return IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127;
    }
    return false;
}

bool NetworkGuard::IsLoopbackHost(std::string_view host)
{
    const std::string bare = Ascii::Lower(BareHost(host));
    // Also keeps an empty host from matching the empty string that MachineName returns on failure.
    if (bare.empty()) return false;
    // ".localhost" has 10 characters, so the size test demands something before the dot.
    if (bare == "localhost" || (bare.size() > 10 && bare.ends_with(".localhost"))) return true;
    sockaddr_in v4{};
    if (inet_pton(AF_INET, bare.c_str(), &v4.sin_addr) == 1)
    {
        // IsLoopback chooses its branch by family, and inet_pton fills in just the address bytes.
        v4.sin_family = AF_INET;
        return IsLoopback(reinterpret_cast<const sockaddr&>(v4));
    }
    sockaddr_in6 v6{};
    if (inet_pton(AF_INET6, bare.c_str(), &v6.sin6_addr) == 1)
    {
        v6.sin6_family = AF_INET6;
        return IsLoopback(reinterpret_cast<const sockaddr&>(v6));
    }
    // Debian's /etc/hosts gives the machine's own name a loopback address; the address the
    // name resolves to is checked again when the connection opens.
    return bare == MachineName();
}

bool NetworkGuard::AllowsHost(std::string_view host, std::string_view what)
{
    if (!IsOn() || IsLoopbackHost(host)) return true;
    Log::Info(std::string(refusedLine) + std::string(what));
    return false;
}

bool NetworkGuard::AllowsAddress(const sockaddr& address, std::string_view what)
{
    if (!IsOn() || IsLoopback(address)) return true;
    std::array<char, INET6_ADDRSTRLEN> text{};
    // For other families this pointer has no meaning; the family test in named stops inet_ntop
    // from reading through it.
    const void* raw =
        address.sa_family == AF_INET6
            ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in6&>(address).sin6_addr)
            : static_cast<const void*>(&reinterpret_cast<const sockaddr_in&>(address).sin_addr);
    const bool named = (address.sa_family == AF_INET || address.sa_family == AF_INET6) &&
                       inet_ntop(address.sa_family, raw, text.data(), text.size());
    std::string line = std::string(refusedLine) + (named ? text.data() : "an address of another family");
    if (!what.empty()) line += " (" + std::string(what) + ")";
    Log::Info(line);
    return false;
}

} // namespace engine
