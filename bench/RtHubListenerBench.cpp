// What 1,000 listeners of one long message list cost the development server's real-time hub:
// one connection listens 1,000 times to a room of 1,500 messages (358 kB), as plain child
// listeners of each kind and as the room screen's windowed one, then closes. Counters: the
// heap the listeners hold, and what is left of it after the close (both in MB).
#include "devserver/AuthStore.h"
#include "devserver/ChatStore.h"
#include "devserver/RtHub.h"

#include "engine/io/Hash.h"
#include "engine/io/JsonUtil.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <malloc.h>
#include <string>

namespace
{

namespace fs = std::filesystem;
using engine::Json;

// A connection that reads everything and keeps nothing.
class DiscardingPeer final : public pelluvia::RtHub::Peer
{
public:
    void Send(std::string text) override { bytes += text.size(); }
    std::size_t bytes = 0;
};

double HeapMb()
{
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks) / (1024.0 * 1024.0);
}

void BM_ThousandListenersMemory(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("pelluvia-listeners-" + engine::Hash::NewGuid());
    fs::create_directories(root);
    {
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
        store.Apply(writes);
        state.counters["list_kb"] =
            static_cast<double>(engine::JsonUtil::Dump(store.Tree().Get("messages/pub")).size()) / 1024.0;
        pelluvia::RtHub hub(store, auth);
        const char* types[] = {"child_added", "child_removed", "child_changed"};
        const Json window{{"order", "child"}, {"child", "created_at"}, {"last", 25}};
        for (auto _ : state)
        {
            DiscardingPeer peer;
            const double before = HeapMb();
            hub.Attach(peer);
            hub.Handle(peer, engine::JsonUtil::Dump(Json{{"op", "auth"}, {"token", made.token}}));
            for (int i = 1; i <= 1000; ++i)
            {
                const bool windowed = i % 4 == 0;
                hub.Handle(peer, engine::JsonUtil::Dump(Json{{"op", "listen"},
                                                             {"id", i},
                                                             {"path", "messages/pub"},
                                                             {"query", windowed ? window : Json::object()},
                                                             {"type", types[i % 3]}}));
            }
            const double listening = HeapMb();
            hub.Detach(peer);
            const double closed = HeapMb();
            state.counters["listening_mb"] = listening - before;
            state.counters["after_close_mb"] = closed - before;
            state.counters["sent_mb"] = static_cast<double>(peer.bytes) / (1024.0 * 1024.0);
        }
    }
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_ThousandListenersMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
