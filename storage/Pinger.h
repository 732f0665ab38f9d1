#pragma once

#include <chrono>
#include <string>

namespace pelluvia
{

// The probe's reachability check of one address. Raw ICMP echo needs privileges on a
// desktop, so this stands in with a non-blocking TCP connect to "address:port" (port 443 when
// none is given): an accepted or refused connection means the host answered. Polled; never
// blocks. A target that does not answer within timeoutSeconds stays unanswered; one that is
// not an address, or whose connection fails otherwise (no route, network down), has failed at
// once, as a ping to it would.
class Pinger final
{
public:
    static constexpr double timeoutSeconds = 10.0;

    explicit Pinger(const std::string& target);
    ~Pinger();
    Pinger(const Pinger&) = delete;
    Pinger& operator=(const Pinger&) = delete;

    // True once the host answered (checked on each call).
    bool IsFinished();
    // True once the host answered, or can no longer answer (failed or timed out).
    bool IsSettled();
    // Round trip in milliseconds; -1 until finished.
    int TimeMs() const { return timeMs; }

private:
    void Close();

    int socketFd = -1;
    int timeMs = -1;
    bool failed = false;
    std::chrono::steady_clock::time_point started;
};

} // namespace pelluvia
