// The port's front as a browser page would meet it: which pages may open the real-time socket.
#include "devserver/LocalChatServer.h"
#include "tests/support/ScopedTempFolder.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <string>

namespace pelluvia
{
namespace
{

// Sends a WebSocket upgrade to the real-time path (with `origin` unless empty) and returns the
// answer's status line.
std::string Upgrade(int port, const std::string& origin)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return "no socket";
    // A front that never answers fails the test instead of hanging it.
    timeval limit{10, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof(limit));
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
    std::string answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0)
    {
        std::string request = "GET /rt/v1 HTTP/1.1\r\nHost: 127.0.0.1:" + std::to_string(port) +
                              "\r\nConnection: Upgrade\r\nUpgrade: websocket\r\nSec-WebSocket-Version: 13\r\n"
                              "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
        if (!origin.empty()) request += "Origin: " + origin + "\r\n";
        request += "\r\n";
        if (::send(fd, request.data(), request.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(request.size()))
        {
            char chunk[512];
            while (answer.find("\r\n") == std::string::npos)
            {
                const ssize_t got = ::recv(fd, chunk, sizeof(chunk), 0);
                if (got <= 0) break;
                answer.append(chunk, static_cast<std::size_t>(got));
            }
        }
    }
    ::close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

TEST(PortFrontTest, TheRealTimeSocketOpensOnlyForTheAppAndTheServersOwnPages)
{
    engine::ScopedTempFolder folder{"pelluvia-portfront-test"};
    LocalChatServer server(folder.Path());
    ASSERT_TRUE(server.Start());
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

} // namespace
} // namespace pelluvia
