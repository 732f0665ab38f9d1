#include "bench/ContentFolder.h"

#include "app/PelluviaController.h"
#include "content/tasks/TaskCrossword.h"
#include "tasks/words/CrosswordGrid.h"
#include "tasks/words/CrosswordLetters.h"
#include "tasks/words/FindWordsLetterGrid.h"

#include "engine/core/Clock.h"
#include "engine/core/Object.h"
#include "engine/core/World.h"
#include "engine/font/FontLibrary.h"
#include "engine/render/TextSystem.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace
{

// A world with the system fonts for the tiles' texts, a padding unit and an area of 1200 x 600.
struct GridWorld
{
    GridWorld() : world(clock)
    {
        auto library = std::make_unique<engine::FontLibrary>();
        library->AddSystemFonts();
        world.AddSystem<engine::TextSystem>(world, std::move(library));
        pelluvia::PelluviaController::padding = 9.0f;
        pelluvia::PelluviaController::ScreenHeight = 720.0f;
        pelluvia::PelluviaController::ScreenWidth = 1280.0f;
    }
    engine::FakeClock clock;
    engine::World world;
};

// A 15 x 15 crossword: across words on every odd row, down words on every odd column, each
// running the whole grid, so that every cell of an odd row or column holds a letter.
std::unique_ptr<pelluvia::TaskCrossword> Crossword15()
{
    auto model = std::make_unique<pelluvia::TaskCrossword>();
    const auto letter = [](int row, int col)
    { return static_cast<char16_t>(u'A' + (row * 7 + col * 3) % 26); };
    int id = 1;
    for (int row = 0; row < 15; row += 2)
    {
        pelluvia::CwData word;
        word.id = id++;
        for (int col = 0; col < 15; ++col)
            word.word.push_back(letter(row, col));
        word.iCol = 1;
        word.iRow = static_cast<float>(row + 1);
        model->hcwData.push_back(word);
    }
    for (int col = 0; col < 15; col += 2)
    {
        pelluvia::CwData word;
        word.id = id++;
        for (int row = 0; row < 15; ++row)
            word.word.push_back(letter(row, col));
        word.iCol = static_cast<float>(col + 1);
        word.iRow = 1;
        model->vcwData.push_back(word);
    }
    return model;
}

// The crossword's grid from its words and its letter tiles with their numbers, in an area of
// 1200 x 600. Target: 5 ms.
void BM_CrosswordGrid15x15Build(benchmark::State& state)
{
    bench::ContentFolder folder;
    GridWorld scene;
    const auto model = Crossword15();
    for (auto _ : state)
    {
        engine::Object& area = scene.world.CreateObject("work");
        pelluvia::CrosswordGrid grid;
        std::string error;
        grid.Build(*model, error);
        pelluvia::CrosswordLetters letters;
        letters.Build(area, {1200.0f, 600.0f}, grid);
        benchmark::DoNotOptimize(letters.LetterObj(0));
        state.PauseTiming();
        scene.world.DestroyImmediate(area);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrosswordGrid15x15Build)->Unit(benchmark::kMillisecond);

// One letter typed into the first word of the 15 x 15 crossword, judged and shown on its tiles
// (its word and the crossing word repainted). Target: 5 ms.
void BM_CrosswordTypeOneLetter(benchmark::State& state)
{
    bench::ContentFolder folder;
    GridWorld scene;
    const auto model = Crossword15();
    engine::Object& area = scene.world.CreateObject("work");
    pelluvia::CrosswordGrid grid;
    std::string error;
    grid.Build(*model, error);
    pelluvia::CrosswordLetters letters;
    letters.Build(area, {1200.0f, 600.0f}, grid);
    int place = 0;
    for (auto _ : state)
    {
        const int cell = grid.Words()[0].cells[static_cast<std::size_t>(place)];
        const auto typed = grid.Type(0, place, u'Q');
        letters.Paint(grid, 0, 0, typed.place);
        letters.Paint(grid, grid.At(cell).word2, 0, typed.place);
        // Erased again so that every round types into an empty cell.
        state.PauseTiming();
        grid.Type(0, typed.place, u'\b');
        place = (place + 1) % 15;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CrosswordTypeOneLetter)->Unit(benchmark::kMillisecond);

// A 15 x 15 word-search grid of letter tiles. Target: 5 ms.
void BM_FindWordsGrid15x15Build(benchmark::State& state)
{
    bench::ContentFolder folder;
    GridWorld scene;
    std::u16string letters;
    for (int k = 0; k < 225; ++k)
        letters.push_back(static_cast<char16_t>(u'\u0410' + k % 32));
    for (auto _ : state)
    {
        engine::Object& area = scene.world.CreateObject("work");
        pelluvia::FindWordsLetterGrid grid;
        grid.Build(area, {1200.0f, 600.0f}, 15, letters, {1, 1, 1, 1}, {0, 0, 0, 1}, false);
        benchmark::DoNotOptimize(grid.Tile(224));
        state.PauseTiming();
        scene.world.DestroyImmediate(area);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FindWordsGrid15x15Build)->Unit(benchmark::kMillisecond);

} // namespace
