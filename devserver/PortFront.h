#pragma once

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace boost::asio
{
class io_context;
}

namespace pelluvia
{

class RtHub;

// The front of the development server's port: it accepts every connection, reads the first
// request's header, and either takes a WebSocket upgrade to the real-time path (RtWire) to the
// hub, or passes the connection through, bytes as they come, to the HTTP server listening on
// 127.0.0.1 at the back port. So content, back-end POSTs, the sign-in service and the chat
// share one port. A few threads run the connections side by side, each on a strand of its own;
// every call into the hub runs on one strand, so the hub needs no lock.
class PortFront final
{
public:
    // `hub` may be null (no real-time database: upgrades are passed through, and refused there);
    // it must outlive the front.
    explicit PortFront(RtHub* hub);
    ~PortFront();
    PortFront(const PortFront&) = delete;
    PortFront& operator=(const PortFront&) = delete;

    // Listens on each numeric loopback address at `port` (0: a free port, then the same for the
    // others), passing HTTP to 127.0.0.1:`backPort`. An address that cannot be bound is logged
    // and skipped; false when none could.
    bool Start(const std::vector<std::string>& addresses, int port, int backPort);
    // Closes the listeners and every connection; the hub's peers are detached.
    void Stop();
    int Port() const { return boundPort; }

    struct HubLane;

private:
    struct Listening;
    // Threads that run the connections: the hub's work on one of them at a time, the
    // connections' reading and writing on the others meanwhile.
    static constexpr int threadCount = 3;

    RtHub* hub;
    std::unique_ptr<boost::asio::io_context> io;
    std::unique_ptr<HubLane> lane;
    std::vector<std::unique_ptr<Listening>> listeners;
    std::vector<std::thread> threads;
    int boundPort = 0;
};

} // namespace pelluvia
