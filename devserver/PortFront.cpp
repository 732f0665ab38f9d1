#include "devserver/PortFront.h"

#include "devserver/RtHub.h"

#include "platform/RtWire.h"

#include "engine/core/Log.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
#include <vector>
#include <chrono>
#include <deque>

namespace pelluvia
{

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

constexpr std::size_t maxHeaderBytes = 16 * 1024;
constexpr auto headerTimeout = std::chrono::seconds(30);
// A client that falls this far behind is dropped rather than let the server's memory grow.
constexpr std::size_t maxQueuedMessages = 20000;

} // namespace

// The hub and the strand every call into it runs on.
struct PortFront::HubLane
{
    HubLane(RtHub& realTimeHub, asio::io_context& io) : hub(realTimeHub), strand(asio::make_strand(io)) {}
    RtHub& hub;
    asio::strand<asio::io_context::executor_type> strand;
};

namespace
{

using HubLane = PortFront::HubLane;

// One WebSocket connection of the real-time database. Its socket work runs on its own strand
// (the socket's executor), any of the front's threads; everything it tells the hub goes
// through the hub's strand, so the hub sees one thread, and what the hub sends comes back to
// the connection's strand. The hub's call to Detach keeps the session alive until it ran.
class SocketSession final : public std::enable_shared_from_this<SocketSession>, public RtHub::Peer
{
public:
    SocketSession(tcp::socket socket, HubLane& hubLane) : ws(std::move(socket)), lane(hubLane) {}
    ~SocketSession() override
    {
        // Only when the front stops with its threads joined: the hub forgets it now.
        if (known) lane.hub.Detach(*this);
    }

    void Start(std::string request)
    {
        head = std::move(request);
        beast::get_lowest_layer(ws).expires_never();
        // Each message goes out at once: waiting to fill a packet delays every listener.
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws.read_message_max(RtWire::maxMessageBytes);
        ws.async_accept(asio::buffer(head),
                        [self = shared_from_this()](beast::error_code error)
                        {
                            if (error) return;
                            self->attached = true;
                            asio::post(self->lane.strand,
                                       [self]
                                       {
                                           self->known = true;
                                           self->lane.hub.Attach(*self);
                                       });
                            self->Read();
                        });
    }

    // The texts of one turn of the hub go over together.
    void Send(std::string text) override
    {
        {
            std::lock_guard lock(handOverMutex);
            handOver.push_back(std::move(text));
            if (handOverPosted) return;
            handOverPosted = true;
        }
        asio::post(ws.get_executor(), [self = shared_from_this()] { self->TakeHandOver(); });
    }

private:
    void TakeHandOver()
    {
        std::vector<std::string> taken;
        {
            std::lock_guard lock(handOverMutex);
            taken.swap(handOver);
            handOverPosted = false;
        }
        for (std::string& text : taken)
            Queue(std::move(text));
    }

    void Queue(std::string text)
    {
        if (closing) return;
        if (outbox.size() >= maxQueuedMessages)
        {
            engine::Log::Warning("PortFront: a real-time client fell behind; closing it.");
            closing = true;
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
            return;
        }
        outbox.push_back(std::move(text));
        if (outbox.size() == 1) Write();
    }

    void Detach()
    {
        if (!attached) return;
        attached = false;
        asio::post(lane.strand,
                   [self = shared_from_this()]
                   {
                       self->lane.hub.Detach(*self);
                       self->known = false;
                   });
    }

    void Read()
    {
        ws.async_read(buffer,
                      [self = shared_from_this()](beast::error_code error, std::size_t)
                      {
                          if (error)
                          {
                              // Closed or broken: the listeners end now, not when the last
                              // queued write fails.
                              self->Detach();
                              self->closing = true;
                              return;
                          }
                          std::string text = beast::buffers_to_string(self->buffer.data());
                          self->buffer.consume(self->buffer.size());
                          asio::post(self->lane.strand,
                                     [self, text = std::move(text)] { self->lane.hub.Handle(*self, text); });
                          self->Read();
                      });
    }

    void Write()
    {
        ws.text(true);
        ws.async_write(asio::buffer(outbox.front()),
                       [self = shared_from_this()](beast::error_code error, std::size_t)
                       {
                           if (error)
                           {
                               self->outbox.clear();
                               self->closing = true;
                               return;
                           }
                           self->outbox.pop_front();
                           if (!self->outbox.empty()) self->Write();
                       });
    }

    websocket::stream<beast::tcp_stream> ws;
    HubLane& lane;
    std::string head;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    bool attached = false; // on this strand: Attach was posted and Detach not yet
    bool closing = false;
    std::atomic<bool> known{false}; // on the hub's strand: the hub has it
    // From the hub's strand to this one.
    std::mutex handOverMutex;
    std::vector<std::string> handOver;
    bool handOverPosted = false;
};

// An HTTP connection passed through to the back server, both ways, until both sides end.
class Splice final : public std::enable_shared_from_this<Splice>
{
public:
    Splice(tcp::socket socket, std::string request)
        : client(std::move(socket)), backend(client.get_executor()), head(std::move(request))
    {
    }

    void Start(const tcp::endpoint& back)
    {
        backend.async_connect(back,
                              [self = shared_from_this()](beast::error_code error)
                              {
                                  if (error) return;
                                  asio::async_write(self->backend, asio::buffer(self->head),
                                                    [self](beast::error_code writeError, std::size_t)
                                                    {
                                                        if (writeError) return;
                                                        self->Pump(self->client, self->backend, self->up);
                                                        self->Pump(self->backend, self->client, self->down);
                                                    });
                              });
    }

private:
    using Chunk = std::array<char, 16 * 1024>;

    void Pump(tcp::socket& from, tcp::socket& to, Chunk& chunk)
    {
        from.async_read_some(
            asio::buffer(chunk),
            [self = shared_from_this(), &from, &to, &chunk](beast::error_code error, std::size_t size)
            {
                if (error)
                {
                    beast::error_code ignored;
                    to.shutdown(tcp::socket::shutdown_send, ignored);
                    return;
                }
                asio::async_write(to, asio::buffer(chunk.data(), size),
                                  [self, &from, &to, &chunk](beast::error_code writeError, std::size_t)
                                  {
                                      if (writeError)
                                      {
                                          beast::error_code ignored;
                                          from.close(ignored);
                                          return;
                                      }
                                      self->Pump(from, to, chunk);
                                  });
            });
    }

    tcp::socket client;
    tcp::socket backend;
    std::string head;
    Chunk up{};
    Chunk down{};
};

// A new connection until its first header is read.
class Opening final : public std::enable_shared_from_this<Opening>
{
public:
    Opening(tcp::socket accepted, HubLane* hubLane, tcp::endpoint backEndpoint)
        : stream(std::move(accepted)), lane(hubLane), back(std::move(backEndpoint))
    {
    }

    void Read()
    {
        // A connection that never finishes its first header is closed, not kept for ever.
        stream.expires_after(headerTimeout);
        stream.async_read_some(asio::buffer(chunk),
                               [self = shared_from_this()](beast::error_code error, std::size_t size)
                               {
                                   if (error) return;
                                   self->head.append(self->chunk.data(), size);
                                   if (self->head.find("\r\n\r\n") != std::string::npos)
                                       self->Dispatch();
                                   else if (self->head.size() < maxHeaderBytes)
                                       self->Read();
                               });
    }

private:
    void Dispatch()
    {
        const std::size_t end = head.find("\r\n\r\n") + 4;
        http::request_parser<http::empty_body> parser;
        beast::error_code error;
        parser.put(asio::buffer(head.data(), end), error);
        stream.expires_never();
        tcp::socket socket = stream.release_socket();
        if (lane && !error && parser.is_header_done() && websocket::is_upgrade(parser.get()) &&
            std::string_view(parser.get().target().data(), parser.get().target().size()) ==
                RtWire::socketPath)
        {
            std::make_shared<SocketSession>(std::move(socket), *lane)->Start(std::move(head));
            return;
        }
        std::make_shared<Splice>(std::move(socket), std::move(head))->Start(back);
    }

    beast::tcp_stream stream;
    HubLane* lane;
    tcp::endpoint back;
    std::string head;
    std::array<char, 4096> chunk{};
};

} // namespace

struct PortFront::Listening
{
    explicit Listening(asio::io_context& context) : acceptor(context) {}
    tcp::acceptor acceptor;
};

namespace
{

void AcceptNext(tcp::acceptor& acceptor, HubLane* lane, const tcp::endpoint& back)
{
    // Each connection gets a strand of its own, so that connections run side by side.
    acceptor.async_accept(asio::make_strand(acceptor.get_executor()),
                          [&acceptor, lane, back](beast::error_code error, tcp::socket socket)
                          {
                              if (error == asio::error::operation_aborted || !acceptor.is_open()) return;
                              if (!error) std::make_shared<Opening>(std::move(socket), lane, back)->Read();
                              AcceptNext(acceptor, lane, back);
                          });
}

} // namespace

PortFront::PortFront(RtHub* realTimeHub) : hub(realTimeHub)
{
}

PortFront::~PortFront()
{
    Stop();
}

bool PortFront::Start(const std::vector<std::string>& addresses, int port, int backPort)
{
    Stop();
    io = std::make_unique<asio::io_context>(threadCount);
    if (hub) lane = std::make_unique<HubLane>(*hub, *io);
    boundPort = port;
    const tcp::endpoint back(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(backPort));
    for (const std::string& address : addresses)
    {
        beast::error_code error;
        const auto ip = asio::ip::make_address(address, error);
        if (error || !ip.is_v4() || (ip.to_v4().to_uint() >> 24) != 127)
        {
            engine::Log::Error("DevServer: refusing " + address + ": loopback addresses only.");
            continue;
        }
        auto listening = std::make_unique<Listening>(*io);
        tcp::acceptor& acceptor = listening->acceptor;
        const tcp::endpoint endpoint(ip, static_cast<unsigned short>(boundPort));
        acceptor.open(endpoint.protocol(), error);
        if (!error) acceptor.set_option(asio::socket_base::reuse_address(true), error);
        if (!error) acceptor.bind(endpoint, error);
        if (!error) acceptor.listen(asio::socket_base::max_listen_connections, error);
        if (error)
        {
            engine::Log::Warning("DevServer: cannot listen on " + address + ":" + std::to_string(port) +
                                 ": " + error.message());
            continue;
        }
        if (boundPort == 0) boundPort = acceptor.local_endpoint().port();
        engine::Log::Info("DevServer: serving http://" + address + ":" + std::to_string(boundPort) + "/");
        AcceptNext(acceptor, lane.get(), back);
        listeners.push_back(std::move(listening));
    }
    if (listeners.empty())
    {
        io.reset();
        boundPort = port;
        return false;
    }
    // Writes that come while one commit is on its way share the next one.
    if (lane)
        lane->hub.DeferFlushesWith([strand = lane->strand](std::function<void()> job)
                                   { asio::post(strand, std::move(job)); });
    for (int i = 0; i < threadCount; ++i)
        threads.emplace_back([context = io.get()] { context->run(); });
    return true;
}

void PortFront::Stop()
{
    if (!io) return;
    io->stop();
    for (std::thread& thread : threads)
        thread.join();
    threads.clear();
    // What was accepted is stored before the connections go.
    if (hub)
    {
        hub->Flush();
        hub->DeferFlushesWith({});
    }
    listeners.clear();
    // Destroying the context destroys the connections still waiting in it.
    io.reset();
    lane.reset();
}

} // namespace pelluvia
