// The development server's real-time database under the load of a crowd: N clients in five
// public rooms, each listening as the app's room screen does (its room's newest 25 messages by
// "created_at", every removal and change of the room's messages, its members) and sending one
// message a second with the app's own update, without waiting for the answer before the next
// one. The server runs as a program of its own, so that its CPU time and memory are its own.
// Reports the delivery time (from the sender's write to a listener's "data" holding the
// message) as its median and 99th percentile, the acknowledged writes a second, the server's
// CPU (per cent of one core) and resident memory (at the end and its peak), and whether every
// listener got every message of its room once and in each sender's order.
//
// PELLUVIA_CHAT_LOAD_SECONDS sets how long the clients send (default 10 s); delivery is waited
// for afterwards. Loopback only: the clients connect to 127.0.0.1.
#include "devserver/AuthStore.h"

#include "engine/io/Hash.h"
#include "engine/io/JsonUtil.h"

#include <benchmark/benchmark.h>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace fs = std::filesystem;
using tcp = asio::ip::tcp;
using Clock = std::chrono::steady_clock;
using engine::Json;

constexpr int roomCount = 5;
constexpr int clientThreads = 8;
// The room screen's listener of new messages: the newest 25.
constexpr int windowSize = 25;

double LoadSeconds()
{
    const char* text = std::getenv("PELLUVIA_CHAT_LOAD_SECONDS");
    const double seconds = text ? std::atof(text) : 0.0;
    return seconds > 0.0 ? seconds : 10.0;
}

std::int64_t NowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(Clock::now().time_since_epoch()).count();
}

// The server as a program of its own (pelluvia-chat-load-server), on a free port; it stops when
// `stop` is closed. Forked and executed at once, so that none of this process's pages (the other
// benchmarks' data among them) count in the server's memory.
struct ServerProcess
{
    pid_t pid = -1;
    int stop = -1;
    int port = 0;
};

ServerProcess StartServer(const fs::path& folder)
{
    ServerProcess process;
    int toParent[2];
    int toChild[2];
    if (pipe(toParent) != 0) return process;
    if (pipe(toChild) != 0)
    {
        close(toParent[0]);
        close(toParent[1]);
        return process;
    }
    const std::string program = PELLUVIA_CHAT_LOAD_SERVER;
    const std::string where = folder.string();
    const pid_t pid = fork();
    if (pid == 0)
    {
        if (dup2(toChild[0], STDIN_FILENO) < 0 || dup2(toParent[1], STDOUT_FILENO) < 0) _exit(1);
        close(toParent[0]);
        close(toParent[1]);
        close(toChild[0]);
        close(toChild[1]);
        execl(program.c_str(), program.c_str(), where.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    close(toParent[1]);
    close(toChild[0]);
    int port = 0;
    const bool started = pid > 0 && read(toParent[0], &port, sizeof port) == sizeof port && port != 0;
    close(toParent[0]);
    process.pid = pid;
    process.stop = toChild[1];
    process.port = started ? port : 0;
    return process;
}

void StopServer(ServerProcess& process)
{
    if (process.stop >= 0) close(process.stop);
    if (process.pid > 0) waitpid(process.pid, nullptr, 0);
    process = ServerProcess();
}

struct ProcessUse
{
    double cpuSeconds = 0.0;
    double rssMb = 0.0;
    double peakMb = 0.0;
};

ProcessUse UseOf(pid_t pid)
{
    ProcessUse use;
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command's closing parenthesis: utime and stime are the 12th and 13th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    long ticks = 0;
    for (int i = 1; i <= 13 && fields >> field; ++i)
    {
        if (i >= 12) ticks += std::atol(field.c_str());
    }
    use.cpuSeconds = static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    while (std::getline(status, line))
    {
        if (line.rfind("VmRSS:", 0) == 0) use.rssMb = std::atof(line.c_str() + 6) / 1024.0;
        if (line.rfind("VmHWM:", 0) == 0) use.peakMb = std::atof(line.c_str() + 6) / 1024.0;
    }
    return use;
}

struct Load;

// One client: a WebSocket of the real-time protocol, as the app's database client speaks it.
class Client final : public std::enable_shared_from_this<Client>
{
public:
    Client(asio::io_context& io, Load& owner, int number, std::string token, std::string uid, int room);

    void Connect(int port);
    void Send(std::string text);
    void SendMessage();
    void Listen();

    std::atomic<bool> ready{false};
    std::atomic<int> acknowledged{0};
    int sent = 0;
    const int number;
    const int room;
    const std::string uid;
    // Per sender of the room (its number in the room): the last sequence number seen.
    std::vector<int> lastSeen;
    int duplicates = 0;
    int outOfOrder = 0;
    std::vector<float> delaysMs;

private:
    void Read();
    void Write();
    void OnText(const std::string& text);

    websocket::stream<beast::tcp_stream> ws;
    Load& load;
    std::string token;
    beast::flat_buffer buffer;
    std::deque<std::string> outbox;
    std::uint64_t lastId = 100;
};

struct Load
{
    std::vector<std::shared_ptr<Client>> clients;
    int perRoom = 0;
    std::mutex mutex; // guards the clients' counters while the report reads them
};

Client::Client(asio::io_context& io, Load& owner, int clientNumber, std::string sessionToken,
               std::string userId, int roomNumber)
    : number(clientNumber), room(roomNumber), uid(std::move(userId)), ws(io), load(owner),
      token(std::move(sessionToken))
{
}

void Client::Connect(int port)
{
    beast::get_lowest_layer(ws).async_connect(
        tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)),
        [self = shared_from_this()](beast::error_code error)
        {
            if (error) return;
            beast::get_lowest_layer(self->ws).socket().set_option(tcp::no_delay(true));
            self->ws.async_handshake("127.0.0.1", "/rt/v1",
                                     [self](beast::error_code handshakeError)
                                     {
                                         if (handshakeError) return;
                                         self->Read();
                                     });
        });
}

void Client::Send(std::string text)
{
    outbox.push_back(std::move(text));
    if (outbox.size() == 1) Write();
}

void Client::Write()
{
    ws.text(true);
    ws.async_write(asio::buffer(outbox.front()),
                   [self = shared_from_this()](beast::error_code error, std::size_t)
                   {
                       if (error) return;
                       self->outbox.pop_front();
                       if (!self->outbox.empty()) self->Write();
                   });
}

void Client::Read()
{
    ws.async_read(buffer,
                  [self = shared_from_this()](beast::error_code error, std::size_t)
                  {
                      if (error) return;
                      const std::string text = beast::buffers_to_string(self->buffer.data());
                      self->buffer.consume(self->buffer.size());
                      self->OnText(text);
                      self->Read();
                  });
}

void Client::OnText(const std::string& text)
{
    if (text.rfind(R"({"op":"hello")", 0) == 0)
    {
        Send(engine::JsonUtil::Dump(Json{{"op", "auth"}, {"token", token}}));
        return;
    }
    if (text.rfind(R"({"op":"auth")", 0) == 0)
    {
        // A room's first member makes it before listening; the others come when it stands.
        if (number < roomCount)
            Send(engine::JsonUtil::Dump(Json{{"op", "set"},
                                             {"id", 1},
                                             {"path", "groups/room" + std::to_string(room)},
                                             {"value", {{"type", 2}, {"title", "Load"}, {"owner", uid}}}}));
        else
            Listen();
        return;
    }
    if (text.rfind(R"({"op":"result","id":1})", 0) == 0)
    {
        Listen();
        return;
    }
    if (text.rfind(R"({"op":"result")", 0) == 0)
    {
        ++acknowledged;
        return;
    }
    if (text.rfind(R"({"op":"data","id":1,)", 0) != 0) return;
    const std::int64_t now = NowNs();
    std::optional<Json> message = engine::JsonUtil::Parse(text);
    if (!message) return;
    if (message->value("reset", false))
    {
        ready = true;
        return;
    }
    const Json* sets = engine::JsonUtil::GetArray(*message, "sets");
    if (!sets) return;
    std::lock_guard lock(load.mutex);
    for (const Json& set : *sets)
    {
        if (!set.is_array() || set.size() != 2 || !set[1].is_object()) continue;
        // "<sender in room> <sequence> <send time ns>"
        std::istringstream words(engine::JsonUtil::GetString(set[1], "text"));
        int sender = -1;
        int sequence = 0;
        std::int64_t sentNs = 0;
        if (!(words >> sender >> sequence >> sentNs) || sender < 0 ||
            sender >= static_cast<int>(lastSeen.size()))
            continue;
        int& last = lastSeen[static_cast<std::size_t>(sender)];
        if (sequence <= last)
            ++duplicates;
        else
        {
            if (sequence != last + 1) ++outOfOrder;
            last = sequence;
            delaysMs.push_back(static_cast<float>(static_cast<double>(now - sentNs) / 1e6));
        }
    }
}

void Client::Listen()
{
    // The room screen's listeners (DBChat's OnNewMessage, OnRemoveMessage, OnChangeMessage and
    // OnNewMember), with the ids the app's client would give them.
    const std::string messages = "messages/room" + std::to_string(room);
    const Json window{{"order", "child"},
                      {"child", "created_at"},
                      {"end", std::numeric_limits<std::int64_t>::max()},
                      {"last", windowSize}};
    Send(engine::JsonUtil::Dump(
        Json{{"op", "listen"}, {"id", 1}, {"path", messages}, {"query", window}, {"type", "child_added"}}));
    Send(engine::JsonUtil::Dump(Json{{"op", "listen"},
                                     {"id", 2},
                                     {"path", messages},
                                     {"query", Json::object()},
                                     {"type", "child_removed"}}));
    Send(engine::JsonUtil::Dump(Json{{"op", "listen"},
                                     {"id", 3},
                                     {"path", messages},
                                     {"query", Json::object()},
                                     {"type", "child_changed"}}));
    Send(engine::JsonUtil::Dump(Json{{"op", "listen"},
                                     {"id", 4},
                                     {"path", "groups/room" + std::to_string(room) + "/members"},
                                     {"query", Json::object()},
                                     {"type", "child_added"}}));
}

void Client::SendMessage()
{
    ++sent;
    const std::string roomId = "room" + std::to_string(room);
    const std::int64_t at = NowNs();
    // Keys that sort as the messages were sent, unique per client, as push ids are.
    char key[48];
    std::snprintf(key, sizeof key, "m%019lld-%05d", static_cast<long long>(at), number);
    Json record{
        {"type", 0},
        {"text", std::to_string(number / roomCount) + " " + std::to_string(sent) + " " + std::to_string(at)},
        {"from", uid},
        {"created_at", at / 1000},
        {"updated_at", at / 1000},
        {"is_viewed", false},
        {"edited", 0},
        {"task_id", -1}};
    Json values = Json::object();
    values["messages/" + roomId + "/" + key] = std::move(record);
    values["groups/" + roomId + "/members/" + uid] = true;
    values["groups/" + roomId + "/last_update"] = at / 1000;
    Send(engine::JsonUtil::Dump(Json{{"op", "update"}, {"id", ++lastId}, {"path", ""}, {"value", values}}));
}

double Percentile(std::vector<float>& values, double share)
{
    if (values.empty()) return -1.0;
    const std::size_t at = std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()));
    std::nth_element(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(at), values.end());
    return values[at];
}

bool WaitFor(const std::function<bool()>& done, std::chrono::seconds limit)
{
    const auto end = Clock::now() + limit;
    while (Clock::now() < end)
    {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return done();
}

void BM_ChatLoad(benchmark::State& state)
{
    // A multiple of the room count: every room has as many clients.
    const int clientCount = static_cast<int>(state.range(0));
    const double seconds = LoadSeconds();
    const fs::path root = fs::temp_directory_path() / ("pelluvia-chat-load-" + engine::Hash::NewGuid());
    fs::create_directories(root / "content" / "server");
    std::vector<std::pair<std::string, std::string>> accounts; // token, uid
    {
        // Every client's account is made here, as from one address.
        pelluvia::AuthStore::Limits limits;
        limits.accountsPerAddress = clientCount;
        pelluvia::AuthStore auth(pelluvia::AuthStore::NowMs{}, limits);
        if (!auth.Open(root / "devserver.sqlite"))
        {
            state.SkipWithError("the sign-in store did not open");
            return;
        }
        for (int i = 0; i < clientCount; ++i)
        {
            pelluvia::AuthStore::Outcome made = auth.SignInAnonymously();
            if (!made.Ok() || !made.user)
            {
                state.SkipWithError("an account could not be made");
                return;
            }
            accounts.emplace_back(made.token, made.user->uid);
        }
    }
    ServerProcess server = StartServer(root);
    const int port = server.port;
    if (port == 0)
    {
        StopServer(server);
        state.SkipWithError("the server did not start");
        return;
    }

    Load load;
    load.perRoom = clientCount / roomCount;
    std::vector<std::unique_ptr<asio::io_context>> contexts;
    std::vector<std::thread> threads;
    for (int t = 0; t < clientThreads; ++t)
        contexts.push_back(std::make_unique<asio::io_context>(1));
    std::vector<asio::executor_work_guard<asio::io_context::executor_type>> work;
    for (auto& io : contexts)
        work.push_back(asio::make_work_guard(*io));
    for (int i = 0; i < clientCount; ++i)
    {
        auto client = std::make_shared<Client>(*contexts[static_cast<std::size_t>(i % clientThreads)], load,
                                               i, accounts[static_cast<std::size_t>(i)].first,
                                               accounts[static_cast<std::size_t>(i)].second, i % roomCount);
        client->lastSeen.assign(static_cast<std::size_t>(load.perRoom), 0);
        load.clients.push_back(std::move(client));
    }
    for (auto& io : contexts)
        threads.emplace_back([context = io.get()] { context->run(); });
    auto onThread = [&](const std::shared_ptr<Client>& client, std::function<void()> job)
    { asio::post(*contexts[static_cast<std::size_t>(client->number % clientThreads)], std::move(job)); };
    auto finish = [&]
    {
        work.clear();
        for (auto& io : contexts)
            io->stop();
        for (std::thread& thread : threads)
            thread.join();
        load.clients.clear();
        StopServer(server);
        std::error_code ignored;
        fs::remove_all(root, ignored);
    };

    auto allReady = [&](std::size_t count)
    {
        return WaitFor(
            [&]
            {
                return std::all_of(load.clients.begin(),
                                   load.clients.begin() + static_cast<std::ptrdiff_t>(count),
                                   [](const auto& c) { return c->ready.load(); });
            },
            std::chrono::seconds(120));
    };
    // The rooms' first members make them; then everyone else comes.
    for (int i = 0; i < roomCount; ++i)
    {
        const auto& client = load.clients[static_cast<std::size_t>(i)];
        onThread(client, [client, port] { client->Connect(port); });
    }
    bool connected = allReady(roomCount);
    for (std::size_t i = roomCount; connected && i < load.clients.size(); ++i)
    {
        const auto& client = load.clients[i];
        onThread(client, [client, port] { client->Connect(port); });
    }
    connected = connected && allReady(load.clients.size());
    if (!connected)
    {
        finish();
        state.SkipWithError("the clients did not connect, listen and make their rooms");
        return;
    }
    for (auto _ : state)
    {
        const ProcessUse before = UseOf(server.pid);
        const auto start = Clock::now();
        const auto end = start + std::chrono::duration<double>(seconds);
        // Each client sends once a second, the clients spread evenly over the second.
        for (int tick = 0;; ++tick)
        {
            const auto at =
                start + std::chrono::microseconds(static_cast<std::int64_t>(tick) * 1000000 / clientCount);
            if (at >= end) break;
            std::this_thread::sleep_until(at);
            const auto& client = load.clients[static_cast<std::size_t>(tick % clientCount)];
            onThread(client, [client] { client->SendMessage(); });
        }
        const int expectedWrites = [&]
        {
            int total = 0;
            for (auto& c : load.clients)
                total += c->sent;
            return total;
        }();
        // Sent counts are read on this thread after the clients' threads have taken every send.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto allAcknowledged = [&]
        {
            int total = 0;
            for (auto& c : load.clients)
                total += c->acknowledged.load();
            return total >= expectedWrites;
        };
        WaitFor(allAcknowledged, std::chrono::seconds(static_cast<int>(seconds * 10 + 30)));
        const double writeSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        // Delivery goes on after the last answer at most for as long again.
        auto allDelivered = [&]
        {
            std::lock_guard lock(load.mutex);
            for (auto& c : load.clients)
            {
                for (std::size_t s = 0; s < c->lastSeen.size(); ++s)
                {
                    const auto& sender = load.clients[static_cast<std::size_t>(c->room) + s * roomCount];
                    if (c->lastSeen[s] < sender->sent) return false;
                }
            }
            return true;
        };
        const bool delivered = WaitFor(allDelivered, std::chrono::seconds(static_cast<int>(seconds + 30)));
        const double wall = std::chrono::duration<double>(Clock::now() - start).count();
        const ProcessUse after = UseOf(server.pid);
        state.SetIterationTime(wall);

        std::lock_guard lock(load.mutex);
        std::vector<float> delays;
        int duplicates = 0;
        int disorder = 0;
        long missing = 0;
        int acknowledged = 0;
        for (auto& c : load.clients)
        {
            delays.insert(delays.end(), c->delaysMs.begin(), c->delaysMs.end());
            duplicates += c->duplicates;
            disorder += c->outOfOrder;
            acknowledged += c->acknowledged.load();
            for (std::size_t s = 0; s < c->lastSeen.size(); ++s)
            {
                const auto& sender = load.clients[static_cast<std::size_t>(c->room) + s * roomCount];
                missing += std::max(0, sender->sent - c->lastSeen[s]);
            }
        }
        state.counters["median_ms"] = Percentile(delays, 0.5);
        state.counters["p99_ms"] = Percentile(delays, 0.99);
        state.counters["writes_per_s"] = acknowledged / writeSeconds;
        state.counters["server_cpu_pct"] = 100.0 * (after.cpuSeconds - before.cpuSeconds) / wall;
        state.counters["server_rss_mb"] = after.rssMb;
        state.counters["server_peak_mb"] = after.peakMb;
        state.counters["deliveries"] = static_cast<double>(delays.size());
        state.counters["missing"] = static_cast<double>(missing);
        state.counters["duplicates"] = duplicates;
        state.counters["out_of_order"] = disorder;
        // The figures stand even when delivery failed; the run then says so.
        state.counters["all_once_in_order"] = delivered && !duplicates && !disorder ? 1 : 0;
    }
    finish();
}
BENCHMARK(BM_ChatLoad)->Arg(100)->Arg(500)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

} // namespace
