#pragma once

#include <string_view>

struct sockaddr;

namespace engine
{

// The guard that keeps test runs on this machine. When the environment variable
// PELLUVIA_LOOPBACK_ONLY is set to anything but "" or "0" (the test runner sets it for every
// test), every connection the network layer would open to an address outside 127.0.0.0/8 and
// ::1 is refused before it is attempted, and so is every host name that only a name server
// could resolve. Each refusal is an info line (not a warning, which the app would report to its
// back end) that begins with refusedLine and names the host or address. Without the variable
// the guard lets everything through. Any thread.
class NetworkGuard final
{
public:
    NetworkGuard() = delete;

    static constexpr const char* variable = "PELLUVIA_LOOPBACK_ONLY";
    static constexpr std::string_view refusedLine =
        "Network guard refused a connection outside this machine: ";

    // The variable is set (read on every call, so a test may set it).
    static bool IsOn();

    // An address of 127.0.0.0/8 or ::1 (also as IPv4 mapped into IPv6).
    static bool IsLoopback(const sockaddr& address);
    // A host name or literal (brackets and ":port" allowed) that resolves to loopback without a
    // name server: "localhost", names under ".localhost", this machine's own name (from
    // /etc/hosts) and loopback literals.
    static bool IsLoopbackHost(std::string_view host);

    // True when the guard lets a connection to this host (or address) through; otherwise logs
    // the refusal naming what, and returns false. Always true while the guard is off.
    static bool AllowsHost(std::string_view host, std::string_view what);
    static bool AllowsAddress(const sockaddr& address, std::string_view what);
};

} // namespace engine
