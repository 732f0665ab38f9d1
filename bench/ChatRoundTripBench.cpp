// A chat message's way from one app to another through the development server on the
// loopback, with 100 apps connected and listening to the same public room: the time from the
// sender's write to the moment one receiving app's listener has the message (manual time),
// with the median and the 99th percentile of the run as counters.
#include "devserver/LocalChatApp.h"
#include "devserver/LocalChatServer.h"

#include "engine/io/Hash.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using pelluvia::AuthResult;
using pelluvia::RtEvent;
using pelluvia::RtEventType;
using pelluvia::RtResult;
using Clock = std::chrono::steady_clock;

// A server and its apps, all driven from the calling thread through PollUntil. App 0 only sends
// and the last app is the one measured, so at least two apps are needed. Callers check ready
// before the first SendOne.
class Room
{
public:
    // Each step runs only if the ones before it succeeded, so the first failure leaves ready false
    // and skips the rest. The apps sign in one after another, each with its own folder under root.
    explicit Room(int apps)
        : root(fs::temp_directory_path() / ("pelluvia-chat-bench-" + engine::Hash::NewGuid()))
    {
        fs::create_directories(root / "server");
        server = std::make_unique<pelluvia::LocalChatServer>(root / "server");
        ready = server->Start();
        for (int i = 0; ready && i < apps; ++i)
        {
            fs::create_directories(root / std::to_string(i));
            clients.push_back(
                std::make_unique<pelluvia::LocalChatApp>(server->Port(), root / std::to_string(i)));
            // 0 means no answer yet, 1 success and -1 failure, so a refused sign-in ends the wait
            // at once instead of after 30 s.
            int done = 0;
            clients.back()->auth.SignInAnonymously([&](const AuthResult& r) { done = r.Ok() ? 1 : -1; });
            ready = PollUntil([&] { return done != 0; }) && done == 1;
        }
        ready = ready && PollUntil(
                             [&] {
                                 return std::all_of(clients.begin(), clients.end(),
                                                    [](const auto& c) { return c->db.IsConnected(); });
                             });
        if (!ready) return;
        sender = clients[0]->auth.CurrentUser()->uid;
        int created = 0;
        clients[0]
            ->db.Reference("groups/ark")
            .SetValue(engine::Json{{"type", 2}, {"title", "Bench"}, {"owner", sender}},
                      [&](const RtResult& r) { created = r.Ok() ? 1 : -1; });
        ready = PollUntil([&] { return created != 0; }) && created == 1;
        for (std::size_t i = 1; ready && i < clients.size(); ++i)
        {
            // With 100 apps, apps 1 to 99 listen, but only app 99 records what it receives; the
            // others are there as load.
            const bool measured = i == clients.size() - 1;
            clients[i]
                ->db.Reference("messages/ark")
                .LimitToLast(1)
                .Listen(RtEventType::ChildAdded,
                        [this, measured](const RtEvent& e)
                        {
                            if (measured && e.error.Ok()) lastSeen = e.snapshot.Key();
                        });
        }
    }

    ~Room()
    {
        // The listeners write to lastSeen, which as the last member would be destroyed before
        // clients. Clearing the apps here ends them while it still exists. The server follows, and
        // the folder they all use goes last.
        clients.clear();
        server.reset();
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }

    // Polls without sleeping, to keep the delay it adds small. The condition is tested after a
    // full round over all apps, so a measured time includes polling every one of them. Returns
    // false after about 30 s.
    bool PollUntil(const std::function<bool()>& done)
    {
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (Clock::now() < end)
        {
            for (auto& client : clients)
                client->Poll();
            if (done()) return true;
        }
        return false;
    }

    // One message from the first app; the seconds until the last app's listener has it.
    double SendOne(std::int64_t number)
    {
        pelluvia::RtDatabase& db = clients[0]->db;
        // The key is made before the clock starts, so making it is not timed. Being new for each
        // message, it cannot match an earlier one left in lastSeen.
        const std::string key = db.Reference("messages/ark").Push().Key();
        const auto start = Clock::now();
        db.Reference("messages/ark/" + key)
            .SetValue({{"type", 0},
                       {"text", "Message " + std::to_string(number)},
                       {"from", sender},
                       {"created_at", number}});
        // The wait is for the receiving listener, not for the write's own result. A negative time
        // tells the caller that nothing came.
        if (!PollUntil([&] { return lastSeen == key; })) return -1.0;
        return std::chrono::duration<double>(Clock::now() - start).count();
    }

    bool ready = false;

private:
    fs::path root;
    std::unique_ptr<pelluvia::LocalChatServer> server;
    std::vector<std::unique_ptr<pelluvia::LocalChatApp>> clients;
    std::string sender;
    std::string lastSeen;
};

void BM_ChatMessageRoundTrip(benchmark::State& state)
{
    Room room(static_cast<int>(state.range(0)));
    if (!room.ready)
    {
        state.SkipWithError("the chat server or its clients did not start");
        return;
    }
    std::vector<double> samples;
    std::int64_t number = 0;
    for (auto _ : state)
    {
        const double seconds = room.SendOne(++number);
        if (seconds < 0)
        {
            state.SkipWithError("a message did not arrive");
            return;
        }
        samples.push_back(seconds);
        state.SetIterationTime(seconds);
    }
    std::sort(samples.begin(), samples.end());
    // With 300 sorted samples the median is index 150 and the 99th percentile index 297, which
    // leaves two slower samples above it.
    state.counters["p50_ms"] = samples[samples.size() / 2] * 1000.0;
    state.counters["p99_ms"] = samples[std::min(samples.size() - 1, samples.size() * 99 / 100)] * 1000.0;
}
// Two apps are one sender and one receiver; comparing them with 100 shows what the extra listeners
// cost. Manual time counts just the seconds passed to SetIterationTime.
BENCHMARK(BM_ChatMessageRoundTrip)
    ->Arg(2)
    ->Arg(100)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMillisecond);

} // namespace
