#pragma once

#include <chrono>
#include <cstdint>
#include <random>

namespace engine
{

// The wait before the next attempt of a reconnect or poll after failures: `first` after the
// first failure, doubling after each further one up to `longest`, each wait drawn within
// +/- jitter of its value so that many clients do not come back in step. A success starts
// the count again. Stop ends the attempts for the session (a server that lacks the endpoint,
// HTTP 404 or 501): it is not asked again until the owner is made anew. One thread at a time.
class Backoff final
{
public:
    static constexpr double jitter = 0.2;

    Backoff(std::chrono::milliseconds first, std::chrono::milliseconds longest,
            std::uint32_t seed = std::random_device{}());

    // Counts a failure; the wait before the next attempt.
    std::chrono::milliseconds Failed();
    void Succeeded() { failures = 0; }
    void Stop() { stopped = true; }
    bool Stopped() const { return stopped; }
    int Failures() const { return failures; }

    // HTTP statuses that say the server has no such endpoint at all.
    static bool MeansNoEndpoint(int httpStatus) { return httpStatus == 404 || httpStatus == 501; }

private:
    std::chrono::milliseconds first;
    std::chrono::milliseconds longest;
    std::minstd_rand random;
    int failures = 0;
    bool stopped = false;
};

} // namespace engine
