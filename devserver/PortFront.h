#pragma once

#include <memory>
#include <string>
#include <string_view>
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
// share one port; the real-time path opens only for the app and the server's own pages
// (IsOwnOrigin). One thread runs every connection and the hub (so the hub needs no lock).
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

    // True for an Origin header of this server's own pages: "http://" with "localhost" or a
    // numeric 127.x.x.x address and `port`. A WebSocket upgrade with any other Origin (another
    // site's page in a browser on this machine) is refused with 403; one without an Origin (the
    // app) is taken.
    static bool IsOwnOrigin(std::string_view origin, int port);

private:
    struct Listening;

    RtHub* hub;
    std::unique_ptr<boost::asio::io_context> io;
    std::vector<std::unique_ptr<Listening>> listeners;
    std::thread thread;
    int boundPort = 0;
};

} // namespace pelluvia
