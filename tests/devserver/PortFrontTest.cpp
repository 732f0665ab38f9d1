// The port's front as clients that misbehave meet it, through a real development server on
// the loopback: bodies over the limit, an address a client claims, connections that hold on
// without asking or without finishing, a real-time client that never reads, one that writes
// without waiting, and which pages may open the real-time socket.
#include "devserver/ChatStore.h"
#include "devserver/LocalChatServer.h"
#include "devserver/PortFront.h"
#include "devserver/RtHub.h"
#include "tests/support/ScopedTempFolder.h"

#include "engine/io/JsonUtil.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <gtest/gtest.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <numeric>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <arpa/inet.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace pelluvia
{
namespace
{

namespace fs = std::filesystem;
namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using engine::Json;

// A raw client connection, for what no well-behaved client library sends; reads wait at
// most 5 s.
class RawConnection final
{
public:
    // From `source` (a loopback address in host order) when given, else as the system chooses.
    explicit RawConnection(int port, std::uint32_t source = 0)
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        if (source != 0)
        {
            sockaddr_in from{};
            from.sin_family = AF_INET;
            from.sin_addr.s_addr = htonl(source);
            bind(fd, reinterpret_cast<const sockaddr*>(&from), sizeof from);
        }
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<std::uint16_t>(port));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        timeval wait{5, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        connected = connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawConnection()
    {
        if (fd >= 0) close(fd);
    }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool Send(const std::string& text)
    {
        return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
    }
    // What arrives until the end of a header (or the connection's end, or the wait's).
    std::string ReadHeader()
    {
        std::string seen;
        char bytes[4096];
        while (seen.find("\r\n\r\n") == std::string::npos)
        {
            const ssize_t got = recv(fd, bytes, sizeof bytes, 0);
            if (got <= 0) break;
            seen.append(bytes, static_cast<std::size_t>(got));
        }
        return seen;
    }

    // True when the server ends the connection (its answer, if any, read and dropped) before
    // `seconds` pass.
    bool EndsWithin(int seconds)
    {
        timeval wait{seconds, 0};
        setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        char bytes[4096];
        for (;;)
        {
            const ssize_t got = recv(fd, bytes, sizeof bytes, 0);
            if (got == 0) return true;
            if (got < 0) return errno == ECONNRESET;
        }
    }

    bool connected = false;

private:
    int fd = -1;
};

class PortFrontTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(server.Start()); }

    std::unique_ptr<httplib::Client> Client() const
    {
        auto client = std::make_unique<httplib::Client>("127.0.0.1", server.Port());
        client->set_connection_timeout(5, 0);
        client->set_read_timeout(5, 0);
        return client;
    }

    engine::ScopedTempFolder folder{"pelluvia-front-test"};
    LocalChatServer server{folder.Path()};
};

// Sends a WebSocket upgrade to the real-time path (with `origin` unless empty) and returns the
// answer's status line.
std::string Upgrade(int port, const std::string& origin)
{
    RawConnection connection(port);
    if (!connection.connected) return "no connection";
    std::string request = "GET /rt/v1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                          "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                          "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    if (!origin.empty()) request += "Origin: " + origin + "\r\n";
    request += "\r\n";
    if (!connection.Send(request)) return "not sent";
    const std::string answer = connection.ReadHeader();
    return answer.substr(0, answer.find("\r\n"));
}

TEST_F(PortFrontTest, TheRealTimeSocketOpensOnlyForTheAppAndTheServersOwnPages)
{
    const std::string port = std::to_string(server.Port());
    const std::string otherPort = std::to_string(server.Port() == 65535 ? 1 : server.Port() + 1);
    struct Case
    {
        std::string origin;
        bool opens;
    };
    const Case cases[] = {
        {"", true}, // the app itself sends no Origin
        {"http://127.0.0.1:" + port, true},
        {"http://127.0.1.1:" + port, true},
        {"http://localhost:" + port, true},
        {"http://evil.example", false},
        {"http://evil.example:" + port, false},
        {"http://127.0.0.1.evil.example:" + port, false},
        {"http://127.0.0.1:" + otherPort, false},
        {"https://127.0.0.1:" + port, false},
        {"null", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("Origin: " + c.origin);
        const std::string status = Upgrade(server.Port(), c.origin);
        if (c.opens)
            EXPECT_EQ(status, "HTTP/1.1 101 Switching Protocols");
        else
            EXPECT_EQ(status, "HTTP/1.1 403 Forbidden");
    }
}

TEST_F(PortFrontTest, RefusesABodyOverTheLimitWithoutPassingItOn)
{
    const std::string huge(PortFront::maxBodyBytes + 1, 'x');
    for (const char* path : {"/auth/v1/signin", "/api/app_installed", "/push/send"})
    {
        SCOPED_TRACE(path);
        const auto response = Client()->Post(path, huge, "application/json");
        ASSERT_TRUE(response);
        EXPECT_EQ(response->status, 413);
    }
    // One that fits is still served.
    const auto fits =
        Client()->Post("/api/app_installed", "event=install", "application/x-www-form-urlencoded");
    ASSERT_TRUE(fits);
    EXPECT_EQ(fits->status, 200);
}

// A client cannot pass for many by naming other addresses: the sign-in throttle counts the
// address the connection comes from.
TEST_F(PortFrontTest, TheSignInServiceSeesTheClientsOwnAddress)
{
    int status = 0;
    for (int i = 0; i < 40 && status != 429; ++i)
    {
        httplib::Headers claimed{{"X-Forwarded-For", "10.0.0." + std::to_string(i)}};
        const auto response = Client()->Post("/auth/v1/signin", claimed,
                                             R"({"email":"user)" + std::to_string(i) +
                                                 R"(@example.org","password":"password1"})",
                                             "application/json");
        ASSERT_TRUE(response);
        status = response->status;
    }
    EXPECT_EQ(status, 429);
}

// Connections that sit idle after an answer, or never finish their body, hold nothing the
// other clients need.
TEST_F(PortFrontTest, IdleAndUnfinishedConnectionsDoNotStopTheAnswers)
{
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 60; ++i)
    {
        crowd.push_back(std::make_unique<RawConnection>(server.Port()));
        ASSERT_TRUE(crowd.back()->connected);
        ASSERT_TRUE(crowd.back()->Send("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
        EXPECT_NE(crowd.back()->ReadHeader().find("404"), std::string::npos);
    }
    for (int i = 0; i < 60; ++i)
    {
        crowd.push_back(std::make_unique<RawConnection>(server.Port()));
        ASSERT_TRUE(crowd.back()->Send("POST /api/app_installed HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                       "Content-Type: application/x-www-form-urlencoded\r\n"
                                       "Content-Length: 1000\r\n\r\nevent="));
    }
    for (int i = 0; i < 3; ++i)
    {
        const auto response = Client()->Post("/auth/v1/anonymous", "{}", "application/json");
        ASSERT_TRUE(response) << "no answer while others hold their connections";
        EXPECT_EQ(response->status, 200);
    }
    // A keep-alive client is answered again on its connection.
    ASSERT_TRUE(crowd.front()->Send("GET /nothing HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n"));
    EXPECT_NE(crowd.front()->ReadHeader().find("404"), std::string::npos);
}

// 127.0.0.n, a client address of its own on the loopback.
std::uint32_t Loopback(int n)
{
    return (127u << 24) | static_cast<std::uint32_t>(n);
}

// Starts an upload of `bytes` (chunked when 0) that sends only its first byte.
std::unique_ptr<RawConnection> StartUpload(int port, std::uint32_t source, std::size_t bytes)
{
    auto upload = std::make_unique<RawConnection>(port, source);
    const std::string length = bytes == 0 ? "Transfer-Encoding: chunked\r\n\r\n1\r\nx\r\n"
                                          : "Content-Length: " + std::to_string(bytes) + "\r\n\r\nx";
    upload->Send("POST /auth/v1/signin HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n" +
                 length);
    return upload;
}

// A small POST from `source`, as a raw request: its status, 0 without an answer.
int Post(int port, std::uint32_t source)
{
    RawConnection connection(port, source);
    if (!connection.Send("POST /api/app_installed HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n"
                         "Content-Type: application/x-www-form-urlencoded\r\nContent-Length: 13\r\n\r\n"
                         "event=install"))
        return 0;
    const std::string answer = connection.ReadHeader();
    return answer.size() > 12 ? std::atoi(answer.substr(9, 3).c_str()) : 0;
}

// Bodies being read count against one budget: past it a request with a body is told to come
// back later, while those without one are still answered.
TEST_F(PortFrontTest, BodiesInFlightShareOneBudget)
{
    const std::size_t each = PortFront::maxBodyBytes;
    std::vector<std::unique_ptr<RawConnection>> uploads;
    // Four addresses, each within its share, fill the budget.
    int source = 2;
    for (std::size_t held = 0; held + each <= PortFront::maxBodyBytesInAll; held += each)
    {
        if (held > 0 && held % PortFront::maxBodyBytesPerAddress == 0) ++source;
        uploads.push_back(StartUpload(server.Port(), Loopback(source), each));
    }
    // The front reads requests in turn: once a later connection is answered, the uploads'
    // headers have been read.
    auto post = [&]
    { return Client()->Post("/api/app_installed", "event=install", "application/x-www-form-urlencoded"); };
    ASSERT_TRUE(Client()->Get("/nothing"));
    const auto refused = post();
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 503);
    const auto got = Client()->Get("/nothing");
    ASSERT_TRUE(got);
    EXPECT_EQ(got->status, 404);
    // An upload that ends gives its share back.
    uploads.pop_back();
    int status = 0;
    for (int i = 0; i < 200 && status != 200; ++i)
        if (const auto answer = post()) status = answer->status;
    EXPECT_EQ(status, 200);
}

// Many slow uploads from one address, sign-ins with a stated length or chunked, hold only that
// address's share of the budget: it is told to come back later, every other client is served.
TEST_F(PortFrontTest, OneAddressHoldsOnlyItsShareOfTheBodyBudget)
{
    // Each case uploads from an address of its own: the server frees a closed upload's share
    // only once it notices the close, so the first case's uploads may still hold theirs.
    struct Case
    {
        std::size_t bytes;
        int source;
    };
    for (const Case c : {Case{PortFront::maxBodyBytes, 2}, Case{0, 4}})
    {
        SCOPED_TRACE(c.bytes == 0 ? "chunked" : "stated length");
        std::vector<std::unique_ptr<RawConnection>> uploads;
        const auto started = std::chrono::steady_clock::now();
        for (int i = 0; i < 16; ++i)
            uploads.push_back(StartUpload(server.Port(), Loopback(c.source), c.bytes));
        ASSERT_TRUE(Client()->Get("/nothing"));
        const std::size_t allowed = PortFront::maxBodyBytesPerAddress / PortFront::maxBodyBytes;
        std::vector<std::string> answers;
        for (std::size_t i = allowed; i < uploads.size(); ++i)
            answers.push_back(uploads[i]->ReadHeader());
        // Past the grace the held uploads count as too slow and are closed, which frees the
        // share (and may close an upload before it is told to come back): on a machine that
        // stalled that long the share can no longer be seen held.
        if (std::chrono::steady_clock::now() - started >= PortFront::uploadGrace)
            GTEST_SKIP() << "the machine took longer than the upload grace to get here";
        for (std::size_t k = 0; k < answers.size(); ++k)
            EXPECT_NE(answers[k].find(" 503 "), std::string::npos) << "upload " << allowed + k;
        EXPECT_EQ(Post(server.Port(), Loopback(c.source)), 503);
        EXPECT_EQ(Post(server.Port(), Loopback(3)), 200);
        EXPECT_EQ(Post(server.Port(), Loopback(1)), 200);
    }
}

// A body that stops coming is closed once it falls below the least upload rate, long before
// the request's time is up, and its share of the budget is free again.
TEST_F(PortFrontTest, ABodyThatComesTooSlowlyIsClosedEarly)
{
    auto upload = StartUpload(server.Port(), Loopback(2), PortFront::maxBodyBytes);
    const int margin = 2;
    const int early = static_cast<int>(PortFront::uploadGrace.count()) + margin;
    ASSERT_LT(early, PortFront::requestTimeout.count());
    EXPECT_TRUE(upload->EndsWithin(early));
}

// While 16 connections of one address trickle their sign-in bodies and reopen as soon as they
// are closed, another client's POSTs are answered; their answer times are reported.
TEST_F(PortFrontTest, OtherClientsAreAnsweredWhileOneAddressTricklesUploads)
{
    std::atomic<bool> attacking{true};
    std::thread attacker(
        [&]
        {
            // Half of them chunked; a byte (or a one-byte chunk) on each about every 3 s.
            const auto open = [&](std::size_t i)
            { return StartUpload(server.Port(), Loopback(2), i % 2 == 0 ? 0 : PortFront::maxBodyBytes); };
            std::vector<std::unique_ptr<RawConnection>> uploads;
            for (std::size_t i = 0; i < 16; ++i)
                uploads.push_back(open(i));
            while (attacking)
            {
                for (std::size_t i = 0; i < uploads.size(); ++i)
                    // Reopened at once when the server has closed or refused it.
                    if (!uploads[i]->Send(i % 2 == 0 ? "1\r\nx\r\n" : "x")) uploads[i] = open(i);
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
            }
        });
    ASSERT_TRUE(Client()->Get("/nothing"));
    std::vector<double> millis;
    int refused = 0;
    for (int i = 0; i < 40; ++i)
    {
        const auto start = std::chrono::steady_clock::now();
        const int status = Post(server.Port(), Loopback(3));
        millis.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        if (status != 200) ++refused;
    }
    attacking = false;
    attacker.join();
    std::sort(millis.begin(), millis.end());
    const std::string figures = "median " + std::to_string(millis[millis.size() / 2]) + " ms, slowest " +
                                std::to_string(millis.back()) + " ms, " + std::to_string(refused) + " of " +
                                std::to_string(millis.size()) + " refused";
    RecordProperty("other_clients", figures);
    std::printf("Other clients' POSTs during the upload attack: %s\n", figures.c_str());
    EXPECT_EQ(refused, 0);
}

// A connection that says nothing, or never finishes its request, is closed once the request's
// time is up.
TEST_F(PortFrontTest, ClosesAConnectionWhoseRequestDoesNotComeInTime)
{
    RawConnection silent(server.Port());
    RawConnection unfinished(server.Port());
    ASSERT_TRUE(silent.connected && unfinished.connected);
    ASSERT_TRUE(unfinished.Send("POST /api/app_installed HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                "Content-Type: application/x-www-form-urlencoded\r\n"
                                "Content-Length: 1000\r\n\r\nevent="));
    const int margin = 5;
    EXPECT_TRUE(silent.EndsWithin(static_cast<int>(PortFront::requestTimeout.count()) + margin));
    EXPECT_TRUE(unfinished.EndsWithin(margin));
}

// A real-time client that asks and never reads is closed once its unsent answers pass the
// limit of bytes, instead of the server keeping every one of them.
TEST_F(PortFrontTest, AClientThatNeverReadsIsClosedAtTheOutboxLimit)
{
    // A public room with a long list, stored before the server starts.
    server.Stop();
    {
        ChatStore store;
        ASSERT_TRUE(store.Open(folder.Path() / "devserver.sqlite"));
        ChatStore::Writes writes{{"groups/ark", Json{{"type", 2}, {"title", "Ark"}, {"owner", "someone"}}}};
        for (int i = 0; i < 300; ++i)
            writes.push_back(
                {"messages/ark/m" + std::to_string(1000 + i), Json{{"type", 0},
                                                                   {"text", std::string(900, 'a')},
                                                                   {"from", "someone"},
                                                                   {"created_at", 1767225600000 + i}}});
        ASSERT_TRUE(store.Apply(writes));
    }
    ASSERT_TRUE(server.Start());
    const auto signedIn = Client()->Post("/auth/v1/anonymous", "{}", "application/json");
    ASSERT_TRUE(signedIn && signedIn->status == 200);
    const std::string token = engine::JsonUtil::GetString(*engine::JsonUtil::Parse(signedIn->body), "token");

    asio::io_context io;
    auto open = [&](websocket::stream<tcp::socket>& ws, bool smallBuffer)
    {
        if (smallBuffer)
        {
            ws.next_layer().open(tcp::v4());
            ws.next_layer().set_option(asio::socket_base::receive_buffer_size(4096));
        }
        ws.next_layer().connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.Port())));
        ws.handshake("127.0.0.1", "/rt/v1");
        beast::flat_buffer hello;
        ws.read(hello);
    };
    websocket::stream<tcp::socket> greedy(io);
    open(greedy, true);
    greedy.write(asio::buffer(engine::JsonUtil::Dump(Json{{"op", "auth"}, {"token", token}})));
    beast::flat_buffer reply;
    greedy.read(reply);
    const std::size_t listBytes = 300 * 900;
    constexpr int asked = 100;
    for (int id = 1; id <= asked; ++id)
        greedy.write(
            asio::buffer(engine::JsonUtil::Dump(Json{{"op", "get"}, {"id", id}, {"path", "messages/ark"}})));
    // The server takes every connection's messages in turn: by the end of these answers on
    // another connection it has handled the greedy one's requests too.
    websocket::stream<tcp::socket> other(io);
    open(other, false);
    for (int i = 0; i < 3 * asked; ++i)
    {
        other.write(asio::buffer(std::string(R"({"op":"nonsense"})")));
        beast::flat_buffer answer;
        other.read(answer);
    }
    // Read now, to the connection's end; a server that kept it open would leave the reads
    // waiting, so they run for a bounded time.
    std::size_t received = 0;
    beast::error_code error;
    beast::flat_buffer message;
    std::function<void()> readNext = [&]
    {
        greedy.async_read(message,
                          [&](beast::error_code readError, std::size_t size)
                          {
                              received += size;
                              message.clear();
                              error = readError;
                              if (!readError) readNext();
                          });
    };
    readNext();
    io.run_for(std::chrono::seconds(30));
    EXPECT_NE(error, beast::error_code()) << "the connection ended";
    EXPECT_LT(received, PortFront::maxOutboxBytes + 4 * listBytes);
    EXPECT_LT(received, asked * listBytes / 2);
}

// A writer that sends many writes without waiting, to two rooms in turn, more than one commit
// takes: a connection listening to both rooms hears every message once, each room's in the
// order written, and the writer, listening too, gets each write's data before its result, the
// results in the order of the writes.
TEST_F(PortFrontTest, PipelinedWritesToTwoRoomsReachAListenerOfBothOnceAndInOrder)
{
    auto signIn = [&]
    {
        const auto made = Client()->Post("/auth/v1/anonymous", "{}", "application/json");
        EXPECT_TRUE(made && made->status == 200);
        const std::optional<Json> body = made ? engine::JsonUtil::Parse(made->body) : std::nullopt;
        return body ? *body : Json::object();
    };
    const Json writerAccount = signIn();
    const Json readerAccount = signIn();
    const std::string writerUid = writerAccount.value("user", Json::object()).value("uid", "");
    ASSERT_FALSE(writerUid.empty());

    asio::io_context io;
    // The next message, or null when none comes within 5 s.
    auto next = [&io](websocket::stream<tcp::socket>& ws) -> Json
    {
        beast::flat_buffer buffer;
        bool done = false;
        beast::error_code error;
        ws.async_read(buffer,
                      [&](beast::error_code readError, std::size_t)
                      {
                          error = readError;
                          done = true;
                      });
        io.restart();
        io.run_for(std::chrono::seconds(5));
        if (!done)
        {
            ws.next_layer().close();
            io.restart();
            io.run();
            return Json();
        }
        if (error) return Json();
        return engine::JsonUtil::Parse(beast::buffers_to_string(buffer.data())).value_or(Json());
    };
    auto open = [&](websocket::stream<tcp::socket>& ws, const Json& account)
    {
        ws.next_layer().connect(
            tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(server.Port())));
        ws.handshake("127.0.0.1", "/rt/v1");
        EXPECT_EQ(next(ws).value("op", ""), "hello");
        ws.write(asio::buffer(
            engine::JsonUtil::Dump(Json{{"op", "auth"}, {"token", account.value("token", "")}})));
        EXPECT_EQ(next(ws).value("op", ""), "auth");
    };
    websocket::stream<tcp::socket> writer(io);
    websocket::stream<tcp::socket> reader(io);
    open(writer, writerAccount);
    open(reader, readerAccount);
    const std::vector<std::string> rooms{"ark", "dove"};
    for (std::size_t r = 0; r < rooms.size(); ++r)
    {
        writer.write(asio::buffer(engine::JsonUtil::Dump(
            Json{{"op", "set"},
                 {"id", r + 1},
                 {"path", "groups/" + rooms[r]},
                 {"value", {{"type", 2}, {"title", rooms[r]}, {"owner", writerUid}}}})));
        ASSERT_EQ(next(writer).value("op", ""), "result");
    }
    for (auto* ws : {&writer, &reader})
    {
        for (std::size_t r = 0; r < rooms.size(); ++r)
        {
            ws->write(asio::buffer(engine::JsonUtil::Dump(Json{{"op", "listen"},
                                                               {"id", r + 1},
                                                               {"path", "messages/" + rooms[r]},
                                                               {"type", "child_added"}})));
            ASSERT_EQ(next(*ws).value("op", ""), "data");
        }
    }

    const int writes = 2 * static_cast<int>(RtHub::maxWritesPerCommit) + 10;
    for (int i = 0; i < writes; ++i)
    {
        const std::string key = "m" + std::to_string(1000 + i);
        writer.write(asio::buffer(engine::JsonUtil::Dump(Json{
            {"op", "set"},
            {"id", 100 + i},
            {"path", "messages/" + rooms[static_cast<std::size_t>(i % 2)] + "/" + key},
            {"value", {{"type", 0}, {"text", std::to_string(i)}, {"from", writerUid}, {"created_at", i}}}})));
    }
    // What each connection heard of each room, and the order of the writer's results.
    auto keysOf = [](const Json& data, std::vector<std::vector<std::string>>& heard)
    {
        const std::size_t room = data.value("id", 0u) - 1;
        if (room >= heard.size()) return;
        for (const Json& set : data.value("sets", Json::array()))
            heard[room].push_back(set[0].get<std::string>());
    };
    std::vector<std::vector<std::string>> writerHeard(rooms.size());
    std::vector<int> results;
    while (static_cast<int>(results.size()) < writes)
    {
        const Json message = next(writer);
        ASSERT_TRUE(message.is_object())
            << "the writer's messages stopped after " << results.size() << " results";
        if (message.value("op", "") == "data") keysOf(message, writerHeard);
        if (message.value("op", "") != "result") continue;
        ASSERT_FALSE(message.contains("error")) << message.dump();
        const int i = message.value("id", 0) - 100;
        results.push_back(i);
        const auto& roomHeard = writerHeard[static_cast<std::size_t>(i % 2)];
        EXPECT_NE(std::find(roomHeard.begin(), roomHeard.end(), "m" + std::to_string(1000 + i)),
                  roomHeard.end())
            << "the result of write " << i << " came before its data";
    }
    std::vector<int> inOrder(static_cast<std::size_t>(writes));
    std::iota(inOrder.begin(), inOrder.end(), 0);
    EXPECT_EQ(results, inOrder);

    std::vector<std::vector<std::string>> readerHeard(rooms.size());
    while (readerHeard[0].size() + readerHeard[1].size() < static_cast<std::size_t>(writes))
    {
        const Json message = next(reader);
        ASSERT_TRUE(message.is_object())
            << "the listener heard " << readerHeard[0].size() + readerHeard[1].size();
        if (message.value("op", "") == "data") keysOf(message, readerHeard);
    }
    for (std::size_t r = 0; r < rooms.size(); ++r)
    {
        std::vector<std::string> expected;
        for (int i = static_cast<int>(r); i < writes; i += 2)
            expected.push_back("m" + std::to_string(1000 + i));
        EXPECT_EQ(readerHeard[r], expected) << rooms[r];
        EXPECT_EQ(writerHeard[r], expected) << rooms[r];
    }
}

} // namespace
} // namespace pelluvia
