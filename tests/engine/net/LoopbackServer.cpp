/*
 * Runs an httplib server on a thread of its own for tests. The constructor binds the port, so Url
 * works before Start, which begins serving; the destructor opens the gate, stops the server and
 * joins the thread.
 */
#include "LoopbackServer.h"

#include <chrono>
#include <stdexcept>

namespace engine::test
{

namespace
{

// Bounds both the wait for startup and a handler's wait at the gate.
constexpr auto longestWait = std::chrono::seconds(5);

} // namespace

LoopbackServer::LoopbackServer()
{
    port = server.bind_to_any_port("127.0.0.1");
    if (port <= 0) throw std::runtime_error("LoopbackServer: cannot bind a loopback port");
    // One request per connection, so stop() never waits on a client's idle keep-alive;
    // no Nagle delay between the headers and a small body.
    server.set_keep_alive_max_count(1);
    server.set_tcp_nodelay(true);
}

LoopbackServer::~LoopbackServer()
{
    // Must come first: a handler still waiting at the gate would hold up the join below.
    OpenGate();
    // Not joinable if Start was never called, and then there is nothing to stop.
    if (thread.joinable())
    {
        server.stop();
        thread.join();
    }
}

void LoopbackServer::Start()
{
    thread = std::thread([this] { server.listen_after_bind(); });
    const auto deadline = std::chrono::steady_clock::now() + longestWait;
    // The running flag is set from the server thread, so it is polled; the deadline ends the loop
    // if that never happens.
    while (!server.is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

std::string LoopbackServer::Url(std::string_view path) const
{
    return "http://127.0.0.1:" + std::to_string(port) + std::string(path);
}

void LoopbackServer::WaitAtGate()
{
    std::unique_lock lock(gateMutex);
    // The predicate is tested before sleeping, so a gate opened earlier lets the handler pass at
    // once.
    gateChanged.wait_for(lock, longestWait, [this] { return gateOpen; });
}

void LoopbackServer::OpenGate()
{
    {
        const std::lock_guard lock(gateMutex);
        gateOpen = true;
    }
    // Notified after the lock is released, so woken handlers can take the mutex straight away.
    gateChanged.notify_all();
}

} // namespace engine::test
