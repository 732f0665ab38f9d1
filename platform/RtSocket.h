#pragma once

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace boost::asio
{
class io_context;
}

namespace pelluvia
{

// The real-time database client's WebSocket to the development server (RtWire), kept open on
// a thread of its own: it connects to ws://host:port/rt/v1, and after a failure or a lost
// connection tries again after 0.2 s, doubling up to 3 minutes with jitter (engine::Backoff),
// until destroyed. A server that answers the upgrade with 404 or 501 has no database: the
// socket tells Unavailable (with the status as its text) and tries no more. The main thread
// sends with Send (dropped while not connected: the database resends what matters when the
// connection returns) and takes what happened, in order, with Take. The host passes the
// network guard (engine::NetworkGuard) before every attempt.
class RtSocket final
{
public:
    struct Happening
    {
        enum class Kind
        {
            Opened,
            Message,
            Closed,
            Unavailable,
        };
        Kind kind = Kind::Message;
        std::string text;
    };

    RtSocket(std::string host, int port);
    // Closes the connection and joins the thread.
    ~RtSocket();
    RtSocket(const RtSocket&) = delete;
    RtSocket& operator=(const RtSocket&) = delete;

    // Any thread; queued for the connection in order.
    void Send(std::string text);
    // Everything since the last call; any thread (the main thread, from Poll).
    std::deque<Happening> Take();

    // Drops the connection now (it then reconnects as after a failure); for tests.
    void Drop();

private:
    class Connection;

    std::unique_ptr<boost::asio::io_context> io;
    std::shared_ptr<Connection> connection;
    std::thread thread;
};

} // namespace pelluvia
