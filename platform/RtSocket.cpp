/*
 * Keeps one WebSocket going from a background thread and passes what happens on it to the caller
 * through a queue. Send, Drop and the destructor post their work to the io_context, so the
 * connection's state needs no lock; only the inbox is shared, under a mutex. An attempt runs
 * through Connect, resolving, Open and the handshake, then Read repeats itself while Write empties
 * the outbox one message at a time. A failed attempt goes to Retry, or to Unavailable when the
 * reply rules the server out; a failure after the handshake goes to Lost, which reports Closed and
 * then retries.
 */
#include "platform/RtSocket.h"

#include "platform/RtWire.h"

#include "engine/net/Backoff.h"
#include "engine/net/NetworkGuard.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <chrono>

namespace pelluvia
{

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// After failures the waits double from firstRetry up to lastRetry (with jitter): a server that
// is down is not asked several times a second for the rest of the session.
constexpr auto firstRetry = std::chrono::milliseconds(200);
constexpr auto lastRetry = std::chrono::minutes(3);

} // namespace

// Lives on the socket's thread: every member is touched only by handlers of `io`.
class RtSocket::Connection final : public std::enable_shared_from_this<Connection>
{
public:
    Connection(asio::io_context& context, std::string hostName, int portNumber)
        : io(context), host(std::move(hostName)), port(portNumber), resolver(context), retry(context),
          backoff(firstRetry, lastRetry)
    {
    }

    void Connect()
    {
        if (stopped) return;
        // Handlers of an earlier socket may still come in; they carry its generation and stop.
        ++generation;
        ws = std::make_unique<websocket::stream<beast::tcp_stream>>(io);
        // A refusal counts as a failed attempt, so the guard is asked again after the next wait.
        if (!engine::NetworkGuard::AllowsHost(host, host + " (real-time database)"))
        {
            Retry();
            return;
        }
        resolver.async_resolve(
            host, std::to_string(port),
            [self = shared_from_this()](beast::error_code error, tcp::resolver::results_type found)
            {
                if (error || self->stopped) return self->Retry();
                self->Open(found);
            });
    }

    void Send(std::string text)
    {
        if (!open) return;
        outbox.push_back(std::move(text));
        // A stream allows one async_write at a time. A size of 1 means none is running; otherwise
        // the running write's handler goes on to this message.
        if (outbox.size() == 1) Write();
    }

    void Drop()
    {
        if (!ws) return;
        beast::error_code ignored;
        // Closes the TCP socket without a WebSocket closing handshake. The pending read then
        // fails, and its handler starts the reconnect through Lost.
        beast::get_lowest_layer(*ws).socket().close(ignored);
    }

    void Stop()
    {
        // Set before the cancels, so that an aborted handler that still runs ends in Retry, which
        // then does nothing.
        stopped = true;
        retry.cancel();
        resolver.cancel();
        Drop();
    }

    // These two are the exception to the one-thread rule: RtSocket::Take empties the inbox from
    // the caller's thread, so both sides lock the mutex.
    std::mutex mutex;
    std::deque<Happening> inbox;

private:
    void Open(const tcp::resolver::results_type& found)
    {
        // Every address the name gives is checked again: the guard looks at where we connect.
        for (const auto& entry : found)
        {
            const auto address = entry.endpoint().address();
            // One address outside loopback ends the whole attempt while the guard is on, even if
            // others are loopback, because async_connect below may try any of them.
            if (!address.is_loopback() && engine::NetworkGuard::IsOn())
            {
                engine::NetworkGuard::AllowsHost(address.to_string(), host + " (real-time database)");
                return Retry();
            }
        }
        beast::get_lowest_layer(*ws).expires_after(std::chrono::seconds(10));
        beast::get_lowest_layer(*ws).async_connect(
            found,
            [self = shared_from_this(), gen = generation](beast::error_code error, const tcp::endpoint&)
            {
                if (gen != self->generation) return;
                if (error || self->stopped) return self->Retry();
                beast::get_lowest_layer(*self->ws).socket().set_option(tcp::no_delay(true));
                // The WebSocket stream has timeouts of its own, set on the next line. Left in
                // place, the ten-second connect limit would also cut off a working connection.
                beast::get_lowest_layer(*self->ws).expires_never();
                self->ws->set_option(websocket::stream_base::timeout::suggested(beast::role_type::client));
                // A larger message makes the read fail, which ends the connection through Lost.
                self->ws->read_message_max(RtWire::maxMessageBytes);
                // Cleared so that the status tested below cannot be one from an earlier attempt.
                self->reply = {};
                self->ws->async_handshake(self->reply, self->host + ":" + std::to_string(self->port),
                                          std::string(RtWire::socketPath),
                                          [self, gen](beast::error_code handshakeError)
                                          {
                                              if (gen != self->generation) return;
                                              // A server without the database: not asked again.
                                              if (handshakeError &&
                                                  engine::Backoff::MeansNoEndpoint(self->reply.result_int()))
                                                  return self->Unavailable();
                                              if (handshakeError || self->stopped) return self->Retry();
                                              self->open = true;
                                              self->backoff.Succeeded();
                                              // Delivered before the first Read, so Opened comes
                                              // ahead of any Message in the inbox.
                                              self->Deliver(Happening{Happening::Kind::Opened, {}});
                                              self->Read();
                                          });
            });
    }

    void Read()
    {
        ws->async_read(buffer,
                       [self = shared_from_this(), gen = generation](beast::error_code error, std::size_t)
                       {
                           if (gen != self->generation) return;
                           if (error) return self->Lost();
                           self->Deliver(Happening{Happening::Kind::Message,
                                                   beast::buffers_to_string(self->buffer.data())});
                           // async_read appends to the buffer; without this the next message would
                           // begin with this one's text.
                           self->buffer.consume(self->buffer.size());
                           self->Read();
                       });
    }

    void Write()
    {
        ws->text(true);
        ws->async_write(asio::buffer(outbox.front()),
                        [self = shared_from_this(), gen = generation](beast::error_code error, std::size_t)
                        {
                            if (gen != self->generation) return;
                            if (error) return self->Lost();
                            self->outbox.pop_front();
                            if (!self->outbox.empty()) self->Write();
                        });
    }

    void Lost()
    {
        // A broken connection can fail both the read and the write. The first failure clears open
        // and the second stops here, giving one Closed and one retry.
        if (!open) return;
        open = false;
        // A message left over would also keep the next connection's first Send from seeing a size
        // of 1, and no write would start.
        outbox.clear();
        buffer.consume(buffer.size());
        Deliver(Happening{Happening::Kind::Closed, {}});
        Drop();
        Retry();
    }

    void Unavailable()
    {
        // With the backoff stopped, Retry returns at once. The connection was never open, so no
        // Closed follows.
        backoff.Stop();
        Drop();
        Deliver(Happening{Happening::Kind::Unavailable, std::to_string(reply.result_int())});
    }

    void Retry()
    {
        if (stopped || backoff.Stopped()) return;
        // Setting a new expiry cancels an earlier wait, whose handler then gets an error and does
        // not connect.
        retry.expires_after(backoff.Failed());
        retry.async_wait(
            [self = shared_from_this()](beast::error_code error)
            {
                if (!error) self->Connect();
            });
    }

    void Deliver(Happening happening)
    {
        std::lock_guard lock(mutex);
        inbox.push_back(std::move(happening));
    }

    asio::io_context& io;
    std::string host;
    int port;
    tcp::resolver resolver;
    asio::steady_timer retry;
    std::unique_ptr<websocket::stream<beast::tcp_stream>> ws;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    engine::Backoff backoff;
    websocket::response_type reply;
    unsigned generation = 0;
    bool open = false;
    bool stopped = false;
};

RtSocket::RtSocket(std::string host, int port) : io(std::make_unique<asio::io_context>(1))
{
    connection = std::make_shared<Connection>(*io, std::move(host), port);
    // Posted rather than called, so that it runs on the socket's thread, and only after
    // make_shared, since Connect uses shared_from_this.
    asio::post(*io, [c = connection] { c->Connect(); });
    thread = std::thread(
        [context = io.get()]
        {
            // Without the guard, run() would return once nothing is pending, as after Unavailable.
            auto work = asio::make_work_guard(*context);
            context->run();
        });
}

RtSocket::~RtSocket()
{
    asio::post(*io,
               [c = connection, context = io.get()]
               {
                   c->Stop();
                   // Ends run() in spite of the work guard; without it the join would not return.
                   context->stop();
               });
    thread.join();
    // The connection refers to the io_context, so the context is destroyed last.
    connection.reset();
    io.reset();
}

void RtSocket::Send(std::string text)
{
    asio::post(*io, [c = connection, text = std::move(text)]() mutable { c->Send(std::move(text)); });
}

void RtSocket::Drop()
{
    asio::post(*io, [c = connection] { c->Drop(); });
}

std::deque<RtSocket::Happening> RtSocket::Take()
{
    std::deque<Happening> taken;
    std::lock_guard lock(connection->mutex);
    // Swapping keeps the lock short and copies no text.
    taken.swap(connection->inbox);
    return taken;
}

} // namespace pelluvia
