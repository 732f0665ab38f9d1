#include "devserver/PortFront.h"

#include "devserver/RtHub.h"

#include "platform/RtWire.h"

#include "engine/core/Log.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <deque>
#include <functional>
#include <list>
#include <mutex>
#include <optional>
#include <vector>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelluvia
{

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;

// How long a closing connection's last bytes may take to drain.
constexpr auto lingerTimeout = std::chrono::seconds(1);
// How long accepting waits when the process has no descriptor left.
constexpr auto acceptPause = std::chrono::milliseconds(100);

// One open connection, counted for as long as it lives, whatever it becomes (on any thread).
class ConnectionSlot final
{
public:
    explicit ConnectionSlot(std::atomic<std::size_t>& counter) : count(&counter) { ++*count; }
    ~ConnectionSlot()
    {
        if (count) --*count;
    }
    ConnectionSlot(ConnectionSlot&& other) noexcept : count(std::exchange(other.count, nullptr)) {}
    ConnectionSlot& operator=(ConnectionSlot&&) = delete;

private:
    std::atomic<std::size_t>* count;
};

} // namespace

// The hub and the strand every call into it runs on. What the hub sends during one of its
// turns goes to each connection together when the turn ends: one hand-over per connection
// for every write of a shared commit, instead of one for each message.
struct PortFront::HubLane
{
    HubLane(RtHub& realTimeHub, asio::io_context& io) : hub(realTimeHub), strand(asio::make_strand(io)) {}

    // Runs `job` on the hub's strand, then hands over what it sent.
    template <class Job>
    void Post(Job job)
    {
        asio::post(*strand,
                   [this, job = std::move(job)]() mutable
                   {
                       job();
                       HandOver();
                   });
    }
    // On the hub's strand: a connection's messages wait for the end of the turn.
    void AtTurnEnd(std::function<void()> handOver) { handOvers.push_back(std::move(handOver)); }
    void HandOver()
    {
        std::vector<std::function<void()>> due;
        due.swap(handOvers);
        for (auto& handOver : due)
            handOver();
    }

    RtHub& hub;
    // Emptied before the context goes (a strand must not outlive it), while the lane itself
    // stays for the connections that context destroys.
    std::optional<asio::strand<asio::io_context::executor_type>> strand;
    std::vector<std::function<void()>> handOvers;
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
    SocketSession(tcp::socket socket, HubLane& hubLane, std::atomic<std::size_t>& outboxBytesInAll,
                  ConnectionSlot connection)
        : ws(std::move(socket)), lane(hubLane), allOutboxBytes(outboxBytesInAll), slot(std::move(connection))
    {
    }
    ~SocketSession() override
    {
        // Only when the front stops with its threads joined: the hub forgets it now.
        if (known) lane.hub.Detach(*this);
        allOutboxBytes -= outboxBytes;
    }

    void Start(http::request<http::string_body> request)
    {
        upgrade = std::move(request);
        // Each message goes out at once: waiting to fill a packet delays every listener.
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        ws.set_option(websocket::stream_base::timeout::suggested(beast::role_type::server));
        ws.read_message_max(RtWire::maxMessageBytes);
        ws.async_accept(upgrade,
                        [self = shared_from_this()](beast::error_code error)
                        {
                            if (error) return;
                            self->attached = true;
                            self->lane.Post(
                                [self]
                                {
                                    self->known = true;
                                    self->lane.hub.Attach(*self);
                                });
                            self->Read();
                        });
    }

    // On the hub's strand: the texts of one turn of the hub go over together when it ends.
    void Send(std::string text) override
    {
        {
            std::lock_guard lock(handOverMutex);
            handOver.push_back(std::move(text));
            if (handOverPosted) return;
            handOverPosted = true;
        }
        lane.AtTurnEnd([self = shared_from_this()]
                       { asio::post(self->ws.get_executor(), [self] { self->TakeHandOver(); }); });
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
        const bool idle = outbox.empty();
        for (std::string& text : taken)
            Queue(std::move(text));
        if (idle && !outbox.empty()) Write();
    }

    void Queue(std::string text)
    {
        if (closing) return;
        // A client that does not read its messages is closed before its queue holds more
        // than its share of memory; one that reads keeps little queued.
        const std::size_t size = text.size();
        const bool overOwn = outboxBytes + size > PortFront::maxOutboxBytes;
        if (overOwn || allOutboxBytes.fetch_add(size) + size > PortFront::maxOutboxBytesInAll)
        {
            if (!overOwn) allOutboxBytes -= size;
            engine::Log::Warning("PortFront: a real-time client fell behind; closing it.");
            Close();
            return;
        }
        outboxBytes += size;
        outbox.push_back(std::move(text));
    }

    void Detach()
    {
        if (!attached) return;
        attached = false;
        lane.Post(
            [self = shared_from_this()]
            {
                self->lane.hub.Detach(*self);
                self->known = false;
            });
    }

    void Close()
    {
        closing = true;
        allOutboxBytes -= outboxBytes;
        outboxBytes = 0;
        // The message being written stays until its write ends.
        if (!outbox.empty()) outbox.erase(outbox.begin() + 1, outbox.end());
        beast::error_code ignored;
        beast::get_lowest_layer(ws).socket().close(ignored);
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
                              self->Close();
                              return;
                          }
                          std::string text = beast::buffers_to_string(self->buffer.data());
                          self->buffer.consume(self->buffer.size());
                          self->lane.Post([self, text = std::move(text)]
                                          { self->lane.hub.Handle(*self, text); });
                          self->Read();
                      });
    }

    // Held (true) while a batch is written, then pushed out (false).
    void Cork(bool on)
    {
        const int value = on ? 1 : 0;
        setsockopt(beast::get_lowest_layer(ws).socket().native_handle(), IPPROTO_TCP, TCP_CORK, &value,
                   sizeof value);
    }

    void Write()
    {
        // Messages that waited together leave together: the kernel holds their bytes until the
        // last of them is written, so they cross in as few packets as they fill instead of one
        // each. A lone message still goes at once.
        if (batchLeft == 0 && outbox.size() > 1)
        {
            batchLeft = outbox.size();
            Cork(true);
        }
        ws.text(true);
        ws.async_write(asio::buffer(outbox.front()),
                       [self = shared_from_this()](beast::error_code error, std::size_t)
                       {
                           if (self->closing || error)
                           {
                               if (!self->closing) self->Close();
                               self->outbox.clear();
                               return;
                           }
                           self->outboxBytes -= self->outbox.front().size();
                           self->allOutboxBytes -= self->outbox.front().size();
                           self->outbox.pop_front();
                           if (self->batchLeft > 0 && --self->batchLeft == 0) self->Cork(false);
                           if (!self->outbox.empty()) self->Write();
                       });
    }

    websocket::stream<beast::tcp_stream> ws;
    HubLane& lane;
    std::atomic<std::size_t>& allOutboxBytes;
    ConnectionSlot slot;
    http::request<http::string_body> upgrade;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    std::size_t outboxBytes = 0;
    std::size_t batchLeft = 0; // messages of the corked batch not yet written
    bool attached = false;     // on this strand: Attach was posted and Detach not yet
    bool closing = false;
    std::atomic<bool> known{false}; // on the hub's strand: the hub has it
    // From the hub's strand to this one.
    std::mutex handOverMutex;
    std::vector<std::string> handOver;
    bool handOverPosted = false;
};

// What every HTTP connection shares.
class HttpSession;

// The answers read from the back server and not yet taken by their clients, over every
// connection, and the connections holding them.
struct Answers
{
    std::size_t bytes = 0;
    std::list<HttpSession*> holding;
    std::size_t evictions = 0;
};

struct Front
{
    HubLane* lane = nullptr;
    asio::io_context* io = nullptr;
    tcp::endpoint back;
    int port = 0; // the front's own, which its pages' Origin names
    std::size_t* bodyBytesInAll = nullptr;
    // The part of bodyBytesInAll that each client address holds.
    std::map<std::string, std::size_t>* bodyBytesByAddress = nullptr;
    std::atomic<std::size_t>* outboxBytesInAll = nullptr;
    Answers* answers = nullptr;
};

// An HTTP connection: each request read whole, passed to the back server on a connection of
// its own, and its answer passed back; a WebSocket upgrade to the real-time path goes to a
// SocketSession, on a strand of its own, instead. Every HTTP connection runs on the one HTTP
// strand, which keeps the budgets they share.
class HttpSession final : public std::enable_shared_from_this<HttpSession>
{
public:
    HttpSession(tcp::socket socket, const Front& shared, ConnectionSlot connection)
        : client(std::move(socket)), backend(client.get_executor()), front(shared),
          slot(std::move(connection))
    {
        beast::error_code error;
        const tcp::endpoint remote = client.socket().remote_endpoint(error);
        if (!error) address = remote.address().to_string();
    }
    ~HttpSession()
    {
        ReleaseBody();
        if (!evicted) Uncount(counted);
        Unlist();
    }

    void ReadRequest()
    {
        parser.emplace();
        parser->header_limit(PortFront::maxHeaderBytes);
        parser->body_limit(PortFront::maxBodyBytes);
        // One deadline for the header and the body: a client trickling bytes is closed in
        // time, and so is one that keeps its connection idle.
        requestDeadline = std::chrono::steady_clock::now() + PortFront::requestTimeout;
        client.expires_at(requestDeadline);
        http::async_read_header(client, buffer, *parser,
                                [self = shared_from_this()](beast::error_code error, std::size_t)
                                { self->OnHeader(error); });
    }

private:
    void OnHeader(beast::error_code error)
    {
        if (error)
        {
            if (error == http::error::header_limit || error == http::error::buffer_overflow)
                Refuse(http::status::request_header_fields_too_large);
            // The parser measures a stated length against the limit with the header.
            else if (error == http::error::body_limit)
                Refuse(http::status::payload_too_large);
            return;
        }
        auto& request = parser->get();
        if (front.lane && websocket::is_upgrade(request) &&
            std::string_view(request.target().data(), request.target().size()) == RtWire::socketPath)
        {
            // Another site's page in a browser on this machine may not use the user's chat.
            const auto origin = request.find(http::field::origin);
            if (origin != request.end() &&
                !PortFront::IsOwnOrigin(std::string_view(origin->value().data(), origin->value().size()),
                                        front.port))
            {
                Refuse(http::status::forbidden, "This page may not open the chat.");
                return;
            }
            parser->body_limit(0);
            client.expires_never();
            // The connection leaves the HTTP strand for one of its own, so that the real-time
            // connections run side by side.
            tcp::socket socket = client.release_socket();
            beast::error_code moveError;
            const tcp::endpoint local = socket.local_endpoint(moveError);
            const auto native = moveError ? tcp::socket::native_handle_type(-1) : socket.release(moveError);
            if (moveError) return;
            tcp::socket own(asio::make_strand(*front.io));
            own.assign(local.protocol(), native, moveError);
            if (moveError)
            {
                ::close(native);
                return;
            }
            std::make_shared<SocketSession>(std::move(own), *front.lane, *front.outboxBytesInAll,
                                            std::move(slot))
                ->Start(parser->release());
            return;
        }
        const auto length = parser->content_length();
        if (length && *length > PortFront::maxBodyBytes)
        {
            Refuse(http::status::payload_too_large);
            return;
        }
        // A chunked body may grow to the limit.
        const std::size_t reserve =
            parser->chunked() ? PortFront::maxBodyBytes : static_cast<std::size_t>(length.value_or(0));
        // One address holds at most its share, so that many slow uploads of one client leave
        // the rest of the budget to the others.
        const auto addressEntry = front.bodyBytesByAddress->find(address);
        const std::size_t addressBytes =
            addressEntry == front.bodyBytesByAddress->end() ? 0 : addressEntry->second;
        if (*front.bodyBytesInAll + reserve > PortFront::maxBodyBytesInAll ||
            addressBytes + reserve > PortFront::maxBodyBytesPerAddress)
        {
            Refuse(http::status::service_unavailable);
            return;
        }
        if (reserve > 0)
        {
            reservedBodyBytes = reserve;
            *front.bodyBytesInAll += reserve;
            (*front.bodyBytesByAddress)[address] += reserve;
        }
        if (parser->is_done())
        {
            OnRequest({});
            return;
        }
        // A client that waits to be asked for its body is asked here; the back server then
        // gets the body with the request and is never asked.
        if (beast::iequals(request[http::field::expect], "100-continue"))
        {
            request.erase(http::field::expect);
            static constexpr std::string_view goOn = "HTTP/1.1 100 Continue\r\n\r\n";
            asio::async_write(client, asio::buffer(goOn),
                              [self = shared_from_this()](beast::error_code writeError, std::size_t)
                              {
                                  if (!writeError) self->ReadBody();
                              });
            return;
        }
        ReadBody();
    }

    // Reads the body piece by piece, each read with a deadline: the request's own, or sooner
    // when the body comes slower than minUploadBytesPerSecond after the first uploadGrace, so a
    // trickle of bytes gives its share of the budget back early.
    void ReadBody()
    {
        bodyStart = std::chrono::steady_clock::now();
        bodyReceived = 0;
        ReadMoreBody();
    }

    void ReadMoreBody()
    {
        const auto slowest =
            bodyStart + PortFront::uploadGrace +
            std::chrono::milliseconds(bodyReceived * 1000 / PortFront::minUploadBytesPerSecond);
        client.expires_at(std::min(requestDeadline, slowest));
        http::async_read_some(client, buffer, *parser,
                              [self = shared_from_this()](beast::error_code readError, std::size_t bytes)
                              {
                                  self->bodyReceived += bytes;
                                  if (readError || self->parser->is_done())
                                      self->OnRequest(readError);
                                  else
                                      self->ReadMoreBody();
                              });
    }

    void OnRequest(beast::error_code error)
    {
        if (error)
        {
            ReleaseBody();
            if (error == http::error::body_limit) Refuse(http::status::payload_too_large);
            return;
        }
        outgoing.emplace(parser->release());
        parser.reset();
        keepAlive = outgoing->keep_alive() && ++served < PortFront::maxRequestsPerConnection;
        // The back server sees the client's own address, never one the client claims.
        outgoing->set("X-Forwarded-For", address);
        outgoing->keep_alive(false);
        if (outgoing->chunked()) outgoing->chunked(false);
        outgoing->prepare_payload();
        backend.expires_after(PortFront::relayTimeout);
        backend.async_connect(front.back,
                              [self = shared_from_this()](beast::error_code connectError)
                              {
                                  if (connectError)
                                  {
                                      self->ReleaseBody();
                                      self->Refuse(http::status::bad_gateway);
                                      return;
                                  }
                                  http::async_write(self->backend, *self->outgoing,
                                                    [self](beast::error_code writeError, std::size_t)
                                                    {
                                                        self->outgoing.reset();
                                                        self->ReleaseBody();
                                                        if (writeError)
                                                            self->Refuse(http::status::bad_gateway);
                                                        else
                                                            self->ReadAnswer();
                                                    });
                              });
    }

    // The answer, read from the back server as fast as it comes (so that no back server
    // thread waits for a slow client) while it is written to the client; its header is read
    // first, to keep the client's connection open when the answer's length is known. Up to
    // maxAnswerBytes wait for the client; more wait in the back server's socket.
    void ReadAnswer()
    {
        if (reading || backendEnded || evicted || counted >= PortFront::maxAnswerBytes) return;
        reading = true;
        backend.expires_after(PortFront::relayTimeout);
        if (!chunk) chunk = std::make_unique<std::array<char, 16 * 1024>>();
        backend.async_read_some(asio::buffer(*chunk),
                                [self = shared_from_this()](beast::error_code error, std::size_t size)
                                {
                                    self->reading = false;
                                    if (self->evicted) return;
                                    if (error)
                                    {
                                        self->backendEnded = true;
                                        self->backendComplete =
                                            error == asio::error::eof && self->answerStarted;
                                        // Its descriptor is not kept while a slow client reads.
                                        beast::error_code ignored;
                                        self->backend.socket().close(ignored);
                                        self->chunk.reset();
                                        self->EndAnswerWhenSent();
                                        return;
                                    }
                                    self->OnAnswerBytes(size);
                                });
    }

    void OnAnswerBytes(std::size_t size)
    {
        if (answerStarted)
        {
            Hold(std::string_view(chunk->data(), size));
            return;
        }
        answerHead.append(chunk->data(), size);
        const std::size_t end = answerHead.find("\r\n\r\n");
        if (end == std::string::npos)
        {
            if (answerHead.size() > PortFront::maxHeaderBytes)
                AnswerEnded(false);
            else
                ReadAnswer();
            return;
        }
        answerStarted = true;
        std::string lowered = answerHead.substr(0, end + 2);
        std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        // Without a length the answer ends where the connection does.
        if (lowered.find("\r\ncontent-length:") == std::string::npos) keepAlive = false;
        constexpr std::string_view closing = "\r\nconnection: close\r\n";
        if (const std::size_t at = lowered.find(closing); keepAlive && at != std::string::npos)
            answerHead.replace(at, closing.size(), "\r\nConnection: keep-alive\r\n");
        Hold(answerHead);
        answerHead = std::string();
    }

    // Keeps answer bytes for the client within the budget of every connection: over it, the
    // connection whose client has left the most waiting (its write not done) is closed first.
    void Hold(std::string_view bytes)
    {
        Answers& answers = *front.answers;
        while (answers.bytes + bytes.size() > PortFront::maxAnswerBytesInAll)
        {
            HttpSession* victim = nullptr;
            for (HttpSession* other : answers.holding)
                if (other != this && other->writingToClient &&
                    (!victim || other->CountedBytes() > victim->CountedBytes()))
                    victim = other;
            // Every other holder is being read at once: the bound is passed by this chunk.
            if (!victim) break;
            if (answers.evictions++ % 1000 == 0)
                engine::Log::Warning("PortFront: clients are not reading their answers; closing them (" +
                                     std::to_string(answers.evictions) + " so far).");
            victim->Evict();
        }
        if (!listed) answers.holding.push_front(this);
        listed = true;
        held.append(bytes);
        counted += bytes.size();
        answers.bytes += bytes.size();
        WriteHeld();
        ReadAnswer();
    }

    std::size_t CountedBytes() const { return counted; }

    void WriteHeld()
    {
        if (writingToClient || held.empty()) return;
        writingToClient = true;
        sending.swap(held);
        client.expires_after(PortFront::relayTimeout);
        asio::async_write(client, asio::buffer(sending),
                          [self = shared_from_this()](beast::error_code error, std::size_t)
                          {
                              self->writingToClient = false;
                              if (self->evicted) return;
                              self->Uncount(self->sending.size());
                              self->sending.clear();
                              if (error)
                              {
                                  self->Evict();
                                  return;
                              }
                              self->WriteHeld();
                              self->ReadAnswer();
                              self->EndAnswerWhenSent();
                          });
    }

    void EndAnswerWhenSent()
    {
        if (!backendEnded || reading || writingToClient || !held.empty()) return;
        Unlist();
        backendEnded = false;
        AnswerEnded(backendComplete);
    }

    void Uncount(std::size_t bytes)
    {
        counted -= bytes;
        front.answers->bytes -= bytes;
    }

    void Unlist()
    {
        if (listed) front.answers->holding.remove(this);
        listed = false;
    }

    // Closes the connection now; its answer's bytes leave the budget at once (their memory
    // when the pending operations end).
    void Evict()
    {
        evicted = true;
        Uncount(counted);
        Unlist();
        held = std::string();
        beast::error_code ignored;
        client.socket().close(ignored);
        backend.socket().close(ignored);
    }

    void AnswerEnded(bool complete)
    {
        beast::error_code ignored;
        backend.socket().close(ignored);
        // An idle connection keeps no relay buffers.
        chunk.reset();
        answerHead = std::string();
        held = std::string();
        sending = std::string();
        buffer.shrink_to_fit();
        const bool started = answerStarted;
        answerStarted = false;
        backendComplete = false;
        if (complete && keepAlive)
        {
            ReadRequest();
            return;
        }
        if (!started)
        {
            Refuse(http::status::bad_gateway);
            return;
        }
        Linger();
    }

    // Answers `status` with `text` (the status's reason when empty) and closes.
    void Refuse(http::status status, std::string_view text = {})
    {
        auto reply = std::make_shared<http::response<http::string_body>>(status, 11);
        reply->set(http::field::content_type, "text/plain");
        reply->body() =
            (text.empty() ? std::string(http::obsolete_reason(status)) : std::string(text)) + "\n";
        reply->keep_alive(false);
        reply->prepare_payload();
        client.expires_after(PortFront::relayTimeout);
        http::async_write(client, *reply,
                          [self = shared_from_this(), reply](beast::error_code error, std::size_t)
                          {
                              if (!error) self->Linger();
                          });
    }

    // Ends the connection after its last bytes: what the client still sends is read and
    // dropped for a moment, so that closing does not reset the answer it has not read yet.
    void Linger()
    {
        beast::error_code ignored;
        client.socket().shutdown(tcp::socket::shutdown_send, ignored);
        client.expires_after(lingerTimeout);
        Drain();
    }

    void Drain()
    {
        client.async_read_some(asio::buffer(dropped),
                               [self = shared_from_this()](beast::error_code error, std::size_t)
                               {
                                   if (!error) self->Drain();
                               });
    }

    void ReleaseBody()
    {
        if (reservedBodyBytes == 0) return;
        *front.bodyBytesInAll -= reservedBodyBytes;
        const auto addressEntry = front.bodyBytesByAddress->find(address);
        if (addressEntry != front.bodyBytesByAddress->end() &&
            (addressEntry->second -= reservedBodyBytes) == 0)
            front.bodyBytesByAddress->erase(addressEntry);
        reservedBodyBytes = 0;
    }

    beast::tcp_stream client;
    beast::tcp_stream backend;
    Front front;
    ConnectionSlot slot;
    std::string address;
    beast::flat_buffer buffer;
    std::optional<http::request_parser<http::string_body>> parser;
    std::optional<http::request<http::string_body>> outgoing;
    std::size_t reservedBodyBytes = 0;
    // When the request being read must be in, and when its body began; the body's bytes so far.
    std::chrono::steady_clock::time_point requestDeadline;
    std::chrono::steady_clock::time_point bodyStart;
    std::size_t bodyReceived = 0;
    std::string answerHead;
    bool answerStarted = false;
    // The answer's bytes waiting for the client, and those being written to it.
    std::string held;
    std::string sending;
    std::size_t counted = 0;
    bool reading = false;
    bool writingToClient = false;
    bool backendEnded = false;
    bool backendComplete = false;
    bool listed = false;
    bool evicted = false;
    bool keepAlive = false;
    int served = 0;
    std::unique_ptr<std::array<char, 16 * 1024>> chunk;
    std::array<char, 512> dropped{};
};

} // namespace

// Its acceptor and timer run on the HTTP strand, and so do the connections it accepts.
struct PortFront::Listening
{
    explicit Listening(const asio::strand<asio::io_context::executor_type>& http)
        : acceptor(http), pause(http)
    {
    }
    tcp::acceptor acceptor;
    asio::steady_timer pause;
};

namespace
{

bool OutOfDescriptors(const beast::error_code& error)
{
    return error == asio::error::no_descriptors || error == asio::error::no_buffer_space ||
           error == asio::error::no_memory || error.value() == ENFILE;
}

} // namespace

void PortFront::AcceptNext(Listening& listening)
{
    listening.acceptor.async_accept(
        [this, &listening](beast::error_code error, tcp::socket socket)
        {
            if (error == asio::error::operation_aborted || !listening.acceptor.is_open()) return;
            if (OutOfDescriptors(error))
            {
                // Retrying at once would spin: the connection waits in the queue until a
                // descriptor is free again.
                engine::Log::Warning("DevServer: out of descriptors; accepting again in a moment.");
                listening.pause.expires_after(acceptPause);
                listening.pause.async_wait(
                    [this, &listening](beast::error_code waitError)
                    {
                        if (!waitError) AcceptNext(listening);
                    });
                return;
            }
            if (!error && usage.connections < maxConnections)
            {
                const Front shared{.lane = lane.get(),
                                   .io = io.get(),
                                   .back = back,
                                   .port = boundPort,
                                   .bodyBytesInAll = &usage.bodyBytes,
                                   .bodyBytesByAddress = &usage.bodyBytesByAddress,
                                   .outboxBytesInAll = &usage.outboxBytes,
                                   .answers = static_cast<Answers*>(answers.get())};
                std::make_shared<HttpSession>(std::move(socket), shared, ConnectionSlot(usage.connections))
                    ->ReadRequest();
            }
            // Over the limit the socket closes as it goes out of scope.
            AcceptNext(listening);
        });
}

PortFront::PortFront(RtHub* realTimeHub) : hub(realTimeHub)
{
}

bool PortFront::IsOwnOrigin(std::string_view origin, int port)
{
    constexpr std::string_view scheme = "http://";
    if (!origin.starts_with(scheme)) return false;
    origin.remove_prefix(scheme.size());
    const std::string suffix = ":" + std::to_string(port);
    if (!origin.ends_with(suffix)) return false;
    origin.remove_suffix(suffix.size());
    if (origin == "localhost") return true;
    beast::error_code error;
    const auto address = asio::ip::make_address_v4(std::string(origin), error);
    return !error && address.is_loopback();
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
    {
        // The strand goes before a failed start releases the context it belongs to.
        const auto http = asio::make_strand(*io);
        answers = std::make_shared<Answers>();
        boundPort = port;
        back = tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(backPort));
        for (const std::string& address : addresses)
        {
            beast::error_code error;
            const auto ip = asio::ip::make_address(address, error);
            if (error || !ip.is_v4() || (ip.to_v4().to_uint() >> 24) != 127)
            {
                engine::Log::Error("DevServer: refusing " + address + ": loopback addresses only.");
                continue;
            }
            auto listening = std::make_unique<Listening>(http);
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
            AcceptNext(*listening);
            listeners.push_back(std::move(listening));
        }
    }
    if (listeners.empty())
    {
        lane.reset();
        io.reset();
        boundPort = port;
        return false;
    }
    // Writes that come while one commit is on its way share the next one.
    if (lane)
        lane->hub.DeferFlushesWith([lane = lane.get()](std::function<void()> job)
                                   { lane->Post(std::move(job)); });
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
        hub->DeferFlushesWith({});
        hub->Flush();
        // Into the stopped context, which drops them with the connections.
        if (lane) lane->HandOver();
    }
    listeners.clear();
    if (lane) lane->strand.reset();
    // Destroying the context destroys the connections still waiting in it.
    io.reset();
    lane.reset();
}

} // namespace pelluvia
