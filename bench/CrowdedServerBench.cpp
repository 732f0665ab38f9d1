// The development server with 5,000 connections of one kind open at once (connected and
// silent; one answered request and then idle on keep-alive; a POST whose body never comes; an
// idle real-time WebSocket; a GET of a file as big as the largest content file whose answer is
// never read), and another client meanwhile: how long its GET and its anonymous
// sign-in take to be answered (manual time: one GET and one sign-in per iteration; the median
// and the worst as counters, an answer that never came counted as the 2 s the client waits;
// "open" counts the connections the server took before one was not taken within 1 s).
// Every connection is to 127.0.0.1. The process raises its descriptor limit to its hard limit.
#include "devserver/LocalChatServer.h"

#include "engine/io/Hash.h"

#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <unistd.h>

namespace
{

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

enum Kind
{
    Silent,
    KeepAlive,
    UnfinishedBody,
    WebSocket,
    UnreadAnswer,
};

// The size of the largest file of the sample content, rounded up.
constexpr std::size_t bigFileBytes = 400 * 1024;

void RaiseDescriptorLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0) return;
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
}

int Connect(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) return -1;
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Waits of 2 s for an answer and 1 s for a connection (Linux times connect by SO_SNDTIMEO).
    timeval wait{2, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
    timeval connectWait{1, 0};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &connectWait, sizeof connectWait);
    if (connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0)
    {
        close(fd);
        return -1;
    }
    return fd;
}

bool SendText(int fd, const std::string& text)
{
    return send(fd, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(text.size());
}

// Reads until the end of a header (or a wait of 2 s).
void ReadHeader(int fd)
{
    std::string seen;
    char bytes[4096];
    while (seen.find("\r\n\r\n") == std::string::npos)
    {
        const ssize_t got = recv(fd, bytes, sizeof bytes, 0);
        if (got <= 0) return;
        seen.append(bytes, static_cast<std::size_t>(got));
    }
}

int Open(int port, Kind kind)
{
    const int fd = Connect(port);
    if (fd < 0) return fd;
    switch (kind)
    {
    case Silent:
        break;
    case KeepAlive:
        // The answer stays unread in the socket: a server that holds a thread per idle
        // keep-alive connection would otherwise take hours to open the crowd.
        SendText(fd, "GET /nothing-here HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        break;
    case UnfinishedBody:
        SendText(fd, "POST /api/app_installed HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: "
                     "application/x-www-form-urlencoded\r\nContent-Length: 100000\r\n\r\nevent=");
        break;
    case UnreadAnswer:
        // The answer's first bytes only: the server has taken the request in.
        SendText(fd, "GET /big.ogg HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
        ReadHeader(fd);
        break;
    case WebSocket:
        SendText(fd, "GET /rt/v1 HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                     "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
        ReadHeader(fd);
        break;
    }
    return fd;
}

void BM_AnswerWhileCrowded(benchmark::State& state)
{
    RaiseDescriptorLimit();
    const Kind kind = static_cast<Kind>(state.range(0));
    const int crowd = static_cast<int>(state.range(1));
    const fs::path root = fs::temp_directory_path() / ("pelluvia-crowd-bench-" + engine::Hash::NewGuid());
    fs::create_directories(root / "content" / "server");
    {
        std::ofstream(root / "content" / "server" / "big.ogg", std::ios::binary)
            << std::string(bigFileBytes, 'z');
        pelluvia::LocalChatServer server(root);
        if (!server.Start())
        {
            state.SkipWithError("the server did not start");
            return;
        }
        std::vector<int> crowdFds;
        for (int i = 0; i < crowd; ++i)
        {
            const int fd = Open(server.Port(), kind);
            // A server that no longer accepts would make every further try wait.
            if (fd < 0) break;
            crowdFds.push_back(fd);
        }
        state.counters["open"] = static_cast<double>(crowdFds.size());
        std::vector<double> samples;
        const auto probe = [&]
        {
            const auto start = Clock::now();
            httplib::Client client("127.0.0.1", server.Port());
            client.set_connection_timeout(2, 0);
            client.set_read_timeout(2, 0);
            const auto got = client.Get("/nothing-here");
            const auto signedIn = client.Post("/auth/v1/anonymous", "{}", "application/json");
            const double seconds = (got && signedIn && signedIn->status == 200)
                                       ? std::chrono::duration<double>(Clock::now() - start).count()
                                       : 2.0;
            return seconds;
        };
        // The first answer waits for the server to take in the crowd's last connections.
        probe();
        for (auto _ : state)
        {
            const double seconds = probe();
            samples.push_back(seconds);
            state.SetIterationTime(seconds);
        }
        std::sort(samples.begin(), samples.end());
        state.counters["p50_ms"] = samples[samples.size() / 2] * 1000.0;
        state.counters["max_ms"] = samples.back() * 1000.0;
        for (const int fd : crowdFds)
            close(fd);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}

} // namespace

BENCHMARK(BM_AnswerWhileCrowded)
    ->ArgNames({"kind", "connections"})
    ->ArgsProduct({{Silent, KeepAlive, UnfinishedBody, WebSocket, UnreadAnswer}, {5000}})
    ->Iterations(20)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
