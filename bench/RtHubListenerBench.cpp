// What 1,000 listeners of one long message list cost the development server's real-time hub:
// one connection listens 1,000 times to a room of 1,500 messages (358 kB), as plain child
// listeners of each kind and as the room screen's windowed one, then closes. Counters: the
// heap the listeners hold, and what is left of it after the close (both in MB).
// And what one message costs the hub to tell a room of 100 connections, each listening as
// the app's room screen does: the hub's time per write (its commits shared by 50 writes).
#include "devserver/AuthStore.h"
#include "devserver/ChatStore.h"
#include "devserver/RtHub.h"

#include "engine/io/Hash.h"
#include "engine/io/JsonUtil.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <limits>
#include <functional>
#include <malloc.h>
#include <string>
#include <vector>

namespace
{

namespace fs = std::filesystem;
using engine::Json;

// A connection that reads everything and keeps nothing.
class DiscardingPeer final : public pelluvia::RtHub::Peer
{
public:
    // Only the size is kept; storing the texts would put the hub's traffic on the very heap being
    // measured.
    void Send(std::string text) override { bytes += text.size(); }
    std::size_t bytes = 0;
};

// Counts the bytes malloc has handed out and not got back. Freed memory that the allocator keeps
// for reuse is left out, which the resident size of the process would still show.
double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) / (1024.0 * 1024.0);
}

// Fills the store first, then takes three heap readings around one connection: before it attaches,
// with all its listeners on, and after it is detached.
void BM_ThousandListenersMemory(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("pelluvia-listeners-" + engine::Hash::NewGuid());
    fs::create_directories(root);
    {
        // The inner block closes the hub and the stores before their folder is removed. Both
        // stores open the same database file.
        pelluvia::AuthStore auth;
        pelluvia::ChatStore store;
        if (!auth.Open(root / "devserver.sqlite") || !store.Open(root / "devserver.sqlite"))
        {
            state.SkipWithError("the stores did not open");
            return;
        }
        const pelluvia::AuthStore::Outcome made = auth.SignInAnonymously();
        pelluvia::ChatStore::Writes writes{
            {"groups/pub", Json{{"type", 2}, {"title", "Noah"}, {"owner", made.user->uid}}}};
        Json messages = Json::object();
        for (int i = 0; i < 1500; ++i)
        {
            // Counting from 100000 gives all keys six digits, m100000 to m101499, so their text
            // order is also their time order; with plain numbers m10 would sort before m2. The
            // creation times rise by one, so ordering by them has no ties.
            messages["m" + std::to_string(100000 + i)] = Json{
                {"type", 0},
                {"text", "Noah built a big boat for all the animals, and the rain fell for forty days and "
                         "forty nights while the ark floated on the water."},
                {"from", made.user->uid},
                {"created_at", 1772625600000LL + i},
                {"updated_at", 1772625600000LL + i},
                {"is_viewed", false},
                {"edited", 0},
                {"task_id", -1}};
        }
        writes.emplace_back("messages/pub", std::move(messages));
        // Written straight to the store before the hub exists, so no listener work comes from
        // filling the room.
        store.Apply(writes);
        state.counters["list_kb"] =
            static_cast<double>(engine::JsonUtil::Dump(store.Tree().Get("messages/pub")).size()) / 1024.0;
        // Declared after the stores it is given, and so destroyed before them.
        pelluvia::RtHub hub(store, auth);
        const char* types[] = {"child_added", "child_removed", "child_changed"};
        // Picks the 25 newest messages by creation time, here numbers 1475 to 1499 of the 1,500.
        const Json window{{"order", "child"}, {"child", "created_at"}, {"last", 25}};
        for (auto _ : state)
        {
            DiscardingPeer peer;
            // Taken before Attach, so the difference also covers what the hub keeps for the
            // connection itself.
            const double before = HeapMb();
            hub.Attach(peer);
            hub.Handle(peer, engine::JsonUtil::Dump(Json{{"op", "auth"}, {"token", made.token}}));
            for (int i = 1; i <= 1000; ++i)
            {
                // Every fourth listener is windowed, 250 of the 1,000. Because 3 and 4 share no
                // factor, the windowed ones pass through all the kinds: 4 is child_removed, 8
                // child_changed, 12 child_added. The running number is also the listener's id, so
                // no two share one.
                const bool windowed = i % 4 == 0;
                hub.Handle(peer, engine::JsonUtil::Dump(Json{{"op", "listen"},
                                                             {"id", i},
                                                             {"path", "messages/pub"},
                                                             {"query", windowed ? window : Json::object()},
                                                             {"type", types[i % 3]}}));
            }
            const double listening = HeapMb();
            // Has to come before the end of the iteration, since the hub was given the peer by
            // reference and it dies there.
            hub.Detach(peer);
            const double closed = HeapMb();
            // Both figures are measured from the same starting point, so the second is near zero
            // when the close gives everything back.
            state.counters["listening_mb"] = listening - before;
            state.counters["after_close_mb"] = closed - before;
            state.counters["sent_mb"] = static_cast<double>(peer.bytes) / (1024.0 * 1024.0);
        }
    }
    // With an error code, a folder that cannot be removed does not throw and leaves the result as
    // it is.
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
// The counters are assigned, not summed, so more iterations would only show the last one, measured
// on a heap the earlier ones had already used.
BENCHMARK(BM_ThousandListenersMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

namespace
{

// Sets up the room and its listeners once, then times batches of 50 writes together with the
// flushes they cause. The hub hands its flushes to the benchmark, which runs them itself inside
// the timed part.
void BM_RoomFanOut(benchmark::State& state)
{
    constexpr int connections = 100;
    constexpr int writesPerCommit = 50;
    const fs::path root = fs::temp_directory_path() / ("pelluvia-fan-out-" + engine::Hash::NewGuid());
    fs::create_directories(root);
    {
        pelluvia::AuthStore::Limits limits;
        // All the accounts are made from this one process, so the limit per address has to allow
        // as many as there are connections.
        limits.accountsPerAddress = connections;
        pelluvia::AuthStore auth(pelluvia::AuthStore::NowMs{}, limits);
        pelluvia::ChatStore store;
        if (!auth.Open(root / "devserver.sqlite") || !store.Open(root / "devserver.sqlite"))
        {
            state.SkipWithError("the stores did not open");
            return;
        }
        pelluvia::RtHub hub(store, auth);
        std::vector<std::function<void()>> flushes;
        // Jobs are only collected here; nothing is flushed until the benchmark calls them, or
        // calls Flush() as the set-up does.
        hub.DeferFlushesWith([&](std::function<void()> job) { flushes.push_back(std::move(job)); });
        // Sized once and never grown: the hub is given references to the elements, which a
        // reallocation would move.
        std::vector<DiscardingPeer> peers(connections);
        std::vector<std::string> uids;
        // The end is the largest 64-bit number, so it shuts out no message and the window stays on
        // the newest 25.
        const Json window{{"order", "child"},
                          {"child", "created_at"},
                          {"end", std::numeric_limits<std::int64_t>::max()},
                          {"last", 25}};
        for (int i = 0; i < connections; ++i)
        {
            const pelluvia::AuthStore::Outcome made = auth.SignInAnonymously();
            uids.push_back(made.user->uid);
            hub.Attach(peers[i]);
            hub.Handle(peers[i], engine::JsonUtil::Dump(Json{{"op", "auth"}, {"token", made.token}}));
            // The first connection makes the room, owned by its own account, and the flush
            // completes that write before any listener is added.
            if (i == 0)
            {
                hub.Handle(peers[0], engine::JsonUtil::Dump(Json{
                                         {"op", "set"},
                                         {"id", 1},
                                         {"path", "groups/pub"},
                                         {"value", {{"type", 2}, {"title", "Noah"}, {"owner", uids[0]}}}}));
                hub.Flush();
            }
            const std::pair<Json, const char*> listeners[] = {{window, "child_added"},
                                                              {Json::object(), "child_removed"},
                                                              {Json::object(), "child_changed"}};
            for (int k = 0; k < 3; ++k)
                hub.Handle(peers[i], engine::JsonUtil::Dump(Json{{"op", "listen"},
                                                                 {"id", k + 1},
                                                                 {"path", "messages/pub"},
                                                                 {"query", listeners[k].first},
                                                                 {"type", listeners[k].second}}));
            // The fourth listener of each connection, making 400 in the room. The writes below add
            // their sender to this list; after two batches all 100 senders are in it, and later
            // writes repeat existing entries.
            hub.Handle(peers[i], engine::JsonUtil::Dump(Json{{"op", "listen"},
                                                             {"id", 4},
                                                             {"path", "groups/pub/members"},
                                                             {"query", Json::object()},
                                                             {"type", "child_added"}}));
        }
        // Runs on across the iterations, so each message gets a new time and with it a new key.
        std::int64_t sent = 0;
        std::vector<std::string> texts;
        for (int i = 0; i < writesPerCommit; ++i)
            texts.emplace_back();
        for (auto _ : state)
        {
            state.PauseTiming();
            // The messages of one commit, made before the clock runs.
            for (int i = 0; i < writesPerCommit; ++i)
            {
                const std::int64_t at = 1772625600000LL + ++sent;
                const std::string& uid = uids[static_cast<std::size_t>(sent % connections)];
                Json values = Json::object();
                values["messages/pub/m" + std::to_string(at)] =
                    Json{{"type", 0},        {"text", "Noah built a big boat."},
                         {"from", uid},      {"created_at", at},
                         {"updated_at", at}, {"is_viewed", false},
                         {"edited", 0},      {"task_id", -1}};
                values["groups/pub/members/" + uid] = true;
                values["groups/pub/last_update"] = at;
                // One update carries three changes: the message, the sender's membership and the
                // time of the room's last update. Making the text here keeps the cost of building
                // JSON out of the measurement.
                texts[static_cast<std::size_t>(i)] = engine::JsonUtil::Dump(
                    Json{{"op", "update"}, {"id", 100 + sent}, {"path", ""}, {"value", std::move(values)}});
            }
            state.ResumeTiming();
            // Works out the sender again, so that each text goes through the connection whose
            // account it names. After the first batch `sent` is 50: i = 0 gives peer 1 and i = 49
            // gives peer 50, as in the loop above.
            for (int i = 0; i < writesPerCommit; ++i)
                hub.Handle(peers[static_cast<std::size_t>((sent - writesPerCommit + 1 + i) % connections)],
                           texts[static_cast<std::size_t>(i)]);
            // Swapped out before running, so a flush that queues another job does not change the
            // vector being walked; such a job waits for the next iteration.
            std::vector<std::function<void()>> due;
            due.swap(flushes);
            for (auto& flush : due)
                flush();
        }
        // Counts writes and not batches, so the reported rate is messages per second.
        state.SetItemsProcessed(state.iterations() * writesPerCommit);
        // The peers count from the moment they attach, so this total includes the answers to the
        // set-up as well as the timed messages.
        std::size_t bytes = 0;
        for (const DiscardingPeer& peer : peers)
            bytes += peer.bytes;
        state.counters["sent_mb"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
// The room grows with every write, so the fixed count makes each run end at the same size, 40 x 50
// = 2,000 messages.
BENCHMARK(BM_RoomFanOut)->Iterations(40)->Unit(benchmark::kMillisecond);

} // namespace
