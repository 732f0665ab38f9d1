#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>

namespace boost::asio
{
class io_context;
}

namespace pelluvia
{

class RtHub;

// The front of the development server's port: it accepts every connection, reads each request
// whole (header and body, within their limits and in time), and either takes a WebSocket
// upgrade to the real-time path (RtWire) to the hub, or hands the request, with the client's
// address in "X-Forwarded-For", to the HTTP server listening on 127.0.0.1 at the back port,
// one back connection per request, and passes the answer back as it comes. A client keeps its
// connection for further requests (keep-alive) while it asks again in time. So content,
// back-end POSTs, the sign-in service and the chat share one port, and no client, idle, slow
// or greedy, holds one of the back server's threads for longer than the answer takes to pass.
// The real-time path opens only for the app and the server's own pages (IsOwnOrigin).
// A few threads run the connections: every HTTP connection on one strand (which keeps their
// shared budgets), each real-time connection on a strand of its own, and every call into the
// hub on one strand, so the hub needs no lock.
//
// Limits (over one, the client gets an HTTP error or its connection is closed): maxConnections
// open connections (more are closed at once); a request header of maxHeaderBytes, a body of
// maxBodyBytes, both within requestTimeout, which is also how long an idle connection is kept,
// and at least minUploadBytesPerSecond once uploadGrace has passed; maxBodyBytesInAll of
// bodies read and not yet passed on, over every connection, and maxBodyBytesPerAddress of them
// for one client address (503 beyond); an answer that makes no progress for relayTimeout;
// answers read from the back server and not yet taken by their clients, maxAnswerBytes each
// (the rest waits in the back server's socket) and maxAnswerBytesInAll together (beyond, the
// client that left the most waiting is closed); a WebSocket client's unsent messages,
// maxOutboxBytes each and maxOutboxBytesInAll together. So the front's own memory stays below
// about maxConnections * 100 KiB (read buffers, the answer's header and a 16 KiB relay buffer
// while a request is served; an idle connection keeps a few KiB) + maxBodyBytesInAll +
// maxAnswerBytesInAll + maxOutboxBytesInAll: 1.4 GiB at the very most.
class PortFront final
{
public:
    // `hub` may be null (no real-time database: upgrades are passed through, and refused there);
    // it must outlive the front.
    static constexpr std::size_t maxConnections = 8000;
    static constexpr std::size_t maxHeaderBytes = 16 * 1024;
    static constexpr std::size_t maxBodyBytes = 4 * 1024 * 1024;
    static constexpr std::size_t maxBodyBytesInAll = 64 * 1024 * 1024;
    // What the bodies of one client address may hold of maxBodyBytesInAll (503 beyond).
    static constexpr std::size_t maxBodyBytesPerAddress = maxBodyBytesInAll / 4;
    // A body must come at least this fast, on average, once uploadGrace has passed; slower,
    // its connection is closed.
    static constexpr std::size_t minUploadBytesPerSecond = 8 * 1024;
    static constexpr std::chrono::seconds uploadGrace{2};
    static constexpr std::size_t maxAnswerBytes = 1024 * 1024;
    static constexpr std::size_t maxAnswerBytesInAll = 256 * 1024 * 1024;
    static constexpr std::size_t maxOutboxBytes = 8 * 1024 * 1024;
    static constexpr std::size_t maxOutboxBytesInAll = 256 * 1024 * 1024;
    static constexpr std::chrono::seconds requestTimeout{10};
    static constexpr std::chrono::seconds relayTimeout{10};
    // Requests one connection may make; the last answer closes it.
    static constexpr int maxRequestsPerConnection = 1000;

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

    struct HubLane;

private:
    struct Listening;
    // Threads that run the connections: the hub's work on one of them at a time, the
    // connections' reading and writing on the others meanwhile.
    static constexpr int threadCount = 3;
    // What the connections hold: the bodies counted on the HTTP strand, the rest on any thread.
    struct Usage
    {
        std::atomic<std::size_t> connections = 0;
        std::size_t bodyBytes = 0;
        std::map<std::string, std::size_t> bodyBytesByAddress;
        std::atomic<std::size_t> outboxBytes = 0;
    };

    void AcceptNext(Listening& listening);

    RtHub* hub;
    boost::asio::ip::tcp::endpoint back;
    Usage usage;
    // The answers' budget, of a type the source keeps to itself; it outlives the connections.
    std::shared_ptr<void> answers;
    std::unique_ptr<boost::asio::io_context> io;
    std::unique_ptr<HubLane> lane;
    std::vector<std::unique_ptr<Listening>> listeners;
    std::vector<std::thread> threads;
    int boundPort = 0;
};

} // namespace pelluvia
