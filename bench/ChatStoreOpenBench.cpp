// The development server's start-up after a kill: ChatStore::Open reads every stored leaf of the
// real-time tree back into memory. The file holds 685,930 leaves (ten times the 68,593 of a
// server that had served a crowd for a while): 85,741 messages of eight leaves in 50 rooms, with
// the rooms' records. Target: under 1 s.
#include "devserver/ChatStore.h"
#include "devserver/SqliteFile.h"

#include "engine/io/Hash.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

namespace
{

namespace fs = std::filesystem;

constexpr int roomCount = 50;
constexpr int messageCount = 85741;

// Writes the leaves straight into the store's table, as a server that stored them would have.
bool FillStore(const fs::path& file, std::size_t& leaves)
{
    pelluvia::SqliteFile db;
    if (!db.Open(file, "CREATE TABLE IF NOT EXISTS rt_leaves (path TEXT PRIMARY KEY, value TEXT NOT NULL);",
                 "ChatStoreOpenBench"))
        return false;
    leaves = 0;
    return db.InTransaction(
        [&]
        {
            auto add = [&](const std::string& path, const std::string& value)
            {
                ++leaves;
                return db.Run("INSERT INTO rt_leaves (path, value) VALUES (?, ?)", {path, value});
            };
            for (int r = 0; r < roomCount; ++r)
            {
                const std::string room = "groups/room" + std::to_string(r);
                if (!add(room + "/type", "2") || !add(room + "/title", "\"Room\"") ||
                    !add(room + "/owner", "\"u0\""))
                    return false;
            }
            for (int i = 0; i < messageCount; ++i)
            {
                char key[32];
                std::snprintf(key, sizeof key, "-N%018d", i);
                const std::string at = "messages/room" + std::to_string(i % roomCount) + "/" + key + "/";
                const std::string time = std::to_string(1772625600000LL + i * 1000LL);
                if (!add(at + "type", "0") ||
                    !add(at + "text", "\"Noah built a big boat for all the animals.\"") ||
                    !add(at + "from", "\"u" + std::to_string(i % 97) + "\"") ||
                    !add(at + "created_at", time) || !add(at + "updated_at", time) ||
                    !add(at + "is_viewed", "false") || !add(at + "edited", "0") || !add(at + "task_id", "-1"))
                    return false;
            }
            return true;
        });
}

void BM_ChatStoreOpen(benchmark::State& state)
{
    const fs::path root = fs::temp_directory_path() / ("pelluvia-store-open-" + engine::Hash::NewGuid());
    fs::create_directories(root);
    const fs::path file = root / "devserver.sqlite";
    std::size_t leaves = 0;
    if (!FillStore(file, leaves))
    {
        state.SkipWithError("the store could not be filled");
        return;
    }
    for (auto _ : state)
    {
        pelluvia::ChatStore store;
        const auto start = std::chrono::steady_clock::now();
        const bool opened = store.Open(file);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
        if (!opened || !store.Tree().Find("messages/room0/-N000000000000000000/text"))
        {
            state.SkipWithError("the store did not load");
            break;
        }
    }
    state.counters["leaves"] = static_cast<double>(leaves);
    std::error_code ignored;
    fs::remove_all(root, ignored);
}
BENCHMARK(BM_ChatStoreOpen)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
